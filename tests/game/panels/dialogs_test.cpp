// The message box, the toasts and the sounds on the panel fixtures, the stub
// script tree, a recording sound output and a stepped clock.
#include <SDL_mixer.h>

#include <cstdlib>
#include <set>

#include "AppExit.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "SimpleAudioEngine.h"
#include "core/services/MessageBox.h"
#include "core/services/Toast.h"
#include "net/MessageMgr.h"
#include "panel_test_support.h"
#include "panels/CMessageBox.h"
#include "panels/CPrompt.h"
#include "widgets/UIButton.h"
#include "widgets/UIButtonSound.h"
#include "widgets/UILabel.h"
#include "widgets/UITextArea.h"

using namespace paneltest;

namespace {

// Writes "<what> <argument>" when OK calls it, and whether the box was gone.
class Target : public CCObject {
public:
    // Records the argument together with whether the box is still open, read from either the
    // singleton's panel or the shown "CMsgBox" widget, so a test can tell if OK ran before or
    // after the box closed.
    void onOk(void* argument) {
        calls.push_back(std::string(static_cast<const char*>(argument)) +
                        (CMessageBox::GetInst()->getPanel() || CUIManager::GetInstance()->shownWidget("CMsgBox")
                             ? " while the box is shown"
                             : " after the box is gone"));
    }
    Log calls;
};

// The member pointer is cast to the selector type that the message box stores and later calls.
const MessageBox::SEL_MessageBoxOk kOnOk = (MessageBox::SEL_MessageBoxOk)(&Target::onOk);

class MessageBoxTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The rows are tab-separated id and file; the tap test below expects these two files to
        // play.
        useSoundTable("100\t\tbutton.ogg\n110\t\tclose.ogg\n");
    }
    void TearDown() override {
        // The box is a singleton, so a box a test leaves open would otherwise carry into the next
        // test.
        box()->Hide();
        PanelTest::TearDown();
    }
    static CMessageBox* box() { return CMessageBox::GetInst(); }
    // One finger down and up at a point in GL coordinates.
    static void tap(CCPoint at) {
        CCTouch* touch = new CCTouch();
        // Touch info is in screen coordinates, with y measured down from the top, so the GL y is
        // flipped: with a window 640 high, GL y 100 becomes 540.
        touch->setTouchInfo(0, at.x, CCDirector::sharedDirector()->getWinSize().height - at.y);
        CCSet set;
        set.addObject(touch);
        CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
        dispatcher->touches(&set, nullptr, CCTOUCHBEGAN);
        dispatcher->touches(&set, nullptr, CCTOUCHENDED);
        // Drops the reference that new took.
        touch->release();
    }
    // The world position of the widget's local origin, which the test taps.
    static CCPoint onScreen(UIWidget* widget) { return widget->getContainerNode()->convertToWorldSpace(CCPointZero); }

    Target target;
};

