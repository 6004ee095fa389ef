// The rows of the touch dispatch table: claim, swallow, priority, the
// standard delegates' remaining set, and delegates changing during a
// dispatch.
#include <gtest/gtest.h>

#include <functional>

#include "engine_test_helpers.h"
#include "test_support.h"

USING_NS_CC;
using enginetest::EngineTest;
using enginetest::Log;

namespace {

// A delegate that is also a CCObject (like a layer), recording its calls.
class Probe : public CCObject, public CCTouchDelegate {
public:
    // claims is what ccTouchBegan returns, so a probe either claims or declines every touch that
    // begins.
    Probe(const char* name, Log* log, bool claims = true) : m_name(name), m_log(log), m_claims(claims) {}
    // Logging on destruction lets a test see the moment the last reference is released.
    ~Probe() override { m_log->push_back(std::string(m_name) + " deleted"); }
    bool ccTouchBegan(CCTouch* t, CCEvent*) override {
        rec("began", t);
        // onCall runs during the dispatch itself, so a test can add or remove delegates while the
        // dispatcher is iterating.
        if (onCall) onCall();
        return m_claims;
    }
    void ccTouchMoved(CCTouch* t, CCEvent*) override { rec("moved", t); }
    void ccTouchEnded(CCTouch* t, CCEvent*) override {
        rec("ended", t);
        if (onCall) onCall();
    }
    void ccTouchCancelled(CCTouch* t, CCEvent*) override { rec("cancelled", t); }
    // Standard callbacks log only the size of the touch set, written as "xN".
    void ccTouchesBegan(CCSet* s, CCEvent*) override { recSet("began", s); }
    void ccTouchesMoved(CCSet* s, CCEvent*) override { recSet("moved", s); }
    void ccTouchesEnded(CCSet* s, CCEvent*) override { recSet("ended", s); }
    void ccTouchesCancelled(CCSet* s, CCEvent*) override { recSet("cancelled", s); }
    std::function<void()> onCall;

private:
    void rec(const char* what, CCTouch* t) {
        m_log->push_back(std::string(m_name) + " " + what + " " + std::to_string(t->getID()));
    }
    void recSet(const char* what, CCSet* s) {
        m_log->push_back(std::string(m_name) + " " + what + " x" + std::to_string(s->count()));
    }
    const char* m_name;
    Log* m_log;
    bool m_claims;
};

class TouchDispatch : public EngineTest {
protected:
    // Sets up two touches with ids 0 and 1, at (0,10) and (10,10); send() selects them by index.
    void SetUp() override {
        EngineTest::SetUp();
        td = CCDirector::sharedDirector()->getTouchDispatcher();
        for (int i = 0; i < 2; ++i) {
            touches[i] = new CCTouch();
            touches[i]->setTouchInfo(i, 10.f * i, 10.f);
        }
    }
    void TearDown() override {
        // The dispatcher is emptied before the probes and touches get their final release, so it
        // holds no handler for a probe about to be deleted.
        td->removeAllDelegates();
        for (Probe* p : probes) p->release();
        for (CCTouch* t : touches) t->release();
        EngineTest::TearDown();
    }
    // Each probe is recorded so TearDown can release it; a test that hands its reference away must
    // remove the probe from this list.
    Probe* probe(const char* name, bool claims = true) {
        Probe* p = new Probe(name, &log, claims);
        probes.push_back(p);
        return p;
    }
    // Wraps the chosen touches in a set and sends them for one phase with no event object.
    void send(unsigned int phase, std::initializer_list<int> ids) {
        CCSet set;
        for (int id : ids) set.addObject(touches[id]);
        td->touches(&set, nullptr, phase);
    }
    CCTouchDispatcher* td = nullptr;
    CCTouch* touches[2] = {};
    std::vector<Probe*> probes;
};

}  // namespace

// first has priority -10, so it is asked first; it claims and swallows, so second and the standard
// delegate never hear the begin, move or end.
TEST_F(TouchDispatch, ClaimingSwallowerTakesTheWholeSequence) {
    Probe* first = probe("first");
    Probe* second = probe("second");
    Probe* standard = probe("standard");
    td->addTargetedDelegate(second, 0, true);
    td->addTargetedDelegate(first, -10, true);
    td->addStandardDelegate(standard, 0);
    send(CCTOUCHBEGAN, {0});
    send(CCTOUCHMOVED, {0});
    send(CCTOUCHENDED, {0});
    EXPECT_EQ((Log{"first began 0", "first moved 0", "first ended 0"}), log);
}

