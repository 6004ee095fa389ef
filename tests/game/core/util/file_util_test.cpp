/*
 * Tests CFileUtil reads through the engine's search paths. A temporary folder's version/ directory
 * is placed ahead of the existing paths, so files written there win over the resource root. The
 * tests check that reads stop at a zero byte, that GetFileData reports the bytes as JSON text with
 * a size, and that missing, null and empty names read as empty.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCFileUtils.h"
#include "core/util/FileUtil.h"
#include "test_support.h"
#include "text_table_env.h"

namespace {

// Puts a folder in front of the search paths for one test.
class FileUtilTest : public ::testing::Test {
protected:
    // The original paths are saved so TearDown can restore them, and the cache is purged on both
    // sides so a lookup resolved under one path list is not reused under another.
    void SetUp() override {
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        m_saved = files->getSearchPaths();
        std::vector<std::string> paths = {m_dir.path() + "/version/"};
        paths.insert(paths.end(), m_saved.begin(), m_saved.end());
        files->setSearchPaths(paths);
        files->purgeCachedEntries();
    }
    void TearDown() override {
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setSearchPaths(m_saved);
        files->purgeCachedEntries();
    }
    testsupport::TempDir m_dir;
    std::vector<std::string> m_saved;
};

}  // namespace

TEST_F(FileUtilTest, ReadsThroughSearchPathsAndCutsAtZero) {
    std::string path = m_dir.write("plain.txt", std::string("ab\0cd", 5));
    // The file holds five bytes with a zero after "ab": GetFileByName returns the text up to the
    // zero, while GetFileData reports size 5.
    EXPECT_EQ("ab", CFileUtil::GetFileByName(path.c_str()));
    EXPECT_EQ("{\n   \"data\" : \"ab\",\n   \"size\" : 5\n}\n", CFileUtil::GetFileData(path.c_str(), "rb"));

    std::ofstream(utiltest::resourceRoot() + "/data/updated.txt") << "built in";
    EXPECT_EQ("built in", CFileUtil::GetFileByName("data/updated.txt"));
    // The cache is purged because the lookup just before resolved data/updated.txt to the built-in
    // copy.
    cocos2d::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    m_dir.write("version/data/updated.txt", "new");
    EXPECT_EQ("new", CFileUtil::GetFileByName("data/updated.txt"));  // the update folder wins

    testsupport::LogCapture log;
    EXPECT_EQ("", CFileUtil::GetFileByName("data/missing.txt"));
    EXPECT_EQ("", CFileUtil::GetFileByName(nullptr));
    EXPECT_EQ("", CFileUtil::GetFileByName(""));
    // A missing file gives empty data and size 0.
    EXPECT_EQ("{\n   \"data\" : \"\",\n   \"size\" : 0\n}\n", CFileUtil::GetFileData("data/missing.txt", "rb"));
}

TEST_F(FileUtilTest, EmptyFileIsEmptyText) {
    std::string path = m_dir.write("empty.txt", "");
    EXPECT_EQ("", CFileUtil::GetFileByName(path.c_str()));
    EXPECT_EQ("{\n   \"data\" : \"\",\n   \"size\" : 0\n}\n", CFileUtil::GetFileData(path.c_str(), "r"));
}
