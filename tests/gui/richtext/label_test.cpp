// The HTML label: relayout rules, atlases, span runs and opacity after a
// draw, and taps on links and buttons through the director's touch
// dispatcher.
#include "CCLayer.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "CCScriptSupport.h"
#include "CCTextureAtlas.h"
#include "CCTouchDelegateProtocol.h"
#include "CCTouchDispatcher.h"
#include "rich_test_support.h"

using namespace richtest;

namespace {

// Shared by all listeners of a test and outliving them, so the count of destroyed listeners can
// still be read after the label has deleted them.
struct Heard {
    std::vector<std::string> events;
    int deleted = 0;
};

class Listener : public IRichEventHandler {
public:
    Listener(Heard* heard, const char* name) : m_heard(heard), m_name(name) {}
    ~Listener() override { ++m_heard->deleted; }
    void onClick(IRichNode*, IRichElement*, int id) override {
        m_heard->events.push_back(m_name + " click " + std::to_string(id));
        // Runs after the click is recorded, so a listener can change the label in the middle of a
        // dispatch.
        if (onClickDo) onClickDo();
    }
    void onMoved(IRichNode*, IRichElement*, int id, const CCPoint& location, const CCPoint& delta) override {
        // Location and delta are truncated to whole pixels in the recorded text.
        m_heard->events.push_back(m_name + " move " + std::to_string(id) + " at " + std::to_string((int)location.x) +
                                  "," + std::to_string((int)location.y) + " by " + std::to_string((int)delta.x) +
                                  "," + std::to_string((int)delta.y));
    }
    std::function<void()> onClickDo;

private:
    Heard* m_heard;
    std::string m_name;
};

// Claims every touch below the label (priority 10), to see what passes.
class Beneath : public CCLayer {
public:
    int began = 0;
    // Claims every touch it is offered and counts them, so a touch the label did not swallow shows
    // up in began.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        ++began;
        return true;
    }
};

}  // namespace

class RichLabel : public ::testing::Test {
protected:
    void SetUp() override {
        // Registers the fixed face under kFixed and a variant with ascent 20 under "fixed-flat",
        // which the atlas and alias tests switch to.
        texttest::fixedFont(kFixed);
        texttest::FixedMetrics flat;
        flat.ascent = 20;
        texttest::fixedFont("fixed-flat", flat);
        CCDirector::sharedDirector();
        beneath = new Beneath();
        beneath->init();
        // Priority 10 with swallowing on: it gets only the touches the label does not claim.
        dispatcher()->addTargetedDelegate(beneath, 10, true);
    }
    void TearDown() override {
        if (label) {
            // onExit comes before release because a running label takes part in touch dispatch, as
            // HiddenOrStoppedLabelsDoNotSwallowTaps shows.
            label->onExit();
            label->release();
        }
        dispatcher()->removeDelegate(beneath);
        beneath->release();
        if (m_touch) m_touch->release();
        CCPoolManager::sharedPoolManager()->pop();
        CCDirector::purgeSharedDirector();
        CCPoolManager::sharedPoolManager()->pop();
    }
    // A running label at (100, 100) on the fixed face, drawn once.
    void make(const char* text, short width = 0) {
        label = CCHTMLLabel::createWithString(text, CCSize(width, 0), kFixed);
        label->retain();
        label->setPosition(CCPoint(100, 100));
        // onEnter makes the label take part in touch dispatch; the draw builds the atlases and the
        // overlay that the tests read right after make.
        label->onEnter();
        label->getRichNode()->draw();
    }
    CCTouchDispatcher* dispatcher() { return CCDirector::sharedDirector()->getTouchDispatcher(); }
    void send(unsigned int phase, float x, float y) {
        // A new touch is made only when a gesture begins, so the moves and end of one gesture
        // reach the dispatcher as the same touch.
        if (phase == CCTOUCHBEGAN) {
            if (m_touch) m_touch->release();
            m_touch = new CCTouch();
        }
        const float height = CCDirector::sharedDirector()->getWinSize().height;
        // Tests give y upward from the bottom, and the window height flips it to the top-down y
        // that setTouchInfo takes.
        m_touch->setTouchInfo(0, x, height - y);
        CCSet set;
        set.addObject(m_touch);
        dispatcher()->touches(&set, nullptr, phase);
    }
    void tap(float x, float y) {
        send(CCTOUCHBEGAN, x, y);
        send(CCTOUCHENDED, x, y);
    }
    CCRichOverlay* overlay() { return label->getRichNode()->getOverlay(); }

