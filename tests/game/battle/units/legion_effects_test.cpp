// What units show besides their figures: attack, hit, text and foot
// effects with their places, draw orders, delays, tags and sounds; debuffs;
// the buff activator and its "FAILED" label; flying numbers. Every effect
// node goes by itself.
#include "CCLabelAtlas.h"
#include "CCLabelTTF.h"
#include "CCSkeletonAnimation.h"
#include "battle/LegionEffects.h"
#include "CCSprite.h"
#include "battle/DamgeFlyUtil.h"
#include "battle/SkillEffect.h"
#include "battle_support.h"

using namespace battletest;

namespace {

// Each test builds units on the stage through BattleTest and drives them with queued commands; the
// RecordingPlayer member receives what the command pump reports, so its log and counts are what
// the debuff tests read.
class LegionEffectTest : public BattleTest {
protected:
    // An attacker of soldier type 1 at slot 4 on the left, its record
    // aimed at the targets.
    CLegion* attacker(std::vector<int> targets, int skill = 0) {
        CLegion* u = unit(true);
        // The same status goes into slot 4 of the record and into the unit as actor-side with
        // outcome 0; a test that needs another acting slot writes atk_status itself, as the
        // self-action test does for slot 0.
        player.record.atk_status[4] = status(0, 1000, 0);
        player.record.def_pos = targets;
        player.record.skill = skill;
        u->copyStatus(true, status(0, 1000, 0), 0);
        return u;
    }
    // The command text is "skill", the number and a self flag, so skill(u, 3, true) queues
    // "skill3,1"; startPump then runs the queue against player, and the tests read effects right
    // after this returns, without stepping.
    void skill(CLegion* u, int skill, bool self = false) {
        u->appendCmd(LegionCommand::create(LegionCmdType::Skill,
                                           "skill" + std::to_string(skill) + "," + (self ? "1" : "0"), nullptr));
        u->startPump(&player);
    }
    void hurt(CLegion* u, const UnitStatus& s, int outcome = 1, bool actorSide = false) {
        // The status is copied before the commands run because Hurt reads it; RemoveDebuff is
        // queued after Hurt so debuff effects whose bits the new status clears are taken off, as
        // tag 7003 shows in the debuff test.
        u->copyStatus(actorSide, s, outcome);
        u->appendCmd(LegionCommand::create(LegionCmdType::Hurt, "hurt", nullptr));
        u->appendCmd(LegionCommand::create(LegionCmdType::RemoveDebuff, "remove debuf", nullptr));
        u->startPump(&player);
    }
    std::vector<CSkillEffect*> effectsNamed(const std::string& name) const {
        // Only the stage's direct children are searched, so effects hung under a unit (debuffs,
        // the buff activator) never show up here.
        std::vector<CSkillEffect*> out;
        for (CCObject* child : stage->getChildren()->items())
            if (auto* e = dynamic_cast<CSkillEffect*>(child))
                if (e->getEffectName() == name) out.push_back(e);
        return out;
    }
    std::vector<std::string> pendingSounds() const {
        // Names keep the sound manager's queue order, and the sound checks compare that order
        // exactly.
        std::vector<std::string> out;
        for (const auto& e : Snd::SndEffectMgr::GetInstance()->pending()) out.push_back(e.name);
        return out;
    }
    // Number labels anywhere under the node.
    static size_t labelsUnder(CCNode* node) {
        // Counts the node itself when it is a number label, then recurses; the null check is there
        // because a node without children may have no child array.
        size_t n = dynamic_cast<CCLabelAtlas*>(node) ? 1 : 0;
        if (node->getChildren())
            for (CCObject* child : node->getChildren()->items()) n += labelsUnder(static_cast<CCNode*>(child));
        return n;
    }
    RecordingPlayer player;
};

TEST_F(LegionEffectTest, AttackEffectsStandAtTheActorAndHitsAtTheTargets) {
    CLegion* u = attacker({1});
    skill(u, 0);
    const auto self = effectsNamed("slash");
    ASSERT_EQ(1u, self.size());
    // On the left the attack effect sits 10 points ahead of the unit and 5 above it; the next test
    // shows the x offset negated on the right.
    EXPECT_EQ(u->getPosition() + CCPoint(10, 5), self[0]->getPosition());
    EXPECT_EQ(u->getZOrder() + 10, self[0]->getZOrder());
    EXPECT_EQ(kOptionalEffectTag, self[0]->getTag());
    EXPECT_FALSE(self[0]->isFlipX());
    const auto foot = effectsNamed("ring");
    ASSERT_EQ(1u, foot.size());
    EXPECT_EQ(u->getPosition() + CCPoint(3, -4), foot[0]->getPosition());
    // A negative z order puts the foot effect under its siblings at z 0 and above.
    EXPECT_EQ(-1, foot[0]->getZOrder());
    const auto hit = effectsNamed("hit_1");
    ASSERT_EQ(1u, hit.size());
    EXPECT_EQ(slotPoint(false, 1) + CCPoint(4, 2), hit[0]->getPosition());
    // A hit takes its target slot's z order plus 9, one below the plus 10 that text effects get at
    // the same slot.
    EXPECT_EQ(BattleSlotZOrder(1) + 9, hit[0]->getZOrder());
    EXPECT_TRUE(hit[0]->isFlipX() == false);
    // Self and foot effects start after the attack effect delay (2.5 units).
    EXPECT_EQ("", self[0]->getAnimationName());
    // 0.27 s is just past the 0.25 s the self effect waits; until then it has no animation name at
    // all.
    step(0.27f);
    EXPECT_EQ("animation/effect/skills/slash", self[0]->getAnimationName());
    // Sounds: the swing after the attack sound delay plus its own, the hit
    // after the hit delay plus its own.
    EXPECT_EQ((std::vector<std::string>{"swing.wav", "hit.wav"}), pendingSounds());
    // Played once (4 frames at the unit time), every effect removes itself.
    step(1.f);
    EXPECT_EQ(0u, effectNodes());
}

TEST_F(LegionEffectTest, AnOtherSideActorMirrorsItsEffects) {
    // Here the acting unit stands on the right in slot 1 and aims at left slot 4, so each x offset
    // changes sign: (10, 5) becomes (-10, 5) and (4, 2) becomes (-4, 2).
    CLegion* u = unit(false);
    player.record.atk_status[1] = status(0, 1000, 0);
    player.record.def_pos = {4};
    skill(u, 0);
    const auto self = effectsNamed("slash");
    ASSERT_EQ(1u, self.size());
    EXPECT_EQ(u->getPosition() + CCPoint(-10, 5), self[0]->getPosition());
    EXPECT_TRUE(self[0]->isFlipX());
    const auto hit = effectsNamed("hit_1");
    ASSERT_EQ(1u, hit.size());
    EXPECT_EQ(slotPoint(true, 4) + CCPoint(-4, 2), hit[0]->getPosition());
    EXPECT_TRUE(hit[0]->isFlipX());
}

TEST_F(LegionEffectTest, NaEntriesShowNothingButTheHitSoundStillPlays) {
    CLegion* u = attacker({1});
    // Skill 2 makes no effect node, yet its hit sound is still queued, so the sound does not
    // depend on a drawn effect.
    skill(u, 2);
    EXPECT_EQ(0u, effectNodes());
    EXPECT_EQ(std::vector<std::string>{"thud.wav"}, pendingSounds());
}

TEST_F(LegionEffectTest, AStarredHitGoesToItsSlotsAfterItsUnitTimes) {
    // This hit ignores the targets {0, 1, 2} and lands on slots 3 and 5 only, which is why exactly
    // two effects are expected.
    CLegion* u = attacker({0, 1, 2}, 1);
    skill(u, 1);
    const auto hits = effectsNamed("hit_1");
    ASSERT_EQ(2u, hits.size());
    std::map<int, CSkillEffect*> byZ;
    // Both hits share one name, so they are told apart by z order, which differs per slot.
    for (CSkillEffect* e : hits) byZ[e->getZOrder()] = e;
    CSkillEffect* three = byZ[BattleSlotZOrder(3) + 9];
    CSkillEffect* five = byZ[BattleSlotZOrder(5) + 9];
    ASSERT_TRUE(three && five);
    EXPECT_EQ(slotPoint(false, 3) + CCPoint(4, 2), three->getPosition());
    EXPECT_EQ(slotPoint(false, 5) + CCPoint(4, 2), five->getPosition());
    EXPECT_NE("", three->getAnimationName());
    // Slot 3 plays at once while slot 5 waits; 0.22 s more covers that wait.
    EXPECT_EQ("", five->getAnimationName());
    step(0.22f);
    EXPECT_NE("", five->getAnimationName());
}

TEST_F(LegionEffectTest, TextEffectsRiseOverEachTargetAndAlwaysShow) {
    // The switch is turned off before the skill runs, so the optional effects are made hidden
    // while the always-tagged text stays visible.
    SetFightEffectOn(false);
    CLegion* u = attacker({6, 2}, 3);
    skill(u, 3);
    const auto texts = effectsNamed("rise_text");
    ASSERT_EQ(2u, texts.size());
    // Text effects follow the order of def_pos, {6, 2}, not the order of slot numbers.
    EXPECT_EQ(slotPoint(false, 6), texts[0]->getPosition());
    EXPECT_EQ(BattleSlotZOrder(6) + 10, texts[0]->getZOrder());
    EXPECT_EQ(slotPoint(false, 2), texts[1]->getPosition());
    EXPECT_EQ(BattleSlotZOrder(2) + 10, texts[1]->getZOrder());
    for (CSkillEffect* t : texts) {
        EXPECT_EQ(kAlwaysEffectTag, t->getTag());
        EXPECT_TRUE(t->isVisible());
    }
    // With the effect switch off, attack and hit effects come hidden.
    for (const char* optional : {"slash", "hit_1"})
        for (CSkillEffect* e : effectsNamed(optional)) EXPECT_FALSE(e->isVisible()) << optional;
    // After its delay (2.5 units) it rises by 120 points in 0.6 s.
    texts[0]->retain();
    step(0.25f);
    EXPECT_EQ(slotPoint(false, 6), texts[0]->getPosition());
    step(0.3f);
    // At 0.55 s it has risen for 0.3 s of its 0.6 s, past the 0.25 s wait, so half of 120 points:
    // 60, within 5.
    EXPECT_NEAR(slotPoint(false, 6).y + 60.f, texts[0]->getPositionY(), 5.f);
    texts[0]->release();
}

TEST_F(LegionEffectTest, ASelfActionShowsTextOverItsOwnSide) {
    // With no targets and the self flag, text rises over the acting side's slots that hold a
    // status: slot 0 set here and slot 4 set by the helper.
    CLegion* u = attacker({}, 3);
    player.record.atk_status[0] = status(0, 1000, 0);
    skill(u, 3, true);
    const auto texts = effectsNamed("rise_text");
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(slotPoint(true, 0), texts[0]->getPosition());
    EXPECT_EQ(slotPoint(true, 4), texts[1]->getPosition());
}

TEST_F(LegionEffectTest, DebuffsComeWithTheirBitsAndGoWithThem) {
    CLegion* u = unit(false);
    // The pump is started and its log cleared first, so only the lines from the hurt below are
    // counted.
    u->startPump(&player);
    player.log.clear();
    // Bits 1 (value 2) and 3 (value 8): effects tagged 7001 and 7003.
    hurt(u, status(2 | 8, 900, -100));
    ASSERT_NE(nullptr, u->getChildByTag(7001));
    ASSERT_NE(nullptr, u->getChildByTag(7003));
    EXPECT_EQ(1000, u->getChildByTag(7001)->getZOrder());
    EXPECT_EQ(CCPoint(0, 30), u->getChildByTag(7003)->getPosition());
    EXPECT_EQ(1u, player.count("buff -1 off"));
    ASSERT_GE(stepUntil(player, "done"), 0.f);
    player.log.clear();
    // The second status keeps bit 1, drops bit 3 and adds bit 4: effect 7001 stays, RemoveDebuff
    // takes 7003 off, and bit 4 gets no effect node.
    hurt(u, status(2 | 16, 800, -100));
    ASSERT_GE(stepUntil(player, "done"), 0.f);
    EXPECT_NE(nullptr, u->getChildByTag(7001));
    EXPECT_EQ(nullptr, u->getChildByTag(7003));
    // Bit 4 (value 16) is reported to the panel instead.
    EXPECT_EQ(1u, player.count("buff 16 on"));
    EXPECT_EQ(0u, player.count("buff -1 off"));
}

TEST_F(LegionEffectTest, FlyingNumbersByKind) {
    // Kind 3 with -250 is a critical number: the holder starts at scale 0, the label shows the
    // magnitude after ':' with its background as a child, and a second node sits 60 points up.
    CDamgeFlyUtil* crit = CDamgeFlyUtil::GenerateAction(3, -250, CCPoint(20, 20), 0.f);
    ASSERT_NE(nullptr, crit);
    CCNode* holder = static_cast<CCNode*>(crit->getChildren()->objectAtIndex(0));
    EXPECT_EQ(0.f, holder->getScale());
    ASSERT_EQ(2u, holder->getChildrenCount());
    auto* label = dynamic_cast<CCLabelAtlas*>(holder->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, label);
    EXPECT_STREQ(":250", label->getString());
    EXPECT_EQ(1u, label->getChildrenCount());  // the critical background
    EXPECT_EQ(CCPoint(0, 60), static_cast<CCNode*>(holder->getChildren()->objectAtIndex(1))->getPosition());

    // Kind 2 gives a single node 30 points up; kind 0 makes nothing at all.
    CDamgeFlyUtil* dodge = CDamgeFlyUtil::GenerateAction(2, 0, CCPoint(20, 20), 0.f);
    ASSERT_NE(nullptr, dodge);
    holder = static_cast<CCNode*>(dodge->getChildren()->objectAtIndex(0));
    ASSERT_EQ(1u, holder->getChildrenCount());
    EXPECT_EQ(CCPoint(0, 30), static_cast<CCNode*>(holder->getChildren()->objectAtIndex(0))->getPosition());

    EXPECT_EQ(nullptr, CDamgeFlyUtil::GenerateAction(0, 0, CCPoint(20, 20), 0.f));
    // On a running parent both play and go.
    stage->addChild(crit);
    stage->addChild(dodge);
    step(1.f);
    EXPECT_EQ(0u, effectNodes());
    char text[32];
    // The lowest int is written as -2147483647 - 1 because 2147483648 is too large for an int
    // literal; its magnitude must still print in full.
    FormatFlyingNumber(text, sizeof text, -2147483647 - 1);
    EXPECT_STREQ(":2147483648", text);
}

TEST_F(LegionEffectTest, AUnitsNumberFliesAboveItAndGoes) {
    CLegion* u = unit(false);
    u->startPump(&player);
    // Plain damage of -120 gives one number tagged as always shown, 30 points right of the unit at
    // z 1000, and an event naming its kind and value.
    hurt(u, status(0, 880, -120, 0, 0));
    const auto numbers = stageChildrenTagged(kAlwaysEffectTag);
    ASSERT_EQ(1u, numbers.size());
    CDamgeFlyUtil* number = dynamic_cast<CDamgeFlyUtil*>(numbers[0]);
    ASSERT_NE(nullptr, number);
    EXPECT_EQ(u->getPosition() + CCPoint(30, 0), number->getPosition());
    EXPECT_EQ(1000, number->getZOrder());
    EXPECT_TRUE(events.has("number kind 0 value -120"));
    step(1.f);
    EXPECT_TRUE(stageChildrenTagged(kAlwaysEffectTag).empty());
}

TEST_F(LegionEffectTest, FailedShowsOnlyForAnActivatorAndOutcomeZero) {
    const struct {
        int hitSkill;
        int outcome;
        bool actorSide;
        const char* spine;
        bool failed;
    } cases[] = {{1, 0, false, "burst_op", true}, {1, 1, false, "burst_op", false},
                 {1, 0, true, "burst", true},     {0, 0, false, nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hitSkill) + " outcome " + std::to_string(c.outcome));
        CLegion* u = unit(false);
        u->setHitInfo(1, c.hitSkill);
        u->copyStatus(c.actorSide, status(0, 1000, 0), c.outcome);
        u->demonstrateBuffActivator();
        ElfSpine* spine = nullptr;
        CCLabelTTF* failed = nullptr;
        for (CCObject* child : u->getChildren()->items()) {
            if (auto* s = dynamic_cast<ElfSpine*>(child)) spine = s;
            if (auto* l = dynamic_cast<CCLabelTTF*>(child)) failed = l;
        }
        ASSERT_EQ(c.spine != nullptr, spine != nullptr);
        if (spine) {
            EXPECT_EQ(c.spine, spine->getEffectName());
            EXPECT_EQ(c.actorSide ? CCPoint(5, 6) : CCPoint(7, 8), spine->getPosition());
            EXPECT_EQ(1001, spine->getZOrder());
        }
        ASSERT_EQ(c.failed, failed != nullptr);
        if (failed) {
            EXPECT_STREQ("FAILED", failed->getString());
            EXPECT_EQ(CCPoint(0, 120), failed->getPosition());
            EXPECT_FALSE(failed->isVisible());
            // The retain lets getParent still be read after the label removes itself.
            failed->retain();
            // The label stays hidden until about 1.95 s and is gone before 3.35 s.
            step(1.95f);
            EXPECT_TRUE(failed->isVisible());
            step(1.4f);
            EXPECT_EQ(nullptr, failed->getParent());  // faded and gone
            failed->release();
        }
        step(4.f);  // the skeleton effect goes 2 s after its 1.9 s delay
        for (CCObject* child : u->getChildren()->items()) EXPECT_EQ(nullptr, dynamic_cast<ElfSpine*>(child));
        // Each case makes a new unit; removing the old one keeps its children out of the later
        // cases.
        u->removeFromParentAndCleanup(true);
    }
}

