/*
 * Rebuilds a sprite's visible part as a triangle list in the sprite's unit square whenever a
 * setting changes, then draws those triangles with the sprite's texture. updateProgress clears
 * m_vertexData and hands off to the radial, bar or quartar-bar builder. vertexFromAlphaPoint and
 * textureCoordFromAlphaPoint map each unit-square point onto the sprite's quad, and updateColor
 * then stamps the sprite's colour on every vertex. Without a sprite the shape stays empty and draw
 * does nothing.
 */
#include "CCProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "CCGLProgram.h"
#include "CCShaderCache.h"
#include "CCTexture2D.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

namespace {
const float kTwoPi = 6.28318530718f;

// NaN gives 0 and other values are clamped, so 1.3 becomes 1 and -0.2 becomes 0.
float clamp01(float v) { return std::isnan(v) ? 0.f : std::min(1.f, std::max(0.f, v)); }
}  // namespace

// If init fails, the object is deleted directly because it has not been autoreleased yet.
CCProgressTimer* CCProgressTimer::create(CCSprite* sp) {
    if (!sp) return nullptr;
    CCProgressTimer* t = new CCProgressTimer();
    if (t->initWithSprite(sp)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

CCProgressTimer::CCProgressTimer() = default;

// Releases the sprite that setSprite retained.
CCProgressTimer::~CCProgressTimer() { CC_SAFE_RELEASE(m_pSprite); }

bool CCProgressTimer::initWithSprite(CCSprite* sp) {
    if (!CCNodeRGBA::init()) return false;
    // Midpoint and change rate are set before setSprite; their rebuilds return early with no
    // sprite, so the first real build, in setSprite, already uses them.
    m_fPercentage = 0.f;
    m_eType = kCCProgressTimerTypeRadial;
    m_bReverseDirection = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setMidpoint(CCPoint(0.5f, 0.5f));
    setBarChangeRate(CCPoint(1, 1));
    setSprite(sp);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

void CCProgressTimer::setPercentage(float percentage) {
    float p = std::isnan(percentage) ? 0.f : std::min(100.f, std::max(0.f, percentage));
    // An unchanged percentage skips the rebuild only when a shape exists, so a cleared or empty
    // shape is always rebuilt.
    if (p == m_fPercentage && !m_vertexData.empty()) return;
    m_fPercentage = p;
    updateProgress();
}

void CCProgressTimer::setSprite(CCSprite* sprite) {
    if (sprite == m_pSprite) return;
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(m_pSprite);
    m_pSprite = sprite;
    // The node's content size follows the sprite; a null sprite gives a zero size and an empty
    // shape.
    setContentSize(m_pSprite ? m_pSprite->getContentSize() : CCSizeZero);
    m_vertexData.clear();
    updateProgress();
}

void CCProgressTimer::setType(CCProgressTimerType type) {
    if (type == m_eType) return;
    m_eType = type;
    updateProgress();
}

void CCProgressTimer::setReverseDirection(bool reverse) {
    if (reverse == m_bReverseDirection) return;
    m_bReverseDirection = reverse;
    updateProgress();
}

void CCProgressTimer::setMidpoint(CCPoint point) {
    m_tMidpoint = CCPoint(clamp01(point.x), clamp01(point.y));
    updateProgress();
}

void CCProgressTimer::setBarChangeRate(CCPoint rate) {
    m_tBarChangeRate = CCPoint(clamp01(rate.x), clamp01(rate.y));
    updateProgress();
}

// Colour and opacity live on the sprite; the getters fall back to this node's own values only
// without a sprite.
void CCProgressTimer::setColor(const ccColor3B& color) {
    if (m_pSprite) m_pSprite->setColor(color);
    updateColor();
}

const ccColor3B& CCProgressTimer::getColor() { return m_pSprite ? m_pSprite->getColor() : CCNodeRGBA::getColor(); }

void CCProgressTimer::setOpacity(GLubyte opacity) {
    if (m_pSprite) m_pSprite->setOpacity(opacity);
    updateColor();
}

GLubyte CCProgressTimer::getOpacity() { return m_pSprite ? m_pSprite->getOpacity() : CCNodeRGBA::getOpacity(); }

void CCProgressTimer::setAnchorPoint(const CCPoint& anchorPoint) { CCNode::setAnchorPoint(anchorPoint); }

void CCProgressTimer::updateColor() {
    if (!m_pSprite) return;
    // Every vertex takes the colour of the sprite quad's top-left corner, so the built shape
    // matches the sprite's tint.
    ccColor4B c = m_pSprite->getQuad().tl.colors;
    for (ccV2F_C4B_T2F& v : m_vertexData) v.colors = c;
}

ccTex2F CCProgressTimer::textureCoordFromAlphaPoint(CCPoint a) {
    // Bilinear over the quad's corners: right for flipped and rotated frames too.
    const ccV3F_C4B_T2F_Quad& q = m_pSprite->getQuad();
    // Example: a = (0.5, 0.5) weights each corner by 0.25, giving the average of the four u
    // values.
    float u = q.bl.texCoords.u * (1 - a.x) * (1 - a.y) + q.br.texCoords.u * a.x * (1 - a.y) +
              q.tl.texCoords.u * (1 - a.x) * a.y + q.tr.texCoords.u * a.x * a.y;
    float v = q.bl.texCoords.v * (1 - a.x) * (1 - a.y) + q.br.texCoords.v * a.x * (1 - a.y) +
              q.tl.texCoords.v * (1 - a.x) * a.y + q.tr.texCoords.v * a.x * a.y;
    return tex2(u, v);
}

ccVertex2F CCProgressTimer::vertexFromAlphaPoint(CCPoint a) {
    const ccV3F_C4B_T2F_Quad& q = m_pSprite->getQuad();
    // Linear between the bottom-left and top-right corners: with x from 0 to 100, a.x = 0.25 gives
    // 25.
    float x = q.bl.vertices.x + (q.tr.vertices.x - q.bl.vertices.x) * a.x;
    float y = q.bl.vertices.y + (q.tr.vertices.y - q.bl.vertices.y) * a.y;
    return vertex2(x, y);
}

CCPoint CCProgressTimer::boundaryTexCoord(char index) {
    // Corners clockwise from the top right.
    static const CCPoint corners[4] = {CCPoint(1, 1), CCPoint(1, 0), CCPoint(0, 0), CCPoint(0, 1)};
    // The cast makes negative indices wrap too: -1 becomes 255, and 255 % 4 = 3, the top-left
    // corner.
    return corners[(unsigned char)index % 4];
}

void CCProgressTimer::updateProgress() {
    m_vertexData.clear();
    m_nSecondStripStart = -1;
    if (!m_pSprite) return;
    // Any other type value leaves the shape empty.
    if (m_eType == kCCProgressTimerTypeRadial)
        updateRadial();
    else if (m_eType == kCCProgressTimerTypeBar)
        updateBar();
    else if (m_eType == kCCProgressTimerTypeQuartarBar)
        updateQuartarBar();
    updateColor();
}

void CCProgressTimer::updateRadial() {
    float alpha = m_fPercentage / 100.f;
    // Zero percent yields no triangles, so draw returns early.
    if (alpha <= 0.f) return;
    std::vector<CCPoint> poly;
    if (alpha >= 1.f) {
        // Full circle: a fan over the whole square, 2 triangles and 6 vertices.
        poly = {CCPoint(0, 0), CCPoint(1, 0), CCPoint(1, 1), CCPoint(0, 1)};
        for (size_t i = 1; i + 1 < poly.size(); ++i)
            for (const CCPoint& p : {poly[0], poly[i], poly[i + 1]})
                m_vertexData.push_back({vertexFromAlphaPoint(p), {255, 255, 255, 255}, textureCoordFromAlphaPoint(p)});
        return;
    }
    // Work in a space where the sweep is clockwise; reverse mirrors x.
    auto mirror = [this](CCPoint p) { return m_bReverseDirection ? CCPoint(1 - p.x, p.y) : p; };
    CCPoint mid = mirror(m_tMidpoint);
    float sweep = alpha * kTwoPi;
    // The polygon starts straight above the midpoint (twelve o'clock), then takes each corner
    // whose clockwise angle from there is below the sweep.
    poly.push_back(CCPoint(mid.x, 1));
    for (char i = 0; i < 4; ++i) {
        CCPoint c = boundaryTexCoord(i);
        float ang = atan2f(c.x - mid.x, c.y - mid.y);
        if (ang < 0) ang += kTwoPi;
        if (ang < sweep) poly.push_back(c);
    }
    // Extends the end ray to the nearest square edge. Example: mid (0.5, 0.5) at 25 % gives sweep
    // π/2. Only (1, 1), at π/4, is added, and the ray hits (1, 0.5), so the polygon is (0.5, 1),
    // (1, 1), (1, 0.5): 2 triangles.
    float dx = sinf(sweep), dy = cosf(sweep);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (1 - mid.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (0 - mid.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - mid.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (0 - mid.y) / dy);
    // If no edge is hit, the end point falls on the midpoint.
    if (t > 1e29f) t = 0;
    poly.push_back(CCPoint(clamp01(mid.x + dx * t), clamp01(mid.y + dy * t)));
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
        for (const CCPoint& p : {mid, poly[i], poly[i + 1]}) {
            // Mirroring is its own inverse, so points built in clockwise space map back, and
            // reverse runs counter-clockwise.
            CCPoint q = mirror(p);
            m_vertexData.push_back({vertexFromAlphaPoint(q), {255, 255, 255, 255}, textureCoordFromAlphaPoint(q)});
        }
    }
}

CCPoint CCProgressTimer::barHalfExtent() {
    float alpha = m_fPercentage / 100.f;
    // Example: rate x = 1 at 50 % gives (1 - 1 + 0.5) * 0.5 = 0.25; rate x = 0 gives 0.5, so that
    // axis is always full.
    return CCPoint((1 - m_tBarChangeRate.x + alpha * m_tBarChangeRate.x) * 0.5f,
                   (1 - m_tBarChangeRate.y + alpha * m_tBarChangeRate.y) * 0.5f);
}

void CCProgressTimer::barBounds(CCPoint half, CCPoint* mn, CCPoint* mx) {
    *mn = CCPoint(m_tMidpoint.x - half.x, m_tMidpoint.y - half.y);
    *mx = CCPoint(m_tMidpoint.x + half.x, m_tMidpoint.y + half.y);
    // Shifts the bar back inside rather than shrinking it: mid 0.9 and half 0.25 give 0.65..1.15,
    // which becomes 0.6..1.0.
    if (mn->x < 0) { mx->x -= mn->x; mn->x = 0; }
    if (mx->x > 1) { mn->x -= mx->x - 1; mx->x = 1; }
    if (mn->y < 0) { mx->y -= mn->y; mn->y = 0; }
    if (mx->y > 1) { mn->y -= mx->y - 1; mx->y = 1; }
}

void CCProgressTimer::addRect(CCPoint a, CCPoint b) {
    // Zero-width or inverted pieces add no vertices, so shapes can pass degenerate rectangles
    // freely.
    if (b.x - a.x <= 0 || b.y - a.y <= 0) return;
    CCPoint pts[6] = {a, CCPoint(b.x, a.y), b, a, b, CCPoint(a.x, b.y)};
    for (const CCPoint& p : pts)
        m_vertexData.push_back({vertexFromAlphaPoint(p), {255, 255, 255, 255}, textureCoordFromAlphaPoint(p)});
}

void CCProgressTimer::updateBar() {
    CCPoint mn, mx;
    barBounds(barHalfExtent(), &mn, &mx);
    if (!m_bReverseDirection) {
        addRect(mn, mx);
        return;
    }
    // Reverse: everything outside the bar.
    m_nSecondStripStart = 0;
    // The left and right strips are full height; the two middle pieces fill below and above the
    // bar between its x bounds.
    addRect(CCPoint(0, 0), CCPoint(mn.x, 1));
    addRect(CCPoint(mx.x, 0), CCPoint(1, 1));
    addRect(CCPoint(mn.x, 0), CCPoint(mx.x, mn.y));
    addRect(CCPoint(mn.x, mx.y), CCPoint(mx.x, 1));
}

// The gap between the corners is as wide as the bar's free part: with the
// midpoint in the centre and rate (1, 1), min = percentage / 200 and
// max = 1 - min, so at 100 % the corners are the four quarters and at 0 %
// nothing is left. Each corner is two triangles, like every other shape.
void CCProgressTimer::updateQuartarBar() {
    const CCPoint half = barHalfExtent();
    CCPoint mn, mx;
    // With an off-centre midpoint, barBounds shifts the gap inside the square instead of narrowing
    // it.
    barBounds(CCPoint(0.5f - half.x, 0.5f - half.y), &mn, &mx);
    addRect(CCPoint(0, mx.y), CCPoint(mn.x, 1));   // top left
    addRect(CCPoint(0, 0), CCPoint(mn.x, mn.y));   // bottom left
    addRect(CCPoint(mx.x, 0), CCPoint(1, mn.y));   // bottom right
    addRect(CCPoint(mx.x, mx.y), CCPoint(1, 1));   // top right
}

void CCProgressTimer::draw() {
    // Nothing is drawn without triangles, a sprite, a shader or a GL context; a sprite without a
    // texture binds texture 0, and the sprite's blend function is used.
    if (m_vertexData.empty() || !m_pSprite || !m_pShaderProgram || !ccGLHasContext()) return;
    CCTexture2D* texture = m_pSprite->getTexture();
    ccGLBindTexture2D(texture ? texture->getName() : 0);
    ccGLDrawTriangles(m_pShaderProgram, m_pSprite->getBlendFunc(), m_vertexData.data(), m_vertexData.size(),
                      "CCProgressTimer");
}

NS_CC_END
