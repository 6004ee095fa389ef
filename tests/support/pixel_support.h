// An offscreen window for one widget pixel test. Everything cached for its
// GL context (shader programs, the GL state cache, textures) goes with it,
// so the next test's window in the same program starts clean.
#pragma once

#include <gtest/gtest.h>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCEGLView.h"
#include "CCFrameCapture.h"
#include "CCGraphicsHooks.h"
#include "CCImage.h"
#include "CCMatrixStack.h"
#include "CCScene.h"
#include "CCShaderCache.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"

namespace guitest {

struct Rgb {
    int r, g, b;
};

class OffscreenWindow {
public:
    OffscreenWindow() {
        using namespace cocos2d;
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        m_ready = view->isOpenGLReady();
        if (!m_ready) {
            m_failure = view->getFailureReason();
            return;
        }
        CCDirector::sharedDirector()->setOpenGLView(view);
        view->setDesignResolutionSize(1136, 640, kResolutionExactFit);
        ccInstallGraphicsHooks();
    }
    ~OffscreenWindow() {
        using namespace cocos2d;
        if (m_frame) m_frame->release();
        CCDirector::purgeSharedDirector();
        CCEGLView::purgeSharedOpenGLView();
        CCDirectorCaller::destroy();
        CCShaderCache::purgeSharedShaderCache();
        CCTextureCache::purgeSharedTextureCache();
        ccGLInvalidateStateCache();
        CCPoolManager::sharedPoolManager()->pop();
    }
    OffscreenWindow(const OffscreenWindow&) = delete;
    OffscreenWindow& operator=(const OffscreenWindow&) = delete;

    bool ready() const { return m_ready; }
    const std::string& failure() const { return m_failure; }

    // Draws the scene on black and keeps the frame (in place of the one
    // before); false when it could not be read back.
    bool draw(cocos2d::CCScene* scene) {
        using namespace cocos2d;
        ccApplyDirectorProjection();
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        kmGLPushMatrix();
        scene->visit();
        kmGLPopMatrix();
        ccGLFlushPending();
        if (m_frame) m_frame->release();   // a second draw replaces the frame
        m_frame = ccCaptureFrame();
        return m_frame != nullptr;
    }
    cocos2d::CCImage* frame() { return m_frame; }
    bool save(const char* fileName) { return m_frame && m_frame->saveToFile(fileName, false); }
    // The pixel at (x, y) in GL points (origin at the bottom left).
    Rgb at(int x, int y) const {
        const unsigned char* p =
            m_frame->getData() + ((size_t)(m_frame->getHeight() - 1 - y) * m_frame->getWidth() + x) * 4;
        return Rgb{p[0], p[1], p[2]};
    }

private:
    bool m_ready = false;
    std::string m_failure;
    cocos2d::CCImage* m_frame = nullptr;
};

// One window for a whole test program, for programs whose labels make
// glyph textures (made once per font for the process, so the context must
// exist before the first label and outlive the last). Register it from one
// source file of the program:
//   const bool s_window = guitest::useProgramWindow();
// and reach it with programWindow() (null outside the program's run).
inline OffscreenWindow*& programWindowSlot() {
    static OffscreenWindow* window = nullptr;
    return window;
}
inline OffscreenWindow* programWindow() { return programWindowSlot(); }

class ProgramWindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override { programWindowSlot() = new OffscreenWindow(); }
    void TearDown() override {
        delete programWindowSlot();
        programWindowSlot() = nullptr;
    }
};

inline bool useProgramWindow() {
    ::testing::AddGlobalTestEnvironment(new ProgramWindowEnvironment);
    return true;
}

}  // namespace guitest
