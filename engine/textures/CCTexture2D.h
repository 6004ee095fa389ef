// A GL texture with its pixel size and the content size (in points) of the
// picture inside it. Without a GL context the texture only records its
// sizes (name 0, no GL calls), so logic tests can build sprites. When the
// context ends the texture loses its picture (name 0 again).
// Main thread only.
#pragma once

#include <GLES2/gl2.h>

#include "CCGeometry.h"
#include "CCObject.h"
#include "ccGLStateCache.h"
#include "ccTypes.h"

NS_CC_BEGIN

class CCImage;
class CCGLProgram;

typedef enum {
    kCCTexture2DPixelFormat_RGBA8888,
    kCCTexture2DPixelFormat_RGB888,
    kCCTexture2DPixelFormat_RGB565,
    kCCTexture2DPixelFormat_A8,
    kCCTexture2DPixelFormat_I8,
    kCCTexture2DPixelFormat_AI88,
    kCCTexture2DPixelFormat_RGBA4444,
    kCCTexture2DPixelFormat_RGB5A1,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
} CCTexture2DPixelFormat;

struct ccTexParams {
    GLuint minFilter;
    GLuint magFilter;
    GLuint wrapS;
    GLuint wrapT;
};

class CCTexture2D : public CCObject, public CCGLContextObject {
public:
    CCTexture2D();
    ~CCTexture2D() override;

    // Uploads the image's RGBA pixels; premultiplied as the image says.
    bool initWithImage(CCImage* image);
    // data: pixelsWide x pixelsHigh pixels of the format (RGBA8888, A8 and
    // RGB888 are uploaded as they are; other formats are refused).
    bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);
    // Renders text with the label font engine (see CCLabelTTF).
    bool initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);
    bool initWithString(const char* text, const char* fontName, float fontSize);

    // Nearest filtering (pixel art, pixel tests) / linear filtering.
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    void setTexParameters(ccTexParams* texParams);
    void generateMipmap();

    GLuint getName() const { return m_uName; }
    unsigned int getPixelsWide() const { return m_uPixelsWide; }
    unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
    const CCSize& getContentSize() const { return m_tContentSize; }
    CCSize getContentSizeInPixels() const { return m_tContentSize; }
    CCTexture2DPixelFormat getPixelFormat() const { return m_ePixelFormat; }
    // Texture coordinates of the content's far corner (1 unless padded).
    GLfloat getMaxS() const { return m_fMaxS; }
    GLfloat getMaxT() const { return m_fMaxT; }
    void setMaxS(GLfloat s) { m_fMaxS = s; }
    void setMaxT(GLfloat t) { m_fMaxT = t; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    // Every pixel is fully opaque: known for pictures loaded from an image
    // (initWithImage); any other content counts as not opaque.
    bool isOpaque() const { return m_bOpaque; }
    bool hasMipmaps() const { return m_bHasMipmaps; }
    CCGLProgram* getShaderProgram() const { return m_pShaderProgram; }
    void setShaderProgram(CCGLProgram* program);
    const char* description();

    static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format) { s_eDefaultAlphaPixelFormat = format; }
    static CCTexture2DPixelFormat defaultAlphaPixelFormat() { return s_eDefaultAlphaPixelFormat; }
    static unsigned int bitsPerPixelForFormat(CCTexture2DPixelFormat format);

    // Tests: a texture made without a context has name 0.
    bool isUploaded() const { return m_uName != 0; }
    // The context ends: the GL texture goes, the size stays; initWithData
    // makes it again in the next context.
    void onGLContextEnd() override { releaseGLTexture(); }

protected:
    void releaseGLTexture();

    GLuint m_uName = 0;
    unsigned int m_uPixelsWide = 0;
    unsigned int m_uPixelsHigh = 0;
    CCSize m_tContentSize;
    CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_RGBA8888;
    GLfloat m_fMaxS = 0.f;
    GLfloat m_fMaxT = 0.f;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bHasMipmaps = false;
    bool m_bOpaque = false;
    CCGLProgram* m_pShaderProgram = nullptr;
    static CCTexture2DPixelFormat s_eDefaultAlphaPixelFormat;
};

NS_CC_END
