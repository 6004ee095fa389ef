// The pictures the layout fixtures under tests/fixtures/layouts name, drawn
// in code into a folder: image files in sub-folders with spaces in their
// names, a char map of digits, and a sprite sheet ("ui/sheets/common
// sheet.plist") holding the frame "icon_star.png". Each picture has a size
// of its own, so a test can tell which one a sprite shows.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>

#include "picture_support.h"

namespace layouttest {

using cocos2d::ccc4;
using cocos2d::ccColor4B;

struct Size {
    int w, h;
};

// Sizes the tests compare against.
const Size kButton = {80, 40};
const Size kBox = {36, 36};
const Size kBoxPressed = {38, 38};
const Size kBoxDisabled = {34, 34};
const Size kStarFrame = {40, 40};
const Size kBarFill = {200, 20};
const Size kBarTrack = {220, 16};

inline ccColor4B framed(int x, int y, int w, int h, int border, ccColor4B fill, ccColor4B edge) {
    return x < border || y < border || x >= w - border || y >= h - border ? edge : fill;
}

inline ccColor4B disc(int x, int y, int w, int h, ccColor4B fill) {
    const float dx = x + 0.5f - w / 2.f, dy = y + 0.5f - h / 2.f;
    return dx * dx + dy * dy <= (w / 2.f - 1) * (w / 2.f - 1) ? fill : ccc4(0, 0, 0, 0);
}

// Digits 0-9 of a 3x5 pixel font, one row of three bits per entry, top row first.
inline bool digitPixel(int digit, int col, int row) {
    static const int kRows[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                     {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                     {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
    return (kRows[digit][row] >> (2 - col)) & 1;
}

// Cells of 18 x 28 for "0" to "9": each digit in 5-pixel blocks, gold on clear.
inline ccColor4B digitCell(int x, int y) {
    const int digit = x / 18, cx = x % 18 - 1, cy = y - 1;
    if (cx < 0 || cy < 0 || cx >= 15 || cy >= 25) return ccc4(0, 0, 0, 0);
    return digitPixel(digit, cx / 5, cy / 5) ? ccc4(255, 210, 60, 255) : ccc4(0, 0, 0, 0);
}

// A five-pointed star in the frame rectangle (8, 8, 40, 40) of a 64 x 64 sheet.
inline ccColor4B sheetPixel(int x, int y) {
    if (x < 8 || y < 8 || x >= 48 || y >= 48) return ccc4(255, 0, 255, 255);   // outside any frame
    const float dx = x + 0.5f - 28.f, dy = 28.f - (y + 0.5f);
    const float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx) - 1.5707964f;
    const float star = 10.f + 9.f * std::cos(5.f * a);
    return r <= star ? ccc4(255, 200, 40, 255) : ccc4(0, 0, 0, 0);
}

inline void writeSheet(const std::string& root) {
    guitest::writePicture(root + "ui/sheets/common sheet.png", 64, 64, sheetPixel);
    const std::string plist =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>icon_star.png</key><dict><key>frame</key><string>{{8,8},{40,40}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
        "<key>sourceSize</key><string>{40,40}</string></dict></dict>"
        "<key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>textureFileName</key><string>common sheet.png</string></dict></dict></plist>";
    FILE* f = std::fopen((root + "ui/sheets/common sheet.plist").c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(plist.data(), 1, plist.size(), f);
    std::fclose(f);
}

// Everything the fixtures name, under root (ending with "/").
inline void writeLayoutArt(const std::string& root) {
    for (const char* folder : {"ui/common", "ui/font", "ui/sheets"}) std::filesystem::create_directories(root + folder);
    const std::string c = root + "ui/common/";
    auto face = [](ccColor4B top, ccColor4B bottom) {
        return [=](int x, int y) {
            if (x < 3 || y < 3 || x >= kButton.w - 3 || y >= kButton.h - 3) return ccc4(20, 24, 40, 255);
            const float t = (float)y / kButton.h;
            return ccc4((GLubyte)(top.r + (bottom.r - top.r) * t), (GLubyte)(top.g + (bottom.g - top.g) * t),
                        (GLubyte)(top.b + (bottom.b - top.b) * t), 255);
        };
    };
    guitest::writePicture(c + "btn normal.png", kButton.w, kButton.h, face(ccc4(90, 170, 255, 255), ccc4(30, 80, 190, 255)));
    guitest::writePicture(c + "btn pressed.png", kButton.w, kButton.h, face(ccc4(255, 220, 120, 255), ccc4(220, 140, 30, 255)));
    auto box = [](Size s, ccColor4B fill, ccColor4B edge) {
        return [=](int x, int y) { return framed(x, y, s.w, s.h, 3, fill, edge); };
    };
    guitest::writePicture(c + "box.png", kBox.w, kBox.h, box(kBox, ccc4(30, 34, 50, 255), ccc4(210, 210, 220, 255)));
    guitest::writePicture(c + "box pressed.png", kBoxPressed.w, kBoxPressed.h,
                          box(kBoxPressed, ccc4(60, 70, 110, 255), ccc4(255, 255, 255, 255)));
    guitest::writePicture(c + "box disabled.png", kBoxDisabled.w, kBoxDisabled.h,
                          box(kBoxDisabled, ccc4(70, 70, 70, 255), ccc4(120, 120, 120, 255)));
    auto cross = [](ccColor4B ink) {
        return [=](int x, int y) {
            const bool on = std::abs(x - y) < 4 || std::abs(x + y - 35) < 4;
            return on && x > 6 && x < 30 ? ink : ccc4(0, 0, 0, 0);
        };
    };
    guitest::writePicture(c + "cross.png", 36, 36, cross(ccc4(80, 240, 110, 255)));
    guitest::writePicture(c + "cross disabled.png", 36, 36, cross(ccc4(150, 150, 150, 255)));
    guitest::writePicture(c + "bar fill.png", kBarFill.w, kBarFill.h,
                          box(kBarFill, ccc4(40, 200, 80, 255), ccc4(220, 255, 220, 255)));
    guitest::writePicture(c + "bar track.png", kBarTrack.w, kBarTrack.h,
                          box(kBarTrack, ccc4(40, 44, 60, 255), ccc4(200, 200, 210, 255)));
    guitest::writePicture(c + "ball.png", 30, 30, [](int x, int y) { return disc(x, y, 30, 30, ccc4(250, 250, 250, 255)); });
    guitest::writePicture(c + "ball on.png", 32, 32, [](int x, int y) { return disc(x, y, 32, 32, ccc4(255, 210, 60, 255)); });
    guitest::writePicture(c + "panel bg.png", 32, 32,
                          box(Size{32, 32}, ccc4(225, 215, 190, 255), ccc4(120, 90, 50, 255)));
    guitest::writePicture(root + "ui/font/digits.png", 180, 28, digitCell);
    writeSheet(root);
}

}  // namespace layouttest
