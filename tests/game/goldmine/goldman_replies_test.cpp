// The controller's reply handlers fed with canned replies: what each
// applies to the player, the page store and the free-pit counts, which
// boxes it opens in which order, and what it hands to the battle entry.
#include <climits>

#include "data/object/GKObjectManager.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "goldman_fixture.h"
#include "goldmine/GoldmineApi.h"
#include "service_reset.h"

namespace goldminetest {
namespace {

// The player starts at level 30 and VIP 1 with 5000 gold and 100 cash, one occupation used and no
// pit held. Later checks compare against these values.
class GoldManReplies : public GoldManTest {
protected:
    void SetUp() override {
        GoldManTest::SetUp();
        player(R"({"status":{"level":30,"vip":1,"gold":5000,"cash":100},
                   "mine":{"occupied":1,"cash_occ":0,"occupying":{"id":0,"pos":0,"level":0}}})");
    }
    // record() is the player's gold-mine record, holding occupying_pos, occupied and cash_occ.
    static SGoldmineInfo* record() { return PlayerCore::getGoldMineInfo(); }
};

// lefts "1" to "4" fill counts 0 to 3, and "5" to "10" sum into count 4: 1 + 2 + 3 + 0 + 4 + 5 =
// 15. The text "3" is summed like a number.
TEST_F(GoldManReplies, PageReplySumsLeftsIntoTypeFiveAndStoresThePage) {
    reply(&GoldMan2::onGoldUserInfoCb,
          R"({"code":0,"data":{"page":"7","gold":0,
              "lefts":{"1":3,"2":4,"3":5,"4":6,"5":1,"6":2,"7":"3","8":0,"9":4,"10":5},
              "mines":{"1":{"owner":12,"name":"Ann","owner_level":31,"timer":1699990000,"output":8},
                       "2":{"owner":-1}}}})");
    const ST_GoldMineTypeInfo counts = man()->GetGoldMineTypeInfo();
    EXPECT_EQ(3, counts[0]);
    EXPECT_EQ(4, counts[1]);
    EXPECT_EQ(5, counts[2]);
    EXPECT_EQ(6, counts[3]);
    EXPECT_EQ(1 + 2 + 3 + 0 + 4 + 5, counts[4]);
    ASSERT_NE(nullptr, store()->getOccupyInfo(7, 1));  // "page" as numeric text
    EXPECT_EQ("Ann", store()->getOccupyInfo(7, 1)->name);
    EXPECT_TRUE(boxes().empty());
    // A page reply refreshes the overview, then the inside view of page 0.
    EXPECT_EQ(std::vector<std::string>({"refresh", "refresh:0"}), rec.events);

    // A later reply without "lefts" reads zeros; without "page" it is the
    // current page's (0 here: nothing stored).
    reply(&GoldMan2::onGoldUserInfoCb, R"({"code":0,"data":{"mines":{"1":{"owner":-1}}}})");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(0, man()->GetGoldMineTypeInfo()[i]);
    EXPECT_EQ(12, store()->getOccupyInfo(7, 1)->owner);
}

// A "leave" given as text names the robber in the box. A "leave" object gives an empty name before
// " robbed", and 0 gold shows no box.
TEST_F(GoldManReplies, PageReplyPaysGoldBackWithTheRightBox) {
    const struct {
        const char* data;
        const char* box;
        int gold;
    } rows[] = {
        {R"({"page":1,"gold":120})", "Your pit brought 120 gold.", 120},
        {R"({"page":1,"gold":75,"leave":"Robber","lost":true})", "Robber robbed your pit. You kept 75 gold.", 75},
        {R"({"page":1,"gold":30,"leave":{"gold":30}})", " robbed your pit. You kept 30 gold.", 30},
        {R"({"page":1,"gold":0,"leave":"Nobody"})", nullptr, 0},
    };
    for (const auto& row : rows) {
        rec.events.clear();
        const int before = PlayerCore::getGoldValue();
        reply(&GoldMan2::onGoldUserInfoCb, std::string(R"({"code":0,"data":)") + row.data + "}");
        EXPECT_EQ(before + row.gold, PlayerCore::getGoldValue()) << row.data;
        if (row.box) {
            EXPECT_EQ(std::vector<std::string>({row.box}), boxes()) << row.data;
        } else {
            EXPECT_TRUE(boxes().empty()) << row.data;
        }
    }
}

