// What the ambient light and the effect looks cost per frame: 1,000
// moving 32x32 sprites from one atlas drawn as plain engine sprites (the
// peer, in the same run), as unlit XSprites (a zero light must keep them
// batched), as lit XSprites (each lit draw sets and resets the program's
// uniform, so each is a draw of its own), and with the grey look (a
// program swap only). Offscreen driver, Mesa llvmpipe without a GPU.
// Run from a release build:  SDL_VIDEODRIVER=offscreen bench_effects
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCGraphicsHooks.h"
#include "CCImage.h"
#include "CCSprite.h"
#include "CCTexture2D.h"
#include "ccGLStateCache.h"
#include "effects/EffectShaders.h"
#include "effects/XSprite.h"

USING_NS_CC;

namespace {

const int kW = 1136, kH = 640, kAtlas = 256, kTile = 32;

struct Rig {
    CCTexture2D* texture = nullptr;
    CCNode* root = nullptr;
    bool ok = false;

    Rig() {
        CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SOURCE_DIR "/resources");
        ccRegisterEffectShaders();
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        if (!view->isOpenGLReady()) return;
        CCDirector::sharedDirector()->setOpenGLView(view);
        view->setDesignResolutionSize(kW, kH, kResolutionExactFit);
        ccInstallGraphicsHooks();
        std::vector<unsigned char> px((size_t)kAtlas * kAtlas * 4);
        for (int y = 0; y < kAtlas; ++y)
            for (int x = 0; x < kAtlas; ++x) {
                const float dx = (x % kTile) + 0.5f - 16, dy = (y % kTile) + 0.5f - 16;
                const float a = std::fmax(0.f, std::fmin(1.f, 15.f - std::sqrt(dx * dx + dy * dy)));
                unsigned char* p = &px[((size_t)y * kAtlas + x) * 4];
                p[0] = (unsigned char)(x & 0xFF);
                p[1] = (unsigned char)(y & 0xFF);
                p[2] = 120;
                p[3] = (unsigned char)(a * 255);
            }
        CCImage image;
        image.initWithImageData(px.data(), (int)px.size(), CCImage::kFmtRawData, kAtlas, kAtlas, 8);
        texture = new CCTexture2D();
        texture->initWithImage(&image);
        root = new CCNode();
        root->init();
        ok = true;
    }

    // n sprites made by make (new, one reference), each showing one tile of
    // the atlas, then given their look (a new picture resets it).
    void setSprites(int n, const std::function<CCSprite*()>& make, const std::function<void(CCSprite*)>& look) {
        root->removeAllChildrenWithCleanup(true);
        for (int i = 0; i < n; ++i) {
            CCSprite* s = make();
            const int tile = i % 64;
            s->initWithTexture(texture, CCRect((float)(tile % 8 * kTile), (float)(tile / 8 * kTile), kTile, kTile));
            if (look) look(s);
            root->addChild(s);
            s->release();
        }
        CCPoolManager::sharedPoolManager()->pop();
    }

    void frame(int f) {
        ccApplyDirectorProjection();
        glClear(GL_COLOR_BUFFER_BIT);
        CCArray* children = root->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            static_cast<CCNode*>(children->objectAtIndex(i))
                ->setPosition((float)((i * 37 + f * 3) % (kW - kTile)) + 16, (float)((i * 53 + f * 2) % (kH - kTile)) + 16);
        root->visit();
        ccGLFlushPending();
        glFinish();
    }
};

Rig& rig() {
    static Rig r;
    return r;
}

void run(benchmark::State& state, const std::function<CCSprite*()>& make,
         const std::function<void(CCSprite*)>& look = nullptr) {
    Rig& r = rig();
    if (!r.ok) {
        state.SkipWithError("no offscreen GLES2 context");
        return;
    }
    r.setSprites((int)state.range(0), make, look);
    // Warm up (llvmpipe compiles its shaders on first use).
    int f = 0;
    for (; f < 30; ++f) r.frame(f);
    ccGLResetDrawCallCount();
    int timed = 0;
    for (auto _ : state) {
        r.frame(f++);
        ++timed;
    }
    state.counters["draw_calls_per_frame"] = timed > 0 ? (double)ccGLDrawCallCount() / timed : 0;
}

void BM_PlainSprites(benchmark::State& state) {
    run(state, [] { return new CCSprite(); });
}
BENCHMARK(BM_PlainSprites)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_UnlitXSprites(benchmark::State& state) {
    run(state, [] { return new XSprite(); });
}
BENCHMARK(BM_UnlitXSprites)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LitXSprites(benchmark::State& state) {
    run(state, [] {
        XSprite* s = new XSprite();
        s->setAmbients(0.2f, 0.2f, 0.2f);
        return s;
    });
}
BENCHMARK(BM_LitXSprites)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_GreyLookSprites(benchmark::State& state) {
    run(state, [] { return new CCSprite(); },
        [](CCSprite* s) { ccSetShaderProgramForKey(s, kCCShader_MakeGrayTexture); });
}
BENCHMARK(BM_GreyLookSprites)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
