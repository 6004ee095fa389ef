// How many moving, alpha-blended 32x32 sprites from one atlas fit in a
// frame at 46 frames a second: the engine's sprites against a plain
// SDL_Renderer loop (GLES2 back end, batching on) drawing the same sprites,
// in the same run, on the offscreen driver (Mesa llvmpipe without a GPU).
// Run from a release build:  SDL_VIDEODRIVER=offscreen bench_sprites
// and with LP_NUM_THREADS=2 for a two-core figure.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "CCGraphicsHooks.h"
#include "CCImage.h"
#include "CCMatrixStack.h"
#include "CCSprite.h"
#include "CCTexture2D.h"
#include "ccGLStateCache.h"
#include "cocos2d.h"

USING_NS_CC;

namespace {

const int kW = 1136, kH = 640;   // the client's window
const int kAtlas = 256, kTile = 32;
const double kFrameBudget = 1.0 / 46;

// 8x8 tiles of 32x32: soft discs in varied colours, transparent corners.
std::vector<unsigned char> atlasPixels() {
    std::vector<unsigned char> px((size_t)kAtlas * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            int tile = (y / kTile) * 8 + x / kTile;
            float dx = (x % kTile) + 0.5f - 16, dy = (y % kTile) + 0.5f - 16;
            float a = std::max(0.f, std::min(1.f, 15.f - std::sqrt(dx * dx + dy * dy)));
            unsigned char* p = &px[((size_t)y * kAtlas + x) * 4];
            p[0] = (unsigned char)(40 + tile * 3);
            p[1] = (unsigned char)(200 - tile * 2);
            p[2] = (unsigned char)(tile * 4);
            p[3] = (unsigned char)(a * 255);
        }
    return px;
}

float posX(int i, int frame) { return (float)((i * 37 + frame * 3) % (kW - kTile)) + kTile / 2; }
float posY(int i, int frame) { return (float)((i * 53 + frame * 2) % (kH - kTile)) + kTile / 2; }

struct Rig {
    SDL_Window* glWindow = nullptr;
    SDL_GLContext glContext = nullptr;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sdlAtlas = nullptr;
    CCTexture2D* texture = nullptr;
    CCNode* root = nullptr;
    bool ok = false;

    Rig() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        glWindow = SDL_CreateWindow("engine", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!glWindow) return;
        glContext = SDL_GL_CreateContext(glWindow);
        if (!glContext) return;
        SDL_GL_SetSwapInterval(0);

        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // Same filtering as the engine's textures (linear).
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        sdlWindow = SDL_CreateWindow("sdl", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        renderer = sdlWindow ? SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        std::vector<unsigned char> px = atlasPixels();
        if (renderer) {
            sdlAtlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlas, kAtlas);
            SDL_UpdateTexture(sdlAtlas, nullptr, px.data(), kAtlas * 4);
            SDL_SetTextureBlendMode(sdlAtlas, SDL_BLENDMODE_BLEND);
        }

        useEngineContext();
        ccInstallGraphicsHooks();
        CCImage image;
        image.initWithImageData(px.data(), (int)px.size(), CCImage::kFmtRawData, kAtlas, kAtlas, 8);
        texture = new CCTexture2D();
        texture->initWithImage(&image);
        root = new CCNode();
        root->init();
        ok = renderer && sdlAtlas;
    }

    void useEngineContext() {
        SDL_GL_MakeCurrent(glWindow, glContext);
        ccGLInvalidateStateCache();
    }

    void setSprites(int n) {
        root->removeAllChildrenWithCleanup(true);
        for (int i = 0; i < n; ++i) {
            int tile = i % 64;
            CCSprite* s = CCSprite::createWithTexture(
                texture, CCRect((float)(tile % 8 * kTile), (float)(tile / 8 * kTile), kTile, kTile));
            root->addChild(s);
        }
        CCPoolManager::sharedPoolManager()->pop();
    }

