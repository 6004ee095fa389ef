/*
 * Pins down what CSJsonDictionary answers: parsing text with initWithDescription, the typed
 * getters and their defaults, lookups by member and by array index, inserts, the styled text from
 * getDescription, how copies and sub-dictionaries share data, and exact agreement with jsoncpp's
 * reader. Each sub-dictionary the getters return is a new heap object the caller owns, so the
 * tests wrap it in unique_ptr or delete it. Type codes are compared as plain ints, and a
 * static_assert keeps them equal to jsoncpp's ValueType values. LogCapture counts the lines logged
 * when text or an insert is refused.
 */
#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "core/json/CSJsonDictionary.h"
#include "test_support.h"

using cs::CSJsonDictionary;

namespace {

// The result of initWithDescription is dropped here on purpose: a failed parse leaves a dictionary
// that reads as empty, which is what several tests expect.
std::unique_ptr<CSJsonDictionary> parse(const char* text) {
    auto d = std::make_unique<CSJsonDictionary>();
    d->initWithDescription(text);
    return d;
}

// One row per JSON kind of the member "v": what every single-member getter answers.
struct KindRow {
    const char* json;
    // The integer kind code, from 0 for null to 7 for object, in the order the static_assert below
    // checks.
    int type;
    int intValue;       // getItemIntValue(v, -7)
    long long int64;    // getItemInt64Value(v, -7)
    double real;        // getItemFloatValue(v, -7.5)
    int intVar;         // getItemIntVar(v, -7)
    const char* text;   // getItemStringValue(v)
    bool boolValue;     // getItemBoolvalue(v, false)
    bool sub;           // getSubDictionary(v) != null
    int arrayCount;     // getArrayItemCount(v)
};

// Worked cases: the uint64 maximum is out of range for the int getters and gives their defaults,
// but the float getter returns it; -2.9 truncates toward zero to -2; "42abc" gives the int
// default, yet getItemIntVar reads its leading digits as 42; true reads as 1; null, array and
// object all give a sub-dictionary; getArrayItemCount counts the members of an object as well as
// the elements of an array.
const KindRow kKinds[] = {
    {R"({"v": null})", 0, -7, -7, -7.5, -7, nullptr, false, true, 0},
    {R"({"v": -12})", 1, -12, -12, -12.0, -12, nullptr, false, false, 0},
    {R"({"v": 18446744073709551615})", 2, -7, -7, 18446744073709551615.0, -7, nullptr, false, false, 0},
    {R"({"v": -2.9})", 3, -2, -2, -2.9, -2, nullptr, false, false, 0},
    {R"({"v": "42abc"})", 4, -7, -7, -7.5, 42, "42abc", false, false, 0},
    {R"({"v": true})", 5, 1, 1, 1.0, 1, nullptr, true, false, 0},
    {R"({"v": [1, 2, 3]})", 6, -7, -7, -7.5, -7, nullptr, false, true, 3},
    {R"({"v": {"a": 1, "b": 2}})", 7, -7, -7, -7.5, -7, nullptr, false, true, 2},
};

}  // namespace

