// Notification center: delivery by name and object, removal (also while a
// notification is being posted) and script observers.
#include <gtest/gtest.h>

#include "engine_test_helpers.h"

// Checks the shared notification center with an Observer that appends its name to the fixture's
// log, adding " with object" when it is handed an object. An optional onHeard hook lets a test
// change registrations in the middle of a post. TearDown purges the center, so no registration
// carries over into the next test.
USING_NS_CC;
using enginetest::EngineTest;
using enginetest::Log;

namespace {

class Observer : public CCObject {
public:
    Observer(const char* name, Log* log) : m_name(name), m_log(log) {}
    void heard(CCObject* obj) {
        m_log->push_back(std::string(m_name) + (obj ? " with object" : ""));
        // The hook runs after the entry is logged, so the call is recorded even when the hook
        // removes this observer.
        if (onHeard) onHeard();
    }
    std::function<void()> onHeard;

private:
    const char* m_name;
    Log* m_log;
};

class Notifications : public EngineTest {
protected:
    void TearDown() override {
        // Purging before the base teardown drops every registration, including those that point at
        // Observers living on the test's stack.
        CCNotificationCenter::purgeNotificationCenter();
        EngineTest::TearDown();
    }
    CCNotificationCenter* nc() { return CCNotificationCenter::sharedNotificationCenter(); }
};

}  // namespace

TEST_F(Notifications, ObserversHearTheirNameAndTheirObjectOnly) {
    Observer a("a", &log), b("b", &log), c("c", &log);
    CCObject sender, otherSender;
    nc()->addObserver(&a, callfuncO_selector(Observer::heard), "ping", nullptr);
    nc()->addObserver(&b, callfuncO_selector(Observer::heard), "ping", &sender);
    nc()->addObserver(&c, callfuncO_selector(Observer::heard), "pong", nullptr);
    nc()->addObserver(&a, callfuncO_selector(Observer::heard), "ping", nullptr);   // duplicate: ignored

    nc()->postNotification("ping", &otherSender);
    nc()->postNotification("ping", &sender);
    nc()->postNotification("ping");
    // With otherSender, only a hears, because b filters on sender. With sender, a hears and then
    // b. The bare post still reaches b and hands it an object, so a null sender passes b's filter.
    EXPECT_EQ((Log{"a with object", "a with object", "b with object", "a", "b with object"}), log);

    log.clear();
    nc()->removeObserver(&a, "ping");
    // removeAllObservers returns how many registrations it removed: one for b plus one for c gives
    // 2.
    EXPECT_EQ(2, nc()->removeAllObservers(&b) + nc()->removeAllObservers(&c));
    nc()->postNotification("ping");
    nc()->postNotification("pong");
    EXPECT_TRUE(log.empty());
}

TEST_F(Notifications, RemovingAndAddingWhilePostingIsSafe) {
    Observer first("first", &log), second("second", &log), late("late", &log);
    nc()->addObserver(&first, callfuncO_selector(Observer::heard), "go", nullptr);
    nc()->addObserver(&second, callfuncO_selector(Observer::heard), "go", nullptr);
    first.onHeard = [&] {
        nc()->removeObserver(&second, "go");
        nc()->removeObserver(&first, "go");
        nc()->addObserver(&late, callfuncO_selector(Observer::heard), "go", nullptr);
    };
    nc()->postNotification("go");
    // second was removed before its turn, so it is skipped. late was added during the post, so it
    // does not hear this one.
    EXPECT_EQ((Log{"first"}), log);
    log.clear();
    nc()->postNotification("go");
    EXPECT_EQ((Log{"late"}), log);
    // Only late remains, because first and second were both removed inside the callback.
    EXPECT_EQ(1u, nc()->observerCount());
}

TEST_F(Notifications, ScriptObserversGoThroughTheScriptEngine) {
    useFakeScriptEngine();
    CCObject owner;
    nc()->registerScriptObserver(&owner, 41, "refresh");
    nc()->registerScriptObserver(&owner, 42, "refresh");   // replaces 41
    EXPECT_EQ(42, nc()->getObserverHandlerByName("refresh"));
    nc()->postNotification("refresh");
    nc()->unregisterScriptObserver(&owner, "refresh");
    nc()->postNotification("refresh");
    // Replacing 41 hands it back to the script engine at once. Only 42 is notified, and
    // unregistering hands 42 back. The second post finds no script observer and logs nothing.
    EXPECT_EQ((Log{"remove 41", "notify refresh", "remove 42"}), scriptLog);
    // 0 means that no script handler is registered under the name.
    EXPECT_EQ(0, nc()->getObserverHandlerByName("refresh"));
}