TEST_F(LegionEffectTest, ASkeletonEffectPlaysAfterItsDelayAndGoes) {
    ElfSpine* spine = ElfSpine::create("starburst", 0.5f);
    ElfSpine* missing = ElfSpine::create("no_such_effect", 0.f);
    stage->addChild(spine);
    stage->addChild(missing);
    spine->retain();
    // With a 0.5 s delay there is no skeleton at 0.45 s; by 0.55 s there is one, and it has
    // already advanced.
    step(0.45f);
    EXPECT_EQ(0u, spine->getChildrenCount());
    step(0.1f);
    ASSERT_EQ(1u, spine->getChildrenCount());
    auto* skeleton = dynamic_cast<CCSkeletonAnimation*>(spine->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, skeleton);
    EXPECT_FALSE(skeleton->isEmpty());
    EXPECT_EQ("animation", skeleton->getAnimationName());
    EXPECT_GT(skeleton->getTime(), 0.f);
    // Unreadable files: an empty node, and the sprite still goes on time.
    EXPECT_TRUE(capture.contains("no_such_effect"));
    // Both sprites go on schedule whether or not their skeleton loaded.
    step(2.f);
    EXPECT_EQ(nullptr, spine->getParent());
    EXPECT_EQ(0u, effectNodes());
    spine->release();
}

