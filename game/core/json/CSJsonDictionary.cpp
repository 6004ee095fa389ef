/*
 * Reads JSON text into RapidJSON trees, queries them in place, and writes them back as styled or
 * compact text. A fast parse runs the RapidJSON reader through a depth bound that reads numbers
 * from their text, then sorts every object by name and keeps the last of any duplicate names. Text
 * the fast parse refuses goes to jsoncpp's lenient reader, and its tree is converted. A
 * CSJsonDictionary holds a shared tree and a pointer to one node in it, so sub-dictionaries share
 * their parent's tree. A write first makes the tree private through own(), and value() builds a
 * jsoncpp copy that each write drops.
 */
#include "core/json/CSJsonDictionary.h"

#include <json/reader.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

#include "CCLog.h"
#include "core/json/JsonDocument.h"

namespace cs {

namespace {

using Value = rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;
using rapidjson::SizeType;

// Passes the reader's events on to the document, refusing nesting deeper
// than the bound. Numbers come as their text and are read here, to full
// precision and as jsoncpp types them: integers that fit 64 bits as
// integers, the rest as reals (RapidJSON's own full-precision reading
// stumbles on zeros with large exponents, "0e300").
struct DepthBound {
    rapidjson::Document& doc;
    // Nesting level of the containers open now. It counts up before the check, so with a bound of
    // N the container opened at level N+1 aborts the parse.
    int depth = 0;
    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    // Called for every number, because kReadFlags asks for numbers as text. s holds the number's n
    // bytes.
    bool RawNumber(const char* s, SizeType n, bool) {
        const char* end = s + n;
        // With no '.', 'e' or 'E' the text is an integer: a leading minus reads as int64 ("-5"
        // gives Int64 -5), and anything else reads as uint64.
        if (std::find_if(s, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
            if (*s == '-') {
                int64_t i = 0;
                const std::from_chars_result r = std::from_chars(s, end, i);
                // The integer path is taken only when the whole text is read in range.
                // "18446744073709551616" overflows uint64, so it falls through to the real reading
                // below and gives about 1.8e19.
                if (r.ec == std::errc() && r.ptr == end) return doc.Int64(i);
            } else {
                uint64_t u = 0;
                const std::from_chars_result r = std::from_chars(s, end, u);
                if (r.ec == std::errc() && r.ptr == end) return doc.Uint64(u);
            }
        }
        // Past the double range (or below its least value) is left to jsoncpp.
        double d = 0;
        // from_chars ignores the process locale, so "1.5" reads the same under a decimal-comma
        // locale.
        const std::from_chars_result r = std::from_chars(s, end, d);
        return r.ec == std::errc() && r.ptr == end && doc.Double(d);
    }
    bool String(const char* s, SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, SizeType n, bool copy) { return doc.Key(s, n, copy); }
    // The document only starts the container when the depth check passes.
    bool StartObject() { return ++depth <= kJsonDocumentMaxDepth && doc.StartObject(); }
    // The comma operator lowers the depth and then forwards the event; end events need no check.
    bool EndObject(SizeType members) { return --depth, doc.EndObject(members); }
    bool StartArray() { return ++depth <= kJsonDocumentMaxDepth && doc.StartArray(); }
    bool EndArray(SizeType elements) { return --depth, doc.EndArray(elements); }
};

// Iterative parsing keeps the reader's recursion off the call stack. Numbers arrive as text in
// RawNumber. Comments and trailing commas are accepted.
const unsigned kReadFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag |
                            rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;

template <unsigned flags, class Stream>
bool parseStream(Stream& stream, rapidjson::Document& doc) {
    bool parsed = false;
    // Populate hands the document to this generator, which drives the reader through DepthBound.
    // parsed carries the reader's outcome out, because Populate itself does not report it.
    auto generate = [&stream, &parsed](rapidjson::Document& target) {
        DepthBound bound{target};
        rapidjson::Reader reader;
        parsed = !reader.Parse<flags>(stream, bound).IsError();
        return parsed;
    };
    doc.Populate(generate);
    return parsed;
}

// A line comment that a lone carriage return ends for jsoncpp runs on to
// the next line feed for RapidJSON: such texts are left to jsoncpp.
bool hasCommentEndedByCarriageReturn(const char* text) {
    // Without "//" there can be no line comment, so the carriage-return scan is skipped. A "//"
    // inside a string also counts, which only sends that text to jsoncpp.
    if (!std::strstr(text, "//")) return false;
    for (const char* cr = std::strchr(text, '\r'); cr; cr = std::strchr(cr + 1, '\r')) {
        // A '\r' at the very end of the text also counts, since the next byte is the terminator.
        if (cr[1] != '\n') return true;
    }
    return false;
}

// The UTF-8 byte order mark is skipped before the fast parse. A text shorter than three bytes
// compares unequal at its terminator and gives 0.
size_t byteOrderMarkLength(const char* text) { return std::strncmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0; }

// A single shared null is what default and moved-from dictionaries point at, so m_pValue is never
// null.
const Value& nullNode() {
    static const Value kNull;
    return kNull;
}

// m_pValue is an untyped pointer to a Value inside the tree, or to the shared null.
const Value& node(const void* p) { return *static_cast<const Value*>(p); }

// Names compare as jsoncpp orders its members: bytes, then length.
int compareNames(const char* a, size_t aLength, const char* b, size_t bLength) {
    return std::string_view(a, aLength).compare(std::string_view(b, bLength));
}

int compareNames(const Value& a, const Value& b) {
    return compareNames(a.GetString(), a.GetStringLength(), b.GetString(), b.GetStringLength());
}

// Objects sorted by name with one member per name, the last of duplicates,
// as jsoncpp keeps them: what the getters, the member order and the text
// written rely on.
void normalize(Value& v, Allocator& allocator) {
    if (v.IsArray()) {
        for (Value& element : v.GetArray()) normalize(element, allocator);
        return;
    }
    if (!v.IsObject()) return;
    // Every member is normalized first, whether or not this object needs sorting.
    bool ordered = true;
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        normalize(it->value, allocator);
        // The test is for strict ascent, so an equal neighbour (a duplicate) also forces the
        // rebuild.
        if (it != v.MemberBegin() && compareNames((it - 1)->name, it->name) >= 0) ordered = false;
    }
    if (ordered) return;
    // Indices are sorted rather than members. stable_sort keeps equal names in text order, so the
    // last of a run is the one that came last in the text.
    std::vector<SizeType> order(v.MemberCount());
    for (SizeType i = 0; i < order.size(); ++i) order[i] = i;
    auto members = v.MemberBegin();
    std::stable_sort(order.begin(), order.end(),
                     [&members](SizeType a, SizeType b) { return compareNames(members[a].name, members[b].name) < 0; });
    Value sorted(rapidjson::kObjectType);
    for (size_t i = 0; i < order.size(); ++i) {
        // Only the last index of a run of equal names is kept. For {"b":1,"a":2,"b":3} the sorted
        // indices are a, b(1), b(3), and the result is {"a":2,"b":3}.
        if (i + 1 < order.size() && compareNames(members[order[i]].name, members[order[i + 1]].name) == 0) continue;
        // AddMember moves the name and value out of the old members, leaving them null.
        sorted.AddMember(members[order[i]].name, members[order[i]].value, allocator);
    }
    v = sorted;
}

// A jsoncpp tree as a document value (already in jsoncpp's member order).
void fromJson(const CSJson::Value& in, Value& out, Allocator& allocator) {
    switch (in.type()) {
    case CSJson::nullValue: out.SetNull(); break;
    // Integers go in at full 64-bit width; RapidJSON itself records which narrower kinds they also
    // fit.
    case CSJson::intValue: out.SetInt64(in.asLargestInt()); break;
    case CSJson::uintValue: out.SetUint64(in.asLargestUInt()); break;
    case CSJson::realValue: out.SetDouble(in.asDouble()); break;
    case CSJson::booleanValue: out.SetBool(in.asBool()); break;
    case CSJson::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        // getString gives the raw byte range, so a text with zero bytes keeps its full length.
        in.getString(&begin, &end);
        out.SetString(begin, static_cast<SizeType>(end - begin), allocator);
        break;
    }
    case CSJson::arrayValue:
        out.SetArray();
        out.Reserve(in.size(), allocator);
        for (const CSJson::Value& element : in) {
            Value item;
            fromJson(element, item, allocator);
            out.PushBack(item, allocator);
        }
        break;
    case CSJson::objectValue:
        out.SetObject();
        // No normalize follows: members are taken in the order jsoncpp iterates them.
        for (auto it = in.begin(); it != in.end(); ++it) {
            const char* end = nullptr;
            const char* name = it.memberName(&end);
            Value key(name, static_cast<SizeType>(end - name), allocator);
            Value item;
            fromJson(*it, item, allocator);
            out.AddMember(key, item, allocator);
        }
        break;
    }
}

// Builds the jsoncpp copy behind value(). Integers that fit int64 become signed and larger ones
// unsigned, so 2^63 becomes UInt64.
CSJson::Value toJson(const Value& v) {
    switch (v.GetType()) {
    case rapidjson::kNullType: return CSJson::Value();
    case rapidjson::kFalseType: return CSJson::Value(false);
    case rapidjson::kTrueType: return CSJson::Value(true);
    case rapidjson::kStringType: return CSJson::Value(v.GetString(), v.GetString() + v.GetStringLength());
    case rapidjson::kNumberType:
        if (v.IsDouble()) return CSJson::Value(v.GetDouble());
        if (v.IsInt64()) return CSJson::Value(static_cast<CSJson::Int64>(v.GetInt64()));
        return CSJson::Value(static_cast<CSJson::UInt64>(v.GetUint64()));
    case rapidjson::kArrayType: {
        CSJson::Value out(CSJson::arrayValue);
        // resize first, so each index exists before it is assigned.
        out.resize(v.Size());
        for (SizeType i = 0; i < v.Size(); ++i) out[i] = toJson(v[i]);
        return out;
    }
    case rapidjson::kObjectType: {
        CSJson::Value out(CSJson::objectValue);
        for (const auto& member : v.GetObject()) {
            const char* name = member.name.GetString();
            // The name is built with its length, so names holding zero bytes survive.
            out[std::string(name, member.name.GetStringLength())] = toJson(member.value);
        }
        return out;
    }
    }
    return CSJson::Value();
}

JsonType typeCode(const Value& v) {
    switch (v.GetType()) {
    case rapidjson::kNullType: return kJsonNull;
    case rapidjson::kFalseType:
    case rapidjson::kTrueType: return kJsonBool;
    case rapidjson::kObjectType: return kJsonObject;
    case rapidjson::kArrayType: return kJsonArray;
    case rapidjson::kStringType: return kJsonString;
    // Reals are tested first. Any integer that fits int64 reports kJsonInt, so only values above
    // the int64 range report kJsonUInt.
    case rapidjson::kNumberType: return v.IsDouble() ? kJsonReal : v.IsInt64() ? kJsonInt : kJsonUInt;
    }
    return kJsonNull;
}

// Bools count as numbers and read as 0 or 1 in toNumber.
bool isNumeric(const Value& v) { return v.IsNumber() || v.IsBool(); }

// Array, object or null: what may become a sub-dictionary.
bool isContainerOrNull(const Value& v) { return v.IsArray() || v.IsObject() || v.IsNull(); }

// Scalars count 0, so the writers treat them like empty containers.
int sizeOf(const Value& v) {
    if (v.IsArray()) return static_cast<int>(v.Size());
    if (v.IsObject()) return static_cast<int>(v.MemberCount());
    return 0;
}

// The numeric value converted to T when it fits, reals truncated toward zero.
template <class T>
bool toNumber(const Value& v, T* out) {
    const long double lo = static_cast<long double>(std::numeric_limits<T>::min());
    const long double hi = static_cast<long double>(std::numeric_limits<T>::max());
    if (v.IsBool()) {
        *out = v.GetBool() ? 1 : 0;
        return true;
    }
    if (!v.IsNumber()) return false;
    if (v.IsDouble()) {
        long double r = std::trunc(static_cast<long double>(v.GetDouble()));
        if (std::isnan(r) || r < lo || r > hi) return false;
        *out = static_cast<T>(r);
        return true;
    }
    if (v.IsInt64()) {
        long long i = v.GetInt64();
        // For T=int, 3000000000 stored as Int64 exceeds hi and fails.
        if (static_cast<long double>(i) < lo || static_cast<long double>(i) > hi) return false;
        *out = static_cast<T>(i);
        return true;
    }
    // Only non-negative values above the int64 range reach here, so no lower bound is needed.
    unsigned long long u = v.GetUint64();
    if (static_cast<long double>(u) > hi) return false;
    *out = static_cast<T>(u);
    return true;
}

template <>
bool toNumber<double>(const Value& v, double* out) {
    if (v.IsBool()) {
        *out = v.GetBool() ? 1.0 : 0.0;
        return true;
    }
    if (!v.IsNumber()) return false;
    *out = v.IsDouble() ? v.GetDouble()
           : v.IsInt64() ? static_cast<double>(v.GetInt64())
                         : static_cast<double>(v.GetUint64());
    return true;
}

// atoi of a text as the C library computes it (the long narrowed to int),
// spelt out so a number past the int range is defined: it wraps like the
// table readers' atoi, so an unsigned 32-bit id sent as text keeps its bits.
int atoiWrapped(const char* text) {
    // Where long is 64 bits, "4294967295" reads as 4294967295, and its low 32 bits give -1.
    const unsigned long bits = static_cast<unsigned long>(strtol(text, nullptr, 10));
    return static_cast<int>(static_cast<unsigned int>(bits));
}

// Only strings yield text; numbers are not formatted, so a member holding 5 gives null.
const char* stringOf(const Value& v) { return v.IsString() ? v.GetString() : nullptr; }

// The member of an object by name, found by halves (objects are sorted).
const Value::Member* findMember(const Value& object, const char* name, size_t length) {
    // Null and every other non-object have no members.
    if (!object.IsObject()) return nullptr;
    auto first = object.MemberBegin();
    auto last = object.MemberEnd();
    // lower_bound relies on the order that normalize and setMember keep.
    auto it = std::lower_bound(first, last, std::string_view(name, length),
                               [](const Value::Member& m, std::string_view wanted) {
                                   return compareNames(m.name.GetString(), m.name.GetStringLength(), wanted.data(),
                                                       wanted.size()) < 0;
                               });
    // lower_bound gives the first name not below the wanted one. It is a hit only when length and
    // bytes both match.
    if (it == last || it->name.GetStringLength() != length || std::memcmp(it->name.GetString(), name, length) != 0) {
        return nullptr;
    }
    return &*it;
}

const Value* memberOf(const Value& object, const char* key) {
    // strlen means a key looked up here cannot contain a zero byte, even though stored names can.
    if (key == nullptr) return nullptr;
    const Value::Member* m = findMember(object, key, std::strlen(key));
    return m ? &m->value : nullptr;
}

const Value* elementOf(const Value* array, int index) {
    // The null and type checks let callers pass memberOf's result straight in.
    if (array == nullptr || !array->IsArray() || index < 0 || static_cast<unsigned>(index) >= array->Size()) {
        return nullptr;
    }
    return &(*array)[static_cast<SizeType>(index)];
}

// Sets the named member of an object, keeping the names in order.
void setMember(Value& object, const char* key, Value& value, Allocator& allocator) {
    const size_t length = std::strlen(key);
    // An existing member is overwritten in place; the assignment moves the caller's value, leaving
    // it null.
    if (const Value::Member* found = findMember(object, key, length)) {
        const_cast<Value&>(found->value) = value;
        return;
    }
    Value name(key, static_cast<SizeType>(length), allocator);
    // AddMember appends at the end. Each swap below then moves the member one place toward the
    // front: adding "b" to {"a","c"} goes a, c, b and then a, b, c.
    object.AddMember(name, value, allocator);
    // The new member moves down to its place.
    for (auto it = object.MemberEnd() - 1; it != object.MemberBegin() && compareNames((it - 1)->name, it->name) > 0;
         --it) {
        (it - 1)->name.Swap(it->name);
        (it - 1)->value.Swap(it->value);
    }
}

// The styled text of a value: members in ascending byte order of their
// names, three-space indentation, "name" : value, arrays of scalars on one
// line while they fit a right margin of 74, a final newline. Texts are
// written as the raw bytes they hold (UTF-8 stays readable; only quotes,
// backslashes and control characters are escaped) and reals with 16
// significant digits, so 0.1 reads "0.1".
class StyledText {
public:
    std::string write(const Value& root) {
        // Both buffers are reset, so one writer may be reused.
        m_out.clear();
        m_indent.clear();
        writeValue(root, m_out);
        m_out += '\n';
        return m_out;
    }

