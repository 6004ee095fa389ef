// Edit boxes on the SDL view: a tap opens the input, SDL text events type
// into the focused box, backspace and enter edit and end it, and every
// step reaches the delegate and the script handler in order. Also the
// password dots, the limits, and a screen of the engine's new drawing
// (gradient, edit boxes, quartar bar) saved as a PNG and checked.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine_test_helpers.h"
#include "CCDirectorCaller.h"
#include "CCEditBox.h"
#include "CCEditBoxImplDesktop.h"
#include "CCFrameCapture.h"
#include "CCIMEDispatcher.h"
#include "CCScale9Sprite.h"
#include "cocos2d.h"
#include "test_support.h"

USING_NS_CC;
USING_NS_CC_EXT;
using enginetest::FakeScriptEngine;
using enginetest::Log;

namespace {

// The dot expected for each hidden character in password fields. Tests build expectations by
// repeating it.
const char kDot[] = "\xE2\x97\x8F";

// One pixel's colour channels read from a captured frame, with alpha left out.
struct Px {
    int r, g, b;
};

// Delegate that appends each callback as a line to a shared log it does not own, so a test can
// compare the whole sequence and its order at once.
class Recorder : public CCEditBoxDelegate {
public:
    explicit Recorder(Log* log) : m_log(log) {}
    void editBoxEditingDidBegin(CCEditBox*) override { m_log->push_back("begin"); }
    void editBoxEditingDidEnd(CCEditBox*) override { m_log->push_back("end"); }
    void editBoxTextChanged(CCEditBox*, const std::string& text) override { m_log->push_back("changed " + text); }
    void editBoxReturn(CCEditBox*) override { m_log->push_back("return"); }

private:
    Log* m_log;
};

// Writes an RGBA picture as a PNG file.
void writePng(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
    CCImage image;
    // Raw data at 8 bits per component, so the vector must hold w * h * 4 bytes. A failed load or
    // save records a fatal failure and returns from this helper.
    ASSERT_TRUE(image.initWithImageData((void*)rgba.data(), (int)rgba.size(), CCImage::kFmtRawData, w, h, 8));
    ASSERT_TRUE(image.saveToFile(path.c_str(), false));
}

// A field background: a light frame around a dark inside.
std::vector<unsigned char> frame(int w, int h) {
    std::vector<unsigned char> px((size_t)w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The border is two pixels wide on each side, so a 24 x 24 picture keeps a 20 x 20
            // dark inside.
            const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            unsigned char* p = &px[((size_t)y * w + x) * 4];
            p[0] = edge ? 200 : 36;
            p[1] = edge ? 200 : 38;
            p[2] = edge ? 210 : 52;
            p[3] = 255;
        }
    }
    return px;
}

