// The gold-mine acts of GameWorld: pages of thirteen pits, occupying a
// free pit, robbing a held one in a battle, leaving, and the settling of
// holdings whose time ran out.
//
// Rules (goldmine/GoldMineYield.h, which the client's panels follow too):
// a holding lasts "MineOccupyTime" hours and gathers the mine's base
// output x the holder level's gold factor per hour, up to "MineMaxOutput"
// hours of it. A robbery costs the mine's cost rate (percent) of the
// robbable gold, which is half of what the pit gathered; a won robbery
// gains the robbable gold less that cost, and the pit; the robbed holder
// keeps the other half. Leaving a pit pays all it gathered. Each capture
// or robbery uses one of the day's free tries ("MineFreeTries" of
// global.dat + VIP level), or a bought one priced by "buy.dat"; every
// reply tells the free tries left ("free_left").
#include <algorithm>
#include <cmath>

#include <json/writer.h>

#include "GameWorld.h"
#include "PlayerStore.h"
#include "SampleTables.h"
#include "goldmine/GoldMineYield.h"

namespace localserver {

namespace {

const int kPages = 10;
const int kPitsPerPage = 13;
// Free tries a day before the VIP level's extra ones, when global.dat
// does not say ("MineFreeTries").
const int kFreeTries = 3;
const int kMaxBoughtTries = 5;

int typeOfPage(int page) { return page >= 1 && page <= 4 ? page : 5; }

bool validPage(int page) { return page >= 1 && page <= kPages; }

int freeTries(const SampleTables& tables, const Json::Value& state) {
    return static_cast<int>(tables.setting("MineFreeTries", kFreeTries)) + state["status"]["vip"].asInt();
}

}  // namespace

long long GameWorld::holdSeconds() const { return goldmine::holdingSeconds(m_tables.setting("MineOccupyTime", 4)); }

int GameWorld::pitHourly(int page, int ownerLevel) const {
    const MineRow* mine = m_tables.mine(typeOfPage(page));
    if (!mine) return 0;
    return static_cast<int>(goldmine::hourlyGold(mine->baseOutput, m_tables.level(ownerLevel).goldFactor));
}

long long GameWorld::pitGathered(int page, int ownerLevel, long long since, long long now) const {
    return goldmine::goldGathered(pitHourly(page, ownerLevel), now - since, holdSeconds(),
                                  m_tables.setting("MineMaxOutput", 4));
}

// Ends the holdings whose time ran out: each holder is owed the gold, paid
// with its next page reply. Guards hold their pits without end and take
// back their home pits when these are free.
void GameWorld::settleMines(Session& s) {
    for (const Pit& pit : m_store.heldPits()) {
        if (s.now - pit.since < holdSeconds()) continue;
        Json::Value own;
        Json::Value& state = pit.owner == s.uid ? s.state : own;
        if (pit.owner != s.uid && !m_store.loadPlayer(pit.owner, own)) continue;
        if (state.isMember("guards")) continue;
        const long long gold = pitGathered(pit.page, playerLevel(state), pit.since, s.now);
        state["mine_owed"] = Json::Int64(state["mine_owed"].asInt64() + gold);
        state["mine"]["occupying"]["pos"] = 0;
        state["mine"]["occupying"]["id"] = 0;
        m_store.setPit(Pit{pit.page, pit.pos, -1, 0});
        if (pit.owner != s.uid) m_store.savePlayer(pit.owner, own);
    }
    // Guards go back to their free home pits, so there is always someone to rob.
    for (int guard : m_store.botUids()) {
        Json::Value state;
        if (!m_store.loadPlayer(guard, state)) continue;
        for (const Json::Value& home : state["home"]) {
            Pit pit;
            const int page = home[0].asInt(), pos = home[1].asInt();
            if (!m_store.pit(page, pos, pit) || pit.owner < 1) m_store.setPit(Pit{page, pos, guard, s.now});
        }
    }
}

Json::Value GameWorld::pageMines(int page) {
    Json::Value mines(Json::objectValue);
    for (int pos = 1; pos <= kPitsPerPage; ++pos) {
        Json::Value& m = mines[std::to_string(pos)];
        m["owner"] = -1;
    }
    for (const Pit& pit : m_store.pits(page)) {
        Account account;
        Json::Value state;
        if (pit.owner < 1 || !m_store.accountByUid(pit.owner, account) || !m_store.loadPlayer(pit.owner, state))
            continue;
        Json::Value& m = mines[std::to_string(pit.pos)];
        m["owner"] = pit.owner;
        m["owner_level"] = playerLevel(state);
        m["name"] = account.name;
        m["headpic"] = headPicture(state);
        m["timer"] = Json::Int64(pit.since);
        m["output"] = 0;
    }
    return mines;
}

Json::Value GameWorld::freeCounts() {
    Json::Value lefts(Json::objectValue);
    for (int page = 1; page <= kPages; ++page) {
        int held = 0;
        for (const Pit& pit : m_store.pits(page)) held += pit.owner > 0;
        lefts[std::to_string(page)] = kPitsPerPage - held;
    }
    return lefts;
}

// The player's gold-mine record, the page and the free-pit counts. Members
// the act set already (the cash spent, the robber's name) are the act's.
void GameWorld::fillMineData(Session& s, int page, Json::Value& data) {
    for (const std::string& key : s.state["mine"].getMemberNames())
        if (!data.isMember(key)) data[key] = s.state["mine"][key];
    // The client counts the free tries from this, not from a rule of its own.
    data["free_left"] = std::max(0, freeTries(m_tables, s.state) - s.state["mine"]["occupied"].asInt());
    if (validPage(page)) {
        data["page"] = page;
        data["mines"] = pageMines(page);
    }
    data["lefts"] = freeCounts();
}

int GameWorld::actMineGet(Session& s, Json::Value& data) {
    int page = 0;
    if (!intMember(s.args, "id", page) || !validPage(page)) {
        s.desc = "arguments need the page \"id\" 1 to 10";
        return kCodeBadRequest;
    }
    settleMines(s);
    Json::Value& st = s.state;
    long long gold = st["mine_owed"].asInt64();
    if (st.isMember("mine_lost")) {
        data["lost"] = true;
        data["leave"] = st["mine_lost"]["name"];
        gold += st["mine_lost"]["gold"].asInt64();
        st.removeMember("mine_lost");
    }
    st.removeMember("mine_owed");
    st["status"]["gold"] = Json::Int64(st["status"]["gold"].asInt64() + gold);
    fillMineData(s, page, data);
    data["gold"] = Json::Int64(gold);
    return kCodeOk;
}

// Uses one try of the day: a free one, or with useCash a bought one whose
// price is taken from the player's cash.
bool GameWorld::chargeTry(Session& s, bool useCash, int& cashSpent) {
    Json::Value& mine = s.state["mine"];
    Json::Value& status = s.state["status"];
    cashSpent = 0;
    if (!useCash) {
        if (mine["occupied"].asInt() >= freeTries(m_tables, s.state)) {
            s.desc = "no free tries left today";
            return false;
        }
        mine["occupied"] = mine["occupied"].asInt() + 1;
        return true;
    }
    const int n = mine["cash_occ"].asInt() + 1;
    const int price = m_tables.buyPrice(n);
    if (n > kMaxBoughtTries || price <= 0 || status["cash"].asInt() < price) {
        s.desc = "no bought try is offered or the cash does not suffice";
        return false;
    }
    status["cash"] = status["cash"].asInt() - price;
    mine["cash_occ"] = n;
    cashSpent = price;
    return true;
}

int GameWorld::takePit(Session& s, int page, int pos, bool useCash, bool occupy, Json::Value& data) {
    Json::Value& mine = s.state["mine"];
    if (mine["occupying"]["pos"].asInt() > 0) {
        s.desc = "you hold a pit already";
        return kCodeRefused;
    }
    Pit pit;
    m_store.pit(page, pos, pit);
    if (occupy && pit.owner > 0) {
        data["already"] = 1;
    } else if (!occupy && pit.owner < 1) {
        data["already_go"] = 1;
    } else if (pit.owner == s.uid) {
        s.desc = "you cannot rob your own pit";
        return kCodeRefused;
    } else {
        long long gold = 0;
        const MineRow* row = m_tables.mine(typeOfPage(page));
        Json::Value holder;
        Account holderAccount;
        long long cost = 0, robbable = 0;
        if (!occupy) {
            if (!m_store.loadPlayer(pit.owner, holder) || !m_store.accountByUid(pit.owner, holderAccount))
                return kCodeServerError;
            robbable = goldmine::robbableGold(pitGathered(page, playerLevel(holder), pit.since, s.now));
            cost = goldmine::robberyCost(robbable, row ? row->costRate : 0);
            if (s.state["status"]["gold"].asInt64() < cost) {
                s.desc = "a robbery here costs " + std::to_string(cost) + " gold";
                return kCodeRefused;
            }
        }
        int cashSpent = 0;
        if (!chargeTry(s, useCash, cashSpent)) return kCodeRefused;
        if (cashSpent) data["cash"] = -cashSpent;
        bool won = true;
        if (!occupy) {
            BattleTeam attacker = teamOf(s.name, s.state);
            BattleTeam defender = teamOf(holderAccount.name, holder);
            const uint64_t seed = static_cast<uint64_t>(s.now) * 1000003ULL + static_cast<uint64_t>(page * 100 + pos) +
                                  (static_cast<uint64_t>(s.uid) << 32);
            Json::Value report = fightBattle(attacker, defender, seed);
            won = report["success"].asInt() == 1;
            Json::StreamWriterBuilder w;
            w["indentation"] = "";
            long long id = m_store.addBattle(s.uid, pit.owner, s.now, Json::writeString(w, report));
            if (id == 0) return kCodeServerError;
            report["id"] = Json::Int64(id);
            data["battle"] = report;
            gold = won ? goldmine::robberyGain(robbable, row ? row->costRate : 0) : -cost;
            if (won && !holder.isMember("guards")) {
                holder["mine_lost"]["name"] = s.name;
                holder["mine_lost"]["gold"] = Json::Int64(robbable);
                holder["mine"]["occupying"]["pos"] = 0;
                holder["mine"]["occupying"]["id"] = 0;
                holder["mine"]["leave"]["gold"] = Json::Int64(robbable);
                holder["mine"]["leave"]["enemy"] = s.uid;
                holder["mine"]["leave"]["time"] = Json::Int64(s.now);
                if (!m_store.savePlayer(pit.owner, holder)) return kCodeServerError;
            }
            s.state["task_score"] = std::min(120, s.state["task_score"].asInt() + 20);
        }
        if (won) {
            if (!m_store.setPit(Pit{page, pos, s.uid, s.now})) return kCodeServerError;
            mine["occupying"]["id"] = page;
            mine["occupying"]["pos"] = pos;
            mine["occupying"]["level"] = playerLevel(s.state);
        }
        mine["count_day"] = mine["count_day"].asInt() + 1;
        s.state["status"]["gold"] = Json::Int64(s.state["status"]["gold"].asInt64() + gold);
        data["gold"] = Json::Int64(gold);
    }
    fillMineData(s, page, data);
    return kCodeOk;
}

int GameWorld::actMineOccupy(Session& s, Json::Value& data) {
    int page = 0, pos = 0, cash = 0, occupy = 0;
    if (!intMember(s.args, "id", page) || !intMember(s.args, "pos", pos) || !intMember(s.args, "cash", cash) ||
        !intMember(s.args, "occupy", occupy) || !validPage(page) || pos < 1 || pos > kPitsPerPage ||
        (cash != 0 && cash != 1) || (occupy != 0 && occupy != 1)) {
        s.desc = "arguments need \"id\" 1-10, \"pos\" 1-13, \"cash\" and \"occupy\" 0 or 1";
        return kCodeBadRequest;
    }
    settleMines(s);
    return takePit(s, page, pos, cash == 1, occupy == 1, data);
}

int GameWorld::actMineOccupyRand(Session& s, Json::Value& data) {
    int type = 0, cash = 0;
    if (!intMember(s.args, "quality", type) || !intMember(s.args, "cash", cash) || type < 1 || type > 5 ||
        (cash != 0 && cash != 1)) {
        s.desc = "arguments need \"quality\" 1-5 and \"cash\" 0 or 1";
        return kCodeBadRequest;
    }
    settleMines(s);
    const int first = type < 5 ? type : 5, last = type < 5 ? type : kPages;
    for (int page = first; page <= last; ++page) {
        Pit held;
        for (int pos = 1; pos <= kPitsPerPage; ++pos) {
            if (m_store.pit(page, pos, held) && held.owner > 0) continue;
            return takePit(s, page, pos, cash == 1, true, data);
        }
    }
    // No free pit of that type: the reply names no page.
    fillMineData(s, 0, data);
    return kCodeOk;
}

int GameWorld::actMineLeave(Session& s, Json::Value& data) {
    // The player's own holding first: a holding whose time ran out is paid
    // here as well, rather than settled into the next page reply.
    Json::Value& occupying = s.state["mine"]["occupying"];
    const int page = occupying["id"].asInt(), pos = occupying["pos"].asInt();
    Pit pit;
    if (pos < 1 || !m_store.pit(page, pos, pit) || pit.owner != s.uid) {
        s.desc = "you hold no pit";
        return kCodeRefused;
    }
    const long long gold = pitGathered(page, playerLevel(s.state), pit.since, s.now);
    if (!m_store.setPit(Pit{page, pos, -1, 0})) return kCodeServerError;
    occupying["id"] = 0;
    occupying["pos"] = 0;
    s.state["status"]["gold"] = Json::Int64(s.state["status"]["gold"].asInt64() + gold);
    settleMines(s);
    fillMineData(s, page, data);
    data["gold"] = Json::Int64(gold);
    return kCodeOk;
}

}  // namespace localserver
