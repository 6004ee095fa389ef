/*
 * Implements the press pulse as a small state machine. setEffectOn picks the factor range and
 * schedules the update, start() and rstart() react to press and release, and update() ramps the
 * factor by 0.02 a frame until it reaches a bound. The shown scale is written straight to
 * CCNodeRGBA, bypassing the overriding setters, which reset the state and the base.
 */
#include "widgets/CCRub.h"

NS_CC_EXT_BEGIN

namespace {
const float kPulseStep = 0.02f;
}  // namespace

CCRub* CCRub::create() {
    CCRub* node = new CCRub();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void CCRub::setEffectOn(bool on, int mode) {
    if (mode == 2) {
        m_nMode = 2;
        m_fLow = 1.f;
        m_fHigh = 1.1f;
    } else {
        m_nMode = 1;
        m_fLow = 0.9f;
        m_fHigh = 1.f;
    }
    if (on) {
        scheduleUpdate();
    } else {
        unscheduleUpdate();
    }
}

void CCRub::start() {
    if (m_nMode == 2) {
        if (m_eState == kIdle || m_eState == kShrinking || m_eState == kHeldLow) {
            m_fFactor = m_fLow;
            m_eState = kGrowing;
        }
    } else if (m_eState == kIdle || m_eState == kGrowing || m_eState == kAtHigh) {
        m_fFactor = m_fHigh;
        m_eState = kShrinking;
    }
}

void CCRub::rstart() { m_eState = m_nMode == 2 ? kShrinking : kGrowing; }

void CCRub::update(float dt) {
    CC_UNUSED_PARAM(dt);
    switch (m_eState) {
        case kShrinking:
            m_fFactor -= kPulseStep;
            // From 1.0 in mode 1 the factor nears 0.9 after about five steps, and float rounding
            // decides whether the clamp comes on the fifth or the sixth.
            if (m_fFactor < m_fLow) {
                m_fFactor = m_fLow;
                m_eState = kHeldLow;
            }
            break;
        case kGrowing:
            m_fFactor += kPulseStep;
            if (m_fFactor > m_fHigh) {
                m_fFactor = m_fHigh;
                m_eState = kAtHigh;
            }
            break;
        // This returns before the scale write, so the node stays at base times the high factor.
        case kAtHigh: m_eState = kIdle; return;
        default: return;
    }
    CCNodeRGBA::setScale(m_fBaseScaleX * m_fFactor);
}

void CCRub::setScale(float scale) {
    CCNodeRGBA::setScale(scale);
    m_eState = kIdle;
    // A uniform scale sets both bases and leaves the factor as it is.
    m_fBaseScaleX = m_fBaseScaleY = scale;
}

void CCRub::setScaleX(float scaleX) {
    CCNodeRGBA::setScaleX(scaleX);
    m_eState = kIdle;
    m_fBaseScaleX = scaleX;
}

void CCRub::setScaleY(float scaleY) {
    CCNodeRGBA::setScaleY(scaleY);
    m_eState = kIdle;
    m_fBaseScaleY = scaleY;
}

NS_CC_EXT_END
