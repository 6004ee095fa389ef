/*
 * Fetches a stored battle and plays it: doReplay posts the request through CMessageMgr with this
 * object as the reply target, and _replayRespone checks the reply and hands the parsed report to
 * the battle entry.
 */
#include "battle/CopySceneMgr.h"

#include <memory>

#include "CCLog.h"
#include "battle/BattleData.h"
#include "battle/BattleMan.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/NewsPanel.h"
#include "data/global/GlobalData.h"
#include "net/MessageMgr.h"
#include "net/Reply.h"

CCopySceneMgr* CCopySceneMgr::getInst() {
    // Created on first call and never deleted, so it stays valid as a reply target for the whole
    // process.
    static CCopySceneMgr* instance = new CCopySceneMgr();
    return instance;
}

void CCopySceneMgr::doReplay(const char* place, int id) {
    if (!place) return;
    _replayRequest(place, id);
}

void CCopySceneMgr::_replayRequest(const char* place, int id) {
    cs::CSJsonDictionary args;
    args.insertItem("place", place);
    args.insertItem("id", id);
    // The request goes to the game server address kept in CGlobalData.
    CMessageMgr::GetInst()->RequestPost(CGlobalData::GetInst()->m_strGameServer.c_str(), "get", "replay",
                                        args.getCompactDescription(), this,
                                        msgcallback_selector(CCopySceneMgr::_replayRespone));
}

void CCopySceneMgr::_replayRespone(cs::CSJsonDictionary* reply) {
    // A failed reply, or one whose "data" is not an object, ends here without a log line.
    if (!replyOk(reply) || reply->getItemType("data") != cs::kJsonObject) return;
    // The sub-dictionary is deleted when this function returns.
    std::unique_ptr<cs::CSJsonDictionary> data(reply->getSubDictionary("data"));
    const char* text = data ? data->getItemStringValue("battle") : nullptr;
    cs::CSJsonDictionary report;
    // A missing "battle" string, text that does not parse, and JSON that is not an object are all
    // logged once and dropped before any screen changes.
    if (!text || !report.initWithDescription(text) || !report.isObject()) {
        cocos2d::CCLog("replay: the reply holds no battle report text; ignored");
        return;
    }
    GetNewsPanel()->HideNewsPanel();
    CBattleData::getInst()->clearAwardView();
    // The report is a local and lives only for this call.
    GetBattleEntry()->loadBattleForPlay(&report, kSkipReplay, kBattleFromDefault, false);
}
