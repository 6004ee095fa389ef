/*
 * Game logic of the local server, which turns client requests into JSON replies backed by a
 * PlayerStore. seed runs once in a transaction and stores the gold-mine guard accounts and their
 * pits. The query endpoints come first: serverList or verify hand out an openid derived from the
 * secret and the name, and loginQuery checks that openid, creates the account on first use and
 * issues the auth key and time. handle then takes each signed request. It checks the signature and
 * finds the act in a static table. It loads the player's state inside a transaction, rolls daily
 * counters, runs the act on a shared Session and saves the state only when the act returns
 * kCodeOk.
 */
#include "GameWorld.h"

#include <openssl/rand.h>

#include <algorithm>
#include <ctime>
#include <set>

#include "PlayerStore.h"
#include "SampleTables.h"

namespace localserver {

namespace {

// actHarvest refuses while fewer seconds than this have passed since the farm timer.
const int kFarmSeconds = 361;     // the client sends a harvest from 361 s on
// Adding eight hours before dividing by 86400 moves the day boundary to 16:00 UTC. For example, t
// = 57600 gives day (57600 + 28800) / 86400 = 1.
const int kDayOffset = 8 * 3600;  // days turn at midnight of the game's clock (UTC+8)
const size_t kMaxNameBytes = 64;
const size_t kMaxChatBytes = 300;
const int kNewsLines = 50;   // chat lines per news reply
const int kNewsBattles = 20;  // battle news items per news reply

// The JSON member names of the nine formation slots, indexed by slot number.
const char* const kSlots[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};

struct GiftCode {
    const char* code;
    const char* kind;  // award kind of the client's award lists
    const char* what;  // currency name, or the item id
    int count;
};
// One code may have several rows. giftCode applies every row whose code matches, so "WELCOME"
// grants both gold and cash.
const GiftCode kGiftCodes[] = {
    {"WELCOME", "user", "gold", 1000},
    {"WELCOME", "user", "cash", 50},
    {"SPEAKERS", "material", "38", 5},
    {"SPEAKERS", "material", "39", 1},
};

// For example, 8 random bytes give 16 hex digits and 16 bytes give all 32 digits of the MD5 hex.
std::string randomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(&raw[0]), static_cast<int>(bytes));
    return md5Hex(raw).substr(0, bytes * 2);
}

// A missing or non-string argument reads as empty, and callers treat empty as absent.
std::string textArg(const Json::Value& args, const char* key) {
    const Json::Value& v = args[key];
    return v.isString() ? v.asString() : std::string();
}

std::string queryValue(const std::map<std::string, std::string>& q, const char* key) {
    auto it = q.find(key);
    return it == q.end() ? std::string() : it->second;
}

// A "user" award names its currency as text, such as ["user","gold",1000]. Other kinds carry a
// numeric id, such as ["material",38,5].
Json::Value award(const char* kind, const char* what, int count) {
    Json::Value a(Json::arrayValue);
    a.append(kind);
    if (std::string(kind) == "user") {
        a.append(what);
    } else {
        a.append(std::atoi(what));
    }
    a.append(count);
    return a;
}

}  // namespace

Json::Value errorReply(int code, const std::string& desc) {
    Json::Value reply;
    reply["code"] = code;
    reply["desc"] = desc;
    return reply;
}

GameWorld::GameWorld(const SampleTables& tables, PlayerStore& store, const std::string& secret)
    : m_tables(tables), m_store(store), m_secret(secret), m_clock([] { return static_cast<long long>(time(nullptr)); }) {}

// The same name always yields the same openid under one secret. loginQuery can therefore check an
// openid by recomputing it, without storing it.
std::string GameWorld::openIdFor(const std::string& name) const { return md5Hex(m_secret + "|openid|" + name); }

// verify recomputes this and compares it with the token in the query.
std::string GameWorld::channelTokenFor(const std::string& userId) const {
    return md5Hex(m_secret + "|token|" + userId);
}

int GameWorld::playerLevel(const Json::Value& state) const {
    // Never below 1, so level-table lookups get a valid level even when the state has none.
    return std::max(1, state["status"]["level"].asInt());
}

