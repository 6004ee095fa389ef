// The city road's fixture, shared by the roads that go on from the city:
// the local server in process with a clock the test sets, the client's
// login and city services on the sample content with the stub scripts,
// and the frames of the main loop stepped by the test. enterTheCity runs
// the login road from the login screen to the city panel.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "AppExit.h"
#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCTouchDispatcher.h"
#include "ContentStore.h"
#include "CCUserDefault.h"
#include "ChannelAccountService.h"
#include "DeviceClock.h"
#include "app/AppDelegate.h"
#include "app/MainLayer.h"
#include "chat/ChatMgr.h"
#include "city/CityServices.h"
#include "city/MainSceneMgr.h"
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
#include "news/NewsMgr.h"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "panels/PanelServices.h"
#include "PlayerStore.h"
#include "script_stubs.h"
#include "server_kit.h"
#include "test_support.h"
#include "touch_fingers.h"
#include "widgets/UIButton.h"
#include "widgets/UILabel.h"

namespace cityroad {

using namespace cocos2d;
using namespace cocos2d::extension;


const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

class SilentSound : public SoundOutput {
public:
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void playEffect(const std::string&) override {}
    void setMusicVolume(float) override {}
    float getMusicVolume() override { return 1.f; }
    void setEffectsVolume(float) override {}
    float getEffectsVolume() override { return 1.f; }
};

class CityRoad : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceClock::set(100.0, 1800000000.0);
        PlayerCore::forgetServerLoginDay();
        CCFileUtils::setCachesDirectory(caches.path());
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(kResources);
        files->setSearchPaths({testsupport::scriptstubs::root() + "/", kResources});
        AppDelegate::setupSearchPath();
        files->purgeCachedEntries();
        CGameDataMgr::purge();
        // What earlier tests of the program may have left: servers listed
        // at their ports, a player, objects.
        CUserdata::GetInst()->ClearServerMap();
        CUserdata::GetInst()->ReLoadClearData();
        CGKObjectManager::GetInst()->ClearAllObject();
        SetSoundOutput(&sound);
        AppExit::setFinalExit([this](int status) { exits.push_back(status); });
        kit.clock = static_cast<long long>(DeviceClock::wallNow());
        kit.start();
        // The deployment points at the server before the login services read it.
        setenv("CLIENT_SERVER_URL", kit.url().c_str(), 1);
        setenv("CLIENT_CA_FILE", kit.caFile.c_str(), 1);
        setenv("CLIENT_ACCOUNT", "farmer", 1);
        DeployConfig::reload();
        // The transfers trust the server's own authority (read afresh each time).
        InstallTransferTrust();
        InstallPanelServices();
        InstallLoginServices();
        InstallCityServices();
    }
    void TearDown() override {
        fingers.releaseFingers();
        CMainSceneMgr::GetInst()->sceneObject()->HideUi(0, true);
        if (scene) {
            scene->onExit();
            scene->cleanup();
            scene->release();
        }
        CUIManager::purgeInstance();
        CMainLayer::purgeInstance();
        UpdateManager::purgeInstance();
        CMessageMgr::purgeInstance();
        CNewsMgr::purgeInstance();
        CChatMgr::getInst()->resetPanels();
        CCPoolManager::sharedPoolManager()->pop();
        CLoginMgr::installScreens(nullptr);
        CLoginMgr::purgeInstance();
        SdkClass::Instance()->reset();
        ChannelAccountService::shared()->reset();
        UninstallCityServices();
        UninstallPanelServices();
        SetSoundOutput(nullptr);
        AppExit::setFinalExit(nullptr);
        CGKObjectManager::GetInst()->ClearAllObject();
        CUserdata::GetInst()->ReLoadClearData();
        CUserdata::GetInst()->ClearServerMap();
        // The game login marked its day; the next road starts unmarked.
        PlayerCore::forgetServerLoginDay();
        JsonLoader::purgeSharedLoader();
        CGameDataMgr::purge();
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setSearchPaths({});
        files->purgeCachedEntries();
        CCFileUtils::setCachesDirectory("");
        CCHttpClient::setCaFileSource(nullptr);
        for (const char* name : {"CLIENT_SERVER_URL", "CLIENT_CA_FILE", "CLIENT_ACCOUNT"}) unsetenv(name);
        DeployConfig::reload();
        DeviceClock::useSystemClock();
    }

    // One frame of the main loop.
    static void frame() {
        const float dt = 1.f / 46;
        DeviceClock::advance(dt);
        CCDirector::sharedDirector()->getScheduler()->update(dt);
        CCPoolManager::sharedPoolManager()->pop();
    }
    // Frames until done holds; false after 30 s of wall time.
    static bool until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::string tail() const {
        const std::vector<std::string> lines = log.lines();
        std::string out;
        for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
        return out;
    }
    void tap(UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        const CCSize size = widget->getContentSize();
        const CCPoint centre = widget->getValidNode()->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        fingers.tap(centre.x, centre.y);
    }
    // The player's food as the server keeps it.
    long long storedFood(int uid) {
        Json::Value state;
        kit.server->store().transact([&] { return kit.server->store().loadPlayer(uid, state); });
        return state["status"]["food"].asInt64();
    }

    // The login road from the login screen: the channel login, the
    // version check, the enter button and the login bar; the city panel
    // stands when it returns (asserted).
    void enterTheCity() {
        SdkApi::Inst()->Init();
        scene = CCScene::create();
        scene->retain();
        scene->addChild(CMainLayer::GetInstance());
        scene->onEnter();
        auto login = [] { return LoginPanels::shared()->loginScreen(); };
        ASSERT_NE(login(), nullptr);
        ASSERT_TRUE(until([] { return SdkApi::Inst()->isLogin(); })) << tail();
        const std::string current = kit.server->content().current();
        ASSERT_TRUE(until([&] {
            return login()->versionLabel() && login()->versionLabel()->getStringValue() == current &&
                   CCDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents();
        })) << tail();
        tap(login()->enterButton());
        ASSERT_TRUE(until([&] { return login() == nullptr; })) << tail();
        ASSERT_NE(CMainSceneMgr::GetInst()->getPanel(), nullptr) << tail();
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

}  // namespace cityroad
