/*
 * Formats countdowns and drives UICDLabel. setTime stores the count and shows the label. update
 * takes off one second each time a whole second has built up, and at zero it hides the label and
 * runs the timeout handler.
 */
#include "helpers/UICDLabel.h"

#include <cstdio>

NS_CC_EXT_BEGIN

std::string uiFormatCountdown(int seconds) {
    if (seconds < 0) seconds = 0;
    char buffer[32];
    // Hours are not wrapped: 90061 seconds gives 25:01:01 (90061 / 3600 = 25, 1501 % 60 = 1, 90061
    // % 60 = 1).
    snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return buffer;
}

UICDLabel* UICDLabel::create() {
    UICDLabel* widget = new UICDLabel();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

UICDLabel::~UICDLabel() { unregisterTimeoutHandler(); }

bool UICDLabel::init() {
    if (!UILabel::init()) return false;
    setUpdateEnable(true);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(false);
    return true;
}

void UICDLabel::setTime(int seconds) {
    m_nRemaining = seconds;
    formatTime();
    setVisible(true);
}

void UICDLabel::formatTime() { setText(uiFormatCountdown(m_nRemaining).c_str()); }

void UICDLabel::setFontColor(const ccColor3B& color) { setColor(color); }

void UICDLabel::attachToWidget(UIWidget* widget) {
    if (!widget) return;
    // A widget has one parent, so it is detached first, with clean-up turned off.
    if (getWidgetParent()) removeFromParentAndCleanup(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    const CCSize& size = widget->getContentSize();
    setPosition(CCPoint(size.width / 2, size.height / 2));
    setWidgetZOrder(widget->getWidgetZOrder() + 1);
    widget->addChild(this);
}

void UICDLabel::registerTimeoutHandler(int handler) { replaceScriptHandler(m_nTimeoutHandler, handler); }

void UICDLabel::unregisterTimeoutHandler() { releaseScriptHandler(m_nTimeoutHandler); }

void UICDLabel::update(float dt) {
    UILabel::update(dt);
    // A count of 0 or below never ticks, so the handler fires only when the count goes from 1 to
    // 0.
    if (m_nRemaining < 1) return;
    m_fAccumulated += dt;
    if (m_fAccumulated < 1.f) return;
    --m_nRemaining;
    // Subtracting keeps the remainder: frames of 0.6 s and 0.6 s leave 0.2 s towards the next
    // second, and a long frame still removes only one second.
    m_fAccumulated -= 1.f;
    formatTime();
    if (m_nRemaining != 0) return;
    setVisible(false);
    // The handler may let the label go.
    retain();
    executeScriptHandler(m_nTimeoutHandler);
    release();
}

NS_CC_EXT_END
