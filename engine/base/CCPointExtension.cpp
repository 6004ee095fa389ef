/*
 * Angle, rotation and clamping helpers that need trigonometry or more than a one-line wrapper. All
 * angles are in radians. ccpAngle and ccpAngleSigned normalise both vectors first, so only their
 * directions matter, and both return exactly 0 for angles below FLT_EPSILON.
 */
#include "CCPointExtension.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

NS_CC_BEGIN

CCPoint ccpForAngle(float a) { return CCPoint(std::cos(a), std::sin(a)); }

float ccpAngle(const CCPoint& a, const CCPoint& b) {
    // The dot product of two normalised vectors can land just past ±1 through rounding, and acos
    // would then return NaN, so it is clamped to [-1, 1] first.
    float angle = std::acos(std::max(-1.f, std::min(1.f, ccpDot(ccpNormalize(a), ccpNormalize(b)))));
    return std::fabs(angle) < FLT_EPSILON ? 0.f : angle;
}

float ccpAngleSigned(const CCPoint& a, const CCPoint& b) {
    CCPoint a2 = ccpNormalize(a);
    CCPoint b2 = ccpNormalize(b);
    // atan2(cross, dot) gives a signed result in (-π, π], positive when b lies counterclockwise of
    // a: a=(1,0), b=(0,1) gives cross 1, dot 0, so π/2.
    float angle = std::atan2(a2.x * b2.y - a2.y * b2.x, ccpDot(a2, b2));
    return std::fabs(angle) < FLT_EPSILON ? 0.f : angle;
}

CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle) {
    // The point is moved so the pivot is the origin, rotated, then moved back: v=(2,1), pivot
    // (1,1), angle π/2 gives r=(1,0), then (0,1), then (1,2).
    CCPoint r = v - pivot;
    float c = std::cos(angle), s = std::sin(angle);
    return CCPoint(r.x * c - r.y * s, r.x * s + r.y * c) + pivot;
}

float clampf(float value, float minInclusive, float maxInclusive) {
    // Reversed bounds are accepted: clampf(5, 10, 0) clamps to 0..10 and returns 5.
    if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
    // Both comparisons are false for a NaN value, so NaN comes back as maxInclusive.
    return value < minInclusive ? minInclusive : (value < maxInclusive ? value : maxInclusive);
}

CCPoint ccpClamp(const CCPoint& p, const CCPoint& lo, const CCPoint& hi) {
    return CCPoint(clampf(p.x, lo.x, hi.x), clampf(p.y, lo.y, hi.y));
}

bool ccpFuzzyEqual(const CCPoint& a, const CCPoint& b, float variance) { return a.fuzzyEquals(b, variance); }

NS_CC_END