// The lowest hero id of the roster: Rowan (1) for every new player, the
// hero whose picture the city frame shows. The client finds the picture
// by the id (the hero card of that id, else the monster of that id).
// Guards have no head picture.
std::string GameWorld::headPicture(const Json::Value& state) const {
    if (state.isMember("guards") || !state["role"].isObject()) return "";
    int lowest = 0;
    for (const std::string& key : state["role"].getMemberNames()) {
        const Json::Value& role = state["role"][key];
        // Roles that are not objects, or whose id is not an int, count as 0 and are skipped.
        const int id = role.isObject() && role["id"].isInt() ? role["id"].asInt() : 0;
        if (id > 0 && (lowest == 0 || id < lowest)) lowest = id;
    }
    return lowest > 0 ? std::to_string(lowest) : "";
}

// --- accounts and login ------------------------------------------------------------

bool GameWorld::seed(std::string& error) {
    // The whole seeding runs in one transaction. Any failed step returns false, and the "seeded"
    // mark makes later calls return at once.
    bool ok = m_store.transact([this] {
        if (m_store.meta("seeded") == "1") return true;
        const long long t = now();
        // Three monster ids per guard captain, one row per captain.
        const int guards[][3] = {{10001, 10002, 10004}, {10003, 10001, 10005}, {10002, 10004, 10005},
                                 {10006, 10003, 10004}, {10007, 10002, 10008}, {10006, 10007, 10008}};
        int n = 0;
        for (const auto& monsters : guards) {
            const std::string name = "Guard Captain " + std::to_string(++n);
            int uid = m_store.createAccount(name, true);
            if (uid == 0) return false;
            Json::Value state;
            state["name"] = name;
            // The n-th captain gets level 5 + 5n, so the levels run from 10 to 35.
            state["status"]["level"] = 5 + 5 * n;
            // Monsters go to slots 1, 4 and 7, the middle column of the 3x3 grid.
            for (int k = 0; k < 3; ++k) state["guards"][kSlots[k * 3 + 1]] = monsters[k];
            // Home pits spread over the ten pages; a guard goes back to a
            // home pit whenever it is free (settleMines).
            for (int page = 1; page <= 10; ++page) {
                // For n = 1, pages 2, 5 and 8 are kept at position 6. For n = 2, pages 1, 4, 7 and
                // 10 are kept at position 10.
                if ((page + n) % 3 != 0) continue;
                const int pos = 2 + 4 * (n % 3);
                Json::Value home(Json::arrayValue);
                home.append(page);
                home.append(pos);
                state["home"].append(home);
                // The captured time is staggered, so each captain appears to have held its pits
                // for a different span.
                if (!m_store.setPit(Pit{page, pos, uid, t - 600 * n})) return false;
            }
            if (!m_store.savePlayer(uid, state)) return false;
        }
        // "opened" is the server-open time that actLogin reports.
        return m_store.setMeta("seeded", "1") && m_store.setMeta("opened", std::to_string(t));
    });
    if (!ok) error = "could not seed the gold-mine guards into the database";
    return ok;
}

Json::Value GameWorld::serverListReply(const std::string& name) {
    Json::Value reply;
    reply["code"] = 0;
    reply["bulletin"] = "";
    reply["openid"] = openIdFor(name);
    reply["openkey"] = randomHex(8);
    reply["cdkey"] = m_addresses.base + "/cdkey";
    reply["feedback"] = m_addresses.base + "/feedback";
    reply["white"] = 0;
    reply["roll"] = 0;
    if (!m_versionData.empty()) reply["version"] = m_versionData;
    // One game behind three entries, so the server list shows each mark:
    // open, down for maintenance and new (the default choice: highest id).
    struct Listed {
        int id;
        const char* name;
        int status;
    };
    const Listed listed[] = {{1, "Local Realm", 1}, {2, "Quiet Realm", 0}, {3, "Sunrise Realm", 2}};
    for (const Listed& entry : listed) {
        Json::Value server;
        server["id"] = entry.id;
        server["name"] = entry.name;
        server["host"] = m_addresses.base + "/login";
        server["status"] = entry.status;
        reply["server_list"].append(server);
    }
    return reply;
}

