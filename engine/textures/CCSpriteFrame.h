// A rectangle of a texture that a sprite shows: the rect in the texture,
// whether the sheet stored it rotated 90 degrees clockwise, and the trim
// offset and original (untrimmed) size. Points equal pixels here.
// The texture is retained, or loaded through the texture cache on first
// use when the frame was made from a file name. Main thread only.
#pragma once

#include <string>

#include "CCGeometry.h"
#include "CCObject.h"

NS_CC_BEGIN

class CCTexture2D;

class CCSpriteFrame : public CCObject {
public:
    static CCSpriteFrame* create(const char* filename, const CCRect& rect);
    static CCSpriteFrame* create(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                 const CCSize& originalSize);
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect);
    static CCSpriteFrame* createWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize);
    ~CCSpriteFrame() override;

    bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
    bool initWithTextureFilename(const char* filename, const CCRect& rect);
    bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCPoint& offset,
                         const CCSize& originalSize);
    bool initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                 const CCSize& originalSize);

    const CCRect& getRectInPixels() const { return m_obRectInPixels; }
    void setRectInPixels(const CCRect& rect) { m_obRectInPixels = rect; m_obRect = rect; }
    bool isRotated() const { return m_bRotated; }
    void setRotated(bool rotated) { m_bRotated = rotated; }
    const CCRect& getRect() const { return m_obRect; }
    void setRect(const CCRect& rect) { m_obRect = rect; m_obRectInPixels = rect; }
    const CCPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    void setOffsetInPixels(const CCPoint& p) { m_obOffsetInPixels = p; m_obOffset = p; }
    const CCSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }
    void setOriginalSizeInPixels(const CCSize& s) { m_obOriginalSizeInPixels = s; }
    const CCSize& getOriginalSize() const { return m_obOriginalSize; }
    void setOriginalSize(const CCSize& s) { m_obOriginalSize = s; }
    const CCPoint& getOffset() const { return m_obOffset; }
    void setOffset(const CCPoint& p) { m_obOffset = p; m_obOffsetInPixels = p; }

    // Null when the frame's file cannot be loaded.
    CCTexture2D* getTexture();
    void setTexture(CCTexture2D* texture);
    const std::string& getTextureFilename() const { return m_strTextureFilename; }

    CCObject* copyWithZone(CCZone* zone) override;

private:
    CCPoint m_obOffset;
    CCSize m_obOriginalSize;
    CCRect m_obRectInPixels;
    bool m_bRotated = false;
    CCRect m_obRect;
    CCPoint m_obOffsetInPixels;
    CCSize m_obOriginalSizeInPixels;
    CCTexture2D* m_pobTexture = nullptr;
    std::string m_strTextureFilename;
};

NS_CC_END