    // The same texts with no space or line break between them.
    static void compact(const Value& v, std::string& out) {
        // Empty containers go through scalar and print as [] or {}.
        if (!isNonEmptyContainer(v)) {
            scalar(v, out);
            return;
        }
        if (v.IsObject()) {
            out += '{';
            for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
                if (it != v.MemberBegin()) out += ',';
                quote(it->name, out);
                out += ':';
                compact(it->value, out);
            }
            out += '}';
            return;
        }
        out += '[';
        for (SizeType i = 0; i < v.Size(); ++i) {
            if (i) out += ',';
            compact(v[i], out);
        }
        out += ']';
    }

private:
    static const size_t kRightMargin = 74;

    static void quote(const Value& text, std::string& out) {
        static const char kHex[] = "0123456789abcdef";
        out += '"';
        const char* c = text.GetString();
        for (const char* end = c + text.GetStringLength(); c != end; ++c) {
            const unsigned char byte = static_cast<unsigned char>(*c);
            switch (byte) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                } else {
                    out += static_cast<char>(byte);
                }
            }
        }
        out += '"';
    }

    static void real(double value, std::string& out) {
        // NaN prints as null and infinities as ±1e+9999, so the output is still JSON syntax.
        if (std::isnan(value)) {
            out += "null";
            return;
        }
        if (std::isinf(value)) {
            out += value < 0 ? "-1e+9999" : "1e+9999";
            return;
        }
        char buffer[40];
        // %.16g writes 0.1 as "0.1", where 17 digits would show 0.10000000000000001.
        snprintf(buffer, sizeof buffer, "%.16g", value);
        std::string text = buffer;
        // %g under a decimal-comma locale would give "0,5"; the loop turns it back into "0.5".
        for (char& c : text)
            if (c == ',') c = '.';   // a locale's decimal comma
        // %g writes 2.0 as "2". Appending ".0" keeps it a real, while "1e+20" already holds an
        // 'e'.
        if (text.find_first_of(".e") == std::string::npos) text += ".0";   // still reads as a real
        out += text;
    }

    // Scalars and empty containers: their whole text.
    static void scalar(const Value& v, std::string& out) {
        switch (typeCode(v)) {
        case kJsonNull: out += "null"; break;
        case kJsonInt: out += std::to_string(v.GetInt64()); break;
        case kJsonUInt: out += std::to_string(v.GetUint64()); break;
        case kJsonReal: real(v.GetDouble(), out); break;
        case kJsonString: quote(v, out); break;
        case kJsonBool: out += v.GetBool() ? "true" : "false"; break;
        case kJsonArray: out += "[]"; break;
        case kJsonObject: out += "{}"; break;
        }
    }

    static bool isNonEmptyContainer(const Value& v) { return sizeOf(v) > 0; }

    // A new line at the current indentation, unless the text just written
    // ends in a space (after "name" : the value stays on the same line).
    void newLine(std::string& out) {
        if (!out.empty()) {
            // After "name" : the container's opening bracket stays on that line. At the root out
            // is empty, so only the indentation is added.
            if (out.back() == ' ') return;
            // At most one line break, even when called twice in a row.
            if (out.back() != '\n') out += '\n';
        }
        out += m_indent;
    }

    void writeValue(const Value& v, std::string& out) {
        if (!isNonEmptyContainer(v)) {
            scalar(v, out);
        } else if (v.IsObject()) {
            newLine(out);
            out += '{';
            m_indent += "   ";
            for (auto it = v.MemberBegin(); it != v.MemberEnd();) {
                newLine(out);
                quote(it->name, out);
                out += " : ";
                writeValue(it->value, out);
                // A comma follows every member but the last.
                if (++it != v.MemberEnd()) out += ',';
            }
            // The indentation shrinks before the closing brace, so the brace lines up with its
            // member line.
            m_indent.resize(m_indent.size() - 3);
            newLine(out);
            out += '}';
        } else {
            writeArray(v, out);
        }
    }

    void writeArray(const Value& v, std::string& out) {
        // One line when every element is a scalar or an empty container and
        // "[ a, b ]" stays inside the margin.
        const SizeType size = v.Size();
        // Every element takes at least three characters ("x, "), so arrays of 25 or more go on
        // several lines before any element is looked at.
        bool multiLine = size * 3 >= kRightMargin;
        // Any non-empty nested container forces several lines.
        for (SizeType i = 0; i < size && !multiLine; ++i) multiLine = isNonEmptyContainer(v[i]);
        std::vector<std::string> items;
        if (!multiLine) {
            // 4 counts for "[ " and " ]", and 2 for each ", ". For example, [ 1, 2 ] is 4 + 2 + 1
            // + 1 = 8.
            size_t length = 4 + (size - 1) * 2;
            items.resize(size);
            for (SizeType i = 0; i < size; ++i) {
                scalar(v[i], items[i]);
                length += items[i].size();
            }
            // The line must stay strictly under the margin.
            multiLine = length >= kRightMargin;
        }
        if (!multiLine) {
            out += "[ ";
            for (SizeType i = 0; i < size; ++i) {
                if (i) out += ", ";
                out += items[i];
            }
            out += " ]";
            return;
        }
        newLine(out);
        out += '[';
        m_indent += "   ";
        for (SizeType i = 0; i < size; ++i) {
            newLine(out);
            // items is empty when the size or a nested container decided early; otherwise each
            // scalar text already made is reused.
            if (items.empty()) {
                writeValue(v[i], out);
            } else {
                out += items[i];
            }
            if (i + 1 < size) out += ',';
        }
        m_indent.resize(m_indent.size() - 3);
        newLine(out);
        out += ']';
    }

    std::string m_out;
    std::string m_indent;
};

