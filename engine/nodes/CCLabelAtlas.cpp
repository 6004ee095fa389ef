/*
 * Builds a one-line label from a character-map texture. Each byte of the string picks one tile,
 * found by subtracting the first mapped character, and becomes one quad in the inherited texture
 * atlas. Each init path finds a texture: directly, from an image file, or from a plist that names
 * the image and the tile metrics. Each then ends in the texture overload, which sizes the atlas to
 * the string length and calls setString. setString stores the text, rebuilds every quad through
 * updateAtlasValues and sets the content size to the length times the tile width.
 */
#include "CCLabelAtlas.h"

#include <cstdlib>
#include <cstring>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCPlistReader.h"
#include "CCString.h"
#include "CCTexture2D.h"
#include "CCTextureAtlas.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

CCLabelAtlas* CCLabelAtlas::create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap) {
    CCLabelAtlas* l = new CCLabelAtlas();
    if (l->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

CCLabelAtlas* CCLabelAtlas::create(const char* string, const char* fntFile) {
    CCLabelAtlas* l = new CCLabelAtlas();
    if (l->initWithString(string, fntFile)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool CCLabelAtlas::initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    // A null file name or a failed image load makes init fail.
    CCTexture2D* texture = charMapFile ? CCTextureCache::sharedTextureCache()->addImage(charMapFile) : nullptr;
    return texture && initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool CCLabelAtlas::initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    // The string length becomes the atlas's first quad capacity; updateAtlasValues grows it later
    // when needed.
    unsigned int len = string ? (unsigned int)strlen(string) : 0;
    if (!initWithTexture(texture, itemWidth, itemHeight, len)) return false;
    // Must be set before setString, because the quads are computed from it.
    m_uMapStartChar = startCharMap;
    setString(string);
    return true;
}

bool CCLabelAtlas::initWithString(const char* string, const char* fntFile) {
    CCDictionary* dict = ccDictionaryWithContentsOfFile(fntFile);
    if (!dict) return false;
    // Only version 1 files are accepted.
    if (dict->valueForKey("version")->intValue() != 1) {
        CCLog("CCLabelAtlas: %s has an unsupported version", fntFile);
        return false;
    }
    // The texture name is resolved relative to where the plist itself lives.
    std::string texture = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(
        dict->valueForKey("textureFilename")->getCString(),
        CCFileUtils::sharedFileUtils()->fullPathForFilename(fntFile).c_str());
    unsigned int w = (unsigned int)dict->valueForKey("itemWidth")->intValue();
    unsigned int h = (unsigned int)dict->valueForKey("itemHeight")->intValue();
    unsigned int first = (unsigned int)dict->valueForKey("firstChar")->intValue();
    return initWithString(string, texture.c_str(), w, h, first);
}

void CCLabelAtlas::updateAtlasValues() {
    CCTexture2D* texture = getTexture();
    if (!texture) return;
    const unsigned int n = (unsigned int)m_sString.size();
    // Capacity only ever grows here; a shorter string keeps the larger atlas.
    if (n > m_pTextureAtlas->getCapacity()) m_pTextureAtlas->resizeCapacity(n);
    m_pTextureAtlas->removeAllQuads();
    float texW = (float)texture->getPixelsWide(), texH = (float)texture->getPixelsHigh();
    unsigned int tiles = m_uItemsPerRow * m_uItemsPerColumn;
    for (unsigned int i = 0; i < n; ++i) {
        // The unsigned char cast keeps bytes above 127 positive; text is mapped byte by byte, so a
        // multibyte UTF-8 character takes several tiles.
        unsigned int c = (unsigned char)m_sString[i];
        ccV3F_C4B_T2F_Quad q;
        memset(&q, 0, sizeof(q));
        // Glyphs sit side by side with no kerning: glyph i starts at x = i * itemWidth.
        float x0 = (float)(i * m_uItemWidth), x1 = x0 + (float)m_uItemWidth;
        // Here row is the horizontal tile index (a % itemsPerRow) and col the vertical one.
        // Example: start 48, 10 tiles per row, 16-pixel tiles and character 51 give a = 3, so left
        // = 48 / texW. Character 47 is below the start and gets an empty quad.
        if (c >= m_uMapStartChar && c - m_uMapStartChar < tiles) {
            unsigned int a = c - m_uMapStartChar;
            float row = (float)(a % m_uItemsPerRow), col = (float)(a / m_uItemsPerRow);
            float left = row * m_uItemWidth / texW, right = left + m_uItemWidth / texW;
            float top = col * m_uItemHeight / texH, bottom = top + m_uItemHeight / texH;
            // V grows downward in the image, so the top corners get the smaller v, and the bl/br
            // vertices at y = 0 get the bottom v.
            q.tl.texCoords = tex2(left, top);
            q.tr.texCoords = tex2(right, top);
            q.bl.texCoords = tex2(left, bottom);
            q.br.texCoords = tex2(right, bottom);
            q.bl.vertices = vertex3(x0, 0, 0);
            q.br.vertices = vertex3(x1, 0, 0);
            q.tl.vertices = vertex3(x0, (float)m_uItemHeight, 0);
            q.tr.vertices = vertex3(x1, (float)m_uItemHeight, 0);
        } else {
            // Not in the map: an empty quad keeps the spacing and draws nothing.
            q.bl.vertices = q.br.vertices = q.tl.vertices = q.tr.vertices = vertex3(x0, 0, 0);
        }
        m_pTextureAtlas->updateQuad(&q, i);
    }
    // All n quads are drawn, empty ones included.
    m_uQuadsToDraw = n;
    // Colour is applied only after the loop, because each quad was written with zeroed colours.
    applyColorToQuads();
}

void CCLabelAtlas::setString(const char* label) {
    // Null counts as an empty string: the label is cleared and its width becomes 0.
    m_sString = label ? label : "";
    updateAtlasValues();
    setContentSize(CCSize((float)(m_sString.size() * m_uItemWidth), (float)m_uItemHeight));
}

NS_CC_END