// Only "lost": true clears the held pit; false leaves it held.
TEST_F(GoldManReplies, LostClearsTheHeldPit) {
    player(R"({"status":{"level":30},"mine":{"occupying":{"id":3,"pos":5,"level":30}}})");
    ASSERT_TRUE(isNowOccupying());
    reply(&GoldMan2::onGoldUserInfoCb, R"({"code":0,"data":{"page":3,"lost":false}})");
    EXPECT_TRUE(isNowOccupying());
    reply(&GoldMan2::onGoldUserInfoCb, R"({"code":0,"data":{"page":3,"lost":true}})");
    EXPECT_FALSE(isNowOccupying());
}

// Each reply is fed while a real page request is pending. The reply carries no data, non-object
// data, a non-zero code, or a network error. The controller stops being busy, but the callback
// never runs and nothing reaches gold or page 2.
TEST_F(GoldManReplies, PageRepliesWithoutDataOrPlayerApplyNothing) {
    CallbackSink sink;
    const char* replies[] = {R"({"code":0})", R"({"code":0,"data":7})", R"({"code":0,"data":[1]})",
                             R"({"code":1,"data":{"page":2,"gold":50,"mines":{"1":{"owner":3}}}})",
                             R"({"code":-1,"net_error":1})"};
    for (const char* text : replies) {
        const size_t before = server.answered();
        man()->retrieveGoldUserInfo(2, &sink, callfunc_selector(CallbackSink::onPage));
        ASSERT_TRUE(man()->isBusy());
        reply(&GoldMan2::onGoldUserInfoCb, text);
        // before + 1 waits for the canned server's own answer to the request just sent.
        answered(before + 1);
        EXPECT_FALSE(man()->isBusy()) << text;
    }
    EXPECT_EQ(0, sink.calls);
    EXPECT_EQ(5000, PlayerCore::getGoldValue());
    EXPECT_EQ(nullptr, store()->getOccupyInfo(2, 1));

    // Without a self object nothing is applied either.
    CGKObjectManager::GetInst()->ClearAllObject();
    // With no self object the handler logs and stores nothing for page 2.
    reply(&GoldMan2::onGoldUserInfoCb, R"({"code":0,"data":{"page":2,"mines":{"1":{"owner":3}}}})");
    EXPECT_TRUE(log.contains("No player self ??"));
    EXPECT_EQ(nullptr, store()->getOccupyInfo(2, 1));
}