Json::Value GameWorld::verify(const std::map<std::string, std::string>& query) {
    const std::string user = queryValue(query, "uid");
    const std::string token = queryValue(query, "token");
    // The uid is checked first so the token comparison never runs on an empty or overlong name.
    if (user.empty() || user.size() > kMaxNameBytes) return errorReply(kCodeBadRequest, "uid is missing or too long");
    if (token != channelTokenFor(user)) return errorReply(kCodeRefused, "the channel token does not match the uid");
    return serverListReply(user);
}

Json::Value GameWorld::serverList(const std::map<std::string, std::string>& query) {
    const std::string name = queryValue(query, "name");
    if (name.empty() || name.size() > kMaxNameBytes) return errorReply(kCodeBadRequest, "name is missing or too long");
    return serverListReply(name);
}

Json::Value GameWorld::loginQuery(const std::map<std::string, std::string>& query) {
    const std::string name = queryValue(query, "name");
    // The act is checked before anything else, so a malformed query never reaches the store.
    if (queryValue(query, "act") != "login") return errorReply(kCodeBadRequest, "act must be \"login\"");
    if (name.empty() || name.size() > kMaxNameBytes) return errorReply(kCodeBadRequest, "name is missing or too long");
    // The openid must be the one serverList or verify gave out for this exact name.
    if (queryValue(query, "openid") != openIdFor(name))
        return errorReply(kCodeRefused, "openid does not belong to this name; fetch the server list again");
    Json::Value data;
    const long long t = now();
    // On the first login the account and its starting state are created in the same transaction as
    // the auth key. A bot account makes the whole login fail.
    bool ok = m_store.transact([&] {
        Account account;
        if (!m_store.accountByName(name, account)) {
            account.uid = m_store.createAccount(name, false);
            if (account.uid == 0 || !m_store.savePlayer(account.uid, newPlayerState(name, t))) return false;
        } else if (account.bot) {
            return false;
        }
        // A fresh key on each login. handle compares it, together with auth_time, against every
        // signed request.
        const std::string key = randomHex(16);
        if (!m_store.setAuth(account.uid, key, static_cast<unsigned long long>(t))) return false;
        data["auth_key"] = key;
        data["auth_time"] = Json::UInt64(t);
        data["game_server"] = m_addresses.base + "/game";
        data["uid"] = account.uid;
        return true;
    });
    if (!ok) return errorReply(kCodeRefused, "this account name cannot log in");
    Json::Value reply;
    reply["code"] = 0;
    reply["data"] = data;
    return reply;
}

Json::Value GameWorld::giftCode(const std::map<std::string, std::string>& query) {
    const std::string code = queryValue(query, "cdkey");
    long long uid = 0;
    // uid must be 1..2147483647, so the later int casts keep its value.
    if (!parseDecimal(queryValue(query, "uid"), 1, 2147483647LL, uid))
        return errorReply(kCodeBadRequest, "uid must be a positive number");
    Json::Value awards(Json::arrayValue);
    std::string desc = "unknown gift code";
    bool ok = m_store.transact([&] {
        Json::Value state;
        // Guard accounts have a "guards" member and are refused like missing players.
        if (!m_store.loadPlayer(static_cast<int>(uid), state) || state.isMember("guards")) {
            desc = "no player with this uid";
            return false;
        }
        for (const GiftCode& g : kGiftCodes) {
            if (code != g.code) continue;
            if (std::string(g.kind) == "user") {
                state["status"][g.what] = state["status"][g.what].asInt() + g.count;
            } else {
                Json::Value& stack = state["inventory"]["material"][g.what];
                stack = stack.asInt() + g.count;
            }
            awards.append(award(g.kind, g.what, g.count));
        }
        // No matching row means an unknown code, and desc keeps its first text.
        if (awards.empty()) return false;
        // When the code was already used, false is returned before savePlayer, so the currency and
        // material added above are never saved.
        if (!m_store.markGiftUsed(static_cast<int>(uid), code)) {
            desc = "this gift code was used already";
            return false;
        }
        return m_store.savePlayer(static_cast<int>(uid), state);
    });
    if (!ok) return errorReply(kCodeRefused, desc);
    Json::Value reply;
    reply["code"] = 0;
    reply["data"]["awards"] = awards;
    return reply;
}

