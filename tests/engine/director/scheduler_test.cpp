// Scheduler timing on a stepped clock: intervals, repeats, delays, pauses,
// one firing per frame, priorities, changes made from inside callbacks and
// script entries.
#include <gtest/gtest.h>

#include "engine_test_helpers.h"
#include "test_support.h"

// Drives a CCScheduler with fixed dt steps and checks when timers, per-frame updates and script
// entries fire, using a log of "tick target.method dt" lines. run() increments a shared tick
// counter before each scheduler update, so every entry shows which step caused it. The fixture
// owns one scheduler and every Target it makes, and releases them in TearDown. Script tests
// install a fake script engine whose calls go to scriptLog.
USING_NS_CC;
using enginetest::EngineTest;
using enginetest::Log;

namespace {

// Records each call with the tick number it happened in.
class Target : public CCObject {
public:
    Target(const char* name, Log* log, CCScheduler* s) : m_name(name), m_log(log), m_scheduler(s) {}
    void fire(float dt) { record("fire", dt); }
    void other(float dt) { record("other", dt); }
    void fireAndStop(float dt) {
        record("fireAndStop", dt);
        // The timer removes itself from inside its own callback, so the scheduler must cope with a
        // change in the middle of iterating.
        m_scheduler->unscheduleSelector(schedule_selector(Target::fireAndStop), this);
    }
    void update(float dt) override {
        record("update", dt);
        // onUpdate lets a test change the schedule from inside an update call, after that call has
        // been logged.
        if (onUpdate) onUpdate();
    }
    void record(const char* what, float dt) {
        char buf[96];
        // tickNo must point at the fixture's counter before any callback runs; target() sets it.
        snprintf(buf, sizeof(buf), "%d %s.%s %.2f", *tickNo, m_name, what, dt);
        m_log->push_back(buf);
    }
    std::function<void()> onUpdate;
    int* tickNo = nullptr;

private:
    const char* m_name;
    Log* m_log;
    CCScheduler* m_scheduler;
};

class Scheduler : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        s = new CCScheduler();
    }
    void TearDown() override {
        s->release();
        for (Target* t : targets) t->release();
        EngineTest::TearDown();
    }
    Target* target(const char* name) {
        // Each Target starts with the one reference made by new, and TearDown releases it through
        // targets.
        Target* t = new Target(name, &log, s);
        t->tickNo = &tickNo;
        targets.push_back(t);
        return t;
    }
    void run(float dt, int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The tick number goes up before update, so callbacks in that step log its number; the
            // first step is tick 1.
            ++tickNo;
            s->update(dt);
        }
    }
    CCScheduler* s = nullptr;
    std::vector<Target*> targets;
    int tickNo = 0;
};

}  // namespace

TEST_F(Scheduler, IntervalTimerFiresOncePerElapsedIntervalWithTheAccumulatedTime) {
    Target* t = target("t");
    s->scheduleSelector(schedule_selector(Target::fire), t, 1.0f, kCCRepeatForever, 0.f, false);
    // Tick 1 starts the clock; then 0.4 + 0.4 + 0.4 crosses 1.0 on tick 4.
    run(0.4f, 7);
    // Each firing reports the time accumulated since the previous one, 0.4 * 3 = 1.2. The count
    // restarts after each firing, so the next one lands three ticks later, on tick 7.
    EXPECT_EQ((Log{"4 t.fire 1.20", "7 t.fire 1.20"}), log);
}

TEST_F(Scheduler, AtMostOneFiringPerFrameEvenWhenTheFrameSpansManyIntervals) {
    Target* t = target("t");
    s->scheduleSelector(schedule_selector(Target::fire), t, 0.1f, kCCRepeatForever, 0.f, false);
    run(0.016f);
    run(1.0f);
    run(0.05f);
    run(0.05f);
    // Tick 1 only starts the clock. Tick 2's 1.0 covers ten intervals but fires once, with dt
    // 1.00. The 0.05 of tick 3 is not enough, and tick 4 reaches 0.10.
    EXPECT_EQ((Log{"2 t.fire 1.00", "4 t.fire 0.10"}), log);
}

