// The UI helpers on a stepped scheduler: the countdown label and node, the
// number editor's single steps and hold-to-repeat, the loading indicator's
// counted touch lock and delayed overlay, and the notification helper's
// seam.
#include "widget_test_support.h"
#include "CCEditBox.h"
#include "CCFileUtils.h"
#include "CCScale9Sprite.h"
#include "CCTextureCache.h"
#include "helpers/CCDTimeUtil.h"
#include "helpers/CLoadingAction.h"
#include "helpers/CNotificationHelper.h"
#include "helpers/CNumEditorAct.h"
#include "helpers/TopView.h"
#include "helpers/UICDLabel.h"
#include "widgets/UIImageView.h"
#include "test_support.h"

using namespace guitest;

namespace {

class Helpers : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        // Lets the loading spinner image, which numberBox also uses as a background, resolve from
        // the client's resources.
        CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SOURCE_DIR "/resources");
    }
    // An edit box whose background is any image at hand.
    CCEditBox* numberBox(const char* text) {
        CCEditBox* box = CCEditBox::create(CCSize(100, 40), CCScale9Sprite::create(CLoadingAction::kSpinnerImage));
        EXPECT_NE(nullptr, box);
        box->setText(text);
        return box;
    }
    // A timer scheduled since the last tick starts its clock at the next
    // one (its dt is not counted): a frame boundary.
    void settle() { tick(0.f); }
    // Time passes on the director's scheduler in steps of dt.
    void run(float seconds, float dt = 0.05f) {
        // The 1e-4 slack stops float error from adding a step: run(1.f) at 0.05 makes exactly 20
        // ticks, even when the accumulated t ends just below 1.
        for (float t = 0; t < seconds - 1e-4f; t += dt) tick(dt);
    }
};

// A target for callfunc_selector completions: each call appends "done" to the fixture's log, so
// tests count completions in order.
class Calls : public CCObject {
public:
    explicit Calls(Log* log) : m_log(log) {}
    void done() { m_log->push_back("done"); }

private:
    Log* m_log;
};

// A top view of the test's own: a widget in the test layer.
class TestTopView : public UITopViewHost {
public:
    explicit TestTopView(UIWidget* top) : m_top(top) {}
    void addToTopView(UIWidget* widget) override { m_top->addChild(widget); }

private:
    UIWidget* m_top;
};

}  // namespace

TEST_F(Helpers, CountdownLabelShowsHoursPastADayAndCallsItsHandlerAtZero) {
    // 3661 s is 1 h 1 min 1 s; 360000 s is 100 h, so hours are not wrapped at 24, and negative
    // times are shown as zero.
    EXPECT_EQ("01:01:01", uiFormatCountdown(3661));
    EXPECT_EQ("100:00:00", uiFormatCountdown(360000));
    EXPECT_EQ("00:00:00", uiFormatCountdown(-5));

    LuaHandlers lua;
    UICDLabel* label = UICDLabel::create();
    UIWidget* host = box("host", 100, 100, 80, 40);
    host->setWidgetZOrder(4);
    layer->addWidget(host);
    label->attachToWidget(host);
    EXPECT_EQ(host, label->getWidgetParent());
    // The label is centred on its 80 x 40 host, at (40, 20), and stacked one above it: z-order 4 +
    // 1 = 5.
    EXPECT_EQ(CCPoint(40, 20), label->getPosition());
    EXPECT_EQ(5, label->getWidgetZOrder());
    // Attaching to null keeps the current parent.
    label->attachToWidget(nullptr);
    EXPECT_EQ(host, label->getWidgetParent());

    label->setTime(3661);
    EXPECT_STREQ("01:01:01", label->getStringValue());
    label->setTime(2);
    label->registerTimeoutHandler(lua.handler("timeout"));
    EXPECT_TRUE(label->getUpdateEnable());
    // 0.6 s is less than a second, so the time stays at 2; the second 0.6 s brings the total to
    // 1.2 s and the count to 1.
    layer->update(0.6f);
    EXPECT_EQ(2, label->getCurrentTime());
    layer->update(0.6f);
    EXPECT_STREQ("00:00:01", label->getStringValue());
    layer->update(3.f);   // one second at most per frame
    EXPECT_EQ(0, label->getCurrentTime());
    EXPECT_FALSE(label->isVisible());
    // Once the count is at zero and the label hidden, this frame runs the timeout handler exactly
    // once.
    layer->update(5.f);
    EXPECT_EQ((Log{"timeout"}), lua.calls());
    // Setting a new time makes the hidden label visible again.
    label->setTime(1);
    EXPECT_TRUE(label->isVisible());

    // Unregistering gives back the one handler that registerTimeoutHandler held.
    const int before = lua.liveHandlers();
    label->unregisterTimeoutHandler();
    EXPECT_EQ(before - 1, lua.liveHandlers());
}

