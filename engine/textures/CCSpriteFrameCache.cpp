/*
 * Keeps one shared table of sprite frames by name and a second table that maps alias names to
 * frame names, filled from plist sprite sheets. Loading a sheet goes through four steps: readSheet
 * finds and reads the plist, sheetTexture picks and loads the texture unless the caller gave one,
 * parseFrames builds frames and alias pairs into a Parsed without touching the cache, and merge
 * inserts them so that the first name in the cache wins. m_frameSheets records which sheet added
 * each frame and m_loadedFileNames records which sheets count as loaded. Removing by sheet
 * therefore drops only that sheet's own frames, and any removal lets the affected sheets be read
 * again.
 */
#include "CCSpriteFrameCache.h"

#include <cmath>
#include <vector>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCPlistReader.h"
#include "CCString.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_BEGIN

static CCSpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

namespace {

// Returns the string stored under key, or "" when the key is absent or holds something other than
// a string, so a missing field never gives a null pointer.
const char* str(CCDictionary* d, const char* key) {
    CCString* s = dynamic_cast<CCString*>(d->objectForKey(std::string(key)));
    return s ? s->getCString() : "";
}

// atof gives 0 for an empty or non-numeric string, so an absent field becomes 0; "12.5" gives
// 12.5f.
float num(CCDictionary* d, const char* key) { return (float)atof(str(d, key)); }

// True only when the key holds a string whose boolValue is true; an absent key or an object of
// another type counts as false.
bool flag(CCDictionary* d, const char* key) {
    CCString* s = dynamic_cast<CCString*>(d->objectForKey(std::string(key)));
    return s && s->boolValue();
}

}  // namespace

// One sheet's frames and aliases as read, before any of them joins the cache.
struct CCSpriteFrameCache::Parsed {
    std::vector<std::pair<std::string, CCSpriteFrame*>> frames;   // autoreleased
    std::vector<std::pair<std::string, std::string>> aliases;      // alias, frame name
};

// Created on the first call; later calls return the same object until purgeSharedSpriteFrameCache
// releases it, and the next call then builds a new, empty one.
CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    if (!s_sharedSpriteFrameCache) s_sharedSpriteFrameCache = new CCSpriteFrameCache();
    return s_sharedSpriteFrameCache;
}

// Releases the shared cache and nulls the pointer, so the next sharedSpriteFrameCache call starts
// from an empty cache.
void CCSpriteFrameCache::purgeSharedSpriteFrameCache() { CC_SAFE_RELEASE_NULL(s_sharedSpriteFrameCache); }

// Both dictionaries are created with new, so this object holds them and the destructor releases
// them.
CCSpriteFrameCache::CCSpriteFrameCache()
    : m_pSpriteFrames(new CCDictionary()), m_pSpriteFramesAliases(new CCDictionary()) {}

CCSpriteFrameCache::~CCSpriteFrameCache() {
    CC_SAFE_RELEASE(m_pSpriteFrames);
    CC_SAFE_RELEASE(m_pSpriteFramesAliases);
}

