// Inside the gold mine: the pits of a page (pit index i shows the page
// store's position i + 1 and is sent as it), their truce and cap marks on
// a stepped clock, the slate of the selected pit, the action button's
// capture, robbery and retreat with their refusals, page turns, and the
// robbery result shown when the panel is on top again.
#include "CCDirector.h"
#include "core/services/BattleEntry.h"
#include "helpers/CCDTimeUtil.h"
#include "panels_fixture.h"
#include "service_reset.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UIPageView.h"

namespace goldminepanels {
namespace {

std::string text(UIWidget* w) {
    auto* label = dynamic_cast<UILabel*>(w);
    return label ? label->getStringValue() : "<no label>";
}

bool shown(UIWidget* w) { return w && w->isVisible(); }

std::string picture(UIWidget* w) {
    auto* image = dynamic_cast<UIImageView*>(w);
    return image ? image->getTextureFile() : "<no image>";
}

std::string pit(int owner, int timer, int output, const std::string& name = "Holder") {
    return "{\"owner\": " + std::to_string(owner) + ", \"owner_level\": 20, \"timer\": " + std::to_string(timer) +
           ", \"output\": " + std::to_string(output) + ", \"name\": \"" + name + "\", \"headpic\": \"10001\"}";
}

const std::string kEmpty = "{\"owner\": -1}";

class PagesTest : public GoldMinePanelsTest {
protected:
    // Page 2 (type 2: 600 gold an hour at level 20, truce 900 s, rate
    // 12 %) with an empty pit at position 1, a rival's at 5 held for 5000 s
    // with 100 reported, and the player's own at 13.
    static std::string standardPage() {
        return "{\"1\": " + kEmpty + ", \"5\": " + pit(42, kNow - 5000, 100, "<b>Rival</b>") + ", \"13\": " +
               pit(kUid, kNow - 60, 0, "Me") + "}";
    }
    // Opens page 2 with its pits, selects the pit of index i and presses
    // the action.
    GoldMasterBackground* pressOn(int index, const std::string& mines = standardPage()) {
        GoldMasterBackground* inside = openInside(2, mines);
        EXPECT_NE(nullptr, inside);
        if (!inside) return nullptr;
        inside->getField(2)->onClickSlot(index);
        rec.events.clear();
        inside->onReleaseActionButton(nullptr);
        return inside;
    }
};

TEST_F(PagesTest, PitsShowTheStoresPositionOneAboveTheirIndex) {
    player(20, 100000, 0, "{\"occupied\": 0}");
    GoldMasterBackground* inside = openInside(2, standardPage());
    ASSERT_NE(nullptr, inside);
    EXPECT_EQ(2, inside->getCurrentPage());
    GoldMineField* field = inside->getField(2);
    ASSERT_NE(nullptr, field);
    for (int i = 0; i < kGoldMinePitCount; ++i) {
        ASSERT_NE(nullptr, field->getSlot(i)) << i;
        EXPECT_EQ(i + 1, field->getSlot(i)->getPitPosition());
    }
    GoldMineSlot* empty = field->getSlot(0);
    EXPECT_TRUE(shown(empty->widget("occupy_btn")));
    EXPECT_FALSE(shown(empty->widget("time_bg_ico")));
    EXPECT_FALSE(empty->isNoWar());
    GoldMineSlot* rival = field->getSlot(4);
    EXPECT_TRUE(shown(rival->widget("time_bg_ico")));
    EXPECT_FALSE(shown(rival->widget("zhan_ico")));
    // Its truce (900 s) ended long ago: the first tick took the mark away.
    EXPECT_FALSE(rival->isNoWar());
    EXPECT_FALSE(shown(rival->widget("mianzhan_ico")));
    ASSERT_NE(nullptr, rival->getCountdown());
    EXPECT_EQ(4 * 3600 - 5000, rival->getCountdown()->getCDTime());
    GoldMineSlot* mine = field->getSlot(12);
    EXPECT_TRUE(shown(mine->widget("zhan_ico")));
    EXPECT_TRUE(mine->isNoWar());
    EXPECT_TRUE(shown(mine->widget("mianzhan_ico")));
    // Pits without data keep the look they were set up with.
    EXPECT_FALSE(shown(field->getSlot(7)->widget("occupy_btn")));
    EXPECT_FALSE(shown(field->getSlot(7)->widget("time_bg_ico")));
    // The labels of the page.
    EXPECT_EQ("District 2", text(field->districtLabel()));
    EXPECT_EQ("Lv20-Lv29", text(field->levelLabel()));
    EXPECT_EQ("3", text(field->numberLabel()));
    EXPECT_TRUE(field->isSlotNoWar(-1));
    EXPECT_TRUE(field->isSlotNoWar(13));
    EXPECT_FALSE(log.contains("the screen goes without it"));
}

TEST_F(PagesTest, TheSelectedPitGoesToTheServerAsItsPosition) {
    player(20, 100000, 0, "{\"occupied\": 0}");
    // The rival's pit: 100 + 5000 s at 1/6 gold a second = 933 gathered;
    // half is robbable (466), and the robbery costs 12 % of that (55): a
    // won robbery brings 411.
    server.reply("occupy", "mine", "{\"code\": 0, \"data\": {\"page\": 2, \"mines\": {}}}");
    GoldMasterBackground* inside = pressOn(4);
    ASSERT_NE(nullptr, inside);
    EXPECT_TRUE(rec.events.empty());
    settle();
    EXPECT_EQ(5, inside->getSelectedPos());
    EXPECT_EQ(GoldMasterBackground::kRob, inside->getAction());
    EXPECT_EQ(411, inside->getShownGold());
    EXPECT_EQ(466, inside->getRobbableGold());
    EXPECT_EQ("411", text(inside->widget("addup_gold_tx")));
    EXPECT_EQ("600", text(inside->widget("times_gold_tx")));
    EXPECT_EQ("Robbery brings", text(inside->widget("addup_label")));
    // Another player's name is shown as text, markup and all.
    EXPECT_EQ("&lt;b&gt;Rival&lt;/b&gt;", text(inside->widget("role_name_tx")));
    EXPECT_EQ("uires/ui_3rd/common/function/goldmine/plunder.png", picture(inside->widget("rob_img")));
    EXPECT_EQ("uires/ui_3rd/icon/monster1001_icon.png", picture(inside->widget("role_ico")));

    // A holder whose head picture names no monster shows nobody's face.
    page(2, "{\"7\": {\"owner\": 44, \"owner_level\": 20, \"timer\": " + std::to_string(kNow) +
                ", \"name\": \"Guard\", \"headpic\": \"\"}}");
    inside->getField(2)->onClickSlot(6);
    EXPECT_EQ("uires//ui_3rd/common/function/goldmine/wuren.png", picture(inside->widget("role_ico")));

    // The empty pit of index 0: a capture of position 1.
    inside->getField(2)->onClickSlot(0);
    EXPECT_EQ(GoldMasterBackground::kCapture, inside->getAction());
    EXPECT_EQ("This pit is free.", text(inside->widget("role_name_tx")));
    EXPECT_FALSE(shown(inside->widget("addup_gold_tx")));
    inside->onReleaseActionButton(nullptr);
    settle();
    EXPECT_EQ((std::vector<std::string>{"{\"cash\":0,\"id\":2,\"occupy\":0,\"pos\":5}",
                                        "{\"cash\":0,\"id\":2,\"occupy\":1,\"pos\":1}"}),
              sent("occupy"));
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(PagesTest, TheActionIsRefusedInTheOrderOfItsChecks) {
    const std::string held = "{\"occupied\": 0, \"occupying\": {\"id\": 3, \"pos\": 4, \"level\": 20}}";
    const struct {
        const char* name;
        std::string mine;
        int gold, cash, freeTries, boughtTries;
        int rivalSince;   // seconds the rival has held position 5
        std::vector<std::string> events;
        bool pressOk;
        const char* args;   // of the "occupy" sent, or null
    } cases[] = {
        {"holding a pit", held, 100000, 0, 3, 2, 5000, {"toast:You already hold a pit."}, false, nullptr},
        {"truce", "{\"occupied\": 0}", 100000, 0, 3, 2, 100, {"toast:This pit is under truce."}, false, nullptr},
        // 466 robbable x 12 % = 55.92: 55 gold to pay, as the server counts.
        {"gold short", "{\"occupied\": 0}", 54, 0, 3, 2, 5000, {"box0:A robbery here costs 55 gold."}, false,
         nullptr},
        {"gold just enough", "{\"occupied\": 0}", 55, 0, 3, 2, 5000, {}, false,
         "{\"cash\":0,\"id\":2,\"occupy\":0,\"pos\":5}"},
        {"no tries", "{\"occupied\": 3, \"cash_occ\": 2}", 100000, 100, 3, 2, 5000, {"box0:No tries left today."},
         false, nullptr},
        {"a bought try", "{\"occupied\": 3, \"cash_occ\": 0}", 100000, 10, 3, 2, 5000,
         {"box2:Spend 10 gems for another robbery?"}, true, "{\"cash\":1,\"id\":2,\"occupy\":0,\"pos\":5}"},
        {"a bought try, too little cash", "{\"occupied\": 3, \"cash_occ\": 0}", 100000, 9, 3, 2, 5000,
         {"box0:Not enough gems for another robbery."}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetService("gold-mine controller");
        player(20, c.gold, c.cash, c.mine, c.freeTries, c.boughtTries);
        const size_t before = sent("occupy").size();
        ASSERT_NE(nullptr, pressOn(4, "{\"5\": " + pit(42, kNow - c.rivalSince, 100) + "}"));
        EXPECT_EQ(c.events, rec.events);
        if (c.pressOk) {
            EXPECT_TRUE(rec.ok());
        }
        settle();
        const auto occupy = sent("occupy");
        if (c.args) {
            ASSERT_EQ(before + 1, occupy.size());
            EXPECT_EQ(c.args, occupy.back());
        } else {
            EXPECT_EQ(before, occupy.size());
        }
        panels()->hideInside(0);
    }
}

TEST_F(PagesTest, RetreatFromTheOwnPitAsksFirstAndOnlyWhileHolding) {
    player(20, 1000, 0, "{\"occupied\": 1, \"occupying\": {\"id\": 2, \"pos\": 13, \"level\": 20}}");
    GoldMasterBackground* inside = pressOn(12);
    ASSERT_NE(nullptr, inside);
    EXPECT_EQ(GoldMasterBackground::kRetreat, inside->getAction());
    EXPECT_EQ("Gathered", text(inside->widget("addup_label")));
    EXPECT_EQ((std::vector<std::string>{"box2:Leave this pit? You keep its gold."}), rec.events);
    EXPECT_TRUE(rec.ok());
    settle();
    EXPECT_EQ(1u, sent("leave").size());

    // The record says nothing is held: nothing to leave.
    player(20, 1000, 0, "{\"occupied\": 1}");
    rec.events.clear();
    inside->onReleaseActionButton(nullptr);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_TRUE(log.contains("No occupying !"));
}

TEST_F(PagesTest, BeforeAnyTurnThePageIsZeroAndNothingIsSent) {
    player(20, 100000, 0, "{\"occupied\": 0}");
    page(2, standardPage());
    panels()->showInside(0, 2);
    GoldMasterBackground* inside = panels()->inside();
    ASSERT_NE(nullptr, inside);
    EXPECT_EQ(0, inside->getCurrentPage());
    const CCPoint hidden = inside->getSlate()->getPosition();
    EXPECT_LT(hidden.y, 0.f);
    // Page 0 has no data: only the position and the mine's name change.
    inside->onSelectSlot(4);
    EXPECT_EQ(5, inside->getSelectedPos());
    EXPECT_EQ("uires/ui_3rd/common/font/goldmine5_name.png", picture(inside->widget("goldmine_name_ico")));
    EXPECT_EQ(GoldMasterBackground::kNone, inside->getAction());
    inside->onReleaseActionButton(nullptr);
    inside->onSelectSlot(13);
    EXPECT_TRUE(log.contains("Error slot index"));
    settle();
    EXPECT_TRUE(sent("occupy").empty());
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(PagesTest, TurningAPageFetchesItDeselectsAndSlidesTheSlateAway) {
    player(20, 100000, 0, "{\"occupied\": 0}");
    GoldMasterBackground* inside = openInside(2, standardPage());
    ASSERT_NE(nullptr, inside);
    inside->getField(2)->onClickSlot(4);
    step(0.5f);
    EXPECT_EQ(inside->getSlateShownPosition().y, inside->getSlate()->getPosition().y);
    // The right arrow: page 3, which the controller does not hold yet.
    inside->onReleaseArrow(inside->widget("rightArrow_btn"));
    step(0.5f);
    EXPECT_EQ(3, inside->getCurrentPage());
    EXPECT_LT(inside->getSlate()->getPosition().y, 0.f);
    settle();
    EXPECT_EQ((std::vector<std::string>{"{\"id\":2}", "{\"id\":3}"}), sent("get"));
    // Page 2 comes back through the left arrow.
    inside->onReleaseArrow(inside->widget("leftArrow_btn"));
    step(0.5f);
    EXPECT_EQ(2, inside->getCurrentPage());
}

// The slate slides in from below the screen to its place at the bottom
// edge and back out below. On the sample page it covers no pit's
// countdown, whichever pit it shows, nor the page's top corners (the
// district and level band, the free tries).
TEST_F(PagesTest, TheSlateSlidesUpFromBelowClearOfEveryCountdownAndTheHeader) {
    player(20, 100000, 0, "{\"occupied\": 1, \"occupying\": {\"id\": 2, \"pos\": 11, \"level\": 20}}");
    std::string mines = "{";
    for (int pos = 1; pos <= 13; ++pos)
        mines += (pos > 1 ? ", \"" : "\"") + std::to_string(pos) + "\": " + pit(pos == 11 ? kUid : 40 + pos, kNow - 60, 0);
    GoldMasterBackground* inside = openInside(2, mines + "}");
    ASSERT_NE(nullptr, inside);
    UIWidget* slate = inside->getSlate();
    const float below = -slate->getContentSize().height;
    const CCPoint shownAt = inside->getSlateShownPosition();
    EXPECT_EQ(below, slate->getPosition().y) << "out of sight before any pit is chosen";
    EXPECT_GE(shownAt.y, 0.f);
    GoldMineField* field = inside->getField(2);
    for (int index = 0; index < 13; ++index) {
        SCOPED_TRACE("pit " + std::to_string(index + 1));
        field->onClickSlot(index);
        step(0.125f);
        EXPECT_GT(slate->getPosition().y, below);
        EXPECT_LT(slate->getPosition().y, shownAt.y) << "on its way up";
        step(0.5f);
        EXPECT_EQ(shownAt.x, slate->getPosition().x);
        EXPECT_EQ(shownAt.y, slate->getPosition().y);
        const CCRect shownRect = slate->getRect();
        for (int other = 0; other < 13; ++other) {
            UIWidget* countdown = field->getSlot(other)->widget("time_bg_ico");
            EXPECT_TRUE(shown(countdown)) << "pit " << other + 1;
            EXPECT_FALSE(countdown->getRect().intersectsRect(shownRect)) << "pit " << other + 1 << "'s countdown";
        }
        for (const char* corner : {"lefttop_panel", "rigthtop_panel"})
            EXPECT_FALSE(field->getChildByName(corner)->getRect().intersectsRect(shownRect)) << corner;
        inside->onReleasePage(nullptr);
        step(0.5f);
        EXPECT_EQ(below, slate->getPosition().y) << "back out below";
    }
}

TEST_F(PagesTest, ATruceEndsOnTheTickAndTheCapIsMarkedOnce) {
    player(20, 100000, 0, "{\"occupied\": 0}");
    // Truce 900 s: 10 s left. 2200 + 148 gathered of a cap of 2400.
    GoldMasterBackground* inside = openInside(2, "{\"5\": " + pit(42, kNow - 890, 2200) + "}");
    ASSERT_NE(nullptr, inside);
    GoldMineSlot* slot = inside->getField(2)->getSlot(4);
    EXPECT_TRUE(slot->isNoWar());
    EXPECT_TRUE(slot->isTicking());
    EXPECT_EQ(2400, slot->getRate().cap);
    EXPECT_FALSE(shown(slot->widget("full_ico")));
    step(11.f);
    EXPECT_FALSE(slot->isNoWar());
    EXPECT_FALSE(shown(slot->widget("mianzhan_ico")));
    EXPECT_FALSE(slot->isTicking());
    // The countdown goes on alone.
    ASSERT_NE(nullptr, slot->getCountdown());
    EXPECT_TRUE(slot->getCountdown()->isCounting());

    EXPECT_EQ(2350, slot->getShownOutput());
    // A fresh holding near the cap: the tick shows "full" once passed.
    page(2, "{\"6\": " + pit(42, kNow - 20, 2390) + "}");
    GoldMineSlot* full = inside->getField(2)->getSlot(5);
    EXPECT_FALSE(shown(full->widget("full_ico")));
    step(60.f);
    EXPECT_TRUE(shown(full->widget("full_ico")));
    EXPECT_EQ(2400, full->getShownOutput());
    // Emptied, the pit loses every mark.
    page(2, "{\"6\": " + kEmpty + "}");
    EXPECT_FALSE(shown(full->widget("full_ico")));
    EXPECT_FALSE(full->isTicking());
    EXPECT_EQ(nullptr, full->getCountdown());
    EXPECT_TRUE(shown(full->widget("occupy_btn")));
    // Taken again: the "occupy" mark of the free pit goes.
    page(2, "{\"6\": " + pit(43, kNow, 0) + "}");
    EXPECT_FALSE(shown(full->widget("occupy_btn")));
    EXPECT_TRUE(shown(full->widget("mianzhan_ico")));
}

// Stands in for the battle: remembers that a robbery was handed over.
class QuietBattle : public BattleEntry {
public:
    void loadBattleForPlay(cs::CSJsonDictionary*, int skipMode, int origin, bool guide) override {
        played.push_back(std::to_string(skipMode) + "," + std::to_string(origin) + "," + (guide ? "1" : "0"));
    }
    void clearAwardView() override {}
    std::vector<std::string> played;
};

TEST_F(PagesTest, TheRobberyResultShowsWhenThePagesAreOnTopAgain) {
    QuietBattle battle;
    SetBattleEntry(&battle);
    player(20, 100000, 0, "{\"occupied\": 0}");
    GoldMasterBackground* inside = openInside(2, standardPage());
    ASSERT_NE(nullptr, inside);
    rec.events.clear();
    auto reply = dict("{\"code\": 0, \"data\": {\"battle\": {\"rounds\": {}}, \"gold\": 111, \"page\": 2, "
                      "\"mines\": {\"5\": " +
                      pit(kUid, kNow, 0, "Me") + "}}}");
    man()->onTakeGoldMineCb(reply.get());
    EXPECT_EQ(std::vector<std::string>{"4,8,0"}, battle.played);
    // The pit is the player's now.
    EXPECT_TRUE(shown(inside->getField(2)->getSlot(4)->widget("zhan_ico")));
    EXPECT_TRUE(rec.events.empty());
    // Another panel covers the pages and goes: the result, once.
    panels()->showOverview(0);
    panels()->hideOverview(0);
    EXPECT_EQ(std::vector<std::string>{"box0:Robbery won: 111 gold."}, rec.events);
    panels()->showOverview(0);
    panels()->hideOverview(0);
    EXPECT_EQ(1u, rec.events.size());
    SetBattleEntry(nullptr);
}

}  // namespace
}  // namespace goldminepanels
