/*
 * Turns a request text into a play. parseName splits "N*K" into name and pass count.
 * ChangeAnimation loads N through PosAniMgr and hands it to playLooped or playPasses. m_play holds
 * the running action and the animate objects that setAniUnitTime re-times, and ClearAnimation and
 * onExit stop the play through it.
 */
#include "animation/PosAnimationSpr.h"

#include <cstdlib>
#include <cstring>

#include "CCActionInterval.h"
#include "CCAutoreleased.h"
#include "CCLog.h"
#include "animation/AnimationFiles.h"
#include "animation/PosAniMgr.h"
#include "animation/PosAnimate.h"
#include "animation/PosAnimation.h"

using namespace cocos2d;

namespace {

// Passes one request may ask for; each is an action of its own.
const int kMaxPasses = 1000;

struct ParsedName {
    std::string animation;
    int passes = 1;
    bool fits = true;
};

ParsedName parseName(const char* text) {
    ParsedName parsed;
    // The last '*' decides. "run*3" gives "run" and 3 passes, while "run*x" gives "run" and 0
    // passes through atoi.
    const char* star = strrchr(text, '*');
    const size_t length = star ? (size_t)(star - text) : strlen(text);
    if (star) parsed.passes = atoi(star + 1);
    // The length is checked before anything is copied. A refused name keeps 1 pass and an empty
    // animation.
    parsed.fits = length < kPosAnimationPathSize;
    if (!parsed.fits) {
        CCLog("PosAnimationSpr: animation name of %zu bytes refused (the limit is %zu)", length,
              kPosAnimationPathSize - 1);
        return parsed;
    }
    parsed.animation.assign(text, length);
    if (parsed.passes > kMaxPasses) {
        CCLog("PosAnimationSpr: %d passes of %s refused (at most %d); nothing plays", parsed.passes,
              parsed.animation.c_str(), kMaxPasses);
        parsed.passes = 0;
    }
    return parsed;
}

void retime(PosAnimate* animate, float delayPerUnit) {
    animate->getAnimation()->setDelayPerUnit(delayPerUnit);
    animate->reInitWithAnimation();
}

bool hasFrames(PosAnimation* animation) {
    return animation && animation->getFrames() && animation->getFrames()->count() > 0;
}

}  // namespace

PosAnimationSpr* PosAnimationSpr::create() {
    PosAnimationSpr* sprite = new PosAnimationSpr();
    return autoreleased(sprite, sprite->init());
}

bool PosAnimationSpr::ChangeAnimation(const char* name, bool loop, bool force) {
    const char* text = name ? name : "";
    // The comparison uses the whole text, suffix included, so "run*2" after "run" counts as a
    // change.
    if (m_strAnimationName == text && !force) return false;
    const ParsedName parsed = parseName(text);
    // The text is stored even when it is refused or loads nothing, so repeating it is then a no-op
    // unless force is set.
    m_strAnimationName = text;
    ClearAnimation();
    PosAnimation* animation = parsed.fits ? PosAniMgr::sharedMgr()->LoadAni(parsed.animation.c_str()) : nullptr;
    // An animation without frames is treated like no animation at all.
    if (!hasFrames(animation)) animation = nullptr;
    if (loop)
        playLooped(animation);
    else
        playPasses(animation, animation ? parsed.passes : 0);
    return parsed.fits;
}

void PosAnimationSpr::playLooped(PosAnimation* animation) {
    // Nothing to show: no action at all rather than an endless empty one.
    if (!animation) return;
    PosAnimate* animate = PosAnimate::create(animation);
    m_play.start(this, CCRepeatForever::create(animate), animate);
}

void PosAnimationSpr::playPasses(PosAnimation* animation, int passes) {
    CCArray* animates = CCArray::create();
    // One animate per pass, all over the same shared animation.
    for (int i = 0; i < passes; ++i) animates->addObject(PosAnimate::create(animation));
    // A copy of animates, so the callback is added only to the sequence and animates keeps just
    // the animates.
    CCArray* steps = CCArray::createWithArray(animates);
    steps->addObject(CallOnTarget::create(callfunc_selector(PosAnimationSpr::onAnimationFinishedCb)));
    // With 0 passes, the sequence holds only the callback, which reports the end at the next step;
    // no animate is kept for re-timing.
    m_play.start(this, CCSequence::create(steps), passes > 0 ? animates : nullptr);
}

void PosAnimationSpr::ClearAnimation() { m_play.clear(this); }

void PosAnimationSpr::setAniUnitTime(float delayPerUnit) {
    if (!IsAnimationUnitTime(delayPerUnit, "PosAnimationSpr")) return;
    // A looped play keeps a single PosAnimate.
    if (PosAnimate* animate = dynamic_cast<PosAnimate*>(m_play.animate())) {
        retime(animate, delayPerUnit);
        return;
    }
    CCArray* animates = dynamic_cast<CCArray*>(m_play.animate());
    if (!animates) return;
    // A multi-pass play keeps an array; each pass is re-timed, including passes that have already
    // finished.
    for (int i = (int)animates->count() - 1; i >= 0; --i)
        retime(static_cast<PosAnimate*>(animates->objectAtIndex((unsigned)i)), delayPerUnit);
}

void PosAnimationSpr::onExit() {
    // The play is cleared before the node's own onExit, so a sprite taken off its parent stops
    // playing, unlike CAnimationSpr.
    ClearAnimation();
    XoSprite::onExit();
}