// Each test gets a fresh director driven by a stepped clock and a 1136 x 640 design screen. A
// temporary folder holding field.png is the only search path, and a fake script engine records
// handler events into scriptLog.
class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both are shared singletons. TearDown detaches the view and purges the director so the
        // next test starts over.
        view = CCEGLView::sharedOpenGLView();
        director = CCDirector::sharedDirector();
        // The director reads its time from now, so frames advance only through step.
        director->setClock([this] { return now; });
        director->setOpenGLView(view);
        view->setDesignResolutionSize(1136, 640, kResolutionExactFit);
        files = CCFileUtils::sharedFileUtils();
        savedPaths = files->getSearchPaths();
        // Only the temporary folder is searched, and cached lookups are purged so no earlier path
        // is reused.
        files->setSearchPaths({dir.path() + "/"});
        files->purgeCachedEntries();
        writePng(dir.path() + "/field.png", 24, 24, frame(24, 24));
        // The manager takes the fake engine, and TearDown removes it again.
        CCScriptEngineManager::sharedManager()->setScriptEngine(new FakeScriptEngine(&scriptLog));
        scene = CCScene::create();
        director->runWithScene(scene);
        // One frame, so the scene run just above has entered before any test adds boxes.
        step();
    }
    void TearDown() override {
        CCScriptEngineManager::sharedManager()->removeScriptEngine();
        // One window and GL context for the whole program: the shader
        // programs made in it stay valid from test to test.
        director->setOpenGLView(nullptr);
        CCDirector::purgeSharedDirector();
        CCDirectorCaller::destroy();
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        // Restores the paths saved in SetUp and forgets lookups made against the temporary folder.
        files->setSearchPaths(savedPaths);
        files->purgeCachedEntries();
        CCPoolManager::sharedPoolManager()->pop();
    }

    CCEditBox* box(const CCPoint& at, const CCSize& size = CCSize(360, 60)) {
        // Each box uses the framed field.png as its nine-slice background and joins the running
        // scene. A failed create is reported, but the null pointer is still returned.
        CCEditBox* b = CCEditBox::create(size, CCScale9Sprite::create("field.png"));
        EXPECT_NE(nullptr, b);
        b->setPosition(at);
        scene->addChild(b);
        return b;
    }
    // Reaches the desktop implementation behind the box to inspect the shown text, caret,
    // placeholder and outline.
    static CCEditBoxImplDesktop* field(CCEditBox* b) { return static_cast<CCEditBoxImplDesktop*>(b->getEditBoxImpl()); }

    // One frame on the stepped clock.
    void step() {
        // About 0.022 seconds per frame.
        now += 1.0 / 46;
        director->mainLoop();
    }
    // Pushes SDL events and hands them to the view, as the shell's loop does.
    void send(std::vector<SDL_Event> events) {
        // All events are queued first and then drained. They reach the view in the given order
        // before send returns, so checks right after a send see their effects.
        for (SDL_Event& e : events) SDL_PushEvent(&e);
        SDL_Event e;
        while (SDL_PollEvent(&e)) view->handleEvent(e);
    }
    // Builds a left-button event at a design point. Only the type, button, x and y are set.
    static SDL_Event mouse(Uint32 type, const CCPoint& design) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = (int)design.x;
        // Design y grows upwards and SDL's grows downwards, so design y 100 becomes window y 540.
        // x passes through unchanged, as for a window the size of the 1136 x 640 design.
        e.button.y = 640 - (int)design.y;
        return e;
    }
    // A press and a release at the same point, delivered in one send.
    void tap(const CCPoint& design) { send({mouse(SDL_MOUSEBUTTONDOWN, design), mouse(SDL_MOUSEBUTTONUP, design)}); }
    static SDL_Event text(const char* s) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_TEXTINPUT;
        // The event was zeroed, so copying at most one byte less than the buffer leaves a
        // terminator.
        strncpy(e.text.text, s, sizeof(e.text.text) - 1);
        return e;
    }
    static SDL_Event key(SDL_Keycode sym) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        // Only the key symbol and the pressed state are set, with no modifiers.
        e.key.keysym.sym = sym;
        return e;
    }

    // Temporary folder for the generated images. Its path is also the search path.
    testsupport::TempDir dir;
    CCEGLView* view = nullptr;
    CCDirector* director = nullptr;
    CCFileUtils* files = nullptr;
    std::vector<std::string> savedPaths;
    CCScene* scene = nullptr;
    double now = 1.0;
    Log log;
    Log scriptLog;
};

}  // namespace

