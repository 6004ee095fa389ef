// The sprite quad queue. Sprites do not draw one by one: each visible quad
// is transformed to world space on the CPU and appended here, and
// consecutive quads with the same program, texture, blend function and
// projection go to GL in one draw call. The queue is flushed whenever that
// key changes, on every change through the GL state cache or a program
// uniform, before a frame is read back, and at the end of the frame.
//
// Lit sprites batch too: the ambient light set with setLight() goes with
// the vertices of the quads queued meanwhile (to programs that read
// a_ambientLight, see CCGLProgram::takesLightPerVertex), so a change of
// light breaks no batch. While the program's uniform is dark, a batch is
// drawn with its unlit or vertex-lit variant when it has them (the same
// pixels, less work a pixel).
// Main thread only.
#pragma once

#include <vector>

#include "CCMatrixStack.h"
#include "ccTypes.h"

NS_CC_BEGIN

class CCGLProgram;

class CCRenderQueue {
public:
    static CCRenderQueue* sharedQueue();

    // Appends n quads drawn with the model-view matrix mv under the
    // current projection. Nothing is queued without a GL context.
    void addQuads(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend, const ccV3F_C4B_T2F_Quad* quads,
                  unsigned int n, const kmMat4& mv);
    // Same, with the current model-view matrix.
    void addQuads(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend, const ccV3F_C4B_T2F_Quad* quads,
                  unsigned int n);
    // The ambient light of the quads queued from now on (0, 0, 0 for none).
    void setLight(float r, float g, float b);
    // Issues the queued quads (one draw call per run of equal state).
    void flush();
    // Drops the queued quads and deletes the GL buffers (the context must
    // still be current); the next draw makes new ones. The view calls it
    // before it deletes its context, so a later context starts clean.
    void releaseBuffers();
    bool isEmpty() const { return m_quads.empty(); }
    unsigned int pendingQuads() const { return (unsigned int)m_quads.size(); }

private:
    CCRenderQueue() = default;
    void ensureBuffers();
    void appendLights(unsigned int quads, bool lit);
    CCGLProgram* drawingProgram() const;

    std::vector<ccV3F_C4B_T2F_Quad> m_quads;
    std::vector<GLfloat> m_lights;   // r, g, b of each queued vertex, once any quad of the batch is lit
    GLfloat m_light[3] = {0.f, 0.f, 0.f};
    CCGLProgram* m_pProgram = nullptr;   // retained while quads are queued
    GLuint m_uTexture = 0;
    ccBlendFunc m_tBlend = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    kmMat4 m_tProjection;
    GLuint m_uVBO = 0;
    GLuint m_uIBO = 0;
    GLuint m_uLightVBO = 0;
    unsigned int m_uIndexedQuads = 0;
    bool m_bFlushing = false;
};

NS_CC_END
