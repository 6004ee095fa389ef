// The login road goes on into the city, in process against the local
// server: after the enter button and the login bar the city panel stands
// with its buildings, and a tap on the farm (once the farm's time has
// come) harvests food on the server and on the client alike. The news
// act hands chat lines back in the shape the client's news readers take.
//
// The director is stepped by the test. Where a reply travels through a
// worker thread the test steps frames until it arrives, with a bound on the
// wall time so a lost reply fails instead of hanging.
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
#include "core/config/DeployConfig.h"
#include "CCHttpClient.h"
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

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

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
        // The blocking transfers trust the server's authority on their own,
        // whatever test ran before.
        InstallTransferTrust();
        DeployConfig::reload();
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
        for (const char* name : {"CLIENT_SERVER_URL", "CLIENT_CA_FILE", "CLIENT_ACCOUNT"}) unsetenv(name);
        CCHttpClient::setCaFileSource(nullptr);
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

    testsupport::TempDir caches;
    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
    testsupport::Fingers fingers;
    servertest::ServerKit kit;
    SilentSound sound;
    std::vector<int> exits;
    CCScene* scene = nullptr;
};

TEST_F(CityRoad, EnterLeadsIntoTheCityAndTheFarmHarvestsOnBothSides) {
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

    // Enter: past the login bar the city stands in the login screen's place.
    tap(login()->enterButton());
    ASSERT_TRUE(until([&] { return login() == nullptr; })) << tail();
    CMainScenePanel* city = CMainSceneMgr::GetInst()->getPanel();
    ASSERT_NE(city, nullptr) << tail();
    EXPECT_FALSE(log.contains("open main city (not connected yet)"));
    std::string top;
    CUIManager::GetInstance()->getOrder()->getTopMost(top);
    EXPECT_EQ(top, "CMainScenePanel");
    EXPECT_NE(city->GetFarmBtn(), nullptr);
    EXPECT_EQ(testsupport::scriptstubs::count("NewsManager:launchNews"), 1u);
    EXPECT_EQ(testsupport::scriptstubs::count("DuplicateMgr:loginGetReward"), 1u);
    EXPECT_TRUE(exits.empty());

    // The farm is not ready yet: a tap sends nothing.
    const int uid = PlayerCore::getPlayerUID();
    ASSERT_GT(uid, 0);
    const int food = PlayerCore::getFoodValue();
    const long long stored = storedFood(uid);
    EXPECT_EQ(stored, food);
    tap(city->GetFarmBtn());
    EXPECT_FALSE(city->isHarvestPending());

    // Seven minutes later on both clocks the tap harvests.
    kit.clock += 420;
    CUserdata::GetInst()->setServerTime(static_cast<int>(kit.clock.load()));
    tap(city->GetFarmBtn());
    EXPECT_TRUE(city->isHarvestPending());
    ASSERT_TRUE(until([&] { return !city->isHarvestPending(); })) << tail();
    const int harvested = PlayerCore::getFoodValue() - food;
    EXPECT_GT(harvested, 0);
    EXPECT_EQ(storedFood(uid), stored + harvested);
    EXPECT_EQ(CUserdata::GetInst()->getFarmTime(), static_cast<int>(kit.clock.load()));
    EXPECT_EQ(testsupport::scriptstubs::count("playCollectFlyAni"), 1u);
    EXPECT_TRUE(exits.empty());
}

TEST_F(CityRoad, NewsHandsChatLinesToTheReadersShape) {
    kit.login("reader");
    using servertest::Dict;
    ASSERT_EQ(kit.request("legiontalk", "message", R"({"name":"reader","content":"hold the gate"})")
                  ->getItemIntValue("code", -1),
              0);
    ASSERT_EQ(kit.request("headline", "message", R"({"name":"reader","content":"<b>loud</b>"})")
                  ->getItemIntValue("code", -1),
              0);
    Dict news = kit.request("news", "message", "{}");
    ASSERT_EQ(news->getItemIntValue("code", -1), 0);
    Dict data(news->getSubDictionary("data"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getArrayItemCount("ims"), 0);
    EXPECT_EQ(data->getArrayItemCount("legiontalks"), 1);
    EXPECT_EQ(data->getArrayItemCount("headlines"), 1);
    const int last = data->getItemIntValue("last", 0);
    EXPECT_GT(last, 0);

    // The client's chat takes the batch into its channels as it comes.
    CChatMgr* chat = CChatMgr::getInst();
    chat->clearMessages();
    chat->onNewsUpdated(data.get());
    ASSERT_EQ(chat->incoming(kChatLegion).size(), 1u);
    EXPECT_EQ(chat->incoming(kChatLegion).front()->content, "hold the gate");
    ASSERT_EQ(chat->incoming(kChatLoudSpeaker).size(), 1u);
    EXPECT_EQ(chat->incoming(kChatLoudSpeaker).front()->content, "<b>loud</b>");
    EXPECT_GT(chat->incoming(kChatLoudSpeaker).front()->uid, 0);
    chat->clearMessages();

    // Asked again from the last line: nothing new; a bad "since" is refused.
    Dict again = kit.request("news", "message", "{\"since\":" + std::to_string(last) + "}");
    Dict rest(again->getSubDictionary("data"));
    EXPECT_EQ(rest->getArrayItemCount("legiontalks") + rest->getArrayItemCount("headlines"), 0);
    EXPECT_EQ(rest->getItemIntValue("last", 0), last);
    EXPECT_EQ(kit.request("news", "message", "{\"since\":\"x\"}")->getItemIntValue("code", -1), 3);
}

}  // namespace
