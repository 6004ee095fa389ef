// Sprite frames by name, loaded from plist sprite sheets (formats 0-3:
// frame rects, 90-degree rotation, trim offsets and source sizes, format 3
// aliases). A bad sheet or entry gives a log line and is skipped; loading
// never crashes. Main thread only.
#pragma once

#include <set>
#include <string>

#include "CCDictionary.h"
#include "CCSpriteFrame.h"

NS_CC_BEGIN

class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
public:
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();
    ~CCSpriteFrameCache() override;

    // The texture is the sheet's metadata textureFileName (next to the
    // plist), else the plist's name with ".png". A sheet is loaded once. A
    // textureFileName that would leave the plist's folder (absolute, a ".."
    // part) is refused with one log line and the sheet adds no frames.
    void addSpriteFramesWithFile(const char* plist);
    // The texture is the file the caller names, found through the search
    // paths like any picture ("animation/npc/bird/fly.png").
    void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
    void addSpriteFramesWithFile(const char* plist, CCTexture2D* texture);
    void addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture);
    void addSpriteFrame(CCSpriteFrame* frame, const char* frameName);

    void removeSpriteFrames();
    // Drops frames nothing else holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const char* name);
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromTexture(CCTexture2D* texture);

    // The frame (or its alias); null with a log line when unknown.
    CCSpriteFrame* spriteFrameByName(const char* name);
    unsigned int frameCount() const { return m_pSpriteFrames->count(); }

private:
    CCSpriteFrameCache();
    void addFramesFromPlist(const char* plist, CCTexture2D* texture, const char* textureFileName);

    CCDictionary* m_pSpriteFrames = nullptr;
    CCDictionary* m_pSpriteFramesAliases = nullptr;
    std::set<std::string> m_loadedFileNames;
};

NS_CC_END
