// The gold-mine overview: the five cards (hourly output, free pits, the
// held type's countdown and gathered gold up to the cap), the level band,
// and the decisions behind the cards' buttons, checked by what reaches the
// message box and what the game server is asked.
#include "core/util/SafeFormat.h"
#include "data/GameDataMgr.h"
#include "goldmine/GoldMineField.h"
#include "helpers/CCDTimeUtil.h"
#include "panels_fixture.h"
#include "service_reset.h"
#include "widgets/UILabel.h"

namespace goldminepanels {
namespace {

// Level 20: a gold factor of exactly 2.0, so type t yields twice its base.
const int kBase[5] = {200, 300, 450, 650, 900};

std::string text(UIWidget* w) {
    auto* label = dynamic_cast<UILabel*>(w);
    return label ? label->getStringValue() : "<no label>";
}

bool shown(UIWidget* w) { return w && w->isVisible(); }

std::string pit(int owner, int timer, int output) {
    return "{\"owner\": " + std::to_string(owner) + ", \"owner_level\": 20, \"timer\": " + std::to_string(timer) +
           ", \"output\": " + std::to_string(output) + ", \"name\": \"Holder\", \"headpic\": \"10001\"}";
}

using OverviewTest = GoldMinePanelsTest;

TEST_F(OverviewTest, CardsShowEachTypesHourlyOutputAndFreePits) {
    player(20, 5000, 0, "{\"occupied\": 1, \"cash_occ\": 0}");
    page(1, "{}", "{\"1\": 4, \"2\": 3, \"3\": 2, \"4\": 1, \"5\": 1, \"6\": 2, \"7\": 3, \"10\": 1}");
    GoldMineViewPanel* overview = openOverview();
    ASSERT_NE(nullptr, overview);
    const int lefts[5] = {4, 3, 2, 1, 7};
    for (int i = 0; i < 5; ++i) {
        GoldmineCard* card = overview->getCard(i);
        ASSERT_NE(nullptr, card) << i;
        EXPECT_EQ(i + 1, card->getGoldmineType());
        EXPECT_EQ(std::to_string(2 * kBase[i]), text(card->widget("goldmine_num_1_tx"))) << i;
        EXPECT_EQ(std::to_string(lefts[i]), text(card->widget("goldmine_num_2_tx"))) << i;
        EXPECT_EQ("Free pits", text(card->widget("goldmine_info_2_tx")));
        EXPECT_TRUE(shown(card->widget("capture_btn")));
        EXPECT_TRUE(shown(card->widget("despoil_btn")));
        EXPECT_FALSE(shown(card->widget("retreat_btn")));
        EXPECT_FALSE(shown(card->widget("zhan_ico")));
        EXPECT_FALSE(shown(card->widget("goldmine_info_3_tx")));
        EXPECT_EQ(nullptr, card->getCountdown());
        EXPECT_EQ(360.f * i, card->getPosition().x);
    }
    // Three free tries of which one is used.
    EXPECT_EQ("2", text(overview->getFreeLabel()));
    // The sample layouts have every widget the screens bind.
    EXPECT_FALSE(log.contains("the screen goes without it"));
}

TEST_F(OverviewTest, TheHeldTypeCountsDownAndGathersGoldUpToTheCap) {
    // A pit on page 7 (type 5: 1800 gold an hour, 0.5 a second, cap 4 h).
    player(20, 5000, 0, "{\"occupied\": 1, \"occupying\": {\"id\": 7, \"pos\": 3, \"level\": 20}}");
    page(7, "{\"3\": " + pit(kUid, kNow - 1000, 50) + "}");
    GoldMineViewPanel* overview = openOverview();
    ASSERT_NE(nullptr, overview);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(shown(overview->getCard(i)->widget("capture_btn"))) << i;
    GoldmineCard* held = overview->getCard(4);
    EXPECT_TRUE(shown(held->widget("retreat_btn")));
    EXPECT_FALSE(shown(held->widget("capture_btn")));
    EXPECT_FALSE(shown(held->widget("despoil_btn")));
    EXPECT_TRUE(shown(held->widget("zhan_ico")));
    EXPECT_TRUE(shown(held->widget("goldmine_info_3_tx")));
    EXPECT_EQ("Gathered", text(held->widget("goldmine_info_2_tx")));
    ASSERT_NE(nullptr, held->getCountdown());
    EXPECT_EQ(4 * 3600 - 1000, held->getCountdown()->getCDTime());
    EXPECT_EQ("550", text(held->widget("goldmine_num_2_tx")));
    step(10.5f);
    EXPECT_EQ("555", text(held->widget("goldmine_num_2_tx")));

    // A holding older than the cap allows stays at the cap (1800 x 4).
    page(7, "{\"3\": " + pit(kUid, kNow - 100000, 50) + "}");
    overview->UpdateStatus();
    EXPECT_EQ("7200", text(held->widget("goldmine_num_2_tx")));
    step(2.f);
    EXPECT_EQ("7200", text(held->widget("goldmine_num_2_tx")));

    // No holding any more: no card is held and the countdown goes.
    player(20, 5000, 0, "{\"occupied\": 1}");
    overview->UpdateStatus();
    EXPECT_TRUE(shown(held->widget("capture_btn")));
    EXPECT_EQ(nullptr, held->getCountdown());
    EXPECT_FALSE(held->isUpdating());
}

TEST_F(OverviewTest, TheLevelBandIsTheLevelRoundedDownToItsTenUpTo70Plus) {
    const struct {
        int level;
        const char* band;
    } cases[] = {{5, "Lv0-Lv9"}, {10, "Lv10-Lv19"}, {69, "Lv60-Lv69"}, {70, "Lv70+"}, {85, "Lv70+"}};
    for (const auto& c : cases) {
        // The level of the mine held counts before the player's own.
        player(30, 0, 0, "{\"occupying\": {\"id\": 2, \"pos\": 1, \"level\": " + std::to_string(c.level) + "}}");
        GoldMineViewPanel* overview = openOverview();
        ASSERT_NE(nullptr, overview);
        EXPECT_EQ(c.band, text(overview->getLevelLabel())) << c.level;
        panels()->hideOverview(0);
        EXPECT_EQ(c.band, goldmineFieldLevelText(c.level)) << c.level;
    }
    player(45, 0, 0, "");
    EXPECT_EQ("Lv40-Lv49", text(openOverview()->getLevelLabel()));
}

// What one press of a card's button ends in.
struct Decision {
    const char* name;
    int kind;                // GoldmineButtonType
    int type;                // mine type of the card
    std::string mine;        // the player's gold-mine record
    int freeTries, boughtTries, cash;
    std::vector<std::string> events;   // boxes and toasts at once
    bool pressOk;                      // then OK on the last box
    const char* act;                   // the request sent, or null
    const char* args;
};

TEST_F(OverviewTest, CardButtonsDecideByHoldingTriesAndCash) {
    const std::string held = "{\"occupied\": 0, \"occupying\": {\"id\": 2, \"pos\": 4, \"level\": 20}}";
    const Decision cases[] = {
        {"capture while holding", 0, 3, held, 3, 2, 100, {"box0:You already hold a pit."}, false, nullptr, nullptr},
        {"capture with a free try, bought ones too", 0, 3, "{\"occupied\": 2}", 3, 2, 0, {}, false, "occupy_rand",
         "{\"cash\":0,\"quality\":3}"},
        {"capture, bought try, cash equal to the price", 0, 3, "{\"occupied\": 3, \"cash_occ\": 0}", 3, 2, 10,
         {"box2:Spend 10 gems for another capture?"}, true, "occupy_rand", "{\"cash\":1,\"quality\":3}"},
        {"capture, bought try, one gem short", 0, 3, "{\"occupied\": 3, \"cash_occ\": 0}", 3, 2, 9,
         {"box0:Not enough gems for another capture."}, false, nullptr, nullptr},
        {"capture, the second bought try costs more", 0, 2, "{\"occupied\": 3, \"cash_occ\": 1}", 3, 2, 20,
         {"box2:Spend 20 gems for another capture?"}, true, "occupy_rand", "{\"cash\":1,\"quality\":2}"},
        {"capture, no tries of either kind", 0, 3, "{\"occupied\": 3, \"cash_occ\": 2}", 3, 2, 100,
         {"box0:No tries left today."}, false, nullptr, nullptr},
        {"capture, a bought try without a price", 0, 3, "{\"occupied\": 3, \"cash_occ\": 4}", 3, 9, 100,
         {"box0:No tries left today."}, false, nullptr, nullptr},
        {"capture, a bought try beyond the price rows", 0, 3, "{\"occupied\": 3, \"cash_occ\": 5}", 3, 9, 100,
         {"box0:No tries left today."}, false, nullptr, nullptr},
        {"rob while holding", 1, 4, held, 3, 2, 0, {"box0:You already hold a pit."}, false, nullptr, nullptr},
        {"rob opens the type's first page", 1, 5, "{\"occupied\": 0}", 0, 0, 0, {}, false, "get", "{\"id\":5}"},
        {"retreat asks first", 2, 2, held, 3, 2, 0, {"box2:Leave this pit? You keep its gold."}, true, "leave",
         "{}"},
        {"inspect opens the type's page", 3, 1, held, 3, 2, 0, {}, false, "get", "{\"id\":1}"},
    };
    for (const Decision& c : cases) {
        SCOPED_TRACE(c.name);
        player(20, 5000, c.cash, c.mine, c.freeTries, c.boughtTries);
        GoldMineViewPanel* overview = openOverview();
        ASSERT_NE(nullptr, overview);
        const size_t before = server.requests().size();
        rec.events.clear();
        overview->clickFuncButton(static_cast<GoldmineButtonType::ButtonType>(c.kind),
                                  static_cast<EN_Goldmine_type>(c.type));
        EXPECT_EQ(c.events, rec.events);
        if (c.pressOk) {
            EXPECT_TRUE(rec.ok());
        }
        settle();
        const auto requests = server.requests();
        if (c.act) {
            ASSERT_EQ(before + 1, requests.size());
            EXPECT_EQ(c.act, requests.back().act);
            EXPECT_EQ(c.args, requests.back().args);
        } else {
            EXPECT_EQ(before, requests.size());
        }
        panels()->hideOverview(0);
        panels()->hideInside(0);
        testsupport::resetService("gold-mine controller");
    }
}

TEST_F(OverviewTest, RobbingOpensThePagesAtTheTypesFirstPage) {
    player(20, 5000, 0, "{\"occupied\": 0}");
    server.reply("get", "mine", "{\"code\": 0, \"data\": {\"page\": 5, \"mines\": {\"2\": " + pit(42, kNow, 0) + "}}}");
    GoldMineViewPanel* overview = openOverview();
    ASSERT_NE(nullptr, overview);
    overview->clickFuncButton(GoldmineButtonType::kRob, EN_GOLDMINE_TYPE_5);
    settle();
    step(1.f);
    GoldMasterBackground* inside = panels()->inside();
    ASSERT_NE(nullptr, inside);
    EXPECT_EQ(5, inside->getCurrentPage());
    EXPECT_TRUE(shown(inside->getField(5)->getSlot(1)->widget("time_bg_ico")));
}

// A VIEW tapped right after the overview opened: the page the overview
// fetched is still fresh, so the district opens at once from the store,
// and with its pits drawn (held and free), not empty until the refetch.
TEST_F(OverviewTest, AQuickViewOpensTheDistrictWithItsPitsDrawn) {
    player(20, 5000, 0, "{\"occupied\": 0}");
    server.reply("get", "mine",
                 "{\"code\": 0, \"data\": {\"page\": 1, \"mines\": {\"1\": {\"owner\": -1}, \"2\": " +
                     pit(42, kNow - 600, 0) + "}, \"lefts\": {\"1\": 12}}}");
    man()->OpenSvPanel();
    settle();
    step(0.5f);
    GoldMineViewPanel* overview = panels()->overview();
    ASSERT_NE(nullptr, overview);
    GoldmineCard* card = overview->getCard(0);
    card->onInspect(card->widget("look_btn"));
    step(0.5f);
    settle();
    EXPECT_EQ(1u, sent("get").size()) << "answered from the store";
    GoldMasterBackground* inside = panels()->inside();
    ASSERT_NE(nullptr, inside);
    EXPECT_EQ(1, inside->getCurrentPage());
    GoldMineField* field = inside->getField(1);
    EXPECT_TRUE(shown(field->getSlot(0)->widget("occupy_btn"))) << "the free pit";
    EXPECT_TRUE(shown(field->getSlot(1)->widget("time_bg_ico"))) << "the held pit's countdown";
    EXPECT_NE(nullptr, field->getSlot(1)->getCountdown());
}

}  // namespace
}  // namespace goldminepanels

namespace goldminepanels {
namespace {

TEST_F(OverviewTest, HelpShowsTheFreeTriesOfTheVipLevelAndBothButtonsCloseIt) {
    player(20, 0, 0, "{\"occupied\": 2}", 5, 2);
    for (const char* button : {"close_btn", "know_btn"}) {
        panels()->helpHandle().ShowUi(0);
        CGoldmineHelperPanel* help = panels()->help();
        ASSERT_NE(nullptr, help);
        // The VIP level's free tries, not those left today.
        EXPECT_EQ("5", text(help->getNumberLabel()));
        help->GetChilderByName(button)->releaseUpEvent();
        EXPECT_EQ(nullptr, panels()->help()) << button;
    }
}

}  // namespace
}  // namespace goldminepanels