    CCHTMLLabel* label = nullptr;
    Beneath* beneath = nullptr;
    Heard heard;

private:
    CCTouch* m_touch = nullptr;
};

// Two lines 20 high, 3 apart: "link btn" at world y 123..143 ("link" x 100..143,
// a blank 144..154, "btn" 155..187) and a paragraph with "deep" at y 100..120.
const char* kLinks = "<a id='5' href='h'>link</a> <button id='6' value='v'>btn</button><p><a id='7'>deep</a></p>";

TEST_F(RichLabel, TapsOnLinksReachEveryListenerInKeyOrder) {
    make(kLinks);
    int keys[2];
    // Registered in reverse: keys[1] first, then keys[0].
    label->registerListener(&keys[1], new Listener(&heard, "second"));
    label->registerListener(&keys[0], new Listener(&heard, "first"));
    EXPECT_EQ(3u, overlay()->getTouchableCount());
    tap(110, 133);
    // "first", under keys[0], is told first although it was registered second, so the order
    // follows the keys and not the order of registration.
    EXPECT_EQ((std::vector<std::string>{"first click 5", "second click 5"}), heard.events);
    heard.events.clear();
    // (170, 130) lies in "btn", x 155..187, y 123..143.
    tap(170, 130);
    EXPECT_EQ((std::vector<std::string>{"first click 6", "second click 6"}), heard.events) << "buttons too";
    heard.events.clear();
    tap(110, 110);
    EXPECT_EQ((std::vector<std::string>{"first click 7", "second click 7"}), heard.events)
        << "a link inside a paragraph is hit where it is drawn";
    // Every tap landed on an element, so none reached the layer below.
    EXPECT_EQ(0, beneath->began);
}

TEST_F(RichLabel, TouchesOffTheLinksPassThrough) {
    make(kLinks);
    label->registerListener(this, new Listener(&heard, "l"));
    tap(149, 133);   // the blank between the links
    tap(90, 133);    // left of the text
    tap(110, 150);   // above it
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(3, beneath->began) << "not claimed: the touches reach the handler below";
}

TEST_F(RichLabel, LiftingOffTheLinkClicksNothingAndMovesAreReported) {
    make(kLinks);
    label->registerListener(this, new Listener(&heard, "l"));
    send(CCTOUCHBEGAN, 110, 133);
    send(CCTOUCHMOVED, 115, 135);
    send(CCTOUCHMOVED, 200, 170);
    send(CCTOUCHENDED, 200, 170);
    // Moves are reported against the link touched at the start even off it, and each delta is from
    // the previous point: 115 - 110 = 5, 135 - 133 = 2, then 200 - 115 = 85, 170 - 135 = 35.
    EXPECT_EQ((std::vector<std::string>{"l move 5 at 115,135 by 5,2", "l move 5 at 200,170 by 85,35"}), heard.events);
    // Ending the touch off the link clicks nothing and clears the touched element.
    EXPECT_EQ(nullptr, overlay()->getTouchedElement());
    heard.events.clear();
    send(CCTOUCHBEGAN, 110, 133);
    // A cancelled touch clears the touched element without a click.
    send(CCTOUCHCANCELLED, 110, 133);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(nullptr, overlay()->getTouchedElement());
}

TEST_F(RichLabel, HiddenOrStoppedLabelsDoNotSwallowTaps) {
    make(kLinks);
    label->registerListener(this, new Listener(&heard, "l"));
    label->setVisible(false);
    tap(110, 133);
    label->setVisible(true);
    label->onExit();
    tap(110, 133);
    label->onEnter();
    EXPECT_TRUE(heard.events.empty());
    // One tap while hidden and one while stopped, both passed to the layer below.
    EXPECT_EQ(2, beneath->began);
    tap(110, 133);
    EXPECT_EQ(1u, heard.events.size());
}