TEST(JsonDictionary, AnswersPerJsonKind) {
    for (const KindRow& row : kKinds) {
        // Each failure message names the JSON row that produced it.
        SCOPED_TRACE(row.json);
        auto d = parse(row.json);
        EXPECT_EQ(row.type, d->getItemType("v"));
        EXPECT_EQ(row.intValue, d->getItemIntValue("v", -7));
        EXPECT_EQ(row.int64, d->getItemInt64Value("v", -7));
        EXPECT_DOUBLE_EQ(row.real, d->getItemFloatValue("v", -7.5));
        EXPECT_EQ(row.intVar, d->getItemIntVar("v", -7));
        if (row.text) {
            EXPECT_STREQ(row.text, d->getItemStringValue("v"));
        } else {
            EXPECT_EQ(nullptr, d->getItemStringValue("v"));
        }
        EXPECT_EQ(row.boolValue, d->getItemBoolvalue("v", false));
        // The sub-dictionary is a new object owned here; unique_ptr frees it.
        std::unique_ptr<CSJsonDictionary> sub(d->getSubDictionary("v"));
        EXPECT_EQ(row.sub, sub != nullptr);
        if (sub) {
            EXPECT_EQ(row.type, sub->getType());
            EXPECT_EQ(row.type == cs::kJsonObject, sub->isObject());
            EXPECT_EQ(row.type == cs::kJsonArray, sub->isArray());
        }
        // objectMember gives a pointer only for a member whose type is object, never for null or
        // array.
        EXPECT_EQ(row.type == cs::kJsonObject, cs::objectMember(d.get(), "v") != nullptr);
        EXPECT_EQ(row.arrayCount, d->getArrayItemCount("v"));
        EXPECT_TRUE(d->isKeyValidate("v"));
        // An absent member answers every default and is not added by asking.
        EXPECT_EQ(0, d->getItemType("absent"));
        EXPECT_EQ(5, d->getItemIntValue("absent", 5));
        EXPECT_EQ(5, d->getItemIntVar("absent", 5));
        EXPECT_TRUE(d->getItemBoolvalue("absent", true));
        EXPECT_EQ(nullptr, d->getSubDictionary("absent"));
        // A missing array member gives the caller's default, 3, without being created.
        EXPECT_EQ(3, d->getIntValueFromArray("absent", 0, 3));
        EXPECT_EQ(nullptr, d->getStringValueFromArray("absent", 0));
        EXPECT_EQ(nullptr, d->getSubItemFromArray("absent", 0));
        EXPECT_FALSE(d->isKeyValidate("absent"));
        // The count staying at 1 shows that none of the lookups of "absent" above added a member.
        EXPECT_EQ(1, d->getItemCount());
        EXPECT_EQ(nullptr, cs::objectMember(d.get(), "absent"));
    }
    EXPECT_EQ(nullptr, cs::objectMember(nullptr, "v"));
    // A dictionary that was never initialised reads as null rather than as an empty object.
    EXPECT_EQ(cs::kJsonNull, CSJsonDictionary().getType());
}

// Code that still walks the jsoncpp view compares the same numbers.
constexpr bool sameCode(cs::JsonType ours, Json::ValueType theirs) { return static_cast<int>(ours) == static_cast<int>(theirs); }
// Compilation fails if any code differs from jsoncpp's, so the two can be cast into each other.
static_assert(sameCode(cs::kJsonNull, Json::nullValue) && sameCode(cs::kJsonInt, Json::intValue) &&
                  sameCode(cs::kJsonUInt, Json::uintValue) && sameCode(cs::kJsonReal, Json::realValue) &&
                  sameCode(cs::kJsonString, Json::stringValue) && sameCode(cs::kJsonBool, Json::booleanValue) &&
                  sameCode(cs::kJsonArray, Json::arrayValue) && sameCode(cs::kJsonObject, Json::objectValue),
              "type codes follow jsoncpp's");

// getItemIntValue refuses the text "0" and gives -1, while getItemIntVar parses it to 0; a bool
// reads as the int 1, but an int never reads as a bool, and a number has no text.
TEST(JsonDictionary, NoConversionBetweenTextsAndNumbers) {
    auto d = parse(R"({"code": "0", "a": true, "b": 1, "n": 12})");
    EXPECT_EQ(-1, d->getItemIntValue("code", -1));
    EXPECT_EQ(0, d->getItemIntVar("code", -1));
    EXPECT_EQ(1, d->getItemIntValue("a", 5));
    EXPECT_FALSE(d->getItemBoolvalue("b", false));
    EXPECT_EQ(nullptr, d->getItemStringValue("n"));
}

TEST(JsonDictionary, NumbersOutsideTheResultRangeGiveTheDefault) {
    auto d = parse(R"({"big": 5000000000, "neg": -1, "huge": 1e300, "i64max": 9223372036854775807,
                       "u64": 18446744073709551615, "frac": -0.5, "text": "99999999999", "minus": "-99999999999",
                       "id": "4294967295", "id2": "3000000000x"})");
    // 5000000000 lies outside int, so the default -3 is returned, yet it fits in the 64-bit getter
    // on the next line.
    EXPECT_EQ(-3, d->getItemIntValue("big", -3));
    EXPECT_EQ(5000000000LL, d->getItemInt64Value("big", -3));
    // -1 has no unsigned 64-bit value, so the default 7 comes back.
    EXPECT_EQ(7u, d->getItemUInt64Value("neg", 7));
    EXPECT_EQ(-3, d->getItemIntValue("huge", -3));
    EXPECT_EQ(-3, d->getItemInt64Value("huge", -3));
    // 1e300 is beyond both integer ranges but is still returned whole by the float getter.
    EXPECT_DOUBLE_EQ(1e300, d->getItemFloatValue("huge", 0));
    EXPECT_EQ(LLONG_MAX, d->getItemInt64Value("i64max", 0));
    EXPECT_EQ(ULLONG_MAX, d->getItemUInt64Value("u64", 0));
    EXPECT_EQ(0u, d->getItemUInt64Value("frac", 9));  // truncated toward zero
    // Texts past the int range wrap as atoi's do, so a 32-bit id keeps its bits.
    EXPECT_EQ(1215752191, d->getItemIntVar("text", 0));
    EXPECT_EQ(-1215752191, d->getItemIntVar("minus", 0));
    // 4294967295 is 2^32 - 1, which wraps to -1; "3000000000x" stops at the x and keeps the bits
    // of 3000000000.
    EXPECT_EQ(-1, d->getItemIntVar("id", 0));
    EXPECT_EQ(3000000000u, static_cast<unsigned>(d->getItemIntVar("id2", 0)));
}

