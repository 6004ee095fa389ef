// Each seam answers its logging default until an implementation is
// installed, and installing null brings the default back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/services/CityBadges.h"
#include "core/services/LoadingSpinner.h"
#include "core/services/MessageBox.h"
#include "core/services/RoleReport.h"
#include "core/services/LoginPanelOpener.h"
#include "core/services/MainCityScene.h"
#include "core/services/PanelCloser.h"
#include "core/services/PanelFitting.h"
#include "core/services/Toast.h"
#include "core/services/VersionReport.h"
#include "test_support.h"

namespace {

// Counts every call that reaches it, whichever seam it came through.
class Counting : public Toast, public LoadingSpinner, public MessageBox, public CityBadges, public MainCityScene,
                 public LoginPanelOpener, public PanelCloser, public PanelFitting, public VersionReport,
                 public RoleReport {
public:
    // One counter for every operation of all ten interfaces, so each case compares it with its own
    // operation count.
    int calls = 0;
    void show(const char*, const cocos2d::ccColor3B&) override { ++calls; }
    void start() override { ++calls; }
    void stop() override { ++calls; }
    void open(int, const char*, cocos2d::CCObject*, SEL_MessageBoxOk, void*) override { ++calls; }
    void setGiftBadge(bool) override { ++calls; }
    void setHookBadge(bool) override { ++calls; }
    void setSevenDaysBadge(bool) override { ++calls; }
    void setDailyTaskBadge(bool) override { ++calls; }
    void updateStatus(bool, bool, bool, bool) override { ++calls; }
    void updatePlayerInfo() override { ++calls; }
    void updateFunctionsOpened() override { ++calls; }
    void loadScene() override { ++calls; }
    void showLoginPanel(bool) override { ++calls; }
    void showInputNamePanel() override { ++calls; }
    void closeAllPanels() override { ++calls; }
    // ++calls > 0 both counts the call and returns true; the default's answer for this operation
    // is checked to be false at the end of the PanelFitting test.
    bool fitFullScreenBackground(IBasePanel*, const char*, const cocos2d::CCSize&) override { return ++calls > 0; }
    bool setPanelWidgetZOrder(IBasePanel*, const char*, int) override { return ++calls > 0; }
    void setVersionData(const std::string&) override { ++calls; }
    void sendUserDataToSdkServer(const char*) override { ++calls; }
};

// Describes one seam for expectDefaultUntilInstalled: how to install and detect the counter, how
// to drive each operation once, and what the default must log.
struct SeamCase {
    const char* seam;
    // Installs the counter (or, with null, the default back).
    std::function<void(Counting*)> install;
    // Whether the seam in use is the counter.
    std::function<bool(Counting*)> isInstalled;
    // One call of each operation through the seam in use.
    std::function<void()> use;
    // How many operations use() makes: each default call logs one "(not connected yet)" line, and
    // each counted call adds one to calls.
    int operations;
    // What the default logs for the first operation.
    const char* logged;
};

// Runs three phases with a fresh counter and log. First the default answers and logs once per
// operation. Then the installed counter takes every call with no log lines. Finally, after null is
// installed, the default is back and the counter is unchanged.
void expectDefaultUntilInstalled(const SeamCase& c) {
    SCOPED_TRACE(c.seam);
    Counting counter;
    testsupport::LogCapture log;
    // Checks that the counter is not already installed, so a seam left set by an earlier test
    // fails here.
    EXPECT_FALSE(c.isInstalled(&counter));
    c.use();
    EXPECT_EQ(log.count("(not connected yet)"), static_cast<size_t>(c.operations));
    EXPECT_TRUE(log.contains(c.logged)) << "expected a line with: " << c.logged;

    c.install(&counter);
    EXPECT_TRUE(c.isInstalled(&counter));
    log.clear();
    c.use();
    EXPECT_EQ(counter.calls, c.operations);
    EXPECT_TRUE(log.lines().empty());

    // The log is not cleared after the second phase, but that phase logged nothing, so the count
    // below comes only from the third phase.
    c.install(nullptr);
    EXPECT_FALSE(c.isInstalled(&counter));
    c.use();
    EXPECT_EQ(counter.calls, c.operations);
    EXPECT_EQ(log.count("(not connected yet)"), static_cast<size_t>(c.operations));
}

// Its components show up in the toast default's logged line as (230,45,40).
const cocos2d::ccColor3B kRed = {230, 45, 40};

TEST(Seams, Toast) {
    expectDefaultUntilInstalled({"toast", [](Counting* c) { SetToast(c); },
                                 [](Counting* c) { return GetToast() == c; },
                                 [] { GetToast()->show("Saved", kRed); }, 1, "toast: \"Saved\" (230,45,40)"});
}

TEST(Seams, LoadingSpinner) {
    // start and stop are two operations; the default's line for start is the one checked.
    expectDefaultUntilInstalled({"loading spinner", [](Counting* c) { SetLoadingSpinner(c); },
                                 [](Counting* c) { return GetLoadingSpinner() == c; },
                                 [] {
                                     GetLoadingSpinner()->start();
                                     GetLoadingSpinner()->stop();
                                 },
                                 2, "loading spinner: on"});
}

TEST(Seams, MessageBox) {
    expectDefaultUntilInstalled({"message box", [](Counting* c) { SetMessageBox(c); },
                                 [](Counting* c) { return GetMessageBox() == c; },
                                 [] { GetMessageBox()->open(0, "Bye", nullptr, nullptr, nullptr); }, 1,
                                 "message box: 0 \"Bye\""});
}

TEST(Seams, CityBadges) {
    expectDefaultUntilInstalled({"city badges", [](Counting* c) { SetCityBadges(c); },
                                 [](Counting* c) { return GetCityBadges() == c; },
                                 [] {
                                     // Seven operations, one per CityBadges method; only the
                                     // first, the gift badge set to true, is checked in the log
                                     // text.
                                     CityBadges* city = GetCityBadges();
                                     city->setGiftBadge(true);
                                     city->setHookBadge(false);
                                     city->setSevenDaysBadge(true);
                                     city->setDailyTaskBadge(false);
                                     city->updateStatus(false, false, false, true);
                                     city->updatePlayerInfo();
                                     city->updateFunctionsOpened();
                                 },
                                 7, "city: gift badge on"});
}

TEST(Seams, MainCityScene) {
    expectDefaultUntilInstalled({"main city", [](Counting* c) { SetMainCityScene(c); },
                                 [](Counting* c) { return GetMainCityScene() == c; },
                                 [] { GetMainCityScene()->loadScene(); }, 1, "main city: open main city"});
}

TEST(Seams, LoginPanelOpener) {
    expectDefaultUntilInstalled({"login panels", [](Counting* c) { SetLoginPanelOpener(c); },
                                 [](Counting* c) { return GetLoginPanelOpener() == c; },
                                 [] {
                                     GetLoginPanelOpener()->showLoginPanel(false);
                                     GetLoginPanelOpener()->showInputNamePanel();
                                 },
                                 2, "login panels: login panel"});
}

TEST(Seams, PanelCloser) {
    expectDefaultUntilInstalled({"panel closer", [](Counting* c) { SetPanelCloser(c); },
                                 [](Counting* c) { return GetPanelCloser() == c; },
                                 [] { GetPanelCloser()->closeAllPanels(); }, 1, "panels: close all panels"});
}

TEST(Seams, PanelFitting) {
    expectDefaultUntilInstalled({"panel fitting", [](Counting* c) { SetPanelFitting(c); },
                                 [](Counting* c) { return GetPanelFitting() == c; },
                                 [] {
                                     // Two operations with null panels; the first one's "bg" name
                                     // appears in the checked line.
                                     GetPanelFitting()->fitFullScreenBackground(nullptr, "bg",
                                                                                cocos2d::CCSize(1136, 640));
                                     GetPanelFitting()->setPanelWidgetZOrder(nullptr, "fg", 1);
                                 },
                                 2, "panel fitting: full-screen background bg"});
    // The default finds no widget to fit.
    EXPECT_FALSE(GetPanelFitting()->fitFullScreenBackground(nullptr, "bg", cocos2d::CCSize(1, 1)));
}

TEST(Seams, VersionReport) {
    expectDefaultUntilInstalled({"version report", [](Counting* c) { SetVersionReport(c); },
                                 [](Counting* c) { return GetVersionReport() == c; },
                                 [] { GetVersionReport()->setVersionData("{\"version\":\"1.0.12\"}"); }, 1,
                                 "version report: updater version data"});
}

TEST(Seams, RoleReport) {
    expectDefaultUntilInstalled({"role report", [](Counting* c) { SetRoleReport(c); },
                                 [](Counting* c) { return GetRoleReport() == c; },
                                 [] { GetRoleReport()->sendUserDataToSdkServer("levelUp"); }, 1,
                                 "role report: \"levelUp\""});
}

}  // namespace
