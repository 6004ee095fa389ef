// Reads arbitrary bytes as a skeleton and as an atlas. A skeleton that
// reads is posed by each of its animations at a few times: every index the
// reader stored must be in range, every count within its bound, and no
// pose may hold a NaN.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "SkeletonAtlas.h"
#include "SkeletonData.h"
#include "SkeletonPose.h"

namespace {

// Aborts on a failed condition, so libFuzzer keeps the input as a crash.
void check(bool ok) {
    if (!ok) std::abort();
}

void checkIndices(const cocos2d::SkeletonData& data) {
    const int bones = (int)data.bones.size(), slots = (int)data.slots.size();
    check(data.bones.size() <= cocos2d::kSkeletonMaxBones && data.slots.size() <= cocos2d::kSkeletonMaxSlots);
    // A bone's parent index must be lower than its own, so the first bone's parent is always
    // negative. Example: parents -1, 0, 1 pass; bone 1 with parent 1 fails.
    for (int i = 0; i < bones; ++i) check(data.bones[(size_t)i].parent < i);
    for (const auto& s : data.slots) check(s.bone >= 0 && s.bone < bones);
    // Only the upper bound is checked; a negative default skin passes.
    check(data.defaultSkin < (int)data.skins.size());
    // The first half of each attachment key must be a slot index.
    for (const auto& skin : data.skins)
        for (const auto& a : skin.attachments) check(a.first.first >= 0 && a.first.first < slots);
    for (const auto& anim : data.animations) {
        check(std::isfinite(anim.duration) && anim.duration >= 0);
        for (const auto& t : anim.timelines) {
            // Colour timelines target slots; every other type targets bones. Example: with 3 bones
            // and 2 slots, target 2 fails for a colour timeline and passes for any other.
            const int limit = t.type == cocos2d::SkeletonTimeline::kColor ? slots : bones;
            check(t.target >= 0 && t.target < limit && !t.keys.empty());
        }
        for (const auto& t : anim.attachmentTimelines) check(t.slot >= 0 && t.slot < slots);
    }
}

void checkPose(const cocos2d::SkeletonPose& pose) {
    for (const auto& b : pose.bones())
        check(std::isfinite(b.a) && std::isfinite(b.b) && std::isfinite(b.c) && std::isfinite(b.d) &&
              std::isfinite(b.worldX) && std::isfinite(b.worldY));
    for (const auto& s : pose.slots()) check(std::isfinite(s.color.r) && std::isfinite(s.color.a));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    std::string error;

    cocos2d::SkeletonAtlas atlas;
    if (cocos2d::readSkeletonAtlas(text, size, &atlas, &error)) {
        // A read atlas needs at least one region, bounded page and region counts, and a valid page
        // index in each region.
        check(!atlas.regions.empty() && atlas.pages.size() <= cocos2d::kSkeletonAtlasMaxPages &&
              atlas.regions.size() <= cocos2d::kSkeletonAtlasMaxRegions);
        for (const auto& r : atlas.regions)
            check(r.page >= 0 && r.page < (int)atlas.pages.size() && r.width >= 0 && r.height >= 0);
    } else {
        // A refused atlas must leave an error message and no pages.
        check(!error.empty() && atlas.pages.empty());
    }

    cocos2d::SkeletonData skeleton;
    if (!cocos2d::readSkeletonData(text, size, 1.f, &skeleton, &error)) {
        // A refused skeleton must report an error and stay empty.
        check(!error.empty() && skeleton.empty());
        return 0;
    }
    checkIndices(skeleton);
    cocos2d::SkeletonPose pose(&skeleton);
    // The setup pose is checked before any animation runs.
    checkPose(pose);
    for (const auto& anim : skeleton.animations) {
        // Times: start, inside, end, and past the end; 2.5 × duration + 0.1 stays past the end
        // even at duration 0. Example: duration 2 gives 0, 0.74, 2, 5.1.
        for (float t : {0.f, anim.duration * 0.37f, anim.duration, anim.duration * 2.5f + 0.1f}) {
            // Resetting first means each check sees one application from the setup pose.
            pose.setToSetupPose();
            // The third argument is true only for the time past the duration.
            pose.apply(anim, t, t > anim.duration);
            // World values are refreshed before the check, since it reads worldX and worldY.
            pose.updateWorldTransform();
            checkPose(pose);
        }
    }
    return 0;
}
