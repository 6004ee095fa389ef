/*
 * Wraps one GL texture. initWithData uploads raw pixels in one of five formats and records the
 * size, the format and the share of the texture the content covers. initWithImage and
 * initWithString produce RGBA pixels, from a decoded picture or from ccRenderText, pass them
 * through initWithData, and then set premultiplication and opacity. Without a GL context the sizes
 * are still recorded but m_uName stays 0, and setTexParameters and generateMipmap then do nothing.
 */
#include "CCTexture2D.h"

#include <cstdio>
#include <vector>

#include "CCGLProgram.h"
#include "CCImage.h"
#include "CCLog.h"
#include "CCShaderCache.h"
#include "CCTextRenderer.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

CCTexture2DPixelFormat CCTexture2D::s_eDefaultAlphaPixelFormat = kCCTexture2DPixelFormat_Default;

namespace {
// Whether every alpha byte of the RGBA pixels is 255 (stops at the first
// that is not).
bool allOpaque(const unsigned char* rgba, size_t pixels) {
    // pixels counts pixels, not bytes, so the buffer must hold pixels * 4 bytes.
    for (size_t i = 0; i < pixels; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}
}  // namespace

CCTexture2D::CCTexture2D() = default;

CCTexture2D::~CCTexture2D() {
    releaseGLTexture();
    CC_SAFE_RELEASE(m_pShaderProgram);
}

// Zeroing the name makes a second call do nothing, and parameter calls see that no texture exists.
void CCTexture2D::releaseGLTexture() {
    if (m_uName) ccGLDeleteTexture(m_uName);
    m_uName = 0;
}

// Any format not listed, including AI88, counts as 16 bits.
unsigned int CCTexture2D::bitsPerPixelForFormat(CCTexture2DPixelFormat format) {
    switch (format) {
        case kCCTexture2DPixelFormat_RGBA8888: return 32;
        case kCCTexture2DPixelFormat_RGB888: return 24;
        case kCCTexture2DPixelFormat_A8:
        case kCCTexture2DPixelFormat_I8: return 8;
        default: return 16;
    }
}

// The size and format checks run before the old texture is released, so their failures keep it in
// place. The largest-size check runs after the release, so that failure leaves the object with no
// GL name.
bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize) {
    if (pixelsWide == 0 || pixelsHigh == 0) {
        CCLog("CCTexture2D: empty texture size %ux%u", pixelsWide, pixelsHigh);
        return false;
    }
    GLenum format = 0, type = GL_UNSIGNED_BYTE;
    unsigned int bytesPerPixel = 0;
    switch (pixelFormat) {
        case kCCTexture2DPixelFormat_RGBA8888: format = GL_RGBA; bytesPerPixel = 4; break;
        case kCCTexture2DPixelFormat_RGB888: format = GL_RGB; bytesPerPixel = 3; break;
        case kCCTexture2DPixelFormat_A8: format = GL_ALPHA; bytesPerPixel = 1; break;
        case kCCTexture2DPixelFormat_I8: format = GL_LUMINANCE; bytesPerPixel = 1; break;
        case kCCTexture2DPixelFormat_AI88: format = GL_LUMINANCE_ALPHA; bytesPerPixel = 2; break;
        default:
            CCLog("CCTexture2D: pixel format %d is not supported", (int)pixelFormat);
            return false;
    }
    releaseGLTexture();
    m_bOpaque = false;
    if (ccGLHasContext()) {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        if (maxSize > 0 && (pixelsWide > (unsigned)maxSize || pixelsHigh > (unsigned)maxSize)) {
            CCLog("CCTexture2D: %ux%u exceeds the largest texture size %d", pixelsWide, pixelsHigh, maxSize);
            return false;
        }
        // Rows whose byte length is a multiple of 4 keep alignment 4; otherwise alignment is 1.
        // RGB888 at 10 pixels wide is 30 bytes per row, so GL must not expect padding between
        // rows.
        glPixelStorei(GL_UNPACK_ALIGNMENT, (pixelsWide * bytesPerPixel) % 4 == 0 ? 4 : 1);
        glGenTextures(1, &m_uName);
        ccGLBindTexture2D(m_uName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, format, (GLsizei)pixelsWide, (GLsizei)pixelsHigh, 0, format, type, data);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);   // back to GL's default
        ccGLCheckError("CCTexture2D upload");
    }
    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // The content's fraction of the texture: content 100 wide in a 128-pixel texture gives
    // 0.78125.
    m_fMaxS = contentSize.width / (float)pixelsWide;
    m_fMaxT = contentSize.height / (float)pixelsHigh;
    // Reset on every upload; initWithImage and initWithString set premultiplication afterwards.
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return true;
}

