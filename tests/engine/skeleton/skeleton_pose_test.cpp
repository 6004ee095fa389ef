// Posing the two-bone fixture: the setup pose's world transforms, each
// timeline kind and curve at known times, and the end of an animation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SkeletonData.h"
#include "SkeletonPose.h"
#include "skeleton_test_support.h"

USING_NS_CC;

namespace {

class TwoBonePose : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const char* text = sktest::twoBonesJson();
        ASSERT_TRUE(readSkeletonData(text, strlen(text), 1.f, &data, &error)) << error;
        pose.reset(&data);
        move = data.findAnimation("move");
        ASSERT_NE(move, nullptr);
    }
    void at(float time, bool loop = false) {
        pose.setToSetupPose();
        pose.apply(*move, time, loop);
        pose.updateWorldTransform();
    }
    const SkeletonBonePose& root() { return *pose.findBone("root"); }
    const SkeletonBonePose& arm() { return *pose.findBone("arm"); }

    SkeletonData data;
    SkeletonPose pose;
    const SkeletonAnimationData* move = nullptr;
};

// A point of a bone's space in the skeleton's space.
CCPoint world(const SkeletonBonePose& b, float x, float y) {
    return CCPoint(b.a * x + b.c * y + b.worldX, b.b * x + b.d * y + b.worldY);
}

}  // namespace

TEST_F(TwoBonePose, SetupPoseWorldIsParentTimesTranslateRotateScale) {
    EXPECT_FLOAT_EQ(root().worldX, 10);
    EXPECT_FLOAT_EQ(root().worldY, 20);
    EXPECT_FLOAT_EQ(arm().worldX, 60);
    EXPECT_FLOAT_EQ(arm().worldY, 20);
    EXPECT_NEAR(arm().worldRotation(), 90, 1e-3);
    CCPoint tip = world(arm(), 40, 0);   // the arm's length runs up
    EXPECT_NEAR(tip.x, 60, 1e-4);
    EXPECT_NEAR(tip.y, 60, 1e-4);

    // A parent scaled along its x scales the turned child along the
    // child's y: the world is the product of the matrices.
    data.bones[0].scaleX = 2;
    pose.reset(&data);
    EXPECT_FLOAT_EQ(arm().worldX, 110);
    CCPoint alongArm = world(arm(), 10, 0), acrossArm = world(arm(), 0, 10);
    EXPECT_NEAR(alongArm.x, 110, 1e-4);
    EXPECT_NEAR(alongArm.y, 30, 1e-4);
    EXPECT_NEAR(acrossArm.x, 90, 1e-4);
    EXPECT_NEAR(acrossArm.y, 20, 1e-4);
}

TEST_F(TwoBonePose, TimelinesAndCurvesAtKnownTimes) {
    struct Row {
        float time;
        float rootRotation, rootX, rootY;   // rotate the short way; stepped then linear translate
        float armX;                         // bezier translate over the setup 50
        float armScaleX, armScaleY;
        const char* attachment;
        float alpha;
    };
    const Row rows[] = {
        {0.00f, 170, 10, 20, 50, 1.00f, 1.0f, "a", 1.00f},
        {0.25f, 175, 10, 20, 50 + 80 * 0.015625f, 1.25f, 1.5f, "a", 0.75f},   // stepped: still the first key
        {0.50f, 180, 110, -30, 60, 1.50f, 2.0f, "b", 0.50f},                   // bezier: 1/8 of the way
        {0.75f, -175, 160, -55, 50 + 80 * 0.421875f, 1.75f, 2.5f, "", 0.25f},
        {1.00f, -170, 210, -80, 130, 2.00f, 3.0f, "", 0.00f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.time);
        at(r.time);
        EXPECT_NEAR(std::fabs(skeletonWrapDegrees(root().rotation - r.rootRotation)), 0, 1e-3) << root().rotation;
        EXPECT_NEAR(root().x, r.rootX, 1e-3);
        EXPECT_NEAR(root().y, r.rootY, 1e-3);
        EXPECT_NEAR(arm().x, r.armX, 1e-3);
        EXPECT_NEAR(arm().scaleX, r.armScaleX, 1e-4);
        EXPECT_NEAR(arm().scaleY, r.armScaleY, 1e-4);
        EXPECT_EQ(pose.findSlot("arm")->attachment, r.attachment);
        EXPECT_NEAR(pose.findSlot("arm")->color.a, r.alpha, 1e-4);
        EXPECT_NEAR(pose.findSlot("arm")->color.r, r.alpha, 1e-4);
    }
    // The arm's world follows its parent's keyed values: at 0.5 the root
    // stands at (110,-30) turned 180, so the arm (at 60 along it) is at (50,-30).
    at(0.5f);
    EXPECT_NEAR(arm().worldX, 50, 1e-3);
    EXPECT_NEAR(arm().worldY, -30, 1e-3);
}