// A reply is a success only with a "code" of 0 as the request layer's one
// rule reads it (a number or a text that is wholly one): without it the page
// reply applies nothing and forgets the callback, and every act shows its
// failure box and applies nothing.
TEST_F(GoldManReplies, RepliesWithoutACodeOfZeroChangeNothing) {
    // The player holds pit 5, which the failed replies must not clear.
    player(R"({"status":{"level":30,"gold":5000,"cash":100},"mine":{"occupying":{"id":3,"pos":5,"level":30}}})");
    const char* data = R"("data":{"page":2,"gold":700,"lost":true,"cash":-50,"cash_occ":4,"battle":{"id":1},
                           "occupying":{"id":2,"pos":1},"lefts":{"1":9},"mines":{"1":{"owner":3}}})";
    // None of these codes is a number 0 or a text that is wholly "0". They cover a missing code,
    // null, "", "ok", "0x", an object, an array, false and " 0" with a leading space.
    for (const char* code : {"", R"("code":null,)", R"("code":"",)", R"("code":"ok",)", R"("code":"0x",)",
                             R"("code":{},)", R"("code":[0],)", R"("code":false,)", R"("code":" 0",)"}) {
        const std::string text = std::string("{") + code + data + "}";
        SCOPED_TRACE(text);
        rec.events.clear();
        CallbackSink sink;
        const size_t before = server.answered();
        man()->retrieveGoldUserInfo(2, &sink, callfunc_selector(CallbackSink::onPage));
        reply(&GoldMan2::onGoldUserInfoCb, text);
        answered(before + 1);  // the canned reply of the request finds no callback either
        // Each act shows one failure box. The two occupy handlers share a text, and leave has its
        // own, giving the three boxes checked below.
        reply(&GoldMan2::onTakeGoldMineCb, text);
        reply(&GoldMan2::onRandomTakeGoldMineCb, text);
        reply(&GoldMan2::onLeaveCb, text);
        // No robbery result was stored, so this adds no box.
        man()->popDespoilDetails();
        EXPECT_EQ(0, sink.calls);
        EXPECT_EQ(std::vector<std::string>({"The pit could not be taken.", "The pit could not be taken.",
                                            "You could not leave the pit."}),
                  boxes());
        EXPECT_TRUE(rec.only("battle:").empty());
        EXPECT_TRUE(rec.only("refresh").empty());
        EXPECT_EQ(5000, PlayerCore::getGoldValue());
        EXPECT_EQ(100, PlayerCore::getCashValue());
        EXPECT_EQ(5, record()->occupying_pos);
        EXPECT_EQ(0, record()->cash_occ);
        EXPECT_EQ(0, man()->GetGoldMineTypeInfo()[0]);
        EXPECT_EQ(nullptr, store()->getOccupyInfo(2, 1));
    }
}

// The type-5 count sums six pages: it is summed wide and held at the int
// range with one log line, never wrapped.
TEST_F(GoldManReplies, FreePitSumsHoldAtTheIntRange) {
    // Summing wide: INT_MAX + INT_MAX holds at INT_MAX, INT_MIN + (-1) holds at INT_MIN, and
    // INT_MAX − INT_MAX + 5 = 5 stays in range with no log line.
    const struct {
        const char* lefts;
        int typeFive;
        size_t logLines;
    } rows[] = {
        {R"({"5":2147483647,"6":2147483647})", INT_MAX, 1},
        {R"({"5":-2147483648,"10":-1})", INT_MIN, 1},
        {R"({"5":2147483647,"6":-2147483647,"7":5})", 5, 0},
    };
    for (const auto& row : rows) {
        log.clear();
        reply(&GoldMan2::onGoldUserInfoCb, std::string(R"({"code":0,"data":{"page":1,"lefts":)") + row.lefts + "}}");
        EXPECT_EQ(row.typeFive, man()->GetGoldMineTypeInfo()[4]) << row.lefts;
        EXPECT_EQ(row.logLines, log.count("past the int range")) << row.lefts;
    }
}

// A robbery hands the battle over first, then clears the award view and refreshes. The text gold
// "340" is added at once: 5000 + 340 = 5340.
TEST_F(GoldManReplies, RobberyPlaysTheBattleAndAddsTheGoldAtOnce) {
    reply(&GoldMan2::onTakeGoldMineCb,
          R"({"code":0,"data":{"battle":{"id":77,"success":1},"gold":"340","page":4,
              "mines":{"9":{"owner":1,"name":"Me"}},"occupying":{"id":4,"pos":9,"level":30},"occupied":2}})");
    EXPECT_EQ(std::vector<std::string>({"battle:4,8,0,77", "awards", "refresh", "refresh:0"}), rec.events);
    EXPECT_EQ(5340, PlayerCore::getGoldValue());
    EXPECT_TRUE(isNowOccupying());
    EXPECT_EQ(2, record()->occupied);
    EXPECT_EQ(1, store()->getOccupyInfo(4, 9)->owner);

    // The result waits for the page panel, and shows once.
    rec.events.clear();
    // The stored result shows on the first pop only; the second pop adds nothing.
    man()->popDespoilDetails();
    man()->popDespoilDetails();
    EXPECT_EQ(std::vector<std::string>({"Robbery won: 340 gold."}), boxes());
}

