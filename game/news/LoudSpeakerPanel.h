#pragma once
// The loudspeaker strip: the sender's name in green and, in a clipping
// window right of it, the line itself scrolling from the window's right
// edge to the left. With W the window's width and C the line's width, one
// crossing moves the line left by C + W + 10 at 100 points per second; the
// line crosses twice with a 1 s pause after each, then the strip hides.
//
//   | time from addRecord      | content label                     |
//   |--------------------------|-----------------------------------|
//   | 0                        | at x = W, strip shown             |
//   | d = (C + W + 10) / 100   | at x = -(C + 10), back to x = W   |
//   | d + 1                    | second crossing starts            |
//   | 2d + 1                   | at x = -(C + 10)                  |
//   | 2d + 2                   | strip hidden                      |
//
// The line goes through the word filter and shows red when the sender is
// empty (a system line), white otherwise. Names and lines come from other
// players: shown as text, never as markup. A new line restarts the run.
//
// Ownership: a widget (UIWidget.h); the strip lives as a child of its host
// and holds no reference of its own to its labels. Main thread only.

#include "widgets/UIPanel.h"

namespace cocos2d {
namespace extension {
class UILabel;
}
}  // namespace cocos2d

class CLoudSpeakerPanel : public cocos2d::extension::UIPanel {
public:
    static const char* const kLayout;   // "panel/loudspeaker_strip_panel.json"
    static constexpr float kSpeed = 100.f;   // points per second
    static constexpr float kGap = 10.f;      // between the sender and the window, and after a crossing
    static constexpr float kPause = 1.f;

    // The strip built from its layout, hidden; null when the layout cannot
    // be built.
    static CLoudSpeakerPanel* createInst();
    // The bare widget the layout builder makes the root of.
    static CLoudSpeakerPanel* create();

    void addRecord(const char* name, const char* content);
    // The clipping window right of the sender's name, clipping on.
    void relocate();
    // The line back at the window's right edge.
    void resetAnimate();
    void hideSelf();

    cocos2d::extension::UILabel* senderLabel() { return m_pSender; }
    cocos2d::extension::UIPanel* clipWindow() { return m_pWindow; }
    cocos2d::extension::UILabel* contentLabel() { return m_pContent; }

private:
    void bind();

    cocos2d::extension::UILabel* m_pSender = nullptr;
    cocos2d::extension::UIPanel* m_pWindow = nullptr;
    cocos2d::extension::UILabel* m_pContent = nullptr;
};
