// Countdowns shown as "hh:mm:ss": UICDLabel, a label widget that counts
// down on the widget update and calls a script handler at zero (scripts
// build it), and CCDTimeUtil, a node that counts a label widget down on the
// engine scheduler and calls a member function after zero (native panels
// build it).
//
// Ownership: UICDLabel as every widget (UIWidget.h); its timeout handler
// is released when replaced, unregistered, or with the label.
// Main thread only.
#pragma once

#include <string>

#include "widgets/UILabel.h"

NS_CC_EXT_BEGIN

// "%02d:%02d:%02d" of hours (not limited to 24), minutes and seconds; a
// negative count shows as zero.
std::string uiFormatCountdown(int seconds);

class UICDLabel : public UILabel {
public:
    // With its update turned on; colour cascades to the text, opacity not.
    static UICDLabel* create();
    ~UICDLabel() override;
    bool init() override;

    // Shows the time and makes the label visible.
    void setTime(int seconds);
    int getCurrentTime() { return m_nRemaining; }
    void formatTime();
    void setFontColor(const ccColor3B& color = ccWHITE);
    // Moves the label (without clean-up) onto the widget's centre, one
    // z-order above it; nothing for a null widget.
    void attachToWidget(UIWidget* widget);
    void registerTimeoutHandler(int handler);
    void unregisterTimeoutHandler();

    // One second at most per frame; at zero the label hides and the
    // timeout handler runs once.
    void update(float dt) override;

protected:
    int m_nRemaining = 0;
    float m_fAccumulated = 0.f;
    int m_nTimeoutHandler = 0;
};

NS_CC_EXT_END
