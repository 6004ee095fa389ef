// The gold mine's rules on both sides of the wire, from one copy of the
// tables with settings of the test's own (so neither side can get by on a
// number of its own): the free tries the sample scripts count are the ones
// the local server grants; the gold a pit's slate offers for a robbery is
// what the server's robbery brings; the gold the player's own slate shows
// as gathered is what leaving the pit pays and keeps.
#include <json/value.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "CCFileUtils.h"
#include "PlayerStore.h"
#include "core/script/CoreLua.h"
#include "data/user/Userdata.h"
#include "goldmine/GoldMinePanelRules.h"
#include "goldmine/GoldmineData.h"
#include "lua.hpp"
#include "server_kit.h"

using namespace cocos2d;
namespace fs = std::filesystem;

namespace {

const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

int codeOf(const cs::DictPtr& reply) { return reply->getItemIntValue("code", -1); }

class GoldMineRules : public ::testing::Test {
protected:
    // Two free tries a day; the output cap (1.5 h) comes before the
    // holding's end (4 h).
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services());
        fs::copy(kResources + "data", tables.path() + "/data", fs::copy_options::recursive);
        std::ifstream in(kResources + "data/global.dat");
        std::string global, line;
        while (std::getline(in, line)) {
            if (line.find("\tMineMaxOutput\t") != std::string::npos) line = "3\tMineMaxOutput\t1.5";
            if (line.find("\tMineFreeTries\t") != std::string::npos) line = "21\tMineFreeTries\t2";
            global += line + "\n";
        }
        tables.write("data/global.dat", global);
        CCFileUtils::sharedFileUtils()->setSearchPaths({tables.path() + "/"});
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        kit.resourceDir = tables.path();
        kit.start();
    }
    void TearDown() override {
        kit.stop();
        client.reset();
    }

    // A player signed in on the kit, at a level and VIP level of the
    // test's choosing; the session to act as them.
    servertest::SessionServices enlist(const std::string& name, int level, int vip) {
        kit.login(name);
        change([&](Json::Value& state) {
            state["status"]["level"] = level;
            state["status"]["vip"] = vip;
        });
        return kit.session;
    }
    void change(const std::function<void(Json::Value&)>& edit) {
        const int uid = kit.session.uidValue;
        localserver::PlayerStore& store = kit.server->store();
        ASSERT_TRUE(store.transact([&] {
            Json::Value state;
            if (!store.loadPlayer(uid, state)) return false;
            edit(state);
            return store.savePlayer(uid, state);
        }));
    }
    long long storedGold() {
        Json::Value state;
        kit.server->store().transact([&] { return kit.server->store().loadPlayer(kit.session.uidValue, state); });
        return state["status"]["gold"].asInt64();
    }
    // A pit nobody holds on the page, as the session's page reply shows it.
    int freePit(int page) {
        cs::DictPtr data(kit.request("get", "mine", "{\"id\":" + std::to_string(page) + "}")->getSubDictionary("data"));
        cs::DictPtr pits(data ? data->getSubDictionary("mines") : nullptr);
        for (int pos = 1; pits && pos <= 13; ++pos) {
            cs::DictPtr pit(pits->getSubDictionary(std::to_string(pos).c_str()));
            if (pit && pit->getItemIntValue("owner", 0) == -1) return pos;
        }
        ADD_FAILURE() << "no free pit on page " << page;
        return 0;
    }
    cs::DictPtr occupy(int page, int pos, int occupy) {
        return kit.request("occupy", "mine",
                           "{\"id\":" + std::to_string(page) + ",\"pos\":" + std::to_string(pos) +
                               ",\"cash\":0,\"occupy\":" + std::to_string(occupy) + "}");
    }
    // The pit as the client stores it from the session's page reply, with
    // the client's clock at the server's.
    const ST_OccupyInfo* clientPit(int page, int pos) {
        cs::DictPtr data(kit.request("get", "mine", "{\"id\":" + std::to_string(page) + "}")->getSubDictionary("data"));
        CGoldmineData::GetInst()->parseGoldmine_mines(page, data->getSubDictionary("mines"));
        CUserdata::GetInst()->setServerTime(static_cast<int>(kit.clock.load()));
        return CGoldmineData::GetInst()->getOccupyInfo(page, pos);
    }

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir tables;
    testsupport::LogCapture log;
    servertest::ServerKit kit;
};

// The sample scripts' answer to the VIP profile's "OccupyMineFree".
int scriptFreeTries(int vip) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    installMDataExports(L);
    const std::string chunk = "package.path = '" + kResources + "?.lua;' .. package.path " +
                              "require('ceremony/launchers/startup') " +
                              "return loadVipProfileInt(" + std::to_string(vip) + ", 'OccupyMineFree')";
    int tries = -1;
    if (luaL_dostring(L, chunk.c_str()) == 0 && lua_isnumber(L, -1)) tries = static_cast<int>(lua_tointeger(L, -1));
    else ADD_FAILURE() << (lua_tostring(L, -1) ? lua_tostring(L, -1) : "no answer");
    lua_close(L);
    return tries;
}

TEST_F(GoldMineRules, TheScriptsCountTheFreeTriesTheServerGrants) {
    for (int vip : {0, 1, 3}) {
        SCOPED_TRACE("VIP " + std::to_string(vip));
        enlist("vip" + std::to_string(vip), 10, vip);
        const int page = 2, pos = freePit(page);
        int granted = 0;
        for (; granted < 10; ++granted) {
            cs::DictPtr taken = occupy(page, pos, 1);
            if (codeOf(taken) != 0) break;
            cs::DictPtr data(taken->getSubDictionary("data"));
            EXPECT_EQ(2 + vip - granted - 1, data->getItemIntValue("free_left", -1));
            ASSERT_EQ(0, codeOf(kit.request("leave", "mine", "{}")));
        }
        EXPECT_EQ(2 + vip, granted);
        EXPECT_EQ(granted, scriptFreeTries(vip));
    }
}

