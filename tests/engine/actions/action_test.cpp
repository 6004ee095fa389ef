// Actions on a stepped clock: timings, compositions, exact end states,
// easing ends, stopping, pausing off-stage and changes made by actions to
// the very actions and nodes being stepped.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine_test_helpers.h"
#include "test_support.h"

// Drives the engine's actions frame by frame through the director's scheduler and checks node
// state after chosen frames and at the end. The Actions fixture gives each test one retained node
// with tag 7 that has had onEnter, so its actions are not paused, plus a Recorder that appends a
// line per callback to the shared log. frames() numbers each frame before ticking it, so a test
// can log "frame N" after each call and read from the log which frame every callback fired in.
// TearDown takes the node off stage and cleans it up before releasing it, and releases the
// Recorder only after the base teardown.
USING_NS_CC;
using enginetest::EngineTest;
using enginetest::Log;

namespace {

// Target for the call actions: each callback appends its own name, plus the argument it was
// handed, to the log, so the log's order is the firing order.
class Recorder : public CCObject {
public:
    explicit Recorder(Log* log) : m_log(log) {}
    void call() { m_log->push_back("call"); }
    void callN(CCNode* n) { m_log->push_back("callN " + std::to_string(n->getTag())); }
    // data must point to an int that is still alive when the action fires, since it is read only
    // at call time.
    void callND(CCNode*, void* data) { m_log->push_back("callND " + std::to_string(*static_cast<int*>(data))); }
    // Only records whether an object was passed, never what it is.
    void callO(CCObject* o) { m_log->push_back(o ? "callO object" : "callO null"); }
    // Lets a test run arbitrary code as an action step; an empty fn makes the step do nothing.
    void run() { if (fn) fn(); }
    std::function<void()> fn;

private:
    // Not owned: points at the fixture's log, which must outlive the Recorder.
    Log* m_log;
};

class Actions : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = CCNodeRGBA::create();
        // Balanced by the release in TearDown, so the node lives for the whole test.
        node->retain();
        node->setTag(7);
        // Without onEnter the node's actions stay paused (see the off-stage test), and no frame
        // would move it.
        node->onEnter();
        // Starts owned by the fixture alone; the call actions that use it as their target take
        // their own references.
        rec = new Recorder(&log);
    }
    void TearDown() override {
        // onExit and cleanup come before release so that any action still running is stopped while
        // the node is still alive.
        node->onExit();
        node->cleanup();
        node->release();
        EngineTest::TearDown();
        // Call actions retain their target; it goes after them.
        rec->release();
    }
    // Frames of dt through the director's scheduler, recording the frame
    // number for callbacks.
    void frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) {
            // Numbered from 1, and incremented before the tick, so frameNo read after frames() is
            // the frame just run.
            ++frameNo;
            tick(dt);
        }
    }
    CCNodeRGBA* node = nullptr;
    Recorder* rec = nullptr;
    int frameNo = 0;
};

}  // namespace

TEST_F(Actions, IntervalActionCountsItsFirstFrameAndEndsExactly) {
    node->setPosition(ccp(0.1f, 0.3f));
    node->runAction(CCMoveTo::create(1.f, ccp(10.7f, -3.3f)));
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        xs.push_back(node->getPositionX());
    }
    // The first frame already counts its full 0.25 s: x = 0.1 + (10.7 - 0.1) × 0.25 = 2.75, then
    // 0.1 + 10.6 × 0.5 = 5.4.
    EXPECT_NEAR(2.75f, xs[0], 1e-4);
    EXPECT_NEAR(5.4f, xs[1], 1e-4);
    // The last frame lands on the target value itself, not near it.
    EXPECT_EQ(ccp(10.7f, -3.3f), node->getPosition());
    // A finished action removes itself from the node.
    EXPECT_EQ(0u, node->numberOfRunningActions());
}