// jsoncpp's reader, for the lenient forms the fast parse refuses; false
// (one log line) when it refuses too.
bool parseLeniently(const char* text, CSJson::Value* parsed) {
    CSJson::CharReaderBuilder builder;
    // Comments are skipped rather than kept on the tree.
    builder["collectComments"] = false;
    std::unique_ptr<CSJson::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool ok = false;
    try {
        // The length stops at the first zero byte, as the fast parse's stream does.
        ok = reader->parse(text, text + strlen(text), parsed, &errors);
    } catch (const std::exception& e) {  // the reader throws past its depth limit
        errors = e.what();
    }
    if (!ok) {
        // Only the first line of the reader's errors is logged.
        std::string first = errors.substr(0, errors.find('\n'));
        cocos2d::CCLog("JSON text not parsed (%s); read as empty", first.c_str());
    }
    return ok;
}

}  // namespace

bool parseJsonDocument(const char* text, rapidjson::Document& doc) {
    // false leaves the text for the caller to pass to jsoncpp.
    if (hasCommentEndedByCarriageReturn(text)) return false;
    rapidjson::StringStream stream(text + byteOrderMarkLength(text));
    return parseStream<kReadFlags>(stream, doc);
}

// The text is changed: strings are decoded in its own bytes and the document points into them, so
// the buffer must outlive doc.
bool parseJsonDocumentInPlace(char* text, rapidjson::Document& doc) {
    if (hasCommentEndedByCarriageReturn(text)) return false;
    rapidjson::InsituStringStream stream(text + byteOrderMarkLength(text));
    return parseStream<kReadFlags | rapidjson::kParseInsituFlag>(stream, doc);
}

