// Textures by key: a file's full path (addImage) or a caller's key
// (addUIImage). The cache retains each texture; removeUnusedTextures drops
// those nothing else holds. Main thread only.
#pragma once

#include <string>

#include "CCDictionary.h"
#include "CCTexture2D.h"

NS_CC_BEGIN

class CCImage;

class CCTextureCache : public CCObject {
public:
    static CCTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();
    ~CCTextureCache() override;

    // Loads the file through the search paths once; null (one log line) when
    // it is missing or does not decode.
    CCTexture2D* addImage(const char* fileimage);
    // A texture from a decoded image, cached under key when one is given.
    CCTexture2D* addUIImage(CCImage* image, const char* key);
    // Looks up by the key given to addUIImage or by a file name (resolved
    // to its full path like addImage).
    CCTexture2D* textureForKey(const char* key);

    void removeAllTextures();
    void removeUnusedTextures();
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const char* textureKeyName);
    unsigned int textureCount() const;
    // "<key> rc=n name=id wxh" lines, one per texture, to the log.
    void dumpCachedTextureInfo();

private:
    CCTextureCache();
    std::string keyFor(const char* name) const;

    CCDictionary* m_pTextures = nullptr;
};

NS_CC_END
