// Free functions on points, in the engine's ccp* names.
#pragma once

#include "CCGeometry.h"

NS_CC_BEGIN

inline CCPoint ccpNeg(const CCPoint& v) { return -v; }
inline CCPoint ccpAdd(const CCPoint& a, const CCPoint& b) { return a + b; }
inline CCPoint ccpSub(const CCPoint& a, const CCPoint& b) { return a - b; }
inline CCPoint ccpMult(const CCPoint& v, float s) { return v * s; }
inline CCPoint ccpMidpoint(const CCPoint& a, const CCPoint& b) { return (a + b) * 0.5f; }
inline float ccpDot(const CCPoint& a, const CCPoint& b) { return a.dot(b); }
inline float ccpCross(const CCPoint& a, const CCPoint& b) { return a.cross(b); }
// Rotates 90° counterclockwise: (1,0) becomes (0,1).
inline CCPoint ccpPerp(const CCPoint& v) { return CCPoint(-v.y, v.x); }
// Rotates 90° clockwise: (1,0) becomes (0,-1).
inline CCPoint ccpRPerp(const CCPoint& v) { return CCPoint(v.y, -v.x); }
inline CCPoint ccpRotate(const CCPoint& a, const CCPoint& b) { return a.rotate(b); }
inline float ccpLengthSQ(const CCPoint& v) { return v.getLengthSq(); }
inline float ccpLength(const CCPoint& v) { return v.getLength(); }
inline float ccpDistance(const CCPoint& a, const CCPoint& b) { return a.getDistance(b); }
// Squared distance skips the square root, which is enough when comparing distances against each
// other or against a squared radius.
inline float ccpDistanceSQ(const CCPoint& a, const CCPoint& b) { return (a - b).getLengthSq(); }
inline CCPoint ccpNormalize(const CCPoint& v) { return v.normalize(); }
inline float ccpToAngle(const CCPoint& v) { return v.getAngle(); }
inline CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha) { return a.lerp(b, alpha); }
// Multiplies component by component: (2,3) and (4,5) give (8,15).
inline CCPoint ccpCompMult(const CCPoint& a, const CCPoint& b) { return CCPoint(a.x * b.x, a.y * b.y); }
CCPoint ccpForAngle(float a);
float ccpAngle(const CCPoint& a, const CCPoint& b);
float ccpAngleSigned(const CCPoint& a, const CCPoint& b);
CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle);
CCPoint ccpClamp(const CCPoint& p, const CCPoint& minInclusive, const CCPoint& maxInclusive);
// Reversed bounds are swapped rather than rejected, and a NaN value returns the upper bound.
float clampf(float value, float minInclusive, float maxInclusive);
bool ccpFuzzyEqual(const CCPoint& a, const CCPoint& b, float variance);

NS_CC_END