// A gain above 0 is "won". A gain of 0 or below is "lost" with the amount negated, so -45 shows as
// 45.
TEST_F(GoldManReplies, RobberyResultTexts) {
    const struct {
        const char* gold;
        const char* box;
    } rows[] = {{"1", "Robbery won: 1 gold."}, {"0", "Robbery lost: 0 gold spent."},
                {"-45", "Robbery lost: 45 gold spent."}};
    for (const auto& row : rows) {
        rec.events.clear();
        reply(&GoldMan2::onTakeGoldMineCb, std::string(R"({"code":0,"data":{"page":4,"battle":{"id":1},"gold":)") +
                                               row.gold + "}}");
        man()->popDespoilDetails();
        EXPECT_EQ(std::vector<std::string>({row.box}), boxes()) << row.gold;
    }
    // A cost whose negation does not fit shows no box, with one log line.
    rec.events.clear();
    // -2147483648 has no int negation, so no box is shown and the pending result is dropped.
    reply(&GoldMan2::onTakeGoldMineCb, R"({"code":0,"data":{"page":4,"battle":{"id":1},"gold":-2147483648}})");
    man()->popDespoilDetails();
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(man()->hasPendingDespoil());
    EXPECT_EQ(1u, log.count("robbery result of -2147483648 gold is out of range"));
    // An occupation without a battle leaves nothing to show.
    rec.events.clear();
    // An occupation without "battle" stores nothing to pop.
    reply(&GoldMan2::onTakeGoldMineCb, R"({"code":0,"data":{"page":4,"gold":0}})");
    man()->popDespoilDetails();
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(rec.only("battle:").empty());
}

TEST_F(GoldManReplies, CommonPartOpensItsBoxesInStepOrder) {
    // The page request makes 6 the current page; answered(1) lets its canned reply run before the
    // events are cleared.
    man()->retrieveGoldUserInfo(6, nullptr, nullptr);  // the current page becomes 6
    answered(1);
    rec.events.clear();
    // The reply has no "page", so "mines" lands on the current page 6. cash -20 takes 100 to 80,
    // and cash_occ given as text "2" reads as 2.
    reply(&GoldMan2::onTakeGoldMineCb,
          R"({"code":0,"data":{"already":1,"already_go":true,"cash":-20,"cash_occ":"2",
              "mines":{"3":{"owner":44}}}})");
    EXPECT_EQ(std::vector<std::string>({"Someone took this pit first.", "The holder left this pit already.",
                                        "No free pit is left there."}),
              boxes());
    EXPECT_EQ(80, PlayerCore::getCashValue());
    EXPECT_EQ(2, record()->cash_occ);
    EXPECT_EQ(44, store()->getOccupyInfo(6, 3)->owner);  // the current page took "mines"
    // The final refresh is of the inside view at the current page 6.
    EXPECT_EQ("refresh:6", rec.events.back());
}

