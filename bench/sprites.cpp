// Moving, alpha-blended 32x32 sprites from one atlas, a frame at a time
// (clear, draw, swap, wait for the GPU), on the offscreen driver (Mesa
// llvmpipe without a GPU): the engine's sprites against
// - SDL_Renderer (GLES2 back end, batching on) drawing the same sprites;
// - a raw GLES2 batcher: one vertex stream written on the CPU each frame
//   and one draw call, with the plainest program (texel times colour);
// each alternating with the engine in the same run. Figures are
// milliseconds per frame; the ratio is the engine's sprite throughput over
// the peer's.
// Run from a release build:  SDL_VIDEODRIVER=offscreen bench_sprites [--rounds N]
// and with LP_NUM_THREADS=2 for a two-core figure.
#include <SDL.h>
#include <unistd.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Alternate.h"
#include "CCGraphicsHooks.h"
#include "CCImage.h"
#include "CCMatrixStack.h"
#include "CCSprite.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"
#include "cocos2d.h"

USING_NS_CC;

namespace {

const int kW = 1136, kH = 640;   // the client's window
// A 256-pixel atlas of 32-pixel tiles holds 8 x 8 = 64 tiles, which is why every sprite picks tile
// i % 64 and finds it at column tile % 8, row tile / 8.
const int kAtlas = 256, kTile = 32;
// The raw batcher's 16-bit indices reach 4 * (kSprites - 1) + 3, which is 19999 here, so this
// count must stay at or below 16384.
const int kSprites = 5000;

// 8x8 tiles of 32x32: soft discs in varied colours, transparent corners.
std::vector<unsigned char> atlasPixels() {
    std::vector<unsigned char> px((size_t)kAtlas * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            // Row-major tile index from 0 to 63; pixel (70, 40) lies in row 1, column 2, so tile
            // 10.
            int tile = (y / kTile) * 8 + x / kTile;
            // Offset of the pixel centre from the tile centre, which sits 16 pixels in.
            float dx = (x % kTile) + 0.5f - 16, dy = (y % kTile) + 0.5f - 16;
            // Alpha is 15 minus the distance, clamped to 0..1: opaque within 14 pixels, 0.5 at
            // 14.5, and zero from 15 on, so the corners are transparent.
            float a = std::max(0.f, std::min(1.f, 15.f - std::sqrt(dx * dx + dy * dy)));
            unsigned char* p = &px[((size_t)y * kAtlas + x) * 4];
            // Colour varies by tile and stays in range: tile 63 gives 229, 74, 252.
            p[0] = (unsigned char)(40 + tile * 3);
            p[1] = (unsigned char)(200 - tile * 2);
            p[2] = (unsigned char)(tile * 4);
            p[3] = (unsigned char)(a * 255);
        }
    return px;
}

// The same pixels with colour multiplied by alpha, as the engine keeps them.
std::vector<unsigned char> premultiplied(std::vector<unsigned char> px) {
    for (size_t i = 0; i < px.size(); i += 4)
        for (int c = 0; c < 3; ++c) px[i + c] = (unsigned char)(px[i + c] * px[i + 3] / 255);
    return px;
}

// The centre wraps in [16, 1119] horizontally and, below, [16, 623] vertically, so each 32-pixel
// sprite stays inside the window; it moves 3 and 2 pixels per frame.
float posX(int i, int frame) { return (float)((i * 37 + frame * 3) % (kW - kTile)) + kTile / 2; }
float posY(int i, int frame) { return (float)((i * 53 + frame * 2) % (kH - kTile)) + kTile / 2; }

SDL_Window* glWindow(const char* title, SDL_GLContext* context) {
    SDL_Window* w = SDL_CreateWindow(title, 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    *context = w ? SDL_GL_CreateContext(w) : nullptr;
    // Swap interval 0 keeps the swap from waiting for vertical sync, so frame time is the work
    // alone.
    if (*context) SDL_GL_SetSwapInterval(0);
    return w;
}

// The raw GLES2 batcher: its own context, program, atlas and buffers.
class RawBatcher {
public:
    // Needs SDL video up and the GLES 2.0 attributes set, which Rig does first; SDL makes the new
    // context current, so the GL calls below set up this context.
    bool init(const std::vector<unsigned char>& px) {
        m_window = glWindow("raw", &m_context);
        if (!m_context) return false;
        const char* vs =
            "attribute vec2 a_pos; attribute vec4 a_color; attribute vec2 a_uv;\n"
            "uniform mat4 u_mvp; varying lowp vec4 v_color; varying mediump vec2 v_uv;\n"
            "void main() { gl_Position = u_mvp * vec4(a_pos, 0.0, 1.0); v_color = a_color; v_uv = a_uv; }\n";
        const char* fs =
            "precision mediump float; uniform sampler2D u_tex; varying lowp vec4 v_color; varying mediump vec2 v_uv;\n"
            "void main() { gl_FragColor = v_color * texture2D(u_tex, v_uv); }\n";
        m_program = glCreateProgram();
        glAttachShader(m_program, shader(GL_VERTEX_SHADER, vs));
        glAttachShader(m_program, shader(GL_FRAGMENT_SHADER, fs));
        // Locations are bound before linking so they match the attribute indices 0, 1 and 2 used
        // in frame().
        glBindAttribLocation(m_program, 0, "a_pos");
        glBindAttribLocation(m_program, 1, "a_color");
        glBindAttribLocation(m_program, 2, "a_uv");
        glLinkProgram(m_program);
        GLint linked = 0;
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
        // Shader compile status is not read; a compile error shows up here as a failed link.
        if (!linked) return false;
        glUseProgram(m_program);
        // Column-major orthographic matrix, x' = 2x / 1136 - 1 and y' = 2y / 640 - 1: pixel (0, 0)
        // maps to (-1, -1), y pointing up.
        const float mvp[16] = {2.f / kW, 0, 0, 0, 0, 2.f / kH, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(m_program, "u_mvp"), 1, GL_FALSE, mvp);
        glUniform1i(glGetUniformLocation(m_program, "u_tex"), 0);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The premultiplied copy goes with the ONE, ONE_MINUS_SRC_ALPHA blend set below, matching
        // the engine's blending.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlas, kAtlas, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     premultiplied(px).data());
        // Two triangles per quad, (b, b+1, b+2) and (b+3, b+2, b+1), built once for kSprites, so
        // frame() must not be given more than kSprites.
        std::vector<GLushort> idx((size_t)kSprites * 6);
        for (int i = 0; i < kSprites; ++i) {
            const GLushort b = (GLushort)(i * 4);
            const GLushort q[6] = {b, (GLushort)(b + 1), (GLushort)(b + 2), (GLushort)(b + 3), (GLushort)(b + 2),
                                   (GLushort)(b + 1)};
            std::copy(q, q + 6, &idx[(size_t)i * 6]);
        }
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(idx.size() * sizeof(GLushort)), idx.data(), GL_STATIC_DRAW);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Attribute arrays stay enabled because nothing else draws in this context.
        for (int a = 0; a < 3; ++a) glEnableVertexAttribArray((GLuint)a);
        return true;
    }

    void frame(int n, int f) {
        // The engine and SDL contexts are used between calls, so this one is made current every
        // frame.
        SDL_GL_MakeCurrent(m_window, m_context);
        glViewport(0, 0, kW, kH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m_vertices.resize((size_t)n * 4);
        for (int i = 0; i < n; ++i) {
            const int tile = i % 64;
            // Tile 10 gives u0 = 64/256 = 0.25, v0 = 32/256 = 0.125 and u1 = 0.375.
            const float u0 = (tile % 8) * kTile / (float)kAtlas, v0 = (tile / 8) * kTile / (float)kAtlas;
            const float u1 = u0 + kTile / (float)kAtlas, v1 = v0 + kTile / (float)kAtlas;
            const float x = posX(i, f) - kTile / 2, y = posY(i, f) - kTile / 2;
            Vertex* q = &m_vertices[(size_t)i * 4];
            // Upper corners take v0, the atlas's first rows, so under the y-up projection the tile
            // is not flipped; white colour leaves each texel unchanged.
            q[0] = {x, y + kTile, 0xFFFFFFFFu, u0, v0};
            q[1] = {x, y, 0xFFFFFFFFu, u0, v1};
            q[2] = {x + kTile, y + kTile, 0xFFFFFFFFu, u1, v0};
            q[3] = {x + kTile, y, 0xFFFFFFFFu, u1, v1};
        }
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        // The whole vertex stream is re-specified each frame with GL_STREAM_DRAW, as a CPU-written
        // batch is.
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                     GL_STREAM_DRAW);
        // Offsets 0, 8 and 12 follow Vertex: two floats, four colour bytes normalised to 0..1,
        // then two floats, 20 bytes a vertex.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (const void*)0);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (const void*)8);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (const void*)12);
        glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_SHORT, nullptr);
        SDL_GL_SwapWindow(m_window);
        // Finishing after the swap makes the measured time include the GPU's work on the frame.
        glFinish();
    }

private:
    struct Vertex {
        float x, y;
        unsigned int rgba;
        float u, v;
    };
    static GLuint shader(GLenum type, const char* src) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    }
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    GLuint m_program = 0, m_texture = 0, m_vbo = 0, m_ibo = 0;
    std::vector<Vertex> m_vertices;
};