Json::Value GameWorld::feedback(const std::map<std::string, std::string>& query) {
    long long sid = 0;
    if (!parseDecimal(queryValue(query, "sid"), 0, 2147483647LL, sid))
        return errorReply(kCodeBadRequest, "sid must be a number");
    std::string content = queryValue(query, "content"), text;
    // One pair of surrounding double quotes is removed, and the inside is decoded as Base64.
    if (content.size() >= 2 && content.front() == '"' && content.back() == '"')
        content = content.substr(1, content.size() - 2);
    if (content.empty() || !base64Decode(content, text))
        return errorReply(kCodeBadRequest, "content must be the quoted Base64 of the text");
    const std::string openid = queryValue(query, "openid");
    const long long t = now();
    if (!m_store.transact([&] { return m_store.addFeedback(static_cast<int>(sid), openid, text, t); }))
        return errorReply(kCodeServerError, "the feedback could not be stored");
    Json::Value reply;
    reply["code"] = 0;
    return reply;
}

// --- the player's state --------------------------------------------------------------

Json::Value GameWorld::newPlayerState(const std::string& name, long long t) const {
    Json::Value s;
    s["name"] = name;
    s["create"] = Json::Int64(t);
    Json::Value& status = s["status"];
    status["level"] = 5, status["xp"] = 0, status["gold"] = 5000, status["cash"] = 200, status["vip"] = 0;
    status["food"] = 100, status["honor"] = 0, status["soul"] = 0, status["coin"] = 0, status["star"] = 0;
    Json::Value& mark = s["mark"];
    mark["tutorial"] = 10, mark["tutorial_open"] = 1, mark["day"] = 1, mark["logins"] = 0, mark["bits"] = 0;
    mark["daily_task"] = 0, mark["food"] = 0, mark["npc_output"] = 0, mark["yellow"] = 0, mark["login_days"] = 0;
    mark["first_login"] = 0;
    // Four heroes of the sample tables on the grid, melee in front.
    const int heroes[][2] = {{1, 0}, {3, 1}, {7, 6}, {9, 7}};
    for (int slot = 0; slot < 9; ++slot) s["team"][kSlots[slot]] = 0;
    for (const auto& h : heroes) {
        // A hero missing from the tables is left out, and its slot stays 0.
        if (!m_tables.hero(h[0])) continue;
        Json::Value& role = s["role"][std::to_string(h[0])];
        role["id"] = h[0], role["level"] = 5, role["xp"] = 0, role["soldier_level"] = 1, role["skill"] = 1;
        role["grouth"] = 0, role["awake"] = 0;
        s["team"][kSlots[h[1]]] = h[0];
    }
    // Equipment ids start at 501, and at most three pieces are given.
    int equipId = 501;
    for (const auto& e : m_tables.equipSlots()) {
        if (equipId > 503) break;
        Json::Value& item = s["equips"][std::to_string(equipId)];
        item["id"] = e.first, item["role"] = 0, item["strength"] = 0;
        ++equipId;
    }
    // The next free equipment id, for example 504 after three pieces.
    s["next_equip"] = equipId;
    // Material ids of 38 and above start with 3 units, the rest with 5.
    for (int id : m_tables.materialIds()) s["inventory"]["material"][std::to_string(id)] = id >= 38 ? 3 : 5;
    if (!m_tables.gemIds().empty()) s["inventory"]["gem"][std::to_string(m_tables.gemIds().front())] = 2;
    s["role_card"]["2"] = 1;
    s["farm"]["timer"] = Json::Int64(t);
    Json::Value& mine = s["mine"];
    mine["occupied"] = 0, mine["cash_occ"] = 0, mine["cash"] = 0, mine["count_day"] = 0;
    mine["occupying"]["id"] = 0, mine["occupying"]["level"] = 0, mine["occupying"]["pos"] = 0;
    s["day"] = Json::Int64((t + kDayOffset) / 86400);
    s["task_score"] = 0;
    return s;
}

// Daily counters start again on a new day of the game's clock.
void GameWorld::rollDay(Json::Value& state, long long t) const {
    // Compares day numbers of the game's clock, so the counters reset at most once per day however
    // often it is called.
    const long long day = (t + kDayOffset) / 86400;
    if (state["day"].asInt64() == day) return;
    state["day"] = Json::Int64(day);
    state["mine"]["occupied"] = 0;
    state["mine"]["cash_occ"] = 0;
    state["mine"]["count_day"] = 0;
    state["task_score"] = 0;
    state["mark"]["login_days"] = state["mark"]["login_days"].asInt() + 1;
}

