#include "app/ClientServices.h"

#include "AppExit.h"
#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCGraphicsHooks.h"
#include "CCHttpClient.h"
#include "CCShaderCache.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "CCUserDefault.h"
#include "ChannelAccountService.h"
#include "DeviceClock.h"
#include "NetworkDetector.h"
#include "SimpleAudioEngine.h"
#include "animation/AnimationMgr.h"
#include "animation/PosAniMgr.h"
#include "app/LogoScene.h"
#include "app/MainLayer.h"
#include "app/MasterScene.h"
#include "app/UiServices.h"
#include "battle/BattleData.h"
#include "battle/BattleMan.h"
#include "chat/ChatMgr.h"
#include "city/CityServices.h"
#include "city/MainSceneMgr.h"
#include "core/config/DeployConfig.h"
#include "core/config/TransferTrust.h"
#include "data/GameDataMgr.h"
#include "data/GirlDb.h"
#include "data/battle/BattleDatabase.h"
#include "data/battle/CoreBattle.h"
#include "data/battle/DebuffConfig.h"
#include "data/battle/EffectDatabase.h"
#include "data/global/GlobalData.h"
#include "data/object/GKObjectManager.h"
#include "data/player/PlayerCore.h"
#include "data/player/VipProfile.h"
#include "data/user/Userdata.h"
#include "effects/EffectShaders.h"
#include "formation/EmbattleMgr.h"
#include "goldmine/GoldMan2.h"
#include "goldmine/GoldMineServices.h"
#include "goldmine/GoldmineData.h"
#include "layout/JsonLoader.h"
#include "login/LoginMgr.h"
#include "login/LoginPanels.h"
#include "login/LoginServices.h"
#include "login/SdkApi.h"
#include "login/UpdateManager.h"
#include "net/MessageMgr.h"
#include "news/NewsMgr.h"
#include "panels/CMessageBox.h"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "panels/PanelServices.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

constexpr bool kAtExit = true;
constexpr bool kTestsOnly = false;

// Objects a removal autoreleased go with it, as at the end of a frame.
void popFrame() { CCPoolManager::sharedPoolManager()->pop(); }

// --- process state ---------------------------------------------------------------------------

// A new director: no scheduled selector, touch dispatch on.
void resetDirector() {
    CCDirector::purgeSharedDirector();
    popFrame();
}

// A new file finder: the default root and search paths of the process's
// start, nothing cached.
void resetFileSearch() {
    CCFileUtils::purgeFileUtils();
    CCFileUtils::setCachesDirectory("");
}

void resetNetworkType() { NetworkDetector::forceType(NetworkDetector::kDetect); }
void resetFinalExit() { AppExit::setFinalExit(nullptr); }

// Every table read from files; each is read again on its next use.
void purgeTables() {
    CGameDataMgr::purge();
    BattleDatabase::purge();
    EffectDatabase::purge();
    DebuffConfig::purge();
    GirlDb::purge();
}

void forgetSpriteFrames() { CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames(); }
void clearSession() { CGlobalData::GetInst()->clear(); }

void clearUserData() {
    CUserdata* user = CUserdata::GetInst();
    user->ReLoadClearData();
    user->ClearServerMap();
    user->ClearProcessors();
}

void clearObjects() { CGKObjectManager::GetInst()->ClearAllObject(); }

void resetBattlePlayback() {
    CoreBattle::ResetForTests();
    PosAniMgr::ResetForTests();
    CAnimationMgr::ResetForTests();
}

void clearBattleAwards() { CBattleData::getInst()->clearAwardView(); }

void resetSound() {
    SetSoundOutput(nullptr);
    CSoundMgr::GetInst()->reset();
}

// --- services ---------------------------------------------------------------------------------

void (*s_installBindings)() = nullptr;
void (*s_removeBindings)() = nullptr;

void installBindings() {
    if (s_installBindings) s_installBindings();
}

