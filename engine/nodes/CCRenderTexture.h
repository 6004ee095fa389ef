// An offscreen target: a texture behind a framebuffer object. Between
// begin() and end() everything visited draws into the texture, with a
// projection where node points equal texture pixels (origin bottom left).
// The texture is shown through getSprite() (flipped vertically, since GL
// rows run bottom-up): a child of the render texture, which draws it (and
// no other child) when visited.
// Without a GL context only the sizes exist; when the context ends the
// target goes (drawing into it does nothing). Main thread only.
#pragma once

#include "CCSprite.h"
#include "CCTexture2D.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

class CCImage;

class CCRenderTexture : public CCNode, public CCGLContextObject {
public:
    // Null for a size below 1 pixel or when the framebuffer is incomplete.
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat format = kCCTexture2DPixelFormat_RGBA8888,
                                   GLuint depthStencilFormat = 0);
    CCRenderTexture();
    ~CCRenderTexture() override;
    bool initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat format, GLuint depthStencilFormat = 0);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    void end();
    // Clears the whole texture to the colour.
    void clear(float r, float g, float b, float a);
    void clearDepth(float depthValue);
    void clearStencil(int stencilValue);

    CCSprite* getSprite() { return m_pSprite; }
    void setSprite(CCSprite* sprite);
    // Rows top first (the picture as seen); a new image with one reference
    // for the caller, or null without a context.
    CCImage* newCCImage(bool flipImage = true);
    // A PNG (or JPEG by extension) under the writable path, or at the path
    // itself when it is absolute. False with a log line on failure.
    bool saveToFile(const char* fileName);

    void visit() override;
    void draw() override;
    void onGLContextEnd() override;

    // Kept for callers of the usual API.
    void setClearFlags(unsigned int flags) { m_uClearFlags = flags; }
    void setClearColor(const ccColor4F& color) { m_sClearColor = color; }
    void setAutoDraw(bool autoDraw) { m_bAutoDraw = autoDraw; }

protected:
    void clearToTransparent();

    GLuint m_uFBO = 0;
    GLuint m_uDepthRenderBuffer = 0;
    GLint m_nOldFBO = 0;
    GLint m_oldViewport[4] = {0, 0, 0, 0};
    CCTexture2D* m_pTexture = nullptr;
    CCSprite* m_pSprite = nullptr;
    CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_RGBA8888;
    unsigned int m_uClearFlags = 0;
    ccColor4F m_sClearColor = {0, 0, 0, 0};
    bool m_bAutoDraw = false;
    bool m_bActive = false;
};

NS_CC_END
