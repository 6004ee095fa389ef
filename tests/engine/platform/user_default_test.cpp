// Saving settings on a full disk and reading a settings file that does not
// parse: in both cases the bytes already on disk survive.
#include <gtest/gtest.h>
#include <unistd.h>

#include "cocos2d.h"
#include "disk_faults.h"
#include "test_support.h"

USING_NS_CC;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Purge before the caches folder changes, so the next shared instance reads from this
        // test's folder.
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils::setCachesDirectory(caches.path());
        // The settings path comes from the caches directory, so take it only after that is set.
        path = CCUserDefault::getXMLFilePath();
    }
    void TearDown() override {
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils::setCachesDirectory("");
    }
    static bool exists(const std::string& file) { return access(file.c_str(), F_OK) == 0; }

    testsupport::TempDir caches;
    std::string path;
};

TEST_F(UserDefaultTest, AFailedSaveKeepsThePreviousFileAndSaysSo) {
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    ud->setStringForKey("userID", "player-77");
    ud->setIntegerForKey("serverID", 3);
    // The file already holds both keys here, which shows that each set writes to disk.
    const std::string before = testsupport::readFile(path);
    ASSERT_NE(before.find("player-77"), std::string::npos);

    testsupport::LogCapture log;
    {
        // Capping file size at the current length means a save with 400 more characters cannot
        // fit. The limit ends with this scope, before the file is read back.
        testsupport::FileSizeLimit full(before.size());
        ASSERT_TRUE(full.set());
        ud->setStringForKey("lastServerName", std::string(400, 'n'));
    }
    EXPECT_EQ(testsupport::readFile(path), before);
    // The failed save must keep the old bytes and must also leave nothing at path plus ".tmp".
    EXPECT_FALSE(exists(path + ".tmp"));
    EXPECT_EQ(log.count("settings not saved"), 1u);
    // The failure message is the only line logged.
    EXPECT_EQ(log.lines().size(), 1u);
    // The session still sees what it set; the next start sees the old file.
    EXPECT_EQ(ud->getStringForKey("lastServerName"), std::string(400, 'n'));
    CCUserDefault::purgeSharedUserDefault();
    ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(ud->getStringForKey("userID"), "player-77");
    // The reloaded file lacks the key, so the supplied default comes back.
    EXPECT_EQ(ud->getStringForKey("lastServerName", "none"), "none");
}

TEST_F(UserDefaultTest, AFileThatIsNoSettingsIsKeptAside) {
    const char* const contents[] = {
        "",                                                       // emptied by an old failed save
        "<?xml version=\"1.0\"?><userDefaultRoot><item key=\"a\">",   // cut short
        "<?xml version=\"1.0\"?><somethingElse/>",                  // not ours
        "\x89PNG binary",
    };
    // Each content gets a fresh folder and a fresh shared instance, so one case's file cannot
    // affect the next.
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        CCUserDefault::purgeSharedUserDefault();
        testsupport::TempDir folder;
        CCFileUtils::setCachesDirectory(folder.path());
        path = CCUserDefault::getXMLFilePath();
        // This is the file that path names for this caches folder.
        folder.write("tmpupdate/UserDefault.xml", content);

        testsupport::LogCapture log;
        CCUserDefault* ud = CCUserDefault::sharedUserDefault();
        EXPECT_EQ(ud->getStringForKey("a", "default"), "default");
        EXPECT_EQ(log.count("kept as"), 1u);
        // The unparsable bytes move byte for byte to path plus ".unreadable", and the original
        // name is left free.
        EXPECT_EQ(testsupport::readFile(path + ".unreadable"), content);
        EXPECT_FALSE(exists(path));
        // The next save starts a good file and leaves the kept one alone.
        ud->setStringForKey("a", "b");
        CCUserDefault::purgeSharedUserDefault();
        EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("a"), "b");
        EXPECT_EQ(testsupport::readFile(path + ".unreadable"), content);
        // Saving and reloading log nothing more: the "kept as" line is still the only one.
        EXPECT_EQ(log.lines().size(), 1u);
        CCUserDefault::purgeSharedUserDefault();
    }
}

TEST_F(UserDefaultTest, NoFileIsNoSettingsAndNoLog) {
    testsupport::LogCapture log;
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("serverID", 9), 9);
    EXPECT_TRUE(log.lines().empty());
    // With no file there is nothing to keep aside.
    EXPECT_FALSE(exists(path + ".unreadable"));
}

}  // namespace
