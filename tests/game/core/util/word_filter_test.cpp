#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "CCFileUtils.h"
#include "core/util/WordFilter.h"
#include "test_support.h"
#include "text_table_env.h"

namespace {

std::string masked(const WordFilter& filter, std::string text, char mask = '*') {
    filter.CheckAndModifystring(text, mask);
    return text;
}

}  // namespace

TEST(WordFilter, MasksListedWords) {
    WordFilter filter;
    for (const char* word : {"abc", "ab", "abcd", "Xy", "bc", "q", "\xE5\x9D\x8F"}) {  // 坏
        filter.AddWord(word);
    }
    struct Row { const char* text; const char* out; };
    const Row rows[] = {
        {"xABCy", "x***y"},
        {"abcd", "****"},             // the longer word goes on from the same start
        {"abc", "***"},               // ab and abc at 0; bc then needs the masked b
        {"XY xy xY", "** ** **"},      // A to Z match in any case
        {"zzq", "zz*"},                // one-byte word at the very end
        {"q", "*"},
        {"\xE5\x9D\x8F!", "***!"},     // a UTF-8 word, byte for byte
        {"\xC3\x81\x42\x43", "\xC3\x81**"},  // Á is not folded; bc still matches
        {"", ""},
        {"a b c", "a b c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.out, masked(filter, row.text));
    }
}

TEST(WordFilter, OverlapsSeeEarlierMasks) {
    WordFilter filter;
    filter.AddWord("ab");
    filter.AddWord("bc");
    EXPECT_EQ("**c", masked(filter, "abc"));  // bc would need the masked b
    EXPECT_EQ("****", masked(filter, "abbc"));
    EXPECT_EQ("##c", masked(filter, "abc", '#'));
    EXPECT_EQ("x##", masked(filter, "xbc", '#'));
}

TEST(WordFilter, LoadsLfAndCrlfListsOnce) {
    testsupport::TempDir dir;
    const std::string lf = dir.write("lf.txt", "one\ntwo\n\nLast");
    const std::string crlf = dir.write("crlf.txt", "\xEF\xBB\xBFred\r\nblue\r\n\r\n  \r\ngreen");
    WordFilter filter;
    filter.Addfile(lf.c_str());
    filter.Addfile(lf.c_str());  // a second load adds nothing new
    filter.Addfile(crlf.c_str());
    EXPECT_EQ("*** *** **** ***", masked(filter, "one two last two"));
    EXPECT_EQ("*** **** *****", masked(filter, "red blue green"));
    EXPECT_EQ("a b", masked(filter, "a b"));  // a blank line lists no space

    testsupport::LogCapture log;
    filter.Addfile((dir.path() + "/missing.txt").c_str());
    EXPECT_EQ("xyz", masked(filter, "xyz"));
}

TEST(WordFilter, RefusesOverlongWords) {
    testsupport::LogCapture log;
    WordFilter filter;
    std::string longWord(WordFilter::kMaxWordLength + 1, 'a');
    filter.AddWord(longWord.c_str());
    filter.AddWord(nullptr);
    filter.AddWord("");
    EXPECT_EQ(longWord, masked(filter, longWord));
    EXPECT_EQ(1u, log.lines().size());
    std::string longest(WordFilter::kMaxWordLength, 'b');
    filter.AddWord(longest.c_str());
    EXPECT_EQ(std::string(longest.size(), '*'), masked(filter, longest));
}

TEST(WordFilter, WordsThatAreNotUtf8AreRefusedAndNoCharacterIsSplit) {
    testsupport::TempDir dir;
    // One good word between broken ones: a lone lead byte, the first two
    // bytes of a character, a stray continuation, an overlong slash, a
    // surrogate.
    const std::string list = dir.write("words.txt", "\xE5\n\xE5\xA5\nbad\x80\n\xC0\xAF\n\xED\xA0\x80\n\xE5\x9D\x8F\n");
    testsupport::LogCapture log;
    WordFilter filter;
    filter.Addfile(list.c_str());
    EXPECT_EQ(5u, log.count("is not valid UTF-8"));
    EXPECT_EQ(5u, log.lines().size());
    const std::string good = "\xE5\xA5\xBD";   // 好, which begins with both refused words
    EXPECT_EQ(good, masked(filter, good));
    EXPECT_EQ("bad\x80", masked(filter, "bad\x80"));
    EXPECT_EQ(good + "***", masked(filter, good + "\xE5\x9D\x8F"));   // 坏 still listed
    // A broken text is scanned too: the bad bytes stay, listed words around them go.
    filter.AddWord("ab");
    EXPECT_EQ("\xE5" "**\xA5", masked(filter, "\xE5" "ab\xA5"));
    // A written-out U+FFFD is a character like any other.
    filter.AddWord("\xEF\xBF\xBD");
    EXPECT_EQ("x***", masked(filter, "x\xEF\xBF\xBD"));
}

TEST(WordFilter, SharedFilterReadsTheListFromData) {
    std::string root = utiltest::resourceRoot();
    std::ofstream(root + "/data/Sensitivewords.txt") << "spam\r\n";
    cocos2d::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    WordFilter* shared = WordFilter::GetInstance();
    EXPECT_EQ(shared, WordFilter::GetInstance());
    shared->Addfile("data/Sensitivewords.txt");
    std::string text = "no SPAM here";
    shared->CheckAndModifystring(text, '*');
    EXPECT_EQ("no **** here", text);
}
