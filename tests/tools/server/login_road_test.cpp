// The login road from the root layer's first creation to the city, in
// process against the local server on a loopback port: the channel
// sign-in, the token check, the first-start update (files deployed, tables
// purged, scripts restarted), the server choice, a tap on the enter button,
// the login query, the game login and the preload, until the city replaces
// the login screen (the city itself is a stand-in that logs). A second road
// starts with the server down: one network message, touch still on, and
// its OK signs in again once the server is back (on a fresh port).
//
// The director is stepped by the test with a fixed frame time. Before each
// frame the test waits for what the worker threads (HTTP client, updater)
// hold to finish, so every run covers the same game time whatever the
// machine; each wait is capped in wall time and the road in frames, so a
// lost reply fails, loudly, instead of hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "AppExit.h"
#include "update/AssetsManager.h"
#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCHttpClient.h"
#include "CCLayer.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCTouchDispatcher.h"
#include "CCUserDefault.h"
#include "ChannelAccountService.h"
#include "DeviceClock.h"
#include "ContentStore.h"
#include "app/AppDelegate.h"
#include "app/MainLayer.h"
#include "CCHttpClient.h"
#include "core/config/DeployConfig.h"
#include "core/config/TransferTrust.h"
#include "data/GameDataMgr.h"
#include "data/object/GKObjectManager.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "layout/JsonLoader.h"
#include "login/LoginMgr.h"
#include "login/LoginPanels.h"
#include "login/LoginServices.h"
#include "login/SdkApi.h"
#include "login/UpdateManager.h"
#include "net/MessageMgr.h"
#include "panels/CMessageBox.h"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "panels/PanelServices.h"
#include "script_stubs.h"
#include "server_kit.h"
#include "loopback_server.h"
#include "test_support.h"
#include "touch_fingers.h"
#include "widgets/UIButton.h"
#include "widgets/UILabel.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

class SilentSound : public SoundOutput {
public:
    void playMusic(const std::string& path, bool) override { music = path; }
    void stopMusic() override {}
    void playEffect(const std::string&) override {}
    void setMusicVolume(float) override {}
    float getMusicVolume() override { return 1.f; }
    void setEffectsVolume(float) override {}
    float getEffectsVolume() override { return 1.f; }
    std::string music;
};

class LoginRoad : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceClock::set(100.0, 1800000000.0);
        CCFileUtils::setCachesDirectory(caches.path());
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(kResources);
        files->setSearchPaths({testsupport::scriptstubs::root() + "/", kResources});
        AppDelegate::setupSearchPath();
        files->purgeCachedEntries();
        CGameDataMgr::purge();
        SetSoundOutput(&sound);
        InstallPanelServices();
        AppExit::setFinalExit([this](int status) { exits.push_back(status); });
        PlayerCore::forgetServerLoginDay();
        CUserdata::GetInst()->ClearServerMap();
        kit.clock = static_cast<long long>(DeviceClock::wallNow());
        kit.start();
    }
    void TearDown() override {
        fingers.releaseFingers();
        if (scene) {
            scene->onExit();
            scene->cleanup();
            scene->release();
        }
        CUIManager::purgeInstance();
        CMainLayer::purgeInstance();
        UpdateManager::purgeInstance();
        CMessageMgr::purgeInstance();
        CCPoolManager::sharedPoolManager()->pop();
        CLoginMgr::installScreens(nullptr);
        CLoginMgr::purgeInstance();
        SdkClass::Instance()->reset();
        ChannelAccountService::shared()->reset();
        UninstallPanelServices();
        SetSoundOutput(nullptr);
        AppExit::setFinalExit(nullptr);
        CGKObjectManager::GetInst()->ClearAllObject();
        CUserdata::GetInst()->ReLoadClearData();
        CUserdata::GetInst()->ClearServerMap();
        PlayerCore::forgetServerLoginDay();
        JsonLoader::purgeSharedLoader();
        CGameDataMgr::purge();
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setSearchPaths({});
        files->purgeCachedEntries();
        CCFileUtils::setCachesDirectory("");
        for (const char* name : {"CLIENT_SERVER_URL", "CLIENT_CA_FILE", "CLIENT_ACCOUNT"}) unsetenv(name);
        CCHttpClient::setCaFileSource(nullptr);
        DeployConfig::reload();
        DeviceClock::useSystemClock();
    }

    // The deployment points at the server (its scheme, host and port).
    void pointAt(const std::string& url) {
        setenv("CLIENT_SERVER_URL", url.c_str(), 1);
        setenv("CLIENT_CA_FILE", kit.caFile.c_str(), 1);
        setenv("CLIENT_ACCOUNT", "erin", 1);
        InstallTransferTrust();
        DeployConfig::reload();
    }
    // The start-up's part of the road: the login services with the
    // deployment's values, the channel bridge, the root layer's first
    // creation on a scene that is on stage.
    void startRoot() {
        InstallLoginServices();
        SdkApi::Inst()->Init();
        scene = CCScene::create();
        scene->retain();
        scene->addChild(CMainLayer::GetInstance());
        scene->onEnter();
    }
    // One frame of the main loop.
    static void frame() {
        const float dt = 1.f / 46;
        DeviceClock::advance(dt);
        CCDirector::sharedDirector()->getScheduler()->update(dt);
        CCPoolManager::sharedPoolManager()->pop();
    }
    // Frames until done holds, at most a minute of game time. Before each
    // frame, what the workers hold is finished first.
    static bool until(const std::function<bool()>& done) {
        for (int i = 0; i < 46 * 60; ++i) {
            if (done()) return true;
            if (!settle()) return false;
            frame();
        }
        return done();
    }
    // Waits for the HTTP client's transfers and the updater's threads; the
    // wall-clock cap only catches a worker that never ends.
    static bool settle() {
        const double cap = 30;
        if (!CCHttpClient::getInstance()->waitUntilAnswered(cap)) {
            ADD_FAILURE() << "an HTTP transfer did not end within " << cap << " s";
            return false;
        }
        AssetsManager* updater = UpdateManager::GetInst()->proxy().madeAssetsManager();
        if (updater && !updater->waitUntilIdle(std::chrono::seconds((int)cap))) {
            ADD_FAILURE() << "the updater's thread did not end within " << cap << " s";
            return false;
        }
        return true;
    }
    // The last lines of the log, for a failure's message.
    std::string tail() const {
        const std::vector<std::string> lines = log.lines();
        std::string out;
        for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
        return out;
    }
    static CLoginPanel* login() { return LoginPanels::shared()->loginScreen(); }
    static std::string text(UILabel* label) { return label ? label->getStringValue() : "<none>"; }
    void tap(UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        const CCSize size = widget->getContentSize();
        const CCPoint centre = widget->getValidNode()->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        fingers.tap(centre.x, centre.y);
    }
    static bool touchOn() { return CCDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents(); }
    static std::string shownMessage() {
        CMsgBox* box = CMessageBox::GetInst()->getPanel();
        return box ? box->getText() : "";
    }

    testsupport::TempDir caches;
    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
    testsupport::Fingers fingers;
    servertest::ServerKit kit;
    SilentSound sound;
    std::vector<int> exits;
    CCScene* scene = nullptr;
};

}  // namespace