TEST_F(Helpers, CountdownNodeStepsEachSecondAfterAFirstSecondAndCompletesAfterZero) {
    Calls* calls = new Calls(&log);
    UIWidget* host = box("host", 100, 100, 80, 40);
    layer->addWidget(host);
    // Without a widget to attach to, no countdown node is made.
    EXPECT_EQ(nullptr, CCDTimeUtil::CreateMe(5, nullptr, calls, callfunc_selector(Calls::done)));
    CCDTimeUtil* util = CCDTimeUtil::CreateMe(2, host, calls, callfunc_selector(Calls::done));
    ASSERT_NE(nullptr, util);
    EXPECT_EQ(host->getValidNode(), util->getParent());
    EXPECT_EQ(host, util->getLabel()->getWidgetParent());
    EXPECT_EQ(18, util->getLabel()->getFontSize());
    EXPECT_STREQ("00:00:02", util->getLabel()->getStringValue());
    EXPECT_TRUE(util->isCounting()) << "entered with its widget";

    run(1.f);   // the first delay
    EXPECT_EQ(2, util->getCDTime());
    // The first step comes a little after the first delay, so 1.05 s rather than 1 s is needed to
    // see 1.
    run(1.05f);
    EXPECT_STREQ("00:00:01", util->getLabel()->getStringValue());
    run(1.f);
    EXPECT_STREQ("00:00:00", util->getLabel()->getStringValue());
    EXPECT_TRUE(log.empty());
    // Reaching zero does not complete; the completion needs one more full second after zero, and
    // 1.1 s gives it a margin.
    run(1.1f);
    EXPECT_EQ((Log{"done"}), log) << "the first full second after zero";
    EXPECT_FALSE(util->isCounting());

    util->SetCDTime(3661);
    EXPECT_STREQ("01:01:01", util->getLabel()->getStringValue());
    EXPECT_TRUE(util->isCounting());
    util->onExit();
    EXPECT_FALSE(util->isCounting());
    util->destroy();
    // destroy removes both the node and its label from the host.
    EXPECT_EQ(0u, host->getChildren()->count());
    calls->release();
}

