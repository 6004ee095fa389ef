// A panel takes touches from the frame its show transition ends: touch
// dispatch is off during the transition, and the tap on the first frame
// after it presses the panel's button.
#include "panel_test_support.h"
#include "touch_fingers.h"
#include "widgets/UIButton.h"

using namespace paneltest;

namespace {

class Presses : public CCObject {
public:
    void onRelease(CCObject*) { ++count; }
    int count = 0;
};

TEST_F(PanelTest, APanelTakesATapOnTheFirstFrameAfterItsShowTransition) {
    const struct {
        int kind;
        int framesBeforeShown;   // at 1/64 s a frame
    } rows[] = {{0, 0}, {1, 20}, {2, 20}, {7, 0}};
    testsupport::Fingers fingers;
    // Where the button is once the panel stands still.
    RecordingPanel* probe = panel("B");
    probe->m_path = "panel/messagebox_panel.json";
    OpenPanel(probe, 0);
    const CCPoint at = probe->GetChilderByName("cancel_btn")->getContainerNode()->convertToWorldSpace(CCPointZero);
    forget("B");
    ClosePanel(probe, 0, false);
    log.clear();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        RecordingPanel* box = panel("B");
        box->m_path = "panel/messagebox_panel.json";
        Presses presses;
        OpenPanel(box, row.kind);
        UIWidget* button = box->GetChilderByName("cancel_btn");
        ASSERT_NE(nullptr, button);
        button->addReleaseEvent(&presses, coco_releaseselector(Presses::onRelease));
        int frames = 0;
        while (log.empty() || log.back() != "B show") {
            ASSERT_FALSE(touchOn()) << "mid-transition, frame " << frames;
            fingers.tap(at.x, at.y);
            ASSERT_EQ(0, presses.count) << "frame " << frames;
            fingers.wait(1.f / 64);
            ASSERT_LT(++frames, 200) << "the show never ended";
        }
        EXPECT_EQ(row.framesBeforeShown, frames);
        fingers.tap(at.x, at.y);
        EXPECT_EQ(1, presses.count) << "the first frame after the transition";
        forget("B");
        ClosePanel(box, 0, false);
        log.clear();
    }
}

}  // namespace
