// The text widgets without a GL context: the label's rolling number, fonts
// shared per size, gravity and anchors, touch scale; the text area's
// alignment maps and colour; the char-map label's anchor and clone.
#include <cstring>

#include "CCFileUtils.h"
#include "CCImage.h"
#include "glyphs/FontFactory.h"
#include "glyphs/FontInfo.h"
#include "test_support.h"
#include "widget_test_support.h"
#include "widgets/UILabel.h"
#include "widgets/UILabelAtlas.h"
#include "widgets/UITextArea.h"

using namespace guitest;

namespace {

class TextWidgets : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SOURCE_DIR "/resources");
    }
};

// Pixels of the font's "H" whose fill is mostly red (the text colour
// baked into the font when it was made).
int reddishPixels(dfont::FontCatalog* font) {
    dfont::GlyphBitmap glyph;
    if (!font->info()->render_charcode('H', glyph) || !glyph.bitmap) return -1;
    int n = 0;
    for (int y = 0; y < glyph.bitmap->height(); ++y) {
        for (int x = 0; x < glyph.bitmap->width(); ++x) {
            const uint32_t u = glyph.bitmap->get_unit_at(x, y);
            const int r = u & 0xFF, g = (u >> 8) & 0xFF, a = u >> 24;
            n += a > 200 && r > 200 && g < 60;
        }
    }
    glyph.bitmap->release();
    return n;
}

}  // namespace

TEST_F(TextWidgets, RollingNumberRisesEndsOnTheTargetAndKeeps31BytesOfText) {
    UILabel* label = UILabel::create();
    layer->addWidget(label);
    label->runNumber(0, 100, 1.f, "x");
    EXPECT_TRUE(label->getUpdateEnable());
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        layer->update(0.25f);
        shown.push_back(label->getStringValue());
    }
    EXPECT_EQ((std::vector<std::string>{"25x", "50x", "75x", "100x"}), shown);
    EXPECT_FALSE(label->getUpdateEnable()) << "stops on the target";
    label->setText("kept");
    layer->update(0.25f);
    EXPECT_STREQ("kept", label->getStringValue());

    // No time: the target at the next update; a negative count goes down.
    label->runNumber(5, -3, 0.f, "");
    EXPECT_STREQ("kept", label->getStringValue());
    layer->update(0.02f);
    EXPECT_STREQ("-3", label->getStringValue());

    // The suffix keeps 31 bytes, and the number counts toward the 31 of
    // the text; a cut never splits a character.
    const std::string forty(40, 's');
    label->runNumber(7, 7, 0.f, forty.c_str());
    label->update(0.02f);
    EXPECT_EQ("7" + std::string(30, 's'), label->getStringValue());
    std::string accents;
    for (int i = 0; i < 20; ++i) accents += "\xC3\xA9";   // 40 bytes
    label->runNumber(100, 100, 0.f, accents.c_str());
    label->update(0.02f);
    std::string expected = "100";
    for (int i = 0; i < 14; ++i) expected += "\xC3\xA9";
    EXPECT_EQ(expected, label->getStringValue());
    EXPECT_EQ(31, label->getStringLength());

    // Values past the int range show its end, not an overflow.
    label->runNumber(0, 1e12f, 0.f, nullptr);
    label->update(0.02f);
    EXPECT_STREQ("2147483647", label->getStringValue());
}

