// What the ambient light and the effect looks cost per frame, against
// plain engine sprites (the peer) in the same run, alternating: 1,000
// moving 32x32 sprites from one atlas drawn as lit XSprites (each its own
// light level, as flashing battle units are; the light goes with the
// vertices, so they stay in one batch), as unlit XSprites, with the grey
// look (a program swap only), and with both (a battle unit's flash). Wall time and main-thread CPU time per
// frame. Offscreen driver, Mesa llvmpipe without a GPU.
// Run from a release build:  SDL_VIDEODRIVER=offscreen bench_effects [--rounds N]
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Alternate.h"
#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCGraphicsHooks.h"
#include "CCImage.h"
#include "CCSprite.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"
#include "effects/EffectShaders.h"
#include "effects/XSprite.h"

USING_NS_CC;

namespace {

const int kW = 1136, kH = 640, kAtlas = 256, kTile = 32;

struct Rig {
    CCTexture2D* texture = nullptr;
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
        // Through a PNG file, so the texture is premultiplied and blended
        // as every picture the game loads.
        CCImage image;
        image.initWithImageData(px.data(), (int)px.size(), CCImage::kFmtRawData, kAtlas, kAtlas, 8);
        const std::string file = "/tmp/bench_effects_atlas_" + std::to_string(getpid()) + ".png";
        image.saveToFile(file.c_str(), false);
        texture = CCTextureCache::sharedTextureCache()->addImage(file.c_str());
        std::remove(file.c_str());
        if (!texture) return;
        ok = true;
    }

    // A tree of n sprites made by make (new, one reference), each showing
    // one tile of the atlas, then given their look (a new picture resets it).
    CCNode* sprites(int n, const std::function<CCSprite*(int)>& make, const std::function<void(CCSprite*)>& look) {
        CCNode* tree = new CCNode();
        tree->init();
        for (int i = 0; i < n; ++i) {
            CCSprite* s = make(i);
            const int tile = i % 64;
            s->initWithTexture(texture, CCRect((float)(tile % 8 * kTile), (float)(tile / 8 * kTile), kTile, kTile));
            if (look) look(s);
            tree->addChild(s);
            s->release();
        }
        CCPoolManager::sharedPoolManager()->pop();
        return tree;
    }

    void frame(CCNode* tree, int f) {
        ccApplyDirectorProjection();
        glClear(GL_COLOR_BUFFER_BIT);
        CCArray* children = tree->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            static_cast<CCNode*>(children->objectAtIndex(i))
                ->setPosition((float)((i * 37 + f * 3) % (kW - kTile)) + 16, (float)((i * 53 + f * 2) % (kH - kTile)) + 16);
        tree->visit();
        ccGLFlushPending();
        glFinish();
    }
};

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Milliseconds per frame of a tree, in wall time or in this thread's CPU
// time (the frame counter goes on, so the sprites keep moving).
std::function<double()> msPerFrame(Rig& r, CCNode* tree, bool cpu) {
    return [&r, tree, cpu] {
        static int f = 0;
        const int frames = 20;
        const double cpu0 = threadSeconds();
        const double wall = bench::secondsPerCall([&] { r.frame(tree, f++); }, frames);
        return 1000.0 * (cpu ? (threadSeconds() - cpu0) / frames : wall);
    };
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons run("effects", argc, argv);
    Rig r;
    if (!r.ok) {
        std::fprintf(stderr, "bench_effects: no offscreen GLES2 context\n");
        return 1;
    }
    const int n = 1000;
    CCNode* plain = r.sprites(n, [](int) { return new CCSprite(); }, nullptr);
    CCNode* lit = r.sprites(n, [](int i) {
        XSprite* s = new XSprite();
        const float level = 0.1f + 0.08f * (float)(i % 10);
        s->setAmbients(level, level, level);
        return s;
    }, nullptr);
    CCNode* unlit = r.sprites(n, [](int) { return new XSprite(); }, nullptr);
    CCNode* grey = r.sprites(n, [](int) { return new CCSprite(); },
                             [](CCSprite* s) { ccSetShaderProgramForKey(s, kCCShader_MakeGrayTexture); });
    // The first half of a battle unit's flash: the grey look and a light.
    CCNode* flashing = r.sprites(n, [](int i) {
        XSprite* s = new XSprite();
        const float level = 0.1f + 0.07f * (float)(i % 10);
        s->setAmbients(level, level, level);
        return s;
    }, [](CCSprite* s) { ccSetShaderProgramForKey(s, kCCShader_MakeGrayTexture); });
    run.compare("1,000 lit XSprites vs plain sprites, wall", "ms/frame", bench::Lower, msPerFrame(r, lit, false),
                msPerFrame(r, plain, false));
    run.compare("1,000 lit XSprites vs plain sprites, main-thread CPU", "ms/frame", bench::Lower,
                msPerFrame(r, lit, true), msPerFrame(r, plain, true));
    run.compare("1,000 unlit XSprites vs plain sprites, wall", "ms/frame", bench::Lower, msPerFrame(r, unlit, false),
                msPerFrame(r, plain, false));
    run.compare("1,000 grey-look sprites vs plain sprites, wall", "ms/frame", bench::Lower,
                msPerFrame(r, grey, false), msPerFrame(r, plain, false));
    run.compare("1,000 flashing sprites (grey, lit) vs plain, wall", "ms/frame", bench::Lower,
                msPerFrame(r, flashing, false), msPerFrame(r, plain, false));
    const struct {
        const char* what;
        CCNode* tree;
    } counted[] = {{"plain", plain}, {"lit", lit}, {"unlit", unlit}, {"grey", grey}, {"flashing", flashing}};
    std::string calls = "draw calls per frame:";
    for (const auto& c : counted) {
        ccGLResetDrawCallCount();
        r.frame(c.tree, 0);
        calls += std::string(" ") + c.what + " " + std::to_string(ccGLDrawCallCount());
    }
    run.note(calls);
    for (CCNode* tree : {plain, lit, unlit, grey, flashing}) tree->release();
    return run.finish();
}
