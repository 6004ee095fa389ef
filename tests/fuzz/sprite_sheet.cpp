// Sprite-sheet plists: any text gives frames or a log line, never a crash.
#include <cstddef>
#include <cstdint>

#include "CCLog.h"
#include "CCPlistReader.h"
#include "CCSpriteFrameCache.h"
#include "cocos2d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The sink that drops every line is set once per process.
    static bool quiet = [] {
        cocos2d::CCLogSetSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    cocos2d::CCDictionary* dict =
        cocos2d::ccDictionaryWithPlistData(reinterpret_cast<const char*>(data), size, "fuzz");
    // Only a plist that parsed reaches the frame cache, whose frames are removed again at once.
    if (dict) {
        cocos2d::CCSpriteFrameCache* cache = cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache();
        cache->addSpriteFramesWithDictionary(dict, nullptr);
        cache->removeSpriteFrames();
    }
    // Releases the objects autoreleased while handling this input.
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
