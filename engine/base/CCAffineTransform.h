// 2D affine transforms: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once

#include "CCGeometry.h"

NS_CC_BEGIN

struct CCAffineTransform {
    // The image of the x axis is (a, b) and the image of the y axis is (c, d).
    float a, b, c, d;
    // This translation is added after the linear part.
    float tx, ty;
};

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
// These macros let callers use the short names while the linked symbols keep the double-underscore
// prefix.
#define CCAffineTransformMake __CCAffineTransformMake
CCPoint __CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t);
#define CCPointApplyAffineTransform __CCPointApplyAffineTransform
CCSize __CCSizeApplyAffineTransform(const CCSize& size, const CCAffineTransform& t);
#define CCSizeApplyAffineTransform __CCSizeApplyAffineTransform
CCAffineTransform CCAffineTransformMakeIdentity();
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t);
// The offset is applied in t's local axes, before t, so the result maps p to t(p + (tx, ty)).
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty);
// The angle is in radians, and a positive value turns counterclockwise in the y-up system.
CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float angle);
CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy);
// t1 then t2.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2);
bool CCAffineTransformEqualToTransform(const CCAffineTransform& t1, const CCAffineTransform& t2);
// A singular transform inverts to the identity instead of infinities.
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);

// The constant holds a=d=1 with all other entries zero; CCAffineTransformMakeIdentity returns a
// copy of it.
extern const CCAffineTransform CCAffineTransformIdentity;

NS_CC_END
