// Rich-text markup from any bytes: parsed (or shown as plain text), laid
// out in a narrow wrapping width and in none, drawn once and appended to,
// never a crash, a read out of bounds or a leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CCAutoreleasePool.h"
#include "CCLog.h"
#include "richtext/CCRichNode.h"

using namespace cocos2d;
using namespace cocos2d::extension;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        CCLogSetSink([](const std::string&) {});
        CCLogSetQuiet(true);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (short width : {0, 37}) {
        CCHTMLNode* node = CCHTMLNode::createWithContainer(nullptr);
        node->setPreferredSize(RSize{width, 0});
        node->setStringUTF8(text.c_str());
        node->draw();
        node->appendStringUTF8(text.c_str());
        node->draw();
        node->draw();
        CCPoolManager::sharedPoolManager()->pop();
    }
    return 0;
}
