/*
 * One cache for the process maps each effect animation name to a CCAnimation in a retaining
 * dictionary, and keeps its descriptor in m_data. GetAnimation answers a cached animation,
 * otherwise checks that the name stays in the resource folders and loads it from the discrete or
 * the sheet layout. Both loaders read the descriptor through _LoadAnimationData, build the frame
 * array (empty frames for missing pictures) and hand it to addAnimation, which caches it. A
 * failure at any step caches nothing, so the next request tries the files again.
 */
#include "animation/AnimationMgr.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CCLog.h"
#include "CCSprite.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "animation/AnimationFiles.h"
#include "core/util/FileUtil.h"
#include "core/util/StringUtil.h"

using namespace cocos2d;

namespace {

CAnimationMgr* s_instance = nullptr;

// The picture of one discrete frame, or an empty frame when it cannot be
// loaded.
CCSpriteFrame* pictureFrame(const char* path) {
    // A file that does not load gives a null sprite and so an empty frame.
    CCSprite* sprite = CCSprite::create(path);
    return sprite ? sprite->displayFrame() : EmptyAnimationFrame();
}

}  // namespace

CAnimationMgr* CAnimationMgr::GetInst() {
    // Never freed except by ResetForTests.
    if (!s_instance) s_instance = new CAnimationMgr();
    return s_instance;
}

void CAnimationMgr::ResetForTests() {
    if (!s_instance) return;
    // The class declares no destructor, so the dictionary is released by hand before the delete.
    s_instance->m_pAnimations->release();
    delete s_instance;
    s_instance = nullptr;
}

CAnimationMgr::CAnimationMgr() : m_pAnimations(new CCDictionary()) {}

CCAnimation* CAnimationMgr::GetAnimation(const char* name, bool& repeatForever, bool discrete) {
    // Set before any return, so a null name or a failed load still leaves it false.
    repeatForever = false;
    if (!name) return nullptr;
    CCAnimation* animation = static_cast<CCAnimation*>(m_pAnimations->objectForKey(std::string(name)));
    // Only an uncached name is checked: a cached one passed the check when it was loaded.
    if (!animation && !IsAnimationNameInside(name, "CAnimationMgr")) return nullptr;
    if (!animation) animation = discrete ? LoadDiscreteAnimation(name) : LoadAnimation(name);
    // Read from m_data, so it is false when the load just failed.
    repeatForever = isRepeatForever(name);
    return animation;
}

bool CAnimationMgr::isRepeatForever(const char* name) {
    if (!name) return false;
    auto it = m_data.find(name);
    return it != m_data.end() && it->second.repeatForever;
}

ST_AnimationData CAnimationMgr::_LoadAnimationData(const char* path) {
    const std::string text = CFileUtil::GetFileByName(path);
    if (text.empty()) {
        CCLog("CAnimationMgr: descriptor %s not found or empty", path);
        return ST_AnimationData();
    }
    // Example: "12,0.08,1" gives 12 frames, 0.08 s a frame, looping; "12,0.08" has two fields,
    // leaves count 0 and is refused below.
    const std::vector<std::string> fields = CStringUtil::split(text, ",");
    ST_AnimationData data;
    if (fields.size() == 3) {
        data.count = atoi(fields[0].c_str());
        data.delay = (float)atof(fields[1].c_str());
        data.repeatForever = atoi(fields[2].c_str()) == 1;
    }
    // Text that atoi cannot read also gives count 0 and fails here; "%.40s" prints at most 40
    // characters of it.
    if (data.count < 1 || data.count > kMaxAnimationFrames || !std::isfinite(data.delay) || data.delay < 0.f) {
        CCLog("CAnimationMgr: descriptor %s (\"%.40s\") cannot be used: it needs \"count,delay,repeat\" with 1 to %d "
              "frames and a delay of 0 s or more",
              path, text.c_str(), kMaxAnimationFrames);
        return ST_AnimationData();
    }
    return data;
}

CCAnimation* CAnimationMgr::LoadAnimation(const char* name) {
    char descriptor[kEffectAnimationPathSize];
    char sheet[kEffectAnimationPathSize];
    char texture[kEffectAnimationPathSize];
    if (!name || !FormatAnimationPath(descriptor, sizeof descriptor, "%s.txt", name) ||
        !FormatAnimationPath(sheet, sizeof sheet, "%s.plist", name) ||
        !FormatAnimationPath(texture, sizeof texture, "%s.png", name))
        return nullptr;
    const ST_AnimationData data = _LoadAnimationData(descriptor);
    // A count of 0 is how _LoadAnimationData marks an unusable descriptor.
    if (data.count == 0) return nullptr;
    // The sheet's frames pass through the shared cache only to be found by "<i>.png" and are
    // removed afterwards.
    AddSheetFrames(sheet, texture, "CAnimationMgr");
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCArray* frames = CCArray::create();
    for (int i = 0; i < data.count; ++i) {
        char frameName[32];
        // Frame names run from "0.png" to at most "1023.png", well inside 32 bytes.
        snprintf(frameName, sizeof frameName, "%d.png", i);
        CCSpriteFrame* frame = cache->spriteFrameByName(frameName);
        frames->addObject(frame ? frame : EmptyAnimationFrame());
    }
    // The frames already taken stay alive, retained by the array.
    cache->removeSpriteFramesFromFile(sheet);
    return addAnimation(name, frames, data);
}

CCAnimation* CAnimationMgr::LoadDiscreteAnimation(const char* name) {
    char descriptor[kEffectAnimationPathSize];
    if (!name || !FormatAnimationPath(descriptor, sizeof descriptor, "%s/descr.txt", name)) return nullptr;
    const ST_AnimationData data = _LoadAnimationData(descriptor);
    if (data.count == 0) return nullptr;
    CCArray* frames = CCArray::create();
    for (int i = 0; i < data.count; ++i) {
        char picture[kEffectAnimationPathSize];
        // The partly built array is autoreleased, so leaving here frees it.
        if (!FormatAnimationPath(picture, sizeof picture, "%s/%d.png", name, i)) return nullptr;
        frames->addObject(pictureFrame(picture));
    }
    return addAnimation(name, frames, data);
}

CCAnimation* CAnimationMgr::addAnimation(const char* name, CCArray* frames, const ST_AnimationData& data) {
    CCAnimation* animation = CCAnimation::createWithSpriteFrames(frames, data.delay);
    // emplace keeps a descriptor already recorded for the name rather than replacing it.
    m_data.emplace(name, data);
    // The animation comes autoreleased; the dictionary's retain keeps it for the process.
    m_pAnimations->setObject(animation, std::string(name));
    return animation;
}
