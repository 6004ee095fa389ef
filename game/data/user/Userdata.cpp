/*
 * Holds the player's account data and fans the login reply out to the object manager, the self
 * object, the scripts and its own fields. GetInst creates the single instance and registers an
 * ObjectPlayer view of it, through which the state objects read dates and the team.
 * ParseJsonUserData walks the members of "data" in a fixed order; the sign-in, login, mark, reward
 * and tower texts can also be set one at a time later, and the server-list calls forward to the
 * held CServerList.
 */
#include "data/user/Userdata.h"

#include <cstdlib>
#include <memory>

#include "CCLog.h"
#include "CCUserDefault.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "core/util/TimeFormatUtil.h"
#include "data/GameDataMgr.h"
#include "data/object/GKEquipObject.h"
#include "data/object/GKGemObject.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleCardObject.h"
#include "data/object/GKRoleObject.h"
#include "data/object/GKSelfObject.h"
#include "data/object/ObjectPlayer.h"

USING_NS_CC;

namespace {

// A member name read as a decimal id, at full width.
int idOf(const std::string& name) { return std::atoi(name.c_str()); }

// A member's integer value; 0 when it is not a number.
int countOf(const cs::CSJsonDictionary& d, const std::string& name) { return d.getItemIntValue(name.c_str(), 0); }

// A parsed JSON text; null (with one log line) when it is not JSON.
cs::DictPtr parse(const char* json, const char* what) {
    // Owned by DictPtr, so a failed parse frees it when null is returned.
    cs::DictPtr d(new cs::CSJsonDictionary());
    if (!d->initWithDescription(json)) {
        CCLog("%s: the text is not JSON, nothing applied", what);
        return nullptr;
    }
    return d;
}

// The player's data as the player-state objects see it.
class UserdataForObjects : public ObjectPlayer {
public:
    // Forwards every call to the held CUserdata, which must outlive it; GetInst gives both a
    // static lifetime.
    explicit UserdataForObjects(CUserdata& user) : m_user(user) {}
    int currentDateDigital() override { return m_user.getCurrentDateDigital(); }
    int serverDateDigital() override { return m_user.getServerDateDigital(); }
    bool isInTeam(int heroId) override { return m_user.isInTeam(heroId); }
    void renameTeamMember(int oldId, int newId) override {
        for (unsigned int& member : m_user.GetTeamList()) {
            // Compared as long long so a negative oldId cannot match an unsigned entry by
            // wrap-around; only the first matching slot is renamed.
            if (static_cast<long long>(member) == oldId) {
                member = static_cast<unsigned int>(newId);
                return;
            }
        }
    }

private:
    CUserdata& m_user;
};

}  // namespace

CUserdata* CUserdata::GetInst() {
    // The lambda runs only on the first call, so the view is created and passed to SetObjectPlayer
    // once.
    static CUserdata* s_inst = [] {
        CUserdata* user = new CUserdata();
        static UserdataForObjects s_forObjects(*user);
        SetObjectPlayer(&s_forObjects);
        return user;
    }();
    return s_inst;
}

// Clears the id, the farm and open times, the team and the clock before a new login; the back
// team, processors, kept texts and server list stay.
void CUserdata::ReLoadClearData() {
    m_nUserId = 0;
    m_nFarmTime = 0;
    m_nServerOpenTime = 0;
    m_vecTeam.clear();
    m_clock.clear();
}

void CUserdata::setServerTime(int seconds) {
    m_clock.setSeconds(seconds);
    // The fraction is restarted with the seconds, so a fraction built up before the update cannot
    // add a second to the new time.
    m_clock.reTick();
}

int CUserdata::getCurrentDateDigital() const { return CTimeFormatUtil::LocalDateDigital(getServerTime()); }

int CUserdata::getServerDateDigital() const { return CTimeFormatUtil::LocalDateDigital(getServerOpenTime()); }

bool CUserdata::isInTeam(int heroId) const {
    // Ids below 1 are never reported as members, even when the team holds 0.
    if (heroId < 1) return false;
    for (unsigned int id : m_vecTeam) {
        if (static_cast<long long>(id) == heroId) return true;
    }
    return false;
}

bool CUserdata::isHelper(int heroId) const {
    if (heroId < 1) return false;
    // Searches the back team's values, not its keys; the keys are the member names read as ids.
    for (const auto& entry : m_mapBackTeam) {
        if (entry.second == heroId) return true;
    }
    return false;
}

// --- the user-data walk ---------------------------------------------------

