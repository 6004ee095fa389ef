// Toasts: short texts that rise over every panel and go after 1.5 s. Texts
// queued with AddPromt show together in one colour (ShowPanel: the first at
// the screen centre, later ones stacked upward, with a sound); texts queued
// with their own colours show with ShowPanelEx (stacked downward, in text
// order, a text queued twice keeping its first colour, no sound). Each
// toast is a widget of "panel/prompt.json" whose label "prompt_txt_tx"
// takes the text; it is destroyed when its rise ends. A toast that cannot
// be built stops the show and leaves the texts not shown queued.
//
// Ownership: a function-static singleton; the toasts belong to the panel
// manager's top view. It is the request layer's toast seam once the
// start-up installs it (core/services/Toast.h).
// Threads: main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "CCObject.h"
#include "core/services/Toast.h"
#include "data/GKTools.h"

namespace cocos2d {
namespace extension {
class UIWidget;
}
}  // namespace cocos2d

class CPrompt : public cocos2d::CCObject, public Toast {
public:
    static const char* const kLayoutPath;   // "panel/prompt.json"
    static const float kRiseTime;           // 1.5 s
    static const float kRiseHeight;         // 90 points

    static CPrompt* GetInst();

    // Null taken as "".
    void AddPromt(const char* text);
    // Sound 136 for GK_RED, else 135 (also with nothing queued).
    void ShowPanel(const cocos2d::ccColor3B& colour = GK_WHITE);
    void AddPromtWithColor(const char* text, const cocos2d::ccColor3B& colour);
    void ShowPanelEx();
    // The seam: queues the text and shows it in the colour.
    void show(const char* text, const cocos2d::ccColor3B& colour) override;

    const std::vector<std::string>& pendingTexts() const { return m_texts; }
    size_t pendingColouredCount() const { return m_coloured.size(); }

private:
    CPrompt() = default;
    // Builds, places and starts the i-th toast; false when it cannot be built.
    bool showToast(const std::string& text, const cocos2d::ccColor3B& colour, int i, int direction);
    void onRiseEnded(cocos2d::CCObject* toast);

    std::vector<std::string> m_texts;
    std::map<std::string, cocos2d::ccColor3B> m_coloured;
};