// A code that is non-zero or absent shows the act's failure box. A net_error reply shows none, and
// no battle or refresh follows in any row.
TEST_F(GoldManReplies, FailedActsShowTheirKeyOnly) {
    const struct {
        void (GoldMan2::*handler)(cs::CSJsonDictionary*);
        const char* reply;
        std::vector<std::string> boxes;
    } rows[] = {
        {&GoldMan2::onTakeGoldMineCb, R"({"code":1,"data":{"gold":500,"battle":{"id":1}}})",
         {"The pit could not be taken."}},
        {&GoldMan2::onTakeGoldMineCb, R"({"data":{"gold":500}})", {"The pit could not be taken."}},
        {&GoldMan2::onRandomTakeGoldMineCb, R"({"code":3,"data":{"cash":-20}})", {"The pit could not be taken."}},
        {&GoldMan2::onLeaveCb, R"({"code":"1","data":{"gold":500}})", {"You could not leave the pit."}},
        // The request layer already told the player about a lost request.
        {&GoldMan2::onTakeGoldMineCb, R"({"code":-1,"net_error":1})", {}},
        {&GoldMan2::onLeaveCb, R"({"code":-1,"net_error":1})", {}},
    };
    for (const auto& row : rows) {
        rec.events.clear();
        reply(row.handler, row.reply);
        EXPECT_EQ(row.boxes, boxes()) << row.reply;
        EXPECT_TRUE(rec.only("battle:").empty()) << row.reply;
        EXPECT_TRUE(rec.only("refresh").empty()) << row.reply;
    }
    EXPECT_EQ(5000, PlayerCore::getGoldValue());
    EXPECT_EQ(100, PlayerCore::getCashValue());
}

// A code of 0 with no "data" object (missing, text or array) gives no box and no battle, only the
// log line, for all three act handlers.
TEST_F(GoldManReplies, SuccessfulActRepliesWithoutDataChangeNothing) {
    for (auto handler : {&GoldMan2::onTakeGoldMineCb, &GoldMan2::onRandomTakeGoldMineCb, &GoldMan2::onLeaveCb}) {
        for (const char* text : {R"({"code":0})", R"({"code":0,"data":"x"})", R"({"code":0,"data":[{"gold":9}]})"}) {
            rec.events.clear();
            log.clear();
            reply(handler, text);
            EXPECT_TRUE(boxes().empty()) << text;
            EXPECT_TRUE(rec.only("battle:").empty()) << text;
            EXPECT_TRUE(log.contains("a reply without a \"data\" object changes nothing")) << text;
        }
    }
    EXPECT_EQ(5000, PlayerCore::getGoldValue());
    EXPECT_FALSE(man()->hasPendingDespoil());
}

// An occupying id of 0 clears the held pit, and gold goes from 100 to 100 + 260 = 360. The events
// show a refresh pair, the payout box and a second refresh pair.
TEST_F(GoldManReplies, LeavePaysTheHoldingAndRefreshes) {
    player(R"({"status":{"level":30,"gold":100},"mine":{"occupying":{"id":2,"pos":3,"level":30}}})");
    reply(&GoldMan2::onLeaveCb,
          R"({"code":"0","data":{"page":2,"gold":260,"occupying":{"id":0,"pos":0},"mines":{"3":{"owner":-1}}}})");
    EXPECT_FALSE(isNowOccupying());
    EXPECT_EQ(360, PlayerCore::getGoldValue());
    EXPECT_EQ(std::vector<std::string>({"refresh", "refresh:0", "box:Your pit brought 260 gold.",
                                        "refresh", "refresh:0"}),
              rec.events);
}

// A reply's body is the request layer's one line at the normal level;
// each handler writes it whole only at the debug level.
TEST_F(GoldManReplies, RepliesAreLoggedWholeOnlyAtTheDebugLevel) {
    const std::string text = R"({"code":0,"data":{"page":2,"gold":0,"marker":"body-7731","mines":{"3":{"owner":-1}}}})";
    const struct {
        const char* name;
        void (GoldMan2::*handler)(cs::CSJsonDictionary*);
        const char* prefix;
    } handlers[] = {
        {"page", &GoldMan2::onGoldUserInfoCb, ""},
        {"occupy", &GoldMan2::onTakeGoldMineCb, ""},
        {"random occupy", &GoldMan2::onRandomTakeGoldMineCb, ""},
        {"leave", &GoldMan2::onLeaveCb, "onLeaveCb: "},
    };
    for (const auto& h : handlers) {
        for (bool debug : {false, true}) {
            SCOPED_TRACE(std::string(h.name) + (debug ? " at the debug level" : " at the normal level"));
            // The level set here lasts for this iteration only.
            testsupport::DebugLevel level(debug);
            log.clear();
            reply(h.handler, text);
            // The marker appears once at the debug level and never at the normal one. The leave
            // handler also starts its line with "onLeaveCb: {".
            EXPECT_EQ(debug ? 1u : 0u, log.count("body-7731"));
            if (*h.prefix) {
                EXPECT_EQ(debug ? 1u : 0u, log.count(std::string(h.prefix) + "{"));
            }
        }
    }
}