TEST_F(Scheduler, RepeatDelayAndOnceCountTheirFirings) {
    Target* rep = target("rep");
    Target* delayed = target("delayed");
    Target* once = target("once");
    // repeat 2 = three firings in all.
    s->scheduleSelector(schedule_selector(Target::fire), rep, 0.5f, 2, 0.f, false);
    // The delay fires first (keeping its overshoot), then every interval.
    s->scheduleSelector(schedule_selector(Target::fire), delayed, 1.0f, 1, 0.75f, false);
    // scheduleOnce: interval 0, repeat 0, a delay.
    s->scheduleSelector(schedule_selector(Target::fire), once, 0.f, 0, 0.5f, false);
    // rep fires on ticks 2, 3 and 4 and then ends. once fires on tick 2, when its 0.5 delay has
    // passed. delayed reaches 1.0 >= 0.75 on tick 3 and carries the 0.25 overshoot, which gives
    // 0.25 + 0.5 + 0.5 = 1.25 on tick 5.
    run(0.5f, 8);
    // Tick 1 only starts each clock.
    EXPECT_EQ((Log{"2 rep.fire 0.50", "2 once.fire 0.50", "3 rep.fire 0.50", "3 delayed.fire 1.00",
                   "4 rep.fire 0.50", "5 delayed.fire 1.25"}),
              log);
    // A timer that has used up its repeats is removed, so none of the three targets keeps a timer.
    EXPECT_EQ(0u, s->timerCountForTarget(rep));
    EXPECT_EQ(0u, s->timerCountForTarget(once));
    EXPECT_EQ(0u, s->timerCountForTarget(delayed));
}

TEST_F(Scheduler, PausedTargetsMissTheirTicksAndResumeWhereTheyWere) {
    Target* t = target("t");
    s->scheduleSelector(schedule_selector(Target::fire), t, 1.0f, kCCRepeatForever, 0.f, false);
    s->scheduleUpdateForTarget(t, 0, false);
    run(0.5f, 2);
    s->pauseTarget(t);
    EXPECT_TRUE(s->isTargetPaused(t));
    run(0.5f, 4);
    s->resumeTarget(t);
    run(0.5f, 1);
    // The update runs on ticks 1 and 2, is skipped on ticks 3 to 6 while paused, and runs again on
    // tick 7. The timer had 0.5 from tick 2 and reaches 1.0 on tick 7.
    EXPECT_EQ((Log{"1 t.update 0.50", "2 t.update 0.50", "7 t.update 0.50", "7 t.fire 1.00"}), log);
}

TEST_F(Scheduler, UpdatesRunByPriorityThenArrivalBeforeTimers) {
    Target* a = target("a");
    Target* b = target("b");
    Target* c = target("c");
    Target* d = target("d");
    s->scheduleSelector(schedule_selector(Target::fire), a, 0.f, kCCRepeatForever, 0.f, false);
    s->scheduleUpdateForTarget(a, 5, false);
    s->scheduleUpdateForTarget(b, 0, false);
    s->scheduleUpdateForTarget(c, -3, false);
    s->scheduleUpdateForTarget(d, 0, false);
    // A second schedule of the same target is ignored.
    s->scheduleUpdateForTarget(c, 100, false);
    run(0.1f, 2);
    // The lowest priority goes first (c at -3), equal priorities keep the order in which they were
    // scheduled (b before d), and a's timer runs after all updates. The interval-0 timer fires
    // from tick 2 on, since tick 1 only starts it.
    EXPECT_EQ((Log{"1 c.update 0.10", "1 b.update 0.10", "1 d.update 0.10", "1 a.update 0.10", "2 c.update 0.10",
                   "2 b.update 0.10", "2 d.update 0.10", "2 a.update 0.10", "2 a.fire 0.10"}),
              log);
}

TEST_F(Scheduler, UnschedulingInsideCallbacksIsSafe) {
    const int baseline = CCObject::liveObjectCount();
    Target* self = target("self");
    Target* victim = target("victim");
    Target* host = target("host");
    s->scheduleSelector(schedule_selector(Target::fireAndStop), self, 0.f, kCCRepeatForever, 0.f, false);
    s->scheduleUpdateForTarget(victim, 1, false);
    s->scheduleSelector(schedule_selector(Target::other), victim, 0.f, kCCRepeatForever, 0.f, false);
    // On tick 1 the host's update removes everything of the victim (whose
    // turn comes later in that tick) and schedules an update for "self" at
    // a lower priority, which joins from the next tick on.
    host->onUpdate = [&] {
        s->unscheduleAllForTarget(victim);
        s->scheduleUpdateForTarget(self, -10, false);
        host->onUpdate = nullptr;
    };
    s->scheduleUpdateForTarget(host, 0, false);
    run(0.1f, 3);
    // On tick 1, host removes the victim before the victim's turn, and fireAndStop only starts its
    // clock. On tick 2, self's update at -10 runs first, and fireAndStop fires once and
    // unschedules itself, so tick 3 has updates only.
    EXPECT_EQ((Log{"1 host.update 0.10", "2 self.update 0.10", "2 host.update 0.10", "2 self.fireAndStop 0.10",
                   "3 self.update 0.10", "3 host.update 0.10"}),
              log);
    EXPECT_FALSE(s->isScheduled(schedule_selector(Target::fireAndStop), self));
    EXPECT_EQ(0u, s->timerCountForTarget(victim));
    // Only the scheduler's retains of the targets are gone (3 targets live).
    s->unscheduleAll();
    // After unscheduleAll, the fixture's reference is the only one left on victim.
    EXPECT_EQ(1u, victim->retainCount());
    // baseline was taken before the three targets were created, so exactly those three are still
    // live.
    EXPECT_EQ(baseline + 3, CCObject::liveObjectCount());
}