// Fills out without touching the cache, so a sheet that fails here leaves the cache unchanged. A
// format outside 0 to 3 rejects the whole sheet, while a single bad entry is only logged and
// skipped. what appears only in log lines.
bool CCSpriteFrameCache::parseFrames(CCDictionary* dict, CCTexture2D* texture, const char* what, Parsed* out) {
    CCDictionary* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("metadata")));
    CCDictionary* frames = dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("frames")));
    if (!frames) {
        CCLog("CCSpriteFrameCache: sheet %s has no frames dictionary", what);
        return false;
    }
    // With no metadata, or metadata without a format field, atoi reads 0 and the sheet is parsed
    // as format 0.
    int format = metadata ? atoi(str(metadata, "format")) : 0;
    if (format < 0 || format > 3) {
        CCLog("CCSpriteFrameCache: sheet format %d is not supported", format);
        return false;
    }
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(frames, el) {
        const char* name = el->getStrKey();
        CCDictionary* fd = dynamic_cast<CCDictionary*>(el->getObject());
        if (!fd) {
            CCLog("CCSpriteFrameCache: frame %s is not a dictionary, skipped", name);
            continue;
        }
        CCSpriteFrame* frame = nullptr;
        // Format 0 stores each value as its own number. A negative original size is made positive,
        // and an original of 0 by 0 falls back to the rect's size: x/y/width/height of 0/0/32/16
        // with no originalWidth gives an original size of 32x16.
        if (format == 0) {
            CCRect rect(num(fd, "x"), num(fd, "y"), num(fd, "width"), num(fd, "height"));
            CCPoint offset(num(fd, "offsetX"), num(fd, "offsetY"));
            CCSize original(fabsf(num(fd, "originalWidth")), fabsf(num(fd, "originalHeight")));
            if (original.width == 0 && original.height == 0) original = rect.size;
            frame = CCSpriteFrame::createWithTexture(texture, rect, false, offset, original);
        } else if (format == 1 || format == 2) {
            // Formats 1 and 2 store rect, offset and size as strings. Only format 2 reads the
            // rotated flag, so a format 1 frame is never rotated even if its entry has one.
            CCRect rect = ccRectFromString(str(fd, "frame"));
            bool rotated = format == 2 && flag(fd, "rotated");
            CCPoint offset = ccPointFromString(str(fd, "offset"));
            CCSize source = ccSizeFromString(str(fd, "sourceSize"));
            if (source.width == 0 && source.height == 0) source = rect.size;
            frame = CCSpriteFrame::createWithTexture(texture, rect, rotated, offset, source);
        } else {
            // Format 3 takes the rect's origin from textureRect but its size from spriteSize. A
            // zero source size falls back to spriteSize, and each string in aliases becomes an
            // alias of this frame's name.
            CCSize size = ccSizeFromString(str(fd, "spriteSize"));
            CCPoint offset = ccPointFromString(str(fd, "spriteOffset"));
            CCSize source = ccSizeFromString(str(fd, "spriteSourceSize"));
            CCRect textureRect = ccRectFromString(str(fd, "textureRect"));
            bool rotated = flag(fd, "textureRotated");
            if (source.width == 0 && source.height == 0) source = size;
            CCArray* aliases = dynamic_cast<CCArray*>(fd->objectForKey(std::string("aliases")));
            CCObject* alias = nullptr;
            // Aliases are recorded before the size check below, so a skipped frame can leave
            // aliases in out; merge drops them because their frame is not among the names the
            // sheet added.
            CCARRAY_FOREACH(aliases, alias) {
                if (CCString* a = dynamic_cast<CCString*>(alias)) out->aliases.emplace_back(a->getCString(), name);
            }
            frame = CCSpriteFrame::createWithTexture(texture, CCRect(textureRect.origin.x, textureRect.origin.y,
                                                                     size.width, size.height),
                                                     rotated, offset, source);
        }
        // Only a negative width or height is rejected; a zero-sized rect passes.
        if (frame->getRect().size.width < 0 || frame->getRect().size.height < 0) {
            CCLog("CCSpriteFrameCache: frame %s has a negative size, skipped", name);
            continue;
        }
        out->frames.emplace_back(name, frame);
    }
    return true;
}

namespace {

// The sheet's dictionary with its frames, or null with a log line.
CCDictionary* readSheet(const char* plist, std::string* fullPath) {
    // A null or empty name is rejected before any path lookup.
    if (!plist || !*plist) {
        CCLog("CCSpriteFrameCache: empty sheet name");
        return nullptr;
    }
    *fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    CCDictionary* dict = ccDictionaryWithContentsOfFile(fullPath->c_str());
    if (!dict) {
        CCLog("CCSpriteFrameCache: sheet %s not loaded", plist);
        return nullptr;
    }
    // The frames dictionary is checked here as well, so a sheet without one is rejected before its
    // texture is loaded.
    if (!dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("frames")))) {
        CCLog("CCSpriteFrameCache: sheet %s has no frames dictionary", plist);
        return nullptr;
    }
    return dict;
}

// The texture the caller names (found through the search paths, as any
// picture the caller names), else the sheet's metadata textureFileName next
// to the sheet, else the sheet's name with ".png"; null with a log line.
CCTexture2D* sheetTexture(CCDictionary* dict, const std::string& fullPath, const char* textureFileName,
                          const char* plist) {
    std::string texturePath;
    // A texture named by the caller goes straight to the texture cache. Only a name taken from the
    // sheet's metadata is checked for leaving the sheet's folder.
    if (textureFileName && *textureFileName) {
        texturePath = textureFileName;
    } else {
        CCDictionary* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("metadata")));
        const char* name = metadata ? str(metadata, "textureFileName") : "";
        // A refused metadata name fails the sheet outright rather than falling back to the sheet's
        // name with ".png".
        if (*name && !CCFileUtils::isNameInsideFolder(name)) {
            CCLog("CCSpriteFrameCache: sheet %s names texture \"%s\" outside its folder; refused, its frames are not "
                  "added",
                  plist, name);
            return nullptr;
        }
        if (*name) {
            // Resolved against the sheet's full path, so a bare file name points to a file in the
            // sheet's own folder.
            texturePath = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(name, fullPath.c_str());
        } else {
            // Without a metadata name, the text after the last dot is replaced with ".png":
            // /res/ui.plist gives /res/ui.png. A path with no dot just gets ".png" appended.
            texturePath = fullPath;
            size_t dot = texturePath.rfind('.');
            if (dot != std::string::npos) texturePath.erase(dot);
            texturePath += ".png";
        }
    }
    // A null result means the sheet adds no frames; the caller returns without parsing.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (!texture) CCLog("CCSpriteFrameCache: texture %s of sheet %s not loaded", texturePath.c_str(), plist);
    return texture;
}

}  // namespace