void removeBindings() {
    if (s_removeBindings) s_removeBindings();
}

void resetChannelSignIn() {
    SdkClass::Instance()->reset();
    SdkApi::Inst()->setUser(ChannelUser());
    ChannelAccountService::shared()->reset();
}

// --- managers ---------------------------------------------------------------------------------

void purgeLoginManager() {
    CLoginMgr::installScreens(nullptr);
    CLoginMgr::purgeInstance();
    popFrame();
}

void destroyHttpClient() { CCHttpClient::destroyInstance(); }

void purgeGoldMineController() {
    GoldMan2::purgeInstance();
    CGoldmineData::GetInst()->clear();
}

// --- panels held by the game's own handles (closed while the panel manager can take them) -----

void purgeBattle() {
    BattleMan::purgeInstance();
    popFrame();
}

void resetChat() {
    CChatMgr* chat = CChatMgr::getInst();
    chat->drawerObject()->HideUi(0, true);
    chat->resetPanels();
    chat->clearMessages();
    chat->setLastChannel(kChatWorld);
}

void resetFormation() { CEmbattleMgr::GetInst()->resetForTests(); }

void hideCityScene() { CMainSceneMgr::GetInst()->sceneObject()->HideUi(0, true); }

void hideLoginScreens() {
    for (LoginScreens::Panel panel :
         {LoginScreens::kLoginPanel, LoginScreens::kSelectServerPanel, LoginScreens::kInputNamePanel})
        LoginPanels::shared()->hide(panel);
}

void hideMessageBox() { CMessageBox::GetInst()->Hide(); }

// --- hooks of the start-up --------------------------------------------------------------------

void installNextScene() { CPreLoginScene::setNextSceneFactory(&HelloWorld::scene); }
void removeNextScene() { CPreLoginScene::setNextSceneFactory(nullptr); }

