// Feeds arbitrary text to the updater's hash-table parser and checks that
// every entry it keeps stays inside the update folder, and that what it
// logs of the text is short, control-free UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CCLog.h"
#include "ccUTF8.h"
#include "update/AssetsManager.h"

using cocos2d::extension::AssetsManager;

namespace {
// Lines of one input; the parser runs on the fuzzer's one thread.
std::string* g_lines = nullptr;
size_t g_count = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cocos2d::CCLogSetQuiet(true);
    static std::string lines;
    g_lines = &lines;
    cocos2d::CCLogSetSink([](const std::string& line) {
        ++g_count;
        *g_lines += line;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    AssetsManager::AssetMap map;
    g_lines->clear();
    g_count = 0;
    AssetsManager::loadAVMFromString(text, map);
    // At most ten described refusals and one count; each line bounded.
    if (g_count > 11 || g_lines->size() > 11 * 1024 ||
        cocos2d::cc_utf8_valid_prefix(g_lines->data(), g_lines->size()) != g_lines->size()) {
        std::abort();
    }
    for (unsigned char c : *g_lines) {
        if (c < 0x20 || c == 0x7F) std::abort();
    }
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