// First name wins: a name already cached is left untouched. If the cached frame is recorded as
// coming from this same sheet, it counts as the sheet's own, so its aliases are still added on a
// reload. Any other existing name counts as taken. For sheet "" the frame's sheet record is
// erased, so removal by sheet never drops it.
void CCSpriteFrameCache::merge(const Parsed& parsed, const std::string& sheet) {
    std::set<std::string> ours;
    int taken = 0;
    std::string firstTaken;
    for (const auto& entry : parsed.frames) {
        const std::string& name = entry.first;
        if (m_pSpriteFrames->objectForKey(name)) {
            auto from = m_frameSheets.find(name);
            // An empty sheet never matches here, so every clash from addSpriteFramesWithDictionary
            // counts as taken.
            if (!sheet.empty() && from != m_frameSheets.end() && from->second == sheet) {
                ours.insert(name);   // the same sheet's frame, still there from an earlier load
            } else if (taken++ == 0) {
                firstTaken = name;
            }
            continue;
        }
        m_pSpriteFrames->setObject(entry.second, name);
        if (sheet.empty())
            forgetFrame(name);
        else
            m_frameSheets[name] = sheet;
        ours.insert(name);
    }
    // An alias of a frame the sheet could not add would show another
    // sheet's picture.
    for (const auto& alias : parsed.aliases) {
        if (!ours.count(alias.second)) continue;
        // An alias that already exists is overwritten after the log line, so the last sheet to
        // bring an alias wins, unlike frame names.
        if (m_pSpriteFramesAliases->objectForKey(alias.first))
            CCLog("CCSpriteFrameCache: alias %s is already taken", alias.first.c_str());
        m_pSpriteFramesAliases->setObject(CCString::create(alias.second), alias.first);
    }
    if (taken > 0)
        CCLog("CCSpriteFrameCache: %d frame name(s) of sheet %s (first '%s') belong to frames already cached; the "
              "sheet's own are not added",
              taken, sheet.empty() ? "(no file)" : sheet.c_str(), firstTaken.c_str());
}

// Parsed with no sheet name, so these frames are never recorded in m_frameSheets and removal by
// file never drops them; a null dict does nothing.
void CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dict, CCTexture2D* texture) {
    Parsed parsed;
    if (dict && parseFrames(dict, texture, "(no file)", &parsed)) merge(parsed, "");
}

// The loaded-set check comes first, so a sheet already loaded costs no file read. The plist is
// marked loaded only after merge, so a sheet that fails to read, has no texture or fails parsing
// can be tried again. A given texture skips sheetTexture, and textureFileName then plays no part.
void CCSpriteFrameCache::addFramesFromPlist(const char* plist, CCTexture2D* texture, const char* textureFileName) {
    if (plist && m_loadedFileNames.count(plist)) return;
    std::string full;
    CCDictionary* dict = readSheet(plist, &full);
    if (!dict) return;
    if (!texture) texture = sheetTexture(dict, full, textureFileName, plist);
    if (!texture) return;
    Parsed parsed;
    if (!parseFrames(dict, texture, plist, &parsed)) return;
    merge(parsed, plist);
    m_loadedFileNames.insert(plist);
}

