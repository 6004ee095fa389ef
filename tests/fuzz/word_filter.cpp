// A word list and a text, both arbitrary bytes (split at the first zero
// byte): loading never crashes, and masking changes only whole characters
// of a well-formed text into mask bytes, so the text stays well-formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CCLog.h"
#include "ccUTF8.h"
#include "core/util/StringUtil.h"
#include "core/util/WordFilter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cocos2d::CCLogSetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string list = input.substr(0, split);
    const std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);

    WordFilter filter;
    for (const std::string& line : CStringUtil::split(list, "\n")) filter.AddWord(line.c_str());
    std::string out = text;
    filter.CheckAndModifystring(out, '*');
    if (out.size() != text.size()) std::abort();
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != text[i] && out[i] != '*') std::abort();
    }
    const bool wasValid = cocos2d::cc_utf8_valid_prefix(text.data(), text.size()) == text.size();
    if (wasValid && cocos2d::cc_utf8_valid_prefix(out.data(), out.size()) != out.size()) std::abort();
    return 0;
}