Json::Value GameWorld::badges(const Json::Value& state) const {
    Json::Value b;
    b["have_gift"] = 0;
    b["have_hung"] = 0;
    b["finished_seven"] = 0;
    // 100 points, which is ten harvests at 10 each, sets the task badge. actHarvest caps the score
    // at 120.
    b["finished_task"] = state["task_score"].asInt() >= 100 ? 1 : 0;
    return b;
}

BattleTeam GameWorld::teamOf(const std::string& name, const Json::Value& state) const {
    BattleTeam team;
    team.name = name;
    int bestAttack = -1;
    // Guards fight with the monster ids in their slots. Players fight with the hero that their
    // team slot names. Slots whose fighter cannot be built stay empty.
    for (int slot = 0; slot < 9; ++slot) {
        Fighter f;
        if (state.isMember("guards")) {
            if (!monsterFighter(m_tables, state["guards"][kSlots[slot]].asInt(), f)) continue;
        } else {
            const Json::Value& role = state["role"][std::to_string(state["team"][kSlots[slot]].asInt())];
            if (!role.isObject() ||
                !heroFighter(m_tables, role["id"].asInt(), role["level"].asInt(), role["skill"].asInt(), f))
                continue;
        }
        team.slots[slot] = f;
        // The strictly greater test lets the earliest slot win a tie for the highest attack, and
        // that fighter's unit id becomes the head picture.
        if (f.attack > bestAttack) bestAttack = f.attack, team.headpic = std::to_string(f.unitId);
    }
    return team;
}

// --- dispatch ----------------------------------------------------------------------------

const GameWorld::Act* GameWorld::findAct(const std::string& mod, const std::string& act) const {
    // Built once. Each entry is a member-function pointer that handle calls on this object.
    static const std::map<std::pair<std::string, std::string>, Act> kActs = {
        {{"user", "login"}, &GameWorld::actLogin},
        {{"farm", "harvest"}, &GameWorld::actHarvest},
        {{"task", "get_dailytask"}, &GameWorld::actDailyTask},
        {{"mine", "get_prompt"}, &GameWorld::actMinePrompt},
        {{"mine", "get"}, &GameWorld::actMineGet},
        {{"mine", "occupy"}, &GameWorld::actMineOccupy},
        {{"mine", "occupy_rand"}, &GameWorld::actMineOccupyRand},
        {{"mine", "leave"}, &GameWorld::actMineLeave},
        {{"battle", "save_team"}, &GameWorld::actSaveTeam},
        {{"replay", "get"}, &GameWorld::actReplay},
        {{"message", "im"}, &GameWorld::actWorldChat},
        {{"message", "legiontalk"}, &GameWorld::actLegionChat},
        {{"message", "headline"}, &GameWorld::actHeadline},
        {{"redbag", "open_chat_bag"}, &GameWorld::actRedBag},
        {{"message", "news"}, &GameWorld::actNews},
    };
    auto it = kActs.find(std::make_pair(mod, act));
    return it == kActs.end() ? nullptr : &it->second;
}