void CUserdata::ParseJsonUserData(cs::CSJsonDictionary* reply) {
    if (!reply) return;
    cs::DictPtr data = cs::objectMember(reply, "data");
    if (!data) return;
    CGKSelfObject* self = CGKObjectManager::GetInst()->GetSelfObject();
    // Without a self object the walk still runs: only the self object's members are skipped, and
    // the other parsers and script calls still apply.
    if (!self) CCLog("login data: no self object, its members are skipped");
    auto member = [&data](const char* name) { return data->getSubDictionary(name); };

    if (self) self->InitMark(member("mark"));                        // 1
    // Processors run right after the mark and before any later member is applied.
    invokeNotification(*data);                                        // 2
    m_nUserId = data->getItemIntValue("_id", 0);                      // 3
    if (self) self->InitInfo(member("info"));                         // 4
    if (self) self->InitStatus(member("status"));                     // 5
    parseEquips(member("equips"));                                    // 6
    ParseRoleData(member("role"));                                    // 7
    parseRoleCards(member("role_card"));                              // 8
    if (self) self->InitRoleTrain(member("role_train"));              // 9
    if (self) self->InitBagStatus(member("equip_bag"));               // 10
    if (self) self->InitTavern(member("tavern"));                     // 11
    // A reply without "farm" keeps the old timer; one with "farm" but no "timer" sets it to 0.
    if (cs::DictPtr farm{member("farm")}) m_nFarmTime = farm->getItemIntValue("timer", 0);   // 12
    parseTeam(member("team"));                                        // 13
    parseBackTeam(member("back_team"));                               // 14
    parseInventory(member("inventory"));                              // 15
    { cs::DictPtr dropped(member("duplicate")); }                            // 16: dropped
    if (cs::DictPtr mine{member("mine")}) {                                  // 17
        if (self) self->InitGoldmine(mine.get());
    }
    if (cs::DictPtr legion{member("legion")}) ParseLegionData(legion.get());  // 18
    if (cs::DictPtr activity{member("activity")}) {                          // 19
        if (self) self->InitActivity(activity.get());
    }
    if (cs::DictPtr sign{member("sign")}) {                                  // 20
        m_strSign = sign->getDescription();
        // release passes the dictionary to InitSign and DictPtr no longer frees it, so the text is
        // taken first; without a self object the dictionary is freed at the end of the block.
        if (self) self->InitSign(sign.release());
    }
    if (cs::DictPtr open{member("server_open_time")}) {                      // 21
        // Defaults to -1, unlike the 0 used for the other integers of the walk.
        m_nServerOpenTime = open->getItemIntVar("time", -1);
    }
    if (cs::DictPtr login{member("login")}) {                                // 22
        m_strLogin = login->getDescription();
        if (self) self->InitLogin(login.release());
    }
    cs::DictPtr reward(member("system_reward"));                             // 23
    // Unlike sign, login and tower, a reply without "system_reward" empties the kept text; a reply
    // without "tower_activity" keeps the previous tower text.
    m_strSystemReward = reward ? reward->getDescription() : std::string();
    if (cs::DictPtr tower{member("tower_activity")}) m_strTower = tower->getDescription();   // 24
}

// Each queued processor gets its member once; all of them are released
// after the walk. The list is taken first, so a handler that queues a new
// processor keeps it for the next walk.
void CUserdata::invokeNotification(const cs::CSJsonDictionary& data) {
    std::vector<Processor> processors;
    processors.swap(m_vecLoginProcessors);
    for (const Processor& p : processors) {
        cs::DictPtr member(data.getSubDictionary(p.name.c_str()));
        // A processor whose member is absent gets no call but is still released below.
        if (member) callScriptHandler(p.handler, member->getDescription());
    }
    for (const Processor& p : processors) releaseScriptHandler(p.handler);
}

void CUserdata::parseEquips(cs::CSJsonDictionary* equips) {
    // DictPtr takes ownership of the argument, so each parser frees the dictionary it is passed;
    // the walk passes each one a freshly fetched sub-dictionary.
    cs::DictPtr owned(equips);
    if (!owned) return;
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    for (const std::string& name : owned->getAllMemberNames()) {
        // Non-object members are skipped before the id is read, so scalar members create no
        // equipment.
        if (owned->getItemType(name.c_str()) != cs::kJsonObject) continue;
        const int id = idOf(name);
        cs::DictPtr item(owned->getSubDictionary(name.c_str()));
        auto* equip = static_cast<CGKEquipObject*>(objects->CreateGKObject(id, OBJECT_TYPE_EQUIP));
        if (equip) equip->InitWithEquip(item.get(), id);
    }
    // Sorted once, after every equipment object has been created.
    objects->SortEquipObject();
}

