/*
 * Table-driven checks of CStringUtil's split, trim, replace, numToStr and stripSpace. Each test
 * walks rows of input and expected output and labels failures with SCOPED_TRACE. trim removes
 * every occurrence of a substring, not just those at the ends. replace is checked both on its
 * return value and on the string it edits in place.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/util/StringUtil.h"

using Pieces = std::vector<std::string>;

TEST(StringUtil, SplitKeepsEveryPiece) {
    struct Row { const char* text; const char* sep; Pieces pieces; };
    // Empty pieces are kept between, before and after separators. A two-byte separator is matched
    // left to right, so "a::b:::c" leaves ":c" as the last piece.
    const Row rows[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {"", ",", {""}},
        {",", ",", {"", ""}},
        {"abc", ",", {"abc"}},
        {"1\t2\t\t4\r", "\t", {"1", "2", "", "4\r"}},
        {"a::b:::c", "::", {"a", "b", ":c"}},
        {"\xE4\xB8\x80|\xE4\xBA\x8C", "|", {"\xE4\xB8\x80", "\xE4\xBA\x8C"}},
        {"abc", "", {"abc"}},  // no separator to look for: one piece, no endless loop
        {"a:", "::", {"a:"}},  // a text's tail never joins the end mark into a separator
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " / " + row.sep);
        EXPECT_EQ(row.pieces, CStringUtil::split(row.text, row.sep));
    }
}

TEST(StringUtil, TrimRemovesEveryOccurrence) {
    struct Row { const char* text; const char* sub; const char* out; };
    // Occurrences are removed left to right without overlap: "xyxyx" loses both "xy" and keeps the
    // final "x". An empty substring changes nothing, and a substring longer than the text is
    // simply not found.
    const Row rows[] = {
        {" a b ", " ", "ab"},
        {"\"12\"", "\"", "12"},
        {"{\n   \"a\" : 1\n}\n", "\n", "{   \"a\" : 1}"},
        {"xyxyx", "xy", "x"},
        {"abc", "", "abc"},
        {"", "a", ""},
        {"ab", "bb", "ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.out, CStringUtil::trim(row.text, row.sub));
    }
}

TEST(StringUtil, ReplaceDoesNotSearchInsertedText) {
    struct Row { const char* text; const char* from; const char* to; const char* out; };
    // The search resumes after the inserted text, so turning "a" into "aa" in "aaa" gives six a's
    // instead of looping. An empty or null "from" leaves the text alone, and a null "to" deletes
    // each match.
    const Row rows[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"a-b-c", "-", "", "abc"},
        {"hello world", "world", "there", "hello there"},
        {"abab", "ab", "b", "bb"},
        {"abc", "", "x", "abc"},
        {"abc", nullptr, "x", "abc"},
        {"abc", "b", nullptr, "ac"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string text = row.text;
        // replace edits its argument in place and also returns the result, so both are compared.
        EXPECT_EQ(row.out, CStringUtil::replace(text, row.from, row.to));
        EXPECT_EQ(row.out, text);
    }
}

TEST(StringUtil, NumToStrUsesUnitTexts) {
    struct Row { int n; const char* out; };
    // Below 100000 the digits print plainly. From 100000 the whole count of ten-thousands is
    // printed with the first unit text, and from 100000000 the whole count of hundred-millions
    // with the second unit text. The remainder is dropped, so 123456789 gives 1 with the second
    // unit text.
    const Row rows[] = {
        {0, "0"},
        {-123456, "-123456"},
        {99999, "99999"},
        {100000, "10\xE4\xB8\x87"},
        {99999999, "9999\xE4\xB8\x87"},
        {100000000, "1\xE4\xBA\xBF"},
        {123456789, "1\xE4\xBA\xBF"},
        {INT_MAX, "21\xE4\xBA\xBF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.n);
        EXPECT_EQ(row.out, CStringUtil::numToStr(row.n));
    }
}

TEST(StringUtil, StripSpaceTakesOnlySpacesAtTheEnds) {
    struct Row { const char* text; const char* out; };
    // Only the space character is stripped, so tabs and newlines stay. An all-space text is left
    // as it is rather than emptied.
    const Row rows[] = {
        {"  a b  ", "a b"},
        {"\ta ", "\ta"},
        {" a\n", "a\n"},
        {"   ", "   "},
        {"", ""},
        {"x", "x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        std::string text = row.text;
        CStringUtil::stripSpace(text);
        EXPECT_EQ(row.out, text);
    }
}
