// Command-line options and the window-event life-cycle machine.
#include <gtest/gtest.h>

#include <vector>

#include "AppController.h"
#include "AppLifeCycle.h"

namespace {

ClientOptions parse(std::vector<const char*> args, const char* env = nullptr) {
    args.insert(args.begin(), "client");
    return parseClientOptions((int)args.size(), args.data(), env);
}

TEST(ClientOptions, FrameLimitFromArgumentOrEnvironment) {
    EXPECT_EQ(0u, parse({}).frameLimit);
    EXPECT_EQ(100u, parse({"--frames", "100"}).frameLimit);
    EXPECT_EQ(5u, parse({"--frames=5"}).frameLimit);
    EXPECT_EQ(7u, parse({}, "7").frameLimit);
    EXPECT_EQ(3u, parse({"--frames", "3"}, "7").frameLimit) << "the argument wins";
    EXPECT_EQ(0u, parse({}, "").frameLimit) << "an empty variable is no limit";
    EXPECT_TRUE(parse({"--help"}).help);
}

TEST(ClientOptions, EveryScreenshotIsKeptInTheOrderGiven) {
    ClientOptions o = parse({"--screenshot", "392:a.png", "--frames", "400", "--screenshot", "5:dir/b:c.png",
                             "--screenshot", "392:a.png"});
    ASSERT_TRUE(o.error.empty()) << o.error;
    ASSERT_EQ(3u, o.screenshots.size());
    EXPECT_EQ(392u, o.screenshots[0].frame);
    EXPECT_EQ("a.png", o.screenshots[0].path);
    EXPECT_EQ(5u, o.screenshots[1].frame);
    EXPECT_EQ("dir/b:c.png", o.screenshots[1].path) << "only the first colon splits";
    EXPECT_EQ(392u, o.screenshots[2].frame);
}

TEST(ClientOptions, TapsAreKeptInTheOrderGiven) {
    ClientOptions o = parse({"--tap", "400:568,590", "--tap", "2:0.5,-3", "--tap", "400:1,2"});
    ASSERT_TRUE(o.error.empty()) << o.error;
    ASSERT_EQ(3u, o.taps.size());
    EXPECT_EQ(400u, o.taps[0].frame);
    EXPECT_FLOAT_EQ(568.f, o.taps[0].x);
    EXPECT_FLOAT_EQ(590.f, o.taps[0].y);
    EXPECT_FLOAT_EQ(0.5f, o.taps[1].x);
    EXPECT_FLOAT_EQ(-3.f, o.taps[1].y);
    EXPECT_EQ(400u, o.taps[2].frame);
}

TEST(ClientOptions, BadInputIsAnErrorNamingIt) {
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"}, {"--frames", "0"}, {"--frames", "-1"}, {"--frames", "abc"},
        {"--frames", "10x"}, {"--frames", "1e3"}, {"--frames", ""}, {"--frames="},
        {"--frames", "99999999999999999999999"}, {"--fast"},
        {"--screenshot"}, {"--screenshot", "0:a.png"}, {"--screenshot", "7"}, {"--screenshot", "7:"},
        {"--screenshot", ":a.png"}, {"--screenshot", "x:a.png"},
        {"--tap"}, {"--tap", "5"}, {"--tap", "5:1"}, {"--tap", "0:1,2"}, {"--tap", "5:1,"}, {"--tap", "5:,2"},
        {"--tap", "5:a,2"}, {"--tap", "5:1,2,3"}, {"--tap", "5:nan,2"}, {"--tap", "5:1,inf"}, {"--tap", "x:1,2"},
    };
    for (const auto& args : bad) {
        ClientOptions o = parse(args);
        EXPECT_FALSE(o.error.empty()) << args.back();
        EXPECT_EQ(0u, o.frameLimit) << args.back();
        EXPECT_TRUE(o.screenshots.empty()) << args.back();
        EXPECT_TRUE(o.taps.empty()) << args.back();
    }
    EXPECT_NE(std::string::npos, parse({"--frames", "abc"}).error.find("\"abc\""));
    EXPECT_NE(std::string::npos, parse({}, "ten").error.find("CLIENT_FRAMES"));
}

using E = LifeCycleEvent;
using S = WindowSignal;

TEST(AppLifeCycle, RowsOfTheTable) {
    const struct {
        std::vector<S> before;   // brings the machine to the row's state
        S signal;
        std::vector<E> steps;
        AppLifeCycle::State after;
    } rows[] = {
        {{}, S::FocusLost, {E::WillResignActive}, AppLifeCycle::Inactive},
        {{}, S::Minimised, {E::WillResignActive, E::DidEnterBackground}, AppLifeCycle::Background},
        {{}, S::Restored, {}, AppLifeCycle::Active},
        {{}, S::FocusGained, {}, AppLifeCycle::Active},
        {{S::FocusLost}, S::FocusLost, {}, AppLifeCycle::Inactive},
        {{S::FocusLost}, S::Minimised, {E::DidEnterBackground}, AppLifeCycle::Background},
        {{S::FocusLost}, S::FocusGained, {E::DidBecomeActive}, AppLifeCycle::Active},
        {{S::Minimised}, S::Minimised, {}, AppLifeCycle::Background},
        {{S::Minimised}, S::FocusLost, {}, AppLifeCycle::Background},
        {{S::Minimised}, S::Restored, {E::WillEnterForeground}, AppLifeCycle::Inactive},
        {{S::Minimised}, S::FocusGained, {E::WillEnterForeground, E::DidBecomeActive}, AppLifeCycle::Active},
        {{S::Minimised, S::Restored}, S::FocusGained, {E::DidBecomeActive}, AppLifeCycle::Active},
    };
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        AppLifeCycle machine;
        for (S s : rows[i].before) machine.onSignal(s);
        EXPECT_EQ(rows[i].steps, machine.onSignal(rows[i].signal)) << "row " << i;
        EXPECT_EQ(rows[i].after, machine.state()) << "row " << i;
    }
}

}  // namespace
