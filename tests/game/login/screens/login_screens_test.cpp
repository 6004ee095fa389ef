// The login screens on the panel manager with the sample content's
// layouts: the login screen's widgets as the login manager drives them,
// the server list (order, marks, statuses, the last server, a choice by
// touch), the update prompt and the forced-update notice, and the
// account-name panel. Each screen is drawn into the offscreen window and
// saved in the working folder (login_screen.png, server_list.png,
// update_prompt.png, account_name.png) to be looked at.
//
// A program of its own with one window for the whole run: glyph textures
// are made once per font for the process, while a GL context exists.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "pixel_support.h"
#include "CCFileUtils.h"
#include "CCLayer.h"
#include "CCScheduler.h"
#include "CCUserDefault.h"
#include "DeviceClock.h"
#include "core/services/MessageBox.h"
#include "core/services/Toast.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/user/Userdata.h"
#include "login/LoginMgr.h"
#include "login/LoginPanels.h"
#include "login/UpdateUi.h"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "client_scope.h"
#include "script_stubs.h"
#include "test_support.h"
#include "loopback_server.h"
#include "touch_fingers.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILoadingBar.h"
#include "panel_stage.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

guitest::OffscreenWindow* s_window = nullptr;

class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override { s_window = new guitest::OffscreenWindow(); }
    void TearDown() override {
        delete s_window;
        s_window = nullptr;
    }
};
const auto* const s_environment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

class SilentSound : public SoundOutput {
public:
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void playEffect(const std::string&) override {}
    void setMusicVolume(float) override {}
    float getMusicVolume() override { return 1.f; }
    void setEffectsVolume(float) override {}
    float getEffectsVolume() override { return 1.f; }
};

class RecordingBox : public MessageBox {
public:
    std::vector<std::string> texts;
    void open(int, const char* text, CCObject*, SEL_MessageBoxOk, void*) override { texts.push_back(text ? text : ""); }
};

class RecordingToast : public Toast {
public:
    std::vector<std::string> texts;
    void show(const char* text, const ccColor3B&) override { texts.push_back(text ? text : ""); }
};

class LoginScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services{"panel services", "effect shaders"},
                       testsupport::ClientScope::Director::Kept);
        scripts.emplace();
        CLIENT_REQUIRE_GL(s_window && s_window->ready(), s_window ? s_window->failure() : "no window");
        DeviceClock::set(100.0, 1700000000.0);
        CCFileUtils::setCachesDirectory(caches.path());
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(kResources);
        files->setSearchPaths({testsupport::scriptstubs::root() + "/", kResources});
        files->purgeCachedEntries();
        SetSoundOutput(&sound);
        SetMessageBox(&box);
        CLoginMgr::installScreens(LoginPanels::shared());
        scene = testsupport::enterPanelStage(nullptr);
    }
    void TearDown() override {
        // The screens close and the panel manager lets them go while the
        // scene still holds them.
        client.reset();
        testsupport::leavePanelStage(scene);
        scripts.reset();
    }

    static void addServer(int id, const std::string& name, int status) {
        CUserdata::GetInst()->parseServerListData("{\"server_list\":[{\"id\":" + std::to_string(id) + ",\"name\":\"" +
                                                  name + "\",\"host\":\"https://host" + std::to_string(id) +
                                                  "/login\",\"status\":" + std::to_string(status) + "}]}");
    }
    static void step(float seconds, float dt = 1.f / 64) {
        for (float t = 0; t < seconds; t += dt) {
            DeviceClock::advance(dt);
            CCDirector::sharedDirector()->getScheduler()->update(dt);
            CCPoolManager::sharedPoolManager()->pop();
        }
    }
    static CCUserDefault* settings() { return CCUserDefault::sharedUserDefault(); }
    static CLoginPanel* login() { return LoginPanels::shared()->loginScreen(); }
    static CSelectServerPanel* selection() { return LoginPanels::shared()->selectServerPanel(); }
    static std::string text(UIWidget* widget) {
        UILabel* label = dynamic_cast<UILabel*>(widget);
        return label ? label->getStringValue() : "<no label>";
    }
    // A finger down and up on the centre of the widget.
    void tap(UIWidget* widget) {
        ASSERT_NE(widget, nullptr);
        CCNode* node = widget->getValidNode();
        const CCSize size = widget->getContentSize();
        const CCPoint centre = node->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
        fingers.tap(centre.x, centre.y);
    }
    void screenshot(const char* file) {
        ASSERT_TRUE(s_window->draw(scene));
        EXPECT_TRUE(s_window->save(file));
    }
    // Pixels of the frame within the tolerance of the colour around (x, y).
    static bool shows(int x, int y, guitest::Rgb expected, int tolerance = 30) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const guitest::Rgb got = s_window->at(x + dx, y + dy);
                if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
                    std::abs(got.b - expected.b) <= tolerance)
                    return true;
            }
        return false;
    }

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir caches;
    testsupport::LogCapture log;
    std::optional<testsupport::ScriptStubScope> scripts;
    testsupport::Fingers fingers;
    SilentSound sound;
    RecordingBox box;
    CCScene* scene = nullptr;
};

}  // namespace

