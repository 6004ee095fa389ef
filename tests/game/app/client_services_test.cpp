// The client's service table: what the start-up installs the end of the
// process removes again, the script bindings' slot that the client's main
// fills, and the client scope the tests share, which puts back whatever a
// test changed.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AppExit.h"
#include "app/ClientServices.h"
#include "battle/BattleHost.h"
#include "city/CityGoldMine.h"
#include "client_scope.h"
#include "core/config/DeployConfig.h"
#include "core/services/BattleEntry.h"
#include "core/services/CityBadges.h"
#include "core/services/LoadingSpinner.h"
#include "core/services/LoginPanelOpener.h"
#include "core/services/MainCityScene.h"
#include "core/services/MessageBox.h"
#include "core/services/NewsPanel.h"
#include "core/services/PanelCloser.h"
#include "core/services/PanelFitting.h"
#include "core/services/RoleReport.h"
#include "core/services/Toast.h"
#include "core/services/VersionReport.h"
#include "data/global/GlobalData.h"
#include "goldmine/GoldMinePanels.h"
#include "helpers/CNotificationHelper.h"
#include "helpers/TopView.h"
#include "net/MessageMgr.h"
#include "panels/CUIManager.h"
#include "test_support.h"
#include "widgets/UIButtonSound.h"

namespace {

using testsupport::ClientScope;

// Every seam the start-up installs, as the implementation it answers now.
std::vector<std::pair<std::string, const void*>> seams() {
    return {
        {"toast", GetToast()},
        {"message box", GetMessageBox()},
        {"button sound", GetButtonSoundPlayer()},
        {"top view", cocos2d::extension::uiGetTopViewHost()},
        {"panel closer", GetPanelCloser()},
        {"panel fitting", GetPanelFitting()},
        {"loading spinner", GetLoadingSpinner()},
        {"notices", cocos2d::extension::uiGetNoticeService()},
        {"version report", GetVersionReport()},
        {"role report", GetRoleReport()},
        {"login panels", GetLoginPanelOpener()},
        {"battle entry", GetBattleEntry()},
        {"battle host", GetBattleHost()},
        {"main city", GetMainCityScene()},
        {"city badges", GetCityBadges()},
        {"news panel", GetNewsPanel()},
        {"city gold mine", GetCityGoldMine()},
        {"gold-mine panels", GetGoldMinePanels()},
    };
}

TEST(ClientServices, WhatTheStartUpInstallsTheEndOfTheProcessRemoves) {
    // An empty Services list installs no rows, so the seams read here are the defaults the end of
    // the process must bring back.
    ClientScope client(ClientScope::Services{});
    testsupport::LogCapture log;
    const auto defaults = seams();
    // installAll must change every seam at once; a seam added to seams() without an installer
    // fails this loop with its name.
    ClientServices::installAll();
    const auto installed = seams();
    // Both lists come from seams() and so share its order, which makes index i the same seam in
    // each.
    for (size_t i = 0; i < defaults.size(); ++i)
        EXPECT_NE(installed[i].second, defaults[i].second) << defaults[i].first << " is not installed";
    // Both singletons are made so that removeAtExit has something to tear down; only the UI
    // manager's end is checked below.
    CUIManager::GetInstance();
    CMessageMgr::GetInst();

    ClientServices::removeAtExit();
    // The pairs compare name and pointer together, so a seam left installed shows up with its name
    // in the failure.
    EXPECT_EQ(seams(), defaults);
    EXPECT_EQ(CUIManager::existingInstance(), nullptr);
}

// The slot's two callbacks run once each across one installAll and removeAtExit. Once the slot is
// set back to nullptr, a second cycle adds nothing, so empty callbacks are skipped rather than
// called.
TEST(ClientServices, TheScriptBindingsRowRunsWhatTheMainPutInItsSlot) {
    ClientScope client(ClientScope::Services{});
    // It is static so the capture-less lambdas can reach it, and cleared because a static outlives
    // a repeated run of the test.
    static std::vector<std::string> calls;
    calls.clear();
    ClientServices::setScriptBindings([] { calls.push_back("install"); }, [] { calls.push_back("remove"); });
    ClientServices::installAll();
    ClientServices::removeAtExit();
    // Emptying the slot also keeps these callbacks from running in later tests.
    ClientServices::setScriptBindings(nullptr, nullptr);
    ClientServices::installAll();
    ClientServices::removeAtExit();
    EXPECT_EQ(calls, (std::vector<std::string>{"install", "remove"}));
}

// Whatever a test changes in the client, the end of its scope puts back.
TEST(ClientScope, EndingPutsBackWhatTheTestChanged) {
    // A Toast that draws nothing, used only as a pointer unlike the default one.
    struct Toasts : Toast {
        void show(const char*, const cocos2d::ccColor3B&) override {}
    } toasts;
    Toast* const defaultToast = GetToast();
    {
        ClientScope client;
        // A ClientScope built without arguments installs every row, unlike the empty Services list
        // above.
        EXPECT_NE(GetToast(), defaultToast) << "every service is installed";
        SetToast(&toasts);
        // Each of the following lines changes one piece of process-wide state that the scope's end
        // must undo. The final-exit hook is set but not checked afterwards.
        CGlobalData::GetInst()->m_nUid = 7;
        CUIManager::GetInstance();
        setenv("CLIENT_SERVER_URL", "https://127.0.0.1:1", 1);
        DeployConfig::reload();
        AppExit::setFinalExit([](int) {});
    }
    EXPECT_EQ(GetToast(), defaultToast);
    EXPECT_EQ(CGlobalData::GetInst()->m_nUid, 0);
    EXPECT_EQ(CUIManager::existingInstance(), nullptr);
    // The scope's end both unsets the variable and leaves the reloaded config reading an empty
    // URL, so both undo steps are checked.
    EXPECT_EQ(std::getenv("CLIENT_SERVER_URL"), nullptr);
    EXPECT_EQ(DeployConfig::serverUrl(), "");
}

TEST(ClientScope, AServiceTheTableDoesNotHaveFailsTheTest) {
    // gtest-spi's macro requires the temporary scope to report a non-fatal failure whose text
    // contains the message. A name the table lacks, and a row that exists but installs nothing,
    // are failures of different kinds.
    EXPECT_NONFATAL_FAILURE(ClientScope({"no such service"}), "has no row \"no such service\"");
    EXPECT_NONFATAL_FAILURE(ClientScope({"director"}), "the row \"director\" installs nothing");
}

}  // namespace