TEST_F(RichLabel, ListenersAreOwnedAndNotLeaked) {
    make(kLinks);
    int key;
    label->registerListener(&key, new Listener(&heard, "first"));
    label->registerListener(&key, new Listener(&heard, "second"));
    // A second listener registered under a key already in use is deleted on the spot, and the
    // first is kept.
    EXPECT_EQ(1, heard.deleted) << "the second handler under a known key is deleted at once";
    tap(110, 133);
    EXPECT_EQ((std::vector<std::string>{"first click 5"}), heard.events) << "the first stays";
    label->removeListener(&key);
    EXPECT_EQ(2, heard.deleted);
    // Removing a key that is no longer registered deletes nothing more.
    label->removeListener(&key);
    label->registerListener(&key, new Listener(&heard, "third"));
    label->onExit();
    label->release();
    label = nullptr;
    // The pool pop lets the released label actually go, and with it the third listener.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(3, heard.deleted) << "the label's handlers go with it";
}

TEST_F(RichLabel, AListenerMayChangeTheLabelWhileTold) {
    make(kLinks);
    int keys[2];
    Listener* first = new Listener(&heard, "first");
    first->onClickDo = [this, &keys] {
        label->removeListener(&keys[1]);
        label->setString("gone");
    };
    label->registerListener(&keys[0], first);
    label->registerListener(&keys[1], new Listener(&heard, "second"));
    tap(110, 133);
    // The removal inside the first listener's click keeps the second from being told.
    EXPECT_EQ((std::vector<std::string>{"first click 5"}), heard.events);
    // "gone" has no links, so the new text leaves nothing touchable.
    EXPECT_EQ(0u, overlay()->getTouchableCount());
}

TEST_F(RichLabel, SettersRelayoutOnlyOnChange) {
    make("abc", 100);
    CCRichNode* node = label->getRichNode();
    const unsigned int layouts = node->getLayoutCount();
    label->setDefaultColor(0xFF00FF00);
    label->setDefaultColor(0xFF00FF00);
    // A setter relayouts only when the value changes, so the second call with the same colour adds
    // nothing.
    EXPECT_EQ(layouts + 1, node->getLayoutCount()) << "the same colour twice relayouts once";
    label->setPreferredSize(RSize{100, 0});
    label->setDefaultSpacing(1);
    label->setDefaultPadding(0);
    label->setDefaultAlignment(e_align_left);
    label->setDefaultWrapline(true);
    label->setPlainMode(false);
    // Each setter here is given the value the label already has, so none of them relayouts.
    EXPECT_EQ(layouts + 1, node->getLayoutCount());
    // The alias is copied: the same buffer changed in place is a change.
    char alias[16] = "fixed-20";
    // The buffer holds the alias the label already uses, so nothing changes.
    label->setDefaultFontAlias(alias);
    EXPECT_EQ(layouts + 1, node->getLayoutCount());
    std::snprintf(alias, sizeof alias, "fixed-flat");
    label->setDefaultFontAlias(alias);
    EXPECT_EQ(layouts + 2, node->getLayoutCount());
    // Overwriting the buffer afterwards does not change the label's alias, which shows the label
    // kept its own copy.
    std::snprintf(alias, sizeof alias, "dangling");
    EXPECT_STREQ("fixed-flat", label->getDefaultFontAlias());
    EXPECT_STREQ("fixed-flat", glyphs(node)[0]->getFontAlias());
}

TEST_F(RichLabel, OneAtlasPerTextureAndColour) {
    make("ab<font color='#ff0000'>cd</font><font face='fixed-flat'>ef</font>");
    const std::vector<CCRichAtlas*>& atlases = label->getRichNode()->getAtlases();
    // Atlases are kept per texture and colour: "ab" white on the fixed face, "cd" red on the same
    // texture, "ef" white on the flat face.
    ASSERT_EQ(3u, atlases.size()) << "white fixed, red fixed, white flat";
    EXPECT_EQ(2u, atlases[0]->getElements().size());
    EXPECT_EQ(atlases[0]->getTexture(), atlases[1]->getTexture()) << "same texture, other colour";
    EXPECT_NE(atlases[0]->getTexture(), atlases[2]->getTexture()) << "same colour, other font";
    EXPECT_EQ(255, atlases[1]->getColor().r);
    EXPECT_EQ(0, atlases[1]->getColor().g);
    label->getRichNode()->draw();
    EXPECT_EQ(3u, atlases.size()) << "a second frame adds nothing";
    EXPECT_EQ(2u, atlases[0]->getElements().size());
}