TEST_F(LoginScreensTest, LoginScreenShowsTheStoredServerTheVersionAndTheBar) {
    addServer(1, "Local Realm", 1);
    settings()->setIntegerForKey("serverID", 1);
    CLoginMgr::GetInst()->showLoginPanel(false);
    CLoginPanel* panel = login();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->logic(), nullptr);
    EXPECT_EQ(CLoginMgr::GetInst()->loginPanel(), panel->logic());
    EXPECT_TRUE(CUIManager::GetInstance()->isShown(panel));
    EXPECT_EQ(text(panel->serverLabel()), "Local Realm");
    EXPECT_EQ(text(panel->versionLabel()), "1.0.00");
    EXPECT_FALSE(panel->loginBar()->isVisible());
    EXPECT_TRUE(panel->enterButton()->isVisible());
    panel->logic()->isMaintenance();
    EXPECT_TRUE(panel->enterButton()->isActive());
    screenshot("login_screen.png");
    // Sky at the top, the green enter button.
    EXPECT_TRUE(shows(40, 620, {66, 106, 160}));
    EXPECT_TRUE(shows(568, 120, {76, 168, 96}));

    // The bar as the progress ticks run it.
    panel->showLoginBar();
    EXPECT_TRUE(panel->loginBar()->isVisible());
    EXPECT_FALSE(panel->enterButton()->isVisible());
    EXPECT_FALSE(panel->serverButton()->isTouchEnable());
    EXPECT_EQ(panel->GetRawPanel()->getWidgetZOrder(), 10000);
    panel->setTips("Gold mines pay by the hour.");
    panel->setPercent(50.f);
    step(0.25f);
    EXPECT_FLOAT_EQ(panel->getPercent(), 50.f);
    EXPECT_EQ(text(panel->loginBar()->getChildByName("exp_tx")), "50%");
    screenshot("login_bar.png");
    panel->hideLoginBar();
    EXPECT_FALSE(panel->loginBar()->isVisible());
    EXPECT_TRUE(panel->serverButton()->isTouchEnable());
}

TEST_F(LoginScreensTest, DownServerDisablesEnterUnlessWhiteListed) {
    addServer(4, "Quiet Realm", 0);
    settings()->setIntegerForKey("serverID", 4);
    CLoginMgr::GetInst()->showLoginPanel(false);
    login()->logic()->isMaintenance();
    EXPECT_FALSE(login()->enterButton()->isActive());
    CGlobalData::GetInst()->m_nWhite = 1;
    login()->logic()->isMaintenance();
    EXPECT_TRUE(login()->enterButton()->isActive());
}

