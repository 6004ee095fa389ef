/*
 * Mirrors the GL state last set through these functions in one file-local GLCache, and skips any
 * GL call that would set a value the cache already holds; program and blend changes that do reach
 * GL are counted. Every state change first flushes the shared CCRenderQueue, so queued sprites go
 * out under the state they were queued with. An all-ones value in the cache means unknown, so the
 * next request for that state always reaches GL; ccGLInvalidateStateCache puts every field back to
 * that. ccGLContextWillEnd tears a context down by running the registered listeners, then each
 * live CCGLContextObject, and only then forgetting the cache.
 */
#include "ccGLStateCache.h"

#include <EGL/egl.h>
#include <SDL.h>

#include <algorithm>
#include <set>
#include <vector>

#include "CCGLProgram.h"
#include "CCLog.h"
#include "CCRenderQueue.h"

NS_CC_BEGIN

namespace {

const int kMaxTextureUnits = 16;

// Unknown entries hold all-ones, so the first request after a reset differs from them and reaches
// GL; attribs at 0 and blendEnabled at false assume nothing is enabled yet.
struct GLCache {
    GLuint program = (GLuint)-1;
    GLenum blendSrc = (GLenum)-1;
    GLenum blendDst = (GLenum)-1;
    GLuint textures[kMaxTextureUnits];
    GLuint activeUnit = (GLuint)-1;
    // Bit i set means attribute array i was enabled through ccGLEnableVertexAttribs.
    unsigned int attribs = 0;
    // ccGLBlendResetToCache reloads this from GL, since outside code may toggle GL_BLEND.
    bool blendEnabled = false;
    GLCache() {
        for (GLuint& t : textures) t = (GLuint)-1;
    }
};

GLCache g_cache;
// Changed only here and by the matching reset functions; being unsigned, they wrap on overflow.
unsigned int g_drawCalls = 0;
unsigned int g_programSwitches = 0;
unsigned int g_blendChanges = 0;

void flushQueue() { CCRenderQueue::sharedQueue()->flush(); }

}  // namespace

