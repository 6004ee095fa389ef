/*
 * Takes the player from the login screen to the main city. A lazily made singleton picks the login
 * server from the stored "serverID" and the user data's server map, and reads the preload list and
 * loading tips from script functions when built. Screen requests go through a LoginScreens object,
 * a logging default until real panels are installed, and login-screen details go through its
 * LoginPanelLogic while shown. After EnterGame and hideLoginPanel, two scheduler ticks run: one
 * raises the percent and preloads resources, the other waits for the bar to reach 100 and then
 * opens the city or the first-login guide.
 */
#include "login/LoginMgr.h"

#include <ctime>
#include <memory>

#include "AppExit.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "CCTextureCache.h"
#include "CCUserDefault.h"
#include "animation/AnimationMgr.h"
#include "city/MainSceneMgr.h"
#include "core/config/DeployConfig.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "core/services/MessageBox.h"
#include "core/util/Log.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/player/PlayerData.h"
#include "data/user/Userdata.h"
#include "goldmine/GoldmineApi.h"
#include "layout/JsonLoader.h"
#include "login/LoginPanelLogic.h"
#include "login/SdkApi.h"
#include "news/NewsMgr.h"
#include "panels/CSoundMgr.h"
#include "panels/UiMgr.h"

USING_NS_CC;

namespace {

// Made by GetInst and released by purgeInstance.
CLoginMgr* s_loginMgr = nullptr;

const char* const kServerIdKey = "serverID";
const char* const kLastServerNameKey = "lastServerName";

// Key-value settings that hold "serverID" and "lastServerName".
CCUserDefault* settings() { return CCUserDefault::sharedUserDefault(); }

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

// The player's tutorial value; 0 without a mark record.
int tutorialValue() {
    // Each link may be null; a missing self object or mark record gives 0, as in tutorialValue.
    CGKSelfObject* self = PlayerCore::getSelfObject();
    SPlayerMark* mark = self ? self->GetPlayerMark() : nullptr;
    return mark ? mark->tutorial : 0;
}

bool isFirstLogin() {
    CGKSelfObject* self = PlayerCore::getSelfObject();
    SPlayerMark* mark = self ? self->GetPlayerMark() : nullptr;
    return mark && mark->first_login == 1;
}

// The JSON text a script function answers, parsed; null when it is not JSON.
cs::DictPtr scriptJson(const char* module, const char* function) {
    // The module is required first so the function exists when it runs; the function is called
    // with an empty argument.
    requireScriptModule(module);
    const std::string text = executeStringFunc(function, "");
    cs::DictPtr dict(new cs::CSJsonDictionary());
    // Text that does not parse gives null, so callers read nothing; the log line is skipped when
    // the answer is empty.
    if (!dict->initWithDescription(text.c_str())) {
        if (!text.empty()) CCLog("%s answered text that is not JSON; nothing taken from it", function);
        return nullptr;
    }
    return dict;
}

}  // namespace

// --- screens ------------------------------------------------------------------

void LoginScreens::show(Panel panel) {
    // The default screens only log, so the login flow can run without panels.
    CCLog("login screens: %s not shown (the login panels are not installed)", loginPanelName(panel));
}

void LoginScreens::hide(Panel panel) {
    CCLog("login screens: %s not hidden (the login panels are not installed)", loginPanelName(panel));
}

// Values outside the enum fall through to the generic name.
const char* loginPanelName(LoginScreens::Panel panel) {
    switch (panel) {
    case LoginScreens::kLoginPanel: return "login panel";
    case LoginScreens::kSelectServerPanel: return "server selection panel";
    case LoginScreens::kInputNamePanel: return "account-name panel";
    }
    return "login screen";
}

namespace {
// Set by installScreens and not owned here; null means the logging default is used.
LoginScreens* s_installedScreens = nullptr;

LoginScreens& defaultScreens() {
    // Built on first call and never destroyed.
    static LoginScreens logging;
    return s_installedScreens ? *s_installedScreens : logging;
}
}  // namespace