// Dictionaries share one document through a shared_ptr; the document owns every value and its
// allocator.
struct CSJsonDictionary::Tree {
    rapidjson::Document doc;
};

// No tree: the dictionary reads as null until it is initialised or written.
CSJsonDictionary::CSJsonDictionary() : m_pValue(&nullNode()) {}

// value must point into tree's document, or be the shared null.
CSJsonDictionary::CSJsonDictionary(std::shared_ptr<Tree> tree, const void* value)
    : m_tree(std::move(tree)), m_pValue(value) {}

CSJsonDictionary::~CSJsonDictionary() = default;

CSJsonDictionary::CSJsonDictionary(CSJsonDictionary&& other) noexcept
    : m_tree(std::move(other.m_tree)), m_pValue(other.m_pValue), m_mirror(std::move(other.m_mirror)) {
    // The source is left on the shared null, so it still reads as an empty dictionary.
    other.m_pValue = &nullNode();
}

CSJsonDictionary& CSJsonDictionary::operator=(CSJsonDictionary&& other) noexcept {
    if (this != &other) {
        m_tree = std::move(other.m_tree);
        m_pValue = other.m_pValue;
        m_mirror = std::move(other.m_mirror);
        other.m_pValue = &nullNode();
    }
    return *this;
}

// The new dictionary holds another reference to the same tree, pointing at value inside it. The
// caller deletes it.
CSJsonDictionary* CSJsonDictionary::share(const void* value) const { return new CSJsonDictionary(m_tree, value); }

