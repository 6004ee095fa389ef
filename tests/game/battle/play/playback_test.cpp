// The battle panel's playback on the stepped scheduler: from show to
// result, dialogue, visibility fades, reports that start nothing, skip and
// speed, the unit-time entry, team bars and knock-backs.
#include "playback_support.h"
#include "battle/LegionEffects.h"
#include "battle/SkillEffect.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UINodeContainer.h"

using namespace battletest;
using namespace cocos2d::extension;

namespace {

TEST_F(PlaybackTest, TwoRoundsPlayFromShowToResultOnTime) {
    SlayFieldPanel* p = open(parseReport(duelReport("{\"1\": [" + leftHits(900) + "], \"2\": [" + leftHits(800) + "]}")));
    EXPECT_EQ(BattlePlayback::kReady, p->getState());
    ASSERT_EQ(1u, p->getUnits(true).size());
    ASSERT_EQ(1u, p->getUnits(false).size());
    ASSERT_GE(playUntil("result victory", 10.f), 0.f);

    // The timer fires half a second (and the frame that starts its clock)
    // after the show.
    EXPECT_NEAR(0.5f, events.timeOf("play"), 0.04f);
    EXPECT_EQ(events.timeOf("play"), events.timeOf("round 1"));
    const float round2 = events.timeOf("round 2");
    EXPECT_EQ(events.timeOf("turn end"), round2);
    EXPECT_GT(round2 - events.timeOf("round 1"), 1.f);  // a move, an attack and a way back
    EXPECT_NEAR(1.f, events.timeOf("result") - events.timeOf("turn end", 1), 0.04f);
    EXPECT_EQ(BattlePlayback::kFinished, p->getState());
    EXPECT_EQ(800, p->getUnits(false).begin()->second->GetCurrentHealthPoint());
    EXPECT_EQ(Log{"result victory"}, host.log);
}

// Opening with an empty report still puts the duel on the field. LoadBattle then swaps in a
// two-round report without starting it, so the rest of the test can show that PlayRound and
// PlayTurn are gated by the playback state rather than by what is loaded.
TEST_F(PlaybackTest, ALoadedReportPlaysAndRoundsPlayOnlyWhileTheBattlePlays) {
    // Opened with nothing to play: the duel stands on the field, ready.
    SlayFieldPanel* p = open(parseReport(duelReport("{}")));
    CBattleReport loaded =
        parseReport(duelReport("{\"1\": [" + leftHits(900) + "], \"2\": [" + leftHits(800) + "]}"));
    p->LoadBattle(loaded);
    CLegion* right = p->getUnits(false).begin()->second;

    // Ready, not yet playing: a round or a record handed in plays nothing.
    p->PlayRound(loaded.rounds[1]);
    // PlayTurn reports false when it starts nothing. Two tenths of a second later there is no
    // round or turn event, and the right unit keeps 1000, the duel's starting health (the tip test
    // reads it as 1000/1000).
    EXPECT_FALSE(p->PlayTurn(loaded.rounds[1][0]));
    step(0.2f);
    EXPECT_FALSE(events.has("round"));
    EXPECT_FALSE(events.has("turn"));
    EXPECT_EQ(BattlePlayback::kReady, p->getState());
    EXPECT_EQ(1000, right->GetCurrentHealthPoint());

    // The timer plays the loaded report's rounds.
    ASSERT_GE(playUntil("result victory", 10.f), 0.f);
    // The event for round 2, record 1 shows that the start timer played the loaded report and not
    // the empty one the panel was opened with.
    EXPECT_TRUE(events.has("turn 2.1 L4 skill 0"));
    EXPECT_EQ(800, right->GetCurrentHealthPoint());

    // Finished: a round handed in changes nothing.
    const size_t seen = events.lines.size();
    p->PlayRound(loaded.rounds[0]);
    EXPECT_FALSE(p->PlayTurn(loaded.rounds[0][0]));
    step(2.f);
    EXPECT_EQ(seen, events.lines.size());
    EXPECT_EQ(BattlePlayback::kFinished, p->getState());
    EXPECT_EQ(800, right->GetCurrentHealthPoint());
    EXPECT_EQ(Log{"result victory"}, host.log);
}

// A record with three dialogue lines, then a plain hit. Only the first line shows. The tap ends
// the whole record: its other lines and its own status change to 500 are dropped, and the final
// 400 comes from the next record.
TEST_F(PlaybackTest, ARecordShowsItsFirstLineAndTheTapGoesOn) {
    const std::string talk = "{\"talk\": {\"1\": {\"role_name\": \"A\", \"content\": \"one\"}, \"2\": {\"role_name\": "
                             "\"B\"}, \"3\": {\"role_name\": \"C\"}}, \"atk\": 0, \"atk_pos\": 4, \"def_pos\": [1],"
                             " \"atk_status\": {\"4\": [0, -1, 1000, 0, 0]}, \"def_status\": {\"1\": [0, -1, 500, -500]}}";
    SlayFieldPanel* p = open(parseReport(duelReport("{\"1\": [" + talk + ", " + leftHits(400) + "]}")));
    // 0.6 s passes the half-second start timer, so the first record has begun and its dialogue is
    // up.
    step(0.6f);
    ASSERT_TRUE(p->dialogue().isShown());
    step(2.f);  // nothing goes on until the tap
    // Each line's shown counter records how often it was displayed. After two idle seconds the
    // first line was shown once and the second never, so the dialogue waits for the tap.
    EXPECT_EQ(1u, p->getReport().rounds[0][0].talks[0].shown);
    EXPECT_EQ(0u, p->getReport().rounds[0][0].talks[1].shown);
    p->_OnDialogTouch(nullptr);
    EXPECT_FALSE(p->dialogue().isShown());
    ASSERT_GE(playUntil("result victory", 10.f), 0.f);
    // The record's other lines and its action were never played; the next
    // record's action was.
    const Log expected = {"dialogue A", "turn 1.2 L4 skill 0"};
    Log seen;
    for (const std::string& line : events.lines)
        if (line.rfind("dialogue", 0) == 0 || line.rfind("turn 1.", 0) == 0) seen.push_back(line);
    EXPECT_EQ(expected, seen);
    EXPECT_EQ(400, p->getUnits(false).begin()->second->GetCurrentHealthPoint());
}

// The stubbed scripts report a first kill and give two named lines for round 1 and an empty string
// for any other round. Each tap must bring the next line before the round's action plays.
TEST_F(PlaybackTest, ScriptedLinesBeforeTheFirstActionShowOnePerTap) {
    // Dungeon lines come from the scripts for a first kill.
    testsupport::scriptstubs::setReturn("isDuplicateFirstKill", "1");
    testsupport::scriptstubs::setReturn(
        "getBattleTalkDuplicateData",
        "function(id, r) if r == 1 then return '[{\"name\": \"X\"}, {\"name\": \"Y\"}]' end return '' end");
    SlayFieldPanel* p = open(parseReport(duelReport("{\"1\": [" + leftHits(900) + "]}"), 0), 0, 0);
    step(0.6f);
    Log lines;
    for (int tap = 0; tap < 2; ++tap) {
        ASSERT_TRUE(p->dialogue().isShown()) << tap;
        // The only record is logged as turn 1.3. This means the two scripted lines are numbered
        // ahead of it in round 1, and it must not appear while a line is still waiting for its
        // tap.
        EXPECT_FALSE(events.has("turn 1.3"));
        p->_OnDialogTouch(nullptr);
        // A tenth of a second lets the next line, or after the last tap the action, start before
        // the loop checks again.
        step(0.1f);
    }
    EXPECT_TRUE(events.has("turn 1.3 L4 skill 0"));
    EXPECT_GE(events.timeOf("dialogue X"), 0.f);
    EXPECT_LT(events.timeOf("dialogue X"), events.timeOf("dialogue Y"));
}

// The first record has visible 0 and would kill the right unit if its action ran. The second has
// visible 1 and no targets. The left unit fades out and back in, and neither record is logged as a
// turn.
TEST_F(PlaybackTest, AVisibilityRecordFadesTheActorAndSkipsItsAction) {
    const std::string hide = "{\"atk\": 0, \"atk_pos\": 4, \"visible\": 0, \"def_pos\": [1], \"atk_status\": {\"4\": "
                             "[0, -1, 1000, 0, 0]}, \"def_status\": {\"1\": [1, -1, 0, -1000]}}";
    const std::string show = "{\"atk\": 0, \"atk_pos\": 4, \"visible\": 1, \"atk_status\": {\"4\": [0, -1, 1000]}}";
    SlayFieldPanel* p = open(parseReport(duelReport("{\"1\": [" + hide + ", " + show + "]}")));
    CLegion* left = p->getUnits(true).begin()->second;
    ASSERT_GE(playUntil("result victory", 5.f), 0.f);
    // Faded out over 0.6 s it is hidden, so the next record shows it again.
    EXPECT_NEAR(0.6f, events.timeOf("show L4") - events.timeOf("hide L4"), 0.04f);
    EXPECT_FALSE(events.has("turn 1.1"));
    EXPECT_TRUE(left->isVisible());
    // After the show fade the unit must be fully opaque (255) as well as visible, not left partway
    // through the fade.
    EXPECT_EQ(255, left->getOpacity());
    EXPECT_FALSE(p->getUnits(false).begin()->second->GetIsDead());  // the hidden turn's action never ran
}

// Each case must still reach a result within eight seconds and leave the playback finished. Cases
// include a round with no records, an actor slot with no unit, a status keyed to another slot, a
// bare number in place of a record, and records for a dead actor with no targets.
TEST_F(PlaybackTest, RecordsAndRoundsThatStartNothingNeverStall) {
    const struct {
        const char* what;
        std::string rounds;
    } cases[] = {
        {"no rounds", ""},
        {"an empty round", "{\"1\": [], \"2\": [" + leftHits(900) + "]}"},
        {"no actor there", "{\"1\": [{\"atk\": 0, \"atk_pos\": 7, \"atk_status\": {\"7\": [0]}}]}"},
        {"no actor status", "{\"1\": [{\"atk\": 1, \"atk_pos\": 1, \"atk_status\": {\"2\": [0]}}]}"},
        {"an empty record", "{\"1\": [7, " + leftHits(950) + "]}"},
        {"a dead actor, no targets", "{\"1\": [{\"atk\": 0, \"atk_pos\": 4, \"atk_status\": {\"4\": [1, -1, 0, -1000]}}, "
                                     "{\"atk\": 0, \"atk_pos\": 4, \"atk_status\": {\"4\": [1, -1, 0]}}]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.log.clear();
        std::string json = duelReport(c.rounds.empty() ? "{}" : c.rounds);
        // The no-rounds case uses a report with only an attacking team and success 0, so the
        // expected result is a defeat rather than the duel's victory.
        if (c.rounds.empty()) json = "{\"success\": 0, \"atk_team\": {\"4\": {\"id\": 10001, \"health\": 10}}}";
        SlayFieldPanel* p = open(parseReport(json));
        const float took = playUntil(c.rounds.empty() ? "result defeat" : "result victory", 8.f);
        EXPECT_GE(took, 0.f);
        EXPECT_EQ(BattlePlayback::kFinished, p->getState());
        // Closing between cases removes the panel, so each case opens on a fresh field.
        close();
    }
}

// Skip asks the level threshold set here (10) and the mode passed to open. A replay skips in every
// case. A refused skip leaves the battle playing and shows at most one toast, and mode 9 refuses
// without any toast.
TEST_F(PlaybackTest, SkipFollowsTheModeTheLevelAndReplays) {
    settings({{"SkipFightLevel", "10"}});
    const struct {
        bool replay;
        int level;
        int mode;
        int vipAllowed;
        const char* expected;  // "skip" or the toast's text key
    } cases[] = {
        {true, 1, 4, 0, "skip"},  // a replay skips whatever the mode and level
        {false, 9, 0, 0, "E_STR_OPEN_SKIP"},
        {false, 10, 0, 0, "skip"},
        {false, 10, 2, 0, "skip"},
        {false, 10, 1, 0, "E_STR_FIRST_OPEN_SKIP"},
        {false, 10, 3, 1, "skip"},
        {false, 10, 5, 0, "E_STR_PVE_SKIP_INFO1"},
        {false, 10, 4, 0, "E_STR_PVP_SKIP_INFO"},
        {false, 10, 9, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " at level " + std::to_string(c.level));
        host.log.clear();
        toast.log.clear();
        // host.playBack marks the report as a replay, which the first case shows overrides both
        // mode and level.
        host.playBack = c.replay;
        playerLevel(c.level);
        // The stubbed script value is what the mode-3 case reads to allow the skip.
        testsupport::scriptstubs::setReturn("loadVipProfileInt", std::to_string(c.vipAllowed));
        SlayFieldPanel* p = open(parseReport(duelReport("{\"1\": [" + leftHits(900) + "]}")), c.mode);
        step(0.6f);
        // The press comes 0.6 s after opening, so the start timer has fired and the battle is
        // already playing.
        p->OnClickIgnore(nullptr);
        const std::string expected = c.expected;
        if (expected == "skip") {
            // An allowed skip logs "skip" and the result at once, and the playback stops rather
            // than finishing. Three more seconds must add nothing to host.log, so units that
            // finish late never report a second result.
            EXPECT_EQ((Log{"skip", "result victory"}), host.log);
            EXPECT_EQ(BattlePlayback::kStopped, p->getState());
            EXPECT_TRUE(toast.log.empty());
            // Units still running report done later: no second result.
            step(3.f);
            EXPECT_EQ(2u, host.log.size());
        } else {
            EXPECT_TRUE(host.log.empty());
            EXPECT_EQ(BattlePlayback::kPlaying, p->getState());
            EXPECT_EQ(expected.empty() ? 0u : 1u, toast.log.size());
            if (!expected.empty() && !toast.log.empty()) {
                // The key's text with its number filled in.
                const std::string text = getLocalStringValue(c.expected);
                // Only the part of the key's text before its first '%' is compared. The toast must
                // hold no '%' at all. If the text has no '%', find gives npos and the whole text
                // is compared.
                EXPECT_EQ(text.substr(0, text.find('%')), toast.log[0].substr(0, text.find('%')));
                EXPECT_EQ(std::string::npos, toast.log[0].find('%'));
            }
        }
        close();
    }
}

// The unlock level is 5. At level 4 the button only toasts and the mode stays 0 with unit time
// 0.1. At level 5 it switches to mode 1 with unit time 0.04. Reopening at level 5 keeps mode 1,
// and reopening at level 1 falls back to mode 0.
TEST_F(PlaybackTest, SpeedFlipsOnlyOnceUnlockedAndCarriesToTheNextBattle) {
    settings({{"SpeedOfBattleOpenLev", "5"}});
    playerLevel(4);
    SlayFieldPanel* p = open(parseReport(duelReport("{\"1\": [" + leftHits(900) + "]}")));
    EXPECT_FLOAT_EQ(0.1f, GetUnitTime());
    p->onClickPlaySpeed(nullptr);
    EXPECT_EQ(0, GetBattlePlaySpeedMode());
    ASSERT_EQ(1u, toast.log.size());
    close();

    playerLevel(5);
    p = open(parseReport(duelReport("{\"1\": [" + leftHits(900) + "]}")));
    p->onClickPlaySpeed(nullptr);
    EXPECT_EQ(1, GetBattlePlaySpeedMode());
    EXPECT_FLOAT_EQ(0.04f, GetUnitTime());
    EXPECT_TRUE(events.has("speed 1"));
    close();
    // Unlocked: the next battle starts fast; locked again: normal.
    p = open(parseReport(duelReport("{\"1\": [" + leftHits(900) + "]}")));
    EXPECT_EQ(1, GetBattlePlaySpeedMode());
    EXPECT_FLOAT_EQ(0.04f, GetUnitTime());
    close();
    playerLevel(1);
    p = open(parseReport(duelReport("{\"1\": [" + leftHits(900) + "]}")));
    EXPECT_EQ(0, GetBattlePlaySpeedMode());
    close();
}

TEST_F(PlaybackTest, ThePanelHoldsItsOwnUnitTimeWhileItExists) {
    playerLevel(10);
    // unitTimeTop counts the unit-time entries. The panel adds one when it opens and removes it
    // when it closes, so speed and the effect switch changed while it lived are gone afterwards:
    // unit time is back to 0.1 and effects are on again.
    EXPECT_EQ(0, CoreBattle::unitTimeTop);
    SlayFieldPanel* p = open(parseReport(duelReport("{\"1\": [" + leftHits(900) + "]}")));
    EXPECT_EQ(1, CoreBattle::unitTimeTop);
    p->onClickPlaySpeed(nullptr);
    p->onClickEffectOn(nullptr);
    EXPECT_FALSE(IsFightEffectOn());
    EXPECT_LT(GetUnitTime(), 0.1f);
    close();
    EXPECT_EQ(0, CoreBattle::unitTimeTop);
    EXPECT_FLOAT_EQ(0.1f, GetUnitTime());
    EXPECT_TRUE(IsFightEffectOn());
}

// The attacker has 400 power and its status carries 450 anger. Frames are stepped (up to 200)
// until the hit effect is logged. Turning effects off then must hide the anger bar and every child
// of the effect layer tagged optional, and at least one such child must exist.
TEST_F(PlaybackTest, TheEffectSwitchHidesOptionalEffectsAndAnger) {
    const std::string json =
        "{\"success\": 1, \"atk_team\": {\"4\": {\"id\": 10001, \"health\": 1000, \"power\": 400}}, \"def_team\": "
        "{\"1\": {\"id\": 10002, \"health\": 1000}}, \"rounds\": {\"1\": [{\"atk\": 0, \"atk_pos\": 4, "
        "\"def_pos\": [1], \"atk_status\": {\"4\": [0, -1, 1000, 0, 450]}, \"def_status\": {\"1\": [0, -1, 900]}}]}}";
    SlayFieldPanel* p = open(parseReport(json));
    CLegion* left = p->getUnits(true).begin()->second;
    ASSERT_NE(nullptr, left->getAngerBottom());
    for (int frame = 0; frame < 200 && !events.has("effect hit_1"); ++frame) stepOnce();
    p->onClickEffectOn(nullptr);  // the attack's effects are out
    EXPECT_FALSE(left->getAngerBottom()->isVisible());
    size_t optional = 0;
    for (CCObject* child : p->getEffectLayer()->getContainerNode()->getChildren()->items()) {
        CCNode* node = static_cast<CCNode*>(child);
        if (node->getTag() != kOptionalEffectTag) continue;
        ++optional;
        EXPECT_FALSE(node->isVisible());
    }
    EXPECT_GT(optional, 0u);
    // Switching effects back on must show the anger bar again.
    p->onClickEffectOn(nullptr);
    EXPECT_TRUE(left->getAngerBottom()->isVisible());
}

// boss_blood replaces the right side's full health: 2500 of 10000 is 25 % rather than 100 %. On
// the left, 1500 of the full 4000 is 37.5 %, read as 37. A later change of 0 must leave the bar
// where it is.
TEST_F(PlaybackTest, TeamBarsFollowTheirChangesAndTheBoss) {
    const std::string json =
        "{\"atk_team_health\": 4000, \"def_team_health\": 2500, \"boss_blood\": 10000, \"atk_team\": {\"4\": {\"id\": "
        "10001, \"health\": 4000}}, \"def_team\": {\"1\": {\"id\": 10002, \"health\": 2500}}}";
    SlayFieldPanel* p = open(parseReport(json), 0, 2);
    EXPECT_FLOAT_EQ(10000.f, p->field().teamFull(false));
    auto* right = static_cast<UILoadingBar*>(p->GetChilderByName("haemal_strand_right_bar"));
    auto* left = static_cast<UILoadingBar*>(p->GetChilderByName("haemal_strand_left_bar"));
    EXPECT_EQ(25, (int)right->getPercent());
    // A change of -500 on a left total of 2000 (full 4000): 37 %.
    p->UpdateHealth(2000, -2000, true, 10001, 4);
    p->UpdateHealth(1500, -500, true, 10001, 4);
    // Each reading waits 1.1 s of frames after the update before checking the bar.
    step(1.1f);
    EXPECT_EQ(37, (int)left->getPercent());
    p->UpdateHealth(1500, 0, true, 10001, 4);
    step(1.1f);
    EXPECT_EQ(37, (int)left->getPercent());
    // A side without full health shows an empty bar, never a NaN.
    p = open(parseReport("{\"atk_team\": {\"4\": {\"id\": 10001}}}"));
    p->UpdateHealth(0, -10, true, 10001, 4);
    step(1.1f);
    EXPECT_EQ(0, (int)left->getPercent());
}

TEST_F(PlaybackTest, SlotsPositionsAndKnockBacks) {
    // Each row of three slots sits three z steps behind the one before: z = 100 + slot % 3 − 3 ×
    // (slot / 3). For slot 7 that is 100 + 1 − 6 = 95.
    const int z[9] = {100, 101, 102, 97, 98, 99, 94, 95, 96};
    SlayFieldPanel* p = open(parseReport(duelReport("{}")));
    for (int slot = 0; slot < 9; ++slot) EXPECT_EQ(z[slot], p->CalcZOrderByPosIndex(slot)) << slot;
    // The third argument asks for the front point. It lies right of the square on the left side
    // and left of the square on the right side, so attackers step toward the enemy.
    const CCPoint square = p->GetPositionByIndex(4, true, false, false);
    const CCPoint front = p->GetPositionByIndex(4, true, true, false);
    EXPECT_GT(front.x, square.x);
    EXPECT_LT(p->GetPositionByIndex(4, false, true, false).x, p->GetPositionByIndex(4, false, false, false).x);
    EXPECT_EQ(square, p->getUnits(true).begin()->second->getPosition());
    // Slot 9 is past the grid and gives the zero point. GetTargetPosition also gives the zero
    // point while no record has played.
    EXPECT_EQ(CCPoint(), p->GetPositionByPos(true, 9));
    EXPECT_EQ(CCPoint(), p->GetTargetPosition(true, 0));  // no record yet

    CLegion* right = p->getUnits(false).begin()->second;
    // Moving the right unit to slot 7 rekeys the side's map. The unit is found only at 7, the side
    // still holds one unit, and the alive set reports slot 7 alone.
    p->UpdateLegionPosition(right, false, 7);
    EXPECT_EQ(1u, p->getUnits(false).size());
    EXPECT_EQ(right, p->getUnits(false).at(7));
    std::set<int> alive;
    p->getAliveIndexSet(false, alive);
    EXPECT_EQ(std::set<int>{7}, alive);
}

// One second in, the first round is playing. PlayAgain must return to ready and replay from the
// start, ending with a single result and the same final health as an uninterrupted run.
TEST_F(PlaybackTest, PlayingAgainWhilePlayingStartsOverCleanly) {
    SlayFieldPanel* p = open(parseReport(duelReport("{\"1\": [" + leftHits(900) + "], \"2\": [" + leftHits(800) + "]}")));
    step(1.f);
    ASSERT_EQ(BattlePlayback::kPlaying, p->getState());
    p->PlayAgain();
    EXPECT_EQ(BattlePlayback::kReady, p->getState());
    ASSERT_GE(playUntil("result victory", 10.f), 0.f);
    EXPECT_EQ(Log{"result victory"}, host.log);
    EXPECT_EQ(800, p->getUnits(false).begin()->second->GetCurrentHealthPoint());
}

// A guide battle, opened with origin 8 and the guide flag, hides the jump button. It ends by
// calling the guide script's end function once, and host.log holds only "hide", with no victory
// line.
TEST_F(PlaybackTest, AGuideBattleEndsThroughTheGuideScript) {
    SlayFieldPanel* p = open(parseReport(duelReport("{\"1\": [" + leftHits(900) + "]}")), 0, 8, true);
    EXPECT_FALSE(p->GetChilderByName("jump_btn")->isVisible());
    ASSERT_GE(playUntil("hide", 10.f), 0.f);
    EXPECT_EQ(1u, testsupport::scriptstubs::count("setUnrealBattleEndAPI"));
    EXPECT_EQ(Log{"hide"}, host.log);
}

}  // namespace