// Managers already built keep their current screens until setScreens(nullptr) picks up the
// installed ones.
void CLoginMgr::installScreens(LoginScreens* screens) { s_installedScreens = screens; }

// --- construction ---------------------------------------------------------------

CLoginMgr* CLoginMgr::GetInst() {
    // Made on first call; every later call returns the same object until purgeInstance.
    if (!s_loginMgr) s_loginMgr = new CLoginMgr();
    return s_loginMgr;
}

// Releases the manager and clears the pointer, so the next GetInst builds a fresh one.
void CLoginMgr::purgeInstance() { CC_SAFE_RELEASE_NULL(s_loginMgr); }

// The screens are chosen at construction, so screens installed later are not seen here.
CLoginMgr::CLoginMgr() : m_screens(&defaultScreens()) {
    const int stored = settings()->getIntegerForKey(kServerIdKey, 0);
    const ServerMap& servers = CUserdata::GetInst()->GetServerMap();
    // With no stored choice, the first map entry's host is used, or the development URL when the
    // map is empty; a stored id not in the map leaves the URL empty.
    if (stored < 1) {
        m_strServerUrl = servers.empty() ? developmentServerUrl() : servers.begin()->second.host;
    } else {
        auto found = servers.find(stored);
        m_strServerUrl = found != servers.end() ? found->second.host : std::string();
    }
    // Both lists come from script functions; when a function's answer does not parse, its list
    // stays empty.
    loadPreloadList();
    loadTips();
}

// Stops both progress ticks so the scheduler never calls a destroyed manager.
CLoginMgr::~CLoginMgr() { scheduler()->unscheduleAllForTarget(this); }

std::string CLoginMgr::developmentServerUrl() { return DeployConfig::rebase("https://127.0.0.1:47811/login"); }

void CLoginMgr::loadPreloadList() {
    cs::DictPtr groups = scriptJson("ceremony/preload", "getPreLoadDataAPI");
    if (!groups) return;
    for (const std::string& group : groups->getAllMemberNames()) {
        // Each member name is a group ("image", "json", "animation") whose value is an array of
        // entries.
        cs::DictPtr entries(groups->getSubDictionary(group.c_str()));
        for (int i = 0; entries && i < entries->getItemCount(); ++i) {
            cs::CSJsonDictionary* raw = nullptr;
            entries->getDataFromArrayByIndex(i, &raw);
            cs::DictPtr entry(raw);
            const char* url = entry ? entry->getItemStringValue("url") : nullptr;
            // An entry without a "url" string is dropped and logged; the others keep going.
            if (!url) {
                CCLog("preload entry %d of \"%s\" has no \"url\" text; skipped", i, group.c_str());
                continue;
            }
            SPreLoadData data;
            data.group = group;
            data.url = url;
            // A missing "loadtype" defaults to 1, so the entry loads whatever the tutorial value.
            data.loadtype = entry->getItemIntValue("loadtype", 1);
            m_vecPreLoad.push_back(data);
        }
    }
}

void CLoginMgr::loadTips() {
    cs::DictPtr texts = scriptJson("ceremony/data/loading_text", "getLoadingTextAllDatas");
    if (!texts) return;
    std::vector<std::string> all;
    for (int i = 0; i < texts->getItemCount(); ++i) {
        std::string text;
        if (texts->getDataFromArrayByIndex(i, text)) all.push_back(text);
    }
    size_t first = 0, count = all.size();
    // With fewer than 3 tips, all are kept. Otherwise two neighbouring tips are picked: with 5
    // tips, a Rand result of 4 gives first 3, so tips 3 and 4 are kept.
    if (all.size() >= 3) {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        first = static_cast<size_t>(GK_TOOLS::Rand(1, static_cast<int>(all.size()) - 1) - 1);
        count = 2;
    }
    // Tip 0 is shown by EnterGame and tip 1 by the progress tick once the percent reaches 40.
    for (size_t i = first; i < first + count; ++i) m_vecTips.push_back({false, all[i]});
}

// --- panels ---------------------------------------------------------------------

void CLoginMgr::setScreens(LoginScreens* screens) { m_screens = screens ? screens : &defaultScreens(); }

