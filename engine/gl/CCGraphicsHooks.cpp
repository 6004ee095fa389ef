/*
 * Connects GL drawing to the director and the colour layer through function pointers set once by
 * ccInstallGraphicsHooks, which the shader cache calls before it first builds. applyProjection
 * loads the projection and records the win size it used in s_projectedSize. beginFrame compares
 * the current win size with that record, so a resize is picked up at the next frame's clear. Each
 * hook returns early without a GL context, and the drawing hooks first flush sprites still waiting
 * in the render queue.
 */
#include "CCGraphicsHooks.h"

#include <cmath>

#include "CCDirector.h"
#include "CCGLProgram.h"
#include "CCLayer.h"
#include "CCMatrixStack.h"
#include "CCShaderCache.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

// Defined by the bitmap-font label.
void ccPurgeBMFontConfigs();

namespace {

bool s_installed = false;
CCSize s_projectedSize;

void drawLayerColor(CCLayerColor* layer) {
    if (!ccGLHasContext()) return;
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor);
    if (!program) return;
    // Queued sprites go out first, so the layer lands on top of the sprites queued before it, as
    // in scene order.
    ccGLFlushPending();
    program->use();
    program->setUniformsForBuiltins();
    ccBlendFunc blend = layer->getBlendFunc();
    ccGLBlendFunc(blend.src, blend.dst);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, layer->getSquareVertices());
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, layer->getSquareColors());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ccGLAddDrawCalls(1);
    ccGLCheckError("CCLayerColor");
}

void applyProjection(ccDirectorProjection projection) {
    if (!ccGLHasContext()) return;
    CCDirector* director = CCDirector::sharedDirector();
    CCSize size = director->getWinSize();
    // Recorded before the size check, so a zero size or a custom projection is not retried every
    // frame, only once the size changes.
    s_projectedSize = size;
    if (size.width <= 0 || size.height <= 0) return;
    director->setViewport();
    kmMat4 m;
    if (projection == kCCDirectorProjection2D) {
        kmMat4Orthographic(&m, 0, size.width, 0, size.height, -1024, 1024);
    } else if (projection == kCCDirectorProjection3D) {
        // Eye on the screen's centre line at zeye; the field of view is
        // chosen so that z = 0 maps exactly onto the win size.
        float zeye = director->getZEye();
        // Derivation: after the view shift, a point on the top edge (y = height) is height/2 above
        // the eye's line and zeye in front, so clip y = f·height/2 = zeye and w = zeye, giving NDC
        // y = 1.
        float nearZ = 0.1f, farZ = zeye * 2;
        float f = zeye / (size.height / 2);
        kmMat4 persp;
        // Only five entries are set below, and w = -z needs every other entry zero.
        for (float& v : persp.mat) v = 0;
        persp.mat[0] = f / (size.width / size.height);
        persp.mat[5] = f;
        persp.mat[10] = (farZ + nearZ) / (nearZ - farZ);
        persp.mat[11] = -1;
        persp.mat[14] = 2 * farZ * nearZ / (nearZ - farZ);
        kmMat4 view;
        kmMat4Identity(&view);
        view.mat[12] = -size.width / 2;
        view.mat[13] = -size.height / 2;
        view.mat[14] = -zeye;
        kmMat4Multiply(&m, &persp, &view);
    } else {
        return;   // custom: the delegate sets it up
    }
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadMatrix(&m);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

void setDepthTest(bool on) {
    if (!ccGLHasContext()) return;
    ccGLFlushPending();
    if (on) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void beginFrame() {
    if (!ccGLHasContext()) return;
    CCDirector* director = CCDirector::sharedDirector();
    ccGLFlushPending();
    if (!director->getWinSize().equals(s_projectedSize)) applyProjection(director->getProjection());
    // Nominal seconds from frame count, not wall time: 120 frames at an interval of 1/60 give 2.0.
    CCGLProgram::setShaderTime((float)director->getTotalFrames() * (float)director->getAnimationInterval());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace

void ccApplyDirectorProjection() { applyProjection(CCDirector::sharedDirector()->getProjection()); }

void ccInstallGraphicsHooks() {
    // Idempotent, so the cache constructors may call it on every first use.
    if (s_installed) return;
    s_installed = true;
    ccLayerColorDrawHook = drawLayerColor;
    CCDirector::s_projectionHook = applyProjection;
    CCDirector::s_depthTestHook = setDepthTest;
    CCDirector::s_clearHook = beginFrame;
    // Sprites still queued are drawn before the buffers are swapped.
    CCDirector::s_endFrameHook = [] { ccGLFlushPending(); };
    CCDirector::s_drawStatsHook = [] { ccGLFlushPending(); };
    // Purging drops bitmap-font configs and textures no longer in use.
    CCDirector::addPurgeCachedDataHook([] {
        ccPurgeBMFontConfigs();
        CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    });
}

NS_CC_END
