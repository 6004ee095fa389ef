/*
 * Defines the zero constants and the out-of-line geometry helpers. These cover tolerance
 * comparison, division guarded against zero, length, angle and normalisation, and rectangle tests
 * that count the edges as inside.
 */
#include "CCGeometry.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN

const CCPoint CCPointZero(0.f, 0.f);
const CCSize CCSizeZero(0.f, 0.f);
const CCRect CCRectZero(0.f, 0.f, 0.f, 0.f);

bool CCPoint::fuzzyEquals(const CCPoint& o, float variance) const {
    // The bounds are inclusive: with variance 0.5, (1,1) matches (1.5,0.5) but not (1.6,1).
    return x - variance <= o.x && o.x <= x + variance && y - variance <= o.y && o.y <= y + variance;
}

CCPoint CCPoint::operator/(float a) const {
    // A zero divisor gives the zero point rather than infinities.
    if (a == 0.f) return CCPoint();
    return CCPoint(x / a, y / a);
}

float CCPoint::getLength() const { return std::sqrt(x * x + y * y); }
float CCPoint::getAngle() const { return std::atan2(y, x); }

CCPoint CCPoint::normalize() const {
    float len = getLength();
    // A zero vector has no direction, so it is given (1,0).
    if (len == 0.f) return CCPoint(1.f, 0.f);
    return *this / len;
}

bool CCRect::containsPoint(const CCPoint& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool CCRect::intersectsRect(const CCRect& o) const {
    // Rectangles that only touch still intersect: (0,0,1,1) and (1,0,1,1) share x=1 and return
    // true.
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
             o.getMaxY() < getMinY());
}

NS_CC_END