void CLoginMgr::showLoginPanel(bool autoConnect) {
    // News is halted while the login screen is up; showMainScene resumes it on the city path.
    CNewsMgr::GetInst()->haltNews();
    m_screens->show(LoginScreens::kLoginPanel);
    // The flag is only passed on if the login panel exists once it is shown.
    if (LoginPanelLogic* panel = loginPanel()) panel->setAutoConnect(autoConnect);
}

void CLoginMgr::showLoginPanelWithSdk() {
    CNewsMgr::GetInst()->haltNews();
    m_screens->show(LoginScreens::kLoginPanel);
}

void CLoginMgr::ShowSelectPanel() { m_screens->show(LoginScreens::kSelectServerPanel); }

void CLoginMgr::HideSelectPanel() { m_screens->hide(LoginScreens::kSelectServerPanel); }

void CLoginMgr::ShowInputNamePanel() { m_screens->show(LoginScreens::kInputNamePanel); }

void CLoginMgr::HideInputNamePanel() { m_screens->hide(LoginScreens::kInputNamePanel); }

void CLoginMgr::hideLoginBar() {
    if (LoginPanelLogic* panel = loginPanel()) panel->view()->hideLoginBar();
}

void CLoginMgr::SetServerName(const std::string& name) {
    if (LoginPanelLogic* panel = loginPanel()) panel->view()->setServerName(name);
}

void CLoginMgr::isMaintenance() {
    if (LoginPanelLogic* panel = loginPanel()) panel->isMaintenance();
}

void CLoginMgr::afterChannelSignIn(const std::string& userId) {
    // The order matters: SetLoginInfo can store a server id that afterGetServerList then reads,
    // and the update and maintenance checks run on the panel after the server label is set.
    setUsername(userId);
    showMainTainPanel();
    SetLoginInfo();
    afterGetServerList();
    checkDynamicUpdate();
    isMaintenance();
}

void CLoginMgr::checkDynamicUpdate() {
    if (LoginPanelLogic* panel = loginPanel()) panel->checkDynamicUpdate();
}

void CLoginMgr::checkUpdateUi(bool again) {
    // Without a login panel nothing happens, not even the prompt removal.
    LoginPanelLogic* panel = loginPanel();
    if (!panel) return;
    panel->shutdownUpdateUi();
    // On success, a new check runs with the prompt flag set, so any files still to fetch lead to
    // the prompt rather than an immediate download.
    if (again) {
        panel->bringUpUpdateUiIfNecessary(true);
        return;
    }
    const UpdateFailureNote note = DescribeUpdateFailure();
    // Which OK handler the box calls decides whether enter stays touchable beside the update
    // prompt.
    GetMessageBox()->open(0, getLocalStringValue(note.textKey), this,
                          note.playable ? (MessageBox::SEL_MessageBoxOk)(&CLoginMgr::onClickOKPlayable)
                                        : (MessageBox::SEL_MessageBoxOk)(&CLoginMgr::onClickOK),
                          nullptr);
}

void CLoginMgr::onClickOK(void*) {
    if (LoginPanelLogic* panel = loginPanel()) panel->showUpdateUi();
}

void CLoginMgr::onClickOKPlayable(void*) {
    if (LoginPanelLogic* panel = loginPanel()) panel->showUpdateUi(true);
}

bool CLoginMgr::showMainTainPanel() {
    const std::string& bulletin = CGlobalData::GetInst()->m_strBulletin;
    // Returns false without touching the scripts when there is no bulletin.
    if (bulletin.empty()) return false;
    executeScriptChunk("require 'ceremony/panel/update_notice_panel'");
    executeVoidFunc("genUpdateNoticePanel", "s", bulletin.c_str());
    return true;
}

// --- entering ----------------------------------------------------------------------

void CLoginMgr::CallBackEnterGame(CCObject* target, SEL_EnterGame callback) {
    // The target is stored without being retained, so it must outlive any EnterGame that can call
    // it.
    m_pEnterTarget = target;
    m_pfnEnterGame = callback;
}

