// The main loop's frame schedule on an injected clock, and the frame
// statistics it can log.
#include <gtest/gtest.h>

#include <vector>

#include "FramePacer.h"
#include "FrameStats.h"

namespace {

const double kInterval = 1.0 / 46;

// A loop on a clock that only moves when told: each frame takes its work
// time, then the loop waits as the pacer says. Answers when frames started.
std::vector<double> run(FramePacer& pacer, const std::vector<double>& work, double start = 10.0) {
    std::vector<double> starts;
    double now = start;
    for (double seconds : work) {
        now += pacer.wait(now);
        pacer.frameStarted(now, kInterval);
        starts.push_back(now);
        now += seconds;
    }
    return starts;
}

std::vector<double> gaps(const std::vector<double>& starts) {
    std::vector<double> out;
    for (size_t i = 1; i < starts.size(); ++i) out.push_back(starts[i] - starts[i - 1]);
    return out;
}

TEST(FramePacer, FramesStartOneIntervalApartWhateverTheirWork) {
    FramePacer pacer;
    EXPECT_EQ(0.0, pacer.wait(5.0)) << "the first frame is due at once";
    const std::vector<double> starts = run(pacer, {0.002, 0.015, 0.0, 0.021, 0.008, 0.001});
    for (double gap : gaps(starts)) EXPECT_NEAR(kInterval, gap, 1e-9);
    EXPECT_NEAR(10.0 + 6 * kInterval, pacer.nextDeadline(), 1e-9);
}

// A frame late by less than an interval keeps the schedule: the next one
// comes sooner, so the run keeps its rate. One late by more drops the
// deadlines it missed: no burst of frames to catch up.
TEST(FramePacer, ALongFrameIsCaughtUpOnceWithoutABurst) {
    FramePacer pacer;
    std::vector<double> g = gaps(run(pacer, {0.030, 0.001, 0.001, 0.001}));
    EXPECT_NEAR(0.030, g[0], 1e-9);
    EXPECT_NEAR(2 * kInterval - 0.030, g[1], 1e-9) << "back on the schedule";
    EXPECT_NEAR(kInterval, g[2], 1e-9);

    FramePacer stalled;
    g = gaps(run(stalled, {0.500, 0.001, 0.001, 0.001, 0.001}));
    EXPECT_NEAR(0.500, g[0], 1e-9);
    for (size_t i = 1; i < g.size(); ++i) EXPECT_NEAR(kInterval, g[i], 1e-9) << "gap " << i;
}

TEST(FramePacer, NoDeadlineHoldsTwoFrames) {
    FramePacer pacer;
    pacer.frameStarted(1.0, kInterval);
    pacer.frameStarted(1.001, kInterval);   // not waited for: takes the next deadline
    EXPECT_NEAR(1.0 + 2 * kInterval, pacer.nextDeadline(), 1e-9);
    EXPECT_NEAR(2 * kInterval - 0.001, pacer.wait(1.001), 1e-9);
}

TEST(FramePacer, AnotherIntervalOrAResetStartsANewSchedule) {
    FramePacer pacer;
    pacer.frameStarted(1.0, kInterval);
    pacer.frameStarted(1.0 + kInterval + 0.002, 0.25);   // paused: a quarter of a second
    EXPECT_NEAR(1.0 + kInterval + 0.252, pacer.nextDeadline(), 1e-9);
    EXPECT_EQ(0.25, pacer.interval());
    pacer.reset();
    EXPECT_EQ(0.0, pacer.wait(1.1));
}

TEST(FrameStats, MediansAndNinetyNinthPercentilesForAllAndEachScreen) {
    FrameStats stats;
    EXPECT_EQ("all screens: 0 frames, frame p50 0.00 ms p99 0.00 ms max 0.00 ms, interval p50 0.00 ms p99 0.00 ms",
              stats.report().at(0));
    double t = 0;
    for (int i = 0; i < 100; ++i, t += 0.020) stats.add(t, i == 99 ? 0.040 : 0.010, "city");
    for (int i = 0; i < 10; ++i, t += 0.030) stats.add(t, 0.005, "battle");
    const std::vector<std::string> lines = stats.report();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("all screens: 110 frames, frame p50 10.00 ms p99 10.00 ms max 40.00 ms, "
              "interval p50 20.00 ms p99 30.00 ms",
              lines[0]);
    EXPECT_EQ("city: 100 frames, frame p50 10.00 ms p99 10.00 ms max 40.00 ms, interval p50 20.00 ms p99 20.00 ms",
              lines[1]);
    EXPECT_EQ("battle: 10 frames, frame p50 5.00 ms p99 5.00 ms max 5.00 ms, interval p50 30.00 ms p99 30.00 ms",
              lines[2]);
}

}  // namespace