std::vector<ClientService>& rows() {
    static std::vector<ClientService> table = {
        // Process state: set by whoever needs it, put back for a second run.
        {"device clock", nullptr, &DeviceClock::useSystemClock, kTestsOnly},
        {"director", nullptr, &resetDirector, kTestsOnly},   // the process's end ends it itself
        {"file search", nullptr, &resetFileSearch, kTestsOnly},
        // Programs and pictures are let go while the director's view still
        // holds their context, after everything below that draws with them.
        // The next use builds the programs again, the effect shaders with them.
        {"shader programs", nullptr, &CCShaderCache::purgeSharedShaderCache, kTestsOnly},
        {"textures", nullptr, &CCTextureCache::purgeSharedTextureCache, kTestsOnly},
        {"network type", nullptr, &resetNetworkType, kTestsOnly},
        {"deployment configuration", nullptr, &DeployConfig::reload, kTestsOnly},
        {"final exit", nullptr, &resetFinalExit, kTestsOnly},
        {"settings", nullptr, &CCUserDefault::purgeSharedUserDefault, kTestsOnly},
        {"tables", nullptr, &purgeTables, kTestsOnly},
        {"highest vip level", nullptr, &VipProfile::resetMaxVipLevel, kTestsOnly},   // read from a table
        {"layouts", nullptr, &JsonLoader::purgeSharedLoader, kTestsOnly},
        {"sprite frames", nullptr, &forgetSpriteFrames, kTestsOnly},
        {"login day", nullptr, &PlayerCore::forgetServerLoginDay, kTestsOnly},
        {"session values", nullptr, &clearSession, kTestsOnly},
        {"user data", nullptr, &clearUserData, kTestsOnly},
        {"objects", nullptr, &clearObjects, kTestsOnly},
        {"battle playback state", nullptr, &resetBattlePlayback, kTestsOnly},
        {"battle awards", nullptr, &clearBattleAwards, kTestsOnly},   // the list the scripts read
        // The process's end closes the device through its own teardown step.
        {"audio engine", nullptr, &CocosDenshion::SimpleAudioEngine::end, kTestsOnly},
        {"sound output", nullptr, &resetSound, kTestsOnly},
        // The seams the start-up installs, in its order.
        {"script bindings", &installBindings, &removeBindings, kAtExit},
        {"transfer trust", &InstallTransferTrust, &UninstallTransferTrust, kAtExit},
        {"text lookup", &InstallTextLookup, &UninstallTextLookup, kAtExit},
        {"ui helpers", &InstallUiServices, &UninstallUiServices, kAtExit},
        {"panel services", &InstallPanelServices, &UninstallPanelServices, kAtExit},
        {"login services", &InstallLoginServices, &UninstallLoginServices, kAtExit},
        {"channel sign-in", nullptr, &resetChannelSignIn, kTestsOnly},
        {"battle entry and host", &InstallBattleEntry, &UninstallBattleEntry, kAtExit},
        {"city services", &InstallCityServices, &UninstallCityServices, kAtExit},
        {"news panel", &InstallNewsPanel, &UninstallNewsPanel, kAtExit},
        // Managers, made on first use.
        {"login manager", nullptr, &purgeLoginManager, kTestsOnly},
        {"http client", nullptr, &destroyHttpClient, kTestsOnly},   // the request layer ends it at exit
        {"gold-mine controller", nullptr, &purgeGoldMineController, kTestsOnly},
        {"update manager", nullptr, &UpdateManager::purgeInstance, kTestsOnly},   // ends itself at exit
        {"root layer", nullptr, &CMainLayer::purgeInstance, kTestsOnly},
        // Panels still shown are released while the graphics state they
        // touch on their way out still exists.
        {"panel manager", nullptr, &CUIManager::purgeInstance, kAtExit},
        // The news manager holds the news panel's handle; the request
        // manager goes first, so no reply reaches a closed panel.
        {"news manager", nullptr, &CNewsMgr::purgeInstance, kAtExit},
        {"request manager", nullptr, &CMessageMgr::purgeInstance, kAtExit},
        // Panels the game's own handles hold.
        {"battle", nullptr, &purgeBattle, kTestsOnly},
        {"chat", nullptr, &resetChat, kTestsOnly},
        {"formation", nullptr, &resetFormation, kTestsOnly},
        {"city scene", nullptr, &hideCityScene, kTestsOnly},
        {"login screens", nullptr, &hideLoginScreens, kTestsOnly},
        {"message box", nullptr, &hideMessageBox, kTestsOnly},
        {"gold mine", &InstallGoldMine, &UninstallGoldMine, kAtExit},
        // Hooks that register code once for the process.
        {"effect shaders", &ccRegisterEffectShaders, nullptr, kAtExit, StartupStep::WithView},
        {"graphics hooks", &ccInstallGraphicsHooks, nullptr, kAtExit, StartupStep::WithView},
        {"next scene", &installNextScene, &removeNextScene, kAtExit, StartupStep::BeforeFirstScene},
    };
    return table;
}

}  // namespace

namespace ClientServices {

const std::vector<ClientService>& table() { return rows(); }

const ClientService* find(const std::string& name) {
    for (const ClientService& row : rows())
        if (name == row.name) return &row;
    return nullptr;
}

void setScriptBindings(void (*install)(), void (*uninstall)()) {
    s_installBindings = install;
    s_removeBindings = uninstall;
}

void install(StartupStep step) {
    for (const ClientService& row : rows())
        if (row.install && row.step == step) row.install();
}

void installAll() {
    for (StartupStep step : {StartupStep::BeforeView, StartupStep::WithView, StartupStep::BeforeFirstScene})
        install(step);
}

void removeAtExit() {
    const std::vector<ClientService>& all = rows();
    for (auto row = all.rbegin(); row != all.rend(); ++row)
        if (row->atExit && row->uninstall) row->uninstall();
}

}  // namespace ClientServices