// Same read and parse as addFramesFromPlist, but the frames go into a new dictionary. Neither
// m_loadedFileNames nor m_frameSheets changes, and the sheet's aliases are dropped with the
// Parsed.
CCDictionary* CCSpriteFrameCache::readSpriteFramesWithFile(const char* plist, const char* textureFileName) {
    std::string full;
    CCDictionary* dict = readSheet(plist, &full);
    CCTexture2D* texture = dict ? sheetTexture(dict, full, textureFileName, plist) : nullptr;
    Parsed parsed;
    if (!texture || !parseFrames(dict, texture, plist, &parsed)) return nullptr;
    CCDictionary* frames = CCDictionary::create();
    for (const auto& entry : parsed.frames) frames->setObject(entry.second, entry.first);
    return frames;
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist) { addFramesFromPlist(plist, nullptr, nullptr); }

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName) {
    addFramesFromPlist(plist, nullptr, textureFileName);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, CCTexture2D* texture) {
    // Checked here because addFramesFromPlist treats a null texture as "find it from the sheet".
    if (!texture) {
        CCLog("CCSpriteFrameCache: no texture for sheet %s", plist ? plist : "(null)");
        return;
    }
    addFramesFromPlist(plist, texture, nullptr);
}

// Replaces any frame already under this name, unlike merge, and erases its sheet record, so the
// frame belongs to no sheet from then on.
void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const char* frameName) {
    if (!frame || !frameName) return;
    m_pSpriteFrames->setObject(frame, std::string(frameName));
    forgetFrame(frameName);
}

// The bookkeeping is cleared together with both tables, so every sheet can be loaded again.
void CCSpriteFrameCache::removeSpriteFrames() {
    m_pSpriteFrames->removeAllObjects();
    m_pSpriteFramesAliases->removeAllObjects();
    m_loadedFileNames.clear();
    m_frameSheets.clear();
}

// A retain count of 1 means only the cache dictionary holds the frame. Keys are gathered first and
// removed after the walk, so the dictionary is not changed while CCDICT_FOREACH iterates it. Any
// removal clears the whole loaded set, so any sheet can be read again to restore dropped frames.
void CCSpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(m_pSpriteFrames, el) {
        if (el->getObject()->retainCount() == 1) unused.push_back(el->getStrKey());
    }
    for (const std::string& k : unused) {
        m_pSpriteFrames->removeObjectForKey(k);
        forgetFrame(k);
    }
    if (!unused.empty()) m_loadedFileNames.clear();
}

// A name found among the aliases is turned into its frame name and that one alias is removed;
// other aliases of the same frame stay. Clearing the loaded set lets a reload bring the frame
// back.
void CCSpriteFrameCache::removeSpriteFrameByName(const char* name) {
    if (!name) return;
    std::string real = name;
    if (CCString* key = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(real))) {
        real = key->getCString();
        m_pSpriteFramesAliases->removeObjectForKey(std::string(name));
    }
    m_pSpriteFrames->removeObjectForKey(real);
    forgetFrame(real);
    m_loadedFileNames.clear();
}

// Only names recorded in m_frameSheets for this sheet are removed, so a same-named frame added by
// another sheet or by addSpriteFrame stays. Names are gathered into a set first, because
// forgetFrame erases from m_frameSheets, which the first loop walks.
void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
    if (!plist) return;
    std::set<std::string> names;
    for (const auto& entry : m_frameSheets)
        if (entry.second == plist) names.insert(entry.first);
    for (const std::string& n : names) {
        m_pSpriteFrames->removeObjectForKey(n);
        forgetFrame(n);
    }
    // Aliases of the removed frames would otherwise name nothing.
    std::vector<std::string> aliases;
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(m_pSpriteFramesAliases, el) {
        CCString* target = dynamic_cast<CCString*>(el->getObject());
        if (target && names.count(target->getCString())) aliases.push_back(el->getStrKey());
    }
    for (const std::string& a : aliases) m_pSpriteFramesAliases->removeObjectForKey(a);
    // Only this sheet leaves the loaded set, so only it can be loaded again.
    m_loadedFileNames.erase(plist);
}

// Matches frames by texture pointer; aliases and the loaded set are left as they are.
void CCSpriteFrameCache::removeSpriteFramesFromTexture(CCTexture2D* texture) {
    std::vector<std::string> names;
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(m_pSpriteFrames, el) {
        CCSpriteFrame* f = static_cast<CCSpriteFrame*>(el->getObject());
        if (f->getTexture() == texture) names.push_back(el->getStrKey());
    }
    for (const std::string& n : names) {
        m_pSpriteFrames->removeObjectForKey(n);
        forgetFrame(n);
    }
}

// Frame names are looked up before aliases, so a frame shadows an alias spelled the same. An alias
// whose frame has since been removed also gives null and the log line.
CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name) {
    if (!name) return nullptr;
    CCSpriteFrame* frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(std::string(name)));
    if (!frame) {
        CCString* key = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(std::string(name)));
        if (key) frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(std::string(key->getCString())));
        if (!frame) CCLog("CCSpriteFrameCache: frame '%s' not found", name);
    }
    return frame;
}

NS_CC_END