TEST_F(Helpers, NumberEditorStepsOnceAndRepeatsEveryTenthWhileHeld) {
    LuaHandlers lua;
    CNumEditorAct* editor = CNumEditorAct::getInst();
    UIWidget* minus = box("minus", 0, 0, 10, 10);
    UIWidget* plus = box("plus", 20, 0, 10, 10);
    layer->addWidget(minus);
    layer->addWidget(plus);
    CCEditBox* number = numberBox("9");
    number->retain();

    // 9 + 1 reaches the maximum of 10, so plus is disabled.
    editor->numAddOnce(minus, number, plus, 10);
    EXPECT_STREQ("10", number->getText());
    EXPECT_FALSE(plus->isActive());
    minus->disable();
    // Already at the maximum, the text stays 10, but the opposite button is still enabled.
    editor->numAddOnce(minus, number, plus, 10);
    EXPECT_STREQ("10", number->getText());
    EXPECT_TRUE(minus->isActive()) << "enabled even when nothing changes";
    number->setText("1");
    // At the minimum of 1 nothing changes, and plus is enabled again.
    editor->numDecOnce(minus, number, plus, 1);
    EXPECT_STREQ("1", number->getText());
    EXPECT_TRUE(plus->isActive());
    number->setText("-1");
    editor->numAddOnce(minus, number, plus, 10);
    EXPECT_STREQ("-1", number->getText()) << "a box reading -1 is left alone";
    // Null widgets and box are passed only to show that the call returns.
    editor->numAddOnce(nullptr, nullptr, nullptr, 10);

    // Holding plus from 3 with max 5.
    Calls* calls = new Calls(&log);
    number->setText("3");
    editor->registerScriptNumAddHandler(lua.handler("add"));
    // Holding plus from 3 toward a maximum of 5: after the settle frame each 0.1 s tick adds one
    // step, and each step calls both the completion target and the Lua "add" handler.
    editor->numAdd(minus, number, plus, 5, calls, callfunc_selector(Calls::done));
    EXPECT_EQ(CNumEditorAct::kAdding, editor->getMode());
    settle();
    tick(0.1f);
    EXPECT_STREQ("4", number->getText());
    EXPECT_EQ((Log{"done"}), log);
    EXPECT_EQ((Log{"add"}), lua.calls());
    tick(0.1f);
    EXPECT_STREQ("5", number->getText());
    // Reaching 5 ends the hold on its own: plus is disabled, the mode returns to idle, and the Lua
    // handler is released.
    EXPECT_FALSE(plus->isActive());
    EXPECT_EQ(CNumEditorAct::kIdle, editor->getMode());
    EXPECT_EQ((Log{"done", "done"}), log) << "the completion calls at the limit";
    EXPECT_EQ((Log{"add", "add"}), lua.calls());
    EXPECT_EQ(0, lua.liveHandlers()) << "a hold's end releases the handlers";
    tick(0.1f);
    EXPECT_STREQ("5", number->getText()) << "ticks ended";

    // Holding minus: steps follow the time held, and stop() ends it.
    log.clear();
    // Holding minus from 5 toward a minimum of 0 enables plus at once.
    editor->numDec(minus, number, plus, 0, calls, callfunc_selector(Calls::done));
    EXPECT_TRUE(plus->isActive());
    settle();
    tick(0.1f);
    tick(0.1f);
    // Two ticks take 5 to 4 and then to 3.
    EXPECT_STREQ("3", number->getText());
    editor->stop();
    tick(0.1f);
    EXPECT_STREQ("3", number->getText());
    // Two completions from the steps and a third from stop().
    EXPECT_EQ((Log{"done", "done", "done"}), log);

    // At the limit already: the button is disabled and nothing runs.
    number->setText("0");
    // Starting at the minimum disables minus and never enters a hold mode.
    editor->numDec(minus, number, plus, 0, calls, callfunc_selector(Calls::done));
    EXPECT_FALSE(minus->isActive());
    EXPECT_EQ(CNumEditorAct::kIdle, editor->getMode());
    number->release();
    calls->release();
}

