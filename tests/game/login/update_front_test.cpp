// The update front end: what a finished check leads to, the size texts,
// the base-version notice, the listener relay and the download's
// blocking, release and outcome.
#include "CCTouchDispatcher.h"
#include "login/UpdateManager.h"
#include "login/UpdateUi.h"
#include "login_test_support.h"

using namespace logintest;
namespace stubs = testsupport::scriptstubs;

namespace {

// Adds only a teardown to LoginTest; the bodies below set screens on CLoginMgr's shared instance,
// and that pointer would outlive them unless cleared.
class UpdateFrontTest : public LoginTest {
protected:
    // Test bodies hand the manager screens of their own, gone by now.
    void TearDown() override {
        // Cleared before LoginTest::TearDown runs, so no part of the base teardown finds a pointer
        // to a RecordingScreens that is already destroyed.
        CLoginMgr::GetInst()->setScreens(nullptr);
        LoginTest::TearDown();
    }
};

}  // namespace

// Rows read as base out of date, update, prompt, bytes. A stale base wins even with no update. No
// update gives nothing, even at 5000000 bytes. With the prompt flag any size prompts. Without it
// the cut is at 1048576 bytes, so 1048575 downloads at once and 1048576 asks first.
TEST_F(UpdateFrontTest, CheckOutcomeTable) {
    using L = LoginPanelLogic;
    struct Case {
        bool base, update, prompt;
        int bytes;
        L::CheckOutcome outcome;
    };
    const Case cases[] = {
        {true, true, false, 10, L::kForceUpdateNotice},   {true, false, false, 0, L::kForceUpdateNotice},
        {false, false, true, 5000000, L::kNothing},        {false, true, true, 10, L::kUpdatePrompt},
        {false, true, false, 1048575, L::kDownloadNow},    {false, true, false, 1048576, L::kUpdatePrompt},
    };
    // The streamed flags and size name the failing row, since rows carry no label.
    for (const Case& c : cases)
        EXPECT_EQ(L::outcomeOfCheck(c.base, c.update, c.prompt, c.bytes), c.outcome)
            << c.base << c.update << c.prompt << " " << c.bytes;
}

TEST_F(UpdateFrontTest, SizeTexts) {
    const std::pair<int, const char*> cases[] = {
        {0, "Download size: 0 bytes"},         {1024, "Download size: 1024 bytes"},
        {1025, "Download size: 1.0 KB"},       {1048576, "Download size: 1024.0 KB"},
        {1048577, "Download size: 1.0 MB"},    {5 * 1048576, "Download size: 5.0 MB"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatSizeInfo(c.first), c.second) << c.first;
}

// Against the program's 1.0.00, a base of 1.1.00 or 2.0.00 raises one of the first two numbers and
// forces the update, while 1.0.99 raises only the third and does not.
TEST_F(UpdateFrontTest, BaseVersionsAboveTheProgramsFirstTwoNumbersForceTheUpdate) {
    EXPECT_EQ(getCurrentGameVersion(), "1.0.00");
    const std::pair<const char*, bool> cases[] = {{"1.1.00", true}, {"2.0.00", true}, {"1.0.99", false},
                                                  {"1.0.00", false}, {"0.9.00", false}};
    for (const auto& c : cases) {
        // Each row replaces the version data with its own base version and a fixed target of
        // 1.0.01.
        SetVersionData((std::string("{\"basever\":\"") + c.first + "\",\"version\":\"1.0.01\"}").c_str());
        EXPECT_EQ(IsBaseOutOfDate(), c.second) << c.first;
    }
    // The login screen shows the notice and nothing else.
    RecordingScreens screens;
    CLoginMgr::GetInst()->setScreens(&screens);
    SetVersionData("{\"basever\":\"2.0.00\",\"version\":\"1.0.01\"}");
    screens.logic.onCheckVersionUpdateFinished(true);
    EXPECT_EQ(screens.view.notices, 1);
    EXPECT_EQ(screens.view.prompts, 0);
    // The label keeps the program's own version, not the base version from the data.
    EXPECT_EQ(screens.view.versionLabel, "1.0.00");
}

TEST_F(UpdateFrontTest, EventsReachOnlyTheLastRegisteredListener) {
    RecordingView first, second;
    LoginPanelLogic a(&first);
    // Made last, b takes the listener place from a, so only b hears the version and size below.
    LoginPanelLogic b(&second);
    UpdateManager* manager = UpdateManager::GetInst();
    manager->onVersionGot("1.0.05");
    manager->onSizeGot(2048);
    EXPECT_EQ(b.targetVersion(), "1.0.05");
    EXPECT_EQ(b.downloadSize(), 2048);
    EXPECT_EQ(a.targetVersion(), "");
    a.detach();   // not the listener: b stays registered
    EXPECT_EQ(manager->progressDelegate(), &b);
    b.detach();
    EXPECT_EQ(manager->progressDelegate(), nullptr);
    // Absorbed by the manager, with no listener to call.
    manager->onSizeGot(1);   // no listener: ends at the manager
}

TEST_F(UpdateFrontTest, DownloadBlocksInputAndItsEndReleasesItAndReportsTheOutcome) {
    RecordingScreens screens;
    CLoginMgr::GetInst()->setScreens(&screens);
    UpdateManager* manager = UpdateManager::GetInst();
    auto* touches = cocos2d::CCDirector::sharedDirector()->getTouchDispatcher();
    // The first start puts a blocking layer at kBlockingLayerZOrder and turns the touch dispatcher
    // off.
    manager->startSpinning(false, false);
    ASSERT_NE(manager->blockingLayer(), nullptr);
    EXPECT_EQ(manager->blockingLayer()->getZOrder(), UpdateManager::kBlockingLayerZOrder);
    EXPECT_FALSE(touches->isDispatchEvents());
    manager->startSpinning(false, false);   // a layer left from before is replaced
    manager->stopSpinning();
    EXPECT_EQ(manager->blockingLayer(), nullptr);
    EXPECT_TRUE(touches->isDispatchEvents());
    // stopSpinning with no completed update removes the layer, turns touches back on and shows one
    // message, the unfinished-update text.
    ASSERT_EQ(box.texts(), std::vector<std::string>{"The update did not finish. Please update again."});
    box.pressOk();
    EXPECT_EQ(screens.view.prompts, 1) << "OK shows the update prompt again";
    EXPECT_FALSE(screens.view.enterTouchable) << "a failure that is not the disk's asks for the update first";
}

TEST_F(UpdateFrontTest, CompletedUpdateDropsTheTablesAndRestartsTheScripts) {
    // A loaded server list is required first, so the completion has tables to drop.
    ASSERT_NE(CGameDataMgr::GetInst()->GetServerListUrl(2), "");
    UpdateManager::GetInst()->onUpdateComplete();
    EXPECT_EQ(stubs::count("redo_startup"), 1u);
    EXPECT_TRUE(log.contains("Update completed."));
}
