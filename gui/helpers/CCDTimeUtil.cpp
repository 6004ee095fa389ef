/*
 * Implements the countdown node. CreateMe builds it with a retained label, hangs the node under
 * the widget's drawing node and the label under the widget, and shows the starting value. Entering
 * the scene starts a per-frame schedule after a one-second delay. updateSelf gathers frame time
 * and takes one second off the remaining count each time a full second has gathered; once nothing
 * remains, it stops and calls the completion.
 */
#include "helpers/CCDTimeUtil.h"

#include "helpers/UICDLabel.h"

NS_CC_EXT_BEGIN

namespace {
const float kFirstStepDelay = 1.f;
const int kFontSize = 18;
}  // namespace

CCDTimeUtil* CCDTimeUtil::CreateMe(int seconds, UIWidget* widget, CCObject* target, SEL_CallFunc selector) {
    if (!widget) return nullptr;
    CCDTimeUtil* util = new CCDTimeUtil();
    // The node is autoreleased here; the addChild to the drawing node below is what keeps it
    // alive.
    util->init();
    util->autorelease();
    util->m_nRemaining = seconds;
    util->m_pTarget = target;
    util->m_pSelector = selector;
    util->m_pLabel = UILabel::create();
    // This retain is balanced by the release in the destructor.
    util->m_pLabel->retain();
    util->m_pLabel->setFontSize(kFontSize);
    widget->getValidNode()->addChild(util);
    widget->addChild(util->m_pLabel);
    util->m_pLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The starting value is shown before the first step arrives.
    util->updateTimeShow();
    return util;
}

CCDTimeUtil::~CCDTimeUtil() { CC_SAFE_RELEASE(m_pLabel); }

void CCDTimeUtil::SetCDTime(int seconds) {
    m_nRemaining = seconds;
    updateTimeShow();
    if (!m_bCounting) startCounting();
}

void CCDTimeUtil::startCounting() {
    // Unscheduling first means a repeated start begins again with the full first-step delay.
    unschedule(schedule_selector(CCDTimeUtil::updateSelf));
    // An interval of 0 runs the step every frame once the delay has passed.
    schedule(schedule_selector(CCDTimeUtil::updateSelf), 0.f, kCCRepeatForever, kFirstStepDelay);
    m_bCounting = true;
}

void CCDTimeUtil::stopCounting() {
    unschedule(schedule_selector(CCDTimeUtil::updateSelf));
    m_bCounting = false;
}

void CCDTimeUtil::onEnter() {
    CCNode::onEnter();
    if (!m_bCounting) startCounting();
}

void CCDTimeUtil::onExit() {
    stopCounting();
    CCNode::onExit();
}

void CCDTimeUtil::updateSelf(float dt) {
    // The step that takes a second off adds no dt of its own, and the subtraction keeps any
    // overshoot. For example, an accumulated 1.01 leaves 0.01.
    if (m_fAccumulated < 1.f) {
        m_fAccumulated += dt;
        return;
    }
    if (m_nRemaining > 0) {
        --m_nRemaining;
        updateTimeShow();
        m_fAccumulated -= 1.f;
        return;
    }
    // The gathered time is not reset here, so after SetCDTime restarts the count, the leftover
    // carries into the next second.
    stopCounting();
    // The completion runs after counting has stopped, so it may call SetCDTime to start again.
    if (m_pTarget && m_pSelector) (m_pTarget->*m_pSelector)();
}

void CCDTimeUtil::updateTimeShow() { m_pLabel->setText(uiFormatCountdown(m_nRemaining).c_str()); }

void CCDTimeUtil::destroy() {
    // The retain keeps this node alive while it leaves its parent, which may hold the last
    // reference.
    retain();
    // The label is removed only while it still has a widget parent.
    if (m_pLabel->getWidgetParent()) m_pLabel->removeFromParentAndCleanup(true);
    removeFromParentAndCleanup(true);
    release();
}

void CCDTimeUtil::setUtilVisible(bool visible) {
    m_pLabel->setVisible(visible);
    setVisible(visible);
}

void CCDTimeUtil::setUtilPos(const CCPoint& pos) { m_pLabel->setPosition(pos); }

void CCDTimeUtil::setFontSize(int size) { m_pLabel->setFontSize(size); }

void CCDTimeUtil::setColor(const ccColor3B& color) { m_pLabel->setColor(color); }

NS_CC_EXT_END
