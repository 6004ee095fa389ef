// Node geometry: where node points land in the world and back, with
// anchors, scale, rotation, skew, nesting and the zero-scale guard.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_test_helpers.h"

USING_NS_CC;
using enginetest::EngineTest;

namespace {

class NodeTransform : public EngineTest {};

struct Case {
    const char* name;
    CCSize size;
    CCPoint anchor;
    CCPoint position;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    CCPoint local;     // a point in node space
    CCPoint world;     // where it must land
};

void expectNear(const CCPoint& expected, const CCPoint& actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-3) << what;
}

}  // namespace

TEST_F(NodeTransform, NodePointsLandWhereTheAnchorAndTransformSay) {
    const Case cases[] = {
        {"anchor at origin", CCSize(100, 50), ccp(0, 0), ccp(200, 100), 1, 1, 0, false, ccp(0, 0), ccp(200, 100)},
        {"centre anchor", CCSize(100, 50), ccp(0.5f, 0.5f), ccp(200, 100), 1, 1, 0, false, ccp(0, 0), ccp(150, 75)},
        {"anchor point itself", CCSize(100, 50), ccp(0.5f, 0.5f), ccp(200, 100), 1, 1, 0, false, ccp(50, 25),
         ccp(200, 100)},
        {"scaled about the anchor", CCSize(100, 50), ccp(0.5f, 0.5f), ccp(200, 100), 2, 2, 0, false, ccp(0, 0),
         ccp(100, 50)},
        {"uneven scale", CCSize(10, 10), ccp(0, 0), ccp(0, 0), 3, -1, 0, false, ccp(1, 1), ccp(3, -1)},
        {"rotation is clockwise", CCSize(10, 10), ccp(0, 0), ccp(10, 10), 1, 1, 90, false, ccp(1, 0), ccp(10, 9)},
        {"rotation about the anchor", CCSize(10, 10), ccp(0.5f, 0.5f), ccp(0, 0), 1, 1, 180, false, ccp(0, 0),
         ccp(5, 5)},
        {"ignored anchor", CCSize(100, 50), ccp(0.5f, 0.5f), ccp(200, 100), 1, 1, 0, true, ccp(0, 0), ccp(200, 100)},
    };
    for (const Case& c : cases) {
        CCNode* node = CCNode::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        expectNear(c.world, node->convertToWorldSpace(c.local), c.name);
        expectNear(c.local, node->convertToNodeSpace(c.world), c.name);
        // The widgets' hit test sees the same geometry through the hit-area virtuals.
        expectNear(c.local, node->actualConvertToNodeSpace(c.world), c.name);
        EXPECT_EQ(node->boundingBox(), node->getActualBoundingBox()) << c.name;
    }
}

TEST_F(NodeTransform, NestedNodesComposeAndArVariantsMeasureFromTheAnchor) {
    CCNode* parent = CCNode::create();
    parent->setPosition(ccp(100, 100));
    parent->setScale(2.f);
    CCNode* child = CCNode::create();
    child->setContentSize(CCSize(20, 10));
    child->setAnchorPoint(ccp(0.5f, 0.5f));
    child->setPosition(ccp(10, 10));
    child->setRotation(90);
    parent->addChild(child);

    // The child's anchor sits at its position in the parent: (10,10) * 2 + (100,100).
    expectNear(ccp(120, 120), child->convertToWorldSpaceAR(CCPointZero), "anchor in world");
    expectNear(ccp(0, 0), child->convertToNodeSpaceAR(ccp(120, 120)), "world back to anchor");
    // One unit along the child's x: rotated clockwise, then doubled.
    expectNear(ccp(120, 118), child->convertToWorldSpaceAR(ccp(1, 0)), "rotated and scaled");
    expectNear(ccp(10, 5), child->convertToNodeSpace(ccp(120, 120)), "node space from the corner");

    CCAffineTransform toWorld = child->nodeToWorldTransform();
    CCAffineTransform back = CCAffineTransformConcat(toWorld, child->worldToNodeTransform());
    EXPECT_NEAR(1.f, back.a, 1e-5);
    EXPECT_NEAR(0.f, back.tx, 1e-3);

    // Moving the parent moves the child's world point (cached transforms refresh).
    parent->setPosition(ccp(0, 0));
    expectNear(ccp(20, 20), child->convertToWorldSpaceAR(CCPointZero), "after the parent moved");
}

TEST_F(NodeTransform, BoundingBoxIsTheTransformedContentRect) {
    CCNode* node = CCNode::create();
    node->setContentSize(CCSize(100, 50));
    node->setAnchorPoint(ccp(0.5f, 0.5f));
    node->setPosition(ccp(200, 100));
    EXPECT_EQ(CCRect(150, 75, 100, 50), node->boundingBox());
    node->setScale(0.5f);
    EXPECT_EQ(CCRect(175, 87.5f, 50, 25), node->boundingBox());
    node->setRotation(90);
    CCRect r = node->boundingBox();
    EXPECT_NEAR(25.f, r.size.width, 1e-3);
    EXPECT_NEAR(50.f, r.size.height, 1e-3);
}

TEST_F(NodeTransform, SkewShearsAroundTheAnchor) {
    CCNode* node = CCNode::create();
    node->setContentSize(CCSize(10, 10));
    node->setSkewX(45);
    // Skew X shears x by y: the top-left corner moves right by its height.
    expectNear(ccp(10, 10), node->convertToWorldSpace(ccp(0, 10)), "skewed corner");
    expectNear(ccp(0, 10), node->convertToNodeSpace(ccp(10, 10)), "and back");
}

TEST_F(NodeTransform, ZeroScaleKeepsTheInverseFinite) {
    CCNode* parent = CCNode::create();
    parent->setScale(0.f);
    CCNode* child = CCNode::create();
    parent->addChild(child);
    CCPoint p = child->convertToNodeSpace(ccp(50, 50));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // It still draws as (almost) nothing.
    CCRect box = parent->boundingBox();
    EXPECT_LT(std::fabs(box.size.width), 1e-3);
    // And a restored scale works as before.
    parent->setScale(1.f);
    expectNear(ccp(50, 50), child->convertToNodeSpace(ccp(50, 50)), "restored scale");
}

TEST_F(NodeTransform, TouchLocationsConvertThroughTheWinHeight) {
    CCNode* node = CCNode::create();
    node->setPosition(ccp(100, 100));
    CCTouch* touch = new CCTouch();
    // View point (origin top left) (110, 530) is GL point (110, 110) on a 640-high win.
    touch->setTouchInfo(0, 110, 530);
    expectNear(ccp(110, 110), touch->getLocation(), "GL location");
    expectNear(ccp(10, 10), node->convertTouchToNodeSpace(touch), "node space");
    touch->release();
}
