#include "CCRenderQueue.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "CCGLProgram.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

namespace {
// 16-bit indices address at most 65536 vertices: 16384 quads a flush.
const unsigned int kMaxQuadsPerDraw = 16384;
// How many runs back a quad looks for its own: bounds the work a quad
// costs in a queue of many small runs.
const int kMaxLookBack = 64;
// Rectangles grow by this much (normalised device units, about half a
// pixel on a phone-sized frame), so rounding never lets two quads that
// share a pixel pass for apart.
const float kBoxMargin = 1e-3f;
const unsigned int kNoQuad = ~0u;

typedef CCRenderQueue::Box Box;

// Covers the whole frame: a quad whose footprint is unknown (behind the
// eye, or broken numbers) lets nothing pass it.
Box everywhere() { return Box{-1e30f, -1e30f, 1e30f, 1e30f}; }

bool touches(const Box& a, const Box& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

Box united(const Box& a, const Box& b) {
    return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The quad's rectangle on the screen, in normalised device coordinates.
Box screenBox(const ccV3F_C4B_T2F_Quad& quad, const kmMat4& projection) {
    const float* m = projection.mat;
    const ccV3F_C4B_T2F* v = &quad.tl;
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    for (int k = 0; k < 4; ++k) {
        const ccVertex3F& p = v[k].vertices;
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (!(w > 1e-6f) || !std::isfinite(x) || !std::isfinite(y)) return everywhere();
        box.x0 = std::min(box.x0, x / w);
        box.x1 = std::max(box.x1, x / w);
        box.y0 = std::min(box.y0, y / w);
        box.y1 = std::max(box.y1, y / w);
    }
    return Box{box.x0 - kBoxMargin, box.y0 - kBoxMargin, box.x1 + kBoxMargin, box.y1 + kBoxMargin};
}

bool sameBlend(const ccBlendFunc& a, const ccBlendFunc& b) { return a.src == b.src && a.dst == b.dst; }

bool sameMatrix(const kmMat4& a, const kmMat4& b) { return memcmp(a.mat, b.mat, sizeof(a.mat)) == 0; }

}  // namespace

CCRenderQueue* CCRenderQueue::sharedQueue() {
    static CCRenderQueue queue;
    return &queue;
}

void CCRenderQueue::addQuads(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend,
                             const ccV3F_C4B_T2F_Quad* quads, unsigned int n) {
    kmMat4 mv;
    kmGLGetMatrix(KM_GL_MODELVIEW, &mv);
    addQuads(program, texture, blend, quads, n, mv);
}

void CCRenderQueue::addQuads(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend,
                             const ccV3F_C4B_T2F_Quad* quads, unsigned int n, const kmMat4& mv) {
    if (!program || !quads || n == 0 || m_bFlushing || !ccGLHasContext()) return;
    // One flush addresses at most kMaxQuadsPerDraw quads.
    for (; n > kMaxQuadsPerDraw; quads += kMaxQuadsPerDraw, n -= kMaxQuadsPerDraw)
        addQuads(program, texture, blend, quads, kMaxQuadsPerDraw, mv);
    if (m_quads.size() + n > kMaxQuadsPerDraw) flush();
    kmMat4 projection;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    const float* m = mv.mat;
    const size_t base = m_quads.size();
    m_quads.insert(m_quads.end(), quads, quads + n);
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    for (size_t q = base; q < m_quads.size(); ++q) {
        ccV3F_C4B_T2F* v = &m_quads[q].tl;
        for (int k = 0; k < 4; ++k) {
            ccVertex3F& p = v[k].vertices;
            float x = p.x, y = p.y, z = p.z;
            p.x = m[0] * x + m[4] * y + m[8] * z + m[12];
            p.y = m[1] * x + m[5] * y + m[9] * z + m[13];
            p.z = m[2] * x + m[6] * y + m[10] * z + m[14];
        }
        m_boxes.push_back(screenBox(m_quads[q], projection));
        box = united(box, m_boxes.back());
    }
    const bool lit = (m_light[0] != 0.f || m_light[1] != 0.f || m_light[2] != 0.f) && program->takesLightPerVertex();
    for (unsigned int i = 0; i < n; ++i) {
        m_quadLights.push_back(lit ? m_light[0] : 0.f);
        m_quadLights.push_back(lit ? m_light[1] : 0.f);
        m_quadLights.push_back(lit ? m_light[2] : 0.f);
    }
    m_next.resize(m_quads.size(), kNoQuad);
    for (size_t q = base; q + 1 < m_quads.size(); ++q) m_next[q] = (unsigned int)q + 1;

    size_t insertAt = 0;
    const int found = findRun(program, texture, blend, projection, box, insertAt);
    if (found < 0) {
        // A new run as early as it may go: right after the last one it
        // touches, so what is queued after it on top of it has the most
        // runs to join.
        program->retain();
        m_runs.insert(m_runs.begin() + (std::ptrdiff_t)insertAt,
                      Run{program, texture, blend, projection, lit, box, (unsigned int)base,
                          (unsigned int)m_quads.size() - 1, n});
        return;
    }
    Run& run = m_runs[(size_t)found];
    m_next[run.last] = (unsigned int)base;
    run.last = (unsigned int)m_quads.size() - 1;
    run.count += n;
    run.lit = run.lit || lit;
    run.bounds = united(run.bounds, box);
}

int CCRenderQueue::findRun(CCGLProgram* program, GLuint texture, const ccBlendFunc& blend, const kmMat4& projection,
                           const Box& box, size_t& insertAt) const {
    insertAt = m_runs.size();
    const int stop = std::max(0, (int)m_runs.size() - kMaxLookBack);
    for (int i = (int)m_runs.size() - 1; i >= stop; --i) {
        const Run& run = m_runs[(size_t)i];
        const bool sameProjection = sameMatrix(run.projection, projection);
        if (run.program == program && run.texture == texture && sameBlend(run.blend, blend) && sameProjection)
            return i;
        // Another projection may draw somewhere else entirely (a render
        // target): nothing passes it.
        if (!sameProjection || runTouches(run, box)) return -1;
        insertAt = (size_t)i;
    }
    return -1;
}

bool CCRenderQueue::runTouches(const Run& run, const Box& box) const {
    if (!touches(run.bounds, box)) return false;
    for (unsigned int q = run.first; q != kNoQuad; q = m_next[q])
        if (touches(m_boxes[q], box)) return true;
    return false;
}

void CCRenderQueue::setLight(float r, float g, float b) {
    m_light[0] = r;
    m_light[1] = g;
    m_light[2] = b;
}

CCGLProgram* CCRenderQueue::drawingProgram(const Run& run) const {
    if (!run.program->isAmbientUniformDark()) return run.program;
    CCGLProgram* variant = run.lit ? run.program->getVertexLitVariant() : run.program->getUnlitVariant();
    return variant ? variant : run.program;
}

void CCRenderQueue::ensureBuffers() {
    if (!m_uVBO) glGenBuffers(1, &m_uVBO);
    if (!m_uLightVBO) glGenBuffers(1, &m_uLightVBO);
    if (!m_uIBO) {
        glGenBuffers(1, &m_uIBO);
        std::vector<GLushort> indices((size_t)kMaxQuadsPerDraw * 6);
        for (unsigned int i = 0; i < kMaxQuadsPerDraw; ++i) {
            GLushort b = (GLushort)(i * 4);
            // Quad corners are tl, bl, tr, br.
            GLushort* idx = &indices[(size_t)i * 6];
            idx[0] = b; idx[1] = (GLushort)(b + 1); idx[2] = (GLushort)(b + 2);
            idx[3] = (GLushort)(b + 3); idx[4] = (GLushort)(b + 2); idx[5] = (GLushort)(b + 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIBO);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(indices.size() * sizeof(GLushort)), indices.data(),
                     GL_STATIC_DRAW);
    }
}

void CCRenderQueue::clear() {
    for (Run& run : m_runs) run.program->release();
    m_runs.clear();
    m_quads.clear();
    m_boxes.clear();
    m_quadLights.clear();
    m_next.clear();
}

void CCRenderQueue::releaseBuffers() {
    clear();
    if (ccGLHasContext()) {
        if (m_uVBO) glDeleteBuffers(1, &m_uVBO);
        if (m_uIBO) glDeleteBuffers(1, &m_uIBO);
        if (m_uLightVBO) glDeleteBuffers(1, &m_uLightVBO);
    }
    m_uVBO = m_uIBO = m_uLightVBO = 0;
}

void CCRenderQueue::flush() {
    if (m_quads.empty() || m_bFlushing) return;
    if (!ccGLHasContext()) {
        clear();
        return;
    }
    m_bFlushing = true;
    // The quads in drawing order, run after run, and their lights when a
    // run is lit.
    bool anyLit = false;
    for (const Run& run : m_runs) anyLit = anyLit || run.lit;
    m_upload.clear();
    m_uploadLights.clear();
    for (const Run& run : m_runs) {
        for (unsigned int q = run.first; q != kNoQuad; q = m_next[q]) {
            m_upload.push_back(m_quads[q]);
            if (!anyLit) continue;
            const GLfloat* light = &m_quadLights[(size_t)q * 3];
            for (int k = 0; k < 4; ++k) m_uploadLights.insert(m_uploadLights.end(), light, light + 3);
        }
    }
    ensureBuffers();
    if (anyLit) {
        glBindBuffer(GL_ARRAY_BUFFER, m_uLightVBO);
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(m_uploadLights.size() * sizeof(GLfloat)), m_uploadLights.data(),
                     GL_STREAM_DRAW);
        glVertexAttribPointer(kCCVertexAttrib_AmbientLight, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glBindBuffer(GL_ARRAY_BUFFER, m_uVBO);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(m_upload.size() * sizeof(ccV3F_C4B_T2F_Quad)), m_upload.data(),
                 GL_STREAM_DRAW);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          (const void*)offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (const void*)offsetof(ccV3F_C4B_T2F, colors));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          (const void*)offsetof(ccV3F_C4B_T2F, texCoords));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIBO);

    kmMat4 identity;
    kmMat4Identity(&identity);
    bool lightArrayOn = false;
    size_t offset = 0;
    for (const Run& run : m_runs) {
        const size_t first = offset;
        offset += run.count;
        CCGLProgram* program = drawingProgram(run);
        program->use();
        // A program that failed to build (it logged why) draws nothing,
        // rather than its quads going out with whatever program is current.
        if (!program->isLinked()) continue;
        program->setUniformsForBuiltins(run.projection, identity);
        ccGLBlendFunc(run.blend.src, run.blend.dst);
        ccGLBindTexture2D(run.texture);
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        if (run.lit != lightArrayOn) {
            if (run.lit)
                glEnableVertexAttribArray(kCCVertexAttrib_AmbientLight);
            else
                glDisableVertexAttribArray(kCCVertexAttrib_AmbientLight);
            lightArrayOn = run.lit;
        }
        // A disabled array reads this constant instead.
        if (!run.lit && program->takesLightPerVertex()) glVertexAttrib3f(kCCVertexAttrib_AmbientLight, 0.f, 0.f, 0.f);
        glDrawElements(GL_TRIANGLES, (GLsizei)(run.count * 6), GL_UNSIGNED_SHORT,
                       (const void*)(first * 6 * sizeof(GLushort)));
        ccGLAddDrawCalls(1);
    }
    // Other draw code passes client-side arrays and knows nothing of the
    // light stream: leave no buffer bound and its array off.
    if (lightArrayOn) glDisableVertexAttribArray(kCCVertexAttrib_AmbientLight);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ccGLCheckError("sprite batch");

    clear();
    m_bFlushing = false;
}

NS_CC_END
