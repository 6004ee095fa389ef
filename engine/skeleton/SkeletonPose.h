// The changing state of one skeleton: each bone's local values and world
// transform, each slot's colour and attachment. An animation is applied
// over the setup pose at a time, then the world transforms follow:
// world = parent's world x translate(x, y) x rotate(rotation) x
// scale(scaleX, scaleY), a root bone's world being its own local transform.
// Plain data; the SkeletonData must outlive the pose.
#pragma once

#include <string>
#include <vector>

#include "SkeletonData.h"

NS_CC_BEGIN

struct SkeletonBonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform: a point (px, py) of the bone lands at
    // (a*px + c*py + worldX, b*px + d*py + worldY).
    float a = 1, b = 0, c = 0, d = 1;
    float worldX = 0, worldY = 0;
    // Degrees, counter-clockwise, of the bone's x axis in the skeleton.
    float worldRotation() const;
};

struct SkeletonSlotPose {
    SkeletonColor color;
    std::string attachment;   // empty: nothing shown
};

class SkeletonPose {
public:
    explicit SkeletonPose(const SkeletonData* data = nullptr);
    void reset(const SkeletonData* data);

    void setToSetupPose();
    // Sets what the animation's timelines say at the time over the present
    // values (a timeline whose first key is later leaves its bone or slot
    // as it is). A looping animation wraps the time by its duration.
    void apply(const SkeletonAnimationData& animation, float time, bool loop);
    void updateWorldTransform();

    const std::vector<SkeletonBonePose>& bones() const { return m_bones; }
    const std::vector<SkeletonSlotPose>& slots() const { return m_slots; }
    // Null for an unknown name.
    const SkeletonBonePose* findBone(const std::string& name) const;
    const SkeletonSlotPose* findSlot(const std::string& name) const;

private:
    void applyTimeline(const SkeletonTimeline& t, float time);

    const SkeletonData* m_pData = nullptr;
    std::vector<SkeletonBonePose> m_bones;
    std::vector<SkeletonSlotPose> m_slots;
};

// An angle brought into -180..180 degrees.
float skeletonWrapDegrees(float degrees);

NS_CC_END
