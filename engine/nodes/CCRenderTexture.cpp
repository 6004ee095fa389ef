/*
 * Builds and drives an offscreen drawing target. Initialisation makes a texture with no pixel
 * data, attaches it and an optional depth renderbuffer to a new framebuffer, clears it, and wraps
 * it in a flipped sprite child. begin() and end() bracket drawing: begin flushes queued draws,
 * saves the projection, modelview, viewport and bound framebuffer, and redirects output; end
 * flushes again and restores them. m_bActive guards the pair, so a second begin() before end(), or
 * an end() without begin(), does nothing. saveToFile reads back through newCCImage, and
 * onGLContextEnd drops the GL objects while keeping the texture and sprite.
 */
#include "CCRenderTexture.h"

#include <cstring>
#include <vector>

#include "CCFileUtils.h"
#include "CCFrameCapture.h"
#include "CCImage.h"
#include "CCLog.h"
#include "CCMatrixStack.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat format, GLuint depthStencilFormat) {
    CCRenderTexture* rt = new CCRenderTexture();
    if (rt->initWithWidthAndHeight(w, h, format, depthStencilFormat)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

CCRenderTexture::CCRenderTexture() = default;

CCRenderTexture::~CCRenderTexture() {
    // The references are dropped first; onGLContextEnd then deletes the framebuffer and
    // renderbuffer if a context still exists.
    CC_SAFE_RELEASE(m_pSprite);
    CC_SAFE_RELEASE(m_pTexture);
    onGLContextEnd();
}

void CCRenderTexture::onGLContextEnd() {
    // GL objects can be deleted only with a live context, and the flush lets quads already queued
    // for this target reach it first. The handles are zeroed either way, so begin(), the clears
    // and newCCImage all return early afterwards.
    if (ccGLHasContext()) {
        ccGLFlushPending();
        if (m_uFBO) glDeleteFramebuffers(1, &m_uFBO);
        if (m_uDepthRenderBuffer) glDeleteRenderbuffers(1, &m_uDepthRenderBuffer);
    }
    m_uFBO = m_uDepthRenderBuffer = 0;
    m_bActive = false;
}

bool CCRenderTexture::initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat format, GLuint depthStencilFormat) {
    if (w < 1 || h < 1) {
        CCLog("CCRenderTexture: size %dx%d is empty", w, h);
        return false;
    }
    if (!CCNode::init()) return false;
    // Any format other than these two falls back to RGBA8888.
    if (format != kCCTexture2DPixelFormat_RGBA8888 && format != kCCTexture2DPixelFormat_RGB888)
        format = kCCTexture2DPixelFormat_RGBA8888;
    m_ePixelFormat = format;
    // No pixels are uploaded: the framebuffer clears the new texture below,
    // which spares a screen-sized buffer of zeros (a frame's worth of time
    // when a transition makes two of them).
    m_pTexture = new CCTexture2D();
    if (!m_pTexture->initWithData(nullptr, format, (unsigned)w, (unsigned)h, CCSize((float)w, (float)h))) {
        CC_SAFE_RELEASE_NULL(m_pTexture);
        return false;
    }
    // Without a context no framebuffer is made, yet init still succeeds with the texture and
    // sprite; m_uFBO stays 0, so drawing does nothing. The caller's binding is saved here and put
    // back below.
    if (ccGLHasContext()) {
        ccGLFlushPending();
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
        glGenFramebuffers(1, &m_uFBO);
        glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
        // A depthStencilFormat of 0 means colour only; otherwise a renderbuffer the texture's size
        // is attached as depth, and for the packed format named beside the check it is also the
        // stencil attachment.
        if (depthStencilFormat) {
            glGenRenderbuffers(1, &m_uDepthRenderBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, depthStencilFormat, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBuffer);
            if (depthStencilFormat == 0x88F0 /* GL_DEPTH24_STENCIL8_OES */)
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          m_uDepthRenderBuffer);
        }
        // The clear runs while the new framebuffer is still bound, and only when it is complete;
        // the old binding is restored before the failure return.
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status == GL_FRAMEBUFFER_COMPLETE) clearToTransparent();
        glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)m_nOldFBO);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            CCLog("CCRenderTexture: framebuffer incomplete (0x%04x)", (unsigned)status);
            return false;
        }
        m_pTexture->setAliasTexParameters();
    }
    // Offscreen pictures are premultiplied when drawn with the default blending.
    CCSprite* sprite = CCSprite::createWithTexture(m_pTexture);
    // The sprite's texture coordinates take row 0 as the top, but row 0 of a framebuffer texture
    // is the bottom of what was drawn, so the flip shows the picture upright.
    sprite->setFlipY(true);
    ccBlendFunc blend = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    sprite->setBlendFunc(blend);
    setSprite(sprite);
    return true;
}