TEST_F(Actions, EveryKindReachesItsExactEndState) {
    struct Row {
        const char* name;
        std::function<CCFiniteTimeAction*()> make;
        std::function<bool(CCNodeRGBA*)> atEnd;
    };
    // Each row builds a fresh action and tests its end state with exact equality, apart from
    // Repeat, which is checked within 1e-4. The By rows are relative to the start (1, 2), so
    // JumpBy (5, 5) must land on (6, 7). TintBy -300 on red 100 must stop at 0, and the Spawn
    // row's 0.2 s move must hold its end while the 0.7 s scale goes on.
    const Row rows[] = {
        {"MoveBy", [] { return CCMoveBy::create(0.7f, ccp(3.3f, -1.1f)); },
         [](CCNodeRGBA* n) { return n->getPosition() == ccp(1, 2) + ccp(3.3f, -1.1f); }},
        {"JumpTo", [] { return CCJumpTo::create(0.7f, ccp(9.9f, 4.4f), 30, 3); },
         [](CCNodeRGBA* n) { return n->getPosition() == ccp(9.9f, 4.4f); }},
        {"JumpBy", [] { return CCJumpBy::create(0.7f, ccp(5, 5), 30, 2); },
         [](CCNodeRGBA* n) { return n->getPosition() == ccp(6, 7); }},
        {"ScaleTo", [] { return CCScaleTo::create(0.7f, 0.3f, 1.7f); },
         [](CCNodeRGBA* n) { return n->getScaleX() == 0.3f && n->getScaleY() == 1.7f; }},
        {"ScaleBy", [] { return CCScaleBy::create(0.7f, 3.f); }, [](CCNodeRGBA* n) { return n->getScaleX() == 3.f; }},
        {"RotateBy", [] { return CCRotateBy::create(0.7f, 450.f); },
         [](CCNodeRGBA* n) { return n->getRotation() == 450.f; }},
        {"RotateTo the short way", [] { return CCRotateTo::create(0.7f, -90.f); },
         [](CCNodeRGBA* n) { return n->getRotation() == -90.f; }},
        {"FadeTo", [] { return CCFadeTo::create(0.7f, 77); }, [](CCNodeRGBA* n) { return n->getOpacity() == 77; }},
        {"FadeOut", [] { return CCFadeOut::create(0.7f); }, [](CCNodeRGBA* n) { return n->getOpacity() == 0; }},
        {"TintTo", [] { return CCTintTo::create(0.7f, 10, 200, 33); },
         [](CCNodeRGBA* n) { return ccc3BEqual(n->getColor(), ccc3(10, 200, 33)); }},
        {"TintBy clamps", [] { return CCTintBy::create(0.7f, -300, 0, 0); },
         [](CCNodeRGBA* n) { return n->getColor().r == 0; }},
        {"BezierTo", [] {
             ccBezierConfig c;
             c.controlPoint_1 = ccp(50, 50);
             c.controlPoint_2 = ccp(-20, 80);
             c.endPosition = ccp(7.7f, 8.8f);
             return CCBezierTo::create(0.7f, c);
         }, [](CCNodeRGBA* n) { return n->getPosition() == ccp(7.7f, 8.8f); }},
        {"Sequence", [] { return CCSequence::create(CCMoveBy::create(0.3f, ccp(1, 0)), CCMoveTo::create(0.4f, ccp(-5, 5)), NULL); },
         [](CCNodeRGBA* n) { return n->getPosition() == ccp(-5, 5); }},
        {"Spawn of unequal lengths", [] { return CCSpawn::create(CCMoveTo::create(0.2f, ccp(4, 4)), CCScaleTo::create(0.7f, 2.f), NULL); },
         [](CCNodeRGBA* n) { return n->getPosition() == ccp(4, 4) && n->getScale() == 2.f; }},
        {"Repeat", [] { return CCRepeat::create(CCMoveBy::create(0.1f, ccp(1, 0)), 5); },
         [](CCNodeRGBA* n) { return std::fabs(n->getPositionX() - 6.f) < 1e-4f; }},
        {"EaseIn", [] { return CCEaseIn::create(CCMoveTo::create(0.7f, ccp(3, 3)), 2.5f); },
         [](CCNodeRGBA* n) { return n->getPosition() == ccp(3, 3); }},
        {"EaseExponentialIn", [] { return CCEaseExponentialIn::create(CCMoveTo::create(0.7f, ccp(3, 3))); },
         [](CCNodeRGBA* n) { return n->getPosition() == ccp(3, 3); }},
        {"EaseElasticOut", [] { return CCEaseElasticOut::create(CCMoveTo::create(0.7f, ccp(3, 3))); },
         [](CCNodeRGBA* n) { return n->getPosition() == ccp(3, 3); }},
        {"EaseBackInOut", [] { return CCEaseBackInOut::create(CCMoveTo::create(0.7f, ccp(3, 3))); },
         [](CCNodeRGBA* n) { return n->getPosition() == ccp(3, 3); }},
        {"EaseBounceOut", [] { return CCEaseBounceOut::create(CCMoveTo::create(0.7f, ccp(3, 3))); },
         [](CCNodeRGBA* n) { return n->getPosition() == ccp(3, 3); }},
    };
    // All rows share one node, so every property an action may touch is reset before each row.
    for (const Row& row : rows) {
        node->setPosition(ccp(1, 2));
        node->setScale(1.f);
        node->setRotation(0.f);
        node->setOpacity(255);
        node->setColor(ccc3(100, 100, 100));
        node->runAction(row.make());
        // 4 × 0.2 s = 0.8 s is longer than every row (0.7 s, or 0.5 s for Repeat), so each row
        // must have finished and removed itself.
        frames(4, 0.2f);
        EXPECT_TRUE(row.atEnd(node)) << row.name;
        EXPECT_EQ(0u, node->numberOfRunningActions()) << row.name;
    }
}

