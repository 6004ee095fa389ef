// The start-up's own rules: the design size by frame, the update folder in
// front of the search paths, the root layer's first creation, the server
// clock of the master scene and the application's listener set.
#include <gtest/gtest.h>

#include <algorithm>

#include "CCAutoreleasePool.h"
#include "CCFileUtils.h"
#include "MDCNoticeHelper.h"
#include "app/AppDelegate.h"
#include "app/MainLayer.h"
#include "app/MasterScene.h"
#include "core/json/CSJsonDictionary.h"
#include "core/util/WordFilter.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKStackObject.h"
#include "login_test_support.h"

USING_NS_CC;
using namespace logintest;

TEST(Startup, DesignSizeByFrame) {
    struct Case {
        float w, h, dw, dh;
    };
    // Each row gives a frame and the design size expected for it. For example, 2272x1280 halves to
    // 1136x640, and 1137x769 becomes 1136x768 while 1137x768 stays as it is.
    const Case cases[] = {
        {2048, 1536, 1024, 768}, {2272, 1280, 1136, 640}, {1136, 640, 1136, 640}, {1137, 768, 1137, 768},
        {1920, 1280, 960, 640},  {2560, 1600, 1136, 768}, {1137, 769, 1136, 768}, {800, 600, 800, 600},
    };
    for (const Case& c : cases) {
        const CCSize design = AppDelegate::designSizeFor(CCSize(c.w, c.h));
        EXPECT_EQ(design.width, c.dw) << c.w << "x" << c.h;
        EXPECT_EQ(design.height, c.dh) << c.w << "x" << c.h;
    }
}

TEST(Startup, SearchPathGetsTheUpdateFolderFirstOnce) {
    testsupport::ClientScope client(testsupport::ClientScope::Services{});
    testsupport::TempDir caches;
    // Set before the shared instance is used, so the writable path below follows the temporary
    // folder.
    CCFileUtils::setCachesDirectory(caches.path());
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setDefaultResourceRootPath(caches.path() + "/res");
    files->setSearchPaths({caches.path() + "/other"});
    // Expected: the writable path with a slash ensured, then "version/".
    std::string expected = files->getWritablePath();
    if (expected.back() != '/') expected += '/';
    expected += "version/";
    AppDelegate::setupSearchPath();
    const std::vector<std::string> after = files->getSearchPaths();
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], expected);
    // The existing path keeps its place after the update folder and comes back with a trailing
    // slash.
    EXPECT_EQ(after[1], caches.path() + "/other/");
    AppDelegate::setupSearchPath();
    // A second call must not add the update folder again.
    EXPECT_EQ(files->getSearchPaths(), after);
}

namespace {

// Asks for the root layer while the root layer is being made, as the login
// panel does.
class ReentrantScreens : public LoginScreens {
public:
    CMainLayer* seen = nullptr;
    // Records what GetInstance answers while the layer is still being made; the test expects the
    // finished layer, not a second one.
    void show(Panel panel) override {
        if (panel == kLoginPanel) seen = CMainLayer::GetInstance();
    }
};

// Counts the objects of a type and expects each of them to be a stack object with count zero. Any
// other object fails the check but still counts toward the total.
size_t countOf(E_OBJECT_TYPE type) {
    size_t zero = 0, all = 0;
    for (const auto& entry : *CGKObjectManager::GetInst()->GetGKObjectMap(type)) {
        ++all;
        auto* stack = dynamic_cast<CGKStackObject*>(entry.second);
        zero += stack && stack->GetCount() == 0;
    }
    EXPECT_EQ(zero, all);
    return all;
}

class MainLayerTest : public LoginTest {
protected:
    // Test bodies hand the manager screens of their own, gone by now.
    void TearDown() override {
        // The screens a test body hands over are its locals, so the manager's pointer is cleared
        // before they are gone.
        CLoginMgr::GetInst()->setScreens(nullptr);
        LoginTest::TearDown();
    }
};

}  // namespace

TEST_F(MainLayerTest, FirstCreationIsReentrantAndMakesEmptyStacks) {
    ReentrantScreens screens;
    CLoginMgr::GetInst()->setScreens(&screens);
    CMainLayer* layer = CMainLayer::GetInstance();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(screens.seen, layer);
    EXPECT_EQ(CMainLayer::GetInstance(), layer);
    EXPECT_NE(layer->getHostLayer(), nullptr);
    EXPECT_EQ(layer->getHostLayer()->getParent(), layer);

    // First creation leaves 3 material, 2 gem and 4 role-card stacks, all empty.
    EXPECT_EQ(countOf(OBJECT_TYPE_MATERIAL), 3u);
    EXPECT_EQ(countOf(OBJECT_TYPE_GEM), 2u);
    EXPECT_EQ(countOf(OBJECT_TYPE_ROLE_CARD), 4u);
    std::string text = "no spam here";
    WordFilter::GetInstance()->CheckAndModifystring(text, '*');
    // The filter is in place: "spam" becomes four '*', one per character.
    EXPECT_EQ(text, "no **** here");
    // The channel sign-in was asked for.
    EXPECT_EQ(ChannelAccountService::shared()->pendingCount(), 1u);
}

