// A long Latin message in a text area of the message box's size (480
// wide, 26-pixel outlined font, centred lines), drawn into the offscreen
// window: every line must end at a blank or after a dash, and each line's
// ink, read back from the frame, must run from its first letter to the end
// of its last word and stay inside the area. The frame is saved as
// gui_wrapped_message.png in the working folder.
#include <algorithm>
#include <map>

#include "pixel_support.h"
#include "CCFileUtils.h"
#include "richtext/CCHTMLLabel.h"
#include "richtext/REleDrawables.h"
#include "test_support.h"
#include "widgets/UILayer.h"
#include "widgets/UITextArea.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

void collectGlyphs(IRichElement* e, std::vector<REleGlyph*>& out) {
    if (REleGlyph* g = dynamic_cast<REleGlyph*>(e)) out.push_back(g);
    if (element_list_t* children = e->getChildren())
        for (IRichElement* c : *children) collectGlyphs(c, out);
}

bool blank(REleGlyph* g) { return g->getCharCode() == ' '; }

}  // namespace

TEST(RichTextPixels, AWrappedMessageSplitsNoWord) {
    guitest::OffscreenWindow window;
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SOURCE_DIR "/resources");

    const char* text =
        "The content of this update is not ready yet. Collect more gold, upgrade your city and come back "
        "to fight again: a well-prepared army wins.";
    const float left = 328, bottom = 250, width = 480;
    CCScene* scene = CCScene::create();
    UILayer* ui = UILayer::create();
    scene->addChild(ui);
    UITextArea* area = UITextArea::create();
    area->setFontSize(26);
    area->setTextAreaSize(CCSize(width, 170));
    area->setTextHorizontalAlignment(kCCTextAlignmentCenter);
    area->setText(text);
    area->setAnchorPoint(CCPoint(0, 0));
    area->setPosition(CCPoint(left, bottom));
    ui->addWidget(area);
    scene->onEnter();
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save("gui_wrapped_message.png"));

    CCRichNode* node = dynamic_cast<CCHTMLLabel*>(area->getValidNode())->getRichNode();
    std::vector<REleGlyph*> glyphs;
    for (IRichElement* e : node->getElements()) collectGlyphs(e, glyphs);
    ASSERT_EQ(std::string(text).size(), glyphs.size());
    std::map<int, std::vector<REleGlyph*>, std::greater<int>> lines;   // by local y, top line first
    for (REleGlyph* g : glyphs) lines[g->getLocalPosition().y].push_back(g);
    ASSERT_GE(lines.size(), 3u) << "the message wraps";

    auto ink = [&window](int x, int y) {
        const guitest::Rgb c = window.at(x, y);
        return c.r + c.g + c.b > 40;
    };
    size_t line = 0;
    for (const auto& entry : lines) {
        const std::vector<REleGlyph*>& g = entry.second;
        SCOPED_TRACE("line " + std::to_string(line));
        if (++line < lines.size()) {
            const unsigned short last = g.back()->getCharCode();
            EXPECT_TRUE(last == ' ' || last == '-') << "the line ends inside a word, at '" << (char)last << "'";
        }
        // The line's letters (blanks that end it take no room) in window pixels.
        float x0 = 1e9f, x1 = -1e9f, top = -1e9f, low = 1e9f;
        for (REleGlyph* e : g) {
            if (blank(e)) continue;
            const RPos p = e->getGlobalPosition();
            const RRect& r = e->getMetrics()->rect;
            const CCPoint tl = node->convertToWorldSpace(CCPoint(p.x, p.y));
            x0 = std::min(x0, tl.x);
            x1 = std::max(x1, tl.x + r.w);
            top = std::max(top, tl.y);
            low = std::min(low, tl.y - r.h);
        }
        // Ink in the middle rows of the line (clear of its neighbours' outlines).
        int inkLeft = 100000, inkRight = -1;
        for (int y = (int)low + 5; y < (int)top - 5; ++y)
            for (int x = 0; x < 1136; ++x)
                if (ink(x, y)) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        ASSERT_GE(inkRight, 0) << "the line is drawn";
        EXPECT_NEAR(x0, inkLeft, 4) << "ink starts at the first letter";
        EXPECT_NEAR(x1, inkRight, 4) << "ink ends with the last word";
        EXPECT_GE(inkLeft, left - 2) << "inside the area";
        EXPECT_LE(inkRight, left + width + 2) << "inside the area";
    }
    scene->onExit();
    scene->cleanup();
}