// Each hero takes the first member, in name order, whose name reads as its
// id (CGKRoleObject::Initial); those members are found in one pass over the
// names for all heroes, not in one pass per hero.
void CUserdata::ParseRoleData(cs::CSJsonDictionary* roles) {
    cs::DictPtr owned(roles);
    if (!owned) return;
    const std::vector<std::string> names = owned->getAllMemberNames();
    std::map<int, const std::string*> firstOfId;
    // emplace keeps the first name for each id, so a later name that reads as the same id does not
    // replace it; all names that are not numbers share id 0.
    for (const std::string& name : names) firstOfId.emplace(idOf(name), &name);
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    for (const std::string& name : names) {
        if (owned->getItemType(name.c_str()) != cs::kJsonObject) continue;
        cs::DictPtr hero(owned->getSubDictionary(name.c_str()));
        // The hero id comes from the "id" field, not the member name; the name map then picks
        // which member initialises it. Example: members "7" and "x" both holding id 7 each create
        // role 7, and both initialise it from member "7".
        const int heroId = hero->getItemIntValue("id", 0);
        if (heroId < 1) {
            CCLog("login data: hero \"%s\" has no id, skipped", name.c_str());
            continue;
        }
        auto* role = static_cast<CGKRoleObject*>(objects->CreateGKObject(heroId, OBJECT_TYPE_ROLE));
        if (!role) continue;
        auto first = firstOfId.find(heroId);
        if (first == firstOfId.end()) {
            // No member name reads as this id, so the role is initialised without a member.
            role->InitialFromMember(nullptr, heroId);
        } else if (first->second == &name) {
            role->InitialFromMember(hero.get(), heroId);
        } else {
            cs::DictPtr member(owned->getSubDictionary(first->second->c_str()));
            role->InitialFromMember(member.get(), heroId);
        }
    }
}

void CUserdata::parseRoleCards(cs::CSJsonDictionary* cards) {
    cs::DictPtr owned(cards);
    if (!owned) return;
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    for (const std::string& name : owned->getAllMemberNames()) {
        // GetGKObject, not CreateGKObject: cards, materials and gems only add to objects that
        // already exist, and counts for unknown ids are dropped.
        auto* card = static_cast<CGKRoleCardObject*>(objects->GetGKObject(idOf(name), OBJECT_TYPE_ROLE_CARD));
        if (card) card->Add(countOf(*owned, name));
    }
}

void CUserdata::parseTeam(cs::CSJsonDictionary* team) {
    cs::DictPtr owned(team);
    if (!owned) return;
    // The team is replaced only when the reply carries it; member names are ignored and the values
    // are stored as unsigned ints in the order getAllMemberNames gives.
    m_vecTeam.clear();
    for (const std::string& name : owned->getAllMemberNames()) {
        m_vecTeam.push_back(static_cast<unsigned int>(owned->getItemInt64Value(name.c_str(), 0)));
    }
    // The guide script is loaded before teammemberChangedAPI on every team update.
    executeScriptChunk("require ('ceremony/data/player_guide_data')");
    executeVoidFunc("teammemberChangedAPI", "");
}

void CUserdata::parseBackTeam(cs::CSJsonDictionary* backTeam) {
    cs::DictPtr owned(backTeam);
    if (!owned) return;
    m_mapBackTeam.clear();
    // Keys are the names read as ids, values the members' integers; when two names read as one id,
    // the later one wins.
    for (const std::string& name : owned->getAllMemberNames()) m_mapBackTeam[idOf(name)] = countOf(*owned, name);
}

void CUserdata::parseInventory(cs::CSJsonDictionary* inventory) {
    cs::DictPtr owned(inventory);
    if (!owned) return;
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    if (cs::DictPtr materials{owned->getSubDictionary("material")}) {
        for (const std::string& name : materials->getAllMemberNames()) {
            auto* stack = static_cast<CGKMaterialObject*>(objects->GetGKObject(idOf(name), OBJECT_TYPE_MATERIAL));
            if (stack) stack->Add(countOf(*materials, name));
        }
    }
    if (cs::DictPtr gems{owned->getSubDictionary("gem")}) {
        for (const std::string& name : gems->getAllMemberNames()) {
            auto* stack = static_cast<CGKGemObject*>(objects->GetGKObject(idOf(name), OBJECT_TYPE_GEM));
            if (stack) stack->Add(countOf(*gems, name));
        }
    }
}

// --- processors -----------------------------------------------------------

void CUserdata::registerLoginUserProcessor(const char* name, int handler) {
    // A null name is stored as empty text; the handler stays registered until a walk or
    // ClearProcessors releases it.
    m_vecLoginProcessors.push_back({name ? name : "", handler});
}

void CUserdata::registerDuplicateProcessor(const char* name, int handler) {
    // Duplicate processors are released only by ClearProcessors.
    m_vecDuplicateProcessors.push_back({name ? name : "", handler});
}