bool CCTexture2D::initWithImage(CCImage* image) {
    if (!image || !image->getData()) {
        CCLog("CCTexture2D: no image to upload");
        return false;
    }
    unsigned int w = image->getWidth(), h = image->getHeight();
    if (!initWithData(image->getData(), kCCTexture2DPixelFormat_RGBA8888, w, h, CCSize((float)w, (float)h)))
        return false;
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    // Runs only after a successful upload, stopping at the first alpha below 255.
    m_bOpaque = allOpaque(image->getData(), (size_t)w * h);
    return true;
}

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, CCSize(0, 0), kCCTextAlignmentCenter,
                          kCCVerticalTextAlignmentTop);
}

// A null text or font name becomes an empty string. ccRenderText's bitmap is white with coverage
// in every channel, which is why it is marked premultiplied.
bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                                 CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    ccTextBitmap bmp;
    ccTextDefinition def;
    def.text = text ? text : "";
    def.fontName = fontName ? fontName : "";
    def.fontSize = fontSize;
    def.dimensions = dimensions;
    def.hAlignment = hAlignment;
    def.vAlignment = vAlignment;
    if (!ccRenderText(def, &bmp)) return false;
    if (!initWithData(bmp.pixels.data(), kCCTexture2DPixelFormat_RGBA8888, (unsigned)bmp.width, (unsigned)bmp.height,
                      CCSize((float)bmp.width, (float)bmp.height)))
        return false;
    m_bHasPremultipliedAlpha = true;
    return true;
}

// Does nothing before a GL name exists. The texture is bound first because glTexParameteri acts on
// the bound texture.
void CCTexture2D::setTexParameters(ccTexParams* p) {
    if (!p || !m_uName) return;
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, (GLint)p->minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, (GLint)p->magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, (GLint)p->wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, (GLint)p->wrapT);
}

void CCTexture2D::setAliasTexParameters() {
    // A mipmap minifying filter is used only after generateMipmap has run, since GL treats a
    // texture that samples missing mipmap levels as incomplete.
    ccTexParams p = {(GLuint)(m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST), GL_NEAREST,
                     GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE};
    setTexParameters(&p);
}

void CCTexture2D::setAntiAliasTexParameters() {
    ccTexParams p = {(GLuint)(m_bHasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR), GL_LINEAR, GL_CLAMP_TO_EDGE,
                     GL_CLAMP_TO_EDGE};
    setTexParameters(&p);
}

// Sets m_bHasMipmaps so later alias and anti-alias calls choose mipmap filters.
void CCTexture2D::generateMipmap() {
    if (!m_uName) return;
    ccGLBindTexture2D(m_uName);
    glGenerateMipmap(GL_TEXTURE_2D);
    m_bHasMipmaps = true;
}

void CCTexture2D::setShaderProgram(CCGLProgram* program) {
    // A repeat call returns early. Otherwise the new program is retained before the old one is
    // released.
    if (program == m_pShaderProgram) return;
    CC_SAFE_RETAIN(program);
    CC_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = program;
}

const char* CCTexture2D::description() {
    // A single static buffer serves every texture, so each call overwrites the text that earlier
    // calls returned.
    static char text[96];
    snprintf(text, sizeof(text), "<CCTexture2D | Name = %u | Dimensions = %u x %u>", m_uName, m_uPixelsWide,
             m_uPixelsHigh);
    return text;
}

NS_CC_END
