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

// Compares red, green and blue one by one, so two colours match only when all three channels are
// equal.
bool sameColour(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Each test gets its own strip, made in SetUp and added to the manager's top view so that stepping
// and screenshots see it.
class LoudSpeakerTest : public NewsPanelsTest {
protected:
    void SetUp() override {
        NewsPanelsTest::SetUp();
        // The assertion ends SetUp early on a null strip, so no test runs against a missing panel.
        strip = CLoudSpeakerPanel::createInst();
        ASSERT_NE(nullptr, strip);
        strip->setPosition(CCPoint(-320.f, 220.f));
        CUIManager::GetInstance()->AddToTopView(strip);
    }
    // The line's x within the clip window: it starts at the window width W (the right edge) and
    // decreases as the line scrolls left.
    float contentX() { return strip->contentLabel()->getPosition().x; }
    float window() { return strip->clipWindow()->getContentSize().width; }
    float content() { return strip->contentLabel()->getContentSize().width; }

    CLoudSpeakerPanel* strip = nullptr;
};

// One crossing covers the content width C, the window width W and a 10-point gap at 100 points a
// second, so it lasts d = (C + W + 10) / 100 seconds; with C = 200 and W = 300 that is 5.1 s. A
// one-second pause follows each crossing, and the strip hides before 2d + 2.1.
TEST_F(LoudSpeakerTest, ALineCrossesTheWindowTwiceAtAHundredPointsASecondThenHides) {
    EXPECT_FALSE(strip->isVisible());
    strip->addRecord("Alice", "Gold mine seven is mine now");
    UILabel* sender = strip->senderLabel();
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FLOAT_EQ(sender->getPosition().x + sender->getContentSize().width + 10.f,
                    strip->clipWindow()->getPosition().x);
    EXPECT_TRUE(strip->clipWindow()->isClippingEnable());
    // Read once after addRecord, so the row times below rest on the geometry of this line's text.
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
        // The rows hold absolute times, so each step covers only the time since the last row, in
        // 0.01 s ticks; at 100 points a second a tick moves one point, which the 1.5-point
        // tolerance allows for.
        step(row.at - now, 0.01f);
        now = row.at;
        EXPECT_NEAR(row.x, contentX(), 1.5f) << "at " << row.at;
        EXPECT_EQ(row.shown, strip->isVisible()) << "at " << row.at;
    }
}

TEST_F(LoudSpeakerTest, ColoursFilterAndTextsShownAsText) {
    const ccColor3B green = {0, 255, 0}, red = {230, 45, 40}, white = {255, 255, 255};
    // The parentheses keep only gsub's first result, the text, and drop its count of replacements.
    stubs::setReturn("_getFilteredName", "function(text) return (text:gsub('darn', '****')) end");
    // The sender is always green; the line is red when the sender name is empty and white
    // otherwise, and angle brackets and quotes come back as entities, so markup is shown as plain
    // text.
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
        EXPECT_TRUE(sameColour(green, strip->senderLabel()->getColor())) << row.content;
        EXPECT_TRUE(sameColour(row.colour, strip->contentLabel()->getColor())) << row.content;
    }
    // Three records make three filter calls, including the record with an empty sender.
    EXPECT_EQ(3u, stubs::count("_getFilteredName"));
}

TEST_F(LoudSpeakerTest, ANewLineRestartsTheRun) {
    strip->addRecord("Alice", "first line");
    // A whole run is two crossings plus two seconds of pauses; this run is cut half a second
    // before its end.
    const float firstRun = 2 * (content() + window() + 10.f) / 100.f + 2.f;
    step(firstRun - 0.5f, 0.01f);
    strip->addRecord("Bob", "a second, longer line that takes its own time");
    // The new line puts the content back at the right edge at once.
    EXPECT_FLOAT_EQ(window(), contentX());
    const float secondRun = 2 * (content() + window() + 10.f) / 100.f + 2.f;
    // Half a second past the end of the first run: the strip still shows, and its new line has
    // moved left.
    step(1.f, 0.01f);   // the first run would have ended here
    EXPECT_TRUE(strip->isVisible());
    EXPECT_LT(contentX(), window());
    // The second run started when the second line came in, so this step ends 0.1 s after the
    // second run.
    step(secondRun - 1.f + 0.1f, 0.01f);
    EXPECT_FALSE(strip->isVisible());
}

TEST_F(LoudSpeakerTest, TheCityHandsItsLinesToItsStrip) {
    // Made with new and handed back with release at the end, not autoreleased.
    CMainScenePanel* city = new CMainScenePanel();
    city->updateLoudSpeaker("Alice", "dropped");   // no strip: nothing
    EXPECT_FALSE(strip->isVisible());
    city->setLoudSpeaker(strip);
    city->updateLoudSpeaker("Alice", "hello city");
    EXPECT_TRUE(strip->isVisible());
    EXPECT_STREQ("hello city", strip->contentLabel()->getStringValue());
    city->release();
}

TEST_F(LoudSpeakerTest, MidScrollScreenshot) {
    strip->addRecord("Alice", "Gold mine seven has a new owner: come and take it back!");
    // Two seconds at 100 points a second puts about 200 points of the line inside the window.
    step(2.f, 0.02f);
    ASSERT_TRUE(shoot("loudspeaker_mid_scroll.png"));
    // Inside the window the line's glyphs are drawn; left of the window
    // (over the sender) only the sender shows.
    CCPoint origin = strip->clipWindow()->getContainerNode()->convertToWorldSpace(CCPointZero);
    // Counts near-white pixels on a 2-point grid inside the window, 4 to 32 points above its
    // origin, which is where the drawn glyphs are expected.
    int lit = 0;
    for (int x = 0; x < static_cast<int>(window()); x += 2)
        for (int y = 4; y < 32; y += 2) {
            const guitest::Rgb p = s_window->at(static_cast<int>(origin.x) + x, static_cast<int>(origin.y) + y);
            lit += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(lit, 20);
}

}  // namespace
}  // namespace newstest