TEST_F(MessageBoxTest, ModesPlaceTheButtons) {
    struct Row {
        int mode;
        bool ok;
        CCPoint okAt;
        bool cancel;
        CCPoint cancelAt;
    };
    // Mode 2 shows both buttons, OK on the right and cancel on the left; modes 1 and 0 show a
    // single button centred at x 0.
    const Row rows[] = {
        {2, true, CCPoint(129, -107), true, CCPoint(-127, -107)},
        {1, false, CCPoint(), true, CCPoint(0, -107)},
        {0, true, CCPoint(0, -107), false, CCPoint()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        box()->Open(row.mode, "Buy it?");
        CMsgBox* panel = box()->getPanel();
        ASSERT_NE(nullptr, panel);
        EXPECT_EQ(row.ok, panel->getOkButton()->isVisible());
        EXPECT_EQ(row.cancel, panel->getCancelButton()->isVisible());
        if (row.ok) {
            EXPECT_EQ(row.okAt, panel->getOkButton()->getPosition());
        }
        if (row.cancel) {
            EXPECT_EQ(row.cancelAt, panel->getCancelButton()->getPosition());
        }
        EXPECT_STREQ("Buy it?", static_cast<UITextArea*>(panel->GetChilderByName("text_1_tx"))->getStringValue());
        EXPECT_FALSE(panel->GetChilderByName("text_2_tx")->isVisible());
        EXPECT_TRUE(panel->GetChilderByName("Panel")->isTouchEnable());
        EXPECT_EQ(99999, panel->GetRawPanel()->getWidgetZOrder());
        EXPECT_EQ(panel->GetRawPanel(), manager()->shownWidget("CMsgBox"));
        box()->Hide();
        EXPECT_EQ(nullptr, box()->getPanel());
    }
    EXPECT_EQ(0u, stubs().count("closePlayerGuidePanelAPI")) << "the box never closes the guide";

    // Neither call leaves a box open: mode 3 and a null text are both refused.
    box()->Open(3, "nothing");
    box()->Open(0, nullptr);
    EXPECT_EQ(nullptr, box()->getPanel());
    EXPECT_EQ(nullptr, manager()->shownWidget("CMsgBox"));
}

TEST_F(MessageBoxTest, OkCallsOnceAfterTheBoxIsGoneAndCancelNever) {
    char argument[] = "bought";
    // Used to check that the box retains the target while it holds the callback and releases it on
    // every way out.
    const unsigned int references = target.retainCount();
    box()->Open(2, "Buy it?", &target, kOnOk, argument);
    EXPECT_GT(target.retainCount(), references) << "kept alive while stored";
    box()->getPanel()->_OnClickOK(nullptr);
    // OK closes the box first and only then calls the target.
    EXPECT_EQ(Log{"bought after the box is gone"}, target.calls);
    EXPECT_EQ(references, target.retainCount());

    box()->Open(2, "Buy it?", &target, kOnOk, argument);
    // Cancel releases the target without calling it, so the call count stays at 1.
    box()->getPanel()->_OnClickCancel(nullptr);
    EXPECT_EQ(1u, target.calls.size());
    EXPECT_EQ(references, target.retainCount());

    // A plain notice opened over a question takes the question's callback away.
    box()->Open(2, "Buy it?", &target, kOnOk, argument);
    // Opening a notice over the question releases the question's target, and OK on the notice
    // calls nothing.
    box()->Open(0, "Not enough gold");
    EXPECT_EQ(references, target.retainCount());
    box()->getPanel()->_OnClickOK(nullptr);
    EXPECT_EQ(1u, target.calls.size());
}

TEST_F(MessageBoxTest, PressingTheButtonsOnScreenSoundsAndAnswers) {
    char argument[] = "tapped";
    box()->Open(2, "Buy it?", &target, kOnOk, argument);
    // The taps go through the touch dispatcher, so the buttons' own hit tests and sounds run.
    tap(onScreen(box()->getPanel()->getCancelButton()));
    EXPECT_EQ(nullptr, box()->getPanel());
    box()->Open(2, "Buy it?", &target, kOnOk, argument);
    tap(onScreen(box()->getPanel()->getOkButton()));
    // The OK callback is checked only after this 1/16 s step.
    step(0.0625f);
    EXPECT_EQ(Log{"tapped after the box is gone"}, target.calls);
    // Cancel played close.ogg and OK played button.ogg, in tap order.
    EXPECT_EQ((Log{"effect Music/close.ogg", "effect Music/button.ogg"}), sound.log);
}

TEST_F(MessageBoxTest, ScriptHandlersRunOnOkAndAreAlwaysReleased) {
    // Each handler made by the fixture counts as live until released; each path must bring the
    // count back to this number.
    const int before = liveHandlers();
    box()->Open2(2, "Leave?", handler("ok"), "a", "b");
    box()->getPanel()->_OnClickOK(nullptr);
    EXPECT_EQ(1u, stubs().count("ok"));
    EXPECT_EQ(before, liveHandlers());

    box()->Open2(2, "Leave?", handler("cancelled"), "a", "b");
    box()->getPanel()->_OnClickCancel(nullptr);
    box()->Open2(2, "Leave?", handler("replaced"), "a", "b");
    // The plain notice replaces the "replaced" handler, and Hide then releases the "hidden" one.
    box()->Open2(0, "Left", handler("hidden"), "", "");
    box()->Hide();
    box()->Open2(7, "bad mode", handler("refused"), "", "");
    EXPECT_EQ(nullptr, box()->getPanel());
    EXPECT_EQ(before, liveHandlers()) << "cancel, replacement, Hide and a refused open release the handler";
    for (const char* name : {"cancelled", "replaced", "hidden", "refused"}) EXPECT_EQ(0u, stubs().count(name));
}

TEST_F(MessageBoxTest, TheRequestLayerSessionEndGoesThroughTheOneExitAfterOk) {
    // The request layer's message box is the same singleton as the panel box.
    ASSERT_EQ(static_cast<MessageBox*>(box()), GetMessageBox());
    int status = 0;
    // The final exit is redirected into status so that OK does not end the test process; it is
    // reset to nullptr at the end.
    AppExit::setFinalExit([&](int s) { status = s; });
    // What the request layer opens on a day change or a reply of code 4.
    GetMessageBox()->open(0, "Log in again", CMessageMgr::GetInst(),
                          (MessageBox::SEL_MessageBoxOk)(&CMessageMgr::onAccountOffLine), nullptr);
    EXPECT_EQ(0, status) << "nothing ends before the player's OK";
    box()->getPanel()->_OnClickOK(nullptr);
    EXPECT_EQ(AppExit::kExitStatus, status);
    AppExit::setFinalExit(nullptr);
}

class PromptTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        useSoundTable("135\t\tprompt.ogg\n136\t\tprompt_red.ogg\n");
    }
    static CPrompt* prompt() { return CPrompt::GetInst(); }
    // "<text> (x, y) r,g,b" of each toast on the top view.
    static Log toasts() {
        Log out;
        UIWidget* top = manager()->getTopView();
        if (!top) return out;
        for (CCObject* o : top->getChildren()->items()) {
            UIWidget* toast = static_cast<UIWidget*>(o);
            UILabel* label = static_cast<UILabel*>(toast->getChildByName("prompt_txt_tx"));
            // The label's text colour, red in the low byte.
            const uint32_t c = label->getTextColor();
            char text[160];
            std::snprintf(text, sizeof(text), "%s (%g, %g) %d,%d,%d", label->getStringValue(), toast->getPosition().x,
                          toast->getPosition().y, (int)(c & 0xFF), (int)(c >> 8 & 0xFF), (int)(c >> 16 & 0xFF));
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(PromptTest, ToastsStackUpwardRiseAndGo) {
    prompt()->AddPromt("one");
    prompt()->AddPromt("two");
    // A null text still makes a toast, shown with an empty text.
    prompt()->AddPromt(nullptr);
    prompt()->ShowPanel(GK_WHITE);
    // The strip is 360 x 44: toasts at (-180, i x (22 + 10)).
    EXPECT_EQ((Log{"one (-180, 0) 255,255,255", "two (-180, 32) 255,255,255", " (-180, 64) 255,255,255"}), toasts());
    EXPECT_EQ(Log{"effect Music/prompt.ogg"}, sound.log);
    EXPECT_TRUE(prompt()->pendingTexts().empty());
    // After 0.75 s each toast has risen 45 points.
    step(0.75f);
    EXPECT_EQ((Log{"one (-180, 45) 255,255,255", "two (-180, 77) 255,255,255", " (-180, 109) 255,255,255"}),
              toasts());
    step(0.75f);
    EXPECT_TRUE(toasts().empty()) << "removed when the rise ends";

    prompt()->ShowPanel(GK_RED);
    EXPECT_EQ((Log{"effect Music/prompt.ogg", "effect Music/prompt_red.ogg"}), sound.log) << "even with nothing to show";
    EXPECT_TRUE(toasts().empty());
    // The toast seam of the request layer.
    GetToast()->show("refused", GK_RED);
    EXPECT_EQ(Log{"refused (-180, 0) 230,45,40"}, toasts());
}

TEST_F(PromptTest, ColouredToastsStackDownwardInTextOrderWithTheirFirstColour) {
    // "b" comes twice: only one toast is built, with the colour of its first entry, and toasts are
    // ordered by text, stacking downward 32 points apart.
    prompt()->AddPromtWithColor("b", ccc3(230, 45, 40));
    prompt()->AddPromtWithColor("a", ccc3(0, 200, 0));
    prompt()->AddPromtWithColor("b", ccc3(255, 255, 255));
    prompt()->ShowPanelEx();
    EXPECT_EQ((Log{"a (-180, 0) 0,200,0", "b (-180, -32) 230,45,40"}), toasts());
    EXPECT_TRUE(sound.log.empty());
    EXPECT_EQ(0u, prompt()->pendingColouredCount());
}

TEST_F(PromptTest, AToastThatCannotBeBuiltKeepsTheTextsForTheNextShow) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::vector<std::string> paths = files->getSearchPaths();
    // Points the search paths at the test's own directory, so the toast layout cannot be found and
    // ShowPanel fails.
    files->setSearchPaths({dir.path() + "/"});
    prompt()->AddPromt("kept");
    prompt()->ShowPanel(GK_WHITE);
    EXPECT_EQ(Log{"kept"}, prompt()->pendingTexts());
    EXPECT_TRUE(toasts().empty());
    // Restoring the paths lets the next ShowPanel build the kept text.
    files->setSearchPaths(paths);
    prompt()->ShowPanel(GK_WHITE);
    EXPECT_EQ(Log{"kept (-180, 0) 255,255,255"}, toasts());
}

TEST_F(PanelTest, MusicIsNotRestartedAndEffectsFollowTheSoundTable) {
    // The row for id 3 still plays hit.ogg, so the text after the carriage return is not part of
    // the file name.
    useSoundTable("1\t\tcity.ogg\n2\t\tbattle.ogg\n3\t\thit.ogg\rjunk\n");
    CSoundMgr* mgr = CSoundMgr::GetInst();
    mgr->PlayGameBGM(static_cast<E_BGM_TYPE>(1));
    // The same music again logs nothing new, and id 99, which has no row, leaves music 1 as
    // current.
    mgr->PlayGameBGM(static_cast<E_BGM_TYPE>(1));
    mgr->PlayGameBGM(static_cast<E_BGM_TYPE>(99));
    EXPECT_EQ(1, mgr->currentMusicId()) << "an id without a row plays nothing";
    mgr->PlayGameBGM(static_cast<E_BGM_TYPE>(2));
    // After a stop the same id plays again.
    mgr->StopGameBGM();
    mgr->PlayGameBGM(static_cast<E_BGM_TYPE>(2));
    mgr->PlayGameSound(static_cast<E_BGM_TYPE>(3));
    // Id 98 has no row, so no effect is logged.
    mgr->PlayGameSound(static_cast<E_BGM_TYPE>(98));
    EXPECT_EQ((Log{"music Music/city.ogg loop", "music Music/battle.ogg loop", "stop music",
                   "music Music/battle.ogg loop", "effect Music/hit.ogg"}),
              sound.log);
    EXPECT_EQ(static_cast<UIButtonSoundPlayer*>(mgr), GetButtonSoundPlayer());
}

// The volumes reach the mixer of the audio device (the dummy driver).
TEST_F(PanelTest, VolumesReachTheMixer) {
    // A null output sends sound to the audio engine, so the mixer's volumes can be read back.
    SetSoundOutput(nullptr);   // the audio engine itself
    ASSERT_TRUE(CocosDenshion::SimpleAudioEngine::sharedEngine()->hasDevice()) << "SDL_AUDIODRIVER=dummy opens a device";
    CSoundMgr* mgr = CSoundMgr::GetInst();
    mgr->setBGMVolume(0.25f);
    mgr->setSoundVolume(0.5f);
    // SDL_mixer's volumes run from 0 to MIX_MAX_VOLUME (128): 0.25 gives 32, and passing -1 reads
    // the volume without changing it.
    EXPECT_EQ(MIX_MAX_VOLUME / 4, Mix_VolumeMusic(-1));
    EXPECT_EQ(MIX_MAX_VOLUME / 2, Mix_Volume(0, -1)) << "every channel";
    EXPECT_FLOAT_EQ(0.25f, mgr->getBGMVolume());
}

TEST_F(PanelTest, DelayedSoundsFollowTheClockWhileTheQueueIsActive) {
    Snd::activateSndEffect();
    // A 0.5 s delay has not yet played at 0.4375 s and plays on the step that reaches 0.5 s; the
    // zero-delay sound plays first.
    Snd::playSound(0.5f, "later.wav");
    Snd::playSound(0.f, "now.wav");
    step(0.4375f);
    EXPECT_EQ(Log{"effect Music/Snd/now.wav"}, sound.log);
    step(0.0625f);
    EXPECT_EQ((Log{"effect Music/Snd/now.wav", "effect Music/Snd/later.wav"}), sound.log);

    sound.log.clear();
    Snd::deactivateSndEffect();
    // Queued while the queue is inactive, it plays nothing through a whole second of steps.
    Snd::playSound(0.25f, "waits.wav");
    step(1.f);
    EXPECT_TRUE(sound.log.empty()) << "inactive";
    Snd::activateSndEffect();
    // The queued sound plays within 1/32 s once the queue is active again.
    step(0.03125f);   // a new timer's first tick only starts it
    EXPECT_EQ(Log{"effect Music/Snd/waits.wav"}, sound.log);

    Snd::playSound(0.25f, "dropped.wav");
    // Deactivating drops a sound still waiting, so reactivating does not bring it back.
    Snd::deactivateSndEffect();
    Snd::activateSndEffect();
    step(1.f);
    EXPECT_EQ(Log{"effect Music/Snd/waits.wav"}, sound.log);
}

TEST_F(PanelTest, VariantNamesPickANumberedFileOrPlayNothing) {
    // "*3=" picks one of hit_1 to hit_3, and over many plays every one.
    srand(7);
    std::set<std::string> picked;
    for (int i = 0; i < 200; ++i) picked.insert(Snd::effectPathOf("*3=hit_%d.wav"));
    EXPECT_EQ((std::set<std::string>{"Music/Snd/hit_1.wav", "Music/Snd/hit_2.wav", "Music/Snd/hit_3.wav"}), picked);
    EXPECT_EQ("Music/Snd/one01.ogg", Snd::effectPathOf("*1=one%02d.ogg"));
    EXPECT_EQ("Music/Snd/plain.wav", Snd::effectPathOf("plain.wav"));
    EXPECT_EQ("Music/Snd/100%.wav", Snd::effectPathOf("100%.wav")) << "a plain name is not a pattern";
    // Each of these seven malformed patterns gives an empty path, and _playEffect plays nothing
    // and logs "not a variant name" once for each, hence the count of 7.
    for (const std::string& bad : {std::string("*3=hit_%s.wav"), std::string("*3=a%d%d"), std::string("*0=x%d"),
                                   std::string("*x=%d"), std::string("*3"), std::string("*3=%n"),
                                   std::string("*2=") + std::string(300, 'a') + "%d"}) {
        EXPECT_EQ("", Snd::effectPathOf(bad)) << bad;
        Snd::_playEffect(bad);
    }
    EXPECT_TRUE(sound.log.empty());
    EXPECT_EQ(7u, capture.count("not a variant name"));
}

}  // namespace
