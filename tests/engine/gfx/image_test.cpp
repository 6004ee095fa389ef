// Image decoding, saving and texture sizes (no GL needed for most).
#include <gtest/gtest.h>
#include <webp/encode.h>

#include "CCImage.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "gfx_support.h"
#include "test_support.h"

USING_NS_CC;
using gfxtest::encodeJpeg;
using gfxtest::encodePng;
using gfxtest::encodeWebp;

namespace {

// 2x2: opaque red, half-transparent green, transparent blue, opaque white.
std::vector<unsigned char> sample() {
    // Four bytes per pixel, rows top first. Premultiplying the second pixel scales its green by
    // its alpha: 255 * 128 / 255 = 128.
    return {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
}

// One decode input and its expected result; cases that should fail use only name, data and ok.
struct DecodeCase {
    const char* name;
    std::vector<unsigned char> data;
    bool ok;
    bool alpha;
    bool premultiplied;
    // First pixel as decoded and the second pixel (where alpha shows).
    int p0[4];
    int p1[4];
};

std::vector<DecodeCase> decodeCases() {
    std::vector<unsigned char> px = sample();
    std::vector<unsigned char> png = encodePng(px, 2, 2, 4);
    std::vector<unsigned char> grey = gfxtest::solid(4, 4, 77, 77, 77, 255);
    std::vector<unsigned char> bigRed = gfxtest::solid(16, 16, 200, 10, 10, 255);
    std::vector<unsigned char> jpg = encodeJpeg(bigRed, 16, 16);
    std::vector<unsigned char> webp = encodeWebp(px, 2, 2);
    std::vector<unsigned char> opaque = gfxtest::solid(2, 2, 10, 20, 30, 255);
    uint8_t* lossy = nullptr;
    // Lossy WebP made from a flat RGB buffer of 90s at quality 90; the stream carries no alpha.
    size_t lossySize = WebPEncodeRGB(std::vector<unsigned char>(16 * 16 * 3, 90).data(), 16, 16, 16 * 3, 90, &lossy);
    std::vector<unsigned char> webpLossy(lossy, lossy + lossySize);
    WebPFree(lossy);
    // The first half of a valid stream keeps the header but cuts off the data, so decoding must
    // fail.
    std::vector<unsigned char> truncatedPng(png.begin(), png.begin() + (long)png.size() / 2);
    std::vector<unsigned char> truncatedJpg(jpg.begin(), jpg.begin() + (long)jpg.size() / 2);
    return {
        // PNG and JPEG always report alpha; only a source with alpha is
        // premultiplied (green at alpha 128 becomes 128).
        {"png_rgba", png, true, true, true, {255, 0, 0, 255}, {0, 128, 0, 128}},
        {"png_rgb", encodePng(px, 2, 2, 3), true, true, false, {255, 0, 0, 255}, {0, 255, 0, 255}},
        {"png_grey", encodePng(grey, 4, 4, 1), true, true, false, {77, 77, 77, 255}, {77, 77, 77, 255}},
        {"jpeg", jpg, true, true, false, {200, 10, 10, 255}, {200, 10, 10, 255}},
        // WebP keeps straight alpha and reports alpha only when its stream
        // carries it.
        {"webp", webp, true, true, false, {255, 0, 0, 255}, {0, 255, 0, 128}},
        {"webp_opaque", encodeWebp(opaque, 2, 2), true, false, false, {10, 20, 30, 255}, {10, 20, 30, 255}},
        {"webp_lossy_rgb", webpLossy, true, false, false, {90, 90, 90, 255}, {90, 90, 90, 255}},
        {"png_truncated", truncatedPng, false, false, false, {}, {}},
        {"jpeg_truncated", truncatedJpg, false, false, false, {}, {}},
        {"webp_truncated", std::vector<unsigned char>(webp.begin(), webp.begin() + 20), false, false, false, {}, {}},
        {"garbage", std::vector<unsigned char>(64, 0x5A), false, false, false, {}, {}},
        {"png_magic_only", std::vector<unsigned char>(png.begin(), png.begin() + 8), false, false, false, {}, {}},
    };
}

}  // namespace

TEST(CCImageTest, DecodesEachFormatOrFailsCleanly) {
    testsupport::LogCapture log;
    // The vector returned by decodeCases() is bound by the range-for and lives for the whole loop.
    for (DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        CCImage* img = new CCImage();
        bool ok = img->initWithImageData(c.data.data(), (int)c.data.size());
        // ASSERT ends the test at the first case whose outcome differs, before any pixel data that
        // may be null is read.
        ASSERT_EQ(ok, c.ok);
        if (ok) {
            EXPECT_EQ(img->hasAlpha(), c.alpha);
            EXPECT_EQ(img->isPremultipliedAlpha(), c.premultiplied);
            EXPECT_EQ(img->getBitsPerComponent(), 8);
            const unsigned char* d = img->getData();
            std::string name(c.name);
            // The lossy encodings may be off by up to 4 per channel; every other format must match
            // exactly.
            int tol = name == "jpeg" || name == "webp_lossy_rgb" ? 4 : 0;
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(d[k], c.p0[k], tol) << "p0 channel " << k;
                EXPECT_NEAR(d[4 + k], c.p1[k], tol) << "p1 channel " << k;
            }
        } else {
            // A failed decode must leave no data and a width of zero.
            EXPECT_EQ(img->getData(), nullptr);
            EXPECT_EQ(img->getWidth(), 0);
        }
        img->release();
    }
}

