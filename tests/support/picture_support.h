// Shared by the effect and picture-widget tests: small PNG pictures drawn
// in code, the resources folder (shader files, the label font) in the
// search paths, and a scheduler stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCImage.h"
#include "CCScheduler.h"
#include "ccTypes.h"

namespace guitest {

// Writes a w x h PNG (straight alpha) whose pixel (x, y), y down from the
// top, is paint(x, y); returns the path.
inline std::string writePicture(const std::string& path, int w, int h,
                                const std::function<cocos2d::ccColor4B(int x, int y)>& paint) {
    std::vector<unsigned char> rgba((size_t)w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const cocos2d::ccColor4B c = paint(x, y);
            unsigned char* p = &rgba[((size_t)y * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    cocos2d::CCImage image;
    EXPECT_TRUE(image.initWithImageData(rgba.data(), (int)rgba.size(), cocos2d::CCImage::kFmtRawData, w, h));
    EXPECT_TRUE(image.saveToFile(path.c_str(), false));
    return path;
}

// One colour all over.
inline std::string writeSolid(const std::string& path, int w, int h, cocos2d::ccColor4B colour) {
    return writePicture(path, w, h, [colour](int, int) { return colour; });
}

// The resources folder in the search paths ("shader/...", "font/...").
inline void useResourceFolder() {
    cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
    const std::string folder = CLIENT_SOURCE_DIR "/resources/";
    for (const std::string& path : files->getSearchPaths())
        if (path == folder || path + "/" == folder) return;
    files->addSearchPath(folder.c_str());
}

// n frames of the director's scheduler, dt seconds each (a power of two, so
// delays add up exactly).
inline void stepFrames(int n, float dt = 1.f / 64) {
    for (int i = 0; i < n; ++i) cocos2d::CCDirector::sharedDirector()->getScheduler()->update(dt);
}

}  // namespace guitest