Json::Value GameWorld::handle(const SignedRequest& request) {
    Json::Value reply;
    // The signature is checked before the store is touched, so an unsigned request costs no
    // transaction.
    if (request.sig != requestSignature(m_secret, request.uid, request.stime)) {
        reply = errorReply(kCodeBadRequest, "bad signature: sign with the deployment's request secret");
    } else if (const Act* act = findAct(request.mod, request.act)) {
        Session s;
        s.uid = request.uid;
        s.args = request.args;
        s.now = now();
        int code = kCodeServerError;
        Json::Value data(Json::objectValue);
        bool committed = m_store.transact([&] {
            Account account;
            // The key and time must match the ones the latest login stored. A bot or a
            // never-logged-in account fails as well. All of these ask the client to log in again.
            if (!m_store.accountByUid(request.uid, account) || account.bot || account.authKey.empty() ||
                account.authKey != request.authKey || account.authTime != request.authTime) {
                code = kCodeRelogin;
                s.desc = "the login key is not the current one: log in again";
                return false;
            }
            s.name = account.name;
            if (!m_store.loadPlayer(s.uid, s.state)) return false;
            rollDay(s.state, s.now);
            // rollDay runs before the act, so every act sees the current day's counters.
            code = (this->*(*act))(s, data);
            // savePlayer runs only after kCodeOk. A refused act therefore writes none of its
            // changes to the state.
            return code == kCodeOk && m_store.savePlayer(s.uid, s.state);
        });
        // The act succeeded but the transaction did not commit, because of a failed save or a
        // store error. The reply must not claim success.
        if (!committed && code == kCodeOk) code = kCodeServerError, s.desc = "the database refused the change";
        if (code != kCodeOk) {
            reply = errorReply(code, s.desc);
        } else {
            reply["code"] = 0;
            reply["data"] = data;
            // Acts put top-level reply members in extra, such as chat's echoed "args". The badges
            // follow and win on a clash.
            for (const std::string& key : s.extra.getMemberNames()) reply[key] = s.extra[key];
            Json::Value b = badges(s.state);
            for (const std::string& key : b.getMemberNames()) reply[key] = b[key];
        }
    } else {
        reply = errorReply(kCodeUnknownAct,
                           "unknown act \"" + request.act + "\" of mod \"" + request.mod + "\"");
    }
    // Every reply, including errors and unknown acts, carries act, mod and the server time.
    reply["act"] = request.act;
    reply["mod"] = request.mod;
    reply["serverTime"] = Json::Int64(now());
    return reply;
}

// --- acts ------------------------------------------------------------------------------------

int GameWorld::actLogin(Session& s, Json::Value& data) {
    // Settling the mines first makes the mine state copied below current.
    settleMines(s);
    Json::Value& st = s.state;
    st["mark"]["logins"] = st["mark"]["logins"].asInt() + 1;
    static const char* const kCopied[] = {"mark", "status", "equips", "role", "role_card", "team", "inventory", "farm",
                                          "mine"};
    for (const char* key : kCopied) data[key] = st[key];
    data["_id"] = s.uid;
    data["info"]["un"] = st["name"];
    const std::string head = textArg(s.args, "headpic");
    // A "headpic" sent by the client takes priority over the one derived from the roster.
    data["info"]["headpic"] = head.empty() ? headPicture(st) : head;
    data["info"]["create"] = st["create"];
    data["role_train"] = Json::Value(Json::objectValue);
    data["equip_bag"]["size"] = 50;
    data["equip_bag"]["expand"] = 0;
    data["tavern"]["comm_free"] = 1;
    data["back_team"] = Json::Value(Json::objectValue);
    data["activity"]["paid"] = 0;
    data["sign"]["first"] = 0;
    data["sign"]["count"] = st["mark"]["login_days"].asInt();
    // An unset "opened" value parses as 0.
    data["server_open_time"]["time"] = Json::Int64(std::atoll(m_store.meta("opened").c_str()));
    data["login"]["count"] = st["mark"]["logins"];
    data["system_reward"] = Json::Value(Json::objectValue);
    return kCodeOk;
}

int GameWorld::actHarvest(Session& s, Json::Value& data) {
    Json::Value& st = s.state;
    const long long elapsed = s.now - st["farm"]["timer"].asInt64();
    if (elapsed < kFarmSeconds) {
        s.desc = "the farm is not ready yet";
        return kCodeRefused;
    }
    const LevelRow& level = m_tables.level(playerLevel(st));
    // For example, with foodPerHour 120 and 1800 s elapsed, the player gets 60 food, up to the
    // level's foodCap.
    const long long food = std::min<long long>(level.foodCap, level.foodPerHour * elapsed / 3600);
    st["status"]["food"] = Json::Int64(st["status"]["food"].asInt64() + food);
    st["farm"]["timer"] = Json::Int64(s.now);
    // Each harvest adds 10 task points, and the total stops at 120.
    st["task_score"] = std::min(120, st["task_score"].asInt() + 10);
    data["food"] = Json::Int64(food);
    data["timer"] = Json::Int64(s.now);
    return kCodeOk;
}

int GameWorld::actDailyTask(Session& s, Json::Value& data) {
    data["got_score"] = s.state["task_score"].asInt();
    // Records the current score, which rollDay resets on a new day.
    s.state["mark"]["daily_task"] = s.state["task_score"];
    return kCodeOk;
}

