// Image headers that ask for more pixels than a texture can hold are
// refused before any pixel memory is taken. CTest runs this program under
// AddressSanitizer with an allocation cap of 48 MB that returns null
// instead of aborting, so a decoder that allocates for a huge header first
// fails here, and so does one whose allocation failure escapes. No GL
// context exists in this program: the largest side is 8192.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CCImage.h"
#include "CCLabelTTF.h"
#include "CCTextRenderer.h"
#include "test_support.h"

USING_NS_CC;

namespace {

// The allocation cap in MB this run is under, 0 when none.
int allocationCapMb() {
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    if (!options || !std::strstr(options, "allocator_may_return_null=1")) return 0;
    const char* cap = std::strstr(options, "max_allocation_size_mb=");
    return cap ? std::atoi(cap + std::strlen("max_allocation_size_mb=")) : 0;
#else
    return 0;
#endif
}

std::vector<unsigned char> pngOf(int w, int h) {
    std::vector<unsigned char> pixels((size_t)w * h * 4, 200);
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)w;
    img.height = (png_uint_32)h;
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&img, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<unsigned char> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&img, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

TEST(ImageLimits, HugeHeadersAreRefusedBeforeAllocatingWithOneLine) {
    struct Row {
        const char* file;
        const char* why;
    } rows[] = {
        {"huge_16384x16384.png", "image size 16384x16384 refused: each side must be 1 to 8192 pixels"},
        {"huge_65500x65500.jpg", "image size 65500x65500 refused: each side must be 1 to 8192 pixels"},
        {"huge_16383x16383.webp", "image size 16383x16383 refused: each side must be 1 to 8192 pixels"},
        {"header_8192x8192.png",
         "image size 8192x8192 refused: its 268435456 bytes of pixels pass the limit of 67108864"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = testsupport::fixture(std::string("images/") + row.file);
        const std::string bytes = testsupport::readFile(path);
        ASSERT_LT(bytes.size(), 200u);
        testsupport::LogCapture log;
        CCImage fromFile;
        EXPECT_FALSE(fromFile.initWithImageFile(path.c_str()));
        EXPECT_EQ(log.lines(), std::vector<std::string>{"CCImage: cannot load " + path + ": " + row.why});
        log.clear();
        CCImage fromData;
        std::vector<unsigned char> copy(bytes.begin(), bytes.end());
        EXPECT_FALSE(fromData.initWithImageData(copy.data(), (int)copy.size()));
        EXPECT_EQ(log.lines(), std::vector<std::string>{std::string("CCImage: ") + row.why});
        EXPECT_EQ(fromData.getData(), nullptr);
        EXPECT_EQ(fromData.getWidth(), 0);
    }
}

TEST(ImageLimits, EachSideIsAtMost8192WithoutAContext) {
    testsupport::LogCapture log;
    CCImage image;
    std::vector<unsigned char> wide = pngOf(8192, 1);
    ASSERT_TRUE(image.initWithImageData(wide.data(), (int)wide.size()));
    EXPECT_EQ(image.getWidth(), 8192);
    std::vector<unsigned char> tooWide = pngOf(8193, 1);
    EXPECT_FALSE(image.initWithImageData(tooWide.data(), (int)tooWide.size()));
    std::vector<unsigned char> tooTall = pngOf(1, 8193);
    EXPECT_FALSE(image.initWithImageData(tooTall.data(), (int)tooTall.size()));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "CCImage: image size 8193x1 refused: each side must be 1 to 8192 pixels",
                               "CCImage: image size 1x8193 refused: each side must be 1 to 8192 pixels"}));
}

// An allowed size whose memory cannot be had is a failed load, not a crash.
TEST(ImageLimits, PixelMemoryThatCannotBeHadIsOneLineAndNoImage) {
    const std::string path = testsupport::fixture("images/black_4096x3584.png");
    testsupport::LogCapture log;
    CCImage image;
    const bool loaded = image.initWithImageFile(path.c_str());
    const int cap = allocationCapMb();
    if (cap == 0 || cap >= 56) {
        // Nothing stands in the way: the picture is real.
        ASSERT_TRUE(loaded);
        EXPECT_EQ(image.getWidth(), 4096);
        EXPECT_EQ(image.getHeight(), 3584);
        EXPECT_EQ(image.getData()[0], 0);
        EXPECT_EQ(image.getData()[3], 255);
        GTEST_SKIP() << "no allocation cap below 56 MB in this run (ASAN_OPTIONS)";
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"CCImage: cannot load " + path + ": out of memory for 4096x3584 pixels"});
}

// Rendered text makes RGBA pixels too, sized by layouts and scripts: the
// same limits hold, checked before the bitmap is allocated (under this
// program's allocation cap, a bitmap allocated first would end the run).
TEST(ImageLimits, TextBitmapsAreHeldToTheSameLimits) {
    const float kHuge = 1e30f;
    struct Row {
        CCSize dimensions;
        float fontSize;
        const char* line;   // empty: drawn
    } rows[] = {
        {CCSize(200, 40), 20, ""},
        {CCSize(20000, 20000), 20,
         "ccRenderText: text bitmap image size 20000x20000 refused: each side must be 1 to 8192 pixels; the text "
         "is not drawn"},
        {CCSize(46000, 46000), 20,
         "ccRenderText: text bitmap image size 46000x46000 refused: each side must be 1 to 8192 pixels; the text "
         "is not drawn"},
        {CCSize(8000, 8000), 20,
         "ccRenderText: text bitmap image size 8000x8000 refused: its 256000000 bytes of pixels pass the limit of "
         "67108864"
         "; the text is not drawn"},
        {CCSize(40, kHuge), 20,
         "ccRenderText: text bitmap image size 40x2147483647 refused: each side must be 1 to 8192 pixels; the "
         "text is not drawn"},
        {CCSize(4e9f, 40), 20,
         "ccRenderText: text bitmap image size 2147483647x40 refused: each side must be 1 to 8192 pixels; the "
         "text is not drawn"},
        {CCSize(0, 0), 2147483648.f, "ccRenderText: font size 2.14748e+09 refused: above 8192 pixels; the text is not drawn"},
        {CCSize(0, 0), kHuge, "ccRenderText: font size 1e+30 refused: above 8192 pixels; the text is not drawn"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        testsupport::LogCapture log;
        ccTextDefinition def;
        def.text = "Gold mine";
        def.fontSize = row.fontSize;
        def.dimensions = row.dimensions;
        ccTextBitmap bitmap;
        const bool drawn = ccRenderText(def, &bitmap);
        EXPECT_EQ(drawn, row.line[0] == 0);
        if (drawn) {
            EXPECT_EQ(bitmap.width, 200);
            EXPECT_EQ(bitmap.pixels.size(), 200u * 40u * 4u);
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(bitmap.pixels.capacity(), 0u);
            EXPECT_EQ(log.lines(), std::vector<std::string>{row.line});
        }
    }
    // A label asked for such a size is made, with no texture.
    testsupport::LogCapture log;
    CCLabelTTF* label = new CCLabelTTF();
    EXPECT_TRUE(label->initWithString("Gold mine", "", 20, CCSize(20000, 20000), kCCTextAlignmentLeft));
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(log.count("refused"), 1u);
    label->release();
    ccPurgeTextRenderer();
}

}  // namespace