TEST_F(LegionEffectTest, ASkillNameOutsideTheEffectFolderLoadsNothing) {
    // A name that climbs out of the effect folder with ".." yields no skeleton and a logged
    // refusal quoting the name as given, yet the node still removes itself on time.
    ElfSpine* spine = ElfSpine::create("../../../../../../etc", 0.f);
    stage->addChild(spine);
    spine->retain();
    step(0.1f);
    EXPECT_EQ(0u, spine->getChildrenCount()) << "no skeleton is made from outside the effect folder";
    EXPECT_TRUE(capture.contains("skill effect: animation \"../../../../../../etc\" refused"));
    step(2.f);
    EXPECT_EQ(nullptr, spine->getParent()) << "the effect still goes on time";
    spine->release();
}

TEST_F(LegionEffectTest, LifeStealRisesOverTheUnitAndGoes) {
    CLegion* u = attacker({1});
    // The eighth status field, 30, is the life stolen; nothing is logged until the skill runs,
    // which reports it for the unit named L4.
    u->copyStatus(true, status(0, 1000, 0, 0, 0, -1, 0, 30), 0);
    EXPECT_EQ(0u, events.lines.size());
    skill(u, 0);
    EXPECT_TRUE(events.has("steal L4 30"));
    ASSERT_EQ(1u, labelsUnder(u));
    step(1.5f);
    EXPECT_TRUE(events.has("done L4"));
    EXPECT_EQ(0u, labelsUnder(u)) << "the number goes once it has risen and faded";
}