TEST_F(EditBoxTest, TypingIntoTheFocusedBoxRaisesEveryEventInOrder) {
    // Centred on screen. At 360 x 60 it spans x 388 to 748 and y 290 to 350.
    CCEditBox* b = box(CCPoint(568, 320));
    Recorder recorder(&log);
    b->setDelegate(&recorder);
    b->registerScriptEditBoxHandler(7);
    step();

    send({text("x")});   // nobody is typing yet
    EXPECT_STREQ("", b->getText());
    tap(CCPoint(300, 100));   // beside the box
    EXPECT_FALSE(b->isEditing());
    tap(CCPoint(568, 320));
    ASSERT_TRUE(b->isEditing());
    EXPECT_TRUE(view->isIMEKeyboardOpen());
    // Backspace removes only the last character typed, o. Return then ends editing. Each accepted
    // edit is reported with the whole text so far.
    send({text("h"), text("\xC3\xA9"), text("l"), text("l"), text("o"), key(SDLK_BACKSPACE), key(SDLK_RETURN)});

    EXPECT_STREQ("h\xC3\xA9ll", b->getText());
    EXPECT_FALSE(b->isEditing());
    EXPECT_FALSE(view->isIMEKeyboardOpen());
    // Return ends editing before it is reported, so the delegate sees end and then return.
    EXPECT_EQ((Log{"begin", "changed h", "changed h\xC3\xA9", "changed h\xC3\xA9l", "changed h\xC3\xA9ll",
                   "changed h\xC3\xA9llo", "changed h\xC3\xA9ll", "end", "return"}),
              log);
    const std::string e = "event 7 ";
    // The script handler gets one changed event per accepted edit, six here, in the same places as
    // the delegate's. Its events name the box type rather than the text.
    EXPECT_EQ((Log{e + "began CCEditBox", e + "changed CCEditBox", e + "changed CCEditBox", e + "changed CCEditBox",
                   e + "changed CCEditBox", e + "changed CCEditBox", e + "changed CCEditBox", e + "ended CCEditBox",
                   e + "return CCEditBox"}),
              scriptLog);

    // A handler replaced is released; the box's destructor releases the last.
    scriptLog.clear();
    b->registerScriptEditBoxHandler(8);
    b->removeFromParent();
    // The pop drains the autoreleased box, so its destructor has run before the check.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ((Log{"remove 7", "remove 8"}), scriptLog);
}

TEST_F(EditBoxTest, PasswordDotsPlaceholderLimitsAndTheEndsOfEditing) {
    CCEditBox* secret = box(CCPoint(568, 420));
    secret->setInputFlag(kEditBoxInputFlagPassword);
    secret->setPlaceHolder("password");
    // With no text, the placeholder shows.
    EXPECT_TRUE(field(secret)->isPlaceholderShown());
    secret->setText("h\xC3\xA9!");
    // The text has four bytes but three dots are expected, so dots count characters rather than
    // bytes.
    EXPECT_EQ(std::string(kDot) + kDot + kDot, field(secret)->getShownText()) << "one dot per character";
    EXPECT_FALSE(field(secret)->isPlaceholderShown());
    // getText still returns the real text. Only the shown text is hidden.
    EXPECT_STREQ("h\xC3\xA9!", secret->getText());
    secret->setText("");
    EXPECT_TRUE(field(secret)->isPlaceholderShown());

    CCEditBox* digits = box(CCPoint(568, 220));
    digits->setInputMode(kEditBoxInputModePhoneNumber);
    digits->setMaxLength(4);
    Recorder recorder(&log);
    digits->setDelegate(&recorder);
    step();

    tap(CCPoint(568, 220));
    // The caret shows while the box is being edited.
    EXPECT_TRUE(field(digits)->isCaretShown());
    // The phone pad refuses a and accepts +3. After 12+3 the four-character limit drops 45 and 6,
    // so only two changes are reported.
    send({text("12"), text("a"), text("+3"), text("45"), text("6")});
    EXPECT_STREQ("12+3", digits->getText()) << "letters refused by the pad, then the limit of 4";
    // Tapping the other box ends this one's editing first.
    tap(CCPoint(568, 420));
    EXPECT_FALSE(digits->isEditing());
    EXPECT_TRUE(secret->isEditing());
    EXPECT_FALSE(field(digits)->isCaretShown());
    // secret was emptied above, so typing this three-byte piece leaves a single dot.
    send({text("\xE4\xB8\xAD")});
    EXPECT_EQ(kDot, std::string(field(secret)->getShownText()));
    send({key(SDLK_ESCAPE)});   // escape ends editing, not the scene
    EXPECT_FALSE(secret->isEditing());
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
    // Tapping the other box ended the digits box's editing with end and then return, as Return
    // does. secret has no delegate, so its editing adds nothing here.
    EXPECT_EQ((Log{"begin", "changed 12", "changed 12+3", "end", "return"}), log);

    // Leaving the scene while editing ends it too.
    log.clear();
    tap(CCPoint(568, 220));
    digits->removeFromParent();
    // Removing a box while it is being edited reports end and return and closes the keyboard.
    EXPECT_EQ((Log{"begin", "end", "return"}), log);
    EXPECT_FALSE(view->isIMEKeyboardOpen());

    // A delegate that lets the box go on the first change: the box lives
    // until the keystroke is handled, ends its editing and is gone.
    struct Dropper : Recorder {
        using Recorder::Recorder;
        // Removes the box inside the callback. The log below shows that the second keystroke never
        // reaches it and that editing still ends with end and return.
        void editBoxTextChanged(CCEditBox* b, const std::string& text) override {
            Recorder::editBoxTextChanged(b, text);
            b->removeFromParent();
        }
    } dropper(&log);
    CCEditBox* doomed = box(CCPoint(568, 100));
    doomed->setDelegate(&dropper);
    step();
    log.clear();
    tap(CCPoint(568, 100));
    // b arrives after the box has gone and produces no change.
    send({text("a"), text("b")});
    EXPECT_EQ((Log{"begin", "changed a", "end", "return"}), log);
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
}

