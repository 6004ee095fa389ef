/*
 * Drives the main city from the manager side: it loads the city panel, forwards refreshes, badges
 * and hints to it, and runs the status polls and the farm harvest. Each forwarder first asks
 * getPanel and does nothing while the city is not shown. The first poll runs the timed poll and,
 * once the rank level is reached, the rank script's request. The timed poll posts background
 * requests for daily task progress and the mine prompt, and their replies update the player mark
 * and the gold mine. The harvest request goes out through MainSceneObj, and its reply clears the
 * panel's pending flag before anything else.
 */
#include "city/MainSceneMgr.h"

#include <memory>

#include "city/CityGoldMine.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "core/services/Toast.h"
#include "core/util/SafeFormat.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "net/MessageMgr.h"
#include "net/Reply.h"
#include "panels/CUIManager.h"
#include "panels/UiMgr.h"
#include "widgets/UIButton.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

// Daily task score at which progress polls stop being sent.
const int kDailyTaskFull = 120;

// A feature counts as open at or above the global level for key; a missing key gives -1, which
// opens it at every level.
bool opened(const char* key) { return PlayerCore::getPlayerLevel() >= getGlobalIntValue(key, -1); }

// Calls the script function named by show or hide, with no arguments.
void badge(bool on, const char* show, const char* hide) { executeVoidFunc(on ? show : hide, ""); }

}  // namespace

CMainSceneMgr* CMainSceneMgr::GetInst() {
    // Never destroyed: a handle that still holds its panel at exit would
    // release it after the engine it belongs to is gone.
    static CMainSceneMgr* s_city = new CMainSceneMgr();
    return s_city;
}

bool CMainSceneMgr::LoadScene() {
    // Shows the city through its handle with no animation; the result is always true.
    ShowUiObject(&m_mainScene, kPanelAnimNone);
    return true;
}

void CMainSceneMgr::UpdatePlayerInfo() {
    if (CMainScenePanel* city = getPanel()) city->UpdatePlayerInfo();
}

void CMainSceneMgr::UpDateStatus(bool a, bool b, bool c, bool) {
    // The fourth flag is ignored, and true is passed in its place.
    if (CMainScenePanel* city = getPanel()) city->UpdateStatus(a, b, c, true);
}

void CMainSceneMgr::updateFunctionsOpened() {
    if (CMainScenePanel* city = getPanel()) city->updateFunctionViewOpen();
}

// --- badges and hints ------------------------------------------------------------------

void CMainSceneMgr::SetLeftBottomGiftBtnNew(bool on) {
    // The panel check only gates the call; the flag itself is shown by the script.
    if (getPanel()) badge(on, "showGiftFlag", "hideGiftFlag");
}
void CMainSceneMgr::SetLeftBottomHookBtnNew(bool on) {
    if (getPanel()) badge(on, "showHookFlag", "hideHookFlag");
}
void CMainSceneMgr::SetSevenDaysBtnNew(bool on) {
    if (getPanel()) badge(on, "showSevenDaysFlag", "hideSevenDaysFlag");
}
void CMainSceneMgr::SetDailyTaskBtnNew(bool on) {
    if (getPanel()) badge(on, "showDailyTaskFlag", "hideDailyTaskFlag");
}

// Each expansion defines a no-argument forwarder that calls the panel's method of the same name
// when the panel exists.
#define CITY_HINT(name)                                          \
    void CMainSceneMgr::name() {                                 \
        if (CMainScenePanel* city = getPanel()) city->name();    \
    }
CITY_HINT(hideFoodFlag)
CITY_HINT(showMineFlag)
CITY_HINT(hideMineFlag)
CITY_HINT(showRankFlag)
CITY_HINT(hideRankFlag)
CITY_HINT(showSemltFlag)
CITY_HINT(hideSemltFlag)
CITY_HINT(showFreeSolicitFlag)
CITY_HINT(hideFreeSolicitFlag)
CITY_HINT(showTrainingFlag)
CITY_HINT(hideTrainingFlag)
CITY_HINT(showTowerFlag)
CITY_HINT(hideTowerFlag)
CITY_HINT(showEquipFlag)
CITY_HINT(hideEquipFlag)
CITY_HINT(ClickOpenPavilion)
CITY_HINT(ClickOpenEmbattle)
CITY_HINT(HideBuildsName)
CITY_HINT(ShowBuildsName)
#undef CITY_HINT

void CMainSceneMgr::showFoodFlag(bool full) {
    if (CMainScenePanel* city = getPanel()) city->showFoodFlag(full);
}

UIWidget* CMainSceneMgr::GetWidget(std::string name) {
    CMainScenePanel* city = getPanel();
    if (!city) return nullptr;
    // Two names map to dedicated buttons; any other name is looked up among the building buttons.
    if (name == "duplicate") return city->GetDuplicateBtn();
    if (name == "embattle") return city->GetEmbattleBtn();
    return city->buildingButton(name);
}

void CMainSceneMgr::updateLoudSpeaker(const char* name, const char* content) {
    // The panel is reached through its ChatViewDelegate side.
    if (ChatViewDelegate* city = getPanel()) city->updateLoudSpeaker(name, content);
}

void CMainSceneMgr::checkHookReward() {
    executeScriptChunk("require ('ceremony/panel/duplicate/duplicate_mgr'); DuplicateMgr:loginGetReward()");
}

