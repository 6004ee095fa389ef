// PlayerCore: login values and the server-list entry of the chosen server.
#include "CCUserDefault.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"

namespace PlayerCore {

namespace {

// The server-list entry of the "serverID" setting, null when the setting
// is below 1 or no entry has that id.
const serverMapStruct* chosenServer() {
    const int id = cocos2d::CCUserDefault::sharedUserDefault()->getIntegerForKey("serverID", 0);
    if (id < 1) return nullptr;
    const ServerMap& servers = CUserdata::GetInst()->GetServerMap();
    auto it = servers.find(id);
    return it == servers.end() ? nullptr : &it->second;
}

}  // namespace

int getPlayerUID() { return CUserdata::GetInst()->getUserId(); }

std::string getPlayerOpenID() { return CGlobalData::GetInst()->m_strOpenId; }

std::string getAuthKey() { return CGlobalData::GetInst()->m_strAuthKey; }

int getPlayerServerID() { return CGlobalData::GetInst()->m_nServerId; }

std::string getFeedbackUrl() { return CGlobalData::GetInst()->getFeedbackUrl(); }

std::string getServerName() {
    const serverMapStruct* server = chosenServer();
    return server ? server->name : std::string();
}

std::string getServerUrl() {
    const serverMapStruct* server = chosenServer();
    return server ? server->host : std::string();
}

int getServerStatus() {
    const serverMapStruct* server = chosenServer();
    return server ? server->status : 0;
}

}  // namespace PlayerCore
