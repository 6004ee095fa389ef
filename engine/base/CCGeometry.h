// Points, sizes and rectangles in points, origin at the bottom left.
#pragma once

#include "CCObject.h"

NS_CC_BEGIN

class CCPoint {
public:
    float x = 0.f;
    float y = 0.f;
    CCPoint() = default;
    CCPoint(float px, float py) : x(px), y(py) {}
    void setPoint(float px, float py) { x = px; y = py; }
    bool equals(const CCPoint& o) const { return x == o.x && y == o.y; }
    // Each axis may differ by up to variance, bounds included.
    bool fuzzyEquals(const CCPoint& o, float variance) const;
    CCPoint operator+(const CCPoint& o) const { return CCPoint(x + o.x, y + o.y); }
    CCPoint operator-(const CCPoint& o) const { return CCPoint(x - o.x, y - o.y); }
    CCPoint operator-() const { return CCPoint(-x, -y); }
    CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
    // Dividing by zero returns (0,0).
    CCPoint operator/(float a) const;
    bool operator==(const CCPoint& o) const { return equals(o); }
    bool operator!=(const CCPoint& o) const { return !equals(o); }
    float getLength() const;
    // This avoids the square root when only comparing lengths.
    float getLengthSq() const { return x * x + y * y; }
    float getDistance(const CCPoint& o) const { return (*this - o).getLength(); }
    // The angle is in radians from the +x axis, in atan2's range of -π to π.
    float getAngle() const;
    float dot(const CCPoint& o) const { return x * o.x + y * o.y; }
    // The result is positive when o lies counterclockwise of this vector: (1,0) cross (0,1) is 1.
    float cross(const CCPoint& o) const { return x * o.y - y * o.x; }
    CCPoint normalize() const;
    // This is complex multiplication: it turns by o's angle and scales by o's length, so
    // (1,0).rotate((0,1)) gives (0,1).
    CCPoint rotate(const CCPoint& o) const { return CCPoint(x * o.x - y * o.y, x * o.y + y * o.x); }
    // alpha 0 gives this point and 1 gives o; alpha is not clamped, so values outside 0 to 1
    // extrapolate.
    CCPoint lerp(const CCPoint& o, float alpha) const { return *this * (1.f - alpha) + o * alpha; }
};

class CCSize {
public:
    float width = 0.f;
    float height = 0.f;
    CCSize() = default;
    CCSize(float w, float h) : width(w), height(h) {}
    void setSize(float w, float h) { width = w; height = h; }
    bool equals(const CCSize& o) const { return width == o.width && height == o.height; }
    CCSize operator+(const CCSize& o) const { return CCSize(width + o.width, height + o.height); }
    CCSize operator-(const CCSize& o) const { return CCSize(width - o.width, height - o.height); }
    CCSize operator*(float a) const { return CCSize(width * a, height * a); }
    bool operator==(const CCSize& o) const { return equals(o); }
    bool operator!=(const CCSize& o) const { return !equals(o); }
};

class CCRect {
public:
    CCPoint origin;
    CCSize size;
    CCRect() = default;
    CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    void setRect(float x, float y, float w, float h) { origin.setPoint(x, y); size.setSize(w, h); }
    // The minimum edges are the origin, which assumes a non-negative size; with a negative width,
    // getMinX exceeds getMaxX.
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.f; }
    float getMaxY() const { return origin.y + size.height; }
    bool equals(const CCRect& o) const { return origin.equals(o.origin) && size.equals(o.size); }
    // Edges included, as the engine's hit tests expect.
    bool containsPoint(const CCPoint& p) const;
    bool intersectsRect(const CCRect& o) const;
    bool operator==(const CCRect& o) const { return equals(o); }
};

// Every argument is cast to float, so integer expressions can be passed directly.
#define CCPointMake(x, y) cocos2d::CCPoint((float)(x), (float)(y))
#define CCSizeMake(w, h) cocos2d::CCSize((float)(w), (float)(h))
#define CCRectMake(x, y, w, h) cocos2d::CCRect((float)(x), (float)(y), (float)(w), (float)(h))
#define ccp(x, y) cocos2d::CCPoint((float)(x), (float)(y))

extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

NS_CC_END
