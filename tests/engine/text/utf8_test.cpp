// The one UTF-8 reader: well-formed text of every length, characters
// outside the basic plane, and the bad sequences every text path must
// answer alike for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ccUTF8.h"

USING_NS_CC;

namespace {

// n starts at -1 so a call that leaves it unset shows up; the result is a new[] array with a zero
// unit at units[n], released with delete[].
std::vector<unsigned short> utf16(const std::string& s) {
    int n = -1;
    unsigned short* units = cc_utf8_to_utf16(s.data(), (int)s.size(), &n);
    std::vector<unsigned short> out(units, units + n);
    EXPECT_EQ(0, units[n]) << "zero-terminated";
    delete[] units;
    return out;
}

// read must cover every input unit and written must equal the bytes before the terminating zero.
std::string utf8(const std::vector<unsigned short>& units) {
    long read = -1, written = -1;
    char* text = cc_utf16_to_utf8(units.data(), (long)units.size(), &read, &written);
    std::string out(text);
    EXPECT_EQ((long)units.size(), read);
    EXPECT_EQ((long)out.size(), written);
    delete[] text;
    return out;
}

}  // namespace

TEST(Utf8, DecodesEveryLengthAndReplacesBadSequencesOncePerValidBeginning) {
    // R is U+FFFD, the replacement character.
    const unsigned short R = 0xFFFD;
    struct Row {
        const char* name;
        std::string bytes;
        std::vector<unsigned short> units;
    };
    // A valid lead with fitting continuations that is cut short gives one R ("a\xE4\xB8" gives
    // 'a', R), while bytes that cannot begin a character give one R each: "\xC0\xAF" gives R, R,
    // and "\xED\xA0\x80" gives three.
    const Row rows[] = {
        {"ascii", "Az 9", {'A', 'z', ' ', '9'}},
        {"two bytes", "h\xC3\xA9", {'h', 0xE9}},
        {"cyrillic", "\xD0\x96\xD0\xB0", {0x416, 0x430}},
        {"three bytes", "\xE4\xB8\xAD\xE6\x96\x87", {0x4E2D, 0x6587}},
        {"four bytes", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"highest", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
        {"zero byte inside", std::string("a\0b", 3), {'a', 0, 'b'}},
        {"stray continuation", "a\x80z", {'a', R, 'z'}},
        {"two strays", "\xBF\xBF", {R, R}},
        {"cut at the end", "a\xE4\xB8", {'a', R}},
        {"cut before ascii", "\xF0\x9F\x98z", {R, 'z'}},
        {"lead then lead", "\xC3\xC3\xA9", {R, 0xE9}},
        {"overlong two", "\xC0\xAF", {R, R}},
        {"overlong three", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.units, utf16(r.bytes));
        // Counting agrees with decoding, one per character or bad sequence.
        size_t chars = 0;
        // Low surrogates (DC00 to DFFF) are not counted, so a four-byte character decoded to two
        // units counts as one: D83D DE00 gives 1.
        for (unsigned short u : r.units) chars += (u < 0xDC00 || u > 0xDFFF);
        EXPECT_EQ((long)chars, cc_utf8_strlen(r.bytes.data(), (int)r.bytes.size()));
    }
    // Only the given bytes are read; a negative length reads to the zero.
    int n = 0;
    // Length 2 covers 'h' and only the lead byte C3, which becomes R at cut[1], so n is 2.
    unsigned short* cut = cc_utf8_to_utf16("h\xC3\xA9llo", 2, &n);
    EXPECT_EQ(2, n);
    EXPECT_EQ(R, cut[1]);
    delete[] cut;
    // Without a length, reading stops at the zero: h, é, l, l, o gives 5.
    EXPECT_EQ(5, cc_utf8_strlen("h\xC3\xA9llo"));
    // Null input returns null and sets n to 0.
    EXPECT_EQ(nullptr, cc_utf8_to_utf16(nullptr, -1, &n));
    EXPECT_EQ(0, n);
}

TEST(Utf8, Utf16RoundTripsAndLoneSurrogatesBecomeReplacements) {
    const std::string text = "h\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80!";
    EXPECT_EQ(text, utf8(utf16(text)));
    // A high surrogate not followed by a low one becomes EF BF BD, the UTF-8 of U+FFFD.
    EXPECT_EQ("a\xEF\xBF\xBD" "b", utf8({'a', 0xD83D, 'b'}));
    EXPECT_EQ("\xEF\xBF\xBD", utf8({0xDE00}));
    const unsigned short zeroEnded[] = {'o', 'k', 0, 'x'};
    // Length -1 reads up to the zero unit, and the read and written outputs may be null.
    char* s = cc_utf16_to_utf8(zeroEnded, -1, nullptr, nullptr);
    EXPECT_STREQ("ok", s);
    delete[] s;
    EXPECT_EQ(2, cc_wcslen(zeroEnded));
}

TEST(Utf8, WellFormedBeginningEndsAtTheFirstBadSequence) {
    struct Row {
        const char* name;
        std::string bytes;
        size_t prefix;
    };
    const Row rows[] = {
        {"empty", "", 0},
        {"every length", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", 10},
        {"replacement written out", "x\xEF\xBF\xBD", 4},
        {"zero byte inside", std::string("a\0b", 3), 3},
        {"lone lead", "ok\xE5", 2},
        {"cut character", "\xE5\xA5", 0},
        {"stray continuation", "a\x80", 1},
        {"overlong", "ab\xC0\xAF", 2},
        {"surrogate", "\xED\xA0\x80", 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
    };
    for (const Row& r : rows) {
        // The result is the byte length of the longest well-formed beginning: "x" plus the encoded
        // U+FFFD is valid, giving 4, while "ok\xE5" stops at 2.
        EXPECT_EQ(r.prefix, cc_utf8_valid_prefix(r.bytes.data(), r.bytes.size())) << r.name;
    }
}

TEST(Utf8, CutsOnlyAtCharacterBoundaries) {
    const std::string t = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";   // 1 + 2 + 3 + 4 bytes
    struct Row {
        size_t maxBytes, bytes;
    };
    for (Row r : {Row{0, 0}, Row{1, 1}, Row{2, 1}, Row{3, 3}, Row{5, 3}, Row{6, 6}, Row{9, 6}, Row{10, 10},
                  Row{99, 10}}) {
        // The result is the largest character boundary not above maxBytes: boundaries are 0, 1, 3,
        // 6 and 10, so 5 gives 3 because the three-byte character ends at 6.
        EXPECT_EQ(r.bytes, cc_utf8_cut_bytes(t.data(), t.size(), r.maxBytes)) << r.maxBytes;
    }
    EXPECT_EQ(0u, cc_utf8_cut_chars(t.data(), t.size(), 0));
    // The result is the byte length of the first n characters: 2 characters ('a' and é) take 3
    // bytes, and asking for 9 of the 4 gives all 10.
    EXPECT_EQ(3u, cc_utf8_cut_chars(t.data(), t.size(), 2));
    EXPECT_EQ(10u, cc_utf8_cut_chars(t.data(), t.size(), 9));
    // The four-byte character, the last one, begins at offset 6.
    EXPECT_EQ(6u, cc_utf8_last_char_offset(t.data(), t.size()));
    EXPECT_EQ(0u, cc_utf8_last_char_offset("", 0));
    // A bad byte at the end is a character of its own.
    EXPECT_EQ(1u, cc_utf8_last_char_offset("a\x80", 2));
}