TEST_F(TextWidgets, LabelsOfOneSizeShareTheFontOfTheFirstMaker) {
    UILabel* a = UILabel::create();
    UILabel* b = UILabel::create();
    EXPECT_EQ("font/main.ttf_20", a->getFontKey());
    EXPECT_STREQ("font/main.ttf_20", a->getRichLabel()->getDefaultFontAlias());
    EXPECT_EQ(a->getFontCatalog(), b->getFontCatalog());
    EXPECT_EQ(-3, a->getRichLabel()->getDefaultSpacing());

    // A colour reaches the text as its default colour (red in the low
    // byte), without making the font again.
    a->setColor(ccc3(255, 0, 0));
    EXPECT_EQ(0xFF0000FFu, a->getTextColor());
    EXPECT_EQ(0xFF0000FFu, a->getRichLabel()->getDefaultColor());
    EXPECT_EQ(b->getFontCatalog(), a->getFontCatalog());

    // A size change makes the font under the new key with the label's
    // colour; a second label of that size gets the same font, red, although
    // its own colour is white.
    a->setFontSize(31);
    b->setColor(ccc3(0, 0, 255));
    b->setFontSize(31);
    EXPECT_EQ("font/main.ttf_31", b->getFontKey());
    EXPECT_EQ(a->getFontCatalog(), b->getFontCatalog());
    EXPECT_GT(reddishPixels(b->getFontCatalog()), 5);
    UILabel* c = UILabel::create();
    EXPECT_EQ(0, reddishPixels(c->getFontCatalog())) << "size 20 was made white";

    // adaptSize takes the larger proportion, truncated.
    b->adaptSize(1.5f, 1.25f);
    EXPECT_EQ(46, b->getFontSize());
    EXPECT_EQ("font/main.ttf_46", b->getFontKey());
    b->setFontName("Arial");
    EXPECT_EQ("font/main.ttf_46", b->getFontKey());
    for (UIWidget* w : {a, b, c}) layer->addWidget(w);
}

TEST_F(TextWidgets, LabelGravityMovesOnlyTheTextAnchor) {
    UILabel* label = UILabel::create();
    layer->addWidget(label);
    EXPECT_EQ(CCPoint(0.5f, 0.5f), label->getRichLabel()->getAnchorPoint());
    const struct {
        int gravity;
        CCPoint anchor;
    } rows[] = {{LabelGravityLelf, {0, 0.5f}}, {LabelGravityRight, {1, 0.5f}}, {7, {1, 0.5f}},
                {LabelGravityNone, {1, 0.5f}}, {LabelGravityCenter, {0.5f, 0.5f}}};
    for (const auto& row : rows) {
        label->setGravity(row.gravity);
        EXPECT_EQ(row.anchor, label->getRichLabel()->getAnchorPoint()) << "gravity " << row.gravity;
        EXPECT_EQ(CCPoint(0.5f, 0.5f), label->getAnchorPoint()) << "the widget's own anchor stays";
        EXPECT_EQ(row.gravity, label->getGravity());
    }
    label->setAnchorPoint(CCPoint(0, 1));
    EXPECT_EQ(CCPoint(0, 1), label->getRichLabel()->getAnchorPoint());
    EXPECT_EQ(CCPoint(0, 1), label->getContainerNode()->getAnchorPoint());

    // Text: null is ignored, integers in decimal, lengths in bytes.
    label->setText("\xE4\xB8\xAD!");
    label->setText(nullptr);
    label->setText(nullptr, 3);
    EXPECT_STREQ("\xE4\xB8\xAD!", label->getStringValue());
    EXPECT_EQ(4, label->getStringLength());
    label->setTextFromInt(-2147483647 - 1);
    EXPECT_STREQ("-2147483648", label->getStringValue());
    EXPECT_EQ(label->getRichLabel(), label->getValidNode());

    // The clone copies size, text and touch scale.
    label->setFontSize(24);
    label->setTouchScaleChangeAble(true);
    UILabel* copy = static_cast<UILabel*>(label->clone());
    EXPECT_EQ(24, copy->getFontSize());
    EXPECT_STREQ("-2147483648", copy->getStringValue());
    EXPECT_TRUE(copy->getTouchScaleChangeAble());
    layer->addWidget(copy);
}

TEST_F(TextWidgets, TouchScaleGrowsThePressedLabelByAHalf) {
    UILabel* label = UILabel::create();
    label->setText("press");
    label->setPosition(CCPoint(300, 300));
    label->setTouchEnable(true);
    label->setScale(2.f);
    label->setTouchScaleChangeAble(true);
    layer->addWidget(label);
    const CCSize size = label->getContentSize();
    ASSERT_GT(size.width, 0);
    down({{0, 300, 300}});
    EXPECT_FLOAT_EQ(2.5f, label->getContainerNode()->getScale());
    up({{0, 300, 300}});
    EXPECT_FLOAT_EQ(2.f, label->getContainerNode()->getScale());
    label->setTouchScaleChangeAble(false);
    down({{0, 300, 300}});
    EXPECT_FLOAT_EQ(2.f, label->getContainerNode()->getScale());
    up({{0, 300, 300}});
}