// Returns the node to change after dropping the cached mirror. When the tree is shared or absent,
// only the current node is deep-copied into a fresh document that becomes the root, so a
// sub-dictionary detaches on its first write and its parent never sees the change.
void* CSJsonDictionary::own() {
    m_mirror.reset();
    // Nobody else sees this tree: change it in place.
    if (m_tree && m_tree.use_count() == 1) return const_cast<void*>(m_pValue);
    auto tree = std::make_shared<Tree>();
    tree->doc.CopyFrom(node(m_pValue), tree->doc.GetAllocator());
    m_tree = std::move(tree);
    m_pValue = &m_tree->doc;
    return &m_tree->doc;
}

bool CSJsonDictionary::initWithDescription(const char* text) {
    // Clears first, so a failed parse leaves an empty dictionary rather than the old contents;
    // null or empty text fails without a log line.
    m_tree.reset();
    m_pValue = &nullNode();
    m_mirror.reset();
    if (text == nullptr || *text == '\0') {
        return false;
    }
    auto tree = std::make_shared<Tree>();
    if (parseJsonDocument(text, tree->doc)) {
        // normalize runs only after the fast parse; the jsoncpp path needs none.
        normalize(tree->doc, tree->doc.GetAllocator());
    } else {
        CSJson::Value parsed;
        if (!parseLeniently(text, &parsed)) return false;
        fromJson(parsed, tree->doc, tree->doc.GetAllocator());
    }
    m_tree = std::move(tree);
    m_pValue = &m_tree->doc;
    return true;
}

