// The sprite quad queue. Sprites do not draw one by one: each visible quad
// is transformed to world space on the CPU and appended here, and quads
// with the same program, texture, blend function and projection go to GL
// in one draw call. The queue is drawn on every change through the GL
// state cache or a program uniform, before a frame is read back, and at
// the end of the frame.
//
// Runs. Queued quads are kept in runs of equal state, drawn in the order
// the runs were opened. A new quad joins the latest run of its state when
// nothing queued after that run covers any of its pixels (compared by
// their rectangles on the screen, edges touching counting as covering);
// otherwise it opens a new run. Moving a quad earlier past quads it does
// not touch changes no pixel, so the frame looks exactly as if every quad
// were drawn in the order it was queued, with fewer draw calls: a scene
// that alternates two pictures in places apart (a troop, its plate, the
// next troop, its plate ...) draws each picture once.
//
// Lit sprites batch too: the ambient light set with setLight() goes with
// the vertices of the quads queued meanwhile (to programs that read
// a_ambientLight, see CCGLProgram::takesLightPerVertex), so a change of
// light breaks no run. While the program's uniform is dark, a run is drawn
// with its unlit or vertex-lit variant when it has them (the same pixels,
// less work a pixel).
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
    // Issues the queued quads (one draw call per run).
    void flush();
    // Drops the queued quads and deletes the GL buffers (the context must
    // still be current); the next draw makes new ones. The view calls it
    // before it deletes its context, so a later context starts clean.
    void releaseBuffers();
    bool isEmpty() const { return m_quads.empty(); }
    unsigned int pendingQuads() const { return (unsigned int)m_quads.size(); }
    // Draw calls the queued quads would take now.
    unsigned int pendingRuns() const { return (unsigned int)m_runs.size(); }

    // A rectangle in normalised device coordinates.
    struct Box {
        float x0, y0, x1, y1;
    };

private:
    struct Run {
        CCGLProgram* program;   // retained
        GLuint texture;
        ccBlendFunc blend;
        kmMat4 projection;
        bool lit;
        Box bounds;             // of every quad in the run
        unsigned int first;     // quad indices, linked through m_next
        unsigned int last;
        unsigned int count;
    };

    CCRenderQueue() = default;
    void ensureBuffers();
    // The run the quads may join, or -1 for a new one at insertAt.
    int findRun(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend, const kmMat4& projection,
                const Box& box, size_t& insertAt) const;
    bool runTouches(const Run& run, const Box& box) const;
    CCGLProgram* drawingProgram(const Run& run) const;
    void clear();

    std::vector<ccV3F_C4B_T2F_Quad> m_quads;   // in the order queued
    std::vector<Box> m_boxes;                  // each quad's rectangle on the screen
    std::vector<GLfloat> m_quadLights;         // r, g, b of each quad
    std::vector<unsigned int> m_next;          // next quad of the same run
    std::vector<Run> m_runs;                   // in drawing order
    std::vector<ccV3F_C4B_T2F_Quad> m_upload;  // the quads in drawing order, at flush
    std::vector<GLfloat> m_uploadLights;
    GLfloat m_light[3] = {0.f, 0.f, 0.f};
    GLuint m_uVBO = 0;
    GLuint m_uIBO = 0;
    GLuint m_uLightVBO = 0;
    bool m_bFlushing = false;
};

NS_CC_END