TEST_F(MainLayerTest, EmptyNameShowsOneMessageAndSendsNothing) {
    CLoginMgr::GetInst()->setUsername("");
    CMainLayer::GetInstance()->StartEnteringGame();
    // Exactly one message, with this text, is expected.
    EXPECT_EQ(box.texts(), std::vector<std::string>{"Please enter an account name."});
}

// No stuck login screen: every failed step of the request chain takes the
// bar away, and the player sees at most one message for it.
TEST_F(MainLayerTest, FailedLoginStepsHideTheBarWithOneMessageAtMost) {
    RecordingScreens screens;
    CLoginMgr::GetInst()->setScreens(&screens);
    CMainLayer* layer = CMainLayer::GetInstance();
    struct Case {
        const char* reply;
        bool gameLogin;
        std::vector<std::string> messages;
    };
    // The first two replies go to OnResponse, the last two to OnLoginResponse. Only the refused
    // game login, code 3, shows a message; network errors and the first reply show none.
    const Case cases[] = {
        {"{\"code\":5,\"msg\":\"no\"}", false, {}},
        {"{\"code\":-1,\"net_error\":1}", false, {}},
        {"{\"code\":3}", true, {"The server refused the login. Please try again."}},
        {"{\"code\":-1,\"net_error\":1}", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        box.opened.clear();
        // The bar is shown and the box emptied before each case, so each case proves its own hide
        // and its own messages.
        screens.view.barShown = true;
        cs::CSJsonDictionary reply;
        ASSERT_TRUE(reply.initWithDescription(c.reply));
        if (c.gameLogin) {
            layer->OnLoginResponse(&reply);
        } else {
            layer->OnResponse(&reply);
        }
        EXPECT_FALSE(screens.view.barShown);
        EXPECT_EQ(box.texts(), c.messages);
    }
}

TEST(MasterSceneClock, AdvancesByTheFrameAtMostOneSecond) {
    CUserdata* user = CUserdata::GetInst();
    user->setServerTime(1000);
    MasterScene* scene = MasterScene::create();
    ASSERT_NE(scene, nullptr);
    // Two half-second frames add one second: 1000 becomes 1001. A 30 s frame then adds only one
    // more second, giving 1002.
    scene->update(0.5f);
    scene->update(0.5f);
    EXPECT_EQ(user->getServerTime(), 1001);
    scene->update(30.f);
    EXPECT_EQ(user->getServerTime(), 1002);
    // This test has no client scope, so it undoes its own changes: the server time, the scene's
    // update and the autoreleased scene.
    user->setServerTime(0);
    scene->unscheduleUpdate();
    CCPoolManager::sharedPoolManager()->pop();
}

namespace {
class KeyboardListener : public AppChangeEventDelegate {
public:
    // The vector shared by all listeners, which each one appends itself to when the keyboard
    // hides.
    std::vector<KeyboardListener*>* order;
    explicit KeyboardListener(std::vector<KeyboardListener*>* o) : order(o) {}
    void onKeyboardWillHide() override { order->push_back(this); }
};
}  // namespace

// b is registered before a, and a is registered twice. Yet each listener is called once, in order
// of address, not order of registration.
TEST(AppDelegateListeners, KeyboardHideReachesEachListenerOnceInSetOrder) {
    AppDelegate app;
    std::vector<KeyboardListener*> order;
    KeyboardListener a(&order), b(&order);
    app.registerAppNotify(&b);
    app.registerAppNotify(&a);
    app.registerAppNotify(&a);
    app.keyboardWillHide();
    std::vector<KeyboardListener*> expected = {std::min(&a, &b), std::max(&a, &b)};
    EXPECT_EQ(order, expected);
    // After a is removed, only b hears the next hide.
    app.unregisterAppNotify(&a);
    order.clear();
    app.keyboardWillHide();
    EXPECT_EQ(order, std::vector<KeyboardListener*>{&b});
}

// What the game adds to the application's life cycle.
TEST_F(MainLayerTest, LifeCycleSteps) {
    namespace stubs = testsupport::scriptstubs;
    MDCNoticeHelper* notices = MDCNoticeHelper::sharedHelper();
    notices->reset();
    notices->setApplicationIconBadgeNumber(3);
    AppDelegate::onLifeCycleEvent(LifeCycleEvent::WillResignActive);
    // Resigning active lowers the badge by one, from 3 to 2.
    EXPECT_EQ(notices->getApplicationIconBadgeNumber(), 2);
    AppDelegate::onLifeCycleEvent(LifeCycleEvent::DidEnterBackground);
    // Entering the background and terminating each call the runnotification script once; entering
    // the foreground calls it no time.
    EXPECT_EQ(stubs::count("runnotification"), 1u);
    AppDelegate::onLifeCycleEvent(LifeCycleEvent::WillEnterForeground);
    AppDelegate::onLifeCycleEvent(LifeCycleEvent::WillTerminate);
    EXPECT_EQ(stubs::count("runnotification"), 2u);
    ASSERT_TRUE(notices->registerNotificationByTitle("t", "b", 2000000000));
    AppDelegate::onLifeCycleEvent(LifeCycleEvent::DidBecomeActive);
    // Becoming active empties the list of scheduled notifications, including the one just
    // registered.
    EXPECT_TRUE(notices->scheduled().empty());
    // Reset again because the helper is shared by the whole process.
    notices->reset();
}
