/*
 * Drives an XoSprite's ambient light over the action's progress. startWithTarget switches the
 * sprite to the grey effect program, and each update writes one rise-and-fall level to both
 * m_light and the sprite's ambients.
 */
#include "animation/BrightLightInterval.h"

#include "CCAutoreleased.h"
#include "CCGLProgram.h"
#include "animation/XoSprite.h"
#include "effects/EffectShaders.h"

using namespace cocos2d;

BrightLightInterval* BrightLightInterval::create(float duration, float peak, bool restoreShader) {
    BrightLightInterval* flash = new BrightLightInterval();
    return autoreleased(flash, flash->initWithDuration(duration, peak, restoreShader));
}

bool BrightLightInterval::initWithDuration(float duration, float peak, bool restoreShader) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    m_fPeak = peak;
    m_bRestoreShader = restoreShader;
    return true;
}

void BrightLightInterval::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // This is reset on every start, so an action that is run again puts the normal program back
    // again.
    m_bShaderRestored = false;
    if (!dynamic_cast<XoSprite*>(target)) return;
    ccRegisterEffectShaders();
    ccSetShaderProgramForKey(target, kCCShader_MakeGrayTexture);
}

void BrightLightInterval::update(float t) {
    XoSprite* sprite = dynamic_cast<XoSprite*>(m_pTarget);
    if (!sprite) return;
    // With peak 2: at t 0.25 the level is 2 x 0.25 x 2 = 1, and at t 0.75 it is 2 x 0.25 x 2 = 1
    // as well.
    float level = 2.f * t * m_fPeak;
    if (t >= 0.5f) {
        level = 2.f * (1.f - t) * m_fPeak;
        // The flag limits the program switch to the first step at or past one half.
        if (m_bRestoreShader && !m_bShaderRestored) {
            ccSetShaderProgramForKey(sprite, kCCShader_PositionTextureColor);
            m_bShaderRestored = true;
        }
    }
    m_light[0] = m_light[1] = m_light[2] = level;
    sprite->setAmbients(level, level, level);
}