void CSJsonDictionary::initWithValue(const CSJson::Value& v) {
    // The tree is replaced outright, not copied-on-write, so earlier sub-dictionaries keep the old
    // tree.
    auto tree = std::make_shared<Tree>();
    fromJson(v, tree->doc, tree->doc.GetAllocator());
    m_tree = std::move(tree);
    m_pValue = &m_tree->doc;
    m_mirror.reset();
}

const CSJson::Value& CSJsonDictionary::value() const {
    // Built on first call and kept until a write or a re-initialisation resets it, so the returned
    // reference lasts only until then.
    if (!m_mirror) m_mirror = std::make_shared<const CSJson::Value>(toJson(node(m_pValue)));
    return *m_mirror;
}

bool CSJsonDictionary::writable(const char* key) const {
    if (key == nullptr) {
        cocos2d::CCLog("JSON insert with a null key ignored");
        return false;
    }
    // Only an object or null accepts inserts; null becomes an object on the first insert.
    if (!node(m_pValue).IsNull() && !node(m_pValue).IsObject()) {
        cocos2d::CCLog("JSON insert of \"%s\" ignored: the dictionary is not an object", key);
        return false;
    }
    return true;
}

void CSJsonDictionary::insertItem(const char* key, int value) {
    if (!writable(key)) return;
    // own() runs before the object is touched, because afterwards m_tree is the private tree whose
    // allocator every new value must use.
    Value& object = *static_cast<Value*>(own());
    if (object.IsNull()) object.SetObject();
    Value v(value);
    setMember(object, key, v, m_tree->doc.GetAllocator());
}