TEST(JsonDictionary, EmptyOrBrokenTextIsReadAsNothing) {
    // Null, empty, not JSON, a truncated array and an unquoted key: each one must be refused.
    const char* texts[] = {nullptr, "", "not json", R"({"code": 0, "data": [1, 2)", R"({code: 0})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text ? text : "(null)");
        testsupport::LogCapture log;
        CSJsonDictionary d;
        // The member inserted before parsing shows that a failed parse also throws away earlier
        // content.
        d.insertItem("old", 1);
        EXPECT_FALSE(d.initWithDescription(text));
        EXPECT_EQ(-1, d.getItemIntValue("code", -1));  // never half-read
        EXPECT_FALSE(d.isKeyValidate("old"));
        EXPECT_EQ(0, d.getItemCount());
        // Lookup by index on the emptied dictionary also gives type 0.
        EXPECT_EQ(0, d.getItemType(0));
        EXPECT_EQ(nullptr, d.getItemStringValue("code"));
        EXPECT_EQ(nullptr, d.getSubDictionary("data"));
        EXPECT_EQ(0, d.getArrayItemCount("data"));
        EXPECT_TRUE(d.getAllMemberNames().empty());
        // After a refusal the text written out is an empty object.
        EXPECT_EQ("{}\n", d.getDescription());
        // Only a refusal of non-empty text logs a line; null and "" are refused without logging.
        EXPECT_EQ(text && *text ? 1u : 0u, log.lines().size());
    }
}

TEST(JsonDictionary, ParsesCommentsScalarRootsAndTrailingText) {
    // Line and block comments are accepted, and the styled output uses a three-space indent, " : "
    // between name and value, and a final newline.
    auto d = parse("// reply\n{\"a\": /* one */ 1}");
    EXPECT_EQ(1, d->getItemIntValue("a", 0));
    EXPECT_EQ("{\n   \"a\" : 1\n}\n", d->getDescription());
    // Text after a complete value is ignored, as the reader always did.
    EXPECT_EQ(4, parse("{\"code\": 4} <br>")->getItemIntValue("code", -1));
    // A root that is a scalar string parses, but it reads as having no members, so getters give
    // their defaults.
    auto s = parse("\"x\"");
    EXPECT_EQ(0, s->getItemCount());
    EXPECT_EQ(0, s->getItemIntValue("a", 0));
}

TEST(JsonDictionary, DeepNestingIsRefusedWithoutCrash) {
    testsupport::LogCapture log;
    // 200000 unclosed brackets, and then the same number balanced, must both be refused by a depth
    // check rather than overflowing the stack.
    std::string deep(200000, '[');
    CSJsonDictionary d;
    EXPECT_FALSE(d.initWithDescription(deep.c_str()));
    deep += std::string(200000, ']');
    EXPECT_FALSE(d.initWithDescription(deep.c_str()));
    // The refused texts leave the dictionary empty.
    EXPECT_EQ(0, d.getItemCount());
}

