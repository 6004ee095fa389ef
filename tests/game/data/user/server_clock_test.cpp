// The server clock: frame-time ticks, one second per frame at most, and the
// restarts from replies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "data/user/ServerClock.h"

// Checks a clock that counts whole seconds from summed frame times. Each incTick adds a finite,
// non-negative frame time to a fraction and turns at most one whole second of it into a counted
// second, so a long stall is paid off over the following frames. The second test covers taking the
// seconds from a reply, restarting the fraction with reTick, and clear.
TEST(ServerClock, TicksByFrameTimeAtMostOneSecondPerFrame) {
    struct Case {
        const char* what;
        std::vector<float> frames;
        int seconds;
        float fraction;
    } cases[] = {
        {"fractions add up", {0.4f, 0.4f}, 0, 0.8f},
        {"third 0.4 passes a second", {0.4f, 0.4f, 0.4f}, 1, 0.2f},
        {"four quarters", {0.25f, 0.25f, 0.25f, 0.25f}, 1, 0.0f},
        {"a 2.5 s stall gives one second", {2.5f}, 1, 1.5f},
        {"the next frame adds another", {2.5f, 0.0f}, 2, 0.5f},
        {"the stall is worked off", {2.5f, 0.01f, 0.01f}, 2, 0.52f},
        {"exactly one second", {1.0f}, 1, 0.0f},
        {"negative and broken frame times add nothing",
         {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.5f}, 0, 0.5f},
    };
    for (const Case& c : cases) {
        ServerClock clock;
        // Starting from zero makes each case's seconds the count ticked: 2.5 gives 1 second with
        // 1.5 left, and a following 0.0 frame gives 2 with 0.5 left.
        clock.setSeconds(0);
        for (float dt : c.frames) clock.incTick(dt);
        EXPECT_EQ(clock.seconds(), c.seconds) << c.what;
        EXPECT_NEAR(clock.fraction(), c.fraction, 1e-4) << c.what;
    }
}

TEST(ServerClock, ReplyTimeRestartsTheFraction) {
    ServerClock clock;
    clock.incTick(0.75f);
    clock.setSeconds(1700000000);
    EXPECT_NEAR(clock.fraction(), 0.75f, 1e-6);   // setting the seconds alone keeps it
    // reTick, not setSeconds, drops the 0.75 carried from before the reply, so the next two
    // half-second frames make exactly one second.
    clock.reTick();
    EXPECT_EQ(clock.fraction(), 0.0f);
    clock.incTick(0.5f);
    clock.incTick(0.5f);
    EXPECT_EQ(clock.seconds(), 1700000001);
    clock.clear();
    EXPECT_EQ(clock.seconds(), 0);
    EXPECT_EQ(clock.fraction(), 0.0f);
}