// Holds all three drawing paths; ok becomes true only when each of them was set up.
struct Rig {
    SDL_Window* engineWindow = nullptr;
    SDL_GLContext engineContext = nullptr;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sdlAtlas = nullptr;
    RawBatcher raw;
    CCTexture2D* texture = nullptr;
    CCNode* root = nullptr;
    bool ok = false;

    Rig() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // Set before any window or context exists, so both the raw and engine contexts are GLES
        // 2.0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        std::vector<unsigned char> px = atlasPixels();
        if (!raw.init(px)) return;
        engineWindow = glWindow("engine", &engineContext);
        if (!engineContext) return;

        // Hints are set before the renderer and its texture are created, so the back end, batching
        // and linear filtering apply to them.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // Same filtering as the engine's textures (linear).
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        sdlWindow = SDL_CreateWindow("sdl", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        renderer = sdlWindow ? SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (renderer) {
            // On little-endian memory ABGR8888 stores bytes R, G, B, A, as atlasPixels writes
            // them; the pixels are not premultiplied, so the plain blend mode gives the same
            // result.
            sdlAtlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kAtlas, kAtlas);
            SDL_UpdateTexture(sdlAtlas, nullptr, px.data(), kAtlas * 4);
            SDL_SetTextureBlendMode(sdlAtlas, SDL_BLENDMODE_BLEND);
        }

