/*
 * Tests how CCFileUtils resolves and reads files, and checks that CCUserDefault settings survive a
 * reload, using temporary resource and caches folders. SetUp purges the shared file utils before
 * taking a new one, points it at the res folder with no search paths, and sets the caches
 * directory that the writable path comes from. TearDown clears that directory and purges both
 * singletons, so no paths or cached lookups reach the next test. The cases cover search-path order
 * and its cache, missing, empty and line-end-suffixed names, the writable folder, and settings
 * read back from disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "cocos2d.h"
#include "test_support.h"

USING_NS_CC;
using testsupport::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Purging first makes sharedFileUtils return an instance built after this point, with no
        // resolved paths cached by an earlier test.
        CCFileUtils::purgeFileUtils();
        fu = CCFileUtils::sharedFileUtils();
        fu->setDefaultResourceRootPath(res.path());
        fu->setSearchPaths({});
        CCFileUtils::setCachesDirectory(caches.path());
    }
    void TearDown() override {
        CCFileUtils::setCachesDirectory("");
        CCFileUtils::purgeFileUtils();
        CCUserDefault::purgeSharedUserDefault();
    }
    TempDir res;
    TempDir caches;
    CCFileUtils* fu = nullptr;
};

TEST_F(FileUtilsTest, FrontSearchPathWinsAndCacheIsPurged) {
    res.write("data/a.txt", "shipped");
    std::string front = caches.path() + "/front";
    // The empty entry resolves to the default resource root, so the front folder is tried first
    // and res second.
    fu->setSearchPaths({front, ""});
    EXPECT_EQ("shipped", fu->getFileString("data/a.txt"));
    // The resolved path is cached: a new front file is seen only after a purge.
    caches.write("front/data/a.txt", "updated");
    EXPECT_EQ("shipped", fu->getFileString("data/a.txt"));
    fu->purgeCachedEntries();
    EXPECT_EQ("updated", fu->getFileString("data/a.txt"));
}

TEST_F(FileUtilsTest, MissingAndEmptyFiles) {
    testsupport::LogCapture log;
    // Size starts at 7 so the check below shows that a miss resets it to 0.
    unsigned long size = 7;
    EXPECT_EQ(nullptr, fu->getFileData("nope.txt", "rb", &size));
    EXPECT_EQ(0u, size);
    // A miss logs exactly one line that names the file.
    EXPECT_EQ(1u, log.count("nope.txt"));
    res.write("empty.txt", "");
    unsigned char* data = fu->getFileData("empty.txt", "rb", &size);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0u, size);
    delete[] data;
    EXPECT_TRUE(fu->isFileExist("empty.txt"));
    EXPECT_FALSE(fu->isFileExist("nope.txt"));
    // A name that resolves nowhere comes back unchanged.
    EXPECT_EQ("nope.txt", fu->fullPathForFilename("nope.txt"));

    // Line ends after a name (lists read from text files) are dropped.
    res.write("list.txt", "abc");
    for (const char* name : {"list.txt\n", "list.txt\r\n", "list.txt\n\r\n"}) {
        data = fu->getFileData(name, "rb", &size);
        ASSERT_NE(nullptr, data) << name;
        EXPECT_EQ(3u, size);
        // The buffer holds one byte past size and that byte is zero, so the data also reads as a C
        // string.
        EXPECT_EQ(0, data[3]);
        delete[] data;
    }
    // A name that is only a line end is empty once trimmed, and it finds nothing.
    EXPECT_EQ(nullptr, fu->getFileData("\n", "rb", &size));
}

TEST_F(FileUtilsTest, WritablePathIsCreatedOnceWithoutTrailingSlash) {
    std::string w = fu->getWritablePath();
    EXPECT_EQ(caches.path() + "/tmpupdate", w);
    struct stat st;
    ASSERT_EQ(0, ::stat(w.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A second call returns the same path now that the folder exists.
    EXPECT_EQ(w, fu->getWritablePath());
}

TEST_F(FileUtilsTest, UserDefaultsSurviveAReload) {
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    ud->setIntegerForKey("serverID", 12);
    // Angle brackets, an ampersand and quotes must come back unchanged after a save and a reload.
    ud->setStringForKey("lastServerName", "North <1> & \"2\"");
    ud->setBoolForKey("flag", true);
    ud->setDoubleForKey("d", 0.1);
    CCUserDefault::purgeSharedUserDefault();
    ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(12, ud->getIntegerForKey("serverID"));
    EXPECT_EQ("North <1> & \"2\"", ud->getStringForKey("lastServerName"));
    EXPECT_TRUE(ud->getBoolForKey("flag"));
    EXPECT_DOUBLE_EQ(0.1, ud->getDoubleForKey("d"));
    // A key that was never set returns the supplied default.
    EXPECT_EQ(7, ud->getIntegerForKey("missing", 7));
}

}  // namespace