// Either an SDL-made context or any current EGL context counts; SDL is asked first.
bool ccGLHasContext() {
    if (SDL_GL_GetCurrentContext()) return true;
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

void ccGLInvalidateStateCache() {
    // A fresh GLCache restores every sentinel, so each following call reaches GL once even if GL
    // already holds that value.
    g_cache = GLCache();
}

namespace {
std::vector<ccGLContextEndListener>& contextEndListeners() {
    static std::vector<ccGLContextEndListener> listeners;
    return listeners;
}
// Never destroyed: objects held by other statics may still go at exit.
std::set<CCGLContextObject*>& contextObjects() {
    static std::set<CCGLContextObject*>* objects = new std::set<CCGLContextObject*>();
    return *objects;
}
}  // namespace

// Registering here and erasing in the destructor keeps the set equal to the live objects.
CCGLContextObject::CCGLContextObject() { contextObjects().insert(this); }

CCGLContextObject::~CCGLContextObject() { contextObjects().erase(this); }

void ccGLAddContextEndListener(ccGLContextEndListener listener) {
    auto& listeners = contextEndListeners();
    // Null and already-added listeners are ignored, so a listener added twice still runs once per
    // context end.
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void ccGLContextWillEnd() {
    // Flushing first lets the queued sprites draw while their textures and buffers still exist.
    flushQueue();
    for (ccGLContextEndListener listener : contextEndListeners()) listener();
    for (CCGLContextObject* object : contextObjects()) object->onGLContextEnd();
    // GL names die with the context: the sprite queue must not keep its buffers.
    CCRenderQueue::sharedQueue()->releaseBuffers();
    // Done last because listeners and objects may delete names through the functions below, which
    // update the cache.
    ccGLInvalidateStateCache();
}

void ccGLUseProgram(GLuint program) {
    // Asking for the current program costs nothing, not even a flush; only calls that reach GL
    // count as switches.
    if (program == g_cache.program || !ccGLHasContext()) return;
    flushQueue();
    g_cache.program = program;
    ++g_programSwitches;
    glUseProgram(program);
}

void ccGLDeleteProgram(GLuint program) {
    if (!ccGLHasContext()) return;
    // GL may hand a deleted name out again; dropping it here makes a later ccGLUseProgram of that
    // name reach GL.
    if (program == g_cache.program) g_cache.program = (GLuint)-1;
    glDeleteProgram(program);
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) {
    if (!ccGLHasContext()) return;
    if (sfactor == g_cache.blendSrc && dfactor == g_cache.blendDst) return;
    flushQueue();
    g_cache.blendSrc = sfactor;
    g_cache.blendDst = dfactor;
    ++g_blendChanges;
    // (one, zero) is plain copying: skip blending altogether.
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        // The cache still records (one, zero), so a later different pair re-enables blending and
        // sets its function.
        glDisable(GL_BLEND);
        g_cache.blendEnabled = false;
    } else {
        // Enabling is skipped when the cache says blending is on; the function itself is set on
        // every call that gets this far.
        if (!g_cache.blendEnabled) glEnable(GL_BLEND);
        g_cache.blendEnabled = true;
        glBlendFunc(sfactor, dfactor);
    }
}

void ccGLBlendResetToCache() {
    if (!ccGLHasContext() || g_cache.blendSrc == (GLenum)-1) return;
    GLenum s = g_cache.blendSrc, d = g_cache.blendDst;
    // Clearing the pair makes the call below reach GL, and it counts as a blend change; for
    // example, with the pair cached and GL_BLEND turned off by other code, it enables blending
    // again and sets the pair.
    g_cache.blendSrc = g_cache.blendDst = (GLenum)-1;
    g_cache.blendEnabled = glIsEnabled(GL_BLEND);
    ccGLBlendFunc(s, d);
}

void ccGLBindTexture2D(GLuint textureId) { ccGLBindTexture2DN(0, textureId); }

void ccGLBindTexture2DN(GLuint unit, GLuint textureId) {
    // Units outside 0..15 are dropped silently.
    if (unit >= (GLuint)kMaxTextureUnits || !ccGLHasContext()) return;
    // The queued sprites bind their own texture when they go out: flush them
    // even when this texture is already bound, or a draw that follows this
    // call would go out with theirs.
    flushQueue();
    if (g_cache.textures[unit] == textureId) return;
    g_cache.textures[unit] = textureId;
    // The active unit is left at the last unit bound here, not returned to 0.
    if (g_cache.activeUnit != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        g_cache.activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, textureId);
}

void ccGLDeleteTexture(GLuint textureId) { ccGLDeleteTextureN(0, textureId); }

void ccGLDeleteTextureN(GLuint unit, GLuint textureId) {
    // Name 0 is the default texture and is never deleted.
    if (!ccGLHasContext() || textureId == 0) return;
    // A queued quad may still sample it.
    flushQueue();
    // Every unit caching this name is cleared, whatever unit is passed, so binding a reused name
    // later reaches GL.
    for (GLuint& t : g_cache.textures)
        if (t == textureId) t = (GLuint)-1;
    CC_UNUSED_PARAM(unit);
    glDeleteTextures(1, &textureId);
}

void ccGLEnableVertexAttribs(unsigned int flags) {
    if (!ccGLHasContext()) return;
    flushQueue();
    // Only bits 0..2, attribute locations 0..2, are walked, and only differing bits call GL: with
    // cache 0b011 and flags 0b101, array 1 is disabled, array 2 enabled and array 0 left as it is.
    for (unsigned int i = 0; i < 3; ++i) {
        unsigned int bit = 1u << i;
        bool want = (flags & bit) != 0;
        bool have = (g_cache.attribs & bit) != 0;
        if (want == have) continue;
        if (want)
            glEnableVertexAttribArray(i);
        else
            glDisableVertexAttribArray(i);
    }
    g_cache.attribs = flags;
}

void ccSetProjectionMatrixDirty() {}

void ccGLFlushPending() { flushQueue(); }

void ccGLDrawTriangles(CCGLProgram* program, const ccBlendFunc& blend, const ccV2F_C4B_T2F* vertices, size_t count,
                       const char* where) {
    // Null program or vertices, a zero count or no context draws nothing and does not flush.
    if (!program || !vertices || count == 0 || !ccGLHasContext()) return;
    flushQueue();
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(blend.src, blend.dst);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    // Attributes interleave in one struct: position at offset 0, colour after it, texture
    // coordinate after the colour, each stepping one whole vertex.
    const GLsizei stride = sizeof(ccV2F_C4B_T2F);
    const char* base = reinterpret_cast<const char*>(vertices);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride, base);
    // Normalised, so colour byte 255 reads as 1.0 and 128 as about 0.5.
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + sizeof(ccVertex2F));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + sizeof(ccVertex2F) + sizeof(ccColor4B));
    // count is vertices, so 6 make two triangles, counted as one draw call.
    glDrawArrays(GL_TRIANGLES, 0, (GLsizei)count);
    ccGLAddDrawCalls(1);
    ccGLCheckError(where);
}

unsigned int ccGLDrawCallCount() { return g_drawCalls; }
void ccGLResetDrawCallCount() { g_drawCalls = 0; }
void ccGLAddDrawCalls(unsigned int n) { g_drawCalls += n; }
unsigned int ccGLProgramSwitchCount() { return g_programSwitches; }
unsigned int ccGLBlendChangeCount() { return g_blendChanges; }
void ccGLResetStateChangeCounts() { g_programSwitches = g_blendChanges = 0; }

void ccGLCheckError(const char* where) {
#ifndef NDEBUG
    if (!ccGLHasContext()) return;
    // glGetError returns one flag per call, so the loop drains and logs each until GL_NO_ERROR.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
        CCLog("GL error 0x%04x after %s", (unsigned)e, where ? where : "?");
#else
    CC_UNUSED_PARAM(where);
#endif
}

NS_CC_END