TEST(JsonDictionary, SubDictionariesAreDeepCopies) {
    auto parent = parse(R"({"data": {"gold": 5, "list": [1, 2]}, "nil": null, "three": 3})");
    CSJsonDictionary* data = parent->getSubDictionary("data");
    ASSERT_NE(nullptr, data);
    // Writing into the sub-dictionary does not reach the parent, which still answers 5 on a fresh
    // fetch.
    data->insertItem("gold", 9);
    EXPECT_EQ(5, std::unique_ptr<CSJsonDictionary>(parent->getSubDictionary("data"))->getItemIntValue("gold", 0));
    // The sub-dictionary stays valid and whole after its parent is destroyed.
    parent.reset();
    EXPECT_EQ(9, data->getItemIntValue("gold", 0));
    EXPECT_EQ(2, data->getArrayItemCount("list"));
    // getSubDictionary returned a raw owned pointer, so it is freed by hand here.
    delete data;

    auto again = parse(R"({"nil": null, "three": 3})");
    std::unique_ptr<CSJsonDictionary> nil(again->getSubDictionary("nil"));
    ASSERT_NE(nullptr, nil);
    // A null member gives an empty, non-null sub-dictionary, whereas a number member gives none at
    // all.
    EXPECT_EQ(0, nil->getItemCount());
    EXPECT_EQ(nullptr, again->getSubDictionary("three"));
}

TEST(JsonDictionary, ReadingNeverAddsMembersOrElements) {
    auto d = parse(R"({"list": [1], "obj": {"a": 1}})");
    // The description is compared before and after the reads to prove that no lookup, including an
    // index of 1000000 or an index into an object, created anything.
    const std::string before = d->getDescription();
    d->getItemType("missing");
    d->getIntValueFromArray("missing", 0, 0);
    d->getStringValueFromArray("missing", 3);
    // Deleting the null returned for a missing member does nothing.
    delete d->getSubItemFromArray("missing", 0);
    d->getIntValueFromArray("list", 1000000, 0);
    d->getIntValueFromArray("obj", 0, 0);
    EXPECT_EQ(before, d->getDescription());
    EXPECT_FALSE(d->isKeyValidate("missing"));

    auto array = parse("[1, 2]");
    // Indexes past either end give type 0 and do not grow the array.
    EXPECT_EQ(0, array->getItemType(INT_MAX));
    EXPECT_EQ(0, array->getItemType(-1));
    EXPECT_EQ(2, array->getItemCount());

    CSJsonDictionary empty;
    EXPECT_EQ(0, empty.getItemType(5));
    EXPECT_EQ(0, empty.getItemType("k"));
    EXPECT_EQ(0, empty.getIntValueFromArray("k", 0, 0));
    EXPECT_EQ("{}\n", empty.getDescription());
}