    void engineFrame(int frame) {
        glViewport(0, 0, kW, kH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmMat4 ortho;
        kmMat4Orthographic(&ortho, 0, kW, 0, kH, -1024, 1024);
        kmGLLoadMatrix(&ortho);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        CCArray* children = root->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            static_cast<CCNode*>(children->objectAtIndex(i))->setPosition(posX((int)i, frame), posY((int)i, frame));
        root->visit();
        ccGLFlushPending();
        SDL_GL_SwapWindow(glWindow);
        glFinish();
    }

    void sdlFrame(int n, int frame) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < n; ++i) {
            int tile = i % 64;
            SDL_Rect src = {tile % 8 * kTile, tile / 8 * kTile, kTile, kTile};
            SDL_FRect dst = {posX(i, frame) - kTile / 2, (float)kH - posY(i, frame) - kTile / 2, kTile, kTile};
            SDL_RenderCopyF(renderer, sdlAtlas, &src, &dst);
        }
        SDL_RenderPresent(renderer);
        // The renderer's context is current here: wait for the GPU as the
        // engine loop does, so both figures count finished frames.
        glFinish();
    }

    // Seconds per frame: the fastest of a few short batches after a
    // warm-up, so other work on the machine inflates the figure less.
    double engineSecondsPerFrame(int n) {
        useEngineContext();
        setSprites(n);
        return timeFrames([&](int f) { engineFrame(f); });
    }
    double sdlSecondsPerFrame(int n) {
        return timeFrames([&](int f) { sdlFrame(n, f); });
    }
    static double timeFrames(const std::function<void(int)>& frame) {
        int f = 0;
        for (; f < 3; ++f) frame(f);
        double best = 1e9;
        for (int batch = 0; batch < 4; ++batch) {
            const int frames = 6;
            auto start = std::chrono::steady_clock::now();
            for (int k = 0; k < frames; ++k) frame(f++);
            std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
            best = std::min(best, d.count() / frames);
        }
        return best;
    }
};

Rig& rig() {
    static Rig r;
    return r;
}

// The largest n (within 2%) whose frame fits the 46 fps budget.
int largestAt46(const std::function<double(int)>& secondsPerFrame) {
    int lo = 0, hi = 512;
    while (secondsPerFrame(hi) <= kFrameBudget) {
        lo = hi;
        hi *= 2;
        if (hi > (1 << 20)) return lo;
    }
    while (hi - lo > std::max(16, lo / 50)) {
        int mid = (lo + hi) / 2;
        if (secondsPerFrame(mid) <= kFrameBudget)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

void BM_MaxSpritesAt46fps(benchmark::State& state) {
    Rig& r = rig();
    if (!r.ok) {
        state.SkipWithError("no offscreen GLES2 context or SDL renderer");
        return;
    }
    int engine = 0, sdl = 0;
    for (auto _ : state) {
        engine = largestAt46([&](int n) { return r.engineSecondsPerFrame(n); });
        sdl = largestAt46([&](int n) { return r.sdlSecondsPerFrame(n); });
    }
    state.counters["engine_sprites"] = engine;
    state.counters["sdl_renderer_sprites"] = sdl;
    state.counters["engine_over_sdl"] = sdl > 0 ? (double)engine / sdl : 0;
}
BENCHMARK(BM_MaxSpritesAt46fps)->Iterations(1)->Unit(benchmark::kSecond);

void BM_EngineFrame(benchmark::State& state) {
    Rig& r = rig();
    if (!r.ok) {
        state.SkipWithError("no offscreen GLES2 context");
        return;
    }
    r.useEngineContext();
    r.setSprites((int)state.range(0));
    int f = 0;
    ccGLResetDrawCallCount();
    for (auto _ : state) r.engineFrame(f++);
    state.counters["draw_calls_per_frame"] = f > 0 ? (double)ccGLDrawCallCount() / f : 0;
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SDLRendererFrame(benchmark::State& state) {
    Rig& r = rig();
    if (!r.ok) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    int f = 0;
    for (auto _ : state) r.sdlFrame((int)state.range(0), f++);
}
BENCHMARK(BM_SDLRendererFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
