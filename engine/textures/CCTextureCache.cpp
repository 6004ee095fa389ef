/*
 * Maps keys to textures in a dictionary that retains each one; file names are keyed by their full
 * path from CCFileUtils, so two spellings of one file share an entry. The shared instance is built
 * on first use, and it registers a context-end listener that empties the dictionary, so the next
 * addImage of a file decodes and uploads it again. addImage decodes through CCImage into a new
 * CCTexture2D and stores it. addUIImage stores it only under a caller's key. Lookups and removals
 * try the raw key first, then the resolved path.
 */
#include "CCTextureCache.h"

#include <vector>

#include "CCFileUtils.h"
#include "CCGraphicsHooks.h"
#include "CCImage.h"
#include "CCLog.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

static CCTextureCache* s_sharedTextureCache = nullptr;

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (!s_sharedTextureCache) {
        // Run before the first cache exists, once for each time the shared pointer is null.
        ccInstallGraphicsHooks();
        s_sharedTextureCache = new CCTextureCache();
        // Its textures lose their pictures with the context: the next
        // request of a file loads it again.
        ccGLAddContextEndListener([] {
            // After purgeSharedTextureCache the pointer is null, so this listener then does
            // nothing.
            if (s_sharedTextureCache) s_sharedTextureCache->removeAllTextures();
        });
    }
    return s_sharedTextureCache;
}

// The next sharedTextureCache call builds a new cache and registers one more listener.
void CCTextureCache::purgeSharedTextureCache() { CC_SAFE_RELEASE_NULL(s_sharedTextureCache); }

CCTextureCache::CCTextureCache() : m_pTextures(new CCDictionary()) {}

CCTextureCache::~CCTextureCache() { CC_SAFE_RELEASE(m_pTextures); }

// Every addImage key goes through here, so a name resolving to the same full path hits the same
// entry.
std::string CCTextureCache::keyFor(const char* name) const {
    return CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

CCTexture2D* CCTextureCache::addImage(const char* path) {
    if (!path || !*path) {
        CCLog("CCTextureCache: empty image name");
        return nullptr;
    }
    std::string full = keyFor(path);
    CCTexture2D* texture = static_cast<CCTexture2D*>(m_pTextures->objectForKey(full));
    // Answered without a retain: a caller that keeps the texture past a removal must retain it.
    if (texture) return texture;
    CCImage* image = new CCImage();
    bool ok = image->initWithImageFile(full.c_str());
    if (!ok) {
        // The image has logged why, with the path it tried.
        image->release();
        return nullptr;
    }
    texture = new CCTexture2D();
    if (texture->initWithImage(image)) {
        m_pTextures->setObject(texture, full);
        // setObject retained it, so dropping the reference from new leaves the dictionary as the
        // only owner.
        texture->release();
    } else {
        CCLog("CCTextureCache: texture of %s not created", path);
        texture->release();
        texture = nullptr;
    }
    image->release();
    return texture;
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key) {
    if (!image) return nullptr;
    // A hit under the key answers the cached texture and ignores the image passed in.
    if (key && *key) {
        CCTexture2D* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(std::string(key)));
        if (cached) return cached;
    }
    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    if (key && *key) {
        m_pTextures->setObject(texture, std::string(key));
        texture->release();
    } else {
        // No key means nothing else holds it, so it is autoreleased and the caller must retain it
        // to keep it.
        texture->autorelease();
    }
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* key) {
    if (!key) return nullptr;
    CCObject* o = m_pTextures->objectForKey(std::string(key));
    // The raw key finds addUIImage entries; the resolved path finds addImage entries.
    if (!o) o = m_pTextures->objectForKey(keyFor(key));
    return static_cast<CCTexture2D*>(o);
}

void CCTextureCache::removeAllTextures() { m_pTextures->removeAllObjects(); }

void CCTextureCache::removeUnusedTextures() {
    std::vector<std::string> unused;
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(m_pTextures, el) {
        // A retain count of 1 means only the dictionary holds it; keys are removed after the walk
        // so the dictionary is not changed during CCDICT_FOREACH.
        if (el->getObject()->retainCount() == 1) unused.push_back(el->getStrKey());
    }
    for (const std::string& key : unused) m_pTextures->removeObjectForKey(key);
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    if (!texture) return;
    // One texture may sit under several keys; every key is copied out, then removed.
    CCArray* keys = m_pTextures->allKeysForObject(texture);
    CCObject* key = nullptr;
    std::vector<std::string> names;
    CCARRAY_FOREACH(keys, key) { names.push_back(static_cast<CCString*>(key)->getCString()); }
    for (const std::string& k : names) m_pTextures->removeObjectForKey(k);
}

void CCTextureCache::removeTextureForKey(const char* key) {
    if (!key) return;
    // The raw key is tried first, then the resolved path, in the same order as textureForKey.
    if (m_pTextures->objectForKey(std::string(key)))
        m_pTextures->removeObjectForKey(std::string(key));
    else
        m_pTextures->removeObjectForKey(keyFor(key));
}

unsigned int CCTextureCache::textureCount() const { return m_pTextures->count(); }

void CCTextureCache::dumpCachedTextureInfo() {
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(m_pTextures, el) {
        CCTexture2D* t = static_cast<CCTexture2D*>(el->getObject());
        // The GL name is 0 for a texture that holds no picture.
        CCLog("\"%s\" rc=%u id=%u %u x %u", el->getStrKey(), t->retainCount(), t->getName(), t->getPixelsWide(),
              t->getPixelsHigh());
    }
}

NS_CC_END
