// Hash-table lines, path joining and the names the server may use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_support.h"
#include "update/AssetsManager.h"
#include "update/UpdateFiles.h"

namespace {

using cocos2d::extension::AssetsManager;

// Table lines are name, hash and size separated by tabs; any fields after the third are ignored,
// and a size field that is present but empty is read as 0.
TEST(HashTable, LinesAndTheirFields) {
    AssetsManager::AssetMap map;
    testsupport::LogCapture log;
    // Of the thirteen lines, six become entries: the lines with fewer than two tabs, the blank
    // line and the second "a.txt" are dropped without a log line, and the three sizes outside 0 to
    // 2147483647 are each logged once. The backslash in "win\\path.lua" is stored as a slash, and
    // "last" is read even though no line end follows it.
    AssetsManager::loadAVMFromString("a.txt\th1\t12\r\n"      // CR ends the number
                                     "no-tabs-here\n"
                                     "one\ttab\n"
                                     "\n"
                                     "b/c.png\th2.png\t7\textra\tfields\n"
                                     "a.txt\tsecond\t99\n"     // a repeated name: the first counts
                                     "win\\path.lua\th3\t4\n"
                                     "largest\th4\t2147483647\n"
                                     "empty-size\th5\t\n"
                                     "negative\th7\t-4\n"          // no file is this small
                                     "big\th8\t2147483648\r\n"    // nor this large
                                     "huge\th9\t99999999999999999999999999\n"
                                     "last\th6\t3",            // no final line end
                                     map);
    struct Row {
        const char* name;
        const char* hash;
        int size;
    } rows[] = {{"a.txt", "h1", 12}, {"b/c.png", "h2.png", 7}, {"largest", "h4", 2147483647},
                {"empty-size", "h5", 0}, {"last", "h6", 3}, {"win/path.lua", "h3", 4}};
    // The log must hold exactly the three size refusals, so the silently dropped lines add nothing
    // to it.
    ASSERT_EQ(map.size(), std::size(rows));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "hash table: entry \"negative\" refused: its size -4 is not 0 to 2147483647 bytes",
                               "hash table: entry \"big\" refused: its size 2147483648 is not 0 to 2147483647 bytes",
                               "hash table: entry \"huge\" refused: its size 99999999999999999999999999 is not 0 "
                               "to 2147483647 bytes"}));
    // Each expected row must appear exactly once; "a.txt" keeps hash "h1" and size 12 from its
    // first line, not the later 99.
    for (const Row& r : rows) {
        ASSERT_EQ(map.count(r.name), 1u) << r.name;
        EXPECT_EQ(map[r.name].hash, r.hash) << r.name;
        EXPECT_EQ(map[r.name].size, r.size) << r.name;
    }
}

// A name is accepted only as a relative path whose parts are all non-empty and none is "." or
// ".."; a part such as "..a" or "a.." is still an ordinary name.
TEST(HashTable, NamesAndHashesThatWouldLeaveTheFolder) {
    struct Case {
        const char* name;
        bool safe;
    } names[] = {{"a.txt", true},     {"ui/panel/x.json", true}, {"..a", true},       {"a..", true},
                 {"", false},          {"/etc/passwd", false},    {"../x", false},     {"a/../../x", false},
                 {"a/..", false},      {"..", false},             {"./a", false},      {"a//b", false},
                 {"a/", false},        {".", false},              {"deploy/a", true}};
    for (const Case& c : names) EXPECT_EQ(AssetsManager::isSafeName(c.name), c.safe) << c.name;
    // The explicit length keeps the embedded NUL in the string, and the name is refused because of
    // it.
    EXPECT_FALSE(AssetsManager::isSafeName(std::string("a\0b", 3)));

    struct HashCase {
        const char* hash;
        bool safe;
    } hashes[] = {{"0123456789abcdef0123456789abcdef", true}, {"abc.png", true}, {"", false},
                  {".", false}, {"..", false}, {"a/b", false}, {"..\\x", false}};
    for (const HashCase& h : hashes) EXPECT_EQ(AssetsManager::isSafeHash(h.hash), h.safe) << h.hash;

    testsupport::LogCapture log;
    AssetsManager::AssetMap map;
    // Three lines are refused: "../up" as a name, "../h" as a hash, and the last name, which
    // starts with ".." once its backslashes are read as slashes. Only "ok" remains.
    AssetsManager::loadAVMFromString("../up\th\t1\nok\th\t1\nbad\t../h\t1\n..\\\\win\th\t1\n", map);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.count("ok"), 1u);
    EXPECT_EQ(log.count("would leave the update folder"), 3u);
}

TEST(HashTable, JoinPathAndDigest) {
    // joinPath puts exactly one slash between root and name, turns backslashes in the name into
    // slashes, and still adds the slash when the root is empty.
    EXPECT_EQ(AssetsManager::joinPath("/r", "version"), "/r/version");
    EXPECT_EQ(AssetsManager::joinPath("/r/", "a\\b.txt"), "/r/a/b.txt");
    EXPECT_EQ(AssetsManager::joinPath("", "x"), "/x");
    // The expected values are fixed digests of the empty input and of "abc", written as 32
    // lowercase hex characters.
    EXPECT_EQ(AssetsManager::hashBuffer("", 0), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(AssetsManager::hashBuffer("abc", 3), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(HashTable, EnsureLocalDirectoryKeepsTheUmask) {
    testsupport::TempDir dir;
    // With umask 022 the created folders get 0777 & ~022 = 0755. The old mask is restored at once
    // so other tests keep theirs.
    mode_t old = ::umask(022);
    // Both missing folders, x and y, are made; the last part, file.txt, is treated as the file and
    // is not created as a folder.
    EXPECT_TRUE(updatefiles::ensureLocalDirectory(dir.path() + "/x/y/file.txt"));
    ::umask(old);
    struct stat st;
    ASSERT_EQ(::stat((dir.path() + "/x/y").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // A file where a folder should be is a failure, not a crash.
    testsupport::TempDir other;
    other.write("f", "");
    // "f" is a regular file, so making "f/g" beneath it fails and the call returns false.
    EXPECT_FALSE(updatefiles::ensureLocalDirectory(other.path() + "/f/g/h.txt"));
}

}  // namespace