TEST_F(Scheduler, ReschedulingChangesTheIntervalOnly) {
    testsupport::LogCapture logs;
    Target* t = target("t");
    s->scheduleSelector(schedule_selector(Target::fire), t, 1.0f, false);
    // Scheduling the same selector again changes the interval of the existing timer instead of
    // adding a second one, and logs a note.
    s->scheduleSelector(schedule_selector(Target::fire), t, 0.2f, false);
    EXPECT_EQ(1u, s->timerCountForTarget(t));
    EXPECT_TRUE(logs.contains("interval updated"));
    run(0.25f, 2);
    // Under the new 0.2 interval, tick 1 starts the clock and tick 2 fires with 0.25.
    EXPECT_EQ((Log{"2 t.fire 0.25"}), log);
}

TEST_F(Scheduler, TimeScaleStretchesEveryDt) {
    Target* t = target("t");
    s->scheduleUpdateForTarget(t, 0, false);
    s->setTimeScale(0.5f);
    run(0.2f);
    // dt is scaled before it reaches callbacks: 0.2 * 0.5 = 0.10.
    EXPECT_EQ((Log{"1 t.update 0.10"}), log);
}

TEST_F(Scheduler, ScriptEntriesCallTheScriptEngineUntilUnscheduled) {
    useFakeScriptEngine();
    unsigned int every = s->scheduleScriptFunc(7, 0.f, false);
    unsigned int slow = s->scheduleScriptFunc(8, 1.0f, false);
    // The last argument starts this entry paused, so handler 9 is never called.
    unsigned int paused = s->scheduleScriptFunc(9, 0.f, true);
    EXPECT_NE(every, slow);
    EXPECT_NE(0u, every);
    run(0.6f, 3);
    // Handler 7 has interval 0: tick 1 starts it, and ticks 2 and 3 call it with 0.6 each. Handler
    // 8 reaches 0.6 + 0.6 = 1.2 on tick 3.
    EXPECT_EQ((Log{"schedule 7 0.600", "schedule 7 0.600", "schedule 8 1.200"}), scriptLog);

    scriptLog.clear();
    s->unscheduleScriptEntry(every);
    s->unscheduleScriptEntry(paused);
    s->unscheduleScriptEntry(12345);   // unknown: nothing happens
    drain();
    // The entries' handler ids go back to the script host.
    EXPECT_EQ((Log{"remove 7", "remove 9"}), scriptLog);
    // Only slow is left. Unscheduling the unknown id removed nothing and reported no handler.
    EXPECT_EQ(1u, s->scriptEntryCount());
    (void)slow;
}

TEST_F(Scheduler, ScriptEntryUnscheduledFromItsOwnCallbackStopsAtOnce) {
    Log calls;
    struct SelfStopping : enginetest::FakeScriptEngine {
        SelfStopping(Log* log, CCScheduler* s) : FakeScriptEngine(log), sched(s) {}
        int executeSchedule(int handler, float dt, CCNode* node) override {
            FakeScriptEngine::executeSchedule(handler, dt, node);
            sched->unscheduleScriptEntry(entry);
            return 0;
        }
        CCScheduler* sched;
        unsigned int entry = 0;
    };
    auto* engine = new SelfStopping(&calls, s);
    // The fake engine is replaced, so that each executeSchedule goes through this subclass.
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    engine->entry = s->scheduleScriptFunc(3, 0.f, false);
    run(0.1f, 4);
    drain();
    // Over four ticks there is a single call: tick 1 starts the clock, and the call on tick 2
    // unschedules the entry, whose handler is then handed back.
    EXPECT_EQ((Log{"schedule 3 0.100", "remove 3"}), calls);
}
