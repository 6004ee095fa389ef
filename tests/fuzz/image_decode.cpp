// Image bytes from files or updates: decoding never crashes or reads past
// the data, whatever the format claims.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CCImage.h"
#include "CCLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        cocos2d::CCLogSetSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::vector<uint8_t> copy(data, data + size);
    cocos2d::CCImage image;
    image.initWithImageData(copy.empty() ? nullptr : copy.data(), (int)copy.size());
    if (size >= 2) {
        // Raw data with a size taken from the input's first bytes.
        int w = data[0] % 17, h = data[1] % 17;
        image.initWithImageData(copy.data(), (int)copy.size(), cocos2d::CCImage::kFmtRawData, w, h, 8);
    }
    return 0;
}