void CMainSceneMgr::HideResTipsPanel() {
    // Hides the tips only while they have a panel, so a second call does nothing.
    if (m_resTips.getPanel()) HideUiObject(&m_resTips, kPanelAnimNone);
}

// --- status polls --------------------------------------------------------------------------

void CMainSceneMgr::requestBuildingStaus() {
    requestBuildingStausSchedul();
    // The timed poll runs first; the rank request is added only on this first poll.
    if (opened("RankOpenLevel")) executeScriptChunk("require ('ceremony/panel/rank/rank_mgr') RankMgr:sendMainRequest()");
}

void CMainSceneMgr::requestBuildingStausSchedul() {
    const char* server = CGlobalData::GetInst()->getGameServerUrl().c_str();
    CMessageMgr* requests = CMessageMgr::GetInst();
    CGKSelfObject* self = PlayerCore::getSelfObject();
    // With no self object or no mark, the daily task poll is skipped.
    SPlayerMark* mark = self ? self->GetPlayerMark() : nullptr;
    // For example, a stored score of 119 still polls, while 120 or more does not.
    if (mark && opened("VitilityOpenLevel") && mark->daily_task < kDailyTaskFull) {
        requests->RequestPostBackground(server, "get_dailytask", "task", "{}", this,
                                        msgcallback_selector(CMainSceneMgr::OnDailyTaskCallBack));
    }
    // The mine prompt is asked for only when the level opens the mine and the installed gold mine
    // reports a pit held.
    if (opened("MineOpenLevel") && GetCityGoldMine()->isNowOccupying()) {
        requests->RequestPostBackground(server, "get_prompt", "mine", "{}", this,
                                        msgcallback_selector(CMainSceneMgr::OnMinePromptCallBack));
    }
}

void CMainSceneMgr::OnDailyTaskCallBack(cs::CSJsonDictionary* reply) {
    if (!replyOk(reply)) return;
    cs::DictPtr data = replyData(reply);
    // -1 marks a reply without got_score, which leaves the stored score as it was.
    const int score = data ? data->getItemIntValue("got_score", -1) : -1;
    CGKSelfObject* self = PlayerCore::getSelfObject();
    SPlayerMark* mark = self ? self->GetPlayerMark() : nullptr;
    if (mark && score != -1) mark->daily_task = score;
}

void CMainSceneMgr::OnMinePromptCallBack(cs::CSJsonDictionary* reply) {
    if (!replyOk(reply)) return;
    cs::DictPtr data = replyData(reply);
    if (!data) return;
    // A ready harvest is passed as -1; otherwise occopy_time is passed, or 0 when it is absent.
    GetCityGoldMine()->setHarvestTime(data->getItemBoolvalue("harvest", false) ? -1
                                                                              : data->getItemIntValue("occopy_time", 0));
}

// --- the city panel's delegate ------------------------------------------------------------

void MainSceneObj::requestFirstStatus() { CMainSceneMgr::GetInst()->requestBuildingStaus(); }
void MainSceneObj::requestTimedStatus() { CMainSceneMgr::GetInst()->requestBuildingStausSchedul(); }
void MainSceneObj::hideResTips() { CMainSceneMgr::GetInst()->HideResTipsPanel(); }

void MainSceneObj::requestHarvest() {
    // Posts in the foreground with the manager as the target, so the reply reaches
    // OnClickMillCallBack even after the panel has gone.
    CMessageMgr::GetInst()->RequestPost(CGlobalData::GetInst()->getGameServerUrl().c_str(), "harvest", "farm", "{}",
                                        CMainSceneMgr::GetInst(),
                                        msgcallback_selector(CMainSceneMgr::OnClickMillCallBack));
}

// --- the farm harvest ----------------------------------------------------------------------

// Whatever the reply, the harvest is no longer pending (a dropped or failed
// request included: its message was the request layer's). A successful
// harvest with its data stores the farm timer, adds the food and says how
// much; any other reply changes nothing.
void CMainSceneMgr::OnClickMillCallBack(cs::CSJsonDictionary* reply) {
    CMainScenePanel* city = getPanel();
    if (city) city->SetHarvestFlag(false);
    // A network error stops here, after the flag was cleared and before any fly animation.
    if (CMessageMgr::IsNetError(reply)) return;
    // Only a success with data stores the timer, adds the food and shows the toast; a success
    // without data, or a reply that is not a success, still plays the fly animation below while
    // the panel exists.
    if (cs::DictPtr data = replyOk(reply) ? replyData(reply) : nullptr) {
        const int food = data->getItemIntValue("food", 0);
        CUserdata::GetInst()->setFarmTime(data->getItemIntValue("timer", 0));
        PlayerCore::addFoodDelta(food);
        // For example, a food value of 50 fills the localized format's number with 50, shown in
        // white.
        GetToast()->show(SafeFormat(getLocalStringValue("E_STR_IMPOSE_FOOD"), food).c_str(), GK_WHITE);
    }
    if (!city) return;
    executeScriptChunk("require 'ceremony/tools/collectFlyApi'");
    const CCPoint start = city->getAnimationStartPos();
    // The start point is cut to whole ints for the script call, and "food" names the currency that
    // flies.
    executeVoidFunc("playCollectFlyAni", "xsdd", city->getCurrencyFrame(), "food", static_cast<int>(start.x),
                    static_cast<int>(start.y));
}
