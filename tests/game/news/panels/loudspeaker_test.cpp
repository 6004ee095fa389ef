// The loudspeaker strip on a stepped clock: the window right of the
// sender, two crossings at 100 points per second with their pauses, then
// hidden; colours, the word filter, texts shown as text, a new line
// restarting the run, and the city handing its lines over.
#include <cmath>

#include "city/MainScenePanel.h"
#include "news/LoudSpeakerPanel.h"
#include "news_panels_fixture.h"
#include "panels/CUIManager.h"
#include "widgets/UILabel.h"

using namespace cocos2d;
using namespace cocos2d::extension;
namespace stubs = testsupport::scriptstubs;

namespace newstest {
namespace {

bool sameColour(const ccColor3B& colour, UILabel* label) { return uiColorImage(colour) == label->getTextColor(); }

class LoudSpeakerTest : public NewsPanelsTest {
protected:
    void SetUp() override {
        NewsPanelsTest::SetUp();
        strip = CLoudSpeakerPanel::createInst();
        ASSERT_NE(nullptr, strip);
        strip->setPosition(CCPoint(-320.f, 220.f));
        CUIManager::GetInstance()->AddToTopView(strip);
    }
    float contentX() { return strip->contentLabel()->getPosition().x; }
    float window() { return strip->clipWindow()->getContentSize().width; }
    float content() { return strip->contentLabel()->getContentSize().width; }

    CLoudSpeakerPanel* strip = nullptr;
};

TEST_F(LoudSpeakerTest, ALineCrossesTheWindowTwiceAtAHundredPointsASecondThenHides) {
    EXPECT_FALSE(strip->isVisible());
    strip->addRecord("Alice", "Gold mine seven is mine now");
    UILabel* sender = strip->senderLabel();
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FLOAT_EQ(sender->getPosition().x + sender->getContentSize().width + 10.f,
                    strip->clipWindow()->getPosition().x);
    EXPECT_TRUE(strip->clipWindow()->isClippingEnable());
    const float W = window(), C = content();
    ASSERT_GT(C, 50.f);
    const float distance = C + W + 10.f;
    const float d = distance / 100.f;
    EXPECT_FLOAT_EQ(W, contentX());

    // | time      | x                       | shown |
    const struct {
        float at;
        float x;
        bool shown;
    } rows[] = {
        {d / 2, W - distance / 2, true},          // first crossing, half-way
        {d + 0.5f, W, true},                      // back at the right edge, pausing
        {d + 1.f + d / 4, W - distance / 4, true},  // second crossing
        {2 * d + 1.5f, W - distance, true},       // crossed, pausing
        {2 * d + 2.1f, W - distance, false},      // hidden
    };
    float now = 0.f;
    for (const auto& row : rows) {
        step(row.at - now, 0.01f);
        now = row.at;
        EXPECT_NEAR(row.x, contentX(), 1.5f) << "at " << row.at;
        EXPECT_EQ(row.shown, strip->isVisible()) << "at " << row.at;
    }
}

TEST_F(LoudSpeakerTest, ColoursFilterAndTextsShownAsText) {
    const ccColor3B green = {0, 255, 0}, red = {230, 45, 40}, white = {255, 255, 255};
    stubs::setReturn("_getFilteredName", "function(text) return (text:gsub('darn', '****')) end");
    const struct {
        const char* name;
        const char* content;
        const char* shownName;
        const char* shownContent;
        ccColor3B colour;
    } rows[] = {
        {"Bob", "darn it", "Bob", "**** it", white},
        {"", "Server restarts at noon", "", "Server restarts at noon", red},
        {"<b>Eve</b>", "<font color='#00ff00'>free gold</font>", "&lt;b&gt;Eve&lt;/b&gt;",
         "&lt;font color=&apos;#00ff00&apos;&gt;free gold&lt;/font&gt;", white},
    };
    for (const auto& row : rows) {
        strip->addRecord(row.name, row.content);
        EXPECT_STREQ(row.shownName, strip->senderLabel()->getStringValue()) << row.content;
        EXPECT_STREQ(row.shownContent, strip->contentLabel()->getStringValue()) << row.content;
        EXPECT_TRUE(sameColour(green, strip->senderLabel())) << row.content;
        EXPECT_TRUE(sameColour(row.colour, strip->contentLabel())) << row.content;
    }
    EXPECT_EQ(3u, stubs::count("_getFilteredName"));
}

TEST_F(LoudSpeakerTest, ANewLineRestartsTheRun) {
    strip->addRecord("Alice", "first line");
    const float firstRun = 2 * (content() + window() + 10.f) / 100.f + 2.f;
    step(firstRun - 0.5f, 0.01f);
    strip->addRecord("Bob", "a second, longer line that takes its own time");
    EXPECT_FLOAT_EQ(window(), contentX());
    const float secondRun = 2 * (content() + window() + 10.f) / 100.f + 2.f;
    step(1.f, 0.01f);   // the first run would have ended here
    EXPECT_TRUE(strip->isVisible());
    EXPECT_LT(contentX(), window());
    step(secondRun - 1.f + 0.1f, 0.01f);
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(LoudSpeakerTest, TheCityHandsItsLinesToItsStrip) {
    CMainScenePanel* city = new CMainScenePanel();
    city->updateLoudSpeaker("Alice", "dropped");   // no strip: nothing
    EXPECT_FALSE(strip->isVisible());
    city->setLoudSpeaker(strip);
    city->updateLoudSpeaker("Alice", "hello city");
    EXPECT_TRUE(strip->isVisible());
    EXPECT_STREQ("hello city", strip->contentLabel()->getStringValue());
    city->release();
}

// Two moments of one crossing: the line entering at the window's right
// edge, then leaving at its left edge without drawing over the sender.
TEST_F(LoudSpeakerTest, MidScrollScreenshots) {
    strip->addRecord("Alice", "Gold mine seven has a new owner: come and take it back!");
    const CCPoint origin = strip->clipWindow()->getContainerNode()->convertToWorldSpace(CCPointZero);
    // Bright glyph pixels in world columns [x0, x1) of the strip's text row.
    auto lit = [&](int x0, int x1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 6; y < 30; ++y) {
                const guitest::Rgb p = guitest::programWindow()->at(x, static_cast<int>(origin.y) + y);
                n += p.r > 200 && p.g > 200 && p.b > 200;
            }
        return n;
    };
    const int left = static_cast<int>(origin.x), right = left + static_cast<int>(window());
    step(2.f, 0.02f);
    ASSERT_TRUE(shoot("loudspeaker_entering.png"));
    EXPECT_GT(lit(right - 200, right), 50);
    EXPECT_EQ(0, lit(right + 2, right + 60)) << "drawn right of the window";
    step(4.f, 0.02f);
    ASSERT_TRUE(shoot("loudspeaker_mid_scroll.png"));
    EXPECT_GT(lit(left, left + 200), 50);
    EXPECT_EQ(0, lit(left - 40, left - 2)) << "drawn over the sender's side";
}

}  // namespace
}  // namespace newstest
