// Every panel the game shows opens alone against the sample layouts
// (resources/) without a log line about a widget its layout lacks: a layout
// and the panel that binds it cannot drift apart unseen.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "DeviceClock.h"
#include "battle/SlayFieldPanel.h"
#include "chat/ChatMainPanel.h"
#include "city/FightForce.h"
#include "city/MainScenePanel.h"
#include "city/PlayerTips.h"
#include "city/ResTipsPanel.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "data/object/GKObjectManager.h"
#include "data/user/Userdata.h"
#include "formation/EmbattlePanel.h"
#include "goldmine/GoldMasterBackground.h"
#include "goldmine/GoldMineViewPanel.h"
#include "goldmine/GoldmineHelperPanel.h"
#include "login/LoginPanels.h"
#include "news/NewsPanel.h"
#include "panel_stage.h"
#include "panels/CMessageBox.h"
#include "panels/CUIManager.h"
#include "panels/SceneObject.h"
#include "pixel_support.h"
#include "test_support.h"

namespace {

using namespace cocos2d;

// Runs once as the program starts, before any test; SetUp requires both this and a ready program
// window.
const bool s_programWindow = guitest::useProgramWindow();

class EveryPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every row of the service table is installed, and the director is kept when the scope
        // ends.
        client.emplace(testsupport::ClientScope::everything(), testsupport::ClientScope::Director::Kept);
        guitest::OffscreenWindow* window = guitest::programWindow();
        CLIENT_REQUIRE_GL(s_programWindow && window && window->ready(), window ? window->failure() : "no window");
        // A fixed device clock gives every panel the same time in each run.
        DeviceClock::set(100.0, 1700000000);
        testsupport::useSampleContent();
        scene = testsupport::enterPanelStage(&host);
        // The smallest player the sample content knows: a level and a purse.
        CGKObjectManager::GetInst()->ClearAllObject();
        CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF);
        cs::CSJsonDictionary reply;
        ASSERT_TRUE(reply.initWithDescription(
            "{\"data\": {\"_id\": 1, \"status\": {\"level\": 30, \"gold\": 100, \"cash\": 10, \"vip\": 0}}}"));
        CUserdata::GetInst()->ParseJsonUserData(&reply);
        // Clears what the script stubs recorded during setup, so a test sees only its own calls.
        testsupport::scriptstubs::clear();
    }
    void TearDown() override {
        // The scope ends before the stage is left.
        client.reset();
        testsupport::leavePanelStage(scene);
    }

    // Each frame moves the device clock and the scheduler by the same 1/32 s, then pops the
    // autorelease pool as a real frame's end would. For example, step(4) covers 0.125 s.
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            DeviceClock::advance(1.f / 32);
            CCDirector::sharedDirector()->getScheduler()->update(1.f / 32);
            CCPoolManager::sharedPoolManager()->pop();
        }
    }

    // Shows the panel through a handle of its own, lets its opening run out
    // and hides it again.
    template <class T>
    static void openAlone() {
        // A handle of its own per call, so no panel stays open into the next one.
        SceneObject<T> handle;
        handle.ShowUi(kPanelAnimNone);
        step(4);
        ASSERT_NE(handle.getPanel(), nullptr);
        EXPECT_TRUE(CUIManager::GetInstance()->isShown(handle.getPanel()));
        // A panel can be shown yet have no self widget when its layout failed to build; this
        // catches that separately from the log.
        EXPECT_NE(handle.getPanel()->GetSelf(), nullptr) << "no widget tree from its layout";
        handle.HideUi(kPanelAnimNone, false);
        step(2);
    }

    std::optional<testsupport::ClientScope> client;
    testsupport::ScriptStubScope scripts;
    testsupport::LogCapture log;
    CCScene* scene = nullptr;
    CCLayer* host = nullptr;
};

TEST_F(EveryPanelTest, OpensWithEveryWidgetItsLayoutNames) {
    // Each entry instantiates openAlone for one panel type; the names appear in SCOPED_TRACE so a
    // failure says which panel it was.
    const std::vector<std::pair<const char*, std::function<void()>>> panels = {
        {"message box", openAlone<CMsgBox>},
        {"login", openAlone<CLoginPanel>},
        {"server choice", openAlone<CSelectServerPanel>},
        {"name input", openAlone<CInputNamePanel>},
        {"city", openAlone<CMainScenePanel>},
        {"player tips", openAlone<CPlayerTips>},
        {"resource tips", openAlone<CResTipsPanel>},
        {"fight force", openAlone<CFightForce>},
        {"news", openAlone<CNewsPanel>},
        {"chat", openAlone<CChatMainPanel>},
        {"gold mine overview", openAlone<GoldMineViewPanel>},
        {"gold mine help", openAlone<CGoldmineHelperPanel>},
        {"gold mine inside", openAlone<GoldMasterBackground>},
        {"formation", openAlone<CEmbattlePanelBG>},
        {"battle", openAlone<SlayFieldPanel>},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.first);
        // Cleared per panel so any line found belongs to that panel's opening and closing.
        log.clear();
        panel.second();
        for (const std::string& line : log.lines()) {
            // Only lines about a missing widget fail; other log lines are allowed.
            EXPECT_EQ(line.find("no widget"), std::string::npos) << line;
        }
    }
}

}  // namespace
