/*
 * Supplies the graphics test helpers: a hidden SDL window with a GLES 2.0 context made once per
 * program, frame setup with a pixel-exact orthographic projection, single-pixel reads, and
 * in-memory PNG, JPEG and WebP encoders built on libpng, libjpeg and libwebp. ensureContext must
 * succeed before beginFrame or readPixel is used. PixelFixture calls it in SetUp, then points file
 * lookups at its temporary folder and restores the saved search paths in TearDown. A failed setup
 * keeps SDL's error text, so every later caller can report the same reason.
 */
#include "gfx_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>

#include "CCFileUtils.h"
#include "CCGraphicsHooks.h"
#include "CCMatrixStack.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"

USING_NS_CC;

namespace gfxtest {

namespace {
std::string& failure() {
    // As a function-local static, the string exists on first use, whatever the order in which
    // statics are initialised.
    static std::string why;
    return why;
}

bool fail(const char* step) {
    // SDL_GetError gives the most recent SDL failure, which is added after the name of the step.
    failure() = std::string(step) + ": " + SDL_GetError();
    return false;
}
}  // namespace

const std::string& contextFailure() { return failure(); }

bool ensureContext() {
    static int state = 0;   // 0 untried, 1 ok, -1 failed
    if (state != 0) return state > 0;
    // The state is marked as failed before trying, so any early return leaves it at -1 and later
    // calls return false without trying again.
    state = -1;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video could not start");
    // GL attributes take effect only when they are set before the window and the context are
    // created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("gfx", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return fail("no window");
    SDL_GLContext ctx = SDL_GL_CreateContext(window);
    if (!ctx || SDL_GL_MakeCurrent(window, ctx) != 0) return fail("no OpenGL ES 2.0 context");
    // The engine's GL state cache is reset, so it assumes no state from before this context
    // existed.
    ccGLInvalidateStateCache();
    ccInstallGraphicsHooks();
    state = 1;
    return true;
}

void beginFrame(float r, float g, float b, float a) {
    ccGLFlushPending();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    ccGLBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
    // The matrix stacks are reset. The projection then maps one unit to one pixel, with (0,0) at
    // the bottom left and depth from -1024 to 1024.
    kmGLFreeAll();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmMat4 ortho;
    kmMat4Orthographic(&ortho, 0, (float)kWidth, 0, (float)kHeight, -1024, 1024);
    kmGLLoadMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

Pixel readPixel(int x, int y) {
    ccGLFlushPending();
    unsigned char p[4] = {0, 0, 0, 0};
    // An alignment of 1 means the single 4-byte read has no row padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Pixel{p[0], p[1], p[2], p[3]};
}

bool near(const Pixel& p, int r, int g, int b, int a, int tol) {
    // Compares each channel on its own; with tol 3, (100,0,0,255) is near (103,0,0,255) but not
    // near (104,0,0,255).
    return abs(p.r - r) <= tol && abs(p.g - g) <= tol && abs(p.b - b) <= tol && abs(p.a - a) <= tol;
}

std::string str(const Pixel& p) {
    char buf[64];
    snprintf(buf, sizeof(buf), "(%d,%d,%d,%d)", p.r, p.g, p.b, p.a);
    return buf;
}

std::vector<unsigned char> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The size is computed as size_t, so w * h * 4 does not overflow int for large images.
    std::vector<unsigned char> px((size_t)w * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return px;
}

std::vector<unsigned char> encodePng(const std::vector<unsigned char>& rgba, int w, int h, int channels) {
    std::vector<unsigned char> src;
    // The source is always RGBA. channels chooses how many leading bytes of each pixel are packed,
    // so grey keeps only the red byte.
    for (size_t i = 0; i < (size_t)w * h; ++i) {
        const unsigned char* p = &rgba[i * 4];
        if (channels == 1) src.push_back(p[0]);
        if (channels == 3) src.insert(src.end(), p, p + 3);
        if (channels == 4) src.insert(src.end(), p, p + 4);
    }
    png_image img;
    memset(&img, 0, sizeof(img));
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)w;
    img.height = (png_uint_32)h;
    img.format = channels == 1 ? PNG_FORMAT_GRAY : channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call, with a null buffer, only measures the size. The second call writes into a
    // buffer of that size, and resize trims it to the bytes actually written.
    png_image_write_to_memory(&img, nullptr, &size, 0, src.data(), 0, nullptr);
    std::vector<unsigned char> out(size);
    png_image_write_to_memory(&img, out.data(), &size, 0, src.data(), 0, nullptr);
    out.resize(size);
    return out;
}

std::vector<unsigned char> encodeJpeg(const std::vector<unsigned char>& rgba, int w, int h) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buf, &size);
    cinfo.image_width = (JDIMENSION)w;
    cinfo.image_height = (JDIMENSION)h;
    // Three components: the row copy below takes the first three bytes of each RGBA pixel and
    // drops alpha.
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row((size_t)w * 3);
    // Scanlines are written top row first, one per call, and next_scanline moves forward after
    // each write.
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < w; ++x) memcpy(&row[(size_t)x * 3], &rgba[((size_t)cinfo.next_scanline * w + x) * 4], 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // jpeg_mem_dest allocates buf itself, so the bytes are copied out and the buffer is freed
    // after the compressor is destroyed.
    std::vector<unsigned char> out(buf, buf + size);
    jpeg_destroy_compress(&cinfo);
    free(buf);
    return out;
}

std::vector<unsigned char> encodeWebp(const std::vector<unsigned char>& rgba, int w, int h) {
    uint8_t* out = nullptr;
    // Lossless encoding with a stride of w * 4, so decoding should give back the exact RGBA bytes,
    // alpha included.
    size_t size = WebPEncodeLosslessRGBA(rgba.data(), w, h, w * 4, &out);
    std::vector<unsigned char> v(out, out + size);
    WebPFree(out);
    return v;
}

std::string writePng(const std::string& path, const std::vector<unsigned char>& rgba, int w, int h) {
    std::vector<unsigned char> data = encodePng(rgba, w, h, 4);
    FILE* f = fopen(path.c_str(), "wb");
    // A file that cannot be opened is skipped without an error, and the path is returned either
    // way.
    if (f) {
        fwrite(data.data(), 1, data.size(), f);
        fclose(f);
    }
    return path;
}

void PixelFixture::SetUp() {
    // When no context exists the test is skipped here, before m_files is set; TearDown relies on
    // the null to tell.
    CLIENT_REQUIRE_GL(ensureContext(), contextFailure());
    m_files = CCFileUtils::sharedFileUtils();
    m_savedPaths = m_files->getSearchPaths();
    // Narrowing the search paths to the temp folder means only fixture files resolve. The purge
    // drops lookups cached under the old paths.
    m_files->setSearchPaths({dir.path() + "/"});
    m_files->purgeCachedEntries();
    beginFrame(m_clear.r, m_clear.g, m_clear.b, m_clear.a);
}

void PixelFixture::TearDown() {
    if (!m_files) return;   // skipped
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    m_files->setSearchPaths(m_savedPaths);
    m_files->purgeCachedEntries();
    // Popping the autorelease pool releases the objects autoreleased during the test.
    CCPoolManager::sharedPoolManager()->pop();
}

std::string PixelFixture::png(const std::string& name, const std::vector<unsigned char>& rgba, int w, int h) {
    // The bare name is returned, and it resolves through the search path set in SetUp.
    writePng(dir.path() + "/" + name, rgba, w, h);
    return name;
}

}  // namespace gfxtest