TEST_F(EditBoxTest, ScreenWithGradientEditBoxesAndQuartarBar) {
    // Needs a ready GL view, and passes on the view's failure reason when there is none.
    CLIENT_REQUIRE_GL(view->isOpenGLReady(), view->getFailureReason());
    CCLayerGradient* background = CCLayerGradient::create(ccc4(40, 70, 150, 255), ccc4(8, 10, 30, 255));
    scene->addChild(background, -1);

    CCLabelTTF* title = CCLabelTTF::create("Edit boxes, gradient, quartar bar", "", 30);
    title->setPosition(CCPoint(568, 590));
    scene->addChild(title);
    const char* captions[] = {"Name", "Password", "Note"};
    for (int i = 0; i < 3; ++i) {
        CCLabelTTF* caption = CCLabelTTF::create(captions[i], "", 24);
        caption->setAnchorPoint(CCPoint(1, 0.5f));
        // Captions are right-aligned at x 190, one per row 100 points apart (460, 360, 260),
        // matching the y of the boxes below.
        caption->setPosition(CCPoint(190, 460 - 100 * i));
        scene->addChild(caption);
    }
    CCEditBox* name = box(CCPoint(400, 460));
    CCEditBox* password = box(CCPoint(400, 360));
    password->setInputFlag(kEditBoxInputFlagPassword);
    password->setText("secret");
    CCEditBox* note = box(CCPoint(400, 260));
    note->setPlaceHolder("placeholder text");
    step();
    tap(CCPoint(400, 460));
    // Types into name, which keeps focus, so the capture shows text and a caret.
    send({text("H\xC3\xA9llo w\xC3\xB6rld \xE4\xB8\xAD\xE6\x96\x87")});

    // The quartar bar at 50 % over a picture: orange with a white frame.
    std::vector<unsigned char> picture((size_t)300 * 200 * 4);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            unsigned char* p = &picture[((size_t)y * 300 + x) * 4];
            // A six-pixel white border around an orange inside. The sampled points sit 30 pixels
            // in, past the border, so they expect the inside colour.
            const bool edge = x < 6 || y < 6 || x >= 294 || y >= 194;
            p[0] = 255;
            p[1] = edge ? 255 : 150;
            p[2] = edge ? 255 : 30;
            p[3] = 255;
        }
    }
    writePng(dir.path() + "/picture.png", 300, 200, picture);
    CCProgressTimer* bar = CCProgressTimer::create(CCSprite::create("picture.png"));
    ASSERT_NE(nullptr, bar);
    // Midpoint at the centre with both change rates at 1, so the bar grows along both axes from
    // the middle.
    bar->setType(kCCProgressTimerTypeQuartarBar);
    bar->setMidpoint(CCPoint(0.5f, 0.5f));
    bar->setBarChangeRate(CCPoint(1, 1));
    bar->setPercentage(50);
    bar->setPosition(CCPoint(880, 320));
    scene->addChild(bar);

    CCImage* shot = nullptr;
    // Runs at the end of the drawn frame. Pending GL work is flushed before the frame is read
    // back, and any earlier capture is released, so only the last image is kept.
    CCDirector::s_endFrameHook = [&shot] {
        ccGLFlushPending();
        CC_SAFE_RELEASE(shot);
        shot = ccCaptureFrame();
    };
    step();
    // Puts back a hook that only flushes, so later frames stop capturing.
    CCDirector::s_endFrameHook = [] { ccGLFlushPending(); };
    ASSERT_NE(nullptr, shot);
    ASSERT_EQ(1136, shot->getWidth());
    ASSERT_EQ(640, shot->getHeight());
    const std::string path = "engine_edit_box_screen.png";
    EXPECT_TRUE(shot->saveToFile(path.c_str(), false)) << path;

    // Pixels, top row first: x, y from the top left.
    auto at = [&](int x, int y) {
        // Rows of 1136 RGBA pixels, four bytes each.
        const unsigned char* p = shot->getData() + ((size_t)y * 1136 + x) * 4;
        return Px{p[0], p[1], p[2]};
    };
    auto near = [](Px p, int r, int g, int b) {
        // Allows up to 8 of difference in each channel.
        return abs(p.r - r) <= 8 && abs(p.g - g) <= 8 && abs(p.b - b) <= 8;
    };
    EXPECT_TRUE(near(at(1130, 1), 40, 70, 150)) << "gradient top";
    EXPECT_TRUE(near(at(1130, 638), 8, 10, 30)) << "gradient bottom";
    // Bar: the corners (a quarter of each side) show the picture, the cross
    // between them the background.
    EXPECT_TRUE(near(at(880 - 150 + 30, 320 - 100 + 30), 255, 150, 30)) << "top-left corner";
    // The picture spans x 730 to 1030 and, from the top, y 220 to 420. This point and the one
    // above lie 30 pixels inside its top-left and bottom-right corners.
    EXPECT_TRUE(near(at(880 + 150 - 30, 320 + 100 - 30), 255, 150, 30)) << "bottom-right corner";
    EXPECT_FALSE(near(at(880, 320), 255, 150, 30)) << "centre open";
    EXPECT_FALSE(near(at(880 - 100, 320), 255, 150, 30)) << "left arm of the cross open";
    // The typed text is inked inside the name box (white on dark).
    int bright = 0;
    // Rows 165 to 194 from the top lie within 15 of the name box's centre line at design y 460. x
    // 230 to 559 lies inside the box, which spans 220 to 580.
    for (int y = 640 - 460 - 15; y < 640 - 460 + 15; ++y)
        for (int x = 230; x < 560; ++x) bright += at(x, y).r > 200 && at(x, y).g > 200 && at(x, y).b > 200;
    EXPECT_GT(bright, 100) << "typed text drawn";
    EXPECT_TRUE(field(name)->isCaretShown());
    EXPECT_TRUE(field(note)->isPlaceholderShown());
    // The last capture is owned here and is released once.
    shot->release();
}