// Cash goes from 100 to 90, gold stays at 5000, and no box or battle follows.
TEST_F(GoldManReplies, RandomOccupationAppliesTheCommonPart) {
    reply(&GoldMan2::onRandomTakeGoldMineCb,
          R"({"code":0,"data":{"page":5,"cash":-10,"occupying":{"id":5,"pos":1,"level":30},
              "mines":{"1":{"owner":1}}}})");
    EXPECT_TRUE(isNowOccupying());
    EXPECT_EQ(90, PlayerCore::getCashValue());
    EXPECT_EQ(5000, PlayerCore::getGoldValue());
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(rec.only("battle:").empty());
}

TEST_F(GoldManReplies, CostRatesAndTheRobberyCheck) {
    // Sample mine.dat: type 5 costs 20 %, type 1 10 %.
    int cost = -1;
    // 20 % of 1000 gives a cost of 200, and 10 % of 3333 truncates to 333.
    EXPECT_TRUE(man()->isThereEnoughGoldToDespoil(1000, EN_GOLDMINE_TYPE_5, &cost));
    EXPECT_EQ(200, cost);
    EXPECT_EQ(333, man()->calcDespoilByType(3333, EN_GOLDMINE_TYPE_1));
    // 20 % of 25000 is 5000, which the 5000 gold covers; 25005 needs 5001, which it does not, and
    // the cost is still written.
    EXPECT_TRUE(man()->isThereEnoughGoldToDespoil(25000, EN_GOLDMINE_TYPE_5, nullptr));   // 5000 needed
    EXPECT_FALSE(man()->isThereEnoughGoldToDespoil(25005, EN_GOLDMINE_TYPE_5, &cost));    // 5001 needed
    EXPECT_EQ(5001, cost);
}

TEST_F(GoldManReplies, MissingCostRateRowReadsZeroWithALogLine) {
    // The table lacks row 3. Type 3 then costs 0 and the check passes with one log line, while
    // type 4 still takes 18 % of 1000 = 180.
    dir.write("data/mine.dat", "id\tbase_output\tcost_rate\tname\ttruce_seconds\n-\t-\t-\t-\t-\n"
                               "1\t200\t10\tA\t600\n2\t300\t12\tB\t900\n4\t650\t18\tD\t1800\n5\t900\t20\tE\t2400\n");
    testsupport::resetService("tables");
    int cost = -1;
    EXPECT_TRUE(man()->isThereEnoughGoldToDespoil(1000, EN_GOLDMINE_TYPE_3, &cost));
    EXPECT_EQ(0, cost);
    EXPECT_EQ(0, man()->calcDespoilByType(1000, EN_GOLDMINE_TYPE_3));
    EXPECT_EQ(180, man()->calcDespoilByType(1000, EN_GOLDMINE_TYPE_4));
    EXPECT_EQ(1u, log.count("mine.dat has no row 3"));
}

