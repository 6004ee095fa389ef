// Shared by the skeleton tests: the two-bone fixture, files written into a
// temporary folder that is the only search path, and picture writing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_test_helpers.h"
#include "CCImage.h"
#include "CCTextureCache.h"
#include "cocos2d.h"
#include "test_support.h"

namespace sktest {

// Two bones: "root" at (10, 20) and "arm" on it, 50 along x, turned 90
// degrees; one slot "arm" showing "a". Skins: "default" (a and b) and
// "red" (only a, showing region b). Animation "move", one second:
// - root rotate 170 -> -170 (the shorter way: through 180);
// - root translate (0,0) stepped until 0.5, then (100,-50), then linear
//   to (200,-100) at 1;
// - arm scale (1,1) -> (2,3) linear;
// - arm translate (0,0) -> (80,0) on the bezier (1/3, 0, 2/3, 0), whose
//   x runs evenly with its parameter, so the value at half time is 1/8
//   of the way;
// - slot arm: attachment b from 0.5, none from 0.75; colour white ->
//   transparent black.
// Animation "idle": one rotate key at 0 (duration 0).
inline const char* twoBonesJson() {
    return R"({
  "skeleton": { "hash": "k3Jq", "width": 120, "height": 80 },
  "bones": [
    { "name": "root", "x": 10, "y": 20 },
    { "name": "arm", "parent": "root", "length": 40, "x": 50, "rotation": 90 }
  ],
  "slots": [ { "name": "arm", "bone": "arm", "attachment": "a" } ],
  "skins": {
    "default": { "arm": { "a": { "width": 8, "height": 8 }, "b": { "width": 8, "height": 8 } } },
    "red": { "arm": { "a": { "name": "b", "width": 8, "height": 8 } } }
  },
  "animations": {
    "move": {
      "bones": {
        "root": {
          "rotate": [ { "time": 0, "angle": 170 }, { "time": 1, "angle": -170 } ],
          "translate": [
            { "time": 0, "x": 0, "y": 0, "curve": "stepped" },
            { "time": 0.5, "x": 100, "y": -50 },
            { "time": 1, "x": 200, "y": -100 }
          ]
        },
        "arm": {
          "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 2, "y": 3 } ],
          "translate": [
            { "time": 0, "x": 0, "y": 0, "curve": [ 0.33333334, 0, 0.6666667, 0 ] },
            { "time": 1, "x": 80, "y": 0 }
          ]
        }
      },
      "slots": {
        "arm": {
          "attachment": [ { "time": 0.5, "name": "b" }, { "time": 0.75, "name": null } ],
          "color": [ { "time": 0, "color": "ffffffff" }, { "time": 1, "color": "00000000" } ]
        }
      }
    },
    "idle": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 0 } ] } } }
  }
})";
}

inline const char* twoBonesAtlas() {
    return "\ntwo.png\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
           "a\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n"
           "b\n  rotate: false\n  xy: 8, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";
}

// width x height RGBA pixels, top row first, saved as a PNG file.
inline void writePng(const std::string& path, std::vector<unsigned char> rgba, int width, int height) {
    cocos2d::CCImage image;
    ASSERT_TRUE(image.initWithImageData(rgba.data(), (int)rgba.size(), cocos2d::CCImage::kFmtRawData, width,
                                        height, 8));
    ASSERT_TRUE(image.saveToFile(path.c_str(), false));
}

inline std::vector<unsigned char> solid(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
    return px;
}

// A fresh director; a temporary folder as the only search path; the
// texture cache emptied afterwards.
class SkeletonFileTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
        m_savedPaths = files->getSearchPaths();
        files->setSearchPaths({dir.path() + "/"});
        files->purgeCachedEntries();
    }
    void TearDown() override {
        drain();
        cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
        cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setSearchPaths(m_savedPaths);
        files->purgeCachedEntries();
        EngineTest::TearDown();
    }
    // The two-bone skeleton as fx/two.json, fx/two.atlas and fx/two.png.
    void writeTwoBones() {
        dir.write("fx/two.json", twoBonesJson());
        dir.write("fx/two.atlas", twoBonesAtlas());
        writePng(dir.path() + "/fx/two.png", solid(16, 8, 255, 255, 255), 16, 8);
    }

    testsupport::TempDir dir;

private:
    std::vector<std::string> m_savedPaths;
};

}  // namespace sktest