void CSJsonDictionary::insertItem(const char* key, double value) {
    if (!writable(key)) return;
    Value& object = *static_cast<Value*>(own());
    if (object.IsNull()) object.SetObject();
    Value v(value);
    setMember(object, key, v, m_tree->doc.GetAllocator());
}

void CSJsonDictionary::insertItem(const char* key, const char* value) {
    if (!writable(key)) return;
    Value& object = *static_cast<Value*>(own());
    if (object.IsNull()) object.SetObject();
    Value v;
    // A null value leaves v null, so the key stores a JSON null.
    if (value) v.SetString(value, static_cast<SizeType>(std::strlen(value)), m_tree->doc.GetAllocator());
    setMember(object, key, v, m_tree->doc.GetAllocator());
}

void CSJsonDictionary::insertItem(const char* key, bool value) {
    if (!writable(key)) return;
    Value& object = *static_cast<Value*>(own());
    if (object.IsNull()) object.SetObject();
    Value v(value);
    setMember(object, key, v, m_tree->doc.GetAllocator());
}

void CSJsonDictionary::insertItem(const char* key, CSJsonDictionary* sub) {
    if (sub == nullptr || !writable(key)) return;
    // sub may be this dictionary or share its tree: copy it out first.
    rapidjson::Document copy;
    copy.CopyFrom(node(sub->m_pValue), copy.GetAllocator());
    Value& object = *static_cast<Value*>(own());
    if (object.IsNull()) object.SetObject();
    // Deep-copies again into this tree's allocator, because copy's allocator dies with it at the
    // end of the call.
    Value v(copy, m_tree->doc.GetAllocator());
    setMember(object, key, v, m_tree->doc.GetAllocator());
}

// True for any member, including one holding null.
bool CSJsonDictionary::isKeyValidate(const char* key) const { return memberOf(node(m_pValue), key) != nullptr; }

int CSJsonDictionary::getItemIntValue(const char* key, int def) const {
    const Value* v = memberOf(node(m_pValue), key);
    int out = def;
    // Missing keys, texts and out-of-range numbers give def, so 2.7 gives 2 and "3" gives def.
    return v && toNumber(*v, &out) ? out : def;
}

long long CSJsonDictionary::getItemInt64Value(const char* key, long long def) const {
    const Value* v = memberOf(node(m_pValue), key);
    long long out = def;
    return v && toNumber(*v, &out) ? out : def;
}

unsigned long long CSJsonDictionary::getItemUInt64Value(const char* key, unsigned long long def) const {
    const Value* v = memberOf(node(m_pValue), key);
    unsigned long long out = def;
    return v && toNumber(*v, &out) ? out : def;
}

double CSJsonDictionary::getItemFloatValue(const char* key, double def) const {
    const Value* v = memberOf(node(m_pValue), key);
    double out = def;
    return v && toNumber(*v, &out) ? out : def;
}

int CSJsonDictionary::getItemIntVar(const char* key, int def) const {
    const Value* v = memberOf(node(m_pValue), key);
    if (v == nullptr) return def;
    // Unlike getItemIntValue, text is read as a number: "12abc" gives 12 and "abc" gives 0, not
    // def.
    if (v->IsString()) return atoiWrapped(v->GetString());
    int out = def;
    return toNumber(*v, &out) ? out : def;
}

const char* CSJsonDictionary::getItemStringValue(const char* key) const {
    const Value* v = memberOf(node(m_pValue), key);
    // The pointer goes into the tree's storage. It stays valid while that tree lives and is not
    // written through this dictionary.
    return v ? stringOf(*v) : nullptr;
}