TEST_F(Actions, EasingCurvesStartAtZeroAndEndAtOne) {
    using Curve = std::function<float(float)>;
    const std::pair<const char*, Curve> curves[] = {
        {"in", [](float t) { return ease::in(t, 3); }},
        {"out", [](float t) { return ease::out(t, 3); }},
        {"inOut", [](float t) { return ease::inOut(t, 3); }},
        {"exponentialIn", ease::exponentialIn},
        {"exponentialOut", ease::exponentialOut},
        {"exponentialInOut", ease::exponentialInOut},
        {"sineIn", ease::sineIn},
        {"sineOut", ease::sineOut},
        {"sineInOut", ease::sineInOut},
        {"elasticIn", [](float t) { return ease::elasticIn(t, 0.3f); }},
        {"elasticOut", [](float t) { return ease::elasticOut(t, 0.3f); }},
        {"elasticInOut zero period", [](float t) { return ease::elasticInOut(t, 0.f); }},
        {"bounceIn", ease::bounceIn},
        {"bounceOut", ease::bounceOut},
        {"bounceInOut", ease::bounceInOut},
        {"backIn", ease::backIn},
        {"backOut", ease::backOut},
        {"backInOut", ease::backInOut},
    };
    // Endpoints must be exact, not merely close; the midpoint only has to be finite, which also
    // holds for the elastic row with a zero period.
    for (const auto& c : curves) {
        EXPECT_EQ(0.f, c.second(0.f)) << c.first;
        EXPECT_EQ(1.f, c.second(1.f)) << c.first;
        const float mid = c.second(0.5f);
        EXPECT_TRUE(std::isfinite(mid)) << c.first;
    }
    // 0.5³ = 0.125; with rate 2, out gives 0.5^(1/2) ≈ 0.7071.
    EXPECT_NEAR(0.125f, ease::in(0.5f, 3), 1e-6);
    EXPECT_NEAR(std::sqrt(0.5f), ease::out(0.5f, 2), 1e-6);
    EXPECT_LT(ease::backIn(0.2f), 0.f);   // it pulls back first
}

