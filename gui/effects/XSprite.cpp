/*
 * XSprite stores an ambient colour and applies it through AmbientLightScope around each draw.
 * XSpriteShift drives a ramp with the node scheduler: startLightUpdate schedules updateLight
 * directly, while startOpening schedules goLight once after the delay, which then schedules it.
 * updateLight handles the peak and the end, and onExit cancels both selectors.
 */
#include "effects/XSprite.h"

#include "CCShaderCache.h"
#include "effects/EffectShaders.h"
#include "widgets/UIImageView.h"

using namespace cocos2d;

namespace {
// The falling step is two thirds of the rising one, so the light fades
// about half as fast as it came.
const float kFallFactor = -0.667f;
}  // namespace

XSprite* XSprite::create() {
    XSprite* sprite = new XSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void XSprite::setAmbients(float r, float g, float b) { m_ambient.set(r, g, b); }

void XSprite::draw() {
    AmbientLightScope light(getShaderProgram(), m_ambient);
    CCSprite::draw();
}

XSpriteShift* XSpriteShift::create(cocos2d::extension::UIImageView* owner) {
    XSpriteShift* sprite = new XSpriteShift();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->m_pOwner = owner;
    sprite->autorelease();
    return sprite;
}

void XSpriteShift::startLightUpdate(float r, float g, float b, float step) {
    setAmbients(r, g, b);
    m_fStep = step;
    schedule(schedule_selector(XSpriteShift::updateLight));
}

void XSpriteShift::startOpening(float r, float g, float b, float step, float delay) {
    m_bOpening = true;
    m_fStep = step;
    setAmbients(r, g, b);
    // goLight fires once after delay seconds and only then begins the per-frame steps.
    scheduleOnce(schedule_selector(XSpriteShift::goLight), delay);
}

void XSpriteShift::goLight(float dt) {
    CC_UNUSED_PARAM(dt);
    schedule(schedule_selector(XSpriteShift::updateLight));
}

void XSpriteShift::updateLight(float dt) {
    CC_UNUSED_PARAM(dt);
    // Only the red channel drives the ramp. g and b are replaced by v on the first step, so a
    // start of (1, 0, 0) with step 0.03 peaks at once and turns grey.
    float v = m_ambient.r + m_fStep;
    if (m_fStep > 0.f && v > 1.f) {
        // A step of 0.03 becomes about -0.02 for the fall.
        m_fStep *= kFallFactor;
        // Only an opening ramp switches back to the default program, and it does so at the peak.
        if (m_bOpening) ccSetShaderProgramForKey(this, kCCShader_PositionTextureColor);
        if (m_pOwner && m_pOwner->isShiftingMode()) m_pOwner->shiftingToNext();
        v = 1.f;
    }
    // With step 0 and r between 0 and 1, neither branch ever fires, so the ramp runs until it is
    // stopped or the sprite exits.
    if (m_fStep <= 0.f && v < 0.f) {
        m_fStep = 0.f;
        unschedule(schedule_selector(XSpriteShift::updateLight));
        m_bOpening = false;
        v = 0.f;
    }
    setAmbients(v, v, v);
}

void XSpriteShift::stopLightUpdate() { unschedule(schedule_selector(XSpriteShift::updateLight)); }

void XSpriteShift::onExit() {
    unschedule(schedule_selector(XSpriteShift::goLight));
    // The light is left as it is; only the scheduling stops.
    unschedule(schedule_selector(XSpriteShift::updateLight));
    XSprite::onExit();
}
