// Tables written from cell vectors into a temporary resource root, the stub
// script tree, and the client put back to its first state (a clean object
// manager and user data among it) on both sides of each test.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "client_scope.h"
#include "data/GameDataMgr.h"
#include "data/object/GKObjectManager.h"
#include "data/user/Userdata.h"
#include "script_stubs.h"
#include "test_support.h"

namespace objtest {

using Row = std::vector<std::string>;
namespace stubs = testsupport::scriptstubs;

inline std::string tableText(const std::vector<Row>& rows) {
    std::string text = "header one\nheader two";
    for (const Row& row : rows) {
        text += "\n";
        for (size_t i = 0; i < row.size(); ++i) text += (i ? "\t" : "") + row[i];
    }
    return text + "\n";
}

// A row of n cells holding "0", with the given cells set.
inline Row cells(size_t n, std::initializer_list<std::pair<size_t, std::string>> set) {
    Row r(n, "0");
    for (const auto& c : set) r[c.first] = c.second;
    return r;
}

// Every recorded script call as "name(arg,arg)", in order.
inline std::vector<std::string> callLog() {
    std::vector<std::string> out;
    for (const auto& c : stubs::calls()) {
        std::string s = c.name + "(";
        for (size_t i = 0; i < c.args.size(); ++i) s += (i ? "," : "") + c.args[i];
        out.push_back(s + ")");
    }
    return out;
}

// Local noon of a calendar day, as seconds since 1970.
inline int localNoon(int year, int month, int day) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<int>(mktime(&t));
}