TEST_F(Helpers, LoadingIndicatorHoldsOneLockPerPlayAndShowsAfterASecond) {
    CCTouchDispatcher* touches = dispatcher();
    CLoadingAction* loading = CLoadingAction::getInst();
    UIWidget* top = box("top", 0, 0, 0, 0, false);
    layer->addWidget(top);
    TestTopView host(top);
    uiSetTopViewHost(&host);

    // Answered within half a second: nothing shown, the lock given back.
    loading->playAction(true);
    EXPECT_EQ(1, touches->getDispatchLockCount());
    EXPECT_FALSE(touches->isDispatchEvents());
    settle();
    run(0.5f);
    EXPECT_EQ(nullptr, loading->getOverlay());
    // Stopping before the one-second delay gives back the lock and cancels the pending overlay.
    loading->stopAction();
    EXPECT_EQ(0, touches->getDispatchLockCount());
    EXPECT_TRUE(touches->isDispatchEvents());
    run(1.f);
    EXPECT_EQ(nullptr, loading->getOverlay()) << "the creation was cancelled";

    // Two overlapping requests: shown after a second, touches back only
    // after the second stop.
    LoadingAct::Start(true);
    settle();
    run(0.5f);
    // The second start restarts the delay: at 0.5 + 0.75 s only 0.75 s have passed since it, and
    // 0.3 s later 1.05 s have, so the overlay appears.
    LoadingAct::Start(true);
    settle();
    run(0.75f);
    EXPECT_EQ(nullptr, loading->getOverlay()) << "the second play starts the second over";
    run(0.3f);
    ASSERT_NE(nullptr, loading->getOverlay());
    EXPECT_EQ(top, loading->getOverlay()->getWidgetParent());
    ASSERT_NE(nullptr, loading->getSpinner());
    EXPECT_FLOAT_EQ(0.3f, loading->getSpinner()->getScale());
    EXPECT_STREQ(CLoadingAction::kSpinnerImage, loading->getSpinner()->getTextureFile());
    const float angle = loading->getSpinner()->getRotation();
    run(0.25f);
    // 90 degrees in 0.25 s is 360 degrees a second.
    EXPECT_NEAR(90, loading->getSpinner()->getRotation() - angle, 1) << "a turn a second";
    // Each Start holds its own lock, so the first Halt removes the overlay but leaves one lock,
    // and the second Halt gives it back.
    LoadingAct::Halt();
    EXPECT_EQ(1, touches->getDispatchLockCount());
    EXPECT_FALSE(touches->isDispatchEvents());
    EXPECT_EQ(nullptr, loading->getOverlay());
    EXPECT_EQ(0u, top->getChildren()->count());
    LoadingAct::Halt();
    EXPECT_EQ(0, touches->getDispatchLockCount());
    EXPECT_TRUE(touches->isDispatchEvents());

    // Not delayed: on the next tick. With the default top view the overlay
    // is made (and logged) but joins nothing.
    uiSetTopViewHost(nullptr);
    testsupport::LogCapture capture;
    // With false there is no one-second delay, so the overlay is made on the next tick.
    loading->playAction(false);
    settle();
    tick(0.02f);
    ASSERT_NE(nullptr, loading->getOverlay());
    EXPECT_EQ(nullptr, loading->getOverlay()->getWidgetParent());
    EXPECT_TRUE(capture.contains("top view: loading not shown"));
    loading->stopAction();
    EXPECT_EQ(0, touches->getDispatchLockCount());
}

TEST_F(Helpers, NotificationHelperHandsTextsAndTimesToTheService) {
    struct Recording : UINoticeService {
        Log log;
        void registerNotificationByTitle(const std::string& title, const std::string& body, int time) override {
            log.push_back(title + "|" + body + "|" + std::to_string(time));
        }
        void cancellAllNotifications() override { log.push_back("cancel"); }
    } service;
    uiSetNoticeService(&service);
    CNotificationHelper* helper = CNotificationHelper::sharedHelper();
    EXPECT_EQ(helper, CNotificationHelper::sharedHelper());
    // The id is not passed to the service: only title, body and time are recorded.
    helper->registerNotification(7, "title", "body", 1700000100);
    // Null title and body reach the service as empty strings, hence "||1".
    helper->registerNotification(8, nullptr, nullptr, 1);
    helper->cancelAllNotifications();
    EXPECT_EQ((Log{"title|body|1700000100", "||1", "cancel"}), service.log);
    uiSetNoticeService(nullptr);
    testsupport::LogCapture capture;
    // With no service installed, the call logs a line instead of forwarding.
    helper->cancelAllNotifications();
    EXPECT_TRUE(capture.contains("no platform service installed"));
}
