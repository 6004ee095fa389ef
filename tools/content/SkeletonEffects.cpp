// The skeleton buff effects: for every buff activator that the effect
// table names, "animation/effect/spines/skills/<name>/skill.json" with
// "skill.atlas" and its page "skill.png", in the JSON skeleton and text
// atlas formats the engine's skeleton player reads. One animation,
// "animation", 1.5 s: a soft glow swells and fades, a gold ring grows and
// fades, and six shards fly out from a spinning hub and vanish.
#include <json/writer.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>

#include "Art.h"
#include "Generators.h"
#include "Tables.h"

namespace content {

namespace {

const float kDuration = 1.5f;
const int kShards = 6;

// Buff activator names of the effect table (cells 27 and 30).
std::set<std::string> buffActivators(Studio& s) {
    std::set<std::string> names;
    const Table fx = readTable(s.dataDir + "/fightEffect.dat", 1);
    for (const Row& row : fx.rows)
        for (size_t at : {27u, 30u})
            if (at < row.size() && !row[at].empty() && row[at] != "NA") names.insert(row[at]);
    return names;
}

// The page, 256 x 128, with 2 blank pixels around every region so that
// filtering at a region's edge picks up nothing of its neighbours: "ring"
// 64 x 64 at (2,2); "glow" 64 x 64 at (68,2); "shard" (16 wide, 40 tall,
// point up) stored a quarter turn counter-clockwise, 40 x 16, at (2,68).
// The pictures are white or pale: the slots give them their colours.
Canvas page() {
    Canvas c(256, 128);
    c.ring(34, 34, 26, 6, Rgba(255, 255, 255));
    c.ring(34, 34, 19, 2, Rgba(255, 255, 255, 160));
    c.paint(68, 2, 132, 66, Rgba(255, 255, 255), [](float x, float y) {
        const float d = std::hypot(x - 100, y - 34) / 31;
        return d >= 1 ? 0.f : (1 - d) * (1 - d);
    });
    // The shard upright is the diamond (8,0) (16,14) (8,40) (0,14); turned
    // counter-clockwise its point faces left: (x, y) -> (y, 16 - x).
    auto turned = [](float x, float y) { return Pt{2 + y, 68 + 16 - x}; };
    c.polygon({turned(8, 0), turned(16, 14), turned(8, 40), turned(0, 14)}, Rgba(255, 255, 255));
    c.polygon({turned(8, 4), turned(12, 14), turned(8, 30), turned(5, 14)}, Rgba(200, 240, 255));
    return c;
}

const char* kAtlas =
    "\nskill.png\n"
    "size: 256,128\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "ring\n  rotate: false\n  xy: 2, 2\n  size: 64, 64\n  orig: 64, 64\n  offset: 0, 0\n  index: -1\n"
    "glow\n  rotate: false\n  xy: 68, 2\n  size: 64, 64\n  orig: 64, 64\n  offset: 0, 0\n  index: -1\n"
    "shard\n  rotate: true\n  xy: 2, 68\n  size: 16, 40\n  orig: 16, 40\n  offset: 0, 0\n  index: -1\n";

Json::Value key(float time) {
    Json::Value k;
    k["time"] = time;
    return k;
}

Json::Value xyKey(float time, float x, float y) {
    Json::Value k = key(time);
    k["x"] = x;
    k["y"] = y;
    return k;
}

Json::Value angleKey(float time, float angle) {
    Json::Value k = key(time);
    k["angle"] = angle;
    return k;
}

Json::Value colourKey(float time, const char* colour) {
    Json::Value k = key(time);
    k["color"] = colour;
    return k;
}

Json::Value bezier(Json::Value k, float cx1, float cy1, float cx2, float cy2) {
    Json::Value curve(Json::arrayValue);
    for (float v : {cx1, cy1, cx2, cy2}) curve.append(v);
    k["curve"] = curve;
    return k;
}

Json::Value bone(const std::string& name, const char* parent, float x, float y, float rotation) {
    Json::Value b;
    b["name"] = name;
    if (parent) b["parent"] = parent;
    if (x != 0) b["x"] = x;
    if (y != 0) b["y"] = y;
    if (rotation != 0) b["rotation"] = rotation;
    return b;
}

Json::Value slot(const std::string& name, const std::string& boneName, const char* colour, const char* attachment,
                 bool additive = false) {
    Json::Value s;
    s["name"] = name;
    s["bone"] = boneName;
    s["color"] = colour;
    if (attachment) s["attachment"] = attachment;
    if (additive) s["additive"] = true;
    return s;
}

Json::Value region(float width, float height, float rotation = 0) {
    Json::Value a;
    a["width"] = width;
    a["height"] = height;
    if (rotation != 0) a["rotation"] = rotation;
    return a;
}

std::string shardName(int i) { return "shard" + std::to_string(i + 1); }
// The way shard i points from the hub, degrees.
float shardAngle(int i) { return 90.f + 360.f * i / kShards; }

Json::Value skeleton() {
    Json::Value root;
    root["skeleton"]["hash"] = "sample";
    root["skeleton"]["width"] = 200;
    root["skeleton"]["height"] = 200;

    Json::Value& bones = root["bones"];
    bones.append(bone("root", nullptr, 0, 0, 0));
    bones.append(bone("ring", "root", 0, 0, 0));
    bones.append(bone("hub", "root", 0, 0, 0));
    for (int i = 0; i < kShards; ++i)
        bones.append(bone(shardName(i), "hub", 0, 0, shardAngle(i)));

    Json::Value& slots = root["slots"];
    slots.append(slot("glow", "root", "fff0a000", "glow", true));
    slots.append(slot("ring", "ring", "ffd040ff", "ring"));
    for (int i = 0; i < kShards; ++i) slots.append(slot(shardName(i), shardName(i), i % 2 ? "60e0ffff" : "a0ffd0ff", nullptr));

    Json::Value& skin = root["skins"]["default"];
    skin["glow"]["glow"] = region(180, 180);
    skin["ring"]["ring"] = region(120, 120);
    // A shard's bone points outward along its x: the upright picture is
    // turned so its point leads.
    for (int i = 0; i < kShards; ++i) skin[shardName(i)]["shard"] = region(16, 40, -90);

    Json::Value anim;
    Json::Value& ringBone = anim["bones"]["ring"];
    ringBone["scale"].append(bezier(xyKey(0, 0.2f, 0.2f), 0.2f, 0.8f, 0.4f, 1));
    ringBone["scale"].append(xyKey(kDuration, 1.6f, 1.6f));
    ringBone["rotate"].append(angleKey(0, 0));
    ringBone["rotate"].append(angleKey(kDuration, -120));
    // A whole turn in quarter steps: keys take the shorter way round.
    Json::Value& hub = anim["bones"]["hub"];
    for (int q = 0; q <= 4; ++q) hub["rotate"].append(angleKey(kDuration * q / 4, 90.f * q));
    // Each shard flies out along the way its bone points.
    for (int i = 0; i < kShards; ++i) {
        const float a = shardAngle(i) * float(M_PI) / 180;
        Json::Value& t = anim["bones"][shardName(i)]["translate"];
        t.append(bezier(xyKey(0.15f, 10 * std::cos(a), 10 * std::sin(a)), 0.1f, 0.6f, 0.5f, 1));
        t.append(xyKey(kDuration, 95 * std::cos(a), 95 * std::sin(a)));
    }
    Json::Value& glow = anim["slots"]["glow"]["color"];
    glow.append(colourKey(0, "fff0a000"));
    glow.append(colourKey(0.25f, "fff0a0c0"));
    glow.append(colourKey(kDuration, "fff0a000"));
    Json::Value& ring = anim["slots"]["ring"]["color"];
    ring.append(colourKey(0, "ffd040ff"));
    ring.append(colourKey(0.6f, "ffd040ff"));
    ring.append(colourKey(kDuration, "ffd04000"));
    for (int i = 0; i < kShards; ++i) {
        Json::Value& att = anim["slots"][shardName(i)]["attachment"];
        Json::Value show = key(0.15f), hide = key(1.4f);
        show["name"] = "shard";
        hide["name"] = Json::Value::null;
        att.append(show);
        att.append(hide);
    }
    root["animations"]["animation"] = anim;
    return root;
}

std::string write(const Json::Value& v) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    builder["precision"] = 4;
    builder["precisionType"] = "decimal";
    return Json::writeString(builder, v) + "\n";
}

}  // namespace

void drawSkeletonEffects(Studio& s) {
    const Canvas picture = page();
    const std::string json = write(skeleton());
    for (const std::string& name : buffActivators(s)) {
        const std::string base = "animation/effect/spines/skills/" + name + "/";
        s.out.png(base + "skill.png", picture);
        s.out.text(base + "skill.atlas", kAtlas);
        s.out.text(base + "skill.json", json);
    }
}

}  // namespace content
