// Shared by the graphics tests: one offscreen GLES2 context for the whole
// program, an orthographic projection matching it, pixel reads, and
// encoders that write fixture images in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cocos2d.h"
#include "test_support.h"

namespace gfxtest {

const int kWidth = 256;
const int kHeight = 256;

// Creates the context on first use (SDL offscreen driver); false when no GL
// is available (see CLIENT_REQUIRE_GL), with the reason in contextFailure().
bool ensureContext();
const std::string& contextFailure();
// Clears to the colour and loads a pixel-exact 2D projection.
void beginFrame(float r = 0, float g = 0, float b = 0, float a = 1);

struct Pixel {
    int r, g, b, a;
};
// The pixel at GL coordinates (origin bottom left), after a flush.
Pixel readPixel(int x, int y);
bool near(const Pixel& p, int r, int g, int b, int a, int tolerance = 3);
std::string str(const Pixel& p);

// width*height RGBA pixels (top row first) encoded in memory.
std::vector<unsigned char> encodePng(const std::vector<unsigned char>& rgba, int w, int h, int channels);
std::vector<unsigned char> encodeJpeg(const std::vector<unsigned char>& rgba, int w, int h);
std::vector<unsigned char> encodeWebp(const std::vector<unsigned char>& rgba, int w, int h);
// A PNG file of one colour (or two halves) for sprite tests.
std::string writePng(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h);
std::vector<unsigned char> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// A pixel test: needs a GL context (CLIENT_REQUIRE_GL); files are found only in its
// temporary folder; it starts on a frame cleared to the given colour and
// lets go of textures, sprite frames and autoreleased objects afterwards.
class PixelFixture : public ::testing::Test {
protected:
    explicit PixelFixture(cocos2d::ccColor4F clear = {0, 0, 0, 1}) : m_clear(clear) {}
    void SetUp() override;
    void TearDown() override;
    // Writes the pixels as a PNG in the folder; returns name.
    std::string png(const std::string& name, const std::vector<unsigned char>& rgba, int w, int h);

    testsupport::TempDir dir;

private:
    cocos2d::ccColor4F m_clear;
    cocos2d::CCFileUtils* m_files = nullptr;
    std::vector<std::string> m_savedPaths;
};

}  // namespace gfxtest
