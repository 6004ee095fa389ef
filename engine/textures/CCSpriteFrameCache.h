// Sprite frames by name, loaded from plist sprite sheets (formats 0-3:
// frame rects, 90-degree rotation, trim offsets and source sizes, format 3
// aliases). A bad sheet or entry gives a log line and is skipped; loading
// never crashes. Main thread only.
//
// Names are shared by every sheet: a name already in the cache keeps its
// frame, and a sheet that brings the same name again does not add its own
// (one log line per sheet says how many it lost). The cache remembers which
// sheet added each frame, so removing a sheet removes exactly the frames it
// added that are still there, never another sheet's frame of the same name.
#pragma once

#include <map>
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
    // Frames of no sheet: removing a sheet never removes them.
    void addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture);
    void addSpriteFrame(CCSpriteFrame* frame, const char* frameName);

    void removeSpriteFrames();
    // Drops frames nothing else holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const char* name);
    // The frames this sheet added that the cache still holds from it, with
    // their aliases; a sheet with none there changes nothing.
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromTexture(CCTexture2D* texture);

    // The frame (or its alias); null with a log line when unknown.
    CCSpriteFrame* spriteFrameByName(const char* name);
    unsigned int frameCount() const { return m_pSpriteFrames->count(); }

    // A sheet's frames by name, read as addSpriteFramesWithFile reads them
    // but kept out of the cache: a caller that keeps them to itself never
    // meets another sheet's names. Aliases are left out. Autoreleased; null
    // with a log line when the sheet or its texture cannot be read.
    CCDictionary* readSpriteFramesWithFile(const char* plist, const char* textureFileName);

private:
    struct Parsed;
    CCSpriteFrameCache();
    // False, with a log line, for a sheet that cannot be read at all.
    static bool parseFrames(CCDictionary* dict, CCTexture2D* texture, const char* what, Parsed* out);
    void addFramesFromPlist(const char* plist, CCTexture2D* texture, const char* textureFileName);
    // Adds what a sheet brought; sheet is "" for frames of no sheet file.
    void merge(const Parsed& parsed, const std::string& sheet);
    void forgetFrame(const std::string& name) { m_frameSheets.erase(name); }

    CCDictionary* m_pSpriteFrames = nullptr;
    CCDictionary* m_pSpriteFramesAliases = nullptr;
    std::set<std::string> m_loadedFileNames;
    // The sheet each cached frame came from (frames of no sheet file are
    // not listed).
    std::map<std::string, std::string> m_frameSheets;
};

NS_CC_END