int GameWorld::actMinePrompt(Session& s, Json::Value& data) {
    const Json::Value& occupying = s.state["mine"]["occupying"];
    Pit pit;
    // A position below 1 means nothing is held. The stored pit must also still name this player as
    // owner, since another player may have taken it.
    if (occupying["pos"].asInt() < 1 || !m_store.pit(occupying["id"].asInt(), occupying["pos"].asInt(), pit) ||
        pit.owner != s.uid) {
        s.desc = "you hold no pit";
        return kCodeRefused;
    }
    // True once the pit has been held for the hold time.
    data["harvest"] = s.now - pit.since >= holdSeconds();
    data["occopy_time"] = Json::Int64(pit.since);
    return kCodeOk;
}

int GameWorld::actSaveTeam(Session& s, Json::Value& data) {
    // Validation runs in full before anything is written. The order is: member names, then each
    // value being null or int, then ownership and repeats, then the fighter count. For example,
    // {"0":1,"4":1} is refused as placed twice.
    const Json::Value& team = s.args["team"];
    if (!team.isObject()) {
        s.desc = "arguments need a \"team\" object of slots \"0\" to \"8\"";
        return kCodeBadRequest;
    }
    for (const std::string& member : team.getMemberNames()) {
        if (member.size() != 1 || member[0] < '0' || member[0] > '8') {
            s.desc = "\"" + member + "\" is not a slot of \"team\" (\"0\" to \"8\")";
            return kCodeBadRequest;
        }
    }
    Json::Value saved(Json::objectValue);
    std::set<int> seen;
    int count = 0;
    for (int slot = 0; slot < 9; ++slot) {
        const Json::Value& id = team[kSlots[slot]];
        if (!id.isNull() && !id.isInt()) {
            s.desc = std::string("slot ") + kSlots[slot] + " is not a hero id";
            return kCodeBadRequest;
        }
        const int heroId = id.isInt() ? id.asInt() : 0;
        // seen rejects a second use of the same hero. The roster check rejects heroes the player
        // does not have.
        if (heroId != 0 && (!s.state["role"].isMember(std::to_string(heroId)) || !seen.insert(heroId).second)) {
            s.desc = "hero " + std::to_string(heroId) + " is not yours or is placed twice";
            return kCodeRefused;
        }
        count += heroId != 0;
        saved[kSlots[slot]] = heroId;
    }
    // The limit comes from the level table, so how many heroes may fight grows with the player's
    // level.
    if (count == 0 || count > m_tables.level(playerLevel(s.state)).maxFighters) {
        s.desc = "a formation holds 1 to " + std::to_string(m_tables.level(playerLevel(s.state)).maxFighters) +
                 " heroes on slots 0 to 8";
        return kCodeRefused;
    }
    s.state["team"] = saved;
    data["team"] = saved;
    return kCodeOk;
}

int GameWorld::actReplay(Session& s, Json::Value& data) {
    int id = 0;
    std::string report;
    // "place" must be text, but only "id" selects the battle.
    if (!intMember(s.args, "id", id) || !s.args["place"].isString()) {
        s.desc = "arguments need \"place\" (text) and \"id\" (number)";
        return kCodeBadRequest;
    }
    if (!m_store.battle(id, report)) {
        s.desc = "no stored battle " + std::to_string(id);
        return kCodeRefused;
    }
    data["battle"] = report;
    return kCodeOk;
}

// speakerId is the material consumed per message, and 0 makes the message free. The stored name is
// the state's, not the "name" argument, which is only required to be text.
int GameWorld::chat(Session& s, const char* channel, int speakerId) {
    const std::string content = textArg(s.args, "content");
    if (content.empty() || content.size() > kMaxChatBytes || !s.args["name"].isString()) {
        s.desc = "a message needs \"name\" and a \"content\" of 1 to 300 bytes";
        return kCodeBadRequest;
    }
    if (speakerId) {
        Json::Value& stack = s.state["inventory"]["material"][std::to_string(speakerId)];
        if (stack.asInt() < 1) {
            s.desc = "no speaker left";
            return kCodeRefused;
        }
        // The speaker is taken only after the content checks pass, and it is saved only if the act
        // succeeds.
        stack = stack.asInt() - 1;
    }
    if (!m_store.addChat(channel, s.uid, s.state["name"].asString(), content, s.now)) return kCodeServerError;
    s.extra["args"] = s.args;
    return kCodeOk;
}