        // The engine's setup must run with its own context current.
        useEngineContext();
        ccInstallGraphicsHooks();
        // Through a PNG file, so the texture is premultiplied and blended
        // as every picture the game loads.
        CCImage image;
        image.initWithImageData(px.data(), (int)px.size(), CCImage::kFmtRawData, kAtlas, kAtlas, 8);
        const std::string file = "/tmp/bench_sprites_atlas_" + std::to_string(getpid()) + ".png";
        image.saveToFile(file.c_str(), false);
        texture = CCTextureCache::sharedTextureCache()->addImage(file.c_str());
        std::remove(file.c_str());
        // Without premultiplied alpha the engine would blend differently from the peers, so the
        // rig stays not ok.
        if (!texture || !texture->hasPremultipliedAlpha()) return;
        root = new CCNode();
        root->init();
        for (int i = 0; i < kSprites; ++i) {
            int tile = i % 64;
            root->addChild(CCSprite::createWithTexture(
                texture, CCRect((float)(tile % 8 * kTile), (float)(tile / 8 * kTile), kTile, kTile)));
        }
        // Draining the pool leaves the sprites alive as children of root.
        CCPoolManager::sharedPoolManager()->pop();
        ok = renderer && sdlAtlas;
    }

    void useEngineContext() {
        SDL_GL_MakeCurrent(engineWindow, engineContext);
        // The state cache is cleared every time this context becomes current, since the other two
        // contexts run between engine frames.
        ccGLInvalidateStateCache();
    }

    void engineFrame(int f) {
        useEngineContext();
        glViewport(0, 0, kW, kH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmMat4 ortho;
        // Same y-up pixel projection as the raw batcher's matrix.
        kmMat4Orthographic(&ortho, 0, kW, 0, kH, -1024, 1024);
        kmGLLoadMatrix(&ortho);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        CCArray* children = root->getChildren();
        // Children are in creation order, so child i has the same tile and position as sprite i in
        // the other two paths.
        for (unsigned int i = 0; i < children->count(); ++i)
            static_cast<CCNode*>(children->objectAtIndex(i))->setPosition(posX((int)i, f), posY((int)i, f));
        root->visit();
        // Pending batched draws are flushed before the swap so they count in this frame.
        ccGLFlushPending();
        SDL_GL_SwapWindow(engineWindow);
        glFinish();
    }

    void sdlFrame(int f) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kSprites; ++i) {
            int tile = i % 64;
            SDL_Rect src = {tile % 8 * kTile, tile / 8 * kTile, kTile, kTile};
            // SDL's y axis points down, so kH - posY puts each sprite where the y-up paths put it.
            SDL_FRect dst = {posX(i, f) - kTile / 2, (float)kH - posY(i, f) - kTile / 2, kTile, kTile};
            SDL_RenderCopyF(renderer, sdlAtlas, &src, &dst);
        }
        SDL_RenderPresent(renderer);
        // The renderer's context is current here: wait for the GPU as the
        // engine loop does, so both figures count finished frames.
        glFinish();
    }
};

// Milliseconds per frame over a batch of frames (the frame counter goes
// on, so the sprites keep moving).
std::function<double()> msPerFrame(const std::function<void(int)>& frame) {
    // The counter is shared, so it keeps counting across every call of the returned function and
    // the sprites go on moving between batches.
    auto f = std::make_shared<int>(0);
    return [frame, f] {
        const int frames = 12;
        return 1000.0 * bench::secondsPerCall([&] { frame((*f)++); }, frames);
    };
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons run("sprites", argc, argv);
    Rig r;
    if (!r.ok) {
        std::fprintf(stderr, "bench_sprites: no offscreen GLES2 context or SDL renderer\n");
        return 1;
    }
    // One engine measurer serves both comparisons, its frame counter carrying on.
    auto engine = msPerFrame([&](int f) { r.engineFrame(f); });
    run.compare("5,000 sprites, engine vs SDL_Renderer", "ms/frame", bench::Lower, engine,
                msPerFrame([&](int f) { r.sdlFrame(f); }));
    run.compare("5,000 sprites, engine vs raw GLES2 batcher", "ms/frame", bench::Lower, engine,
                msPerFrame([&](int f) { r.raw.frame(kSprites, f); }));
    // Draw calls are counted in one frame after the timing, so counting adds nothing to the
    // measured frames.
    ccGLResetDrawCallCount();
    r.engineFrame(0);
    char line[96];
    std::snprintf(line, sizeof line, "engine draw calls per frame: %u", ccGLDrawCallCount());
    run.note(line);
    return run.finish();
}
