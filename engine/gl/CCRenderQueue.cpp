#include "CCRenderQueue.h"

#include <cstddef>
#include <cstring>

#include "CCGLProgram.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

namespace {
// 16-bit indices address at most 65536 vertices: 16384 quads a draw.
const unsigned int kMaxQuadsPerDraw = 16384;
}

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
    kmMat4 projection;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    if (!m_quads.empty() &&
        (program != m_pProgram || texture != m_uTexture || blend.src != m_tBlend.src || blend.dst != m_tBlend.dst ||
         memcmp(projection.mat, m_tProjection.mat, sizeof(projection.mat)) != 0))
        flush();
    if (m_quads.empty()) {
        program->retain();
        m_pProgram = program;
        m_uTexture = texture;
        m_tBlend = blend;
        m_tProjection = projection;
    }
    appendLights(n, (m_light[0] != 0.f || m_light[1] != 0.f || m_light[2] != 0.f) && program->takesLightPerVertex());
    const float* m = mv.mat;
    size_t base = m_quads.size();
    m_quads.insert(m_quads.end(), quads, quads + n);
    for (size_t q = base; q < m_quads.size(); ++q) {
        ccV3F_C4B_T2F* v = &m_quads[q].tl;
        for (int k = 0; k < 4; ++k) {
            ccVertex3F& p = v[k].vertices;
            float x = p.x, y = p.y, z = p.z;
            p.x = m[0] * x + m[4] * y + m[8] * z + m[12];
            p.y = m[1] * x + m[5] * y + m[9] * z + m[13];
            p.z = m[2] * x + m[6] * y + m[10] * z + m[14];
        }
    }
    if (m_quads.size() >= kMaxQuadsPerDraw) flush();
}

void CCRenderQueue::setLight(float r, float g, float b) {
    m_light[0] = r;
    m_light[1] = g;
    m_light[2] = b;
}

// Called before the quads are added: the light stream starts with the
// first lit quad, with zeros for the unlit quads before it.
void CCRenderQueue::appendLights(unsigned int quads, bool lit) {
    if (!lit && m_lights.empty()) return;
    if (m_lights.empty()) m_lights.assign(m_quads.size() * 4 * 3, 0.f);
    const size_t base = m_lights.size();
    m_lights.resize(base + (size_t)quads * 4 * 3, 0.f);
    if (!lit) return;
    for (GLfloat* v = &m_lights[base]; v != m_lights.data() + m_lights.size(); v += 3) {
        v[0] = m_light[0];
        v[1] = m_light[1];
        v[2] = m_light[2];
    }
}

CCGLProgram* CCRenderQueue::drawingProgram() const {
    if (!m_pProgram->isAmbientUniformDark()) return m_pProgram;
    CCGLProgram* variant = m_lights.empty() ? m_pProgram->getUnlitVariant() : m_pProgram->getVertexLitVariant();
    return variant ? variant : m_pProgram;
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
        m_uIndexedQuads = kMaxQuadsPerDraw;
    }
}

void CCRenderQueue::releaseBuffers() {
    m_quads.clear();
    m_lights.clear();
    CC_SAFE_RELEASE_NULL(m_pProgram);
    if (ccGLHasContext()) {
        if (m_uVBO) glDeleteBuffers(1, &m_uVBO);
        if (m_uIBO) glDeleteBuffers(1, &m_uIBO);
        if (m_uLightVBO) glDeleteBuffers(1, &m_uLightVBO);
    }
    m_uVBO = m_uIBO = m_uLightVBO = 0;
    m_uIndexedQuads = 0;
}

void CCRenderQueue::flush() {
    if (m_quads.empty() || m_bFlushing) return;
    if (!ccGLHasContext()) {
        m_quads.clear();
        m_lights.clear();
        CC_SAFE_RELEASE_NULL(m_pProgram);
        return;
    }
    m_bFlushing = true;
    CCGLProgram* program = drawingProgram();
    program->use();
    if (!program->isLinked()) {
        // A program that failed to build (it logged why) draws nothing,
        // rather than the quads going out with whatever program is current.
        m_quads.clear();
        m_lights.clear();
        CC_SAFE_RELEASE_NULL(m_pProgram);
        m_bFlushing = false;
        return;
    }
    ensureBuffers();
    kmMat4 identity;
    kmMat4Identity(&identity);
    program->setUniformsForBuiltins(m_tProjection, identity);
    ccGLBlendFunc(m_tBlend.src, m_tBlend.dst);
    ccGLBindTexture2D(m_uTexture);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);

    const bool lit = !m_lights.empty();
    if (lit) {
        glBindBuffer(GL_ARRAY_BUFFER, m_uLightVBO);
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(m_lights.size() * sizeof(GLfloat)), m_lights.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(kCCVertexAttrib_AmbientLight);
        glVertexAttribPointer(kCCVertexAttrib_AmbientLight, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else if (program->takesLightPerVertex()) {
        // A disabled array reads this constant instead.
        glVertexAttrib3f(kCCVertexAttrib_AmbientLight, 0.f, 0.f, 0.f);
    }
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glBindBuffer(GL_ARRAY_BUFFER, m_uVBO);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(m_quads.size() * sizeof(ccV3F_C4B_T2F_Quad)), m_quads.data(),
                 GL_STREAM_DRAW);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          (const void*)offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (const void*)offsetof(ccV3F_C4B_T2F, colors));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          (const void*)offsetof(ccV3F_C4B_T2F, texCoords));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIBO);
    glDrawElements(GL_TRIANGLES, (GLsizei)(m_quads.size() * 6), GL_UNSIGNED_SHORT, nullptr);
    // Other draw code passes client-side arrays and knows nothing of the
    // light stream: leave no buffer bound and its array off.
    if (lit) glDisableVertexAttribArray(kCCVertexAttrib_AmbientLight);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ccGLAddDrawCalls(1);
    ccGLCheckError("sprite batch");

    m_quads.clear();
    m_lights.clear();
    CC_SAFE_RELEASE_NULL(m_pProgram);
    m_bFlushing = false;
}

NS_CC_END