TEST_F(EditBoxTest, IntegerTextReadsLeadingDigitsWithoutOverflow) {
    CCEditBox* b = box(CCPoint(568, 320));
    // Writes a negative value through the text and reads it back.
    b->setTextFromInt(-5);
    EXPECT_STREQ("-5", b->getText());
    EXPECT_EQ(-5, b->getTextFromInt());
    // Leading blanks and a plus sign are skipped, and digits stop at the first other character.
    // Values past the int range clamp to its ends, and a sign not directly followed by a digit
    // gives 0.
    const struct {
        const char* text;
        int value;
    } rows[] = {{"12ab", 12},           {"", 0},           {"abc", 0},          {"  +7x", 7},
                {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"-2147483648", -2147483647 - 1},
                {"0042", 42},           {"- 3", 0}};
    for (const auto& row : rows) {
        b->setText(row.text);
        EXPECT_EQ(row.value, b->getTextFromInt()) << '"' << row.text << '"';
    }
}

TEST_F(EditBoxTest, IdleTextIsOutlinedAlignedCutAndGivesWayToThePlaceholder) {
    CCEditBox* b = box(CCPoint(568, 320));   // 360 x 60: the text has 350 points
    b->setPlaceHolder("type here");
    CCEditBoxImplDesktop* f = field(b);
    EXPECT_TRUE(f->isPlaceholderShown());
    EXPECT_FALSE(f->isStrokeShown());

    b->setText("abc");
    EXPECT_TRUE(f->getTextLabel()->isVisible());
    EXPECT_FALSE(f->isPlaceholderShown());
    ASSERT_TRUE(f->isStrokeShown());
    // The outline is 2 points wider on each side, under the text.
    const CCSize text = f->getTextLabel()->getContentSize();
    // For a text w wide the outline is (int)(w + 4) wide, so a text 30.6 wide gets a 34-point
    // outline.
    EXPECT_FLOAT_EQ((int)(text.width + 4), f->getStroke()->getSprite()->getContentSize().width);
    EXPECT_EQ(100, f->getStroke()->getZOrder());
    EXPECT_EQ(101, f->getTextLabel()->getZOrder());
    // The outline is a child of the box itself, not of the label.
    EXPECT_EQ(b, f->getStroke()->getParent());

    // Alignments place the idle text in the box; editing is left-aligned
    // and plain.
    EXPECT_FLOAT_EQ(5, f->getTextLabel()->getPositionX());
    b->setHAlignment(kCCTextAlignmentCenter);
    EXPECT_FLOAT_EQ(5 + (350 - text.width) / 2, f->getTextLabel()->getPositionX());
    b->setHAlignment(kCCTextAlignmentRight);
    EXPECT_FLOAT_EQ(355 - text.width, f->getTextLabel()->getPositionX());
    b->setVAlignment(kCCVerticalTextAlignmentTop);
    // Vertical positions are the text's centre. Top keeps 6 points below the 60-point height, and
    // bottom keeps 6 points above 0.
    EXPECT_FLOAT_EQ(60 - 6 - text.height / 2, f->getTextLabel()->getPositionY());
    b->setVAlignment(kCCVerticalTextAlignmentBottom);
    EXPECT_FLOAT_EQ(6 + text.height / 2, f->getTextLabel()->getPositionY());
    b->setVAlignment(kCCVerticalTextAlignmentCenter);
    step();
    tap(CCPoint(568, 320));
    ASSERT_TRUE(b->isEditing());
    EXPECT_FLOAT_EQ(5, f->getTextLabel()->getPositionX());
    EXPECT_FALSE(f->isStrokeShown());
    send({key(SDLK_RETURN)});
    // After Return the stored right alignment applies again.
    EXPECT_FLOAT_EQ(355 - text.width, f->getTextLabel()->getPositionX());
    EXPECT_TRUE(f->isStrokeShown()) << "a new outline at the end of editing";

    // A password shows a dot per character; a long text is cut to the
    // box less 10 points.
    b->setInputFlag(kEditBoxInputFlagPassword);
    b->setText("abc");
    EXPECT_EQ(std::string(kDot) + kDot + kDot, f->getShownText());
    b->setInputFlag(kEditBoxInputFlagInitialCapsWord);
    // Setting another flag after password leaves secure on.
    EXPECT_TRUE(f->getFieldTraits().secure) << "each flag sets only its own setting";
    CCEditBox* plain = box(CCPoint(568, 120));
    plain->setText(std::string(200, 'W').c_str());
    // 200 W's would be wider than 350 points, so the label is cut to exactly 350 and stays at the
    // left inset.
    EXPECT_FLOAT_EQ(350, field(plain)->getTextLabel()->getContentSize().width);
    EXPECT_FLOAT_EQ(5, field(plain)->getTextLabel()->getPositionX());
    // With a 350-wide label, the outline formula gives at most 354.
    EXPECT_LE(field(plain)->getStroke()->getSprite()->getContentSize().width, 354);

    // An empty text: the placeholder, no text, no outline.
    b->setText("");
    EXPECT_TRUE(f->isPlaceholderShown());
    EXPECT_FALSE(f->getTextLabel()->isVisible());
    EXPECT_FALSE(f->isStrokeShown());
    // The outline is dropped, not merely hidden.
    EXPECT_EQ(nullptr, f->getStroke());

    // A preferred size sizes the field and its text again.
    b->setPreferredSize(CCSize(300, 90));
    // The preferred size becomes the box's content size.
    EXPECT_EQ(CCSize(300, 90), b->getContentSize());
    // With a height of 90, the text is expected at size 60.
    EXPECT_FLOAT_EQ(60, f->getTextLabel()->getFontSize());
}

