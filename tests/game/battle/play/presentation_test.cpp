// What the battle panel shows around the units, on the sample layout: the
// heads and names, the background by origin, the round label and its
// stars, the skill cut-in and when it holds a record back, and the unit
// tip with its placement and the numbers it follows.
#include "battle/HeroTip.h"
#include "core/util/TextLookup.h"
#include "data/object/GKObjectManager.h"
#include "playback_support.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILoadingBar.h"

using namespace battletest;
using namespace cocos2d::extension;

namespace {

// The helpers look widgets up by name and return "(none)" when the widget is missing or is not the
// expected type. A failed lookup then shows up as an unequal string instead of a crash.
class PresentationTest : public PlaybackTest {
protected:
    std::string picture(const char* name) {
        auto* image = dynamic_cast<UIImageView*>(panel()->GetChilderByName(name));
        return image ? image->getTextureFile() : "(none)";
    }
    std::string text(const char* name, UIWidget* in = nullptr) {
        UIWidget* widget = in ? in->getChildByName(name) : panel()->GetChilderByName(name);
        auto* label = dynamic_cast<UILabel*>(widget);
        return label ? label->getStringValue() : "(none)";
    }
    // The round label and the stars shown ("3/5 **-").
    std::string roundShown() {
        std::string shown = text("round_tx");
        shown += " ";
        for (int i = 1; i <= 3; ++i) {
            const std::string star = picture(("star_" + std::to_string(i) + "_ico").c_str());
            // A star counts as lit only when its texture is star_1.png. Any other texture, or no
            // image, shows as "-".
            shown += star == "uires/ui_3rd/common/image/star_1.png" ? "*" : "-";
        }
        return shown;
    }
    UIWidget* square(bool left, int slot) {
        // Squares are named by side and slot, for example squares_left_4_ico.
        return panel()->GetChilderByName(("squares_" + std::string(left ? "left" : "right") + "_" +
                                          std::to_string(slot) + "_ico").c_str());
    }
    // tip() returns null while no tip is open, which the no-tip test relies on.
    HeroTip* tip() { return panel()->tip().openTip(); }
};

// A report of empty rounds: each round starts nothing and the next follows
// on the next frame.
std::string emptyRounds(int n, int battleId) {
    std::string rounds;
    // For n = 2 this builds "1": [], "2": []. Inserting at position 1 puts the battleId member
    // right after the report's opening brace.
    for (int i = 1; i <= n; ++i) rounds += std::string(i > 1 ? ", " : "") + "\"" + std::to_string(i) + "\": []";
    std::string report = duelReport("{" + rounds + "}");
    return report.insert(1, "\"battleId\": " + std::to_string(battleId) + ", ");
}

// battleStarsAndTotal is called with limits 3 and 6. Rounds up to 2, including negative ones, keep
// 3 stars with total 3. Rounds 3 to 5 give 2 stars with total 6. Rounds 6 to 14 give 1 star with
// total 15. Round 15 gives 0 stars.
TEST(RoundStars, LimitsCountDownTheStarsAndTheRoundTotal) {
    const struct {
        int round, stars, total;
    } cases[] = {{-1, 3, 3}, {0, 3, 3}, {2, 3, 3}, {3, 2, 6}, {5, 2, 6}, {6, 1, 15}, {14, 1, 15}, {15, 0, 15}};
    for (const auto& c : cases) {
        int stars = -9, total = -9;
        battleStarsAndTotal(c.round, 3, 6, stars, total);
        EXPECT_EQ(c.stars, stars) << c.round;
        EXPECT_EQ(c.total, total) << c.round;
    }
}

TEST_F(PresentationTest, TheRoundLabelAndStarsFollowTheStageLimits) {
    // Sample stage 1 of battles.dat: star limits 3 and 5.
    open(parseReport(emptyRounds(6, 1), 0), 0, 0);
    std::vector<std::string> seen{roundShown()};
    for (int frame = 0; frame < 200; ++frame) {
        stepOnce();
        if (roundShown() != seen.back()) seen.push_back(roundShown());
    }
    const std::vector<std::string> expected = {"0/3 ***", "1/3 ***", "2/3 ***", "3/3 ***",
                                               "4/5 **-", "5/5 **-", "6/15 *--"};
    EXPECT_EQ(expected, seen);

    // No stage id: fifteen rounds, and the stars keep what they showed.
    close();
    // With battle id 0 there are no stage limits, so the total is fifteen. Only the label is
    // checked here.
    open(parseReport(emptyRounds(2, 0), 0), 0, 0);
    step(1.f);
    EXPECT_EQ("2/15", text("round_tx"));
}

TEST_F(PresentationTest, TheBackgroundFollowsTheOrigin) {
    const std::string layout = "uires/ui_3rd/common/function/battle_scene/battle_bg_2.jpg";
    const struct {
        int origin;
        bool guide;
        int battleId;
        std::string expected;
    } cases[] = {
        {0, false, 1, "uires/battle/bg_field.jpg"},
        {0, false, 999, layout},  // no stage record: unchanged
        {1, false, 0, "uires/ui_3rd/common/function/battle_scene/battle_bg_rank.jpg"},
        {3, false, 1, "uires/battle/bg_arena.jpg"},
        {6, false, 2, "uires/battle/bg_arena.jpg"},
        {7, false, 1, "uires/battle/bg_tower.jpg"},
        {8, true, 0, layout},
        {2, false, 1, layout},
        {4, false, 1, layout},
    };
    // For each case the battle id goes into the report and the origin into both the parse and the
    // open. Origins 2 and 4, a guide battle, and an id with no stage record all keep the layout's
    // own background.
    for (const auto& c : cases) {
        std::string report = duelReport("{}");
        report.insert(1, "\"battleId\": " + std::to_string(c.battleId) + ", ");
        open(parseReport(report, c.origin), 0, c.origin, c.guide);
        EXPECT_EQ(c.expected, picture("batlle_bg_img")) << c.origin << " " << c.battleId;
        close();
    }
}

TEST_F(PresentationTest, HeadsAndNamesShowCardsMonstersAndPlainText) {
    // Creating role card object 1 lets the attacking head "1" resolve to a hero icon. The
    // defending head 10002 resolves to a monster icon and is mirrored. The right name is replaced
    // by markup ("\"Right\"" is 7 characters) and must show as raw text.
    CGKObjectManager::GetInst()->CreateGKObject(1, OBJECT_TYPE_ROLE_CARD);
    std::string report = duelReport("{}");
    report.insert(1, "\"atk_headpic\": \"1\", \"def_headpic\": \"10002\", ");
    report.replace(report.find("\"Right\""), 7, "\"<b>Boss</b>\"");
    open(parseReport(report));
    EXPECT_EQ("uires/ui_3rd/icon/hero1_icon.png", picture("head_left_img"));
    EXPECT_EQ("uires/ui_3rd/icon/m.png", picture("head_right_img"));
    EXPECT_TRUE(panel()->GetChilderByName("head_right_img")->isFlipX());
    EXPECT_FALSE(panel()->GetChilderByName("head_left_img")->isFlipX());
    EXPECT_EQ("Left", text("name_left_tx"));
    EXPECT_EQ("<b>Boss</b>", text("name_right_tx"));
}

// Hero 1 (soldier type 1) in the left slot 4 uses its skill 3, whose
// record of the sample skill table has the cut-in flag; skill 1 has not.
std::string heroSkill(int skill, bool left = true) {
    // The actor is in slot 4 of its side when attacking from the left, or slot 1 from the right.
    // It hits the opposite unit for −100, leaving it at 900.
    return "{\"atk\": " + std::string(left ? "0" : "1") + ", \"atk_pos\": " + (left ? "4" : "1") +
           ", \"skill\": " + std::to_string(skill) + ", \"def_pos\": [" + (left ? "1" : "4") +
           "], \"atk_status\": {\"" + (left ? "4" : "1") + "\": [0, -1, 1000, 0, 0]}, \"def_status\": {\"" +
           (left ? "1" : "4") + "\": [0, 0, 900, -100]}}";
}

std::string heroReport(const std::string& records) {
    std::string report = duelReport("{\"1\": [" + records + "]}");
    // Replacing the first "10001" (5 characters) with "1" makes the left unit hero 1.
    report.replace(report.find("10001"), 5, "1");
    return report;
}

TEST_F(PresentationTest, OnlyALeftSkillWithTheFlagGetsACutInWhileEffectsAreOn) {
    SlayFieldPanel* p = open(parseReport(heroReport(heroSkill(3))));
    const struct {
        const char* why;
        std::string record;
        bool effectsOn;
        bool cutIn;
    } cases[] = {
        {"flagged skill", heroSkill(3), true, true},
        {"effects off", heroSkill(3), false, false},
        {"skill without the flag", heroSkill(1), true, false},
        {"right actor", heroSkill(3, false), true, false},
        {"no unit at the slot", heroSkill(3).replace(heroSkill(3).find("\"atk_pos\": 4"), 12, "\"atk_pos\": 7"), true,
         false},
    };
    for (const auto& c : cases) {
        SetFightEffectOn(c.effectsOn);
        cs::CSJsonDictionary dict;
        // Each record is parsed the way a report's record is, then passed straight to
        // playScreenEffect, whose return says whether a cut-in started.
        ASSERT_TRUE(dict.initWithDescription(c.record.c_str())) << c.why;
        SSingleAtkInfo record;
        CBattleReport::RetrieveSingleAtkInfo(&dict, 0, record);
        EXPECT_EQ(c.cutIn, p->playScreenEffect(record)) << c.why;
        p->EndPlay();  // drops a cut-in that started
    }
    SetFightEffectOn(true);
    // A hidden actor gets none either.
    p->getUnits(true).begin()->second->setVisible(false);
    SSingleAtkInfo record;
    record.atk = true, record.atk_pos = 4, record.skill = 3;
    EXPECT_FALSE(p->playScreenEffect(record));
}

TEST_F(PresentationTest, TheCutInHoldsItsRecordBackAndPlaysItOnce) {
    open(parseReport(heroReport(heroSkill(3) + ", " + heroSkill(1))));
    ASSERT_GE(playUntil("result victory", 30.f), 0.f);
    // The flagged record is logged as a turn 1.2 s after its cut-in event, and only once. The next
    // record, with the unflagged skill, still plays, and the black layer is hidden again by the
    // result.
    const float cutIn = events.timeOf("cut-in L4 Vanguard Charge");
    ASSERT_GE(cutIn, 0.f);
    EXPECT_NEAR(1.2f, events.timeOf("turn 1.1 L4 skill 3") - cutIn, 0.05f);
    size_t turns = 0;
    for (const std::string& line : events.lines) turns += line.rfind("turn 1.1 ", 0) == 0;
    EXPECT_EQ(1u, turns);
    EXPECT_TRUE(events.has("turn 1.2 L4 skill 1"));
    EXPECT_FALSE(panel()->GetChilderByName("black_img")->isVisible());

    // Effects off: the record plays at once.
    close();
    // The log is cleared so the second battle's event times are not read from the first.
    events.lines.clear(), events.times.clear();
    SetFightEffectOn(false);
    open(parseReport(heroReport(heroSkill(3))));
    ASSERT_GE(playUntil("result victory", 30.f), 0.f);
    EXPECT_FALSE(events.has("cut-in"));
    // With effects off, the flagged record starts in the same frame as play, so no frame is spent
    // holding it back.
    EXPECT_EQ(events.timeOf("play"), events.timeOf("turn 1.1 L4 skill 3"));
}

TEST_F(PresentationTest, ASkipDuringTheCutInNeverPlaysItsRecord) {
    open(parseReport(heroReport(heroSkill(3))));
    // 0.7 s passes the start timer, so the cut-in is running. A skip during it must log skip and
    // victory and never log the held record as a turn.
    step(0.7f);
    ASSERT_TRUE(events.has("cut-in"));
    panel()->OnClickIgnore(nullptr);
    step(3.f);
    EXPECT_FALSE(events.has("turn 1.1"));
    EXPECT_EQ(Log({"skip", "result victory"}), host.log);
}

// Skill 1 of soldier type 1 flashes the window white (the fixture's
// effect table): the full-window layer is shown only while a flash runs.
TEST_F(PresentationTest, TheWhiteLayerShowsOnlyWhileItFlashes) {
    open(parseReport(heroReport(heroSkill(1) + ", " + heroSkill(1))));
    UIWidget* white = panel()->GetChilderByName("white_img");
    ASSERT_NE(nullptr, white);
    EXPECT_FALSE(white->isVisible());
    int flashes = 0, shownFrames = 0, brightest = 0;
    bool shown = false;
    for (float t = 0; t < 30.f && std::find(host.log.begin(), host.log.end(), "result victory") == host.log.end();
         t += 1.f / 64) {
        stepOnce(1.f / 64);
        // A flash is counted on each frame where the layer turns visible. Two records give two
        // flashes, and the layer must get brighter than 200 at least once.
        flashes += white->isVisible() && !shown;
        shown = white->isVisible();
        shownFrames += shown;
        if (shown) brightest = std::max(brightest, (int)white->getOpacity());
    }
    EXPECT_EQ(2, flashes);
    EXPECT_GT(brightest, 200);
    // A flash is its delay (0.1 s) and 0.12 s of fading.
    EXPECT_LE(shownFrames, 2 * 16);
    EXPECT_FALSE(white->isVisible());
}

// Each case's room is the square's right edge (x plus width times anchor) minus the tip's 330
// width: 470 + 50 − 330 = 190. In every case the expected y, 475, is 360 plus half the tip's 230
// height.
TEST(TipPlacement, ATipNearTheLeftEdgeMovesRightInStepsOfTen) {
    const CCSize tip(330, 230);
    const struct {
        float x, width, anchor;
        CCPoint expected;
    } cases[] = {
        {470, 100, 0.5f, CCPoint(190, 475)},  // room on the left
        {333, 0, 0.f, CCPoint(13, 475)},     // 3: one step
        {324, 20, 0.5f, CCPoint(14, 475)},   // edge 334: 4 -> 14
        {330, 0, 0.f, CCPoint(10, 475)},     // 0 -> 10
        {280, 0, 0.f, CCPoint(280, 475)},    // -50 + 50 still below 5: the square's edge
    };
    for (const auto& c : cases) {
        const CCPoint at = battleTipPosition(CCPoint(c.x, 360), c.width, c.anchor, tip);
        EXPECT_FLOAT_EQ(c.expected.x, at.x) << c.x;
        EXPECT_FLOAT_EQ(c.expected.y, at.y) << c.x;
    }
}

TEST_F(PresentationTest, PressingALivingUnitsSquareShowsItsTipUntilReleased) {
    SlayFieldPanel* p = open(parseReport(duelReport("{\"1\": [" + leftHits(900) + "]}")));
    // The right square's press opens a tip parented to the raw panel at z 2000. It shows the
    // unit's name, health and power, and match checks side, id and slot.
    p->onPushGrid(square(false, 1));
    HeroTip* t = tip();
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(p->GetRawPanel(), t->getWidgetParent());
    EXPECT_EQ(2000, t->getWidgetZOrder());
    EXPECT_EQ("Wolf", text("role_name_tx", t));
    EXPECT_EQ("1000/1000", text("shibing_pt_tx", t));
    EXPECT_EQ("0/400", text("shiqi_pt_tx", t));
    EXPECT_TRUE(t->match(false, 10002, 1));

    // The tip follows the unit's health as the battle hits it.
    ASSERT_GE(playUntil("result victory", 30.f), 0.f);
    // Playing the battle updates the open tip: 900 of 1000 reads 900/1000, and the bar reads 90 %.
    EXPECT_EQ("900/1000", text("shibing_pt_tx", t));
    EXPECT_EQ(90, (int)dynamic_cast<UILoadingBar*>(t->getChildByName("shibing_exp_bar"))->getPercent());

    // A second press replaces it; the release removes it.
    p->onPushGrid(square(true, 4));
    ASSERT_NE(nullptr, tip());
    EXPECT_TRUE(tip()->match(true, 10001, 4));
    p->onReleaseGrid(square(true, 4));
    EXPECT_EQ(nullptr, tip());
}

TEST_F(PresentationTest, NoTipForEmptySquaresDeadOrHiddenUnitsOrGuideBattles) {
    // Tip cases are checked in turn: an empty square, a unit at zero opacity, a hidden unit, a
    // unit the played record leaves dead, and any square in a guide battle. Each must leave no tip
    // open.
    SlayFieldPanel* p = open(parseReport(duelReport("{}")));
    p->onPushGrid(square(true, 0));  // nobody there
    EXPECT_EQ(nullptr, tip());
    CLegion* right = p->getUnits(false).begin()->second;
    right->setOpacity(0);
    p->onPushGrid(square(false, 1));
    EXPECT_EQ(nullptr, tip());
    right->setOpacity(255);
    right->setVisible(false);
    p->onPushGrid(square(false, 1));
    EXPECT_EQ(nullptr, tip());
    close();

    const std::string kill = "{\"atk\": 0, \"atk_pos\": 4, \"def_pos\": [1], \"atk_status\": {\"4\": [0, -1, 1000]},"
                             " \"def_status\": {\"1\": [1, 0, 0, -1000, 0, 0, -1000]}}";
    const std::string dead = duelReport("{\"1\": [" + kill + "]}");
    p = open(parseReport(dead));
    ASSERT_GE(playUntil("result victory", 30.f), 0.f);
    ASSERT_TRUE(p->getUnits(false).begin()->second->GetIsDead());
    p->onPushGrid(square(false, 1));
    EXPECT_EQ(nullptr, tip());
    close();

    p = open(parseReport(duelReport("{}")), 0, 8, true);
    p->onPushGrid(square(true, 4));
    EXPECT_EQ(nullptr, tip());
}

TEST_F(PresentationTest, TheTipWritesHealthAndPowerWithTheirBars) {
    // A one-row monster table gives unit 10005 level 0, so the level shown is the 7 passed to
    // createTip. The last argument, 2, is the slot that match compares, which is why slot 3 fails.
    dir.write("data/monsters.dat",
              "id\tname\tlevel\tc\tc\tc\tc\tc\tc\tc\tc\tc\tc\tc\tc\tc\tc\tc\timage\tgod\tgod_res\tquality\n-\n"
              "10005\tNo Level\t0\t3\t1\t1\t100\t1\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\tw_big.png\t0\t\tblue\n");
    InstallTextLookup();  // "%dk" for ten thousands
    HeroTip* t = HeroTip::createTip(false, 10005, 3, 1, 1, 150000, 7, 2);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ("7", text("lv_tx", t));  // no level of its own: the one given
    EXPECT_EQ("No Level", text("role_name_tx", t));
    EXPECT_EQ("uires/ui_3rd/icon/w_icon.png",
              std::string(dynamic_cast<UIImageView*>(t->getChildByName("role_ico"))->getTextureFile()));
    EXPECT_EQ("uires/ui_3rd/common/image/qibing.png",
              std::string(dynamic_cast<UIImageView*>(t->getChildByName("soldiers_type_ico"))->getTextureFile()));
    auto* healthBar = dynamic_cast<UILoadingBar*>(t->getChildByName("shibing_exp_bar"));
    auto* powerBar = dynamic_cast<UILoadingBar*>(t->getChildByName("shiqi_exp_bar"));
    const struct {
        int health;
        const char* text;
        int percent;
    } health[] = {{0, "0/15k", 0}, {99000, "99000/15k", 66}, {200000, "20k/15k", 100}, {-5, "-5/15k", 0}};
    // Health is shown against 150000, which lookup text writes as 15k, and the bar is clamped to
    // 0–100. 99000 is 66 %, 200000 reads 20k at 100 %, and −5 reads as it is at 0 %.
    for (const auto& h : health) {
        t->updateHealth(h.health, false);
        EXPECT_EQ(h.text, text("shibing_pt_tx", t));
        EXPECT_EQ(h.percent, (int)healthBar->getPercent()) << h.health;
    }
    t->updatePower(450, false);
    EXPECT_EQ("450/400", text("shiqi_pt_tx", t));
    EXPECT_EQ(100, (int)powerBar->getPercent());
    // An animated power update leaves the bar at 100 % right after the call, so the earlier 450
    // over 400 value still shows.
    t->updatePower(100, true);  // runs there in 0.3 s
    EXPECT_EQ(100, (int)powerBar->getPercent());
    EXPECT_TRUE(t->match(false, 10005, 2));
    EXPECT_FALSE(t->match(false, 10005, 3));
    EXPECT_FALSE(t->match(true, 10005, 2));
    t->removeFromParentAndCleanup(true);  // stops the light's animation and releases the tip
}

}  // namespace