// Neither targeted delegate swallows, so both see the touch, and the standard delegate still
// receives a set of one.
TEST_F(TouchDispatch, NonSwallowingClaimerSharesTheTouch) {
    Probe* first = probe("first");
    Probe* second = probe("second");
    Probe* standard = probe("standard");
    td->addTargetedDelegate(first, -10, false);
    td->addTargetedDelegate(second, 0, false);
    td->addStandardDelegate(standard, 0);
    send(CCTOUCHBEGAN, {0});
    send(CCTOUCHENDED, {0});
    EXPECT_EQ((Log{"first began 0", "second began 0", "standard began x1", "first ended 0", "second ended 0",
                   "standard ended x1"}),
              log);
}

// Each touch goes through the delegates in priority order. The decliner sees both begins but no
// moves. The claimer swallows, so the standard delegate gets nothing.
TEST_F(TouchDispatch, DeclinedTouchGoesOnAndOnlyClaimersHearTheRest) {
    Probe* decliner = probe("decliner", false);
    Probe* claimer = probe("claimer");
    Probe* standard = probe("standard");
    td->addTargetedDelegate(decliner, -10, true);
    td->addTargetedDelegate(claimer, 0, true);
    td->addStandardDelegate(standard, 0);
    send(CCTOUCHBEGAN, {0, 1});
    send(CCTOUCHMOVED, {0, 1});
    EXPECT_EQ((Log{"decliner began 0", "claimer began 0", "decliner began 1", "claimer began 1", "claimer moved 0",
                   "claimer moved 1"}),
              log);
}

TEST_F(TouchDispatch, StandardDelegatesGetOnlyTheTouchesNobodySwallowed) {
    Probe* standard = probe("standard");
    // Claims only touch 0.
    struct OnlyFirst : Probe {
        using Probe::Probe;
        // Logs the begin for every touch but claims only id 0, so touch 1 stays unclaimed.
        bool ccTouchBegan(CCTouch* t, CCEvent* e) override { return Probe::ccTouchBegan(t, e) && t->getID() == 0; }
    };
    Probe* only = new OnlyFirst("only", &log);
    probes.push_back(only);
    td->addTargetedDelegate(only, 0, true);
    td->addStandardDelegate(standard, 0);
    send(CCTOUCHBEGAN, {0, 1});
    // Touch 1 was not swallowed, so the standard delegate receives a set holding only that touch.
    EXPECT_EQ((Log{"only began 0", "only began 1", "standard began x1"}), log);
}

// c (-1) comes first. Among the two at 0, b, added later, comes before a. d (5) comes last. Moving
// d to -5 then puts it ahead of all the others.
TEST_F(TouchDispatch, LowerPriorityValueFirstAndLaterAdditionFirstAmongEquals) {
    Probe* a = probe("a", false);
    Probe* b = probe("b", false);
    Probe* c = probe("c", false);
    Probe* d = probe("d", false);
    td->addTargetedDelegate(a, 0, true);
    td->addTargetedDelegate(b, 0, true);
    td->addTargetedDelegate(c, -1, true);
    td->addTargetedDelegate(d, 5, true);
    send(CCTOUCHBEGAN, {0});
    EXPECT_EQ((Log{"c began 0", "b began 0", "a began 0", "d began 0"}), log);

    log.clear();
    td->setPriority(-5, d);
    send(CCTOUCHBEGAN, {1});
    EXPECT_EQ((Log{"d began 1", "c began 1", "b began 1", "a began 1"}), log);
}

TEST_F(TouchDispatch, DelegateRemovedDuringDispatchIsNotCalledAgainAndGoesAfterwards) {
    Probe* remover = probe("remover", false);
    Probe* victim = probe("victim");
    td->addTargetedDelegate(remover, -1, true);
    td->addTargetedDelegate(victim, 0, true);
    // The victim's own references are dropped: only the dispatcher keeps it.
    probes.pop_back();
    bool done = false;
    remover->onCall = [&] {
        // onCall fires for every begin the remover sees, so the guard makes the removal happen
        // only once.
        if (done) return;
        done = true;
        td->removeDelegate(victim);
        victim->release();
    };
    send(CCTOUCHBEGAN, {0, 1});
    // victim is called for neither touch, and "victim deleted" appears only after both begins, so
    // it is destroyed once the dispatch is over.
    EXPECT_EQ((Log{"remover began 0", "remover began 1", "victim deleted"}), log);
    EXPECT_FALSE(td->hasDelegate(victim));
    EXPECT_EQ(1u, td->targetedHandlerCount());
}

