/*
 * Keeps a changeable pose for each bone and slot of a SkeletonData and turns it into world
 * transforms. reset sizes the arrays to the data, sets the setup pose and computes world values;
 * apply writes an animation's sampled values into the local pose; updateWorldTransform then
 * composes each bone with its parent. apply changes only local values, so world matrices reflect
 * it only after updateWorldTransform. The pose holds a raw pointer to the data, which is read
 * again by every later call.
 */
#include "SkeletonPose.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN

namespace {

const float kDegToRad = 3.14159265358979323846f / 180.f;

// The key pair around the time: *prev is the last key at or before it.
// False before the first key. At or after the last key *next == *prev.
template <class Key>
bool bracket(const std::vector<Key>& keys, float time, size_t* prev, size_t* next) {
    // A time before the first key returns false, so the timeline leaves the pose as it is. Keys
    // must be sorted by time, as the reader leaves them. With keys at 0, 1 and 2, time 1.5 gives
    // prev 1 and next 2, and time 5 gives prev and next 2.
    if (keys.empty() || time < keys.front().time) return false;
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    *next = (size_t)(it - keys.begin());
    *prev = *next - 1;
    if (*next == keys.size()) *next = *prev;
    return true;
}

// The eased share of the way from prev to next at the time.
float share(const SkeletonKey& prev, const SkeletonKey& next, float time) {
    float span = next.time - prev.time;
    // When both keys are the same one (at or after the last key) or share a time, the share is 0
    // and the earlier key's value holds.
    if (span <= 0) return 0;
    return prev.curve.apply((time - prev.time) / span);
}

}  // namespace

float skeletonWrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    // fmod keeps the sign, then one shift brings it into range: 540 gives 180, 190 gives -170,
    // -190 gives 170.
    float r = std::fmod(degrees, 360.f);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    return r;
}

// The angle of the world x axis in degrees, taken from the first column of the world matrix.
float SkeletonBonePose::worldRotation() const { return std::atan2(b, a) / kDegToRad; }

SkeletonPose::SkeletonPose(const SkeletonData* data) { reset(data); }

void SkeletonPose::reset(const SkeletonData* data) {
    m_pData = data;
    // Null data leaves both arrays empty, so the other calls do nothing.
    m_bones.assign(data ? data->bones.size() : 0, SkeletonBonePose());
    m_slots.assign(data ? data->slots.size() : 0, SkeletonSlotPose());
    setToSetupPose();
    updateWorldTransform();
}

void SkeletonPose::setToSetupPose() {
    if (!m_pData) return;
    for (size_t i = 0; i < m_bones.size(); ++i) {
        const SkeletonBoneData& d = m_pData->bones[i];
        SkeletonBonePose& p = m_bones[i];
        p.x = d.x;
        p.y = d.y;
        p.rotation = d.rotation;
        p.scaleX = d.scaleX;
        p.scaleY = d.scaleY;
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].color = m_pData->slots[i].color;
        m_slots[i].attachment = m_pData->slots[i].attachment;
    }
}

void SkeletonPose::apply(const SkeletonAnimationData& animation, float time, bool loop) {
    if (!m_pData) return;
    if (!std::isfinite(time) || time < 0) time = 0;
    // A looping time wraps, so with duration 2 time 5 becomes 1; without looping, times past the
    // end hold the last keys.
    if (loop && animation.duration > 0) time = std::fmod(time, animation.duration);
    for (const SkeletonTimeline& t : animation.timelines) applyTimeline(t, time);
    for (const SkeletonAttachmentTimeline& t : animation.attachmentTimelines) {
        size_t prev, next;
        if (t.slot < 0 || (size_t)t.slot >= m_slots.size() || !bracket(t.keys, time, &prev, &next)) continue;
        // Attachment changes are stepped: the slot shows the name of the last key at or before the
        // time.
        m_slots[(size_t)t.slot].attachment = t.keys[prev].name;
    }
}

