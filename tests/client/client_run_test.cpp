// The client program run headless for a few frames, as CI runs it: unpaced
// (every frame advances the game by the frame interval, as fast as the
// machine goes) and pointed at a port of the test's own where nothing
// answers, so no server that happens to run on this machine is reached.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "CCImage.h"
#include "loopback_server.h"
#include "server_child.h"
#include "test_support.h"

namespace {

struct ClientRun {
    int status;
    std::string output;
};

// Runs the client against the server at serverUrl with extra environment
// and arguments; stdout and stderr are collected in a file of the temp
// folder.
ClientRun runClientAt(const testsupport::TempDir& dir, const std::string& serverUrl, const std::string& env,
                      const std::string& args) {
    const std::string out = dir.path() + "/out.txt";
    const std::string command = "env CLIENT_CACHE_DIR='" + dir.path() + "/cache' CLIENT_UNPACED=1 CLIENT_SERVER_URL=" +
                                serverUrl + " " + env + " '" + CLIENT_EXE + "' " + args + " >'" + out + "' 2>&1";
    int raw = std::system(command.c_str());
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1000 - raw;
    return {status, testsupport::readFile(out)};
}

ClientRun runClient(const testsupport::TempDir& dir, const std::string& env, const std::string& args) {
    testsupport::RefusingPort nowhere;
    return runClientAt(dir, nowhere.url("https"), env, args);
}

// The line of the output that starts with prefix, or empty.
std::string lineStartingWith(const std::string& output, const std::string& prefix) {
    size_t at = output.rfind("\n" + prefix);
    at = at == std::string::npos ? (output.compare(0, prefix.size(), prefix) == 0 ? 0 : at) : at + 1;
    if (at == std::string::npos) return "";
    return output.substr(at, output.find('\n', at) - at);
}

// The client's line saying why it runs without a window, or empty.
std::string noWindowLine(const ClientRun& run) {
    size_t at = run.output.find("running without a window");
    if (at == std::string::npos) return "";
    size_t start = run.output.rfind('\n', at);
    return run.output.substr(start == std::string::npos ? 0 : start + 1, at - start);
}

TEST(ClientProgram, RunsAFewFramesOnTheOffscreenDriverAndEndsWithZero) {
    testsupport::TempDir dir;
    ClientRun run = runClient(dir, "SDL_VIDEODRIVER=offscreen", "--frames 23");
    EXPECT_EQ(0, run.status) << run.output;
    CLIENT_REQUIRE_GL(noWindowLine(run).empty(), noWindowLine(run));
    EXPECT_NE(std::string::npos, run.output.find("1136x640 window")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("frame limit of 23 reached")) << run.output;
}

// Mid-way through the logos the frame is not one flat colour.
TEST(ClientProgram, ShowsTheLogosInAHeadlessRun) {
    testsupport::TempDir dir;
    const std::string shot = dir.path() + "/frame.png";
    ClientRun run = runClient(dir, "SDL_VIDEODRIVER=offscreen", "--frames 500 --screenshot 60:" + shot);
    ASSERT_EQ(0, run.status) << run.output;
    CLIENT_REQUIRE_GL(noWindowLine(run).empty(), noWindowLine(run));
    ASSERT_NE(std::string::npos, run.output.find("frame 60 saved")) << run.output;
    cocos2d::CCImage image;
    ASSERT_TRUE(image.initWithImageFile(shot.c_str()));
    ASSERT_EQ(1136, image.getWidth());
    const unsigned char* p = image.getData();
    size_t differing = 0;
    for (int i = 0; i < image.getDataLen(); i += 4) {
        if (p[i] != p[0] || p[i + 1] != p[1] || p[i + 2] != p[2]) ++differing;
    }
    EXPECT_GT(differing, 1000u);
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

// Two frames saved in one run; the ones that cannot be saved are logged
// with their frame and file, and the run still ends normally.
TEST(ClientProgram, SavesSeveralScreenshotsAndLogsTheOnesItCannotTake) {
    testsupport::TempDir dir;
    const std::string first = dir.path() + "/first.png", second = dir.path() + "/second.png";
    const std::string unwritable = dir.path() + "/no-such-folder/x.png", late = dir.path() + "/late.png";
    ClientRun run = runClient(dir, "SDL_VIDEODRIVER=offscreen",
                              "--frames 12 --screenshot 4:" + first + " --screenshot 10:" + second +
                                  " --screenshot 10:" + unwritable + " --screenshot 30:" + late);
    ASSERT_EQ(0, run.status) << run.output;
    CLIENT_REQUIRE_GL(noWindowLine(run).empty(), noWindowLine(run));
    EXPECT_NE(std::string::npos, run.output.find("frame 4 saved to " + first)) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("frame 10 saved to " + second)) << run.output;
    EXPECT_NE(std::string::npos,
              run.output.find("frame 10 not saved to " + unwritable + ": the file could not be written"))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("frame 30 not saved to " + late + ": the run ended after 12 frames"))
        << run.output;
    for (const std::string& shot : {first, second}) {
        cocos2d::CCImage image;
        ASSERT_TRUE(image.initWithImageFile(shot.c_str())) << shot;
        EXPECT_EQ(1136, image.getWidth()) << shot;
    }
    EXPECT_FALSE(fileExists(late));
}

