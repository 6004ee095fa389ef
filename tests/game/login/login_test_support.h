// Shared set-up of the login-road tests: the tables of tests/fixtures/login,
// local settings in a folder of the test, the stub scripts, a fresh login
// manager, channel bridge and account service, a message box that records
// and can press OK, and the final exit replaced by a recorder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppExit.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCScheduler.h"
#include "CCUserDefault.h"
#include "ChannelAccountService.h"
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
    // One opened message: the target, handler and argument are kept so pressOk can run the OK
    // callback after open has returned.
    struct Opened {
        std::string text;
        cocos2d::CCObject* target;
        SEL_MessageBoxOk onOk;
        void* arg;
    };
    std::vector<Opened> opened;

    // The box registers itself for as long as it lives, and the destructor unregisters it by
    // setting nullptr.
    RecordingBox() { SetMessageBox(this); }
    ~RecordingBox() override { SetMessageBox(nullptr); }
    void open(int, const char* text, cocos2d::CCObject* target, SEL_MessageBoxOk onOk, void* arg) override {
        // A null text is recorded as an empty string, and the leading int argument is ignored.
        opened.push_back({text ? text : "", target, onOk, arg});
    }
    // Presses OK on the last message.
    void pressOk() {
        // ASSERT_FALSE in a void helper records the failure and returns from pressOk only, not
        // from the calling test.
        ASSERT_FALSE(opened.empty());
        // The entry is copied because the OK handler may open another message, and that push_back
        // could reallocate the vector under a reference.
        Opened last = opened.back();
        // OK is only pressed when both a target and a handler were given; otherwise the press does
        // nothing.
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
    // Every setPercent is appended. For example, after setPercent(20) then setPercent(50),
    // getPercent returns 50; with no calls it returns 0.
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
    // Activity of the enter button is ignored; only its touchability is recorded.
    void setEnterActive(bool) override {}
    void setEnterTouchable(bool touchable) override { enterTouchable = touchable; }
    void setVersionLabel(const std::string& v) override { versionLabel = v; }
    int prompts = 0, notices = 0;
    bool enterTouchable = true;
    std::string versionLabel;
    // Each prompt is counted and always reported as shown.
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
    // The logic is built on the view declared just above, so the view is constructed first;
    // swapping these two declarations would hand it an unbuilt view.
    LoginPanelLogic logic{&view};
    std::vector<std::string> calls;

    // Shows and hides go into one list in call order, as "show <panel>" or "hide <panel>".
    void show(Panel panel) override { calls.push_back(std::string("show ") + loginPanelName(panel)); }
    void hide(Panel panel) override { calls.push_back(std::string("hide ") + loginPanelName(panel)); }
    LoginPanelLogic* loginPanel() override { return &logic; }
};

class LoginTest : public ::testing::Test {
protected:
    // Each singleton and global is emptied, so a test sees none of the previous test's servers,
    // settings, objects or SDK state.
    void SetUp() override {
        cocos2d::CCFileUtils::setCachesDirectory(caches.path());
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(testsupport::fixture("login"));
        files->purgeCachedEntries();
        CGameDataMgr::purge();
        CGKObjectManager::GetInst()->ClearAllObject();
        CUserdata::GetInst()->ReLoadClearData();
        CUserdata::GetInst()->ClearProcessors();
        CUserdata::GetInst()->ClearServerMap();
        resetGlobals();
        testsupport::scriptstubs::clear();
        CLoginMgr::purgeInstance();
        SdkClass::Instance()->reset();
        ChannelAccountService::shared()->reset();
        // The recorder captures this; TearDown clears it before the fixture is destroyed, so it
        // never runs on a dead fixture.
        AppExit::setFinalExit([this](int status) { exits.push_back(status); });
        // Handlers are installed after all state is reset, and TearDown removes them first, before
        // any reset.
        InstallLoginHandlers();
    }
    void TearDown() override {
        UninstallLoginHandlers();
        AppExit::setFinalExit(nullptr);
        ChannelAccountService::shared()->reset();
        SdkClass::Instance()->reset();
        CLoginMgr::purgeInstance();
        CGKObjectManager::GetInst()->ClearAllObject();
        CUserdata::GetInst()->ReLoadClearData();
        CUserdata::GetInst()->ClearProcessors();
        CUserdata::GetInst()->ClearServerMap();
        CGameDataMgr::purge();
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        cocos2d::CCFileUtils::setCachesDirectory("");
    }

    static void resetGlobals() {
        CGlobalData* g = CGlobalData::GetInst();
        // Chained assignment gives every listed string field the empty value.
        g->m_strLoginServer = g->m_strFriends = g->m_strOpenId = g->m_strOpenKeyQQ = g->m_strName = "";
        g->m_strUserId = g->m_strHeadPic = g->m_strBulletin = g->m_strAuthKey = g->m_strGameServer = "";
        g->m_nRoll = g->m_nWhite = g->m_nUid = g->m_nServerId = 0;
    }
    static void step(float dt, int frames = 1) {
        // Runs the scheduler frames times with the same dt; no clock is advanced here.
        for (int i = 0; i < frames; ++i) cocos2d::CCDirector::sharedDirector()->getScheduler()->update(dt);
    }
    // Frames until the account service has delivered its answers (a
    // timer's first frame only starts its clock).
    static void deliver() {
        // The loop stops early once nothing is pending and runs at most three frames; anything
        // still pending after that is left for the test to see.
        for (int i = 0; i < 3 && ChannelAccountService::shared()->pendingCount(); ++i) step(0.f);
    }
    static void addServer(int id, const std::string& name, const std::string& host, int status = 1) {
        // One server per call. For example, addServer(2, "A", "h") parses
        // {"server_list":[{"id":2,"name":"A","host":"h","status":1}]}.
        CUserdata::GetInst()->parseServerListData("{\"server_list\":[{\"id\":" + std::to_string(id) +
                                                  ",\"name\":\"" + name + "\",\"host\":\"" + host +
                                                  "\",\"status\":" + std::to_string(status) + "}]}");
    }

    // These members are built before SetUp runs, so the caches path already exists and the box is
    // already registered.
    testsupport::TempDir caches;
    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
    RecordingBox box;
    // Statuses passed to the final exit, one per call, in call order.
    std::vector<int> exits;
};

}  // namespace logintest
