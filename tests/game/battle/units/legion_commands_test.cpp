// A battle unit's command queue on the stepped scheduler: each command
// type, how a queue ends (one done report, after the figures), the figures
// a health change takes or gives back, the bars and the anger display.
#include <climits>
#include <cmath>

#include "CCActionInterval.h"
#include "battle/SkillEffect.h"
#include "battle_support.h"
#include "widgets/UILoadingBar.h"

using namespace battletest;

namespace {

class LegionCommandTest : public BattleTest {
protected:
    // Queues the commands and starts the unit.
    void run(CLegion* u, std::initializer_list<LegionCommand*> commands) {
        for (LegionCommand* c : commands) u->appendCmd(c);
        u->startPump(&player);
    }
    static LegionCommand* cmd(int type, const char* name, CCFiniteTimeAction* action = nullptr) {
        return LegionCommand::create(type, name, action);
    }
    // One hurt command on the unit with the status; steps it to its end.
    void hurt(CLegion* u, const UnitStatus& s) {
        player.log.clear();
        u->copyStatus(false, s, 1);
        run(u, {cmd(LegionCmdType::Hurt, "hurt")});
        ASSERT_GE(stepUntil(player, "done"), 0.f);
    }
    RecordingPlayer player;
};

TEST_F(LegionCommandTest, DelayHurtRemoveDebuffEndsOnceAfterTheLastFigure) {
    CLegion* u = unit(true);
    ASSERT_EQ(5u, u->getSoldiers().size());
    u->copyStatus(false, status(0, 900, -100), 1);
    run(u, {cmd(LegionCmdType::Delay, "delay", CCDelayTime::create(0.5f)), cmd(LegionCmdType::Hurt, "hurt"),
            cmd(LegionCmdType::RemoveDebuff, "remove debuf")});
    EXPECT_EQ("started", player.log.front());

    // The hurt starts at 0.5 s; its flash lasts 5 unit times (0.5 s), and
    // the figure that dies fades for 3 more (0.3 s).
    step(1.28f);
    EXPECT_EQ(0u, player.count("done"));
    const float more = stepUntil(player, "done", 1.f);
    ASSERT_GE(more, 0.f);
    EXPECT_LT(more, 0.1f);
    step(1.f);
    EXPECT_EQ(1u, player.count("done"));
    // 900 of 1000 leaves 4 full shares of 200: the last figure died.
    EXPECT_EQ(4u, u->getSoldiers().size());
    for (CSoldier* s : u->getSoldiers()) EXPECT_EQ(SoldierAction::Stand, s->getCurrentAction());
    EXPECT_EQ(0u, u->getQueuedCount());
}

// Figures after one hurt: full health, figures before, health and change.
struct FigureCase {
    int full;
    int before;  // figures before the hurt (5 made, the rest killed first)
    int health;
    int change;
    int god;
    size_t after;
};

TEST_F(LegionCommandTest, HealthChangesTakeAndGiveFigures) {
    const FigureCase cases[] = {
        {1000, 5, 700, -300, 0, 3},  // per 200: 3.5 shares stand
        {1000, 5, 50, -950, 0, 1},   // nothing left by shares, but health: one stays
        {1000, 5, 0, -1000, 0, 0},   // all die
        {1000, 5, 1000, 0, 0, 5},    // no change
        {1000, 2, 800, 400, 0, 4},   // 2 + 5 x 400 / 1000 + 0.5 = 4.5
        {1000, 0, 400, 400, 0, 2},   // figures come back to a unit that had none
        {1000, 1, 900, 800, 1, 1},   // a god unit never grows past one
        {3, 5, 2, -1, 0, 3},         // a share of 0: measured as a fraction
        {0, 5, 0, -10, 0, 0},        // no full health at all
        {1000, 5, -300, -1300, 0, 0},  // health below 0: all go
        // Values of a hostile report: health is read within 0..full and a
        // heal as at most a full health.
        {1, 5, INT_MAX, INT_MIN, 0, 5},     // health far above full: nobody dies
        {1000, 5, INT_MIN, INT_MIN, 0, 0},  // health far below 0: all go
        {1, 0, 1, INT_MAX, 0, 5},           // a heal far past full brings all back
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE("full " + std::to_string(c.full) + " health " + std::to_string(c.health) + " change " +
                     std::to_string(c.change));
        CLegion* u = unit(true, c.full, c.god);
        const int made = (int)u->getSoldiers().size();
        if (c.before < made) {
            // Bring it to the figures asked for with a hurt at full shares.
            const int per = c.full / 5;
            hurt(u, status(0, c.before == 0 ? 0 : per * c.before, -1));
        }
        ASSERT_EQ((size_t)c.before, u->getSoldiers().size());
        capture.clear();
        hurt(u, status(0, c.health, c.change));
        EXPECT_EQ(c.after, u->getSoldiers().size());
        const bool outside = c.health < 0 || (c.full > 0 && (c.health > c.full || c.change > c.full));
        EXPECT_EQ(outside ? 1u : 0u, capture.count("is outside 0.."));
        EXPECT_EQ(c.after == 0 && c.before > 0, u->GetIsDead());
        EXPECT_EQ(1u, player.count("done"));
        u->removeFromParentAndCleanup(true);
    }
}

TEST_F(LegionCommandTest, DamageTakesTheLastFiguresInTheList) {
    CLegion* u = unit(false);
    const std::vector<CSoldier*> before = u->getSoldiers();
    for (CSoldier* s : before) s->retain();
    hurt(u, status(0, 700, -300));
    const std::vector<CSoldier*> expected(before.begin(), before.begin() + 3);
    EXPECT_EQ(expected, u->getSoldiers());
    EXPECT_EQ(nullptr, before[3]->getParent());
    EXPECT_EQ(nullptr, before[4]->getParent());
    for (CSoldier* s : before) s->release();
}

TEST_F(LegionCommandTest, TimedCommandsEndWithTheirAction) {
    CLegion* u = unit(true);
    run(u, {cmd(LegionCmdType::Delay, "start-delay", CCDelayTime::create(0.25f)),
            cmd(LegionCmdType::Moving, "moving", CCMoveTo::create(0.25f, CCPoint(10, 20)))});
    step(0.45f);
    EXPECT_EQ(0u, player.count("done"));
    const float more = stepUntil(player, "done", 0.2f);
    ASSERT_GE(more, 0.f);
    EXPECT_LT(more, 0.05f);
    EXPECT_EQ(CCPoint(10, 20), u->getPosition());
}

TEST_F(LegionCommandTest, HitBackMovesThenTellsThePlayer) {
    CLegion* u = unit(false);
    run(u, {cmd(LegionCmdType::HitBack, "hitback:7", CCMoveTo::create(0.1f, slotPoint(false, 7)))});
    ASSERT_GE(stepUntil(player, "done", 1.f), 0.f);
    const Log expected = {"started", "position R 7", "power 0", "done"};
    EXPECT_EQ(expected, player.log);
    EXPECT_EQ(slotPoint(false, 7), u->getPosition());
}

TEST_F(LegionCommandTest, SkillTurnsFiguresWhileItRunsAndEndsWithThem) {
    // Type 1, skill 0 moves (forward time 3) and is not for the opposite
    // side: a plain attack turns the figures for its time.
    CLegion* u = unit(true);
    player.record.atk_status[4] = status(0, 1000, 0);
    player.record.def_pos = {1};
    u->copyStatus(true, status(0, 1000, 0, 100), 0);
    run(u, {cmd(LegionCmdType::Skill, "skill0,0")});
    EXPECT_TRUE(u->isFlipped());
    EXPECT_EQ(5, u->getPendingActions());
    ASSERT_GE(stepUntil(player, "done", 2.f), 0.f);
    EXPECT_FALSE(u->isFlipped());
    EXPECT_EQ(0, u->getPendingActions());
    for (CSoldier* s : u->getSoldiers()) EXPECT_EQ(SoldierAction::Stand, s->getCurrentAction());
    // Skill 3 uses timing entry 2, whose for-opposite flag is set: no turn.
    player.log.clear();
    run(u, {cmd(LegionCmdType::Skill, "skill3,0")});
    EXPECT_FALSE(u->isFlipped());
    ASSERT_GE(stepUntil(player, "done", 2.f), 0.f);
}

TEST_F(LegionCommandTest, DieTakesEveryFigureAndHidesTheBars) {
    CLegion* u = unit(true);
    u->copyStatus(false, status(1, 0, -1000), 1);
    run(u, {cmd(LegionCmdType::RemoveBuff, "rehurt"), cmd(LegionCmdType::Die, "die")});
    ASSERT_GE(stepUntil(player, "done", 3.f), 0.f);
    EXPECT_TRUE(u->GetIsDead());
    EXPECT_TRUE(u->getSoldiers().empty());
    EXPECT_EQ(1u, player.count("done"));
    step(0.5f);
    EXPECT_EQ(1u, player.count("done"));
    EXPECT_TRUE(events.has("dead L4"));
}

TEST_F(LegionCommandTest, AngerWaitsThreeUnitsOnlyAfterATypedHit) {
    CLegion* u = unit(false);
    u->copyStatus(false, status(0, 1000, 0, 450), 1);
    run(u, {cmd(LegionCmdType::Anger, "anger")});
    EXPECT_NE(nullptr, u->getAngerBottom());
    const float first = stepUntil(player, "done", 0.1f);
    EXPECT_GE(first, 0.f);
    EXPECT_LT(first, 0.05f);

    player.log.clear();
    u->setHitInfo(2, 0);
    run(u, {cmd(LegionCmdType::Anger, "anger")});
    step(0.28f);
    EXPECT_EQ(0u, player.count("done"));
    EXPECT_GE(stepUntil(player, "done", 0.1f), 0.f);
}

TEST_F(LegionCommandTest, AUnitThatDiedGetsNoAngerGlow) {
    CLegion* u = unit(false);
    u->copyStatus(false, status(1, 0, -1000, 450), 1);
    run(u, {cmd(LegionCmdType::Die, "die"), cmd(LegionCmdType::Anger, "anger")});
    ASSERT_GE(stepUntil(player, "done", 3.f), 0.f);
    EXPECT_TRUE(u->GetIsDead());
    EXPECT_EQ(nullptr, u->getAngerBottom());
    EXPECT_EQ(0u, u->getEffectNode()->getChildrenCount());
}

TEST_F(LegionCommandTest, ShieldComesAndGoesOnce) {
    CLegion* u = unit(true);
    run(u, {cmd(LegionCmdType::AddBuff, "rehurt"), cmd(LegionCmdType::AddBuff, "rehurt")});
    ASSERT_GE(stepUntil(player, "done", 0.2f), 0.f);
    CSkillEffect* shield = u->getShield();
    ASSERT_NE(nullptr, shield);
    EXPECT_EQ(u->getEffectNode(), shield->getParent());
    size_t shields = 0;
    for (CCObject* child : u->getEffectNode()->getChildren()->items())
        if (auto* effect = dynamic_cast<CSkillEffect*>(child)) shields += effect->getEffectName() == "shield";
    EXPECT_EQ(1u, shields);

    player.log.clear();
    run(u, {cmd(LegionCmdType::RemoveBuff, "rehurt"), cmd(LegionCmdType::RemoveBuff, "rehurt")});
    EXPECT_EQ(nullptr, u->getShield());
    ASSERT_GE(stepUntil(player, "done", 0.2f), 0.f);

    // An angry unit gets no shield.
    player.log.clear();
    u->putOnAnger();
    run(u, {cmd(LegionCmdType::AddBuff, "rehurt")});
    EXPECT_EQ(nullptr, u->getShield());
}

TEST_F(LegionCommandTest, UnknownTypesAreLoggedAndSkipped) {
    CLegion* u = unit(true);
    run(u, {cmd(12, "twelve"), cmd(-1, "minus"), cmd(LegionCmdType::Delay, "delay", CCDelayTime::create(0.1f))});
    EXPECT_EQ(2u, capture.count("Warning: unknown cmd type for LegionCmd"));
    EXPECT_GE(stepUntil(player, "done", 0.3f), 0.f);
}

TEST_F(LegionCommandTest, CommandsEndOnALaterFrame) {
    // Behaviour commands with no figure busy continue on the next frame:
    // a start never reports done inside startPump.
    for (int type : {LegionCmdType::AddBuff, LegionCmdType::RemoveBuff, LegionCmdType::RemoveDebuff,
                     LegionCmdType::Anger, LegionCmdType::Die}) {
        SCOPED_TRACE(type);
        CLegion* u = unit(true, 1000, 0, 1, 10001, false);
        u->copyStatus(false, status(1, 0, 0), 1);
        player.log.clear();
        u->appendCmd(cmd(type, "rehurt"));
        u->startPump(&player);
        EXPECT_EQ(0u, player.count("done"));
        EXPECT_GE(stepUntil(player, "done", 0.1f), 0.f);
        u->removeFromParentAndCleanup(true);
    }
}

TEST_F(LegionCommandTest, AngerStaysOnlyAtFourHundredAfterASkill) {
    for (int power : {399, 400}) {
        CLegion* u = unit(true);
        u->putOnAnger();
        ASSERT_NE(nullptr, u->getAngerBottom());
        u->copyStatus(true, status(0, 1000, 0, power), 0);
        player.log.clear();
        run(u, {cmd(LegionCmdType::Skill, "skill0,0")});
        ASSERT_GE(stepUntil(player, "done", 2.f), 0.f);
        EXPECT_EQ(power >= 400, u->getAngerBottom() != nullptr) << power;
        u->removeFromParentAndCleanup(true);
    }
}

TEST_F(LegionCommandTest, BarsFollowHealthAndPower) {
    CLegion* u = unit(true);
    step(0.5f);
    EXPECT_EQ(100, (int)u->getHealthBar()->getPercent());
    EXPECT_EQ(0, (int)u->getPowerBar()->getPercent());
    u->updateInitStatus(450, 600);
    u->updateLegionBar();
    step(0.5f);
    EXPECT_EQ(45, (int)u->getHealthBar()->getPercent());
    EXPECT_EQ(100, (int)u->getPowerBar()->getPercent());

    // Health and power outside 0..full fill the bar or empty it.
    const struct {
        int health, power, healthPercent, powerPercent;
    } extremes[] = {{INT_MIN, INT_MIN, 0, 0}, {INT_MAX, INT_MAX, 100, 100}, {-1, 401, 0, 100}, {2, -1, 100, 0}};
    CLegion* tiny = unit(true, 1);
    step(0.5f);
    for (const auto& e : extremes) {
        tiny->updateInitStatus(e.health, e.power);
        tiny->updateLegionBar();
        step(0.5f);
        EXPECT_EQ(e.healthPercent, (int)tiny->getHealthBar()->getPercent()) << e.health;
        EXPECT_EQ(e.powerPercent, (int)tiny->getPowerBar()->getPercent()) << e.power;
    }

    // A unit without full health shows an empty bar, never a NaN.
    CLegion* empty = unit(false, 0);
    step(0.5f);
    EXPECT_FALSE(std::isnan(empty->getHealthBar()->getPercent()));
    EXPECT_EQ(0, (int)empty->getHealthBar()->getPercent());
}

TEST_F(LegionCommandTest, TeamBarChangeReachesThePlayerOnce) {
    CLegion* u = unit(false);
    u->startPump(&player);
    u->copyStatus(false, status(0, 600, -400, 0, 0, -1, -400), 1);
    u->fireHealthUpdated();
    u->fireHealthUpdated();
    EXPECT_EQ(1u, player.count("health 600 -400 R 10001 1"));
    EXPECT_EQ(1u, player.count("health 600 0 R 10001 1"));
}

TEST_F(LegionCommandTest, LeavingTheFieldMidCommandDisposesOfEverything) {
    CLegion* u = unit(true);
    u->retain();
    u->copyStatus(false, status(0, 500, -500), 1);
    run(u, {cmd(LegionCmdType::Hurt, "hurt"), cmd(LegionCmdType::Delay, "delay", CCDelayTime::create(1.f))});
    step(0.1f);
    u->removeFromParentAndCleanup(true);
    EXPECT_TRUE(u->getSoldiers().empty());
    EXPECT_EQ(0u, u->getQueuedCount());
    step(2.f);
    EXPECT_EQ(0u, player.count("done"));
    u->release();
}

}  // namespace
