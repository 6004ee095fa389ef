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