void SkeletonPose::applyTimeline(const SkeletonTimeline& t, float time) {
    size_t prev, next;
    // Negative targets and times before the first key leave the pose untouched.
    if (t.target < 0 || !bracket(t.keys, time, &prev, &next)) return;
    const SkeletonKey& p = t.keys[prev];
    const SkeletonKey& n = t.keys[next];
    const float s = share(p, n, time);
    const size_t target = (size_t)t.target;
    if (t.type == SkeletonTimeline::kColor) {
        if (target >= m_slots.size()) return;
        SkeletonColor& c = m_slots[target].color;
        c.r = p.v[0] + (n.v[0] - p.v[0]) * s;
        c.g = p.v[1] + (n.v[1] - p.v[1]) * s;
        c.b = p.v[2] + (n.v[2] - p.v[2]) * s;
        c.a = p.v[3] + (n.v[3] - p.v[3]) * s;
        return;
    }
    if (target >= m_bones.size()) return;
    // Values are set from setup plus key, so whatever an earlier apply left for this property is
    // replaced, not added to.
    const SkeletonBoneData& setup = m_pData->bones[target];
    SkeletonBonePose& bone = m_bones[target];
    switch (t.type) {
    case SkeletonTimeline::kRotate: {
        // The shorter way round between the two keys.
        float amount = skeletonWrapDegrees(n.v[0] - p.v[0]);
        bone.rotation = skeletonWrapDegrees(setup.rotation + p.v[0] + amount * s);
        break;
    }
    case SkeletonTimeline::kTranslate:
        bone.x = setup.x + p.v[0] + (n.v[0] - p.v[0]) * s;
        bone.y = setup.y + p.v[1] + (n.v[1] - p.v[1]) * s;
        break;
    case SkeletonTimeline::kScale:
        // With setup 1.2 and keys 1 then 2, at share 0.5 the scale is 1.2 - 1 + 1 + 0.5 = 1.7.
        bone.scaleX = setup.scaleX - 1 + p.v[0] + (n.v[0] - p.v[0]) * s;
        bone.scaleY = setup.scaleY - 1 + p.v[1] + (n.v[1] - p.v[1]) * s;
        break;
    case SkeletonTimeline::kColor:
        break;
    }
}

void SkeletonPose::updateWorldTransform() {
    if (!m_pData) return;
    // Parents come before their children in the bone list, so a parent's world values are already
    // updated when its child is reached.
    for (size_t i = 0; i < m_bones.size(); ++i) {
        SkeletonBonePose& bone = m_bones[i];
        const float r = bone.rotation * kDegToRad;
        const float cos = std::cos(r), sin = std::sin(r);
        // Local: translate x rotate x scale.
        const float la = cos * bone.scaleX, lb = sin * bone.scaleX;
        const float lc = -sin * bone.scaleY, ld = cos * bone.scaleY;
        const int parent = m_pData->bones[i].parent;
        if (parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
        } else {
            const SkeletonBonePose& p = m_bones[(size_t)parent];
            // The world matrix is the parent's matrix times the local one, and the local position
            // is carried through the parent's matrix.
            bone.a = p.a * la + p.c * lb;
            bone.b = p.b * la + p.d * lb;
            bone.c = p.a * lc + p.c * ld;
            bone.d = p.b * lc + p.d * ld;
            bone.worldX = p.a * bone.x + p.c * bone.y + p.worldX;
            bone.worldY = p.b * bone.x + p.d * bone.y + p.worldY;
        }
        // Absurd values (a chain of huge scales) overflow; such a bone
        // shrinks to a point at the origin rather than handing on
        // infinities to its children and to the screen.
        if (!std::isfinite(bone.a + bone.b + bone.c + bone.d + bone.worldX + bone.worldY)) {
            bone.a = bone.b = bone.c = bone.d = 0;
            bone.worldX = bone.worldY = 0;
        }
    }
}

const SkeletonBonePose* SkeletonPose::findBone(const std::string& name) const {
    // Null when there is no data or no bone of that name.
    int i = m_pData ? m_pData->findBone(name) : -1;
    return i < 0 ? nullptr : &m_bones[(size_t)i];
}

const SkeletonSlotPose* SkeletonPose::findSlot(const std::string& name) const {
    int i = m_pData ? m_pData->findSlot(name) : -1;
    return i < 0 ? nullptr : &m_slots[(size_t)i];
}

NS_CC_END