TEST_F(LegionEffectTest, NothingStaysAfterAFullAttackHurtAndDeathCycle) {
    CLegion* a = attacker({1});
    CLegion* d = unit(false);
    skill(a, 0);
    d->setHitInfo(1, 0);
    hurt(d, status(2 | 8, 400, -600, 0, 3));
    step(2.f);
    // A status with 0 where the earlier ones held 1000, 900 or 400, set before the Die command, so
    // the unit is dead after the pump has run for 3 s.
    d->copyStatus(false, status(1, 0, -400, 0, 2), 1);
    d->appendCmd(LegionCommand::create(LegionCmdType::Die, "die", nullptr));
    d->startPump(&player);
    step(3.f);
    EXPECT_TRUE(d->GetIsDead());
    EXPECT_EQ(0u, effectNodes());
    // The dead unit keeps its node; its figures, shadows and debuff effects are gone.
    EXPECT_EQ(0u, d->getEffectNode()->getChildrenCount());
    EXPECT_EQ(nullptr, d->getChildByTag(7001));
}

TEST_F(LegionEffectTest, AnEffectWithNothingToPlayGoesOnTheNextFrame) {
    CSkillEffect* missing = CSkillEffect::create();
    // A name with no animation file and an empty name both leave the effect with nothing to play,
    // and one frame is enough for each to remove itself.
    missing->show("no_such_effect", false, 0.f);
    stage->addChild(missing);
    CSkillEffect* unnamed = CSkillEffect::create();
    unnamed->show("", true, 0.f);
    stage->addChild(unnamed);
    EXPECT_EQ(2u, effectNodes());
    stepOnce();
    EXPECT_EQ(0u, effectNodes());
}

}  // namespace
