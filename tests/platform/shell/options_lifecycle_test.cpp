// Command-line options and the window-event life-cycle machine.
#include <gtest/gtest.h>

#include <vector>

#include "AppController.h"
#include "AppLifeCycle.h"

namespace {

// Puts a program name in front of the arguments. env stands for the value of CLIENT_FRAMES
// (nullptr means unset), as the error check at the end of BadInputIsAnErrorNamingIt shows.
ClientOptions parse(std::vector<const char*> args, const char* env = nullptr) {
    args.insert(args.begin(), "client");
    return parseClientOptions((int)args.size(), args.data(), env);
}

// With no argument and no variable there is no limit (0). A --frames argument beats the
// environment value, and an empty variable also means no limit.
TEST(ClientOptions, FrameLimitFromArgumentOrEnvironment) {
    EXPECT_EQ(0u, parse({}).frameLimit);
    EXPECT_EQ(100u, parse({"--frames", "100"}).frameLimit);
    EXPECT_EQ(5u, parse({"--frames=5"}).frameLimit);
    EXPECT_EQ(7u, parse({}, "7").frameLimit);
    EXPECT_EQ(3u, parse({"--frames", "3"}, "7").frameLimit) << "the argument wins";
    EXPECT_EQ(0u, parse({}, "").frameLimit) << "an empty variable is no limit";
    EXPECT_TRUE(parse({"--help"}).help);
}

// Screenshots keep their order and duplicates, with no sorting by frame. Only the first colon
// splits the frame from the path, so the path may contain colons.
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

// Taps also keep the order given. Coordinates are floats and may be fractional or negative.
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

// A drag is N:X1,Y1:X2,Y2 with an optional :FRAMES. Without the count it takes
// DragRequest::kDefaultFrames.
TEST(ClientOptions, DragsWithAndWithoutTheirFrameCount) {
    ClientOptions o = parse({"--drag", "700:413,300:413,444", "--drag=800:1.5,-2:3,4:25"});
    ASSERT_TRUE(o.error.empty()) << o.error;
    ASSERT_EQ(2u, o.drags.size());
    EXPECT_EQ(700u, o.drags[0].frame);
    EXPECT_FLOAT_EQ(413.f, o.drags[0].x1);
    EXPECT_FLOAT_EQ(300.f, o.drags[0].y1);
    EXPECT_FLOAT_EQ(413.f, o.drags[0].x2);
    EXPECT_FLOAT_EQ(444.f, o.drags[0].y2);
    EXPECT_EQ(DragRequest::kDefaultFrames, o.drags[0].frames);
    EXPECT_FLOAT_EQ(1.5f, o.drags[1].x1);
    EXPECT_FLOAT_EQ(-2.f, o.drags[1].y1);
    EXPECT_EQ(25u, o.drags[1].frames);
}

// Every option takes its value as the next argument or after "=", with
// the same checks either way.
TEST(ClientOptions, EveryOptionTakesBothForms) {
    // Each row is a whole argument list and whether it must parse without error. A zero frame
    // count is refused, an empty or incomplete value is refused, --help accepts no value, and
    // unknown options and single-dash forms are refused.
    const struct {
        std::vector<const char*> args;
        bool ok;
    } rows[] = {
        {{"--frames", "9"}, true},          {{"--frames=9"}, true},
        {{"--screenshot", "4:a.png"}, true}, {{"--screenshot=4:a.png"}, true},
        {{"--screenshot=4:b=c.png"}, true}, {{"--tap", "4:1,2"}, true},
        {{"--tap=4:1,2"}, true},            {{"--drag", "4:1,2:3,4"}, true},
        {{"--drag=4:1,2:3,4:5"}, true},     {{"--frames=0"}, false},
        {{"--screenshot="}, false},         {{"--screenshot=4:"}, false},
        {{"--tap="}, false},                {{"--tap=4:1"}, false},
        {{"--drag="}, false},               {{"--drag=4:1,2"}, false},
        {{"--help=yes"}, false},            {{"--fast=1"}, false},
        {{"-frames=9"}, false},
    };
    for (const auto& row : rows) {
        ClientOptions o = parse(row.args);
        EXPECT_EQ(row.ok, o.error.empty()) << row.args[0] << " " << o.error;
    }
    // The same values written both ways must give identical results.
    ClientOptions equals = parse({"--frames=9", "--screenshot=4:b=c.png", "--tap=4:1,2", "--drag=6:1,2:3,4:5"});
    ClientOptions spaced =
        parse({"--frames", "9", "--screenshot", "4:b=c.png", "--tap", "4:1,2", "--drag", "6:1,2:3,4:5"});
    for (const ClientOptions* o : {&equals, &spaced}) {
        ASSERT_TRUE(o->error.empty()) << o->error;
        EXPECT_EQ(9u, o->frameLimit);
        ASSERT_EQ(1u, o->screenshots.size());
        EXPECT_EQ("b=c.png", o->screenshots[0].path) << "only the first \"=\" splits";
        ASSERT_EQ(1u, o->taps.size());
        EXPECT_EQ(4u, o->taps[0].frame);
        ASSERT_EQ(1u, o->drags.size());
        EXPECT_EQ(5u, o->drags[0].frames);
    }
    // The error message names the option's expected form even when the value came after "=".
    EXPECT_NE(std::string::npos, parse({"--tap=5:x,1"}).error.find("--tap needs N:X,Y")) << "named without its value";
}

// The mouse is one finger: nothing else may touch on the frames a drag holds.
TEST(ClientOptions, GesturesOnTheFramesOfADragAreRefused) {
    // A drag at frame 10 with 5 frames holds frames 10 through 15 (press on 10, release on 15). A
    // tap or drag on any of those frames is refused, but 9 and 16 are free. The argument order
    // does not matter. The last row's drag would run past the largest 64-bit frame number, so it
    // is refused as well.
    const struct {
        std::vector<const char*> args;
        bool ok;
    } rows[] = {
        {{"--drag", "10:1,1:2,2:5", "--tap", "9:0,0", "--tap", "16:0,0"}, true},
        {{"--drag", "10:1,1:2,2:5", "--drag", "16:1,1:2,2"}, true},
        {{"--drag", "10:1,1:2,2:5", "--tap", "10:0,0"}, false},
        {{"--drag", "10:1,1:2,2:5", "--tap", "15:0,0"}, false},
        {{"--tap", "12:0,0", "--drag", "10:1,1:2,2:5"}, false},
        {{"--drag", "10:1,1:2,2:5", "--drag", "15:1,1:2,2"}, false},
        {{"--drag", "20:1,1:2,2:5", "--drag", "10:1,1:2,2:10"}, false},
        {{"--drag", "18446744073709551615:1,1:2,2:1"}, false},
    };
    for (const auto& row : rows) {
        ClientOptions o = parse(row.args);
        EXPECT_EQ(row.ok, o.error.empty()) << row.args[1] << " " << row.args.back() << ": " << o.error;
    }
    EXPECT_NE(std::string::npos, parse({"--drag", "10:1,1:2,2:5", "--tap", "15:0,0"}).error.find("one finger"));
}

// A bad value anywhere leaves nothing partly parsed: the frame limit stays 0 and every list stays
// empty. Frame numbers must be positive decimal integers that fit, with no sign, exponent or
// trailing text. Coordinates must be finite numbers, and the piece counts must be exact.
TEST(ClientOptions, BadInputIsAnErrorNamingIt) {
    const std::vector<std::vector<const char*>> bad = {
        {"--frames"}, {"--frames", "0"}, {"--frames", "-1"}, {"--frames", "abc"},
        {"--frames", "10x"}, {"--frames", "1e3"}, {"--frames", ""}, {"--frames="},
        {"--frames", "99999999999999999999999"}, {"--fast"},
        {"--screenshot"}, {"--screenshot", "0:a.png"}, {"--screenshot", "7"}, {"--screenshot", "7:"},
        {"--screenshot", ":a.png"}, {"--screenshot", "x:a.png"},
        {"--tap"}, {"--tap", "5"}, {"--tap", "5:1"}, {"--tap", "0:1,2"}, {"--tap", "5:1,"}, {"--tap", "5:,2"},
        {"--tap", "5:a,2"}, {"--tap", "5:1,2,3"}, {"--tap", "5:nan,2"}, {"--tap", "5:1,inf"}, {"--tap", "x:1,2"},
        {"--tap", "5:1,2:3"},
        {"--drag"}, {"--drag", "5:1,2"}, {"--drag", "0:1,2:3,4"}, {"--drag", "5:1,2:3,4:0"}, {"--drag", "5:1,2:3,4:"},
        {"--drag", "5:1,2:3,4:x"}, {"--drag", "5:1,2:3,4:5:6"}, {"--drag", "5:1,2:3"}, {"--drag", "5:1,2:nan,4"},
        {"--drag", "5::3,4"},
    };
    for (const auto& args : bad) {
        ClientOptions o = parse(args);
        EXPECT_FALSE(o.error.empty()) << args.back();
        EXPECT_EQ(0u, o.frameLimit) << args.back();
        EXPECT_TRUE(o.screenshots.empty()) << args.back();
        EXPECT_TRUE(o.taps.empty()) << args.back();
        EXPECT_TRUE(o.drags.empty()) << args.back();
    }
    // The error quotes the bad value, and a bad environment value names the variable.
    EXPECT_NE(std::string::npos, parse({"--frames", "abc"}).error.find("\"abc\""));
    EXPECT_NE(std::string::npos, parse({}, "ten").error.find("CLIENT_FRAMES"));
}

using E = LifeCycleEvent;
using S = WindowSignal;

// A fresh machine starts Active, and each row's "before" signals bring it to the row's state. In
// Active, Restored and FocusGained do nothing. In Background, FocusLost changes nothing. A
// FocusGained straight from Background gives both WillEnterForeground and DidBecomeActive.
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
    // A new machine for each row, so no row depends on the state left by another.
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        AppLifeCycle machine;
        for (S s : rows[i].before) machine.onSignal(s);
        EXPECT_EQ(rows[i].steps, machine.onSignal(rows[i].signal)) << "row " << i;
        EXPECT_EQ(rows[i].after, machine.state()) << "row " << i;
    }
}

}  // namespace
