/*
 * Keeps named animations in one dictionary on a lazily created shared instance and builds them
 * from plist dictionaries. addAnimationsWithFile reads a plist and hands it to
 * addAnimationsWithDictionary. That function first loads any listed sprite sheets into the sprite
 * frame cache, then picks a parser by the "format" property. Each parser looks every frame name up
 * in the sprite frame cache and adds the result under the animation's dictionary key. Sheets must
 * be loaded before parsing, which the properties step does first.
 */
#include "CCAnimationCache.h"

#include <cstdlib>

#include "CCLog.h"
#include "CCPlistReader.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCString.h"

NS_CC_BEGIN

static CCAnimationCache* s_sharedAnimationCache = nullptr;

namespace {
// Plist numbers arrive as CCString. A missing or non-string value gives the fallback, and text
// that atof cannot parse gives 0.
float numberOf(CCDictionary* d, const char* key, float fallback) {
    CCString* s = dynamic_cast<CCString*>(d->objectForKey(std::string(key)));
    return s ? (float)atof(s->getCString()) : fallback;
}
}  // namespace

CCAnimationCache* CCAnimationCache::sharedAnimationCache() {
    // Created on the first call. purgeSharedAnimationCache releases it and nulls the pointer, so
    // the next call makes a fresh, empty cache.
    if (!s_sharedAnimationCache) s_sharedAnimationCache = new CCAnimationCache();
    return s_sharedAnimationCache;
}

void CCAnimationCache::purgeSharedAnimationCache() { CC_SAFE_RELEASE_NULL(s_sharedAnimationCache); }

CCAnimationCache::CCAnimationCache() : m_pAnimations(new CCDictionary()) {}

CCAnimationCache::~CCAnimationCache() { CC_SAFE_RELEASE(m_pAnimations); }

void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name) {
    // A null animation or name is ignored silently, unlike a failed lookup, which logs.
    if (!animation || !name) return;
    m_pAnimations->setObject(animation, std::string(name));
}

void CCAnimationCache::removeAnimationByName(const char* name) {
    if (name) m_pAnimations->removeObjectForKey(std::string(name));
}

CCAnimation* CCAnimationCache::animationByName(const char* name) {
    if (!name) return nullptr;
    // The static_cast relies on addAnimation being the only way in, which accepts only
    // CCAnimation.
    CCAnimation* a = static_cast<CCAnimation*>(m_pAnimations->objectForKey(std::string(name)));
    if (!a) CCLog("CCAnimationCache: animation '%s' not found", name);
    return a;
}

// Format 1: "frames" lists sprite frame names, each frame gets one delay unit, "delay" is the
// seconds per unit, and loops is fixed at 1.
void CCAnimationCache::parseVersion1(CCDictionary* animations) {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(animations, el) {
        CCDictionary* ad = dynamic_cast<CCDictionary*>(el->getObject());
        if (!ad) continue;
        CCArray* names = dynamic_cast<CCArray*>(ad->objectForKey(std::string("frames")));
        if (!names) {
            CCLog("CCAnimationCache: animation %s has no frames", el->getStrKey());
            continue;
        }
        CCArray* list = CCArray::create();
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(names, obj) {
            CCString* n = dynamic_cast<CCString*>(obj);
            CCSpriteFrame* sf = n ? frames->spriteFrameByName(n->getCString()) : nullptr;
            // Non-string entries and names the sprite frame cache lacks are skipped; the remaining
            // frames keep their order.
            if (!sf) continue;
            CCAnimationFrame* f = new CCAnimationFrame();
            f->initWithSpriteFrame(sf, 1, nullptr);
            list->addObject(f);
            f->release();
        }
        // An animation none of whose names resolved is not added, so animationByName for it
        // returns null.
        if (list->count() == 0) {
            CCLog("CCAnimationCache: animation %s has no usable frames", el->getStrKey());
            continue;
        }
        addAnimation(CCAnimation::create(list, numberOf(ad, "delay", 0.f), 1), el->getStrKey());
    }
}

// Format 2: each "frames" entry is a dictionary with a sprite frame name, optional "delayUnits" (1
// when absent) and an optional "notification" dictionary that becomes the frame's user info.
void CCAnimationCache::parseVersion2(CCDictionary* animations) {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(animations, el) {
        CCDictionary* ad = dynamic_cast<CCDictionary*>(el->getObject());
        if (!ad) continue;
        CCArray* entries = dynamic_cast<CCArray*>(ad->objectForKey(std::string("frames")));
        if (!entries) continue;
        CCArray* list = CCArray::create();
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(entries, obj) {
            CCDictionary* fd = dynamic_cast<CCDictionary*>(obj);
            if (!fd) continue;
            const CCString* name = fd->valueForKey("spriteframe");
            CCSpriteFrame* sf = frames->spriteFrameByName(name->getCString());
            if (!sf) continue;
            CCAnimationFrame* f = new CCAnimationFrame();
            f->initWithSpriteFrame(sf, numberOf(fd, "delayUnits", 1.f),
                                   dynamic_cast<CCDictionary*>(fd->objectForKey(std::string("notification"))));
            list->addObject(f);
            f->release();
        }
        // Unlike format 1, the animation is added even when no frame resolved. "loops" is
        // truncated, so "2.7" gives 2.
        CCAnimation* a = CCAnimation::create(list, numberOf(ad, "delayPerUnit", 0.f),
                                             (unsigned int)numberOf(ad, "loops", 1.f));
        CCString* restore = dynamic_cast<CCString*>(ad->objectForKey(std::string("restoreOriginalFrame")));
        // Only a string whose boolValue is true sets the flag; absence or any other type leaves it
        // false.
        a->setRestoreOriginalFrame(restore && restore->boolValue());
        addAnimation(a, el->getStrKey());
    }
}

void CCAnimationCache::addAnimationsWithDictionary(CCDictionary* dict) {
    if (!dict) return;
    CCDictionary* animations = dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("animations")));
    if (!animations) {
        CCLog("CCAnimationCache: no animations in dictionary");
        return;
    }
    // Without "properties" the data is read as format 1. With it, "format" is parsed as a float
    // and truncated, so "2" selects format 2.
    int version = 1;
    CCDictionary* props = dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("properties")));
    if (props) {
        version = (int)numberOf(props, "format", 1.f);
        CCArray* sheets = dynamic_cast<CCArray*>(props->objectForKey(std::string("spritesheets")));
        CCObject* obj = nullptr;
        // Loading sheets before parsing lets their frame names resolve. A missing "spritesheets"
        // array loops zero times.
        CCARRAY_FOREACH(sheets, obj) {
            CCString* s = dynamic_cast<CCString*>(obj);
            if (s) CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(s->getCString());
        }
    }
    // Any other format number only logs and adds nothing.
    if (version == 2)
        parseVersion2(animations);
    else if (version == 1)
        parseVersion1(animations);
    else
        CCLog("CCAnimationCache: animation format %d is not supported", version);
}

void CCAnimationCache::addAnimationsWithFile(const char* plist) {
    // A plist that cannot be read logs its name, or "(null)", and adds nothing.
    CCDictionary* dict = ccDictionaryWithContentsOfFile(plist);
    if (!dict) {
        CCLog("CCAnimationCache: %s not loaded", plist ? plist : "(null)");
        return;
    }
    addAnimationsWithDictionary(dict);
}

NS_CC_END
