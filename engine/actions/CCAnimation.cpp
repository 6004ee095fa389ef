/*
 * Builds frame animations: each CCAnimationFrame retains one sprite frame and an optional user
 * info dictionary along with its delay units. CCAnimation holds a retained array of those frames,
 * the seconds per unit and a loop count. The create functions allocate, init and autorelease. The
 * init functions rebuild the frame array from their input and recount m_fTotalDelayUnits, which
 * getDuration multiplies by the delay per unit. Adding a sprite frame wraps it in a one-unit frame
 * and adds that unit to the total.
 */
#include "CCAnimation.h"

#include "CCSpriteFrame.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

CCAnimationFrame::CCAnimationFrame() = default;

// Both members are retained references; CC_SAFE_RELEASE skips whichever is null.
CCAnimationFrame::~CCAnimationFrame() {
    CC_SAFE_RELEASE(m_pSpriteFrame);
    CC_SAFE_RELEASE(m_pUserInfo);
}

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo) {
    setSpriteFrame(spriteFrame);
    setUserInfo(userInfo);
    m_fDelayUnits = delayUnits;
    return true;
}

// Retaining the new frame before releasing the old one means setting the same object again never
// frees it in between.
void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* frame) {
    CC_SAFE_RETAIN(frame);
    CC_SAFE_RELEASE(m_pSpriteFrame);
    m_pSpriteFrame = frame;
}

void CCAnimationFrame::setUserInfo(CCDictionary* info) {
    CC_SAFE_RETAIN(info);
    CC_SAFE_RELEASE(m_pUserInfo);
    m_pUserInfo = info;
}

// Deep copy: the sprite frame and user info are copied, the new frame retains them, and the
// reference from copy() is then dropped. The returned object is not autoreleased.
CCObject* CCAnimationFrame::copyWithZone(CCZone* zone) {
    CC_UNUSED_PARAM(zone);
    CCAnimationFrame* copy = new CCAnimationFrame();
    CCSpriteFrame* frame = m_pSpriteFrame ? static_cast<CCSpriteFrame*>(m_pSpriteFrame->copy()) : nullptr;
    CCDictionary* info = m_pUserInfo ? static_cast<CCDictionary*>(m_pUserInfo->copy()) : nullptr;
    copy->initWithSpriteFrame(frame, m_fDelayUnits, info);
    CC_SAFE_RELEASE(frame);
    CC_SAFE_RELEASE(info);
    return copy;
}

CCAnimation* CCAnimation::create() {
    CCAnimation* a = new CCAnimation();
    a->init();
    a->autorelease();
    return a;
}

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* frames, float delay) {
    CCAnimation* a = new CCAnimation();
    a->initWithSpriteFrames(frames, delay);
    a->autorelease();
    return a;
}

CCAnimation* CCAnimation::create(CCArray* frames, float delayPerUnit, unsigned int loops) {
    CCAnimation* a = new CCAnimation();
    a->initWithAnimationFrames(frames, delayPerUnit, loops);
    a->autorelease();
    return a;
}

CCAnimation::CCAnimation() = default;

CCAnimation::~CCAnimation() { CC_SAFE_RELEASE(m_pFrames); }

bool CCAnimation::init() { return initWithSpriteFrames(nullptr, 0.f); }

// Entries that are not sprite frames are skipped. A null array, as from init(), gives an empty
// list with zero units, and loops always restart at 1. For example, three frames at 0.1 s give 3
// units and a 0.3 s duration.
bool CCAnimation::initWithSpriteFrames(CCArray* spriteFrames, float delay) {
    m_uLoops = 1;
    m_fDelayPerUnit = delay;
    m_fTotalDelayUnits = 0;
    CCArray* frames = CCArray::create();
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(spriteFrames, obj) {
        CCSpriteFrame* sf = dynamic_cast<CCSpriteFrame*>(obj);
        if (!sf) continue;
        CCAnimationFrame* f = new CCAnimationFrame();
        f->initWithSpriteFrame(sf, 1, nullptr);
        frames->addObject(f);
        // addObject retained f, so after this release the array holds its only reference.
        f->release();
        m_fTotalDelayUnits += 1;
    }
    setFrames(frames);
    return true;
}

// The caller's frame objects are shared, not copied, and other entries are dropped. For example,
// units 1, 2 and 1 total 4, and at 0.05 s per unit getDuration gives 0.2 s.
bool CCAnimation::initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops) {
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    m_fTotalDelayUnits = 0;
    CCArray* frames = CCArray::create();
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(animationFrames, obj) {
        CCAnimationFrame* f = dynamic_cast<CCAnimationFrame*>(obj);
        if (!f) continue;
        frames->addObject(f);
        m_fTotalDelayUnits += f->getDelayUnits();
    }
    setFrames(frames);
    return true;
}

// m_fTotalDelayUnits is left as it was, so a list set here keeps the old total.
void CCAnimation::setFrames(CCArray* frames) {
    CC_SAFE_RETAIN(frames);
    CC_SAFE_RELEASE(m_pFrames);
    m_pFrames = frames;
}

void CCAnimation::addSpriteFrame(CCSpriteFrame* frame) {
    if (!frame) return;
    // An animation whose frame array was never set gets an empty one on its first add.
    if (!m_pFrames) setFrames(CCArray::create());
    CCAnimationFrame* f = new CCAnimationFrame();
    f->initWithSpriteFrame(frame, 1, nullptr);
    m_pFrames->addObject(f);
    f->release();
    m_fTotalDelayUnits += 1;
}

void CCAnimation::addSpriteFrameWithFileName(const char* fileName) {
    CCTexture2D* texture = fileName ? CCTextureCache::sharedTextureCache()->addImage(fileName) : nullptr;
    if (!texture) return;
    // The frame covers the whole texture.
    CCRect rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    addSpriteFrame(CCSpriteFrame::createWithTexture(texture, rect));
}

void CCAnimation::addSpriteFrameWithTexture(CCTexture2D* texture, const CCRect& rect) {
    addSpriteFrame(CCSpriteFrame::createWithTexture(texture, rect));
}

float CCAnimation::getDuration() { return m_fTotalDelayUnits * m_fDelayPerUnit; }

// The copy shares this animation's frame objects. The restore flag is set separately because
// initWithAnimationFrames leaves it untouched.
CCObject* CCAnimation::copyWithZone(CCZone* zone) {
    CC_UNUSED_PARAM(zone);
    CCAnimation* copy = new CCAnimation();
    copy->initWithAnimationFrames(m_pFrames, m_fDelayPerUnit, m_uLoops);
    copy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return copy;
}

NS_CC_END
