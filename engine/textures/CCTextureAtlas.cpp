/*
 * Keeps the quads of one retained texture in a vector whose length is one past the highest index
 * set, bounded by a capacity. create resolves a file through the shared texture cache and hands
 * off to createWithTexture, which autoreleases the atlas on success and deletes it on failure.
 * updateQuad pads any gap with zero quads; resizeCapacity trims quads past a smaller capacity.
 */
#include "CCTextureAtlas.h"

#include <cstring>

#include "CCLog.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

CCTextureAtlas* CCTextureAtlas::create(const char* file, unsigned int capacity) {
    // A null file gives a null texture, which initWithTexture refuses, so create answers null.
    CCTexture2D* texture = file ? CCTextureCache::sharedTextureCache()->addImage(file) : nullptr;
    return createWithTexture(texture, capacity);
}

CCTextureAtlas* CCTextureAtlas::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
    CCTextureAtlas* atlas = new CCTextureAtlas();
    if (atlas->initWithTexture(texture, capacity)) {
        atlas->autorelease();
        return atlas;
    }
    // Plain delete, since the atlas was never autoreleased; init failed before setTexture, so the
    // destructor has no texture to release.
    delete atlas;
    return nullptr;
}

CCTextureAtlas::~CCTextureAtlas() { CC_SAFE_RELEASE(m_pTexture); }

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
    if (!texture) {
        CCLog("CCTextureAtlas: no texture");
        return false;
    }
    setTexture(texture);
    m_uCapacity = capacity;
    m_quads.clear();
    // reserve only allocates: the quad count stays 0 until updateQuad sets one.
    m_quads.reserve(capacity);
    return true;
}

void CCTextureAtlas::setTexture(CCTexture2D* texture) {
    // Retain before release, so setting the texture already held does not drop its last reference.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

void CCTextureAtlas::updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index) {
    if (!quad || index >= m_uCapacity) {
        CCLog("CCTextureAtlas: quad %u is past the capacity %u; resize first", index, m_uCapacity);
        return;
    }
    if (index >= m_quads.size()) {
        ccV3F_C4B_T2F_Quad zero;
        memset(&zero, 0, sizeof(zero));
        // Example: 2 quads, index 5 gives 6 quads, 2 to 4 zero, then quad 5 is set.
        m_quads.resize(index + 1, zero);
    }
    m_quads[index] = *quad;
}

bool CCTextureAtlas::resizeCapacity(unsigned int capacity) {
    m_uCapacity = capacity;
    // Example: 10 quads and capacity 4 drops quads 4 to 9; the answer is always true.
    if (m_quads.size() > capacity) m_quads.resize(capacity);
    m_quads.reserve(capacity);
    return true;
}

NS_CC_END
