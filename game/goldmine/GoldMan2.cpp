#include "goldmine/GoldMan2.h"

#include <climits>

#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/BattleEntry.h"
#include "core/services/MessageBox.h"
#include "core/util/DeviceTime.h"
#include "core/util/SafeFormat.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/battle/BattleModes.h"
#include "data/global/GlobalData.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "goldmine/GoldMinePanels.h"
#include "goldmine/GoldMineYield.h"
#include "goldmine/GoldmineData.h"
#include "net/MessageMgr.h"
#include "net/Reply.h"
#include "panels/CUIManager.h"

USING_NS_CC;

namespace {

const double kPageFreshSeconds = 2.0;
const float kRefreshInterval = 5.0f;
const double kRefetchAgeSeconds = 5.0;
// A page reply of thirteen pits writes some 3 KB.
const size_t kLoggedReplyBytes = 16384;

bool validPage(int page) { return page >= 1 && page <= kGoldMinePageCount; }

// At most max bytes of text, not ending inside a UTF-8 sequence.
std::string clip(std::string text, size_t max) {
    if (text.size() <= max) return text;
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

void showBox(const std::string& text) { GetMessageBox()->open(0, text.c_str(), nullptr, nullptr, nullptr); }

void showKey(const char* key) { showBox(getLocalStringValue(key)); }

// The reply as logged, cut after kLoggedReplyBytes: a runaway reply would
// otherwise write megabytes into one log line.
std::string replyText(const cs::CSJsonDictionary* reply) {
    if (!reply) return "(no reply)";
    std::string text = reply->getDescription();
    if (text.size() <= kLoggedReplyBytes) return text;
    const size_t size = text.size();
    return clip(std::move(text), kLoggedReplyBytes) + "... (" + std::to_string(size) + " bytes in all)";
}

// Only at the debug level: the request layer already logs every reply's
// act, status and size, and a robbery's or a leave's reply is dozens to
// hundreds of lines.
void logReplyText(const cs::CSJsonDictionary* reply, const char* prefix = "") {
    if (CCLogDebugEnabled()) CCLogDebug("%s%s", prefix, replyText(reply).c_str());
}

// The free pits of the pages one mine type spans, summed wide so that no
// page count can overflow the total; a total past the int range is held
// at its end with a log line.
int sumLefts(long long total) {
    if (total > INT_MAX || total < INT_MIN) {
        CCLog("gold mine: free pits add up to %lld, past the int range; held at its end", total);
        return total > INT_MAX ? INT_MAX : INT_MIN;
    }
    return static_cast<int>(total);
}

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

GoldMan2*& instance() {
    static GoldMan2* s_man = nullptr;
    return s_man;
}

}  // namespace

GoldMan2* GoldMan2::GetInst() {
    GoldMan2*& man = instance();
    if (!man) man = new GoldMan2();
    return man;
}

void GoldMan2::purgeInstance() {
    GoldMan2*& man = instance();
    if (!man) return;
    man->stopFunction();
    man->release();
    man = nullptr;
}

GoldMan2::GoldMan2() = default;

// --- requests ------------------------------------------------------------------------------

void GoldMan2::sendMine(const char* act, const std::string& args, ReplyHandler handler) {
    CMessageMgr::GetInst()->RequestPost(CGlobalData::GetInst()->getGameServerUrl().c_str(), act, "mine", args, this,
                                        static_cast<SEL_MsgCallback>(handler));
}

void GoldMan2::retrieveGoldUserInfo(int page, CCObject* target, SEL_CallFunc callback) {
    if (!validPage(page)) return;
    m_pTarget = target;
    m_pCallback = callback;
    if (m_bBusy) {
        scheduleForPageID(page);
        return;
    }
    if (pageDataAge(page) < kPageFreshSeconds) {
        // The store holds the pits a fetch would bring (a page is stamped
        // only by a reply that stored some): the caller (a tap on a screen)
        // is answered now, not when the timer refetches the page, and then
        // the open panels are drawn from the store as after a reply, so a
        // panel the answer opened shows the page's pits.
        scheduleForPageID(page);
        m_nCurrentPage = page;
        answerStoredCallback();
        refreshPanels();
        return;
    }
    m_bBusy = true;
    CCLog("Starting requesting user info for goldmine");
    cs::CSJsonDictionary args;
    args.insertItem("id", page);
    sendMine("get", args.getCompactDescription(), &GoldMan2::onGoldUserInfoCb);
    m_nCurrentPage = page;
}

void GoldMan2::takeGoldMine(int page, int pos, int cash, int occupy) {
    cs::CSJsonDictionary args;
    args.insertItem("id", page);
    args.insertItem("pos", pos);
    args.insertItem("cash", cash);
    args.insertItem("occupy", occupy);
    sendMine("occupy", args.getCompactDescription(), &GoldMan2::onTakeGoldMineCb);
}

void GoldMan2::randomTakeGoldMine(int quality, int cash) {
    cs::CSJsonDictionary args;
    args.insertItem("quality", quality);
    args.insertItem("cash", cash);
    sendMine("occupy_rand", args.getCompactDescription(), &GoldMan2::onRandomTakeGoldMineCb);
}

void GoldMan2::retreatGoldMine() { sendMine("leave", "{}", &GoldMan2::onLeaveCb); }

// --- the refresh throttle --------------------------------------------------------------------

double GoldMan2::pageDataAge(int page) const {
    const struct timeval& at = m_pageTimes[page - 1];
    if (at.tv_sec == 0 && at.tv_usec == 0) return 1e18;  // never applied
    const struct timeval now = DeviceTimeOfDay();
    return static_cast<double>(now.tv_sec - at.tv_sec) + (now.tv_usec - at.tv_usec) / 1e6;
}

void GoldMan2::stampPage(int page) { m_pageTimes[page - 1] = DeviceTimeOfDay(); }

bool GoldMan2::isPageFlagged(int page) const { return validPage(page) && m_pageRefetch[page - 1]; }

void GoldMan2::scheduleForPageID(int page) {
    m_pageRefetch[page - 1] = true;
    if (m_bTimerRunning) return;
    m_fTimerSeconds = 0;
    m_bTimerRunning = true;
    scheduler()->scheduleSelector(schedule_selector(GoldMan2::onManUpdate), this, kRefreshInterval, false);
}

void GoldMan2::onManUpdate(float dt) {
    m_fTimerSeconds += dt;
    if (m_fTimerSeconds < kRefreshInterval) return;
    m_fTimerSeconds = 0;
    for (int page = 1; page <= kGoldMinePageCount; ++page) {
        if (!m_pageRefetch[page - 1] || pageDataAge(page) <= kRefetchAgeSeconds) continue;
        m_pageRefetch[page - 1] = false;
        retrieveGoldUserInfo(page, m_pTarget, m_pCallback);
        return;
    }
    scheduler()->unscheduleSelector(schedule_selector(GoldMan2::onManUpdate), this);
    m_bTimerRunning = false;
}

// --- replies ---------------------------------------------------------------------------------

// The page's pits from data."mines"; the page's data time is stamped only
// when the store took some, so a fresh page always has its pits stored.
void GoldMan2::applyPageMines(int page, cs::CSJsonDictionary* data) {
    if (CGoldmineData::GetInst()->parseGoldmine_mines(page, cs::objectMember(data, "mines").release())) stampPage(page);
}

// Gold the server paid back with a reply (a holding's end or a loss):
// told in a box and added to the player's gold.
void GoldMan2::showGoldBack(cs::CSJsonDictionary* data, int gold) {
    if (data->isKeyValidate("leave")) {
        const char* who = data->getItemStringValue("leave");
        showBox(clip(SafeFormat(getLocalStringValue("E_STR_GOLDMINE_FAILED"), who ? who : "", gold), 255));
    } else {
        showBox(clip(SafeFormat(getLocalStringValue("E_STR_GOLDMINE_GET_GOLD_BACK"), gold), 127));
    }
    PlayerCore::addGoldDelta(gold);
}

void GoldMan2::refreshPanels() {
    GetGoldMinePanels()->refreshOverview();
    GetGoldMinePanels()->refreshInside(m_nCurrentPage);
}

void GoldMan2::onGoldUserInfoCb(cs::CSJsonDictionary* reply) {
    m_bBusy = false;
    logReplyText(reply);
    // A page that did not come (dropped, failed, refused) opens nothing
    // later: the stored callback belongs to this request.
    if (CMessageMgr::IsNetError(reply) || !replyOk(reply)) {
        m_pTarget = nullptr;
        m_pCallback = nullptr;
        return;
    }
    CGKSelfObject* self = PlayerCore::getSelfObject();
    if (!self) {
        CCLog("No player self ??");
        return;
    }
    cs::DictPtr data = replyData(reply);
    if (!data) return;
    noteFreeTries(data.get());
    const int gold = data->getItemIntVar("gold", 0);
    if (data->getItemBoolvalue("lost", false)) self->ClearGoldmineOccupyInfo();

    cs::DictPtr lefts = cs::objectMember(data.get(), "lefts");
    long long totals[5] = {0, 0, 0, 0, 0};
    for (int page = 1; lefts && page <= kGoldMinePageCount; ++page)
        totals[page <= 4 ? page - 1 : 4] += lefts->getItemIntVar(std::to_string(page).c_str(), 0);
    for (int i = 0; i < 5; ++i) m_typeInfo.lefts[i] = sumLefts(totals[i]);

    const int page = data->isKeyValidate("page") ? data->getItemIntVar("page", 0) : m_nCurrentPage;
    applyPageMines(page, data.get());
    if (gold != 0) showGoldBack(data.get(), gold);

    answerStoredCallback();
    refreshPanels();
}

void GoldMan2::answerStoredCallback() {
    if (!m_pCallback) return;
    CCObject* target = m_pTarget;
    SEL_CallFunc callback = m_pCallback;
    m_pTarget = nullptr;
    m_pCallback = nullptr;
    if (target) (target->*callback)();
}

void GoldMan2::onTakeGoldMineCb(cs::CSJsonDictionary* reply) {
    logReplyText(reply);
    if (CMessageMgr::IsNetError(reply)) return;  // the request layer told the player
    if (!replyOk(reply)) {
        showKey("E_STR_OCCUPY_ACTION_FAILED");
        return;
    }
    if (cs::DictPtr data = replyData(reply)) {
        if (cs::DictPtr battle = cs::objectMember(data.get(), "battle")) {
            GetBattleEntry()->loadBattleForPlay(battle.get(), kSkipNeverPvp, kBattleFromDefault, false);
            m_bDespoilPending = true;
        }
        GetBattleEntry()->clearAwardView();
        m_nDespoilGold = data->getItemIntVar("gold", 0);
        PlayerCore::addGoldDelta(m_nDespoilGold);
    }
    processTakeCommon(reply);
}

void GoldMan2::onRandomTakeGoldMineCb(cs::CSJsonDictionary* reply) {
    logReplyText(reply);
    if (CMessageMgr::IsNetError(reply)) return;
    if (!replyOk(reply)) {
        showKey("E_STR_OCCUPY_ACTION_FAILED");
        return;
    }
    processTakeCommon(reply);
}

void GoldMan2::onLeaveCb(cs::CSJsonDictionary* reply) {
    logReplyText(reply, "onLeaveCb: ");
    if (CMessageMgr::IsNetError(reply)) return;
    if (!replyOk(reply)) {
        showKey("E_STR_LEAVE_ACTION_FAILED");
        return;
    }
    processTakeCommon(reply);
    cs::DictPtr data = replyData(reply);
    const int gold = data ? data->getItemIntVar("gold", 0) : 0;
    if (gold != 0) showGoldBack(data.get(), gold);
    refreshPanels();
}

void GoldMan2::processTakeCommon(cs::CSJsonDictionary* reply) {
    cs::DictPtr data = replyData(reply);
    if (!data) {
        CCLog("gold mine: a reply without a \"data\" object changes nothing");
        return;
    }
    CGKSelfObject* self = PlayerCore::getSelfObject();
    if (self) self->InitGoldmine(data.get());
    noteFreeTries(data.get());
    if (data->isKeyValidate("cash")) PlayerCore::addCashDelta(data->getItemIntVar("cash", 0));
    if (self && data->isKeyValidate("cash_occ")) self->setCashOccTime(data->getItemIntVar("cash_occ", 0));
    if (data->getItemIntVar("already", 0) != 0) showKey("E_STR_GOLDMINE_HAVE_BEEN_CAPTURED_AHEAD");
    if (data->getItemIntVar("already_go", 0) != 0) showKey("E_STR_GOLDMINE_HAVE_BEEN_LEFT_AHEAD");
    int page = m_nCurrentPage;
    if (data->isKeyValidate("page")) {
        page = data->getItemIntVar("page", 0);
    } else {
        showKey("E_STR_OCCUPY_FAILDED_NO_PIT");
    }
    applyPageMines(page, data.get());
    refreshPanels();
}

void GoldMan2::noteFreeTries(cs::CSJsonDictionary* data) {
    const cs::JsonType type = data->getItemType("free_left");
    m_bFreeLeftKnown = type == cs::kJsonInt || type == cs::kJsonUInt;
    m_nFreeLeft = m_bFreeLeftKnown ? data->getItemIntValue("free_left", 0) : 0;
}

bool GoldMan2::getServerFreeTriesLeft(int& left) const {
    if (m_bFreeLeftKnown) left = m_nFreeLeft;
    return m_bFreeLeftKnown;
}

void GoldMan2::popDespoilDetails() {
    if (!m_bDespoilPending) return;
    m_bDespoilPending = false;
    const int gold = m_nDespoilGold;
    if (gold >= 1) {
        showBox(clip(SafeFormat(getLocalStringValue("E_STR_DESPOIL_SUCCESS"), gold), 255));
        return;
    }
    // A lost robbery tells the gold it cost, which is never below 0; the
    // one amount whose negation does not fit (the int minimum) tells nothing.
    if (gold == INT_MIN) {
        CCLog("gold mine: a robbery result of %d gold is out of range; no box", gold);
        return;
    }
    showBox(clip(SafeFormat(getLocalStringValue("E_STR_DESPOIL_FAILURE"), -gold), 255));
}

// --- panels ----------------------------------------------------------------------------------

void GoldMan2::OpenSvPanel() {
    CGKSelfObject* self = PlayerCore::getSelfObject();
    SGoldmineInfo* mine = self ? self->GetGoldmineSomeData() : nullptr;
    if (!mine) return;
    retrieveGoldUserInfo(mine->occupying_id > 0 ? mine->occupying_id : 1, this,
                         callfunc_selector(GoldMan2::ShowSvPanel));
}

void GoldMan2::ShowSvPanel() { GetGoldMinePanels()->showOverview(kPanelAnimAuto); }
void GoldMan2::CloseSvPanel() { GetGoldMinePanels()->hideOverview(kPanelAnimStackWipe); }
void GoldMan2::CloseHelpPanel() { GetGoldMinePanels()->hideHelp(kPanelAnimStackWipe); }
void GoldMan2::CloseGoldMasterPanel() { GetGoldMinePanels()->hideInside(kPanelAnimStackWipe); }

void GoldMan2::ShowGoldMasterPanel(int page) {
    const int shown = page >= 1 ? page : (m_nCurrentPage >= 1 ? m_nCurrentPage : 1);
    retrieveGoldUserInfo(shown, this, callfunc_selector(GoldMan2::showGoldMasterHandle));
}

void GoldMan2::showGoldMasterHandle() { GetGoldMinePanels()->showInside(kPanelAnimAuto, m_nCurrentPage); }

// --- rates and the harvest ---------------------------------------------------------------------

void GoldMan2::_laziLoadCostRate() {
    for (int type = 1; type <= 5; ++type) {
        const SmineCfg* row = CGameDataMgr::GetInst()->GetGoldmineData(type);
        if (!row) CCLog("gold mine: mine.dat has no row %d; its robbery cost rate is 0", type);
        m_ratePercents[type - 1] = row ? row->costRate : 0;
    }
    m_bRateLoaded = true;
}

int GoldMan2::costRatePercent(EN_Goldmine_type type) {
    if (!m_bRateLoaded) _laziLoadCostRate();
    const int t = static_cast<int>(type);
    if (t < 1 || t > 5) {
        CCLog("gold mine: no mine type %d; its robbery cost rate is 0", t);
        return 0;
    }
    return m_ratePercents[t - 1];
}

float GoldMan2::getCostRate(EN_Goldmine_type type) { return static_cast<float>(costRatePercent(type) / 100.0); }

// The cost in whole gold as the server charges it (integer percent), so a
// check never passes a robbery the server refuses by a rounding.
bool GoldMan2::isThereEnoughGoldToDespoil(int amount, EN_Goldmine_type type, int* cost) {
    const int needed = calcDespoilByType(amount, type);
    if (cost) *cost = needed;
    return PlayerCore::getGoldValue() >= needed;
}

int GoldMan2::calcDespoilByType(int amount, EN_Goldmine_type type) {
    return static_cast<int>(goldmine::robberyCost(amount, costRatePercent(type)));
}

// Read from the record, not through GoldmineApi.h: those functions sit
// above the controller and call into it.
bool GoldMan2::isHarvested() {
    const SGoldmineInfo* mine = PlayerCore::getGoldMineInfo();
    if (!mine || mine->occupying_pos <= 0) return false;
    if (m_nHarvestTime == -1) return true;
    if (m_nHarvestTime < 1) return false;
    const long long held = static_cast<long long>(GK_TOOLS::GetCurrentTime()) - m_nHarvestTime;
    return held >= static_cast<long long>(getGlobalIntValue("MineOccupyTime", -1)) * 3600;
}

void GoldMan2::stopFunction() {
    scheduler()->unscheduleSelector(schedule_selector(GoldMan2::onManUpdate), this);
    m_pTarget = nullptr;
    m_pCallback = nullptr;
    m_nCurrentPage = 0;
    m_bRateLoaded = false;
    for (int& rate : m_ratePercents) rate = 0;
    m_bDespoilPending = false;
    m_nDespoilGold = 0;
    m_fTimerSeconds = 0;
    for (int i = 0; i < kGoldMinePageCount; ++i) {
        m_pageTimes[i] = timeval{};
        m_pageRefetch[i] = false;
    }
    m_bBusy = false;
    m_bTimerRunning = false;
    m_bFreeLeftKnown = false;
    m_nFreeLeft = 0;
}
