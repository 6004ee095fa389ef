/*
 * Turns server-list and verify replies into global values and the server map, and builds and sends
 * the blocking GETs for the list and for gift codes. fetch and fetchAddress go through
 * BlockingGet, then parseServerListData, which hands the parsed reply to parseServerListByJson.
 * The address exchangeGiftCode uses is the "cdkey" of the last parsed reply, so a list must be
 * applied before a gift code is exchanged.
 */
#include "data/user/ServerList.h"

#include <memory>

#include "CCLog.h"
#include "CCUserDefault.h"
#include "core/codec/FormEncode.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/VersionReport.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/user/BlockingGet.h"

namespace {

// A null string value reads as empty text.
std::string textOf(const cs::CSJsonDictionary& dict, const char* key) {
    const char* value = dict.getItemStringValue(key);
    return value ? value : "";
}

}  // namespace

void CServerList::parseServerListByJson(cs::CSJsonDictionary* reply) {
    if (!reply) return;
    CGlobalData* global = CGlobalData::GetInst();
    // These scalar values are overwritten by every reply, with empty text or 0 when a key is
    // absent, unlike the server map, which only grows.
    global->m_strBulletin = textOf(*reply, "bulletin");
    global->m_strOpenId = textOf(*reply, "openid");
    global->m_strOpenKey = textOf(*reply, "openkey");
    m_strGiftCodeUrl = textOf(*reply, "cdkey");
    global->m_nWhite = reply->getItemIntValue("white", 0);
    global->m_nRoll = reply->getItemIntValue("roll", 0);
    // Feedback and version are applied only when present, so an earlier value survives a reply
    // without them.
    if (const char* feedback = reply->getItemStringValue("feedback")) global->setFeedbackUrl(feedback);
    if (const char* version = reply->getItemStringValue("version")) GetVersionReport()->setVersionData(version);

    // A missing or non-array list leaves the map as it was, while the values above have already
    // been applied.
    cs::DictPtr list(reply->getSubDictionary("server_list"));
    if (!list || !list->isArray()) return;
    for (int i = 0; i < list->getItemCount(); ++i) {
        cs::CSJsonDictionary* raw = nullptr;
        list->getDataFromArrayByIndex(i, &raw);
        cs::DictPtr server(raw);
        if (!server || !server->isObject()) {
            cocos2d::CCLog("server list: element %d is not an object, skipped", i);
            continue;
        }
        // An element without an id goes in under -1; the same value is both the map key and the
        // entry's id.
        int id = server->getItemIntValue("id", -1);
        InitServerMap(id, textOf(*server, "name"), textOf(*server, "host"), id,
                      server->getItemIntValue("status", -1));
    }
}

bool CServerList::parseServerListData(const std::string& body) {
    cs::CSJsonDictionary reply;
    if (!reply.initWithDescription(body.c_str())) return false;
    parseServerListByJson(&reply);
    return true;
}

void CServerList::InitServerMap(int key, const std::string& name, const std::string& host, int id, int status) {
    // Checked before operator[], which would otherwise create the entry; a repeated key keeps its
    // first name, host and status.
    if (m_map.count(key)) return;
    serverMapStruct& entry = m_map[key];
    entry.name = name;
    entry.host = host;
    entry.id = id;
    entry.status = status;
}

std::string CServerList::listAddress(const std::string& baseUrl, const std::string& accountName) {
    return baseUrl + "?name=" + formEncode(accountName);
}

bool CServerList::fetch(const std::string& baseUrl, const std::string& accountName) {
    return fetchAddress(listAddress(baseUrl, accountName));
}

bool CServerList::fetchAddress(const std::string& url) {
    std::string body;
    if (!BlockingGet::fetch(url, body)) return false;
    if (!parseServerListData(body)) {
        cocos2d::CCLog("server list: the reply is not JSON, nothing applied");
        return false;
    }
    return true;
}

std::string CServerList::exchangeGiftCode(const std::string& code, int uid) const {
    std::string url = m_strGiftCodeUrl + "?cdkey=" + formEncode(code) + "&uid=" + std::to_string(uid);
    std::string body;
    // The result is not checked: the body is empty on any failure, and that empty text is the
    // answer.
    BlockingGet::fetch(url, body);   // empties body on failure
    return body;
}

std::string formatGetServerListUrl() {
    return CServerList::listAddress(getVerifyServerUrl(),
                                    cocos2d::CCUserDefault::sharedUserDefault()->getStringForKey("userID", ""));
}

std::string getVerifyServerUrl() { return CGameDataMgr::GetInst()->GetServerListUrl(2); }