TEST(ClientProgram, ScreenshotWithoutGLIsLoggedNotSilentlyDropped) {
    testsupport::TempDir dir;
    const std::string shot = dir.path() + "/frame.png";
    ClientRun run = runClient(dir, "SDL_VIDEODRIVER=no-such-driver", "--frames 3 --screenshot 2:" + shot);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("frame 2 not saved to " + shot + ": no GL context")) << run.output;
    EXPECT_FALSE(fileExists(shot));
}

TEST(ClientProgram, FrameLimitFromTheEnvironment) {
    testsupport::TempDir dir;
    ClientRun run = runClient(dir, "CLIENT_FRAMES=3", "");
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("frame limit of 3 reached")) << run.output;
}

TEST(ClientProgram, RunsHeadlessWhenNoWindowCanBeMade) {
    testsupport::TempDir dir;
    ClientRun run = runClient(dir, "SDL_VIDEODRIVER=no-such-driver", "--frames 3");
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("running without a window")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("frame limit of 3 reached")) << run.output;
}

// A kill in the middle of an update's deployment left a new file in place
// and the old one aside; the next start puts the old one back before
// anything reads it, and leaves no side file.
TEST(ClientProgram, StartUpRollsBackAnUnfinishedDeployment) {
    testsupport::TempDir dir;
    const std::string root = dir.path() + "/cache/tmpupdate";
    dir.write("cache/tmpupdate/version/a.txt", "new a");
    dir.write("cache/tmpupdate/deploy/old/0", "old a");
    dir.write("cache/tmpupdate/deploy/version.dat", "3");
    dir.write("cache/tmpupdate/deploy/ver.hash", "a.txt\t0123456789abcdef0123456789abcdef\t5\n");
    dir.write("cache/tmpupdate/deploy/journal",
              "update deployment 1\nversion 1:3\nold version 0\nentries 1\nput file 5:a.txt\nend\n");
    dir.write("cache/tmpupdate/hash/version.dat.tmp", "half");
    ClientRun run = runClient(dir, "SDL_VIDEODRIVER=offscreen", "--frames 2");
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("the interrupted deployment of version 3 was rolled back"))
        << run.output;
    EXPECT_EQ(testsupport::readFile(root + "/version/a.txt"), "old a");
    struct stat st;
    EXPECT_NE(0, ::stat((root + "/deploy").c_str(), &st));
    EXPECT_NE(0, ::stat((root + "/hash/version.dat.tmp").c_str(), &st));
}

// Unpaced, N frames are N frame intervals of game time whatever the
// machine: the logos hand over to the login screen at 8.5 s (frame 392),
// not before.
TEST(ClientProgram, AnUnpacedRunCoversTheSameGameTimeOnAnyMachine) {
    testsupport::TempDir dir;
    for (const char* frames : {"380", "400"}) {
        ClientRun run = runClient(dir, "SDL_VIDEODRIVER=no-such-driver", std::string("--frames ") + frames);
        ASSERT_EQ(0, run.status) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("unpaced run: frames of 0.0217 s")) << run.output;
        const bool loginShown = run.output.find("Going to show create_role_panel_1") != std::string::npos;
        EXPECT_EQ(std::string(frames) == "400", loginShown) << frames << " frames\n" << run.output;
    }
}

