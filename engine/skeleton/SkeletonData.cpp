/*
 * Turns a skeleton's JSON text into SkeletonData in a fixed order: parseJson checks the text and
 * its top level, checkBounds counts entries on the raw tree, and then bones, slots, skins and
 * animations are read in that order, because each later part looks up names in the parts already
 * stored in data. The readers report a fatal problem by throwing Failure, which is caught only in
 * readSkeletonData. Parts passed over are appended to notes. Every number goes through number(),
 * so a missing, non-numeric or non-finite value takes a fallback and huge ones are clamped.
 */
#include "SkeletonData.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

NS_CC_BEGIN

namespace {

// Nesting of a real export stays below ten; a deeper text is not one.
const int kMaxDepth = 64;
// Numbers past this are no sizes, times or angles of any real skeleton;
// clamping keeps float conversions and the pose maths finite.
const double kMaxMagnitude = 1e9;

// The message of a fatal read error; thrown by the readers and caught only in readSkeletonData,
// which copies it to *error.
struct Failure {
    std::string reason;
};

// Non-numeric and non-finite values take the fallback; others are clamped to plus or minus
// kMaxMagnitude, so 5e12 reads as 1e9.
float number(const Json::Value& v, float fallback) {
    if (!v.isNumeric()) return fallback;
    double d = v.asDouble();
    if (!std::isfinite(d)) return fallback;
    return (float)std::max(-kMaxMagnitude, std::min(kMaxMagnitude, d));
}

// A member of an object; null when missing or when obj is no object.
const Json::Value* child(const Json::Value& obj, const char* key) {
    if (!obj.isObject()) return nullptr;
    // The range form of find takes the key's length from strlen; the result points into obj and is
    // null when the key is absent.
    return obj.find(key, key + strlen(key));
}

float member(const Json::Value& obj, const char* key, float fallback) {
    const Json::Value* v = child(obj, key);
    return v ? number(*v, fallback) : fallback;
}

// A text member; empty when missing, null or not text.
std::string text(const Json::Value& obj, const char* key) {
    const Json::Value* v = child(obj, key);
    return v && v->isString() ? v->asString() : std::string();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "RRGGBBAA" (or "RRGGBB", opaque); white for anything else.
SkeletonColor color(const std::string& hex) {
    SkeletonColor c;
    // Any length other than 6 or 8 yields the default white.
    if (hex.size() != 8 && hex.size() != 6) return c;
    // Alpha starts at 1 and a six-digit text never overwrites it, so such a colour stays opaque.
    float channel[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
        // One bad digit anywhere makes the whole colour white rather than a partly read one.
        if (hi < 0 || lo < 0) return SkeletonColor();
        // Each pair of digits becomes one channel: "80" is 8*16+0 = 128, so 128/255, about 0.502.
        channel[i / 2] = (float)(hi * 16 + lo) / 255.f;
    }
    c.r = channel[0];
    c.g = channel[1];
    c.b = channel[2];
    c.a = channel[3];
    return c;
}

// No "curve" member, or a value of any unrecognised form (a list of three numbers, another
// string), leaves the curve linear.
SkeletonCurve curve(const Json::Value& key) {
    SkeletonCurve c;
    const Json::Value* v = child(key, "curve");
    if (!v) return c;
    if (v->isString() && v->asString() == "stepped") {
        c.kind = SkeletonCurve::kStepped;
    } else if (v->isArray() && v->size() == 4) {
        c.kind = SkeletonCurve::kBezier;
        c.cx1 = number((*v)[0], 0);
        c.cy1 = number((*v)[1], 0);
        c.cx2 = number((*v)[2], 1);
        c.cy2 = number((*v)[3], 1);
    } else if (v->isNumeric() && child(key, "c2")) {
        // Later editors spread the four numbers over curve, c2, c3, c4.
        c.kind = SkeletonCurve::kBezier;
        c.cx1 = number(*v, 0);
        c.cy1 = member(key, "c2", 0);
        c.cx2 = member(key, "c3", 1);
        c.cy2 = member(key, "c4", 1);
    }
    return c;
}

template <class Key>
void sortByTime(std::vector<Key>& keys) {
    // stable_sort keeps file order among keys of equal time, so bracket in the pose code, which
    // takes the last key at or before a time, uses the later one in the file.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Each entry of the list root[key] ("bones", "slots"): an object with a
// name, in file order. A missing or null list has no entries.
template <class Fn>
void forEachNamed(const Json::Value& root, const char* key, const char* what, Fn fn) {
    const Json::Value* list = child(root, key);
    // A missing or null list is not an error, but any other non-list value is fatal.
    if (!list || list->isNull()) return;
    if (!list->isArray()) throw Failure{"\"" + std::string(key) + "\" is not a list"};
    for (const Json::Value& entry : *list) {
        if (!entry.isObject()) throw Failure{"a " + std::string(what) + " is not an object"};
        std::string name = text(entry, "name");
        // An empty or missing name is fatal, because slots, skins and animations join on these
        // names.
        if (name.empty()) throw Failure{"a " + std::string(what) + " has no name"};
        fn(entry, name);
    }
}

void readBones(const Json::Value& root, float scale, SkeletonData& data) {
    forEachNamed(root, "bones", "bone", [&](const Json::Value& b, const std::string& name) {
        SkeletonBoneData bone;
        bone.name = name;
        std::string parent = text(b, "parent");
        if (!parent.empty()) {
            // Only bones pushed so far are searched, so a parent listed later, or a bone naming
            // itself, fails here; with duplicate names the first bone is used.
            bone.parent = data.findBone(parent);
            if (bone.parent < 0)
                throw Failure{"bone \"" + name + "\": parent \"" + parent + "\" is not a bone listed before it"};
        }
        // scale applies to length and position only; rotation and the scale factors stay as
        // written.
        bone.length = member(b, "length", 0) * scale;
        bone.x = member(b, "x", 0) * scale;
        bone.y = member(b, "y", 0) * scale;
        bone.rotation = member(b, "rotation", 0);
        bone.scaleX = member(b, "scaleX", 1);
        bone.scaleY = member(b, "scaleY", 1);
        data.bones.push_back(bone);
    });
}

void readSlots(const Json::Value& root, SkeletonData& data) {
    forEachNamed(root, "slots", "slot", [&](const Json::Value& s, const std::string& name) {
        SkeletonSlotData slot;
        slot.name = name;
        std::string bone = text(s, "bone");
        slot.bone = data.findBone(bone);
        // A missing bone name reads as empty and matches no bone, because empty bone names were
        // already refused.
        if (slot.bone < 0) throw Failure{"slot \"" + name + "\": no bone \"" + bone + "\""};
        // A "color" member that is not text reads as empty and gives white.
        if (child(s, "color")) slot.color = color(text(s, "color"));
        slot.attachment = text(s, "attachment");
        const Json::Value* additive = child(s, "additive");
        // Either a true "additive" flag or a "blend" of "additive" marks the slot additive.
        slot.additive = (additive && additive->isBool() && additive->asBool()) || text(s, "blend") == "additive";
        data.slots.push_back(slot);
    });
}

void readSkin(const std::string& name, const Json::Value& slots, float scale, SkeletonData& data,
              std::vector<std::string>* notes) {
    // Only a skin that is not an object is fatal; problems inside it are passed over.
    if (!slots.isObject()) throw Failure{"skin \"" + name + "\" is not an object"};
    SkeletonSkin skin;
    skin.name = name;
    for (auto s = slots.begin(); s != slots.end(); ++s) {
        const std::string slotName = s.name();
        int slot = data.findSlot(slotName);
        // An unknown slot is noted, not fatal, and its attachments are skipped.
        if (slot < 0) {
            if (notes) notes->push_back("skin \"" + name + "\" names no slot \"" + slotName + "\"");
            continue;
        }
        if (!s->isObject()) continue;
        for (auto a = s->begin(); a != s->end(); ++a) {
            if (!a->isObject()) continue;
            const std::string type = text(*a, "type");
            // A missing "type" counts as a region.
            if (!type.empty() && type != "region") continue;   // bounding boxes, meshes: not drawn here
            SkeletonRegionAttachment att;
            att.name = a.name();
            // The region name comes from "name", else "path", else the attachment's own key.
            att.region = text(*a, "name");
            if (att.region.empty()) att.region = text(*a, "path");
            if (att.region.empty()) att.region = att.name;
            att.x = member(*a, "x", 0) * scale;
            att.y = member(*a, "y", 0) * scale;
            att.rotation = member(*a, "rotation", 0);
            att.scaleX = member(*a, "scaleX", 1);
            att.scaleY = member(*a, "scaleY", 1);
            // Width and height default to 32 before scaling.
            att.width = member(*a, "width", 32) * scale;
            att.height = member(*a, "height", 32) * scale;
            // Attachments with the same slot and key replace one another, the later one kept.
            skin.attachments[{slot, att.name}] = att;
        }
    }
    // The index is taken before the push, so it is the new skin's; if several skins are named
    // "default", the last one read wins.
    if (name == "default") data.defaultSkin = (int)data.skins.size();
    data.skins.push_back(std::move(skin));
}

void readSkins(const Json::Value& root, float scale, SkeletonData& data, std::vector<std::string>* notes) {
    const Json::Value* skins = child(root, "skins");
    if (!skins || skins->isNull()) return;
    if (skins->isObject()) {
        for (auto it = skins->begin(); it != skins->end(); ++it) readSkin(it.name(), *it, scale, data, notes);
    } else if (skins->isArray()) {
        // Later editors write a list of {"name", "attachments"}.
        for (const Json::Value& s : *skins) {
            const Json::Value* attachments = child(s, "attachments");
            // A list entry without "attachments" (or one that is not an object) still adds a skin,
            // empty, and possibly with an empty name.
            readSkin(text(s, "name"), attachments ? *attachments : Json::Value(Json::objectValue), scale, data,
                     notes);
        }
    } else {
        throw Failure{"\"skins\" is neither an object nor a list"};
    }
}

// A list of keys; anything else reads as no keys.
const Json::Value& keyList(const Json::Value& v) {
    // A static empty list, so the reference returned stays valid after the call.
    static const Json::Value none(Json::arrayValue);
    return v.isArray() ? v : none;
}

// Negative times are clamped to 0, so no key lies before the start of its animation.
float keyTime(const Json::Value& k) { return std::max(0.f, member(k, "time", 0)); }

void addTimeline(SkeletonAnimationData& anim, SkeletonTimeline&& t) {
    // Timelines without keys are dropped, so the pose never brackets an empty list.
    if (t.keys.empty()) return;
    sortByTime(t.keys);
    // After sorting, the last key is the latest one, so duration becomes the latest key time
    // across all timelines.
    anim.duration = std::max(anim.duration, t.keys.back().time);
    anim.timelines.push_back(std::move(t));
}

void readBoneTimelines(const Json::Value& bones, float scale, const SkeletonData& data, SkeletonAnimationData& anim,
                       std::vector<std::string>* notes) {
    if (!bones.isObject()) return;
    for (auto b = bones.begin(); b != bones.end(); ++b) {
        int bone = data.findBone(b.name());
        if (bone < 0) {
            if (notes) notes->push_back("animation \"" + anim.name + "\" moves no bone \"" + b.name() + "\"");
            continue;
        }
        if (!b->isObject()) continue;
        for (auto tl = b->begin(); tl != b->end(); ++tl) {
            const std::string kind = tl.name();
            SkeletonTimeline t;
            t.target = bone;
            // Scale keys fall back to 1 for a missing x or y, which leaves that axis unchanged;
            // other kinds fall back to 0.
            float valueScale = 1, fallback = 0;
            if (kind == "rotate") {
                t.type = SkeletonTimeline::kRotate;
            } else if (kind == "translate") {
                t.type = SkeletonTimeline::kTranslate;
                valueScale = scale;
            } else if (kind == "scale") {
                t.type = SkeletonTimeline::kScale;
                fallback = 1;
            } else {
                continue;   // shear, flips and later kinds
            }
            for (const Json::Value& k : keyList(*tl)) {
                if (!k.isObject()) continue;
                SkeletonKey key;
                key.time = keyTime(k);
                key.curve = curve(k);
                if (t.type == SkeletonTimeline::kRotate) {
                    // Rotate keys take their value from "angle"; x and y are not read for them.
                    key.v[0] = member(k, "angle", 0);
                } else {
                    key.v[0] = member(k, "x", fallback) * valueScale;
                    key.v[1] = member(k, "y", fallback) * valueScale;
                }
                t.keys.push_back(key);
            }
            addTimeline(anim, std::move(t));
        }
    }
}

void readSlotTimelines(const Json::Value& slots, const SkeletonData& data, SkeletonAnimationData& anim,
                       std::vector<std::string>* notes) {
    if (!slots.isObject()) return;
    for (auto s = slots.begin(); s != slots.end(); ++s) {
        int slot = data.findSlot(s.name());
        if (slot < 0) {
            if (notes) notes->push_back("animation \"" + anim.name + "\" changes no slot \"" + s.name() + "\"");
            continue;
        }
        if (!s->isObject()) continue;
        // A "color" member that is not a list yields no keys, and addTimeline then drops the
        // timeline.
        if (const Json::Value* list = child(*s, "color")) {
            SkeletonTimeline t;
            t.type = SkeletonTimeline::kColor;
            t.target = slot;
            for (const Json::Value& k : keyList(*list)) {
                if (!k.isObject()) continue;
                SkeletonKey key;
                key.time = keyTime(k);
                key.curve = curve(k);
                // A key without colour text is white.
                SkeletonColor c = color(text(k, "color"));
                key.v[0] = c.r;
                key.v[1] = c.g;
                key.v[2] = c.b;
                key.v[3] = c.a;
                t.keys.push_back(key);
            }
            addTimeline(anim, std::move(t));
        }
        if (const Json::Value* list = child(*s, "attachment")) {
            SkeletonAttachmentTimeline t;
            t.slot = slot;
            for (const Json::Value& k : keyList(*list)) {
                if (!k.isObject()) continue;
                // A key with no name reads as empty, which hides the slot from that key on.
                t.keys.push_back(SkeletonAttachmentKey{keyTime(k), text(k, "name")});
            }
            // Only the attachment timeline is left out here; the colour timeline read above is
            // already stored.
            if (t.keys.empty()) continue;
            sortByTime(t.keys);
            anim.duration = std::max(anim.duration, t.keys.back().time);
            anim.attachmentTimelines.push_back(std::move(t));
        }
    }
}

void readAnimations(const Json::Value& root, float scale, SkeletonData& data, std::vector<std::string>* notes) {
    const Json::Value* animations = child(root, "animations");
    // Animations given in any form other than an object are passed over without a note.
    if (!animations || !animations->isObject()) return;
    for (auto a = animations->begin(); a != animations->end(); ++a) {
        SkeletonAnimationData anim;
        anim.name = a.name();
        // An animation with neither bones nor slots is still stored, with duration 0.
        if (const Json::Value* bones = child(*a, "bones")) readBoneTimelines(*bones, scale, data, anim, notes);
        if (const Json::Value* slots = child(*a, "slots")) readSlotTimelines(*slots, data, anim, notes);
        data.animations.push_back(std::move(anim));
    }
}

// Members of v when it is an object or a list; 0 otherwise.
unsigned countOf(const Json::Value* v) { return v && (v->isObject() || v->isArray()) ? v->size() : 0; }

// The slot entries and attachments of all skins (either spelling of
// "skins"), counted without joining anything.
unsigned skinEntries(const Json::Value& root) {
    const Json::Value* skins = child(root, "skins");
    if (!countOf(skins)) return 0;
    unsigned n = 0;
    // For an object, each member is one skin's slot map; for a list, each entry holds it under
    // "attachments".
    for (const Json::Value& skin : *skins) {
        const Json::Value* slots = skins->isObject() ? &skin : child(skin, "attachments");
        if (!slots || !slots->isObject()) continue;
        // Each slot entry counts 1 plus its attachments: two slots of 3 and 1 attachments make 6.
        for (const Json::Value& slot : *slots) n += 1 + countOf(&slot);
        // Counting stops once the total is over the bound, since checkBound will refuse it anyway.
        if (n > kSkeletonMaxSkinEntries) break;
    }
    return n;
}

// The bones and slots all animations name, and their timelines.
unsigned timelineEntries(const Json::Value& root) {
    const Json::Value* animations = child(root, "animations");
    if (!animations || !animations->isObject()) return 0;
    unsigned n = 0;
    for (const Json::Value& animation : *animations) {
        for (const char* key : {"bones", "slots"}) {
            const Json::Value* targets = child(animation, key);
            if (!targets || !targets->isObject()) continue;
            // Each named bone or slot counts 1 plus its timelines, the same way skin entries are
            // counted.
            for (const Json::Value& target : *targets) n += 1 + countOf(&target);
        }
        if (n > kSkeletonMaxTimelines) break;
    }
    return n;
}

// Builds a message such as "1200 bones, more than the 1000 a skeleton may have".
void checkBound(unsigned count, unsigned limit, const char* what) {
    if (count > limit)
        throw Failure{std::to_string(count) + " " + what + ", more than the " + std::to_string(limit) +
                      " a skeleton may have"};
}

// Runs on the raw tree before any name is looked up, so an oversized file is refused before the
// lookups, whose cost grows with the product of the counts.
void checkBounds(const Json::Value& root) {
    checkBound(countOf(child(root, "bones")), kSkeletonMaxBones, "bones");
    checkBound(countOf(child(root, "slots")), kSkeletonMaxSlots, "slots");
    checkBound(skinEntries(root), kSkeletonMaxSkinEntries, "skin slots and attachments");
    checkBound(timelineEntries(root), kSkeletonMaxTimelines, "animated bones, slots and timelines");
}

bool parseJson(const char* text, size_t size, Json::Value* root, std::string* error) {
    // A UTF-8 byte-order mark some editors write is not part of the JSON text.
    if (size >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        size -= 3;
    }
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    // After the strict settings, duplicate keys are accepted again and nesting is capped at
    // kMaxDepth.
    builder["rejectDupKeys"] = false;
    builder["stackLimit"] = kMaxDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    bool ok = false;
    try {
        ok = reader->parse(text, text + size, root, &errors);
    } catch (const std::exception& e) {   // the reader throws past its depth limit
        errors = e.what();
    }
    if (!ok) {
        // jsoncpp's first message line: "* Line 3, Column 5".
        std::string first = errors.substr(0, errors.find('\n'));
        if (first.rfind("* ", 0) == 0) first.erase(0, 2);
        size_t second = errors.find('\n');
        if (second != std::string::npos) {
            std::string detail = errors.substr(second + 1);
            detail = detail.substr(0, detail.find('\n'));
            size_t start = detail.find_first_not_of(' ');
            if (start != std::string::npos) first += ": " + detail.substr(start);
        }
        *error = "not JSON (" + first + ")";
        return false;
    }
    // Valid JSON whose top level is a list, number or string is refused here.
    if (!root->isObject()) {
        *error = "not a skeleton (the top level is not an object)";
        return false;
    }
    return true;
}

}  // namespace

// Null when this skin has no attachment under that key for the slot.
const SkeletonRegionAttachment* SkeletonSkin::find(int slot, const std::string& name) const {
    auto it = attachments.find({slot, name});
    return it == attachments.end() ? nullptr : &it->second;
}

float SkeletonCurve::apply(float percent) const {
    // Shares outside 0..1 are clamped first, so every curve starts at 0 and ends at 1.
    percent = std::max(0.f, std::min(1.f, percent));
    switch (kind) {
    case kLinear:
        return percent;
    case kStepped:
        // Stepped always answers 0, so the value holds at the earlier key until the next key's
        // time.
        return 0;
    case kBezier:
        break;
    }
    // x(t) and y(t) of the cubic from (0,0) to (1,1); find t where
    // x(t) = percent by bisection (x rises with t for control points
    // inside 0..1, as the editor keeps them), then answer y(t).
    auto bez = [](float c1, float c2, float t) {
        float u = 1 - t;
        return 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t;
    };
    float lo = 0, hi = 1, t = percent;
    // Each step halves the range of t; after 32 steps it is narrower than float precision, so the
    // starting t never matters.
    for (int i = 0; i < 32; ++i) {
        t = (lo + hi) / 2;
        if (bez(cx1, cx2, t) < percent)
            lo = t;
        else
            hi = t;
    }
    return bez(cy1, cy2, t);
}

// A linear search; the first bone of a name wins and -1 means none, the same for slots and skins
// below.
int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return (int)i;
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return (int)i;
    return -1;
}

int SkeletonData::findSkin(const std::string& name) const {
    for (size_t i = 0; i < skins.size(); ++i)
        if (skins[i].name == name) return (int)i;
    return -1;
}

// Null when no animation has that name; with duplicate names the first is found.
const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& name) const {
    for (const SkeletonAnimationData& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

bool readSkeletonData(const char* text, size_t size, float scale, SkeletonData* out, std::string* error,
                      std::vector<std::string>* notes) {
    *out = SkeletonData();
    error->clear();
    if (!text) {
        *error = "no text";
        return false;
    }
    // A non-finite scale is read as 1, so scaled values stay finite.
    if (!std::isfinite(scale)) scale = 1;
    Json::Value root;
    if (!parseJson(text, size, &root, error)) return false;
    SkeletonData data;
    try {
        // The order matters: slots find bones, and skins and animations find slots and bones, each
        // already in data.
        checkBounds(root);
        readBones(root, scale, data);
        readSlots(root, data);
        readSkins(root, scale, data, notes);
        readAnimations(root, scale, data, notes);
    } catch (const Failure& f) {
        *error = f.reason;
        return false;
    }
    *out = std::move(data);
    return true;
}

NS_CC_END