TEST(CCImageTest, RejectsNullEmptyAndShortRawData) {
    testsupport::LogCapture log;
    CCImage img;
    unsigned char byte = 0;
    // A null pointer, a zero length and a negative length are each refused.
    EXPECT_FALSE(img.initWithImageData(nullptr, 10));
    EXPECT_FALSE(img.initWithImageData(&byte, 0));
    EXPECT_FALSE(img.initWithImageData(&byte, -5));
    std::vector<unsigned char> raw(2 * 2 * 4 - 1, 9);
    // One byte short of 2x2 RGBA: refused rather than read past the end.
    EXPECT_FALSE(img.initWithImageData(raw.data(), (int)raw.size(), CCImage::kFmtRawData, 2, 2, 8));
    raw.push_back(9);
    // With exactly 2 * 2 * 4 = 16 bytes the raw data is accepted as straight-alpha RGBA.
    EXPECT_TRUE(img.initWithImageData(raw.data(), (int)raw.size(), CCImage::kFmtRawData, 2, 2, 8));
    EXPECT_EQ(img.getWidth(), 2);
    EXPECT_TRUE(img.hasAlpha());
    EXPECT_FALSE(img.isPremultipliedAlpha());
    // The four refused calls above are expected to log at least one line each.
    EXPECT_GE(log.lines().size(), 4u);
}

TEST(CCImageTest, LoadsThroughSearchPathsAndSavesPng) {
    testsupport::TempDir dir;
    std::vector<unsigned char> png = encodePng(sample(), 2, 2, 4);
    dir.write("img/a.png", std::string(png.begin(), png.end()));
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    std::vector<std::string> saved = fu->getSearchPaths();
    fu->setSearchPaths({dir.path() + "/"});
    CCImage img;
    ASSERT_TRUE(img.initWithImageFile("img/a.png"));
    EXPECT_EQ(img.getWidth(), 2);

    // The file keeps straight alpha: loading it again gives the same
    // premultiplied pixels, not premultiplied twice.
    std::string out = dir.path() + "/out.png";
    ASSERT_TRUE(img.saveToFile(out.c_str(), false));
    CCImage back;
    ASSERT_TRUE(back.initWithImageFile(out.c_str()));
    // 16 bytes is the whole 2x2 RGBA image, so the round trip reproduces every byte.
    EXPECT_EQ(0, memcmp(back.getData(), img.getData(), 16));

    testsupport::LogCapture log;
    CCImage missing;
    EXPECT_FALSE(missing.initWithImageFile("img/none.png"));
    EXPECT_FALSE(missing.saveToFile((dir.path() + "/x.png").c_str()));   // nothing decoded
    // The shared search paths are restored and cached lookups dropped, so later tests do not
    // resolve into this temp folder.
    fu->setSearchPaths(saved);
    fu->purgeCachedEntries();
}