// The wall-clock cap of an unpaced run that never ends fails it, loudly.
TEST(ClientProgram, AnUnpacedRunPastItsWallClockCapEndsAsAFailure) {
    testsupport::TempDir dir;
    ClientRun run = runClient(dir, "SDL_VIDEODRIVER=no-such-driver CLIENT_WALL_CAP=0.2", "");
    EXPECT_EQ(3, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("unpaced run: still running after 0.2 s of wall time"))
        << run.output;
}

// The road a player takes, headless against the local server: sign in
// (after the first start's update), the city, the formation (hero 1, on
// square 0 at the top right of the grid, dragged to the bottom row, the
// panel closed, which saves it), the gold mine and a robbery of a guard captain's pit. The
// saved line-up is the one that fights. The whole bodies of the replies
// are read from the debug log. The longest run here: its wall-time cap is
// raised for a busy machine.
TEST(ClientProgram, ADraggedHeroIsSavedAndFightsFromItsNewSquareInTheNextRobbery) {
    testsupport::TempDir dir;
    const std::string serverLog = dir.path() + "/server.log";
    testsupport::ServerChild server(LOCALSERVER_EXE, dir.path() + "/data", serverLog);
    ASSERT_GT(server.port, 0) << "the local server printed no url line";
    ClientRun run = runClientAt(dir, server.url(),
                                "SDL_VIDEODRIVER=offscreen CLIENT_LOG=debug CLIENT_ACCOUNT=player CLIENT_WALL_CAP=900 "
                                "CLIENT_CA_FILE='" + server.caFile + "'",
                                "--frames 1300 --tap=640:568,519 --tap 740:346,400 --drag=820:760,170:571,430:20 "
                                "--tap 880:1108,26 --tap 960:232,190 --tap 1060:288,529 --tap 1140:128,490 "
                                "--tap 1220:863,587");
    ASSERT_EQ(0, run.status) << run.output;
    CLIENT_REQUIRE_GL(noWindowLine(run).empty(), noWindowLine(run));
    ASSERT_LT(run.output.find("Update completed."), run.output.find("tap at 568,519")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("drag to 571,430 ends on frame 840")) << run.output;

    // Hero 1 stood on square 0; the drag put it on square 5 and the server kept it.
    EXPECT_NE(std::string::npos, lineStartingWith(run.output, "reply to login/user is ").find("\"0\":1,")) << run.output;
    const std::string saved = lineStartingWith(run.output, "reply to save_team/battle is ");
    EXPECT_NE(std::string::npos,
              saved.find("\"team\":{\"0\":0,\"1\":3,\"2\":0,\"3\":0,\"4\":0,\"5\":1,\"6\":7,\"7\":9,\"8\":0}"))
        << run.output;
    server.kill9();
    EXPECT_NE(std::string::npos, testsupport::readFile(serverLog).find("battle/save_team uid=7 -> 200 code=0"));

    // The robbery's report puts hero 1 on square 5 of the attacking side.
    const std::string robbery = lineStartingWith(run.output, "reply to occupy/mine is ");
    const size_t team = robbery.find("\"atk_team\":{");
    ASSERT_NE(std::string::npos, team) << run.output;
    const size_t square = robbery.find("\"5\":{", team);
    ASSERT_LT(square, robbery.find("\"atk_team_health\"")) << robbery;
    EXPECT_NE(std::string::npos, robbery.substr(square, robbery.find('}', square) - square).find("\"id\":1,")) << robbery;
    EXPECT_NE(std::string::npos, run.output.find("Going to show SlayFieldPanel")) << run.output;
}

TEST(ClientProgram, BadArgumentsAreRefusedWithUsage) {
    testsupport::TempDir dir;
    ClientRun run = runClient(dir, "", "--frames ten");
    EXPECT_EQ(2, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("usage: client")) << run.output;
}

}  // namespace
