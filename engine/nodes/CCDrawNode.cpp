/*
 * Collects coloured triangles in m_buffer and draws them all in one queued call. Dots, segments
 * and polygons are all turned into triangles through addTriangle. Their texture coordinates carry
 * shape data for the shader, not image positions: dots span -1..1 on both axes, segment bodies
 * span -1..1 across their width, and polygon fills use 0,0. The buffer only grows until clear()
 * empties it.
 */
#include "CCDrawNode.h"

#include <cmath>

#include "CCGLProgram.h"
#include "CCShaderCache.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

CCDrawNode* CCDrawNode::create() {
    CCDrawNode* n = new CCDrawNode();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

CCDrawNode::CCDrawNode() = default;

bool CCDrawNode::init() {
    if (!CCNode::init()) return false;
    m_sBlendFunc.src = CC_BLEND_SRC;
    m_sBlendFunc.dst = CC_BLEND_DST;
    // The shapes rely on this program to read their texture coordinates.
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionLengthTexureColor));
    return true;
}

void CCDrawNode::addTriangle(const CCPoint& a, const CCPoint& b, const CCPoint& c, const ccColor4F& color,
                             const ccTex2F& ta, const ccTex2F& tb, const ccTex2F& tc) {
    // The colour is converted once and shared by all three vertices.
    ccColor4B c4 = ccc4BFromccc4F(color);
    m_buffer.push_back({vertex2(a.x, a.y), c4, ta});
    m_buffer.push_back({vertex2(b.x, b.y), c4, tb});
    m_buffer.push_back({vertex2(c.x, c.y), c4, tc});
}

void CCDrawNode::drawDot(const CCPoint& pos, float radius, const ccColor4F& color) {
    // A square whose texture coordinates run -1..1: the shader keeps the disc.
    CCPoint bl(pos.x - radius, pos.y - radius), br(pos.x + radius, pos.y - radius);
    CCPoint tl(pos.x - radius, pos.y + radius), tr(pos.x + radius, pos.y + radius);
    addTriangle(bl, br, tr, color, tex2(-1, -1), tex2(1, -1), tex2(1, 1));
    addTriangle(bl, tr, tl, color, tex2(-1, -1), tex2(1, 1), tex2(-1, 1));
}

void CCDrawNode::drawSegment(const CCPoint& from, const CCPoint& to, float radius, const ccColor4F& color) {
    // Example: from (0,0) to (10,0) with radius 2 gives len 10 and normal (0,2), so the body is
    // the rectangle from x 0 to 10 and y -2 to 2.
    float dx = to.x - from.x, dy = to.y - from.y;
    float len = sqrtf(dx * dx + dy * dy);
    // A zero-length segment skips the body and leaves only the two dots, both at the same point.
    if (len > 0) {
        // Normal scaled to the radius; the body has texture v = -1..1 across.
        float nx = -dy / len * radius, ny = dx / len * radius;
        CCPoint a(from.x + nx, from.y + ny), b(from.x - nx, from.y - ny);
        CCPoint c(to.x + nx, to.y + ny), d(to.x - nx, to.y - ny);
        addTriangle(a, b, d, color, tex2(0, 1), tex2(0, -1), tex2(0, -1));
        addTriangle(a, d, c, color, tex2(0, 1), tex2(0, -1), tex2(0, 1));
    }
    // A dot at each end gives the segment its round caps.
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void CCDrawNode::drawPolygon(CCPoint* verts, unsigned int count, const ccColor4F& fillColor, float borderWidth,
                             const ccColor4F& borderColor) {
    // A null array or fewer than 3 points returns without adding anything.
    if (!verts || count < 3) return;
    ccTex2F zero = tex2(0, 0);
    // Fans out from verts[0]: n points give n - 2 triangles, which covers the shape exactly only
    // when it is convex.
    for (unsigned int i = 1; i + 1 < count; ++i) addTriangle(verts[0], verts[i], verts[i + 1], fillColor, zero, zero, zero);
    if (borderWidth > 0)
        for (unsigned int i = 0; i < count; ++i) drawSegment(verts[i], verts[(i + 1) % count], borderWidth, borderColor);
}

void CCDrawNode::clear() { m_buffer.clear(); }

void CCDrawNode::draw() {
    // Nothing is queued while the buffer is empty, the program is missing or there is no GL
    // context.
    if (m_buffer.empty() || !m_pShaderProgram || !ccGLHasContext()) return;
    ccGLDrawTriangles(m_pShaderProgram, m_sBlendFunc, m_buffer.data(), m_buffer.size(), "CCDrawNode");
}

NS_CC_END