int GameWorld::actWorldChat(Session& s, Json::Value&) {
    Account account;
    // World chat also needs the login's auth key in its arguments, on top of the signed request's
    // key.
    if (!m_store.accountByUid(s.uid, account) || textArg(s.args, "key") != account.authKey) {
        s.desc = "\"key\" must be the login's auth key";
        return kCodeBadRequest;
    }
    return chat(s, "world", 38);
}

int GameWorld::actLegionChat(Session& s, Json::Value&) { return chat(s, "legion", 0); }

int GameWorld::actHeadline(Session& s, Json::Value&) { return chat(s, "headline", 39); }

int GameWorld::actRedBag(Session& s, Json::Value&) {
    int id = 0;
    if (!intMember(s.args, "id", id)) {
        s.desc = "arguments need the red bag \"id\"";
        return kCodeBadRequest;
    }
    // After the id is checked, every red bag is refused.
    s.desc = "no red bag " + std::to_string(id) + " is waiting";
    return kCodeRefused;
}

// The news item of a battle the server decided, seen from the player's
// side: {"text", "kind": "mine", "time", "id": the stored battle (its
// replay id), "material": 0}.
Json::Value GameWorld::battleNews(const StoredBattle& b, int uid) {
    Account other;
    // The other side of the battle, whichever role the player had.
    const int otherUid = b.attacker == uid ? b.defender : b.attacker;
    // A battle whose other account is gone is told with "someone".
    const std::string name = m_store.accountByUid(otherUid, other) ? other.name : "someone";
    std::string text;
    if (b.attacker == uid) {
        text = b.attackerWon ? "You robbed " + name + "'s gold mine" : name + " held off your robbery";
    } else {
        text = b.attackerWon ? name + " robbed your gold mine" : "You held off " + name + "'s robbery";
    }
    Json::Value item;
    item["text"] = text;
    item["kind"] = "mine";
    item["time"] = Json::Int64(b.time);
    item["id"] = Json::Int64(b.id);
    item["material"] = 0;
    return item;
}

// The chat lines stored after "since" (the "last" of the previous reply, 0
// at first), by channel in the shape the client's news readers take:
// world lines under "ims", loudspeaker lines under "headlines", legion
// lines under "legiontalks", and no red bags. "last" is the newest line's
// id, to be sent back as "since". "news" lists the player's latest
// battles (robberies either way), newest first.
int GameWorld::actNews(Session& s, Json::Value& data) {
    long long since = 0;
    const Json::Value& arg = s.args["since"];
    // A missing "since" means 0. Negative or non-integer values are refused.
    if (!arg.isNull() && !(arg.isIntegral() && (since = arg.asInt64()) >= 0)) {
        s.desc = "\"since\" must be the \"last\" of an earlier reply (0 or more)";
        return kCodeBadRequest;
    }
    data["ims"] = Json::Value(Json::arrayValue);
    data["headlines"] = Json::Value(Json::arrayValue);
    data["legiontalks"] = Json::Value(Json::arrayValue);
    data["chat_red_bag"] = Json::Value(Json::objectValue);
    long long last = since;
    for (const ChatLine& line : m_store.chatAfter(since, kNewsLines)) {
        // Any channel other than world and headline is listed under "legiontalks".
        const char* key = line.channel == "world" ? "ims" : line.channel == "headline" ? "headlines" : "legiontalks";
        Json::Value entry;
        entry["uid"] = line.uid;
        entry["name"] = line.name;
        entry["content"] = line.content;
        entry["time"] = Json::Int64(line.time);
        data[key].append(entry);
        // last ends at the id of the final line returned, or stays at since when there are no new
        // lines.
        last = line.id;
    }
    data["last"] = Json::Int64(last);
    data["news"] = Json::Value(Json::arrayValue);
    // At most kNewsBattles items, in the order battlesOf returns them.
    for (const StoredBattle& b : m_store.battlesOf(s.uid, kNewsBattles)) data["news"].append(battleNews(b, s.uid));
    return kCodeOk;
}

}  // namespace localserver
