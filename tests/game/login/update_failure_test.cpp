// A download the disk refuses (full, or a folder that cannot be written):
// the login screen says why, offers the update again, and keeps the enter
// button working with the installed content.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "CCTouchDispatcher.h"
#include "disk_faults.h"
#include "login/UpdateManager.h"
#include "login_test_support.h"
#include "loopback_server.h"
#include "update/AssetsManager.h"

using namespace logintest;
using cocos2d::extension::AssetsManager;

namespace {

// Serves one content version under "/c/resfolder/3" as the server list's
// version data names it.
class ContentOnLoopback {
public:
    ContentOnLoopback() {
        m_server.server().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_files.find(req.path);
            if (it == m_files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        m_server.start();
    }
    void publish(const std::string& version, const std::map<std::string, std::string>& files) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string table;
        for (const auto& f : files) {
            const std::string hash = AssetsManager::hashBuffer(f.second.data(), f.second.size());
            table += f.first + "\t" + hash + "\t" + std::to_string(f.second.size()) + "\n";
            m_files[kBase + "/res/" + hash] = f.second;
        }
        m_files[kBase + "/versionhash.txt"] = AssetsManager::hashBuffer(table.data(), table.size());
        m_files[kBase + "/hashv/" + version + ".txt"] = table;
        m_versionData = "{\"basever\":\"1.0.00\",\"version\":\"" + version + "\",\"cdn\":\"" + m_server.url("/c") +
                        "\",\"date_version\":3}";
    }
    const std::string& versionData() const { return m_versionData; }

private:
    const std::string kBase = "/c/resfolder/3";
    std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
    std::string m_versionData;
    testsupport::LoopbackServer m_server;
};

class UpdateFailureTest : public LoginTest {
protected:
    // Test bodies hand the manager screens of their own, gone by now.
    void TearDown() override {
        CLoginMgr::GetInst()->setScreens(nullptr);
        LoginTest::TearDown();
    }
    // Lets the updater's worker end, then runs frames (0.3 s each, the
    // download poll's interval) until its messages are delivered.
    static void settle() {
        AssetsManager* updater = UpdateManager::GetInst()->proxy().madeAssetsManager();
        ASSERT_NE(updater, nullptr);
        ASSERT_TRUE(updater->waitUntilIdle(std::chrono::seconds(60)));
        step(UpdateManager::kPollInterval, 8);
    }
};

TEST_F(UpdateFailureTest, ADiskThatRefusesTheUpdateSaysWhyAndKeepsEnterWorking) {
    struct Row {
        const char* name;
        bool readOnly;
        const char* shown;
        const char* logged;
    } rows[] = {
        {"full disk", false, "No space left on the disk", "File too large"},
        {"read-only folder", true, "The game folder cannot be written", "Permission denied"},
    };
    const std::string root = cocos2d::CCFileUtils::sharedFileUtils()->getWritablePath();
    ContentOnLoopback content;
    content.publish("5", {{"a.lua", "return 'a newer script than the built-in one'"}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all(root + "/cache");
        log.clear();
        box.opened.clear();
        RecordingScreens screens;
        CLoginMgr::GetInst()->setScreens(&screens);
        SetVersionData(content.versionData().c_str());
        {
            std::unique_ptr<testsupport::FileSizeLimit> full;
            std::unique_ptr<testsupport::WritesRefused> refused;
            if (row.readOnly) {
                refused.reset(new testsupport::WritesRefused(root));
                ASSERT_TRUE(refused->set());
            } else {
                full.reset(new testsupport::FileSizeLimit(8));
                ASSERT_TRUE(full->set());
            }
            // The login screen's one check finds the update and, as it is
            // small, downloads it at once.
            screens.logic.checkDynamicUpdate();
            settle();
            settle();
        }
        ASSERT_EQ(box.texts().size(), 1u);
        EXPECT_EQ(box.texts()[0].find(row.shown), 0u) << box.texts()[0];
        EXPECT_EQ(log.count(std::string(": ") + row.logged), 1u);
        EXPECT_FALSE(log.contains("No such file or directory"));
        // OK: the update is offered again, and enter stays usable.
        box.pressOk();
        EXPECT_EQ(screens.view.prompts, 1);
        EXPECT_TRUE(screens.view.enterTouchable);
        EXPECT_EQ(UpdateManager::GetInst()->blockingLayer(), nullptr);
        EXPECT_TRUE(cocos2d::CCDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents());
        EXPECT_EQ(getCurrentGameVersion(), "1.0.00");
        // The updater under test: each row starts from a new one, and its
        // transfers end before the server goes.
        UpdateManager::purgeInstance();
    }
}

// Only the disk's causes keep enter open, and only while the installed
// files are whole.
TEST_F(UpdateFailureTest, WhatEachFailureTellsThePlayer) {
    struct Case {
        int error;
        bool whole;
        const char* key;
        bool playable;
    } cases[] = {
        {0, true, "E_STR_PLEASE_RE_UPDATE", false},         {ENOSPC, true, "E_STR_UPDATE_DISK_FULL", true},
        {EDQUOT, true, "E_STR_UPDATE_DISK_FULL", true},     {EROFS, true, "E_STR_UPDATE_FOLDER_READ_ONLY", true},
        {EACCES, false, "E_STR_UPDATE_FOLDER_READ_ONLY", false}, {EIO, true, "E_STR_PLEASE_RE_UPDATE", true},
    };
    for (const Case& c : cases) {
        const UpdateFailureNote note = DescribeUpdateFailure(c.error, c.whole);
        EXPECT_STREQ(note.textKey, c.key) << c.error;
        EXPECT_EQ(note.playable, c.playable) << c.error << " " << c.whole;
    }
}

}  // namespace
