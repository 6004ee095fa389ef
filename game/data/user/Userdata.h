#pragma once
// The player data that belongs to no player-state object: the dispatcher
// of the game-login reply (its "data" members go, in a fixed order, to the
// self object, the heroes, equipment and item stacks, the team lists and
// the texts kept here for the scripts), the server list with the
// blocking server-list and gift-code GETs, and the server clock that game
// timers and the day check read.
//
// Ownership: every member dictionary taken from a reply is released once
// it has been applied; the reply itself stays with the caller.
// Main thread only.
#include <map>
#include <string>
#include <vector>

#include "data/user/ServerClock.h"
#include "data/user/ServerList.h"

namespace cs {
class CSJsonDictionary;
}

class CUserdata {
public:
    // A one-shot script handler for one member of the login data.
    struct Processor {
        std::string name;
        int handler = 0;
    };

    // Created on first use, kept for the process; made, it answers the
    // player-state objects' questions (data/object/ObjectPlayer.h).
    static CUserdata* GetInst();

    // The user-data walk over the reply's "data" object. A reply without
    // one changes nothing and keeps the queued processors. The self object
    // must exist beforehand (the login flow creates it).
    void ParseJsonUserData(cs::CSJsonDictionary* reply);
    // Clears, before a new login reply: user id, farm timer, server opening
    // time, the team list and the server clock. The back team, the kept
    // texts, the server list and the processors stay.
    void ReLoadClearData();

    // Queues a handler that receives the styled JSON text of the named
    // member at the next user-data walk, once; its id is released after
    // that walk whether or not the member came.
    void registerLoginUserProcessor(const char* name, int handler);
    // Queues into a second list that no walk dispatches: the login data's
    // "duplicate" member is dropped. The handlers stay registered.
    void registerDuplicateProcessor(const char* name, int handler);

    // Creates or refreshes one hero from its record (borrowed), then has
    // the scripts refresh the hero alerts. A record without an id is
    // skipped with one log line.
    void ParseRoleDataEx(cs::CSJsonDictionary* hero);
    // Hands the login data's "legion" member (borrowed) to the scripts'
    // setLegionDataAPI as JSON text. Null does nothing.
    void ParseLegionData(cs::CSJsonDictionary* legion);

    // Kept texts for the scripts. The setters take JSON text; a text that
    // is not JSON changes nothing. The getters answer "" until set.
    void setSignInJsonData(const char* json);
    std::string getSignInJsonData() const { return m_strSign; }
    void setLoginJsonData(const char* json);
    std::string getLoginJsonData() const { return m_strLogin; }
    // Applies a mark record to the self object (no text is kept).
    void setMarkJsonData(const char* json);
    // The self object's mark record as JSON text; "" without one.
    std::string getMarkJsonData();
    void setSystemRewardJsonData(const char* json);
    std::string getSystemRewardJsonData() const { return m_strSystemReward; }
    // Kept exactly as given, JSON or not.
    void setChallengeTowerJsonData(const char* text);
    std::string getChallengeTowerJsonData() const { return m_strTower; }

    // The blocking server-list GET for the stored account name ("userID")
    // at the server-list address of platform 2. False, changing nothing,
    // when the transfer fails, the status is not 200 or the body is not JSON.
    bool GetServerList();
    // Applies a server-list body; false (nothing changed) when it is not JSON.
    bool parseServerListData(const std::string& body);
    // Applies a server-list or verify reply (keys at its top level).
    void parseServerListByJson(cs::CSJsonDictionary* reply);
    // Inserts one server unless the key is known.
    void InitServerMap(int key, const std::string& name, const std::string& host, int id, int status);
    const ServerMap& GetServerMap() const { return m_serverList.GetServerMap(); }
    // Forgets every server (tests: the map otherwise only grows).
    void ClearServerMap() { m_serverList.clear(); }
    // The blocking gift-code GET; the reply body or "" on failure.
    std::string getExchangeCDKey(const char* code);

    // The server clock: advanced by the frame time, one second per frame
    // at most; restarted by replies.
    void incTick(float dt) { m_clock.incTick(dt); }
    void reTick() { m_clock.reTick(); }
    // Whole seconds since 1970 (UTC); 0 until a reply sets it.
    int getServerTime() const { return m_clock.seconds(); }
    // Sets the whole seconds and restarts the fraction.
    void setServerTime(int seconds);
    // "server_open_time"."time".
    int getServerOpenTime() const { return m_nServerOpenTime; }
    void setServerOpenTime(int time) { m_nServerOpenTime = time; }
    // Date digits (YYYYMMDD, device local time) of the server clock and of
    // the server's opening time.
    int getCurrentDateDigital() const;
    int getServerDateDigital() const;
    // "farm"."timer"; the harvest reply sets it again.
    int getFarmTime() const { return m_nFarmTime; }
    void setFarmTime(int timer) { m_nFarmTime = timer; }
    // "_id" of the login data; 0 until a login reply is applied.
    int getUserId() const { return m_nUserId; }

    // Hero ids of the formation in slot order (0 = empty slot).
    std::vector<unsigned int>& GetTeamList() { return m_vecTeam; }
    // Whether a hero id is in the team list (never true for ids below 1).
    bool isInTeam(int heroId) const;
    // "back_team": slot key -> helper hero id.
    std::map<int, int>& GetBackTeamMap() { return m_mapBackTeam; }
    // Whether a hero id is one of the helpers (never true for ids below 1).
    bool isHelper(int heroId) const;

    // Releases the handler ids of both processor lists and empties them
    // (tests: the lists otherwise outlive every login).
    void ClearProcessors();
    const std::vector<Processor>& GetLoginUserProcessors() const { return m_vecLoginProcessors; }
    const std::vector<Processor>& GetDuplicateProcessors() const { return m_vecDuplicateProcessors; }

private:
    CUserdata() = default;
    ~CUserdata() = delete;
    CUserdata(const CUserdata&) = delete;
    CUserdata& operator=(const CUserdata&) = delete;

    // Steps of the user-data walk.
    void invokeNotification(const cs::CSJsonDictionary& data);
    void parseEquips(cs::CSJsonDictionary* equips);
    void ParseRoleData(cs::CSJsonDictionary* roles);
    void parseRoleCards(cs::CSJsonDictionary* cards);
    void parseTeam(cs::CSJsonDictionary* team);
    void parseBackTeam(cs::CSJsonDictionary* backTeam);
    void parseInventory(cs::CSJsonDictionary* inventory);

    int m_nUserId = 0;
    int m_nFarmTime = 0;
    std::vector<unsigned int> m_vecTeam;
    std::map<int, int> m_mapBackTeam;
    ServerClock m_clock;
    int m_nServerOpenTime = 0;
    std::string m_strSign;
    std::string m_strLogin;
    std::string m_strSystemReward;
    std::string m_strTower;
    CServerList m_serverList;
    std::vector<Processor> m_vecLoginProcessors;
    std::vector<Processor> m_vecDuplicateProcessors;
};