void CUserdata::ClearProcessors() {
    for (std::vector<Processor>* list : {&m_vecLoginProcessors, &m_vecDuplicateProcessors}) {
        std::vector<Processor> processors;
        // Each list is emptied before its handlers are released.
        processors.swap(*list);
        for (const Processor& p : processors) releaseScriptHandler(p.handler);
    }
}

// --- single records and kept texts ------------------------------------------

void CUserdata::ParseRoleDataEx(cs::CSJsonDictionary* hero) {
    if (!hero) return;
    const int heroId = hero->getItemIntValue("id", 0);
    if (heroId < 1) {
        CCLog("hero record without an id, skipped");
        return;
    }
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    CGKObject* found = objects->GetGKObject(heroId, OBJECT_TYPE_ROLE);
    // Unlike the login walk, an existing hero is updated in place, and a role object is created
    // only when none exists.
    auto* role = static_cast<CGKRoleObject*>(found ? found : objects->CreateGKObject(heroId, OBJECT_TYPE_ROLE));
    // InitialEx gets its own copy of the record; the caller keeps the one passed in.
    if (role) role->InitialEx(new cs::CSJsonDictionary(*hero), heroId);
    // The status check runs even when no role object came back.
    executeScriptChunk("require ('ceremony/checkStatus')\t\tcheckHero()");
}

void CUserdata::ParseLegionData(cs::CSJsonDictionary* legion) {
    // The legion member goes to the scripts as JSON text; the walk keeps ownership of the
    // dictionary it passes.
    if (legion) executeVoidFunc("setLegionDataAPI", "s", legion->getDescription().c_str());
}

void CUserdata::setSignInJsonData(const char* json) {
    cs::DictPtr sign = parse(json, "sign-in data");
    if (!sign) return;
    // The kept text is the dictionary written out again, not the input text.
    m_strSign = sign->getDescription();
    if (CGKSelfObject* self = CGKObjectManager::GetInst()->GetSelfObject()) self->InitSign(sign.release());
}

void CUserdata::setLoginJsonData(const char* json) {
    cs::DictPtr login = parse(json, "login data");
    if (!login) return;
    m_strLogin = login->getDescription();
    if (CGKSelfObject* self = CGKObjectManager::GetInst()->GetSelfObject()) self->InitLogin(login.release());
}

void CUserdata::setMarkJsonData(const char* json) {
    cs::DictPtr mark = parse(json, "mark data");
    if (!mark) return;
    if (CGKSelfObject* self = CGKObjectManager::GetInst()->GetSelfObject()) self->InitMark(mark.release());
}

std::string CUserdata::getMarkJsonData() {
    CGKSelfObject* self = CGKObjectManager::GetInst()->GetSelfObject();
    SPlayerMark* mark = self ? self->GetPlayerMark() : nullptr;
    // Empty text without a self object or a mark.
    if (!mark) return "";
    cs::CSJsonDictionary d;
    d.insertItem("tutorial", mark->tutorial);
    d.insertItem("tutorial_open", mark->tutorial_open);
    d.insertItem("day", mark->day);
    d.insertItem("logins", mark->logins);
    d.insertItem("bits", mark->bits);
    d.insertItem("daily_task", mark->daily_task);
    d.insertItem("food", mark->food);
    d.insertItem("npc_output", mark->npc_output);
    d.insertItem("yellow", mark->yellow);
    d.insertItem("login_days", mark->login_days);
    return d.getDescription();
}

void CUserdata::setSystemRewardJsonData(const char* json) {
    cs::DictPtr reward = parse(json, "system reward data");
    // Text that is not JSON leaves the kept reward text as it was.
    if (reward) m_strSystemReward = reward->getDescription();
}

// Stored as given, without parsing, unlike the other setters; null stores empty text.
void CUserdata::setChallengeTowerJsonData(const char* text) { m_strTower = text ? text : ""; }

// --- server list ------------------------------------------------------------

bool CUserdata::GetServerList() { return m_serverList.fetchAddress(formatGetServerListUrl()); }

bool CUserdata::parseServerListData(const std::string& body) { return m_serverList.parseServerListData(body); }

void CUserdata::parseServerListByJson(cs::CSJsonDictionary* reply) { m_serverList.parseServerListByJson(reply); }

void CUserdata::InitServerMap(int key, const std::string& name, const std::string& host, int id, int status) {
    m_serverList.InitServerMap(key, name, host, id, status);
}

std::string CUserdata::getExchangeCDKey(const char* code) {
    // A null code is sent as empty text; the uid is the one from the last login data, or 0 after
    // ReLoadClearData.
    return m_serverList.exchangeGiftCode(code ? code : "", m_nUserId);
}
