/*
 * Checks the cocos2d geometry helpers: rectangle hit tests with inclusive edges, affine transforms
 * composed and then inverted, and point arithmetic. It also checks degenerate input: a singular
 * matrix, a zero vector and division by zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cocos2d.h"

USING_NS_CC;

TEST(Geometry, RectContainsEdgesAndIntersects) {
    // Spans x 10 to 30 and y 10 to 20. Both edges count as inside, and a rectangle touching the
    // corner at (30, 20) counts as intersecting.
    CCRect r(10, 10, 20, 10);
    EXPECT_TRUE(r.containsPoint(ccp(10, 10)));
    EXPECT_TRUE(r.containsPoint(ccp(30, 20)));
    EXPECT_FALSE(r.containsPoint(ccp(30.1f, 20)));
    EXPECT_TRUE(r.intersectsRect(CCRect(30, 20, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(CCRect(31, 0, 5, 5)));
}

TEST(Geometry, TransformsComposeAndInvert) {
    CCAffineTransform t = CCAffineTransformTranslate(CCAffineTransformIdentity, 100, 50);
    t = CCAffineTransformRotate(t, CC_DEGREES_TO_RADIANS(90));
    t = CCAffineTransformScale(t, 2, 2);
    // The scale applies first: (1, 0) becomes (2, 0), the quarter turn makes it (0, 2), and the
    // translation gives (100, 52).
    CCPoint p = CCPointApplyAffineTransform(ccp(1, 0), t);
    EXPECT_NEAR(100, p.x, 1e-4);
    EXPECT_NEAR(52, p.y, 1e-4);
    CCPoint back = CCPointApplyAffineTransform(p, CCAffineTransformInvert(t));
    EXPECT_NEAR(1, back.x, 1e-4);
    EXPECT_NEAR(0, back.y, 1e-4);
    // A singular transform does not produce infinities.
    CCAffineTransform zero = CCAffineTransformScale(CCAffineTransformIdentity, 0, 0);
    EXPECT_TRUE(CCAffineTransformEqualToTransform(CCAffineTransformIdentity, CCAffineTransformInvert(zero)));
}

TEST(Geometry, PointHelpers) {
    EXPECT_FLOAT_EQ(5.f, ccpDistance(ccp(0, 0), ccp(3, 4)));
    EXPECT_TRUE(ccpAdd(ccp(1, 2), ccp(3, 4)).equals(ccp(4, 6)));
    EXPECT_TRUE(ccpSub(ccp(1, 2), ccp(3, 4)).equals(ccp(-2, -2)));
    EXPECT_TRUE(ccpMult(ccp(1, 2), 3).equals(ccp(3, 6)));
    // Normalizing the zero vector must not divide by its zero length into NaN.
    CCPoint n = ccpNormalize(ccp(0, 0));
    EXPECT_FALSE(std::isnan(n.x));
    EXPECT_TRUE((ccp(4, 2) / 0.f).equals(CCPointZero));
}