TEST(CCTextureTest, KnowsSizesWithoutContextAndCachesByPath) {
    testsupport::TempDir dir;
    // The image is 6x3, so a swapped width and height would be caught.
    std::vector<unsigned char> png = encodePng(gfxtest::solid(6, 3, 1, 2, 3, 255), 6, 3, 4);
    dir.write("t.png", std::string(png.begin(), png.end()));
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    std::vector<std::string> saved = fu->getSearchPaths();
    fu->setSearchPaths({dir.path() + "/"});

    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* t = cache->addImage("t.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 6u);
    EXPECT_EQ(t->getPixelsHigh(), 3u);
    EXPECT_FLOAT_EQ(t->getContentSize().width, 6.f);
    // Adding the same path again returns the cached texture object.
    EXPECT_EQ(cache->addImage("t.png"), t);
    EXPECT_EQ(cache->textureForKey("t.png"), t);

    t->retain();
    // Our extra retain keeps the texture in use and it survives. After the release the cache holds
    // the only reference, so the next sweep drops it.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey("t.png"), t);   // still held by us
    t->release();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey("t.png"), nullptr);

    testsupport::LogCapture log;
    EXPECT_EQ(cache->addImage("absent.png"), nullptr);
    // A missing file and an empty name both give null.
    EXPECT_EQ(cache->addImage(""), nullptr);

    CCImage img;
    std::vector<unsigned char> raw = gfxtest::solid(2, 2, 9, 9, 9, 255);
    ASSERT_TRUE(img.initWithImageData(raw.data(), (int)raw.size(), CCImage::kFmtRawData, 2, 2));
    // addUIImage caches an image that is already decoded, under any key rather than a file path.
    CCTexture2D* ui = cache->addUIImage(&img, "ui-key");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(cache->textureForKey("ui-key"), ui);
    cache->removeTextureForKey("ui-key");
    EXPECT_EQ(cache->textureForKey("ui-key"), nullptr);
    cache->removeAllTextures();
    fu->setSearchPaths(saved);
    fu->purgeCachedEntries();
}

// With a GL context current, the largest side an image may have is the
// context's largest texture; without one it is 8192 (tests/engine/image_limits).
TEST(CCImageTest, LargestSideIsTheContextsLargestTexture) {
    CLIENT_REQUIRE_GL(gfxtest::ensureContext(), gfxtest::contextFailure());
    // The limit comes from GL_MAX_TEXTURE_SIZE of the current context.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    testsupport::LogCapture log;
    CCImage img;
    // An image of largest x 1 sits exactly on the limit and decodes.
    std::vector<unsigned char> fits = encodePng(gfxtest::solid(largest, 1, 1, 2, 3, 255), largest, 1, 4);
    ASSERT_TRUE(img.initWithImageData(fits.data(), (int)fits.size()));
    EXPECT_EQ(img.getWidth(), largest);
    std::vector<unsigned char> over = encodePng(gfxtest::solid(1, largest + 1, 1, 2, 3, 255), 1, largest + 1, 4);
    EXPECT_FALSE(img.initWithImageData(over.data(), (int)over.size()));
    // 1 x (largest + 1) is one pixel over on the height. With a limit of 4096, for example, the
    // message reads "image size 1x4097 refused: each side must be 1 to 4096 pixels".
    EXPECT_EQ(log.lines(), std::vector<std::string>{"CCImage: image size 1x" + std::to_string(largest + 1) +
                                                    " refused: each side must be 1 to " + std::to_string(largest) +
                                                    " pixels"});
}