TEST_F(Actions, SequenceCallbacksFireInTheirFrames) {
    // A local whose address the ND call keeps; it is read when the call fires in frame 4, within
    // this test's scope.
    int data = 5;
    CCArray* steps = CCArray::create();
    steps->addObject(CCCallFunc::create(rec, callfunc_selector(Recorder::call)));
    steps->addObject(CCDelayTime::create(0.5f));
    steps->addObject(CCCallFuncN::create(rec, callfuncN_selector(Recorder::callN)));
    steps->addObject(CCMoveBy::create(0.5f, ccp(10, 0)));
    steps->addObject(CCCallFuncND::create(rec, callfuncND_selector(Recorder::callND), &data));
    // Any non-null object makes callO log "object".
    steps->addObject(CCCallFuncO::create(rec, callfuncO_selector(Recorder::callO), CCNode::create()));
    CCSequence* seq = CCSequence::create(steps);
    // Instant calls add no time, so the total is 0.5 s of delay plus 0.5 s of move.
    EXPECT_FLOAT_EQ(1.f, seq->getDuration());
    node->runAction(seq);
    for (int i = 0; i < 5; ++i) {
        frames(1);
        log.push_back("frame " + std::to_string(frameNo));
    }
    // Trace with 0.25 s frames. Frame 1 (0 to 0.25 s) fires call at the start. Frame 2 reaches 0.5
    // s, ending the delay, so callN fires in that frame. Frame 3 moves halfway. Frame 4 reaches
    // 1.0 s, ending the move, and the ND and O calls fire in the same frame. Frame 5 finds nothing
    // left to run.
    EXPECT_EQ((Log{"call", "frame 1", "callN 7", "frame 2", "frame 3", "callND 5", "callO object", "frame 4",
                   "frame 5"}),
              log);
    EXPECT_FLOAT_EQ(10.f, node->getPositionX());
}

TEST_F(Actions, ShortListsAndZeroDurationsBehave) {
    testsupport::LogCapture logs;
    // One action is still a sequence (not a mis-typed pointer), an empty
    // list is null.
    CCSequence* one = CCSequence::create(CCMoveBy::create(0.5f, ccp(1, 0)), NULL);
    ASSERT_NE(nullptr, one);
    EXPECT_FLOAT_EQ(0.5f, one->getDuration());
    // An empty array gives null for both Sequence and Spawn, not an empty action.
    EXPECT_EQ(nullptr, CCSequence::create(CCArray::create()));
    EXPECT_EQ(nullptr, CCSpawn::create(CCArray::create()));

    // A zero duration reaches its end on its first step even with dt 0.
    node->runAction(CCMoveTo::create(0.f, ccp(42, 42)));
    // dt 0 still ends the zero-length move, so it does not hang waiting for time to pass.
    frames(1, 0.f);
    EXPECT_EQ(ccp(42, 42), node->getPosition());

    // Repeating an instant action runs it n times and ends.
    node->runAction(CCRepeat::create(CCCallFunc::create(rec, callfunc_selector(Recorder::call)), 3));
    // After these frames the log holds exactly three calls and no action remains.
    frames(3);
    EXPECT_EQ((Log{"call", "call", "call"}), log);
    EXPECT_EQ(0u, node->numberOfRunningActions());
}

// 5 × 0.3 s = 1.5 s: the first round ends at 1.0 s with x = 100, and the 0.5 s left over carries
// into the next round, giving 150 rather than a restart at 100. The action keeps running.
TEST_F(Actions, RepeatForeverCarriesTheOvershootIntoTheNextRound) {
    node->runAction(CCRepeatForever::create(CCMoveBy::create(1.f, ccp(100, 0))));
    frames(5, 0.3f);   // 1.5 s: one full round and half of the next
    EXPECT_NEAR(150.f, node->getPositionX(), 1e-3);
    EXPECT_EQ(1u, node->numberOfRunningActions());
}

TEST_F(Actions, SpeedAndReverse) {
    testsupport::LogCapture logs;
    // At speed 2 each 0.25 s frame advances the inner move by 0.5 s: x = 50 after one frame, and
    // 100 with the move finished after two.
    node->runAction(CCSpeed::create(CCMoveBy::create(1.f, ccp(100, 0)), 2.f));
    frames(1);
    EXPECT_FLOAT_EQ(50.f, node->getPositionX());
    frames(1);
    EXPECT_FLOAT_EQ(100.f, node->getPositionX());

    // The reverse of a move by (100, 0) moves by (-100, 0), so four frames take x from 100 back to
    // 0.
    CCActionInterval* back = CCMoveBy::create(1.f, ccp(100, 0))->reverse();
    node->runAction(back);
    frames(4);
    EXPECT_FLOAT_EQ(0.f, node->getPositionX());
    // One part with no reverse makes the whole sequence's reverse null, and a log line names the
    // failure.
    CCActionInterval* seqBack = CCSequence::create(CCScaleTo::create(0.5f, 2.f), CCScaleBy::create(0.5f, 2.f), NULL)->reverse();
    EXPECT_EQ(nullptr, seqBack) << "ScaleTo has no reverse";
    EXPECT_TRUE(logs.contains("cannot be reversed"));
}