TEST_F(TextWidgets, TextAreaMapsEngineAlignmentsToRichOnes) {
    UITextArea* area = UITextArea::create();
    layer->addWidget(area);
    EXPECT_EQ("font/main.ttf_18", area->getFontKey());
    CCRichNode* rich = area->getRichLabel()->getRichNode();
    const struct {
        int value;
        EAlignment horizontal, vertical;
    } rows[] = {{0, e_align_left, e_align_top},
                {1, e_align_center, e_align_middle},
                {2, e_align_right, e_align_bottom},
                {5, e_align_left, e_align_top},
                {-1, e_align_left, e_align_top}};
    for (const auto& row : rows) {
        area->setTextHorizontalAlignment(row.value);
        area->setTextVerticalAlignment(row.value);
        EXPECT_EQ(row.horizontal, area->getRichLabel()->getDefaultAlignment()) << row.value;
        EXPECT_EQ(row.vertical, rich->getVerticalAlignment()) << row.value;
    }

    area->setTextColor(1, 2, 3);
    EXPECT_EQ(0xFF030201u, area->getTextColor());
    EXPECT_EQ(0xFF030201u, area->getRichLabel()->getDefaultColor());
    area->setFontSize(22);
    area->adaptSize(1.f, 1.5f);
    EXPECT_FLOAT_EQ(33.f, area->getFontSize());
    EXPECT_EQ("font/main.ttf_33", area->getFontKey());
    area->setTextAreaSize(CCSize(120.7f, 40000.f));
    EXPECT_EQ(120, area->getRichLabel()->getPreferredSize().w);
    area->setText("line one<br/>line two");
    area->setText(nullptr);
    EXPECT_STREQ("line one<br/>line two", area->getStringValue());

    // The clone: size, text, wrap size; the rich alignment value (2,
    // centre) goes through the engine-value setters for both directions.
    area->setTextHorizontalAlignment(1);
    UITextArea* copy = static_cast<UITextArea*>(area->clone());
    EXPECT_FLOAT_EQ(33.f, copy->getFontSize());
    EXPECT_STREQ("line one<br/>line two", copy->getStringValue());
    EXPECT_EQ(120, copy->getRichLabel()->getPreferredSize().w);
    EXPECT_EQ(e_align_right, copy->getRichLabel()->getDefaultAlignment());
    EXPECT_EQ(e_align_bottom, copy->getRichLabel()->getRichNode()->getVerticalAlignment());
    layer->addWidget(copy);
}

TEST_F(TextWidgets, CharMapLabelSitsAQuarterLowerAndClonesItsProperties) {
    testsupport::TempDir dir;
    // Ten 8 x 12 digit tiles in one row.
    std::vector<unsigned char> px(80 * 12 * 4, 255);
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(px.data(), (int)px.size(), CCImage::kFmtRawData, 80, 12, 8));
    const std::string map = dir.path() + "/digits.png";
    ASSERT_TRUE(image.saveToFile(map.c_str(), false));

    UILabelAtlas* atlas = UILabelAtlas::create();
    layer->addWidget(atlas);
    atlas->setStringValue("12");   // before a map: nothing to show, no harm
    atlas->setProperty("305", map.c_str(), 8, 12, "0");
    EXPECT_STREQ("305", atlas->getStringValue());
    EXPECT_EQ(CCSize(24, 12), atlas->getValidNode()->getContentSize());
    atlas->setAnchorPoint(CCPoint(0.5f, 0.5f));
    EXPECT_EQ(CCPoint(0.5f, 0.5f), atlas->getAnchorPoint());
    EXPECT_EQ(CCPoint(0.5f, 0.25f), atlas->getValidNode()->getAnchorPoint());
    atlas->setStringValue("9");
    UILabelAtlas* copy = static_cast<UILabelAtlas*>(atlas->clone());
    EXPECT_STREQ("305", copy->getStringValue()) << "the clone takes the properties last given";
    layer->addWidget(copy);

    UILabelBMFont* bm = UILabelBMFont::create();
    layer->addWidget(bm);
    bm->setText(nullptr);
    bm->setAnchorPoint(CCPoint(0, 0));
    EXPECT_EQ(CCPoint(0, 0), bm->getValidNode()->getAnchorPoint());
}