TEST_F(EditBoxTest, KeyboardOverTheBoxMovesTheSceneAndTheBoxStaysHome) {
    CCEditBox* b = box(CCPoint(568, 100));   // bottom at 70
    EXPECT_EQ(CCPoint(568, 100), b->getHomePosition());
    b->setPosition(CCPoint(0, 0));
    b->setPosition(CCPoint(568, 100));
    EXPECT_EQ(CCPoint(568, 100), b->getHomePosition()) << "the first position other than (0, 0)";
    step();
    CCIMEKeyboardNotificationInfo info;
    // Keyboard rectangle from the bottom of the screen up to 200 points, shown over a quarter
    // second.
    info.end = CCRect(0, 0, 1136, 200);
    info.duration = 0.25f;

    // Not editing: the keyboard moves nothing up.
    CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
    // 20 frames at 1/46 s last about 0.43 s, longer than the 0.25 s animation, so any move would
    // have finished.
    for (int i = 0; i < 20; ++i) step();
    EXPECT_FLOAT_EQ(0, scene->getPositionY());

    tap(CCPoint(568, 100));
    ASSERT_TRUE(b->isEditing());
    CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
    // The box bottom is 70, and less 4 points that gives 66. The keyboard top of 200 minus 66 is
    // 134.
    EXPECT_FLOAT_EQ(200 - 66, b->getAdjustHeight()) << "keyboard top less the box bottom and 4 points";
    for (int i = 0; i < 20; ++i) step();
    EXPECT_FLOAT_EQ(134, scene->getPositionY());
    // The scene moves up instead of the box, whose own position stays at home.
    EXPECT_EQ(CCPoint(568, 100), b->getPosition());
    CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardWillHide(info);
    for (int i = 0; i < 20; ++i) step();
    EXPECT_FLOAT_EQ(0, scene->getPositionY());
    EXPECT_EQ(CCPoint(568, 100), b->getPosition());

    // A keyboard that does not reach the box moves nothing, also after one
    // that did.
    info.end = CCRect(0, 0, 1136, 20);
    CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
    for (int i = 0; i < 20; ++i) step();
    EXPECT_FLOAT_EQ(0, scene->getPositionY());
    EXPECT_FLOAT_EQ(0, b->getAdjustHeight());
}