TEST_F(Actions, StopByTagAndLookups) {
    CCAction* a = CCMoveBy::create(1.f, ccp(1, 0));
    a->setTag(3);
    CCAction* b = CCRotateBy::create(1.f, 90);
    b->setTag(4);
    node->runAction(a);
    node->runAction(b);
    EXPECT_EQ(2u, node->numberOfRunningActions());
    EXPECT_EQ(a, node->getActionByTag(3));
    // Only the tagged move is stopped; the rotation runs its full second, reaching 90 after four
    // frames while x stays 0.
    node->stopActionByTag(3);
    EXPECT_EQ(nullptr, node->getActionByTag(3));
    EXPECT_EQ(1u, node->numberOfRunningActions());
    frames(4);
    EXPECT_EQ(0.f, node->getPositionX());
    EXPECT_EQ(90.f, node->getRotation());
}

TEST_F(Actions, OffStageNodesKeepTheirActionsPausedUntilTheyEnter) {
    CCNode* offstage = CCNode::create();
    // Runs on a node that never had onEnter, so the action is held paused.
    offstage->runAction(CCMoveBy::create(1.f, ccp(100, 0)));
    frames(2);
    EXPECT_EQ(0.f, offstage->getPositionX());
    offstage->onEnter();
    frames(2);
    // Two frames of 0.25 s after onEnter cover half the 1 s move: 50.
    EXPECT_FLOAT_EQ(50.f, offstage->getPositionX());
    offstage->onExit();
    // onExit pauses the action again, so x stays at 50.
    frames(2);
    EXPECT_FLOAT_EQ(50.f, offstage->getPositionX());
    offstage->cleanup();
}

TEST_F(Actions, ActionsThatStopActionsOrRemoveTheirNodeAreSafe) {
    // Objects alive before the block; the count must be back to this after the block and a drain,
    // so nothing created here may leak.
    const int baseline = CCObject::liveObjectCount();
    {
        CCNode* parent = CCNode::create();
        parent->retain();
        parent->onEnter();
        CCNode* child = CCNode::create();
        child->retain();   // looked at after it removes itself
        parent->addChild(child);
        CCNode* other = CCNode::create();
        parent->addChild(other);
            // Stops every action of its own node (itself included) and of another node.
        rec->fn = [&] {
            child->stopAllActions();
            other->stopAllActions();
            log.push_back("stopped");
        };
        other->runAction(CCMoveBy::create(1.f, ccp(5, 0)));
        // The call runs first, inside the sequence that its own code stops.
        child->runAction(CCSequence::create(CCCallFunc::create(rec, callfunc_selector(Recorder::run)),
                                            CCMoveBy::create(1.f, ccp(100, 0)), NULL));
        child->runAction(CCRotateBy::create(1.f, 90));
        // In frame 1 the call stops everything; the move after it in the same sequence still takes
        // its first 0.25 s (x = 25). The rotation, added after the sequence, never steps, so it
        // stays at 0.
        frames(3);
        // The step in progress finishes (the move after the call takes its
        // first quarter); from the next frame on nothing runs.
        EXPECT_EQ((Log{"stopped"}), log);
        EXPECT_FLOAT_EQ(25.f, child->getPositionX());
        EXPECT_EQ(0.f, child->getRotation());
        EXPECT_EQ(0u, child->numberOfRunningActions());
        EXPECT_EQ(0u, other->numberOfRunningActions());

        // A node removing itself mid-sequence: the step that removes it
        // completes, then nothing of it runs again.
        child->runAction(CCSequence::create(CCMoveBy::create(0.25f, ccp(1, 0)), CCRemoveSelf::create(),
                                            CCCallFunc::create(rec, callfunc_selector(Recorder::call)), NULL));
        frames(3);
        // After three frames the child has no parent, the parent keeps only other, and the
        // trailing call has logged once.
        EXPECT_EQ(nullptr, child->getParent());
        EXPECT_EQ(1u, parent->getChildrenCount());
        EXPECT_EQ((Log{"stopped", "call"}), log);
        child->release();
        parent->onExit();
        parent->cleanup();
        parent->release();
    }
    // Drains autoreleased objects so that the count below sees only what leaked.
    drain();
    EXPECT_EQ(baseline, CCObject::liveObjectCount());
}