TEST_F(GoldMineRules, TheSlatesRobberyGoldIsWhatTheRobberyBringsAndLeavingPaysTheGathered) {
    const struct {
        int page, level, held;
    } pits[] = {
        {1, 5, 0},                // nothing gathered yet
        {2, 20, 1},               // one second: less than a gold piece
        {3, 33, 1234},            //
        {4, 45, 3599},            // the cost rate of type 4 (18 %)
        {6, 60, 5399},            // a second below the cap, at the top level
        {9, 12, 3 * 3600 + 17},   // held past the cap
    };
    const servertest::SessionServices robber = enlist("robber", 30, 10);
    for (const auto& p : pits) {
        SCOPED_TRACE("page " + std::to_string(p.page) + ", level " + std::to_string(p.level) + ", held " +
                     std::to_string(p.held) + " s");
        const EN_Goldmine_type type = getGoldMineTypeFromPageID(p.page);
        const std::string tag = std::to_string(p.page);
        // Two holders of one level take two pits at one time: one to be
        // robbed, one to leave. One hero each, so the robber wins.
        const servertest::SessionServices robbed = enlist("robbed" + tag, p.level, 0);
        ASSERT_EQ(0, codeOf(kit.request("save_team", "battle", R"({"team":{"0":1}})")));
        const int robbedPos = freePit(p.page);
        ASSERT_EQ(0, codeOf(occupy(p.page, robbedPos, 1)));
        const servertest::SessionServices leaver = enlist("leaver" + tag, p.level, 0);
        const int leftPos = freePit(p.page);
        ASSERT_EQ(0, codeOf(occupy(p.page, leftPos, 1)));
        kit.clock += p.held;

        // The robber's slate on the robbed pit, then the robbery.
        kit.session = robber;
        const ST_OccupyInfo* pit = clientPit(p.page, robbedPos);
        ASSERT_NE(nullptr, pit);
        ASSERT_EQ(robbed.uidValue, pit->owner);
        const GoldMineRobbery slate = goldmineRobbery(type, goldmineRate(type, pit->owner_level), pit->timer, pit->output);
        const long long before = storedGold();
        cs::DictPtr rob = occupy(p.page, robbedPos, 0);
        ASSERT_EQ(0, codeOf(rob)) << rob->getDescription();
        cs::DictPtr data(rob->getSubDictionary("data"));
        cs::DictPtr battle(data->getSubDictionary("battle"));
        ASSERT_TRUE(battle);
        ASSERT_EQ(1, battle->getItemIntValue("success", 0)) << "the robbed pit's one hero should lose";
        EXPECT_EQ(slate.gain, data->getItemIntValue("gold", -1));
        EXPECT_EQ(before + slate.gain, storedGold());
        ASSERT_EQ(0, codeOf(kit.request("leave", "mine", "{}")));

        // The leaver's own slate shows what it gathered; leaving pays that.
        kit.session = leaver;
        const ST_OccupyInfo* own = clientPit(p.page, leftPos);
        ASSERT_NE(nullptr, own);
        const int gathered = goldmineGathered(goldmineRate(type, own->owner_level), own->timer, own->output);
        const long long kept = storedGold();
        cs::DictPtr left = kit.request("leave", "mine", "{}");
        ASSERT_EQ(0, codeOf(left));
        EXPECT_EQ(gathered, cs::DictPtr(left->getSubDictionary("data"))->getItemIntValue("gold", -1));
        EXPECT_EQ(kept + gathered, storedGold());
        EXPECT_EQ(slate.robbable, gathered / 2);
    }
}

// A holder's head picture, as the pit and the game login tell it: the
// first hero of the player's roster (a hero card the client shows), the
// client's own when it sends one, none for a guard.
TEST_F(GoldMineRules, PitsAndTheLoginTellTheHoldersHeadPicture) {
    auto headOfPit = [&](int page, int pos) {
        cs::DictPtr data(kit.request("get", "mine", "{\"id\":" + std::to_string(page) + "}")->getSubDictionary("data"));
        cs::DictPtr pit(data ? cs::DictPtr(data->getSubDictionary("mines")) : nullptr);
        cs::DictPtr one(pit ? pit->getSubDictionary(std::to_string(pos).c_str()) : nullptr);
        const char* head = one ? one->getItemStringValue("headpic") : nullptr;
        return std::string(head ? head : "<none>");
    };
    auto headOfLogin = [&](const std::string& args) {
        cs::DictPtr data(kit.request("login", "user", args)->getSubDictionary("data"));
        cs::DictPtr info(data ? data->getSubDictionary("info") : nullptr);
        const char* head = info ? info->getItemStringValue("headpic") : nullptr;
        return std::string(head ? head : "<none>");
    };
    enlist("holder", 10, 0);
    EXPECT_EQ("1", headOfLogin(R"({"headpic":""})"));
    EXPECT_EQ("4", headOfLogin(R"({"headpic":"4"})"));
    const int pos = freePit(2);
    ASSERT_EQ(0, codeOf(occupy(2, pos, 1)));
    EXPECT_EQ("1", headOfPit(2, pos));
    change([](Json::Value& state) { state["role"].removeMember("1"); });
    EXPECT_EQ("3", headOfPit(2, pos)) << "the lowest hero id left";
    EXPECT_EQ("3", headOfLogin("{}"));
    EXPECT_EQ("", headOfPit(1, 10)) << "the guard captain's pit";
}

}  // namespace