TEST_F(LoginRoad, FromTheChannelSignInToTheCity) {
    pointAt(kit.url());
    startRoot();
    ASSERT_NE(login(), nullptr) << "the login screen opens with the root layer";

    // Sign-in and token check: the highest listed server is chosen.
    ASSERT_TRUE(until([] { return SdkApi::Inst()->isLogin(); })) << tail();
    EXPECT_EQ(text(login()->serverLabel()), "Sunrise Realm");
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("serverID"), 3);

    // The first start downloads the prepared version without asking, then
    // checks again and finds nothing.
    const std::string current = kit.server->content().current();
    ASSERT_TRUE(until([&] { return text(login()->versionLabel()) == current && touchOn(); })) << tail();
    EXPECT_EQ(testsupport::scriptstubs::count("redo_startup"), 1u);
    EXPECT_TRUE(log.contains("Update completed.")) << tail();
    EXPECT_EQ(login()->updatePrompt(), nullptr);
    EXPECT_EQ(shownMessage(), "");
    std::string deployed = CCFileUtils::sharedFileUtils()->getWritablePath();
    if (deployed.back() != '/') deployed += '/';
    deployed += "version/update/notes.txt";
    EXPECT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist(deployed)) << deployed;

    // Enter: the bar runs, the game login answers, the preload ends and
    // the city takes the login screen's place.
    tap(login()->enterButton());
    EXPECT_TRUE(login()->loginBar()->isVisible());
    ASSERT_TRUE(until([] { return login() == nullptr; })) << tail();
    EXPECT_GT(PlayerCore::getPlayerUID(), 0);
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("lastServerName"), "Sunrise Realm");
    EXPECT_TRUE(log.contains("open main city")) << tail();
    EXPECT_EQ(shownMessage(), "");
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(touchOn());
}

TEST_F(LoginRoad, ServerDownShowsOneMessageAndRecoversWhenItIsBack) {
    kit.stop();
    testsupport::RefusingPort down;
    pointAt(down.url("https"));
    startRoot();
    ASSERT_TRUE(until([] { return !shownMessage().empty(); })) << tail();
    EXPECT_EQ(shownMessage(), getLocalStringValue("E_STR_NET_ABNORMAL"));
    EXPECT_FALSE(SdkApi::Inst()->isLogin());
    EXPECT_TRUE(touchOn());
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_TRUE(exits.empty()) << "no hang, no exit";

    // The server comes back, on a port of its own; OK signs in and checks again.
    kit.start();
    pointAt(kit.url());
    tap(CMessageBox::GetInst()->getPanel()->getOkButton());
    ASSERT_TRUE(until([] { return SdkApi::Inst()->isLogin(); })) << tail();
    EXPECT_EQ(shownMessage(), "");
    EXPECT_EQ(text(login()->serverLabel()), "Sunrise Realm");
}
