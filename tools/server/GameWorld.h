#pragma once
// The game rules of the local server: accounts and login keys, the player
// state that the login reply carries, and every act the client sends
// (farm, daily task, gold mine, formation, replays, chat, news), each applied to
// the player's state inside one store transaction.
//
// A request either succeeds (code 0, its changes committed) or fails with
// a non-zero code and a "desc" that says why (nothing committed):
//
//   | code | meaning                                                          |
//   |------|------------------------------------------------------------------|
//   | 0    | done                                                             |
//   | 1    | refused by the game rules (not enough gold, no tries left ...)   |
//   | 3    | malformed request (form, arguments, signature)                   |
//   | 4    | the login key is unknown or stale: log in again                  |
//   | 5    | unknown act or mod                                               |
//   | 6    | request body larger than 2 MB                                    |
//   | 7    | server error (database)                                          |
//
// Threads: any thread; the store serialises the transactions.

#include <json/value.h>

#include <functional>
#include <map>
#include <string>

#include "BattleEngine.h"
#include "FormCodec.h"

namespace localserver {

class PlayerStore;
class SampleTables;
struct StoredBattle;

enum ReplyCode {
    kCodeOk = 0,
    kCodeRefused = 1,
    kCodeBadRequest = 3,
    kCodeRelogin = 4,
    kCodeUnknownAct = 5,
    kCodeTooLarge = 6,
    kCodeServerError = 7,
};

// A reply with a non-zero code and its reason.
Json::Value errorReply(int code, const std::string& desc);

class GameWorld {
public:
    typedef std::function<long long()> Clock;

    // The addresses the login replies hand out (the server's own).
    struct Addresses {
        std::string base;  // "https://127.0.0.1:port"
    };

    GameWorld(const SampleTables& tables, PlayerStore& store, const std::string& secret);

    void setAddresses(const Addresses& a) { m_addresses = a; }
    // Seconds since 1970; time() unless a test sets another clock.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    long long now() const { return m_clock(); }

    // Creates the guard accounts and their gold-mine pits once per database.
    bool seed(std::string& error);

    // The open id the server lists for an account name.
    std::string openIdFor(const std::string& name) const;
    // The channel token the stand-in account service issues for a user id:
    // MD5 hex of "<secret>|token|<user id>".
    std::string channelTokenFor(const std::string& userId) const;

    // GET endpoints; query values already decoded.
    Json::Value verify(const std::map<std::string, std::string>& query);
    Json::Value serverList(const std::map<std::string, std::string>& query);
    Json::Value loginQuery(const std::map<std::string, std::string>& query);
    Json::Value giftCode(const std::map<std::string, std::string>& query);
    Json::Value feedback(const std::map<std::string, std::string>& query);

    // A signed game request (already parsed): checks signature and login
    // key, runs the act and answers the full reply (code, act, mod,
    // serverTime, badges, data).
    Json::Value handle(const SignedRequest& request);

    // The version data that verify replies carry ("version" member).
    void setVersionData(const std::string& json) { m_versionData = json; }

private:
    struct Session {
        int uid = 0;
        std::string name;
        Json::Value state;
        Json::Value args;
        long long now = 0;
        std::string desc;  // reason of a refusal
        Json::Value extra;  // top-level members besides data (chat "args")
    };
    typedef int (GameWorld::*Act)(Session&, Json::Value& data);

    const Act* findAct(const std::string& mod, const std::string& act) const;
    Json::Value serverListReply(const std::string& name);
    Json::Value newPlayerState(const std::string& name, long long now) const;
    void rollDay(Json::Value& state, long long now) const;
    Json::Value badges(const Json::Value& state) const;

    // Acts (GameWorld.cpp).
    int actLogin(Session& s, Json::Value& data);
    int actHarvest(Session& s, Json::Value& data);
    int actDailyTask(Session& s, Json::Value& data);
    int actMinePrompt(Session& s, Json::Value& data);
    int actSaveTeam(Session& s, Json::Value& data);
    int actReplay(Session& s, Json::Value& data);
    int actWorldChat(Session& s, Json::Value& data);
    int actLegionChat(Session& s, Json::Value& data);
    int actHeadline(Session& s, Json::Value& data);
    int actRedBag(Session& s, Json::Value& data);
    int actNews(Session& s, Json::Value& data);
    Json::Value battleNews(const StoredBattle& battle, int uid);
    int chat(Session& s, const char* channel, int speakerId);

    // Gold mine (GoldMine.cpp).
    int actMineGet(Session& s, Json::Value& data);
    int actMineOccupy(Session& s, Json::Value& data);
    int actMineOccupyRand(Session& s, Json::Value& data);
    int actMineLeave(Session& s, Json::Value& data);
    int takePit(Session& s, int page, int pos, bool useCash, bool occupy, Json::Value& data);
    bool chargeTry(Session& s, bool useCash, int& cashSpent);
    void settleMines(Session& s);
    int pitHourly(int page, int ownerLevel) const;
    long long pitGathered(int page, int ownerLevel, long long since, long long now) const;
    long long holdSeconds() const;
    void fillMineData(Session& s, int page, Json::Value& data);
    Json::Value pageMines(int page);
    Json::Value freeCounts();
    // The battle team of an account: its formation, or a guard's monsters.
    BattleTeam teamOf(const std::string& name, const Json::Value& state) const;

    int playerLevel(const Json::Value& state) const;
    // A player's head picture: a unit id as text (the first hero of its
    // roster), "" for a guard.
    std::string headPicture(const Json::Value& state) const;

    const SampleTables& m_tables;
    PlayerStore& m_store;
    std::string m_secret;
    Addresses m_addresses;
    Clock m_clock;
    std::string m_versionData;
};

}  // namespace localserver
