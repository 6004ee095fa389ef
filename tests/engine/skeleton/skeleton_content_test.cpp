// The sample content's skeleton effects: every buff activator that the
// sample effect table names has a skeleton whose animation "animation"
// loads, lasts 1.5 s, shows at its middle and is gone at its end. The
// frames of each are saved side by side as skeleton_effect_<name>.png in
// the working folder.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCEGLView.h"
#include "CCFrameCapture.h"
#include "CCGraphicsHooks.h"
#include "CCImage.h"
#include "CCMatrixStack.h"
#include "CCSkeletonAnimation.h"
#include "ccGLStateCache.h"
#include "skeleton_test_support.h"

USING_NS_CC;

namespace {

// Buff activator names (cells 27 and 30) of the sample effect table.
std::set<std::string> buffActivators() {
    // Reads the table as tab-separated text: one header row is skipped, then cells 27 and 30 of
    // each row are taken unless empty or "NA".
    std::set<std::string> names;
    std::ifstream in(CLIENT_SOURCE_DIR "/resources/data/fightEffect.dat");
    std::string line;
    std::getline(in, line);   // the one header row
    while (std::getline(in, line)) {
        // Lines ending in "\r\n" would otherwise leave a "\r" in the last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
        for (size_t at : {27u, 30u})
            if (at < cells.size() && !cells[at].empty() && cells[at] != "NA") names.insert(cells[at]);
    }
    return names;
}

class SampleSkeletons : public enginetest::EngineTest {
protected:
    // Search paths are saved and then pointed at the source tree's resources. Cached lookups are
    // purged, since a resolved path would otherwise outlive the change.
    void SetUp() override {
        EngineTest::SetUp();
        files = CCFileUtils::sharedFileUtils();
        savedPaths = files->getSearchPaths();
        files->setSearchPaths({CLIENT_SOURCE_DIR "/resources/"});
        files->purgeCachedEntries();
    }
    void TearDown() override {
        // The view is detached only when this test attached it.
        if (gl) CCDirector::sharedDirector()->setOpenGLView(nullptr);
        drain();
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        // The saved search paths come back and the lookup cache is purged again, so later tests
        // resolve as before.
        files->setSearchPaths(savedPaths);
        files->purgeCachedEntries();
        EngineTest::TearDown();
        CCDirectorCaller::destroy();
    }
    CCFileUtils* files = nullptr;
    std::vector<std::string> savedPaths;
    bool gl = false;
};

}  // namespace

TEST_F(SampleSkeletons, EveryBuffActivatorPlaysAndEnds) {
    const std::set<std::string> names = buffActivators();
    ASSERT_FALSE(names.empty()) << "the sample effect table names no buff activator";
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    gl = view->isOpenGLReady();
    CLIENT_REQUIRE_GL(gl, view->getFailureReason());
    CCDirector::sharedDirector()->setOpenGLView(view);
    view->setDesignResolutionSize((float)CCEGLView::kDefaultWidth, (float)CCEGLView::kDefaultHeight,
                                  kResolutionExactFit);
    ccInstallGraphicsHooks();

    // Four times fall inside the 1.5 s animation and the last is its end, so only the fifth copy
    // reports complete.
    const float times[] = {0.2f, 0.5f, 0.9f, 1.3f, 1.5f};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string base = "animation/effect/spines/skills/" + name + "/skill";
        testsupport::LogCapture logs;
        CCNode* strip = CCNode::create();
        for (int i = 0; i < 5; ++i) {
            CCSkeletonAnimation* fx =
                CCSkeletonAnimation::createWithFile((base + ".json").c_str(), (base + ".atlas").c_str());
            ASSERT_FALSE(fx->isEmpty());
            EXPECT_FLOAT_EQ(fx->getAnimationDuration("animation"), 1.5f);
            fx->setAnimation("animation", false);
            fx->update(times[i]);
            EXPECT_EQ(fx->isAnimationComplete(), i == 4);
            // Copies sit at x = 120, 345, 570, 795 and 1020 on the row y = 320, 225 apart.
            fx->setPosition(CCPoint(120.f + 225.f * i, 320.f));
            strip->addChild(fx);
        }
        EXPECT_TRUE(logs.lines().empty()) << logs.lines()[0];

        // The strip is drawn once with the director's projection, and pending GL state is flushed
        // before the frame is captured.
        ccApplyDirectorProjection();
        glClearColor(0.2f, 0.22f, 0.28f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        kmGLPushMatrix();
        strip->visit();
        kmGLPopMatrix();
        ccGLFlushPending();
        CCImage* frame = ccCaptureFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->saveToFile(("skeleton_effect_" + name + ".png").c_str(), false));
        // Pixels that are not the background, around each effect.
        auto shown = [frame](int cx, int cy) {
            const unsigned char* d = frame->getData();
            const unsigned char* bg = d;   // the top-left corner is background
            int n = 0;
            for (int y = cy - 110; y < cy + 110; ++y)
                for (int x = cx - 110; x < cx + 110; ++x) {
                    // y counts up from the bottom as in GL, so it reads row height − 1 − y of the
                    // top-first image.
                    const unsigned char* p = d + ((size_t)(frame->getHeight() - 1 - y) * frame->getWidth() + x) * 4;
                    // A pixel counts as drawn when its red, green and blue differences from the
                    // background add up to more than 24.
                    if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 24) ++n;
                }
            return n;
        };
        // Each box is 220 by 220 around one effect. More than 400 drawn pixels there mean the
        // effect is visible.
        for (int i = 0; i < 4; ++i) EXPECT_GT(shown(120 + 225 * i, 320), 400) << "at " << times[i] << " s";
        // The copy updated to 1.5 s is complete and must draw nothing.
        EXPECT_EQ(shown(120 + 225 * 4, 320), 0) << "at the end";
        frame->release();
    }
}
