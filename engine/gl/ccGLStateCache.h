// The GL state cache: every program, texture, blend and vertex-attribute
// change of the engine goes through here so that redundant GL calls are
// skipped. Each change also flushes the sprite quads queued so far (see
// CCRenderQueue.h), so code that draws after a state change never overtakes
// sprites drawn before it. Code that calls GL draw functions without going
// through these calls must call ccGLFlushPending() first.
// Every function is a no-op when no GL context is current.
// Main thread only.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>

#include "ccMacros.h"
#include "ccTypes.h"

NS_CC_BEGIN

class CCGLProgram;

enum {
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex =
        (kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords),
};

// True while an OpenGL ES context is current on this thread.
bool ccGLHasContext();

// Forgets the cached values (after a context change or outside GL code).
void ccGLInvalidateStateCache();

// GL names belong to the context that made them: when it ends, whatever
// holds them lets go, and nothing deletes a dead context's name in the next
// one (where it may be someone else's).
//
// A process-wide cache registers a listener: it runs while the context is
// still current and drops or rebuilds what the cache keeps for it.
// Listeners run in the order they were added.
typedef void (*ccGLContextEndListener)();
void ccGLAddContextEndListener(ccGLContextEndListener listener);

// Every engine object that holds GL names (textures, programs, render
// targets) is one of these for its life; after the listeners, each one is
// told the context ends (still current) and deletes and forgets its names.
class CCGLContextObject {
public:
    CCGLContextObject(const CCGLContextObject&) = delete;
    CCGLContextObject& operator=(const CCGLContextObject&) = delete;
    virtual void onGLContextEnd() = 0;

protected:
    CCGLContextObject();
    virtual ~CCGLContextObject();
};

// Called by the view right before it destroys its context, with that
// context current: runs the listeners, tells every context object,
// releases the sprite queue's buffers and forgets the cached state, so the
// next context starts clean.
void ccGLContextWillEnd();
void ccGLUseProgram(GLuint program);
void ccGLDeleteProgram(GLuint program);
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);
// Re-applies the cached blend function (after code that changed it directly).
void ccGLBlendResetToCache();
void ccGLBindTexture2D(GLuint textureId);
void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
void ccGLDeleteTexture(GLuint textureId);
void ccGLDeleteTextureN(GLuint textureUnit, GLuint textureId);
// Enables exactly the attributes in flags (position 0, colour 1, tex 2).
void ccGLEnableVertexAttribs(unsigned int flags);
// Kept for callers of the usual API; the projection is read on every draw.
void ccSetProjectionMatrixDirty();

// Draws the sprite quads queued so far.
void ccGLFlushPending();

// One draw call of coloured, textured triangles from client memory (three
// vertices a triangle), after the queued sprites: the program with its
// built-in uniforms for the current matrices, the blend function, and
// whatever texture the caller bound on unit 0. where names the pass in GL
// error logs.
void ccGLDrawTriangles(CCGLProgram* program, const ccBlendFunc& blend, const ccV2F_C4B_T2F* vertices, size_t count,
                       const char* where);

// Draw calls issued since the last reset (statistics, tests, benchmarks).
unsigned int ccGLDrawCallCount();
void ccGLResetDrawCallCount();
void ccGLAddDrawCalls(unsigned int n);
// Program switches and blend-function changes that reached GL since the
// last reset (the cache skips the others).
unsigned int ccGLProgramSwitchCount();
unsigned int ccGLBlendChangeCount();
void ccGLResetStateChangeCounts();

// Logs any pending GL error with the name of the pass (debug builds only).
void ccGLCheckError(const char* where);

NS_CC_END