TEST_F(Actions, ScriptCallFuncsOwnTheirHandlerIds) {
    // Script callbacks are identified by handler ids, and the fake engine logs each registration,
    // call and removal.
    useFakeScriptEngine();
    CCCallFunc* f = CCCallFunc::create(11);
    CCCallFuncN* fn = CCCallFuncN::create(12);
    CCCallFunc* copy = static_cast<CCCallFunc*>(f->copy());
    node->runAction(CCSequence::create(f, fn, NULL));
    frames(1);
    copy->release();
    drain();
    node->stopAllActions();
    drain();
    // The copy must register a handler of its own (the realloc line) and remove it when released.
    // The N variant is called with its target. The originals' ids 11 and 12 go only once the
    // sequence is stopped and drained.
    EXPECT_EQ((Log{"realloc 11", "callfunc 11", "callfunc 12 target", "remove 1011", "remove 11", "remove 12"}),
              scriptLog);
}

TEST_F(Actions, BlinkRestoresVisibilityAndFollowTracksItsNode) {
    node->runAction(CCBlink::create(1.f, 4));
    frames(1, 0.2f);
    frames(1, 0.1f);
    // 0.3 s into a 1 s blink of 4, the node is hidden.
    EXPECT_FALSE(node->isVisible());
    frames(5, 0.2f);
    // By 1.3 s the blink has ended, and the node is visible again whatever phase it was in.
    EXPECT_TRUE(node->isVisible());

    CCNode* world = CCNode::create();
    world->onEnter();
    CCNode* hero = CCNode::create();
    world->addChild(hero);
    hero->setPosition(ccp(1000, 100));
    world->runAction(CCFollow::create(hero, CCRect(0, 0, 2000, 640)));
    frames(1);
    // Hero at the screen's middle, clamped so the world's edge stays on screen.
    EXPECT_EQ(ccp(568 - 1000, 0), world->getPosition());
    hero->setPosition(ccp(1990, 100));
    frames(1);
    // Unclamped this would be 568 - 1990 = -1422; the bound clamps it to -(2000 - 1136) = -864,
    // keeping the rect's right edge at the screen's right edge.
    EXPECT_EQ(ccp(-(2000 - 1136), 0), world->getPosition());
    world->onExit();
    world->cleanup();
}

TEST_F(Actions, ShowUpChangesVisibilityOnlyWhenItEnds) {
    node->runAction(CCShowUp::create(1.f, false));
    frames(3);
    EXPECT_TRUE(node->isVisible());   // nothing while running
    frames(1);
    // The fourth 0.25 s frame reaches 1 s, ending the action and applying the change.
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(0u, node->numberOfRunningActions());

    // A zero duration acts on the first step; in a sequence the change
    // lands when its turn ends.
    node->runAction(CCShowUp::create(0, true));
    frames(1, 0.01f);
    EXPECT_TRUE(node->isVisible());
    node->runAction(CCSequence::create(CCDelayTime::create(0.5f), CCShowUp::create(0.5f, false),
                                       CCDelayTime::create(0.5f), nullptr));
    // 0.75 s: halfway through the ShowUp's turn, so nothing has changed yet.
    frames(3);
    EXPECT_TRUE(node->isVisible());
    frames(1);
    // At 1.0 s the ShowUp's turn ends and hides the node, while the last delay is still running.
    EXPECT_FALSE(node->isVisible());
}