TEST_F(GoldManReplies, HarvestState) {
    // MineOccupyTime 4 h in the tests' global table.
    const struct {
        bool holding;
        int harvest;
        int now;
        bool harvested;
    } rows[] = {
        {false, -1, kNow, false},
        {true, -1, kNow, true},
        {true, 0, kNow, false},
        {true, -5, kNow, false},
        {true, kNow - 4 * 3600, kNow, true},
        {true, kNow - 4 * 3600 + 1, kNow, false},
        {true, kNow + 100, kNow, false},
    };
    // Holding a pit with a harvest time exactly four hours back counts as harvested, one second
    // later does not, and a future time does not. -1 counts while 0 and -5 do not, and nothing
    // counts without a held pit.
    for (const auto& row : rows) {
        player(row.holding ? R"({"mine":{"occupying":{"id":1,"pos":2}}})" : R"({"mine":{"occupying":{"id":0,"pos":0}}})");
        man()->setHarvestTime(row.harvest);
        EXPECT_EQ(row.harvested, man()->isHarvested()) << row.holding << " " << row.harvest;
    }
    // Without "MineOccupyTime" any positive harvest time counts.
    dir.write("data/global.dat", "id\tname\tvalue\n-\t-\t-\n1\tMineMaxOutput\t4\n");
    // With no MineOccupyTime row, even kNow + 3000, in the future, counts as harvested.
    testsupport::resetService("tables");
    player(R"({"mine":{"occupying":{"id":1,"pos":2}}})");
    man()->setHarvestTime(kNow + 3000);
    EXPECT_TRUE(man()->isHarvested());
}

// The free tries left are the server's count whenever its last reply with
// data told one; otherwise the VIP profile's (3 + VIP 1) less those used.
TEST_F(GoldManReplies, FreeTriesLeftFollowTheServersLastCount) {
    const struct {
        const char* name;
        void (GoldMan2::*handler)(cs::CSJsonDictionary*);
        const char* reply;
        int left;
    } steps[] = {
        {"no reply yet: the local count", nullptr, nullptr, 3},
        {"a page tells 1", &GoldMan2::onGoldUserInfoCb, R"({"code":0,"data":{"page":1,"free_left":1}})", 1},
        {"a capture tells 0", &GoldMan2::onTakeGoldMineCb,
         R"({"code":0,"data":{"page":1,"occupied":2,"free_left":0}})", 0},
        {"a failed act changes nothing", &GoldMan2::onLeaveCb, R"({"code":1,"data":{"free_left":5}})", 0},
        {"a reply without a count: the local one", &GoldMan2::onLeaveCb,
         R"({"code":0,"data":{"page":1,"occupied":2}})", 2},
        {"a count that is no number is none", &GoldMan2::onRandomTakeGoldMineCb,
         R"({"code":0,"data":{"page":1,"occupied":2,"free_left":"7"}})", 2},
        {"a new day's page", &GoldMan2::onGoldUserInfoCb, R"({"code":0,"data":{"page":1,"free_left":4}})", 4},
    };
    for (const auto& step : steps) {
        if (step.handler) reply(step.handler, step.reply);
        EXPECT_EQ(step.left, getOccFreeLeftTime()) << step.name;
    }
    // Another sign-in starts from the local count again.
    quitGoldmine();
    EXPECT_EQ(2, getOccFreeLeftTime());
}

// Quitting drops the pending robbery result and resets the current page to 0. The type counts, the
// harvest time and the stored pages stay.
TEST_F(GoldManReplies, StopKeepsCountsHarvestAndPages) {
    reply(&GoldMan2::onGoldUserInfoCb, R"({"code":0,"data":{"page":2,"lefts":{"2":7},"mines":{"1":{"owner":3}}}})");
    reply(&GoldMan2::onTakeGoldMineCb, R"({"code":0,"data":{"page":2,"battle":{"id":1},"gold":5}})");
    man()->setHarvestTime(1234);
    quitGoldmine();
    EXPECT_FALSE(man()->hasPendingDespoil());
    EXPECT_EQ(0, man()->getCurrentPage());
    EXPECT_EQ(7, man()->GetGoldMineTypeInfo()[1]);
    EXPECT_EQ(1234, man()->getHarvestTime());
    EXPECT_EQ(3, store()->getOccupyInfo(2, 1)->owner);
}

}  // namespace
}  // namespace goldminetest
