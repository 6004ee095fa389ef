// Shared set-up of the login-road tests: the client put back to its first
// state on both sides (a fresh login manager, channel bridge and account
// service among it), the tables of tests/fixtures/login, local settings in
// a folder of the test, the stub scripts, a message box that records and
// can press OK, and the final exit replaced by a recorder.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AppExit.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCScheduler.h"
#include "CCUserDefault.h"
#include "ChannelAccountService.h"
#include "client_scope.h"
#include "core/services/MessageBox.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/object/GKObjectManager.h"
#include "data/user/Userdata.h"
#include "login/LoginMgr.h"
#include "login/LoginPanelLogic.h"
#include "login/LoginServices.h"
#include "login/SdkApi.h"
#include "script_stubs.h"
#include "test_support.h"

namespace logintest {

// Every message the road opens, with a way to press its OK.
class RecordingBox : public MessageBox {
public:
    struct Opened {
        std::string text;
        cocos2d::CCObject* target;
        SEL_MessageBoxOk onOk;
        void* arg;
    };
    std::vector<Opened> opened;

    // Installed by the fixture once the client scope has reset the seams.
    void install() { SetMessageBox(this); }
    void open(int, const char* text, cocos2d::CCObject* target, SEL_MessageBoxOk onOk, void* arg) override {
        opened.push_back({text ? text : "", target, onOk, arg});
    }
    // Presses OK on the last message.
    void pressOk() {
        ASSERT_FALSE(opened.empty());
        Opened last = opened.back();
        if (last.target && last.onOk) (last.target->*last.onOk)(last.arg);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Opened& o : opened) out.push_back(o.text);
        return out;
    }
};

// The login screen's widgets as values: the bar, the tip, the server name.
class RecordingView : public LoginPanelView {
public:
    std::vector<float> percents;
    std::vector<std::string> tips;
    std::string serverName;
    bool barShown = false;

    void setServerName(const std::string& name) override { serverName = name; }
    void setTips(const std::string& text) override { tips.push_back(text); }
    void showLoginBar() override { barShown = true; }
    void hideLoginBar() override { barShown = false; }
    void setPercent(float p) override { percents.push_back(p); }
    float getPercent() override { return percents.empty() ? 0.f : percents.back(); }
    void setEnterActive(bool) override {}
    void setEnterTouchable(bool touchable) override { enterTouchable = touchable; }
    void setVersionLabel(const std::string& v) override { versionLabel = v; }
    int prompts = 0, notices = 0;
    bool enterTouchable = true;
    std::string versionLabel;
    bool showUpdatePrompt(const std::string&, int) override {
        ++prompts;
        return true;
    }
    void removeUpdatePrompt() override {}
    void setPromptVersion(const std::string&) override {}
    void setPromptSize(int) override {}
    void setPromptProgress(int) override {}
    void showForceUpdateNotice() override { ++notices; }
};

// The login screen is always there; shows and hides are recorded.
class RecordingScreens : public LoginScreens {
public:
    RecordingView view;
    LoginPanelLogic logic{&view};
    std::vector<std::string> calls;

    void show(Panel panel) override { calls.push_back(std::string("show ") + loginPanelName(panel)); }
    void hide(Panel panel) override { calls.push_back(std::string("hide ") + loginPanelName(panel)); }
    LoginPanelLogic* loginPanel() override { return &logic; }
};

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services());
        box.install();
        scripts.emplace();
        // Local settings go to a folder of this test.
        cocos2d::CCFileUtils::setCachesDirectory(caches.path());
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(testsupport::fixture("login"));
        files->purgeCachedEntries();
        testsupport::scriptstubs::clear();
        AppExit::setFinalExit([this](int status) { exits.push_back(status); });
        InstallLoginHandlers();
    }
    void TearDown() override {
        client.reset();
        scripts.reset();
    }

    static void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) cocos2d::CCDirector::sharedDirector()->getScheduler()->update(dt);
    }
    // Frames until the account service has delivered its answers (a
    // timer's first frame only starts its clock).
    static void deliver() {
        for (int i = 0; i < 3 && ChannelAccountService::shared()->pendingCount(); ++i) step(0.f);
    }
    static void addServer(int id, const std::string& name, const std::string& host, int status = 1) {
        CUserdata::GetInst()->parseServerListData("{\"server_list\":[{\"id\":" + std::to_string(id) +
                                                  ",\"name\":\"" + name + "\",\"host\":\"" + host +
                                                  "\",\"status\":" + std::to_string(status) + "}]}");
    }

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir caches;
    testsupport::LogCapture log;
    std::optional<testsupport::ScriptStubScope> scripts;   // made after the client scope's reset
    RecordingBox box;
    std::vector<int> exits;
};

}  // namespace logintest