TEST_F(RichLabel, QuadsCoverTheGlyphsFromTheirTextureCells) {
    make("ab");
    CCRichAtlas* atlas = label->getRichNode()->getAtlases().at(0);
    // Builds the quads from the atlas's glyphs; quad 1 belongs to 'b'.
    atlas->updateAtlasValues();
    ASSERT_EQ(2u, atlas->getTextureAtlas()->getTotalQuads());
    const ccV3F_C4B_T2F_Quad& q = atlas->getTextureAtlas()->getQuads()[1];
    REleGlyph* b = glyphs(label->getRichNode())[1];
    EXPECT_FLOAT_EQ(b->getGlobalPosition().x, q.tl.vertices.x);
    EXPECT_FLOAT_EQ(b->getGlobalPosition().y, q.tl.vertices.y);
    EXPECT_FLOAT_EQ(q.tl.vertices.y - 21, q.bl.vertices.y) << "the glyph's cell less one pixel: 22 - 1";
    EXPECT_FLOAT_EQ(q.tl.vertices.x + 11, q.tr.vertices.x);
    const RRect& t = b->getTexture()->rect;
    // Texture coordinates are the cell rectangle divided by the 256 px texture size; the bottom
    // edge's v uses y + h.
    EXPECT_FLOAT_EQ(t.x / 256.f, q.tl.texCoords.u);
    EXPECT_FLOAT_EQ((t.y + t.h) / 256.f, q.bl.texCoords.v);
}

TEST_F(RichLabel, AFadedLabelFadesAllItsText) {
    make("a<font color='#ff000080'>b</font>");
    const std::vector<CCRichAtlas*>& atlases = label->getRichNode()->getAtlases();
    ASSERT_EQ(2u, atlases.size());
    // The markup colour's alpha, 0x80, becomes that atlas's opacity.
    EXPECT_EQ(0x80, atlases[1]->getOpacity()) << "the markup's alpha";
    label->updateDisplayedOpacity(128);
    label->getRichNode()->draw();
    // Displayed opacity replaces each atlas's opacity instead of multiplying it: 128 rather than
    // 0x80 * 128 / 255, and at 255 the markup alpha is gone too.
    for (CCRichAtlas* a : atlases) EXPECT_EQ(128, a->getOpacity());
    label->updateDisplayedOpacity(255);
    label->getRichNode()->draw();
    for (CCRichAtlas* a : atlases) EXPECT_EQ(255, a->getOpacity());
    label->updateDisplayedOpacity(100);
    label->appendString("<font color='#00ff00'>c</font>");
    label->getRichNode()->draw();
    EXPECT_EQ(3u, atlases.size());
    // The atlas made for appended text takes the label's displayed opacity of 100 as well.
    for (CCRichAtlas* a : atlases) EXPECT_EQ(100, a->getOpacity()) << "appended text fades too";
}

TEST_F(RichLabel, UnderlinesFollowRunsOfOneLineFontAndColour) {
    make("<u>ab<font color='#ff0000'>cd</font></u><u>e<font color='#00ff00'>f</font></u>");
    std::vector<REleHTMLU*> spans = all<REleHTMLU>(label->getRichNode());
    ASSERT_EQ(2u, spans.size());
    const std::vector<REleSolidPolygon*>& a = spans[0]->getUnderlines();
    ASSERT_EQ(2u, a.size()) << "a colour change in the middle: two underlines";
    EXPECT_EQ(0, a[0]->getLocalPosition().x);
    // 21 px wide, from 'a''s left edge to 'b''s right edge.
    EXPECT_EQ(21, a[0]->getMetrics()->rect.w) << "from a's left to b's right";
    EXPECT_EQ(2, a[0]->getMetrics()->rect.h) << "20 / 20 + 1 thick";
    EXPECT_EQ(-20, a[0]->getLocalPosition().y) << "just below the lowest glyph bottom";
    EXPECT_EQ(0xFFFFFFFFu, a[0]->getColor());
    EXPECT_EQ(0xFF0000FFu, a[1]->getColor());
    // The second span splits at its colour change, white 'e' and green 'f', so it also has two
    // underlines.
    EXPECT_EQ(2u, spans[1]->getUnderlines().size()) << "the span's last glyph forms its own run";
    int underlines = 0;
    // Boxes drawn at z 0 are counted as the underlines: two spans with two each makes four.
    for (const Box& b : drawnBoxes(label->getRichNode())) underlines += b.z == 0;
    EXPECT_EQ(4, underlines);
    EXPECT_EQ(2u, spans[0]->getHitRects().size()) << "hit rectangles exist without a background";
}