TEST(JsonDictionary, ArrayMemberLookups) {
    auto d = parse(R"({"l": [7, "s", {"k": 1}, null, 2.9, true, [1]], "o": {"0": 1}, "t": "abc"})");
    struct Row {
        int index;
        int intValue;       // getIntValueFromArray(l, index, -1)
        const char* text;   // getStringValueFromArray
        bool sub;           // getSubItemFromArray != null
    };
    // Index 4, the real 2.9, truncates to 2; true reads as 1; the null element, like a null
    // member, gives a sub-dictionary; index 7 is past the end and -1 is before it, so both give
    // defaults.
    const Row rows[] = {
        {0, 7, nullptr, false}, {1, -1, "s", false},    {2, -1, nullptr, true},
        {3, -1, nullptr, true}, {4, 2, nullptr, false}, {5, 1, nullptr, false},
        {6, -1, nullptr, true}, {7, -1, nullptr, false}, {-1, -1, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(row.intValue, d->getIntValueFromArray("l", row.index, -1));
        if (row.text) {
            EXPECT_STREQ(row.text, d->getStringValueFromArray("l", row.index));
        } else {
            EXPECT_EQ(nullptr, d->getStringValueFromArray("l", row.index));
        }
        std::unique_ptr<CSJsonDictionary> sub(d->getSubItemFromArray("l", row.index));
        EXPECT_EQ(row.sub, sub != nullptr);
    }
    std::unique_ptr<CSJsonDictionary> item(d->getSubItemFromArray("l", 2));
    EXPECT_EQ(1, item->getItemIntValue("k", 0));
    // Members that are not arrays have no elements.
    EXPECT_EQ(-1, d->getIntValueFromArray("o", 0, -1));
    EXPECT_EQ(nullptr, d->getStringValueFromArray("t", 0));
    // "l" is an array, type 6, so adding 1 gives 7.
    EXPECT_EQ(7, d->getItemType("l") + 1);
}

// The string overload takes only string elements, the int overload takes ints, bools and reals
// within int range, and the dictionary overload takes any existing element; on false each one
// leaves its output untouched.
TEST(JsonDictionary, OwnArrayElementsByIndex) {
    auto d = parse(R"(["x", 2, -2.9, true, 5000000000, null, [1], "", 1e10,
                       2147483647.5, -2147483648.5, -2147483648.0])");
    struct Row {
        int index;
        int type;
        bool asText;  const char* text;
        bool asInt;   int number;
        bool asDict;
    };
    // 5000000000 and 1e10 are outside int; 2147483647.5 would truncate to INT_MAX but itself
    // exceeds it, so it is refused, while -2147483648.0 equals INT_MIN exactly and is accepted.
    // Index 12 is past the end.
    const Row rows[] = {
        {0, 4, true, "x", false, 0, true},   {1, 1, false, "", true, 2, true},
        {2, 3, false, "", true, -2, true},   {3, 5, false, "", true, 1, true},
        {4, 1, false, "", false, 0, true},   {5, 0, false, "", false, 0, true},
        {6, 6, false, "", false, 0, true},   {7, 4, true, "", false, 0, true},
        {8, 3, false, "", false, 0, true},
        // A real counts only when it lies in the int range itself, not once truncated.
        {9, 3, false, "", false, 0, true},   {10, 3, false, "", false, 0, true},
        {11, 3, false, "", true, INT_MIN, true},
        {12, 0, false, "", false, 0, false}, {-1, 0, false, "", false, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(row.type, d->getItemType(row.index));
        std::string text = "unchanged";
        EXPECT_EQ(row.asText, d->getDataFromArrayByIndex(row.index, text));
        EXPECT_EQ(row.asText ? std::string(row.text) : "unchanged", text);
        int number = 99;
        EXPECT_EQ(row.asInt, d->getDataFromArrayByIndex(row.index, number));
        EXPECT_EQ(row.asInt ? row.number : 99, number);
        CSJsonDictionary* sub = nullptr;
        EXPECT_EQ(row.asDict, d->getDataFromArrayByIndex(row.index, &sub));
        EXPECT_EQ(row.asDict, sub != nullptr);
        delete sub;
    }
    std::string text;
    int n = 0;
    CSJsonDictionary* sub = nullptr;
    auto object = parse(R"({"a": "x"})");
    // A dictionary whose root is an object has no elements, so every overload refuses it.
    EXPECT_FALSE(object->getDataFromArrayByIndex(0, text));
    EXPECT_FALSE(object->getDataFromArrayByIndex(0, n));
    EXPECT_FALSE(object->getDataFromArrayByIndex(0, &sub));
    // A null place for the result is refused instead of written through.
    EXPECT_FALSE(d->getDataFromArrayByIndex(0, static_cast<CSJsonDictionary**>(nullptr)));
    // Element 6 is the array [1], so its dictionary has one element.
    ASSERT_TRUE(d->getDataFromArrayByIndex(6, &sub));
    EXPECT_EQ(1, sub->getItemCount());
    delete sub;
}

TEST(JsonDictionary, InsertsBuildAnObject) {
    CSJsonDictionary d;
    d.insertItem("i", 3);
    d.insertItem("r", 1.5);
    d.insertItem("s", "text");
    d.insertItem("b", false);
    // A null text stores a null member: its type is 0, but the key exists.
    d.insertItem("n", static_cast<const char*>(nullptr));
    // A null dictionary pointer inserts nothing, so "skip" is never a key.
    d.insertItem("skip", static_cast<CSJsonDictionary*>(nullptr));
    CSJsonDictionary sub;
    sub.insertItem("x", 1);
    d.insertItem("sub", &sub);
    sub.insertItem("x", 2);  // the parent holds its own copy
    d.insertItem("i", 4);    // replaces
    // Member names come back in ascending byte order, not in the order they were inserted.
    EXPECT_EQ(std::vector<std::string>({"b", "i", "n", "r", "s", "sub"}), d.getAllMemberNames());
    EXPECT_EQ(4, d.getItemIntValue("i", 0));
    EXPECT_EQ(1, std::unique_ptr<CSJsonDictionary>(d.getSubDictionary("sub"))->getItemIntValue("x", 0));
    EXPECT_EQ(0, d.getItemType("n"));
    EXPECT_TRUE(d.isKeyValidate("n"));
    EXPECT_FALSE(d.isKeyValidate("skip"));

    // Inserting the dictionary into itself stores its state from before the insert, so the stored
    // copy has no "self".
    d.insertItem("self", &d);
    std::unique_ptr<CSJsonDictionary> self(d.getSubDictionary("self"));
    EXPECT_EQ(4, self->getItemIntValue("i", 0));
    EXPECT_FALSE(self->isKeyValidate("self"));
    // getRef returns the dictionary itself, not a copy.
    EXPECT_EQ(&d, &d.getRef());
}

// An insert into an array root, and an insert with a null name, both change nothing and each logs
// one line, which gives the two lines checked below.
TEST(JsonDictionary, InsertIntoANonObjectChangesNothing) {
    testsupport::LogCapture log;
    auto d = parse("[1, 2]");
    d->insertItem("k", 1);
    d->insertItem(nullptr, 1);
    EXPECT_EQ(2, d->getItemCount());
    EXPECT_EQ("[ 1, 2 ]\n", d->getDescription());
    EXPECT_EQ(2u, log.lines().size());
}

TEST(JsonDictionary, StyledTextAndMemberOrder) {
    auto d = parse(R"({"b": [1, 2, 3], "a": {"y": "t", "x": null}, "B": true, "\u00e9": 0.5, "e": {}, "l": []})");
    // Names sort by bytes, so "B" (0x42) comes before "a" (0x61), and the name whose first byte is
    // above 0x7F comes last.
    EXPECT_EQ(std::vector<std::string>({"B", "a", "b", "e", "l", "\xC3\xA9"}), d->getAllMemberNames());
    // Short arrays stay on one line with spaces inside the brackets, and empty containers print as
    // "{}" and "[]".
    EXPECT_EQ(
        "{\n"
        "   \"B\" : true,\n"
        "   \"a\" : {\n"
        "      \"x\" : null,\n"
        "      \"y\" : \"t\"\n"
        "   },\n"
        "   \"b\" : [ 1, 2, 3 ],\n"
        "   \"e\" : {},\n"
        "   \"l\" : [],\n"
        "   \"\xC3\xA9\" : 0.5\n"
        "}\n",
        d->getDescription());
    // An array too wide for the margin goes one element per line.
    std::string wide = "[";
    for (int i = 0; i < 20; ++i) wide += (i ? ", " : "") + std::string("\"abcdef\"");
    wide += "]";
    auto w = parse(wide.c_str());
    const std::string text = w->getDescription();
    // 20 elements of 8 characters are too wide for one line, so the text has an opening line, 20
    // element lines and a closing line, which makes 22 newlines.
    EXPECT_EQ(22, std::count(text.begin(), text.end(), '\n'));
}

// Texts keep their UTF-8 bytes; only quotes, backslashes and control
// characters are escaped. Reals carry 16 significant digits and always
// read back as reals.
TEST(JsonDictionary, StyledTextOfTextsAndReals) {
    struct Row {
        const char* json;
        const char* text;
    } rows[] = {
        {"{\"n\": \"\xE5\x8B\x87\xE8\x80\x85 caf\xC3\xA9\"}", "{\n   \"n\" : \"\xE5\x8B\x87\xE8\x80\x85 caf\xC3\xA9\"\n}\n"},
        {R"({"n": "\u00e9\ud83d\ude00"})", "{\n   \"n\" : \"\xC3\xA9\xF0\x9F\x98\x80\"\n}\n"},
        {R"({"n": "q\"b\\s/\n\t\u0001\u007f"})", "{\n   \"n\" : \"q\\\"b\\\\s/\\n\\t\\u0001\x7F\"\n}\n"},
        {R"({"x": 0.1})", "{\n   \"x\" : 0.1\n}\n"},
        {R"({"x": [1.5, -2.25, 2.0, 1e21, 123456789.125]})",
         "{\n   \"x\" : [ 1.5, -2.25, 2.0, 1e+21, 123456789.125 ]\n}\n"},
        {R"([0.3333333333333333333])", "[ 0.3333333333333333 ]\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        auto d = parse(row.json);
        EXPECT_EQ(row.text, d->getDescription());
        // What is written reads back to the same text.
        EXPECT_EQ(row.text, parse(row.text)->getDescription());
    }

    CSJsonDictionary made;
    made.insertItem("name", "\xE7\x8E\xA9\xE5\xAE\xB6");
    // 0.1f widened to double is 0.100000001490116119..., which prints at 16 digits as
    // 0.1000000014901161; 10003.0 stays a real and keeps its ".0".
    made.insertItem("rate", 0.1f);   // a float setting widened to double
    made.insertItem("id", 10003.0);
    EXPECT_EQ("{\n   \"id\" : 10003.0,\n   \"name\" : \"\xE7\x8E\xA9\xE5\xAE\xB6\",\n   \"rate\" : 0.1000000014901161\n}\n",
              made.getDescription());
}

// Sub-dictionaries share their parent's tree: each still behaves as a deep
// copy whichever side is changed or deleted first, and texts handed out
// stay valid as long as the dictionary that gave them.
TEST(JsonDictionary, SharedSubDictionariesOutliveAndIgnoreTheirParent) {
    auto parent = parse(R"({"data": {"name": "ann", "list": [[1, [3, 4]], {"k": "v"}]}, "n": 1})");
    std::unique_ptr<CSJsonDictionary> data(parent->getSubDictionary("data"));
    std::unique_ptr<CSJsonDictionary> inner(data->getSubItemFromArray("list", 0));
    CSJsonDictionary* element = nullptr;
    ASSERT_TRUE(inner->getDataFromArrayByIndex(1, &element));
    std::unique_ptr<CSJsonDictionary> two(element);
    // This pointer into the sub-dictionary's text must stay readable after the parent replaces
    // "data" below.
    const char* name = data->getItemStringValue("name");

    // Changing or replacing the parent changes none of them.
    parent->insertItem("data", 5);
    parent->insertItem("n", 2);
    EXPECT_STREQ("ann", data->getItemStringValue("name"));
    EXPECT_STREQ("ann", name);
    EXPECT_EQ(2, inner->getItemCount());
    // Reparsing the parent and then destroying it still leaves every sub-dictionary whole.
    parent->initWithDescription(R"({"other": true})");
    parent.reset();
    EXPECT_EQ(2, data->getArrayItemCount("list"));

    // Changing one of them changes neither its source nor its siblings.
    std::unique_ptr<CSJsonDictionary> twin(data->getSubItemFromArray("list", 1));
    // Two fetches of the same element must behave as independent copies: changing one leaves the
    // other and any later fetch at "v".
    std::unique_ptr<CSJsonDictionary> object(data->getSubItemFromArray("list", 1));
    object->insertItem("k", "changed");
    EXPECT_STREQ("v", twin->getItemStringValue("k"));
    EXPECT_STREQ("changed", object->getItemStringValue("k"));
    std::unique_ptr<CSJsonDictionary> again(data->getSubItemFromArray("list", 1));
    EXPECT_STREQ("v", again->getItemStringValue("k"));

    // The last holders, each deleted in turn, leave the others whole.
    data.reset();
    inner.reset();
    int number = 0;
    ASSERT_TRUE(two->getDataFromArrayByIndex(1, number));
    EXPECT_EQ(4, number);
    twin.reset();
    again.reset();
    object->insertItem("alone", 1);   // the only holder left changes its part in place
    EXPECT_EQ("{\n   \"alone\" : 1,\n   \"k\" : \"changed\"\n}\n", object->getDescription());
    EXPECT_EQ(2, two->getItemCount());

    // A sub-dictionary left alone with its parent's tree changes it in place.
    std::unique_ptr<CSJsonDictionary> lone(parse(R"({"o": {"a": 1}, "big": [1, 2, 3]})")->getSubDictionary("o"));
    lone->insertItem("b", 2);
    EXPECT_EQ("{\n   \"a\" : 1,\n   \"b\" : 2\n}\n", lone->getDescription());
}

// Copies share the same way; a moved-from dictionary reads as empty.
TEST(JsonDictionary, CopiesShareAndMovesEmpty) {
    CSJsonDictionary original;
    original.initWithDescription(R"({"id": 7, "list": [1]})");
    // A copy is unchanged by later inserts into the original, and an assignment takes the
    // original's current state.
    CSJsonDictionary copy(original);
    original.insertItem("id", 8);
    EXPECT_EQ(7, copy.getItemIntValue("id", 0));
    copy = original;
    EXPECT_EQ(8, copy.getItemIntValue("id", 0));
    // Writing to the copy leaves the original at 8.
    copy.insertItem("id", 9);
    EXPECT_EQ(8, original.getItemIntValue("id", 0));

    // After the move the source reads as an empty object and still accepts inserts.
    CSJsonDictionary moved(std::move(original));
    EXPECT_EQ(8, moved.getItemIntValue("id", 0));
    EXPECT_EQ(0, original.getItemCount());  // the moved-from state is defined
    EXPECT_EQ("{}\n", original.getDescription());
    original.insertItem("fresh", 1);
    EXPECT_EQ(1, original.getItemCount());
    EXPECT_EQ(2, moved.getItemCount());
}

// The dictionary reads every text as jsoncpp's reader (with the settings it
// always used) reads it: the same values of the same types, the last of
// duplicate names, members in ascending byte order, nothing when jsoncpp
// refuses the text. Plain JSON goes through RapidJSON; the lenient forms
// only jsoncpp takes are read by jsoncpp.
TEST(JsonDictionary, ReadsEveryTextAsJsoncppDoes) {
    // Covers duplicate names, the edges of the 64-bit ranges, a byte order mark, comments and
    // trailing commas, a lone carriage return, malformed and lenient numbers, a raw tab, broken
    // surrogates, invalid UTF-8, trailing text, an overflowing exponent, scalar roots, an
    // unterminated object, and nesting 600 and 1001 levels deep.
    const std::string texts[] = {
        R"({"b": 1, "a": 2, "b": 3, "a": {"y": 1, "x": 2, "y": [true, null]}})",
        R"([9223372036854775807, 9223372036854775808, 18446744073709551615, 18446744073709551616,
            -9223372036854775808, -9223372036854775809, -0, -0.0, 0e300, 1e-400, 2.2250738585072011e-308,
            0.1000000000000000055511151231257827, 123456789012345678901234567890, 1E+2])",
        "\xEF\xBB\xBF{\"bom\": 1}",
        "// line\n{\"c\": /* block */ 1, \"list\": [1, 2,],}",
        "{\"lone cr\": 1} // comment\r{\"other\": 2}",
        "//  \r1{/\n\"=a\"",
        R"({"lenient": [01, 1., +1, -]})",
        "{\"tab\": \"a\tb\"}",
        R"({"pair": "\ud800\u0041", "low": "\udc00", "ok": "\ud83d\ude00", "nul": "a\u0000b"})",
        "{\"utf8\": \"\xFF\xFE\xC3\"}",
        R"({"after": true} trailing <br>)",
        "{\"too big\": 1e400}",
        "\"text\"",
        "null",
        "{\"a\": 1",
        std::string(600, '[') + std::string(600, ']'),
        std::string(1001, '[') + std::string(1001, ']'),
    };
    Json::CharReaderBuilder builder;
    // Comments are dropped so that values compare equal; every other reader setting keeps its
    // default.
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        Json::Value expected;
        std::string errors;
        bool jsoncppReads = false;
        // A throw from jsoncpp counts as refusing the text.
        try {
            jsoncppReads = reader->parse(text.data(), text.data() + text.size(), &expected, &errors);
        } catch (const std::exception&) {
        }
        testsupport::LogCapture quiet;
        CSJsonDictionary d;
        EXPECT_EQ(jsoncppReads, d.initWithDescription(text.c_str()));
        // On refusal the dictionary's value must equal a default, null, Json::Value.
        EXPECT_TRUE(d.value() == (jsoncppReads ? expected : Json::Value())) << d.value().toStyledString();
        if (jsoncppReads && expected.isObject()) {
            // Member order must match jsoncpp's order as well as the values.
            EXPECT_EQ(expected.getMemberNames(), d.getAllMemberNames());
        }
    }
}