// The tables the objects read. Heroes:
//   101 purple, soldier kind 1, image "hero101_big.png", attack base 100
//       growth 10, attack/defence/health training factors 4/2/3, advance
//       level 1 "attack:7", strengthening levels 1-10 with level 2
//       "attack:11"
//   102 red, soldier kind 3; 103 blue, soldier kind 1 (a free id for moves)
// Hero levels 1-5 (cumulative 100, 300, 600, 1000, 1500).
// Player levels 1, 2, 80 (cumulative 100, 300, 1000).
// Equipment (soldier kinds, required player level, level, slot, stats,
// sockets, sortKey):
//   2001 "1,3" req 1 lv 10 weapon attack:10;hit:5  2 sockets key 5
//   2002 "1,3" req 1 lv 10 hufu   attack:10;hit:5  0 sockets key 1
//   2003 "1"   req 30 lv 20 weapon attack:50        key 9
//   2004 "1"   req 1 lv 5 weapon  attack:40          key 3
//   2005 "2"   req 1 lv 15 weapon attack:60          key 8
//   2006 "1"   req 1 lv 10 ring   attack:10          key 0
//   2007 "1"   req 1 lv 12 weapon attack:10 factor 1.5 key 5
// Skill: soldier kind 1, skill level 2 opens at 15. Extra stats 9: 3, 4, 5. Gems 101-105 and 201; gem caps: day 1 level 2,
// day 3 level 4, day 30 level 6. Materials 501 (in bag), 502 (not in
// bag), 503 (pill).
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services());
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(dir.path());
        files->setSearchPaths({""});
        writeTables();
        CGameDataMgr::GetInst();
        scripts.reset(new testsupport::ScriptStubScope());
        stubs::clear();
    }
    void TearDown() override {
        client.reset();
        scripts.reset();
    }

    void write(const std::string& name, const std::vector<Row>& rows) { dir.write("data/" + name, tableText(rows)); }

    static Row role(int id, const std::string& quality, int soldier) {
        Row r = cells(55, {{0, std::to_string(id)}, {1, "Hero" + std::to_string(id)}, {2, quality},
                           {3, std::to_string(soldier)}, {22, "hero" + std::to_string(id) + "_big.png"}});
        for (size_t i = 31; i < 55; ++i) r[i] = "";
        return r;
    }

    static Row equip(int id, const std::string& kinds, int req, int level, const std::string& slot,
                     const std::string& stats, int sockets, int sortKey, const std::string& factor = "0") {
        return cells(21, {{0, std::to_string(id)}, {1, "Equip"}, {2, kinds}, {3, std::to_string(req)},
                          {4, std::to_string(level)}, {5, slot}, {7, stats}, {8, factor},
                          {14, std::to_string(sockets)}, {18, "eq" + std::to_string(id) + ".png"},
                          {20, std::to_string(sortKey)}});
    }

    void writeTables() {
        Row r101 = role(101, "purple", 1);
        r101[5] = "500";   // base health
        r101[6] = "50";    // health growth
        r101[7] = "100";   // base attack
        r101[8] = "10";    // attack growth
        r101[9] = "80";    // base defence
        r101[10] = "8";    // defence growth
        r101[11] = "60";   // base magic defence
        r101[12] = "6";    // magic defence growth
        r101[13] = "13";   // block
        r101[14] = "14";   // fortitude
        r101[15] = "15";   // hit
        r101[16] = "16";   // unblock
        r101[17] = "17";   // critical damage
        r101[18] = "18";   // miss
        r101[19] = "4";    // attack training factor
        r101[20] = "2";    // defence training factor
        r101[21] = "3";    // health training factor
        r101[31] = "attack:7";
        r101[46] = "attack:11";
        write("role.dat", {r101, role(102, "red", 3), role(103, "blue", 1)});
        write("rolelevel.dat", {{"1", "100", "0"}, {"2", "300", "0"}, {"3", "600", "0"}, {"4", "1000", "0"},
                                {"5", "1500", "0"}});
        write("level.dat", {cells(9, {{0, "1"}, {1, "100"}}), cells(9, {{0, "2"}, {1, "300"}}),
                            cells(9, {{0, "80"}, {1, "1000"}})});
        write("equips.dat", {equip(2001, "1,3", 1, 10, "weapon", "attack:10;hit:5", 2, 5),
                             equip(2002, "1,3", 1, 10, "hufu", "attack:10;hit:5", 0, 1),
                             equip(2003, "1", 30, 20, "weapon", "attack:50", 0, 9),
                             equip(2004, "1", 1, 5, "weapon", "attack:40", 0, 3),
                             equip(2005, "2", 1, 15, "weapon", "attack:60", 0, 8),
                             equip(2006, "1", 1, 10, "ring", "attack:10", 0, 0),
                             equip(2007, "1", 1, 12, "weapon", "attack:10", 0, 5, "1.5")});
        write("equipextrastat.dat", {{"9", "0", "3", "4", "5", "0"}});
        auto gem = [](int id, const std::string& word, const std::string& attr) {
            return Row{std::to_string(id), "Gem" + std::to_string(id), word, "3", attr, "25", "0",
                       "gem" + std::to_string(id) + ".png", "desc", "40", "0"};
        };
        write("gem.dat", {gem(101, "green", "attack"), gem(102, "blue", "mdefence"), gem(103, "red", "health"),
                          gem(104, "purple", "magic"), gem(105, "orange", "nothing"), gem(201, "green", "block")});
        write("skill.dat", {cells(8, {{0, "1"}, {1, "2"}, {2, "15"}, {5, "Slash"}})});
        write("gemopen.dat", {{"1", "2", "1"}, {"2", "4", "3"}, {"3", "6", "30"}});
        auto material = [](int id, const std::string& word, int inBag, const std::string& kind) {
            return Row{std::to_string(id), "Mat" + std::to_string(id), "category" + std::to_string(id), word, "12",
                       "0", "mat" + std::to_string(id) + ".png", "about", "1", "0", std::to_string(inBag), kind,
                       "2.9", "5", "0", "0"};
        };
        write("material.dat", {material(501, "blue", 1, "merge"), material(502, "red", 0, "stone"),
                               material(503, "gold", 1, "pill\r")});
    }

    CGKObjectManager* mgr() { return CGKObjectManager::GetInst(); }

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    std::unique_ptr<testsupport::ScriptStubScope> scripts;
};

}  // namespace objtest