void CLoginMgr::EnterGame() {
    // Until the SDK reports a login, pressing enter only brings up the sign-in.
    if (!SdkApi::Inst()->isLogin()) {
        SdkApi::Inst()->ShowLogin();
        return;
    }
    // The percent is reset so the progress tick starts again from 0 on each entry.
    m_fPercent = 0.f;
    if (LoginPanelLogic* panel = loginPanel()) {
        showTip(0);
        panel->view()->showLoginBar();
    }
    // The member callback runs only when both the target and the function are set.
    if (m_pEnterTarget && m_pfnEnterGame) (m_pEnterTarget->*m_pfnEnterGame)();
}

void CLoginMgr::ExitGame() { AppExit::exitGame(); }

void CLoginMgr::showTip(size_t index) {
    LoginPanelLogic* panel = loginPanel();
    // Each tip is shown at most once; an index past the list or a missing panel does nothing.
    if (!panel || index >= m_vecTips.size() || m_vecTips[index].shown) return;
    m_vecTips[index].shown = true;
    panel->view()->setTips(m_vecTips[index].text);
}

// --- server choice ------------------------------------------------------------------

void CLoginMgr::SetLoginInfo() {
    CGlobalData* global = CGlobalData::GetInst();
    const ServerMap& servers = CUserdata::GetInst()->GetServerMap();
    const int stored = settings()->getIntegerForKey(kServerIdKey, -1);
    // With no stored id, the last entry of the map is chosen and its id stored, so later reads
    // find a choice.
    if (stored < 1 && !servers.empty()) {
        const serverMapStruct& last = servers.rbegin()->second;
        global->m_strLoginServer = last.host;
        global->m_nServerId = last.id;
        SetServerName(last.name);
        m_strServerUrl = last.host;
        settings()->setIntegerForKey(kServerIdKey, last.id);
        return;
    }
    // A stored id is used as is, and the URL and name come from PlayerCore.
    global->m_nServerId = stored;
    global->m_strLoginServer = PlayerCore::getServerUrl();
    m_strServerUrl = global->m_strLoginServer;
    SetServerName(PlayerCore::getServerName());
}

void CLoginMgr::afterGetServerList() {
    const ServerMap& servers = CUserdata::GetInst()->GetServerMap();
    int id = settings()->getIntegerForKey(kServerIdKey, -1);
    std::string url, name;
    // With no stored id, the first map entry is chosen and stored. When SetLoginInfo has just
    // stored an id of 1 or more, this takes the PlayerCore branch.
    if (id < 1 && !servers.empty()) {
        const serverMapStruct& first = servers.begin()->second;
        id = first.id;
        url = first.host;
        name = first.name;
        settings()->setIntegerForKey(kServerIdKey, id);
    } else {
        url = PlayerCore::getServerUrl();
        name = PlayerCore::getServerName();
    }
    CGlobalData* global = CGlobalData::GetInst();
    global->m_nServerId = id;
    global->m_strLoginServer = url;
    m_strServerUrl = url;
    SetServerName(name);
}

// --- progress -------------------------------------------------------------------------

void CLoginMgr::hideLoginPanel() {
    // Both ticks run every kTickInterval seconds until each unschedules itself.
    scheduler()->scheduleSelector(schedule_selector(CLoginMgr::setScheduleLoginPercent), this, kTickInterval, false);
    scheduler()->scheduleSelector(schedule_selector(CLoginMgr::checkPercent), this, kTickInterval, false);
}

