/*
 * Builds, applies, composes and inverts 2D affine transforms stored as six floats, following the
 * column convention in the header, x' = a*x + c*y + tx and y' = b*x + d*y + ty. Translate, Rotate
 * and Scale each put their step before the given transform, so it works in that transform's local
 * space. Concat chains two transforms, and the rectangle mapping is built on point mapping.
 */
#include "CCAffineTransform.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN

const CCAffineTransform CCAffineTransformIdentity = {1.f, 0.f, 0.f, 1.f, 0.f, 0.f};

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return CCAffineTransform{a, b, c, d, tx, ty};
}

CCPoint __CCPointApplyAffineTransform(const CCPoint& p, const CCAffineTransform& t) {
    return CCPoint(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

// Sizes are extents rather than positions, so tx and ty are not added.
CCSize __CCSizeApplyAffineTransform(const CCSize& s, const CCAffineTransform& t) {
    return CCSize(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

CCAffineTransform CCAffineTransformMakeIdentity() { return CCAffineTransformIdentity; }

// Returns the axis-aligned box around all four mapped corners. For example, the 90° rotation a=0,
// b=1, c=-1, d=0 maps (0,0,2,1) to corners (0,0), (0,2), (-1,0) and (-1,2), which gives the box
// (-1,0,1,2).
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t) {
    float top = rect.getMinY(), left = rect.getMinX();
    float right = rect.getMaxX(), bottom = rect.getMaxY();
    CCPoint p1 = CCPointApplyAffineTransform(CCPoint(left, top), t);
    CCPoint p2 = CCPointApplyAffineTransform(CCPoint(right, top), t);
    CCPoint p3 = CCPointApplyAffineTransform(CCPoint(left, bottom), t);
    CCPoint p4 = CCPointApplyAffineTransform(CCPoint(right, bottom), t);
    float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty) {
    // The result maps p to t(p + (tx, ty)), so the offset is measured in t's own axes: with t a 2x
    // scale, translating by 5 moves the output by 10.
    return {t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle) {
    float s = std::sin(angle), c = std::cos(angle);
    // The result is t applied after a counterclockwise rotation by angle radians, computed as the
    // product t·R with R = [[c, -s], [s, c]].
    return {t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy) {
    // Only the linear columns are scaled, so the translation of t stays as it was.
    return {t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2) {
    // Each output is the matching t2 entry fed through t1's linear part, and t1's translation is
    // pushed through t2's linear part before t2.tx and t2.ty are added.
    return {t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

bool CCAffineTransformEqualToTransform(const CCAffineTransform& t1, const CCAffineTransform& t2) {
    // This is exact float equality; transforms that differ only by rounding compare unequal.
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t) {
    // For a 2x scale with tx=10, det is 4 and inv is 0.25, so a'=d'=0.5 and
    // tx'=0.25*(0*0-2*10)=-5, which maps 10 back to 0.
    float det = t.a * t.d - t.b * t.c;
    if (det == 0.f || !std::isfinite(det)) return CCAffineTransformIdentity;
    float inv = 1.f / det;
    return {inv * t.d, -inv * t.b, -inv * t.c, inv * t.a,
            inv * (t.c * t.ty - t.d * t.tx), inv * (t.b * t.tx - t.a * t.ty)};
}

NS_CC_END