// The jsoncpp view of a dictionary follows its changes, and a jsoncpp tree
// can be taken in whole.
TEST(JsonDictionary, JsoncppViewFollowsChanges) {
    CSJsonDictionary d;
    d.initWithDescription(R"({"z": 1, "a": [1, 2]})");
    // value() is a live jsoncpp view: the insert below shows up in it without reparsing.
    EXPECT_EQ(2, d.value()["a"].size());
    d.insertItem("m", "text");
    EXPECT_EQ("text", d.value()["m"].asString());
    std::unique_ptr<CSJsonDictionary> a(d.getSubDictionary("a"));
    EXPECT_TRUE(a->value().isArray());

    // The uint64 maximum stays an unsigned value, type 2, after initWithValue, and the whole tree
    // compares equal to the dictionary's view.
    Json::Value tree(Json::objectValue);
    tree["k"]["n"] = Json::UInt64(18446744073709551615ULL);
    tree["s"] = "x";
    CSJsonDictionary taken;
    taken.initWithValue(tree);
    EXPECT_EQ(4, taken.getItemType("s"));
    std::unique_ptr<CSJsonDictionary> k(taken.getSubDictionary("k"));
    EXPECT_EQ(2, k->getItemType("n"));
    EXPECT_EQ(18446744073709551615ULL, k->getItemUInt64Value("n", 0));
    EXPECT_TRUE(taken.value() == tree);
}