bool CSJsonDictionary::getItemBoolvalue(const char* key, bool def) const {
    const Value* v = memberOf(node(m_pValue), key);
    // Only true booleans count; 1 or "true" give def.
    return v && v->IsBool() ? v->GetBool() : def;
}

CSJsonDictionary* CSJsonDictionary::getSubDictionary(const char* key) const {
    const Value* v = memberOf(node(m_pValue), key);
    // Scalars give null. A null member gives a dictionary over it that reads as empty and accepts
    // inserts. The caller deletes the result.
    if (v == nullptr || !isContainerOrNull(*v)) return nullptr;
    return share(v);
}

std::string CSJsonDictionary::getDescription() const {
    // A null root prints "{}" rather than "null".
    if (node(m_pValue).IsNull()) return "{}\n";
    return StyledText().write(node(m_pValue));
}

std::string CSJsonDictionary::getCompactDescription() const {
    if (node(m_pValue).IsNull()) return "{}";
    std::string out;
    StyledText::compact(node(m_pValue), out);
    return out;
}

int CSJsonDictionary::getItemCount() const { return sizeOf(node(m_pValue)); }

JsonType CSJsonDictionary::getType() const { return typeCode(node(m_pValue)); }

JsonType CSJsonDictionary::getItemType(int index) const {
    // Out of range or a non-array root gives kJsonNull, the same as a real null element.
    const Value* v = elementOf(&node(m_pValue), index);
    return v ? typeCode(*v) : kJsonNull;
}

JsonType CSJsonDictionary::getItemType(const char* key) const {
    const Value* v = memberOf(node(m_pValue), key);
    return v ? typeCode(*v) : kJsonNull;
}

std::vector<std::string> CSJsonDictionary::getAllMemberNames() const {
    std::vector<std::string> names;
    const Value& v = node(m_pValue);
    if (!v.IsObject()) return names;
    names.reserve(v.MemberCount());
    // Names come in stored order, that is ascending bytes.
    for (const auto& member : v.GetObject()) names.emplace_back(member.name.GetString(), member.name.GetStringLength());
    return names;
}

int CSJsonDictionary::getArrayItemCount(const char* key) const {
    const Value* v = memberOf(node(m_pValue), key);
    // Only arrays and objects count; a scalar or missing member gives 0.
    if (v == nullptr || !isContainerOrNull(*v)) return 0;
    return sizeOf(*v);
}

int CSJsonDictionary::getIntValueFromArray(const char* key, int index, int def) const {
    const Value* v = elementOf(memberOf(node(m_pValue), key), index);
    int out = def;
    // Bools give 0 or 1; texts and misses give def.
    return v && isNumeric(*v) && toNumber(*v, &out) ? out : def;
}

const char* CSJsonDictionary::getStringValueFromArray(const char* key, int index) const {
    const Value* v = elementOf(memberOf(node(m_pValue), key), index);
    return v ? stringOf(*v) : nullptr;
}

CSJsonDictionary* CSJsonDictionary::getSubItemFromArray(const char* key, int index) const {
    const Value* v = elementOf(memberOf(node(m_pValue), key), index);
    if (v == nullptr || !isContainerOrNull(*v)) return nullptr;
    return share(v);
}

bool CSJsonDictionary::getDataFromArrayByIndex(int index, std::string& out) const {
    const Value* v = elementOf(&node(m_pValue), index);
    if (v == nullptr || !v->IsString()) return false;
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

bool CSJsonDictionary::getDataFromArrayByIndex(int index, int& out) const {
    const Value* v = elementOf(&node(m_pValue), index);
    // NaN fails both comparisons and is refused too. 3e9 is refused, while 2.5 passes and
    // truncates to 2.
    if (v != nullptr && v->IsDouble() && !(v->GetDouble() >= INT_MIN && v->GetDouble() <= INT_MAX)) {
        return false;  // the real itself must lie in the int range, before truncation
    }
    int n = 0;
    if (v == nullptr || !toNumber(*v, &n)) return false;
    out = n;
    return true;
}

bool CSJsonDictionary::getDataFromArrayByIndex(int index, CSJsonDictionary** out) const {
    const Value* v = elementOf(&node(m_pValue), index);
    // Any element is shared, scalars included, and the caller deletes *out.
    if (v == nullptr || out == nullptr) return false;
    *out = share(v);
    return true;
}

DictPtr objectMember(const CSJsonDictionary* dict, const char* key) {
    // Unlike getSubDictionary, null and array members give nullptr; the new dictionary is handed
    // to a DictPtr.
    if (!dict || dict->getItemType(key) != kJsonObject) return nullptr;
    return DictPtr(dict->getSubDictionary(key));
}

}  // namespace cs
