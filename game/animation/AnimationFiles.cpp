#include "animation/AnimationFiles.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCNode.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"

using namespace cocos2d;

bool FormatAnimationPath(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // vsnprintf answers the length the whole text needs without its terminator, or a negative
    // value on an encoding error.
    const int needed = vsnprintf(out, size, format, args);
    va_end(args);
    // Example: size 256 and a 256-character text give needed 256, which is not below 256, so it is
    // refused; 255 characters fit.
    if (needed >= 0 && (size_t)needed < size) return true;
    CCLog("animation: a file name from \"%s\" needs %d bytes, more than its %zu-byte limit; refused (shorten the "
          "animation name)",
          format, needed + 1, size);
    // With size 0 nothing may be written, not even the terminator.
    if (size > 0) out[0] = '\0';
    return false;
}

bool IsAnimationNameInside(const char* name, const char* who) {
    if (CCFileUtils::isNameInsideFolder(name)) return true;
    CCLog("%s: animation \"%s\" refused: its files would be read from outside the resource folders", who, name);
    return false;
}

void AddSheetFrames(const char* sheet, const char* texture, const char* who) {
    // The sheet's frames use the texture loaded here; with no texture the sheet is not read at
    // all.
    if (CCTexture2D* loaded = CCTextureCache::sharedTextureCache()->addImage(texture))
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet, loaded);
    else
        CCLog("%s: texture %s of %s not loaded; its frames are empty", who, texture, sheet);
}

bool IsAnimationUnitTime(float seconds, const char* who) {
    // NaN and the infinities fail isfinite; 0 seconds is accepted.
    if (std::isfinite(seconds) && seconds >= 0.f) return true;
    CCLog("%s: unit time %f ignored (not a time)", who, seconds);
    return false;
}

CCSpriteFrame* EmptyAnimationFrame() { return CCSpriteFrame::create("", CCRectZero); }

CallOnTarget* CallOnTarget::create(SEL_CallFunc selector) {
    CallOnTarget* action = new CallOnTarget();
    action->m_pSelector = selector;
    action->autorelease();
    return action;
}

void CallOnTarget::update(float time) {
    CC_UNUSED_PARAM(time);
    // m_pTarget is the node the action runs on; this class never retains it.
    CCObject* const receiver = m_pTarget;
    const SEL_CallFunc selector = m_pSelector;
    // A missing target or selector makes the step do nothing.
    if (receiver && selector) (receiver->*selector)();
}

CCObject* CallOnTarget::copyWithZone(CCZone* zone) {
    CC_UNUSED_PARAM(zone);
    // The copy starts with no target and gets one when it is run; it is not autoreleased.
    CallOnTarget* copy = new CallOnTarget();
    copy->m_pSelector = m_pSelector;
    return copy;
}

SpritePlay::~SpritePlay() {
    CC_SAFE_RELEASE(m_pRunningAction);
    CC_SAFE_RELEASE(m_pAnimate);
}

void SpritePlay::start(CCNode* sprite, CCAction* running, CCObject* animate) {
    // Clearing first stops and releases any earlier play, so two starts never leave two actions
    // running.
    clear(sprite);
    CC_SAFE_RETAIN(running);
    CC_SAFE_RETAIN(animate);
    m_pRunningAction = running;
    m_pAnimate = animate;
    // sprite must not be null; runAction gives the sprite its own hold on the action.
    sprite->runAction(running);
}

void SpritePlay::clear(CCNode* sprite) {
    // Stopped before release, so the node no longer runs an action this play gives up.
    if (m_pRunningAction) sprite->stopAction(m_pRunningAction);
    CC_SAFE_RELEASE_NULL(m_pRunningAction);
    CC_SAFE_RELEASE_NULL(m_pAnimate);
}