TEST_F(LoginScreensTest, ServerListOrderMarksAndAChoiceByTouch) {
    addServer(1, "Local Realm", 1);
    addServer(2, "Quiet Realm", 0);
    addServer(3, "Sunrise Realm", 2);
    settings()->setIntegerForKey("serverID", 1);
    settings()->setStringForKey("lastServerName", "Local Realm");
    CLoginMgr::GetInst()->showLoginPanel(false);
    // The server button opens the list.
    tap(login()->serverButton());
    CSelectServerPanel* panel = selection();
    ASSERT_NE(panel, nullptr);
    UIWidget* list = panel->GetChilderByName("qu_sv");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getChildren()->count(), 3u);
    struct Row {
        const char* name;
        bool touchable;
        const char* mark;   // null: hidden
    };
    const Row rows[] = {{"Sunrise Realm", true, "uires/ui_3rd/common/image/new.png"},
                        {"Quiet Realm (down)", false, nullptr},
                        {"Local Realm", true, "uires/ui_3rd/common/image/open.png"}};
    for (int i = 0; i < 3; ++i) {
        auto* cell = static_cast<UIWidget*>(list->getChildren()->objectAtIndex(i));
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(text(cell->getChildByName("qu_num_tx")), rows[i].name);
        UIWidget* button = cell->getChildByName("qu_btn");
        EXPECT_EQ(button->getWidgetTag(), i);
        EXPECT_EQ(button->isTouchEnable(), rows[i].touchable);
        auto* mark = dynamic_cast<UIImageView*>(cell->getChildByName("hot_ico"));
        EXPECT_EQ(mark->isVisible(), rows[i].mark != nullptr);
        if (rows[i].mark) {
            EXPECT_STREQ(mark->getTextureFile(), rows[i].mark);
        }
        // Two columns 256 apart, rows 80 apart (the list scrolled to its top).
        const CCPoint first = static_cast<UIWidget*>(list->getChildren()->objectAtIndex(0))->getPosition();
        EXPECT_EQ(cell->getPosition().x - first.x, 256.f * (i % 2));
        EXPECT_EQ(cell->getPosition().y - first.y, -80.f * (i / 2));
    }
    // The last server's cell: its name and the index of its server.
    ASSERT_NE(panel->lastServerLabel(), nullptr);
    EXPECT_EQ(text(panel->lastServerLabel()), "Local Realm");
    EXPECT_EQ(panel->lastServerLabel()->getWidgetParent()->getChildByName("qu_btn")->getWidgetTag(), 2);
    screenshot("server_list.png");

    // A tap on the down server says so and chooses nothing; the list stays.
    RecordingToast toast;
    SetToast(&toast);
    tap(static_cast<UIWidget*>(list->getChildren()->objectAtIndex(1))->getChildByName("qu_btn"));
    SetToast(nullptr);
    EXPECT_EQ(toast.texts, std::vector<std::string>{getLocalStringValue("E_STR_SERVER_IS_DOWN")});
    EXPECT_NE(toast.texts[0], "E_STR_SERVER_IS_DOWN") << "a text of the text table";
    EXPECT_EQ(selection(), panel);
    EXPECT_EQ(settings()->getIntegerForKey("serverID"), 1);

    // A tap on the new server chooses it and closes the list; the login
    // screen on top again shows it.
    tap(static_cast<UIWidget*>(list->getChildren()->objectAtIndex(0))->getChildByName("qu_btn"));
    EXPECT_EQ(selection(), nullptr);
    EXPECT_EQ(settings()->getIntegerForKey("serverID"), 3);
    EXPECT_EQ(CGlobalData::GetInst()->m_nServerId, 3);
    EXPECT_STREQ(CLoginMgr::GetInst()->GetServerUrl(), "https://host3/login");
    EXPECT_EQ(text(login()->serverLabel()), "Sunrise Realm");
    EXPECT_EQ(settings()->getStringForKey("lastServerName"), "Local Realm");
}

TEST_F(LoginScreensTest, ServerListEdges) {
    // A white-listed account may choose a down server; a stored name that
    // matches no server still shows, with the highest server's index.
    addServer(1, "Local Realm", 0);
    CGlobalData::GetInst()->m_nWhite = 1;
    settings()->setStringForKey("lastServerName", "Gone Realm");
    CLoginMgr::GetInst()->ShowSelectPanel();
    UIWidget* list = selection()->GetChilderByName("qu_sv");
    auto* cell = static_cast<UIWidget*>(list->getChildren()->objectAtIndex(0));
    EXPECT_TRUE(cell->getChildByName("qu_btn")->isTouchEnable());
    EXPECT_EQ(text(cell->getChildByName("qu_num_tx")), "Local Realm");
    EXPECT_EQ(text(selection()->lastServerLabel()), "Gone Realm");
    EXPECT_EQ(selection()->lastServerLabel()->getWidgetParent()->getChildByName("qu_btn")->getWidgetTag(), 0);
    // The stored server is down: the last server's cell says so and knows
    // no white list.
    selection()->_ChickOnCloseBtn(nullptr);
    settings()->setIntegerForKey("serverID", 1);
    settings()->setStringForKey("lastServerName", "Local Realm");
    CLoginMgr::GetInst()->ShowSelectPanel();
    EXPECT_EQ(text(selection()->lastServerLabel()), "Local Realm (down)");
    EXPECT_FALSE(selection()->lastServerLabel()->getWidgetParent()->getChildByName("qu_btn")->isTouchEnable());
    RecordingToast toast;
    SetToast(&toast);
    tap(selection()->lastServerLabel()->getWidgetParent()->getChildByName("qu_btn"));
    SetToast(nullptr);
    EXPECT_EQ(toast.texts.size(), 1u);
    ASSERT_NE(selection(), nullptr);
    settings()->setIntegerForKey("serverID", 0);
    // A tag beyond the list chooses nothing and closes.
    UIWidget* stray = UIWidget::create();
    stray->setWidgetTag(7);
    selection()->_ChickSelectServerBtn(stray);
    stray->removeFromParentAndCleanup(true);
    EXPECT_EQ(selection(), nullptr);
    EXPECT_EQ(settings()->getIntegerForKey("serverID", -1), 0);

    // No servers, no name: no cells, no last-server cell; a tap on the
    // surround closes the panel.
    CUserdata::GetInst()->ClearServerMap();
    settings()->setStringForKey("lastServerName", "");
    CLoginMgr::GetInst()->ShowSelectPanel();
    EXPECT_EQ(selection()->GetChilderByName("qu_sv")->getChildren()->count(), 0u);
    EXPECT_EQ(selection()->lastServerLabel(), nullptr);
    EXPECT_EQ(selection()->GetChilderByName("select_img")->getChildByName("qu_btn"), nullptr);
    fingers.tap(30.f, 30.f);
    EXPECT_EQ(selection(), nullptr);
}