TEST_F(TouchDispatch, DelegateRemovingItselfOnEndAndAddingAnotherTakesEffectAfter) {
    Probe* leaver = probe("leaver");
    Probe* newcomer = probe("newcomer");
    td->addTargetedDelegate(leaver, 0, false);
    // On its first begin, leaver removes itself and adds newcomer at -100. The new handler is not
    // called in the dispatch already running, but it takes the next touch alone.
    leaver->onCall = [&] {
        if (!td->hasDelegate(newcomer)) {
            td->removeDelegate(leaver);
            td->addTargetedDelegate(newcomer, -100, true);
        }
    };
    send(CCTOUCHBEGAN, {0});
    EXPECT_EQ((Log{"leaver began 0"}), log);
    log.clear();
    send(CCTOUCHBEGAN, {1});
    EXPECT_EQ((Log{"newcomer began 1"}), log);
}

TEST_F(TouchDispatch, RemoveAllDuringDispatchAndDispatchSwitchedOff) {
    Probe* a = probe("a", false);
    Probe* b = probe("b", false);
    td->addTargetedDelegate(a, 0, true);
    td->addTargetedDelegate(b, 1, true);
    // Removing all delegates inside a's begin stops b, at priority 1, from being called at all.
    a->onCall = [&] { td->removeAllDelegates(); };
    send(CCTOUCHBEGAN, {0});
    EXPECT_EQ((Log{"a began 0"}), log);
    EXPECT_EQ(0u, td->targetedHandlerCount());

    log.clear();
    td->addStandardDelegate(b, 0);
    // While dispatch is switched off, the registered standard delegate receives nothing.
    td->setDispatchEvents(false);
    send(CCTOUCHBEGAN, {0});
    EXPECT_TRUE(log.empty());
    td->setDispatchEvents(true);
    send(CCTOUCHBEGAN, {0});
    EXPECT_EQ((Log{"b began x1"}), log);
}

TEST_F(TouchDispatch, RegisteringTwiceKeepsOneHandler) {
    testsupport::LogCapture logs;
    // The second registration of the same probe is refused with a log line, and the targeted
    // handler is kept.
    Probe* a = probe("a");
    td->addTargetedDelegate(a, 0, true);
    td->addStandardDelegate(a, 0);
    EXPECT_TRUE(logs.contains("already registered"));
    EXPECT_EQ(1u, td->targetedHandlerCount());
    EXPECT_EQ(0u, td->standardHandlerCount());
}

// A counted false adds a lock and a counted true removes one, never going below 0. The plain
// switch is separate. Touches flow only when there are no locks and the plain switch is on: for
// example, step 3 turns the plain switch on while two locks remain, so dispatch stays off.
TEST_F(TouchDispatch, CountedLocksAndThePlainSwitch) {
    Probe* a = probe("a", false);
    td->addStandardDelegate(a, 0);
    // {dispatch, counted, locks after, dispatching after}
    struct Step {
        bool dispatch, counted;
        int locks;
        bool on;
    };
    const Step steps[] = {
        {false, true, 1, false},  {false, true, 2, false},  // two overlapping spinners
        {true, false, 2, false},                            // a plain "on" frees no lock
        {true, true, 1, false},   {true, true, 0, true},
        {true, true, 0, true},                              // never below 0
        {false, false, 0, false}, {false, true, 1, false},  // plain off, then a lock
        {true, true, 0, false},                             // lock gone, plain still off
        {true, false, 0, true},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        td->setDispatchEvents(s.dispatch, s.counted);
        EXPECT_EQ(td->getDispatchLockCount(), s.locks);
        EXPECT_EQ(td->isDispatchEvents(), s.on);
        log.clear();
        send(CCTOUCHBEGAN, {0});
        // A touch reaches the standard delegate exactly when dispatch is reported on.
        EXPECT_EQ(log.empty(), !s.on);
    }
}
