// The setup pose and animations of a skeleton, as read from the JSON
// skeleton files of the 2013 editor line: bones (a parent always comes
// before its children), slots in draw order, skins of region attachments
// and animations of bone and slot timelines.
//
// Conventions of the format: y points up; rotations are degrees,
// counter-clockwise; rotate keys are offsets from the bone's setup
// rotation, translate keys offsets from its setup position, scale keys
// replace a setup scale of 1 (setup + key - 1); colour keys replace the
// slot's colour. A key's curve shapes the way to the next key.
//
// The reader is strict about the JSON text and about what holds the
// skeleton together (bones and the names that join slots and bones), and
// lenient about the rest: keys it does not use ("skeleton", "events",
// "drawOrder", "ffd", mesh and bounding-box attachments ...) are passed
// over and missing fields take their defaults. No GL, no files: plain data.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ccMacros.h"

NS_CC_BEGIN

struct SkeletonColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct SkeletonBoneData {
    std::string name;
    int parent = -1;   // index of an earlier bone; -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    SkeletonColor color;
    std::string attachment;   // empty: nothing attached in the setup pose
    bool additive = false;
};

struct SkeletonRegionAttachment {
    std::string name;     // the attachment's key in its skin
    std::string region;   // the atlas region it shows ("name", else the key)
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
};

struct SkeletonSkin {
    std::string name;
    // (slot index, attachment name) -> attachment.
    std::map<std::pair<int, std::string>, SkeletonRegionAttachment> attachments;
    const SkeletonRegionAttachment* find(int slot, const std::string& name) const;
};

struct SkeletonCurve {
    enum Kind { kLinear, kStepped, kBezier };
    Kind kind = kLinear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;   // bezier control points, (0,0) to (1,1)
    // The eased share (0..1) of the way to the next key at this share of
    // its time.
    float apply(float percent) const;
};

// One key of a rotate (v[0] angle), translate or scale (v[0] x, v[1] y)
// or colour (r, g, b, a) timeline.
struct SkeletonKey {
    float time = 0;
    float v[4] = {0, 0, 0, 0};
    SkeletonCurve curve;
};

struct SkeletonTimeline {
    enum Type { kRotate, kTranslate, kScale, kColor };
    Type type = kRotate;
    int target = 0;   // bone index, or slot index for colour
    std::vector<SkeletonKey> keys;   // sorted by time
};

struct SkeletonAttachmentKey {
    float time = 0;
    std::string name;   // empty: the slot shows nothing from this key on
};

struct SkeletonAttachmentTimeline {
    int slot = 0;
    std::vector<SkeletonAttachmentKey> keys;   // sorted by time
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;   // the time of the last key
    std::vector<SkeletonTimeline> timelines;
    std::vector<SkeletonAttachmentTimeline> attachmentTimelines;
};

struct SkeletonData {
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;
    std::vector<SkeletonSkin> skins;
    int defaultSkin = -1;   // the skin named "default", when there is one
    std::vector<SkeletonAnimationData> animations;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    int findSkin(const std::string& name) const;
    const SkeletonAnimationData* findAnimation(const std::string& name) const;
    bool empty() const { return bones.empty(); }
};

// Bounds far above any skill effect's skeleton. Joining bones, slots and
// skins by name costs the product of their counts, so a file past one of
// them is refused before any of that work starts.
const unsigned kSkeletonMaxBones = 1000;
const unsigned kSkeletonMaxSlots = 1000;
// Slot entries and attachments of all skins together.
const unsigned kSkeletonMaxSkinEntries = 10000;
// Bones and slots named by all animations together, and their timelines.
const unsigned kSkeletonMaxTimelines = 10000;

// Reads a skeleton file's text. scale multiplies lengths and positions
// (bone length and position, attachment position and size, translate
// keys). False with the reason in *error when the text is not JSON, does
// not hold a skeleton or exceeds a bound above; *out is then empty. Parts
// passed over on the way (an animation of an unknown bone, an attachment
// kind that is not drawn) are described in *notes when it is given.
bool readSkeletonData(const char* text, size_t size, float scale, SkeletonData* out, std::string* error,
                      std::vector<std::string>* notes = nullptr);

NS_CC_END
