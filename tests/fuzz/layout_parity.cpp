// Layout files from any bytes, read both ways: straight to the node tree
// (the layout file reader, or the facade for the forms it leaves) and
// through the JSON facade's compiled dictionary. The two trees must be the
// same, option by option; a difference ends the run with the input kept.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "CCAutoreleasePool.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "layout/JsonLoader.h"
#include "layout/XNode.h"
#include "layout_compare.h"

using namespace cocos2d;

namespace {

std::string setUp() {
    CCLogSetSink([](const std::string&) {});
    CCLogSetQuiet(true);
    if (!std::freopen("/dev/null", "w", stdout)) abort();
    char folder[] = "/tmp/fuzz_layout_parity_XXXXXX";
    if (!mkdtemp(folder)) abort();
    const std::string root = std::string(folder) + "/";
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(root);
    CCFileUtils::sharedFileUtils()->setSearchPaths({root});
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = setUp();
    const char* const path = "layout.json";
    FILE* f = std::fopen((root + path).c_str(), "wb");
    if (!f) abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();

    JsonLoader* loader = JsonLoader::sharedLoader();
    cs::CSJsonDictionary* compiled = loader->getLayoutDictionary(path);
    std::unique_ptr<XNode> viaFacade(compiled ? XNode::create(compiled->value()) : nullptr);
    loader->eraseKey(path);
    const std::string difference = layouttest::treeDifference(loader->getXNodeFromPath(path), viaFacade.get());
    if (!difference.empty()) {
        std::fprintf(stderr, "the two readings differ at %s\n", difference.c_str());
        abort();
    }
    loader->eraseKey(path);
    CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
