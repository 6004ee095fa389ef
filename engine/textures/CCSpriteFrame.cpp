/*
 * Holds a sprite's texture rectangle, rotation flag, trim offset and original size. Set through
 * the initialisers, each value's point and pixel copies are kept equal. A frame is bound either to
 * a retained texture or to a file name; initWithTextureFilename releases any retained texture, so
 * getTexture then asks the texture cache on each call. The create functions return autoreleased
 * frames, while copyWithZone returns a frame made by new without autorelease.
 */
#include "CCSpriteFrame.h"

#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect) {
    return create(filename, rect, false, CCPointZero, rect.size);
}

CCSpriteFrame* CCSpriteFrame::create(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                     const CCSize& originalSize) {
    CCSpriteFrame* f = new CCSpriteFrame();
    f->initWithTextureFilename(filename, rect, rotated, offset, originalSize);
    f->autorelease();
    return f;
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return createWithTexture(texture, rect, false, CCPointZero, rect.size);
}

CCSpriteFrame* CCSpriteFrame::createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                                const CCPoint& offset, const CCSize& originalSize) {
    CCSpriteFrame* f = new CCSpriteFrame();
    f->initWithTexture(texture, rect, rotated, offset, originalSize);
    f->autorelease();
    return f;
}

// Balances the retain taken in setTexture; a frame bound only to a file name holds nothing to
// release.
CCSpriteFrame::~CCSpriteFrame() { CC_SAFE_RELEASE(m_pobTexture); }

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
    return initWithTexture(texture, rect, false, CCPointZero, rect.size);
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect) {
    return initWithTextureFilename(filename, rect, false, CCPointZero, rect.size);
}

bool CCSpriteFrame::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                                    const CCSize& originalSize) {
    // setTexture retains the new texture and releases any old one, so re-initialising a frame does
    // not keep its previous texture retained.
    setTexture(texture);
    m_obRectInPixels = m_obRect = rect;
    m_obOffsetInPixels = m_obOffset = offset;
    m_obOriginalSizeInPixels = m_obOriginalSize = originalSize;
    m_bRotated = rotated;
    return true;
}

bool CCSpriteFrame::initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize) {
    CC_SAFE_RELEASE_NULL(m_pobTexture);
    m_strTextureFilename = filename ? filename : "";
    m_obRectInPixels = m_obRect = rect;
    m_obOffsetInPixels = m_obOffset = offset;
    m_obOriginalSizeInPixels = m_obOriginalSize = originalSize;
    m_bRotated = rotated;
    return true;
}

CCTexture2D* CCSpriteFrame::getTexture() {
    if (m_pobTexture) return m_pobTexture;
    // The texture from the cache is not stored in the frame, so each call goes through the cache
    // and returns its result as is.
    if (!m_strTextureFilename.empty()) return CCTextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    return nullptr;
}

void CCSpriteFrame::setTexture(CCTexture2D* texture) {
    if (texture == m_pobTexture) return;
    // Retaining before releasing keeps the counts right whichever texture is passed, and null is
    // accepted on either side.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
}

CCObject* CCSpriteFrame::copyWithZone(CCZone* zone) {
    CC_UNUSED_PARAM(zone);
    CCSpriteFrame* copy = new CCSpriteFrame();
    // The pixel values are copied into both fields, so the copy's point and pixel sizes come out
    // equal even where setOriginalSize and setOriginalSizeInPixels had set them apart.
    if (m_pobTexture)
        copy->initWithTexture(m_pobTexture, m_obRectInPixels, m_bRotated, m_obOffsetInPixels, m_obOriginalSizeInPixels);
    else
        copy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated, m_obOffsetInPixels,
                                      m_obOriginalSizeInPixels);
    return copy;
}

NS_CC_END