TEST_F(TwoBonePose, AnimationEndsOnTimeAndLoopsWrap) {
    EXPECT_FLOAT_EQ(move->duration, 1.f);
    EXPECT_FLOAT_EQ(data.findAnimation("idle")->duration, 0.f);
    // Past the end the last keys hold.
    at(3.f);
    EXPECT_NEAR(root().x, 210, 1e-3);
    EXPECT_NEAR(arm().scaleY, 3, 1e-4);
    // Looping: 1.25 s poses like 0.25 s.
    at(1.25f, true);
    EXPECT_NEAR(root().rotation, 175, 1e-3);
    EXPECT_NEAR(root().x, 10, 1e-3);
    EXPECT_NEAR(arm().scaleX, 1.25f, 1e-4);
}

TEST(SkeletonCurve, EdgesOfEachKind) {
    SkeletonCurve linear, stepped, bezier;
    stepped.kind = SkeletonCurve::kStepped;
    bezier.kind = SkeletonCurve::kBezier;
    bezier.cx1 = 0.25f;
    bezier.cy1 = 0.1f;
    bezier.cx2 = 0.25f;
    bezier.cy2 = 1.f;
    for (float p : {0.f, 1.f}) {
        EXPECT_FLOAT_EQ(linear.apply(p), p);
        EXPECT_NEAR(bezier.apply(p), p, 1e-5);
    }
    EXPECT_FLOAT_EQ(stepped.apply(0.99f), 0.f);
    EXPECT_FLOAT_EQ(linear.apply(2.f), 1.f);   // clamped
    // An ease-out: ahead of linear, and rising.
    EXPECT_GT(bezier.apply(0.5f), 0.5f);
    EXPECT_LT(bezier.apply(0.4f), bezier.apply(0.5f));
}

TEST(SkeletonPoseLimits, ScalesThatOverflowCollapseTheBoneInsteadOfGivingInfinities) {
    std::string text = R"({"bones": [ {"name": "b0", "scaleX": 1e9, "scaleY": 1e9})";
    for (int i = 1; i < 6; ++i)
        text += ", {\"name\": \"b" + std::to_string(i) + "\", \"parent\": \"b" + std::to_string(i - 1) +
                "\", \"x\": 1e9, \"scaleX\": 1e9, \"scaleY\": 1e9}";
    text += "]}";
    SkeletonData data;
    std::string error;
    ASSERT_TRUE(readSkeletonData(text.data(), text.size(), 1.f, &data, &error)) << error;
    SkeletonPose pose(&data);
    EXPECT_FLOAT_EQ(pose.bones()[0].a, 1e9f);   // still representable: kept
    for (const SkeletonBonePose& b : pose.bones()) {
        EXPECT_TRUE(std::isfinite(b.a) && std::isfinite(b.d) && std::isfinite(b.worldX) && std::isfinite(b.worldY));
    }
    EXPECT_FLOAT_EQ(pose.bones()[5].a, 0.f);
}
