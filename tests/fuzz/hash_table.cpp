// Feeds arbitrary text to the updater's hash-table parser and checks that
// every entry it keeps stays inside the update folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CCLog.h"
#include "update/AssetsManager.h"

using cocos2d::extension::AssetsManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cocos2d::CCLogSetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    AssetsManager::AssetMap map;
    AssetsManager::loadAVMFromString(text, map);
    for (const auto& entry : map) {
        const std::string joined = AssetsManager::joinPath("/root/version", entry.first);
        if (entry.first != entry.second.name || !AssetsManager::isSafeName(entry.first) ||
            !AssetsManager::isSafeHash(entry.second.hash) || joined.find("/../") != std::string::npos ||
            joined.compare(0, 14, "/root/version/") != 0) {
            std::abort();
        }
    }
    return 0;
}