TEST_F(LoginScreensTest, UpdatePromptAndForcedUpdateNotice) {
    CLoginMgr::GetInst()->showLoginPanel(false);
    LoginPanelLogic* logic = login()->logic();
    logic->onVersionRead("1.0.01");
    logic->onSizeRead(2 * 1048576 + 104858);
    logic->showUpdateUi();
    UpdateVersionUi* prompt = login()->updatePrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getWidgetParent(), login()->GetRawPanel());
    EXPECT_EQ(prompt->getWidgetZOrder(), CLoginPanel::kPromptZOrder);
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    EXPECT_FLOAT_EQ(prompt->getPosition().x, (window.width - prompt->getContentSize().width) / 2);
    EXPECT_FALSE(login()->enterButton()->isTouchEnable());
    EXPECT_EQ(text(prompt->getChildByName("target_version_tx")).find("1.0.01") != std::string::npos, true);
    EXPECT_EQ(text(prompt->getChildByName("target_volume_tx")).find("2.1") != std::string::npos, true)
        << text(prompt->getChildByName("target_volume_tx"));
    logic->onProgress(42);
    EXPECT_EQ(text(prompt->getChildByName("update_tx")), "42%");
    screenshot("update_prompt.png");
    // The prompt's dark box at the centre, over the login screen.
    EXPECT_TRUE(shows(568, 380, {38, 46, 64}, 20));

    // A second prompt replaces the first; the shutdown removes it.
    logic->showUpdateUi();
    EXPECT_NE(login()->updatePrompt(), nullptr);
    logic->shutdownUpdateUi();
    EXPECT_EQ(login()->updatePrompt(), nullptr);
    EXPECT_EQ(login()->GetRawPanel()->getChildByName("update_tx"), nullptr);

    logic->showForceUpdateUi();
    ASSERT_NE(login()->forceUpdateNotice(), nullptr);
    EXPECT_EQ(login()->forceUpdateNotice()->getWidgetZOrder(), CLoginPanel::kNoticeZOrder);
    screenshot("update_notice.png");
}

TEST_F(LoginScreensTest, AccountNamePanelKeepsTheStoredNameAndReportsAFailedList) {
    settings()->setStringForKey("userID", "carol");
    CLoginMgr::GetInst()->showLoginPanel(false);
    CLoginMgr::GetInst()->ShowInputNamePanel();
    CInputNamePanel* panel = LoginPanels::shared()->inputNamePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->editBox(), nullptr);
    EXPECT_STREQ(panel->editBox()->getText(), "carol");
    screenshot("account_name.png");
    // No server answers here: one message, the panel stays.
    testsupport::RefusingPort refusing;
    const std::string nowhere = refusing.url("https");
    setenv("CLIENT_SERVER_URL", nowhere.c_str(), 1);
    panel->editBox()->setText("dave");
    tap(panel->GetChilderByName("start_btn"));
    unsetenv("CLIENT_SERVER_URL");
    EXPECT_EQ(box.texts, std::vector<std::string>{"server error!"});
    EXPECT_EQ(LoginPanels::shared()->inputNamePanel(), panel);
    EXPECT_EQ(settings()->getStringForKey("userID"), "dave");
    EXPECT_STREQ(CLoginMgr::GetInst()->GetUsername(), "dave");
}