TEST(EditBoxFieldTraits, ModesSelectThePhoneFieldsSettings) {
    // Expected values indexed by input mode 0 to 6. The test pins the mapping that keyboardTypeFor
    // returns for each mode.
    const int keyboards[] = {0, 7, 2, 5, 3, 8, 0};
    for (int mode = 0; mode <= 6; ++mode) {
        EXPECT_EQ(keyboards[mode], CCEditBoxFieldTraits::keyboardTypeFor((EditBoxInputMode)mode)) << mode;
    }
    const int keys[] = {0, 9, 7, 6, 1};
    for (int type = 0; type <= 4; ++type) {
        EXPECT_EQ(keys[type], CCEditBoxFieldTraits::returnKeyFor((KeyboardReturnType)type)) << type;
    }
    CCEditBoxFieldTraits traits;
    traits.applyInputFlag(kEditBoxInputFlagSensitive);
    // The sensitive flag sets autocorrection to 1 without making the field secure.
    EXPECT_EQ(1, traits.autocorrection);
    EXPECT_FALSE(traits.secure);
    const int caps[] = {1, 2, 3};
    // Flags 2, 3 and 4 set autocapitalization to 1, 2 and 3 in turn, each replacing the last.
    for (int flag = 2; flag <= 4; ++flag) {
        traits.applyInputFlag((EditBoxInputFlag)flag);
        EXPECT_EQ(caps[flag - 2], traits.autocapitalization);
    }
    traits.applyInputFlag(kEditBoxInputFlagPassword);
    EXPECT_TRUE(traits.secure);
}