// The bound framebuffer, whole (scissor off meanwhile), to transparent black;
// the clear colour and the scissor test are left as they were.
void CCRenderTexture::clearToTransparent() {
    GLfloat oldColor[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
    // A scissor box would limit glClear to that box and leave the rest of the fresh texture
    // uncleared.
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void CCRenderTexture::setSprite(CCSprite* sprite) {
    // Without this check, passing the current sprite again would detach it and could free it
    // through the release below.
    if (sprite == m_pSprite) return;
    // The sprite is also a child, so its actions run while this node runs;
    // visit() draws it once, by itself.
    if (m_pSprite && m_pSprite->getParent() == this) removeChild(m_pSprite, true);
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(m_pSprite);
    m_pSprite = sprite;
    // A sprite that already has a parent is kept and drawn by visit(), but it is not re-parented.
    if (m_pSprite && !m_pSprite->getParent()) addChild(m_pSprite);
}

void CCRenderTexture::begin() {
    // The m_bActive check keeps nested begin() calls from stacking saved state. The flush sends
    // anything queued so far to the previous target before the switch.
    if (!m_uFBO || !ccGLHasContext() || m_bActive) return;
    ccGLFlushPending();
    m_bActive = true;
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmMat4 ortho;
    // The projection spans the texture's pixel size; for example, with a 256×128 texture the node
    // point (256, 128) lands on the top-right corner.
    kmMat4Orthographic(&ortho, 0, (float)m_pTexture->getPixelsWide(), 0, (float)m_pTexture->getPixelsHigh(), -1024,
                       1024);
    kmGLLoadMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    glGetIntegerv(GL_VIEWPORT, m_oldViewport);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glViewport(0, 0, (GLsizei)m_pTexture->getPixelsWide(), (GLsizei)m_pTexture->getPixelsHigh());
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a, 1.0f, 0);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    beginWithClear(r, g, b, a, depthValue, 0);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    begin();
    // If begin() did not activate, the clear is skipped; if a begin was already in progress, the
    // clear applies to the framebuffer bound now.
    if (!m_bActive) return;
    GLfloat oldColor[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColor);
    glClearColor(r, g, b, a);
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    // Depth and stencil are cleared only when a depth renderbuffer exists; the short overloads use
    // depth 1.0 and stencil 0. Only the clear colour is put back afterwards.
    if (m_uDepthRenderBuffer) {
        glClearDepthf(depthValue);
        glClearStencil(stencilValue);
        mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    glClearColor(oldColor[0], oldColor[1], oldColor[2], oldColor[3]);
}

void CCRenderTexture::end() {
    // The flush comes first, so quads queued while drawing into the texture are drawn while it is
    // still bound.
    if (!m_bActive) return;
    ccGLFlushPending();
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)m_nOldFBO);
    glViewport(m_oldViewport[0], m_oldViewport[1], m_oldViewport[2], m_oldViewport[3]);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
    m_bActive = false;
}

void CCRenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void CCRenderTexture::clearDepth(float depthValue) {
    begin();
    if (!m_bActive) return;
    glClearDepthf(depthValue);
    glClear(GL_DEPTH_BUFFER_BIT);
    end();
}

void CCRenderTexture::clearStencil(int stencilValue) {
    begin();
    if (!m_bActive) return;
    glClearStencil(stencilValue);
    glClear(GL_STENCIL_BUFFER_BIT);
    end();
}

CCImage* CCRenderTexture::newCCImage(bool flipImage) {
    if (!m_uFBO || !ccGLHasContext()) return nullptr;
    ccGLFlushPending();
    GLint old = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    int w = (int)m_pTexture->getPixelsWide(), h = (int)m_pTexture->getPixelsHigh();
    CCImage* image = ccReadPixelsToImage(0, 0, w, h);   // top row first
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)old);
    // Rows are swapped in place, row y with row h-1-y; for h = 5, rows 0 and 4 and rows 1 and 3
    // swap, and row 2 stays. Each row is w*4 bytes.
    if (image && !flipImage) {
        // Keep GL's bottom-up row order.
        unsigned char* d = image->getData();
        size_t stride = (size_t)w * 4;
        std::vector<unsigned char> row(stride);
        for (int y = 0; y < h / 2; ++y) {
            memcpy(row.data(), d + (size_t)y * stride, stride);
            memcpy(d + (size_t)y * stride, d + (size_t)(h - 1 - y) * stride, stride);
            memcpy(d + (size_t)(h - 1 - y) * stride, row.data(), stride);
        }
    }
    return image;
}

bool CCRenderTexture::saveToFile(const char* fileName) {
    if (!fileName || !*fileName) return false;
    CCImage* image = newCCImage(true);
    if (!image) {
        CCLog("CCRenderTexture: nothing to save to %s (no GL context)", fileName);
        return false;
    }
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    std::string path = fu->isAbsolutePath(fileName) ? fileName : fu->getWritablePath() + "/" + fileName;
    bool ok = image->saveToFile(path.c_str(), false);
    // The image's single reference is released whether or not saving worked.
    image->release();
    return ok;
}

void CCRenderTexture::visit() {
    if (!m_bVisible) return;
    kmGLPushMatrix();
    transform();
    if (m_pSprite) m_pSprite->visit();
    draw();
    kmGLPopMatrix();
}

void CCRenderTexture::draw() {}

NS_CC_END
