/*
 * Drives the wobble described for the class. start() records the base scale and enters segment 1;
 * update() advances one frame per call by interpolating between neighbouring keyframes; the scale
 * setters stop a wobble. The animation writes its scale straight to CCNodeRGBA, because the
 * overriding setters here would reset the state.
 */
#include "widgets/CCJeally.h"

NS_CC_EXT_BEGIN

namespace {
// Keyframes 0..7 (0 and 7 rest at 1.0).
const CCPoint kKeyframes[8] = {CCPoint(1.f, 1.f),     CCPoint(1.f, 1.f),    CCPoint(1.07f, 0.93f),
                               CCPoint(0.88f, 1.05f), CCPoint(1.05f, 0.95f), CCPoint(0.91f, 1.03f),
                               CCPoint(1.03f, 0.97f), CCPoint(1.f, 1.f)};
const int _g_nStayCount[8] = {0, 7, 7, 7, 8, 9, 10, 1};
const int kFinalFrame = 7;
}  // namespace

CCJeally* CCJeally::create() {
    CCJeally* node = new CCJeally();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CCJeally::init() {
    if (!CCNodeRGBA::init()) return false;
    scheduleUpdate();
    return true;
}

void CCJeally::start() {
    // A wobble in progress is not restarted, and its recorded base scale is kept.
    if (m_nState != 0) return;
    m_fBaseScaleX = CCNodeRGBA::getScaleX();
    m_fBaseScaleY = CCNodeRGBA::getScaleY();
    m_nState = 1;
    m_nFrame = 0;
    CCNodeRGBA::setScaleX(m_fBaseScaleX * kKeyframes[1].x);
    CCNodeRGBA::setScaleY(m_fBaseScaleY * kKeyframes[1].y);
}

void CCJeally::update(float dt) {
    CC_UNUSED_PARAM(dt);
    // The last segment ended on keyframe 7, the base scale, so the final frame only returns to
    // idle.
    if (m_nState == kFinalFrame) {
        m_nState = 0;
        return;
    }
    if (m_nState < 1 || m_nState > kFinalFrame - 1) return;
    const int k = m_nState;
    const float t = (float)m_nFrame / _g_nStayCount[k];
    const CCPoint& from = kKeyframes[k];
    const CCPoint& to = kKeyframes[k + 1];
    CCNodeRGBA::setScaleX(m_fBaseScaleX * (from.x + t * (to.x - from.x)));
    CCNodeRGBA::setScaleY(m_fBaseScaleY * (from.y + t * (to.y - from.y)));
    // The frame with t = 1 is drawn before moving on. With 7 steps the frames run 0 to 7, which is
    // eight updates.
    if (m_nFrame++ >= _g_nStayCount[k]) {
        m_nFrame = 0;
        m_nState = k + 1;
    }
}

void CCJeally::setScale(float scale) {
    CCNodeRGBA::setScale(scale);
    // An outside scale change ends the wobble where it stands. The new scale becomes the base only
    // at the next start().
    m_nState = 0;
    m_nFrame = 0;
}

void CCJeally::setScaleX(float scaleX) {
    CCNodeRGBA::setScaleX(scaleX);
    m_nState = 0;
    m_nFrame = 0;
}

void CCJeally::setScaleY(float scaleY) {
    CCNodeRGBA::setScaleY(scaleY);
    m_nState = 0;
    m_nFrame = 0;
}

float CCJeally::getScale() { return isPlaying() ? m_fBaseScaleX : CCNodeRGBA::getScaleX(); }
float CCJeally::getScaleX() { return isPlaying() ? m_fBaseScaleX : CCNodeRGBA::getScaleX(); }
float CCJeally::getScaleY() { return isPlaying() ? m_fBaseScaleY : CCNodeRGBA::getScaleY(); }

NS_CC_EXT_END
