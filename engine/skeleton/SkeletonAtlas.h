// The text atlas that goes with a skeleton: pages (one picture each) and
// the named regions packed into them.
//
//   <blank line>
//   skill.png            a page: its picture, beside the atlas file
//   size: 256,128        optional page lines: size, format, filter, repeat
//   format: RGBA8888
//   filter: Linear,Linear
//   repeat: none
//   ring                 a region of that page
//     rotate: false
//     xy: 2, 2           top-left corner in the page, pixels, y down
//     size: 60, 60       the packed size, as the region is shown
//     orig: 64, 64       the size before blank borders were trimmed
//     offset: 2, 2       where the packed part sits in it, from its bottom left
//     index: -1
//
// A blank line ends a page; the next name starts another. A region marked
// rotated is stored in its page turned a quarter turn counter-clockwise, so
// it covers size.y x size.x pixels there. Lines the reader does not use
// (format, split, pad, pma ...) are passed over. No GL, no files.
#pragma once

#include <string>
#include <vector>

#include "ccMacros.h"

NS_CC_BEGIN

struct SkeletonAtlasPage {
    std::string name;        // the picture's file name, relative to the atlas file
    int width = 0, height = 0;   // from "size"; 0 when the atlas does not say
    std::string minFilter = "Linear", magFilter = "Linear";
    bool repeatX = false, repeatY = false;
};

struct SkeletonAtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;                 // as shown (not as stored when rotated)
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;
    int index = -1;
    bool rotate = false;
};

struct SkeletonAtlas {
    std::vector<SkeletonAtlasPage> pages;
    std::vector<SkeletonAtlasRegion> regions;
    // The first region of that name, or null.
    const SkeletonAtlasRegion* findRegion(const std::string& name) const;
};

// Bounds far above any skill effect's atlas: each page is a picture to
// read, and attachments are matched to regions by name.
const unsigned kSkeletonAtlasMaxPages = 64;
const unsigned kSkeletonAtlasMaxRegions = 10000;

// Reads an atlas file's text. False with the reason in *error when it is
// not an atlas (no page or region, a region without place or size, binary
// bytes) or has more pages or regions than the bounds above; *out is then
// empty.
bool readSkeletonAtlas(const char* text, size_t size, SkeletonAtlas* out, std::string* error);

NS_CC_END
