// Markup through the SAX reader: any bytes give balanced, well-named
// events or none at all, never a crash. The reader cuts events out of the
// source after tinyxml2 accepted it, so the two must agree on every
// document tinyxml2 takes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CCLog.h"
#include "CCSAXParser.h"

namespace {

class Checker : public cocos2d::CCSAXDelegator {
public:
    std::vector<std::string> open;
    size_t events = 0;
    void startElement(void*, const char* name, const char** atts) override {
        size_t n = 0;
        while (atts[n]) ++n;
        if (n % 2 != 0) __builtin_trap();
        open.push_back(name);
        ++events;
    }
    void endElement(void*, const char* name) override {
        if (open.empty() || open.back() != name) __builtin_trap();
        open.pop_back();
        ++events;
    }
    void textHandler(void*, const char* s, int len) override {
        if (len < 0 || s[len] != '\0' || open.empty()) __builtin_trap();
        ++events;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        cocos2d::CCLogSetSink([](const std::string&) {});
        cocos2d::CCLogSetQuiet(true);
        return true;
    }();
    (void)quiet;
    Checker checker;
    cocos2d::CCSAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&checker);
    bool ok = parser.parse(reinterpret_cast<const char*>(data), (unsigned int)size);
    if (!ok && checker.events != 0) __builtin_trap();
    if (ok && !checker.open.empty()) __builtin_trap();
    return 0;
}