void CLoginMgr::setScheduleLoginPercent(float) {
    LoginPanelLogic* panel = loginPanel();
    // showTip ignores a tip that was already shown, so tip 1 appears once even though this runs on
    // every tick from 40 on.
    if (m_fPercent >= 40.f && m_vecTips.size() >= 2) showTip(1);
    float bar;
    if (m_fPercent < 5.f) {
        m_fPercent += 5.f;
        bar = 5.f;
    } else if (m_fPercent <= 95.f) {
        if (m_vecPreLoad.empty()) {
            m_fPercent += 30.f;
        } else {
            preLoadData();
            // Each step adds 450 / n. With 10 entries, the ticks give 0 to 5 (bar 5), 50, 95, then
            // 140 clamped to 96, and the next tick stops with bar 100.
            m_fPercent = static_cast<float>(m_fPercent + 450.0 / static_cast<double>(m_vecPreLoad.size()));
            if (m_fPercent > 95.f) m_fPercent = 96.f;
        }
        bar = m_fPercent;
    } else {
        // Only this tick stops; checkPercent keeps running until the bar reaches 100.
        scheduler()->unscheduleSelector(schedule_selector(CLoginMgr::setScheduleLoginPercent), this);
        bar = 100.f;
    }
    if (panel) panel->view()->setPercent(bar);
}

void CLoginMgr::checkPercent(float) {
    LoginPanelLogic* panel = loginPanel();
    // The view's own bar value is read, so the city opens only once the bar shows 100 or more.
    if (!panel || panel->view()->getPercent() < 100.f) return;
    scheduler()->unscheduleSelector(schedule_selector(CLoginMgr::checkPercent), this);
    showMainScene();
}

void CLoginMgr::preLoadData() {
    // Entries with loadtype 0 load only while the tutorial value is at most 1.
    const bool early = tutorialValue() <= 1;
    int loaded = 0;
    for (SPreLoadData& entry : m_vecPreLoad) {
        // At most kPreloadsPerTick entries are handled per call, counting rejected and unknown
        // groups; skipped loadtype-0 entries are neither counted nor marked.
        if (loaded >= kPreloadsPerTick) break;
        if (entry.loaded) continue;
        if (entry.loadtype == 0 && !early) continue;
        // The list comes from the server: a picture or layout named outside
        // the resource folders is not opened (animations check their own).
        const bool file = entry.group == "image" || entry.group == "json";
        // A rejected name is still marked as loaded below, so it is not tried again.
        if (file && !CCFileUtils::isNameInsideFolder(entry.url)) {
            CCLog("preload: %s \"%s\" is outside the resource folders; skipped", entry.group.c_str(),
                  textForLog(entry.url).c_str());
        } else if (entry.group == "image") {
            CCTextureCache::sharedTextureCache()->addImage(entry.url.c_str());
        } else if (entry.group == "json") {
            JsonLoader::sharedLoader()->getXNodeFromPath(entry.url);
        } else if (entry.group == "animation") {
            bool repeatForever = false;
            CAnimationMgr::GetInst()->GetAnimation(entry.url.c_str(), repeatForever, true);
        }
        // Marking happens for every handled group, so an unknown group is also consumed once.
        entry.loaded = true;
        ++loaded;
    }
}

void CLoginMgr::showMainScene() {
    // The server name is saved before either path so it is kept even on first login.
    settings()->setStringForKey(kLastServerNameKey, PlayerCore::getServerName());
    // A first login opens the scripted guide instead of the city; the news, idle reward and city
    // music are left to that path.
    if (isFirstLogin()) {
        executeScriptChunk("local ui = require ('ceremony/panel/player_guide/first_login_panel') ui.open()");
    } else {
        OpenMainCity();
        UpdateMainCityFunctionOpened();
        CNewsMgr::GetInst()->resumeNews();
        CMainSceneMgr::GetInst()->checkHookReward();
        // City music starts only once the tutorial value is 2 or more.
        if (tutorialValue() >= 2) CSoundMgr::GetInst()->PlayGameBGM(E_CITY_BGM);
    }
    // The SDK event and the panel hide run on both paths.
    SdkApi::Inst()->sendUserDataToSdkServer("createRole");
    m_screens->hide(LoginScreens::kLoginPanel);
}

// --- reset ---------------------------------------------------------------------------

void CLoginMgr::preCloseAll() {
    CloseAllPanels();
    // Stops every scheduled selector in the director's scheduler, not just this manager's ticks.
    scheduler()->unscheduleAll();
    quitGoldmine();
    UiMgr::EnableTouch();
    // The script start-up runs again before the SDK logout.
    executeScriptChunk("redo_startup()");
    SdkApi::Inst()->loginOut();
}
