// The skeleton and atlas readers: what real exports carry besides what is
// drawn, defaults, scale, and the texts that are no skeleton or atlas.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SkeletonAtlas.h"
#include "SkeletonData.h"

USING_NS_CC;

namespace {

// Passes the string's bytes and length straight to readSkeletonData; scale defaults to 1, and
// notes are gathered only when a vector is given.
bool readJson(const std::string& text, SkeletonData* data, std::string* error, float scale = 1,
              std::vector<std::string>* notes = nullptr) {
    return readSkeletonData(text.data(), text.size(), scale, data, error, notes);
}

// What an export of that editor line holds besides bones, slots, region
// attachments and the four timeline kinds.
const char* kExportWithExtras = R"({
  "skeleton": { "hash": "Xk2mQ7", "width": 310.5, "height": 412, "images": "./images/" },
  "bones": [
    { "name": "root" },
    { "name": "hip", "parent": "root", "y": 100, "inheritScale": false },
    { "name": "head", "parent": "hip", "length": 40.5, "x": 2, "y": 60, "rotation": 88.2, "scaleX": 1.2 }
  ],
  "slots": [
    { "name": "body", "bone": "hip", "attachment": "body" },
    { "name": "head", "bone": "head", "color": "ff800080", "attachment": "head", "additive": true },
    { "name": "hitbox", "bone": "hip", "attachment": "box" },
    { "name": "empty", "bone": "root" }
  ],
  "skins": {
    "default": {
      "body": { "body": { "x": 1, "y": 2, "rotation": -90, "width": 60, "height": 80 } },
      "head": { "head": { "type": "region", "name": "parts/head", "width": 40, "height": 40 },
                "head2": { "type": "regionsequence", "width": 40, "height": 40 } },
      "hitbox": { "box": { "type": "boundingbox", "vertices": [ 0, 0, 10, 0, 10, 10 ] },
                  "mesh": { "type": "mesh", "uvs": [], "triangles": [], "vertices": [], "hull": 0 } }
    }
  },
  "events": { "hit": { "int": 1, "float": 0.5, "string": "x" } },
  "animations": {
    "walk": {
      "bones": {
        "head": {
          "rotate": [ { "time": 0, "angle": 0, "curve": "linear" }, { "time": 0.5, "angle": 10 } ],
          "flipX": [ { "time": 0, "x": true } ]
        }
      },
      "slots": {
        "head": {
          "attachment": [ { "time": 0.2, "name": null }, { "time": 0.6, "name": "head" } ],
          "color": [ { "time": 0, "color": "ffffffff" }, { "time": 0.8, "color": "ff0000ff" } ]
        }
      },
      "events": [ { "time": 0.3, "name": "hit", "int": 2 } ],
      "draworder": [ { "time": 0.1, "offsets": [ { "slot": "head", "offset": -1 } ] } ],
      "drawOrder": [ { "time": 0.1 } ],
      "ffd": { "default": { "hitbox": { "mesh": [ { "time": 0 } ] } } }
    },
    "empty": {}
  }
})";

}  // namespace

// A text full of fields the reader does not keep must still read, keeping only bones, slots,
// region attachments and the kept timeline kinds.
TEST(SkeletonReader, RealExportExtrasArePassedOverAndDefaultsApply) {
    SkeletonData data;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(readJson(kExportWithExtras, &data, &error, 1, &notes)) << error;
    // Unlike names that join nothing (see the sorting test below), passed-over fields such as
    // hash, events, flipX, draworder and ffd add no note.
    EXPECT_TRUE(notes.empty()) << notes[0];

    ASSERT_EQ(data.bones.size(), 3u);
    // A bone with no "parent" gets -1. A named parent becomes that bone's index in the list:
    // "head" names "hip", which is index 1.
    EXPECT_EQ(data.bones[0].parent, -1);
    EXPECT_FLOAT_EQ(data.bones[0].length, 0);   // missing fields: their defaults
    EXPECT_FLOAT_EQ(data.bones[1].scaleX, 1);
    EXPECT_FLOAT_EQ(data.bones[2].length, 40.5f);
    EXPECT_EQ(data.bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data.bones[2].rotation, 88.2f);

    ASSERT_EQ(data.slots.size(), 4u);
    // Slot 0 gives no "color", so every channel is 1; only r and a are checked here.
    EXPECT_FLOAT_EQ(data.slots[0].color.r, 1);   // no colour: white
    EXPECT_FLOAT_EQ(data.slots[0].color.a, 1);
    // "ff800080" is read as RRGGBBAA bytes, so the green byte 0x80 gives 128 / 255 and the alpha
    // byte does the same.
    EXPECT_NEAR(data.slots[1].color.g, 128 / 255.f, 1e-6);   // RRGGBBAA
    EXPECT_NEAR(data.slots[1].color.a, 128 / 255.f, 1e-6);
    EXPECT_TRUE(data.slots[1].additive);
    // A slot with no "attachment" key gets an empty name, not an error.
    EXPECT_EQ(data.slots[3].attachment, "");

    // Only region attachments (typed or not) are kept; their region is
    // "name" when given, else the key.
    ASSERT_EQ(data.defaultSkin, 0);
    // find takes a slot index in the order the slots are listed (body 0, head 1, hitbox 2) and an
    // attachment key. The two kept entries are body/body and head/head; head2, box and mesh are
    // not region attachments.
    const SkeletonSkin& skin = data.skins[0];
    EXPECT_EQ(skin.attachments.size(), 2u);
    ASSERT_NE(skin.find(1, "head"), nullptr);
    EXPECT_EQ(skin.find(1, "head")->region, "parts/head");
    EXPECT_EQ(skin.find(0, "body")->region, "body");
    EXPECT_FLOAT_EQ(skin.find(0, "body")->rotation, -90);
    // An attachment with no scale reads as scale 1.
    EXPECT_FLOAT_EQ(skin.find(1, "head")->scaleX, 1);
    EXPECT_EQ(skin.find(2, "box"), nullptr);

    const SkeletonAnimationData* walk = data.findAnimation("walk");
    ASSERT_NE(walk, nullptr);
    // The duration is the latest key time over what was kept. The colour key at 0.8 beats the
    // attachment key at 0.6 and the rotate key at 0.5.
    EXPECT_FLOAT_EQ(walk->duration, 0.8f);
    // Attachment keys live in their own list, attachmentTimelines, so only rotate and colour count
    // here.
    ASSERT_EQ(walk->timelines.size(), 2u);   // head rotate, head colour; flipX passed over
    EXPECT_EQ(walk->timelines[0].keys[0].curve.kind, SkeletonCurve::kLinear);
    ASSERT_EQ(walk->attachmentTimelines.size(), 1u);
    // The 0.2 key comes first, and its JSON null is stored as an empty name.
    EXPECT_EQ(walk->attachmentTimelines[0].keys[0].name, "");   // null clears
    EXPECT_EQ(walk->attachmentTimelines[0].keys[1].name, "head");
    // An animation with no timelines still exists and lasts 0.
    ASSERT_NE(data.findAnimation("empty"), nullptr);
    EXPECT_FLOAT_EQ(data.findAnimation("empty")->duration, 0);
}

// With scale 0.5, positions, lengths and sizes halve, while rotations, scale factors and key times
// stay as written.
TEST(SkeletonReader, ScaleMultipliesLengthsAndPositionsOnly) {
    const std::string text = R"({
      "bones": [ { "name": "root", "x": 3, "y": 4, "length": 5, "rotation": 30, "scaleX": 2 } ],
      "slots": [ { "name": "s", "bone": "root", "attachment": "a" } ],
      "skins": { "default": { "s": { "a": { "x": 1, "y": 2, "width": 10, "height": 20, "rotation": 45 } } } },
      "animations": { "go": { "bones": { "root": {
        "translate": [ { "time": 0, "x": 6, "y": 7 } ],
        "rotate": [ { "time": 0, "angle": 9 } ],
        "scale": [ { "time": 0, "x": 3, "y": 3 } ] } } } }
    })";
    SkeletonData data;
    std::string error;
    ASSERT_TRUE(readJson(text, &data, &error, 0.5f)) << error;
    const SkeletonBoneData& b = data.bones[0];
    // x 3 becomes 1.5, y 4 becomes 2 and length 5 becomes 2.5. Rotation 30 and scaleX 2 are
    // unchanged.
    EXPECT_FLOAT_EQ(b.x, 1.5f);
    EXPECT_FLOAT_EQ(b.y, 2);
    EXPECT_FLOAT_EQ(b.length, 2.5f);
    EXPECT_FLOAT_EQ(b.rotation, 30);
    EXPECT_FLOAT_EQ(b.scaleX, 2);
    const SkeletonRegionAttachment* a = data.skins[0].find(0, "a");
    ASSERT_NE(a, nullptr);
    // The attachment's x 1 becomes 0.5 and its 10 x 20 size becomes 5 x 10; its rotation of 45 is
    // not scaled.
    EXPECT_FLOAT_EQ(a->x, 0.5f);
    EXPECT_FLOAT_EQ(a->width, 5);
    EXPECT_FLOAT_EQ(a->height, 10);
    EXPECT_FLOAT_EQ(a->rotation, 45);
    // The loop covers all three timelines. The translate key's x 6 halves to 3, the scale key's x
    // stays 3, and the rotate angle stays 9.
    for (const SkeletonTimeline& t : data.findAnimation("go")->timelines) {
        const float* v = t.keys[0].v;
        const float expected = t.type == SkeletonTimeline::kRotate ? 9.f : 3.f;
        EXPECT_FLOAT_EQ(v[0], expected) << t.type;
    }
}

// Keys are sorted by time, and each name that joins nothing is skipped and noted instead of
// refusing the text.
TEST(SkeletonReader, KeysAreSortedAndNamesThatJoinNothingAreNoted) {
    const std::string text = R"({
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "s", "bone": "root" } ],
      "skins": { "default": { "ghost": { "a": {} } } },
      "animations": { "go": {
        "bones": { "root": { "rotate": [ { "time": 1, "angle": 10 }, { "time": 0.5, "angle": 5 } ] },
                   "nobody": { "rotate": [ { "time": 2, "angle": 1 } ] } },
        "slots": { "nothing": { "color": [ { "time": 3, "color": "ffffffff" } ] } } } }
    })";
    SkeletonData data;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(readJson(text, &data, &error, 1, &notes)) << error;
    const SkeletonAnimationData* go = data.findAnimation("go");
    // Only root's rotate survives; the timelines for "nobody" and "nothing" are dropped.
    ASSERT_EQ(go->timelines.size(), 1u);
    // The keys were written as 1 then 0.5; after reading, 0.5 comes first.
    EXPECT_FLOAT_EQ(go->timelines[0].keys[0].time, 0.5f);
    EXPECT_FLOAT_EQ(go->duration, 1);   // the skipped timelines add no time
    // One note each for the skin slot "ghost", the bone "nobody" and the slot "nothing". The skin
    // note comes first.
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_NE(notes[0].find("ghost"), std::string::npos);
}

TEST(SkeletonReader, TextsThatAreNoSkeletonAreRefusedWithTheReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // A parent has to appear before the bone that names it: "a" names "b", which is listed after
    // it, so the text is refused. The last case nests 100 lists.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"bones\": [", "not JSON"},
        {"{\"bones\": []} trailing", "not JSON"},
        {"{\"bones\": [], }", "not JSON"},
        {"[1, 2]", "top level is not an object"},
        {"{\"bones\": {}}", "\"bones\" is not a list"},
        {"{\"bones\": [ 3 ]}", "a bone is not an object"},
        {"{\"bones\": [ {\"x\": 1} ]}", "a bone has no name"},
        {"{\"bones\": [ {\"name\": \"a\", \"parent\": \"b\"}, {\"name\": \"b\"} ]}", "parent \"b\""},
        {"{\"bones\": [ {\"name\": \"a\"} ], \"slots\": [ {\"name\": \"s\", \"bone\": \"z\"} ]}", "no bone \"z\""},
        {"{\"bones\": [ {\"name\": \"a\"} ], \"skins\": 4}", "\"skins\""},
        {"{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}", "not JSON"},   // too deep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SkeletonData data;
        data.bones.resize(1);   // a failed read leaves nothing behind
        std::string error;
        EXPECT_FALSE(readJson(c.text, &data, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(data.empty());
    }
    // A UTF-8 byte-order mark before the text is fine.
    SkeletonData data;
    std::string error;
    EXPECT_TRUE(readJson("\xEF\xBB\xBF{\"bones\": [ {\"name\": \"a\"} ]}", &data, &error)) << error;
}

// Texts at each bound read; one more of the kind is refused before any
// joining by name, with the count and the bound in the reason.
TEST(SkeletonReader, CountsPastTheBoundsAreRefused) {
    // Builds a chain of n bones, each parented to the one before, so each parent precedes its
    // child and the join by name would succeed.
    auto chain = [](unsigned bones) {
        std::string text = "{\"bones\": [{\"name\": \"b0\"}";
        for (unsigned i = 1; i < bones; ++i)
            text += ", {\"name\": \"b" + std::to_string(i) + "\", \"parent\": \"b" + std::to_string(i - 1) + "\"}";
        return text + "]}";
    };
    // Builds n slots, all on the single bone "b".
    auto slots = [](unsigned n) {
        std::string text = "{\"bones\": [{\"name\": \"b\"}], \"slots\": [";
        for (unsigned i = 0; i < n; ++i)
            text += std::string(i ? ", " : "") + "{\"name\": \"s" + std::to_string(i) + "\", \"bone\": \"b\"}";
        return text + "]}";
    };
    // One slot entry and n - 1 attachments.
    auto skin = [](unsigned n) {
        std::string text = "{\"bones\": [{\"name\": \"b\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"b\"}], "
                           "\"skins\": {\"default\": {\"s\": {";
        // Attachments are numbered from 1, because the slot entry "s" is counted as the first of
        // the n entries.
        for (unsigned i = 1; i < n; ++i) text += std::string(i > 1 ? ", " : "") + "\"a" + std::to_string(i) + "\": {}";
        return text + "}}}}";
    };
    // Animations of one bone and one timeline each: two entries apiece.
    auto timelines = [](unsigned n) {
        // Because n / 2 rounds down, the past case adds 2 rather than 1. An even bound plus 1
        // would give the same number of animations.
        std::string text = "{\"bones\": [{\"name\": \"b\"}], \"animations\": {";
        for (unsigned i = 0; i < n / 2; ++i)
            text += std::string(i ? ", " : "") + "\"m" + std::to_string(i) +
                    "\": {\"bones\": {\"b\": {\"rotate\": [{\"time\": 0, \"angle\": 1}]}}}";
        return text + "}}";
    };
    // Each case pairs a text exactly at a bound, which must read, with a text one kind past it.
    // The expected reason quotes the past text's count.
    const struct {
        std::string within, past;
        const char* reason;
    } cases[] = {
        {chain(kSkeletonMaxBones), chain(kSkeletonMaxBones + 1), "1001 bones, more than the 1000"},
        {slots(kSkeletonMaxSlots), slots(kSkeletonMaxSlots + 1), "1001 slots, more than the 1000"},
        {skin(kSkeletonMaxSkinEntries), skin(kSkeletonMaxSkinEntries + 1), "10001 skin slots and attachments"},
        {timelines(kSkeletonMaxTimelines), timelines(kSkeletonMaxTimelines + 2), "10002 animated bones"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        SkeletonData data;
        std::string error;
        EXPECT_TRUE(readJson(c.within, &data, &error)) << error;
        // data still holds what the within read produced, so the later empty() check shows that a
        // refused read clears earlier contents too.
        EXPECT_FALSE(readJson(c.past, &data, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(data.empty());
    }

    // pages has kSkeletonAtlasMaxPages pages with one region each, and each page ends with a blank
    // line. regions has a single page "p" with kSkeletonAtlasMaxRegions regions.
    std::string pages, regions = "p\n";
    const std::string region = "\n  xy: 0, 0\n  size: 1, 1\n";
    for (unsigned i = 0; i < kSkeletonAtlasMaxPages; ++i) pages += "p" + std::to_string(i) + "\nr" + region + "\n";
    for (unsigned i = 0; i < kSkeletonAtlasMaxRegions; ++i) regions += "r" + std::to_string(i) + region;
    // Because pages ends on a blank line, "extra" starts one more page. regions has no blank line,
    // so "extra" becomes one more region on page p.
    const struct {
        std::string within, past;
        const char* reason;
    } atlases[] = {
        {pages, pages + "extra\nr" + region, "more than 64 pages"},
        {regions, regions + "extra" + region, "more than 10000 regions"},
    };
    for (const auto& c : atlases) {
        SCOPED_TRACE(c.reason);
        SkeletonAtlas atlas;
        std::string error;
        EXPECT_TRUE(readSkeletonAtlas(c.within.data(), c.within.size(), &atlas, &error)) << error;
        EXPECT_FALSE(readSkeletonAtlas(c.past.data(), c.past.size(), &atlas, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(atlas.pages.empty() && atlas.regions.empty());
    }
}

// A two-page export: pages are separated by a blank line, the second page uses CRLF line endings,
// and "spark" carries split and pad lines that are accepted.
TEST(SkeletonAtlasReader, PagesAndRegionsOfAnExport) {
    const std::string text =
        "\n"
        "fx.png\n"
        "size: 256,128\n"
        "format: RGBA8888\n"
        "filter: MipMapLinearLinear,Linear\n"
        "repeat: xy\n"
        "ring\n"
        "  rotate: true\n"
        "  xy: 2, 40\n"
        "  size: 60, 30\n"
        "  orig: 64, 32\n"
        "  offset: 3, 1\n"
        "  index: -1\n"
        "spark\n"
        "  rotate: false\n"
        "  xy: 70, 2\n"
        "  size: 20, 20\n"
        "  split: 1, 1, 1, 1\n"
        "  pad: 0, 0, 0, 0\n"
        "  orig: 20, 20\n"
        "  offset: 0, 0\n"
        "  index: 3\n"
        "\n"
        "fx2.png\r\n"
        "format: RGBA8888\r\n"
        "filter: Nearest,Nearest\r\n"
        "repeat: none\r\n"
        "dot\r\n"
        "  xy: 0, 0\r\n"
        "  size: 4, 4\r\n";
    SkeletonAtlas atlas;
    std::string error;
    ASSERT_TRUE(readSkeletonAtlas(text.data(), text.size(), &atlas, &error)) << error;
    ASSERT_EQ(atlas.pages.size(), 2u);
    EXPECT_EQ(atlas.pages[0].name, "fx.png");
    EXPECT_EQ(atlas.pages[0].width, 256);
    EXPECT_EQ(atlas.pages[0].height, 128);
    // The filter line "min,mag" is split at the comma into two strings.
    EXPECT_EQ(atlas.pages[0].minFilter, "MipMapLinearLinear");
    EXPECT_EQ(atlas.pages[0].magFilter, "Linear");
    // "repeat: xy" sets both axes; the second page's "none" sets neither.
    EXPECT_TRUE(atlas.pages[0].repeatX && atlas.pages[0].repeatY);
    EXPECT_EQ(atlas.pages[1].name, "fx2.png");
    EXPECT_EQ(atlas.pages[1].width, 0);   // no size line: the picture's own size applies
    EXPECT_EQ(atlas.pages[1].minFilter, "Nearest");
    EXPECT_FALSE(atlas.pages[1].repeatX);

    ASSERT_EQ(atlas.regions.size(), 3u);
    const SkeletonAtlasRegion* ring = atlas.findRegion("ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->rotate);
    EXPECT_EQ(ring->x, 2);
    EXPECT_EQ(ring->y, 40);
    EXPECT_EQ(ring->width, 60);
    EXPECT_EQ(ring->height, 30);
    EXPECT_EQ(ring->originalWidth, 64);
    // The packed size 60 x 30, the original 64 x 32 and the offset 3, 1 are each kept as written,
    // even though the region is stored rotated.
    EXPECT_EQ(ring->offsetX, 3);
    EXPECT_EQ(ring->offsetY, 1);
    EXPECT_EQ(atlas.findRegion("spark")->index, 3);
    EXPECT_FALSE(atlas.findRegion("spark")->rotate);
    const SkeletonAtlasRegion* dot = atlas.findRegion("dot");
    ASSERT_NE(dot, nullptr);
    // The page index is zero-based. Because the CR is stripped from CRLF lines, the names "dot"
    // and "fx2.png" match exactly.
    EXPECT_EQ(dot->page, 1);
    EXPECT_EQ(dot->originalWidth, 4);   // no orig: the packed size
    // findRegion searches by name across all pages and returns null when nothing matches.
    EXPECT_EQ(atlas.findRegion("none"), nullptr);
}

TEST(SkeletonAtlasReader, TextsThatAreNoAtlasAreRefusedWithTheReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // The first non-blank line is taken as the page name, with or without a leading blank line. A
    // region must have both xy and size lines with numeric pairs. The 16-byte length keeps the
    // embedded NUL bytes in the std::string.
    const Case cases[] = {
        {"", "no page"},
        {"\n\n", "no page"},
        {"page.png\nformat: RGBA8888\n", "no region"},
        {"page.png\nr\n  size: 4, 4\n", "no xy line"},
        {"page.png\nr\n  xy: 1, 1\n", "no size line"},
        {"page.png\nr\n  xy: one, 1\n  size: 4, 4\n", "xy \"one, 1\""},
        {"page.png\nr\n  xy: 1, 1\n  size: -4, 4\n", "negative size"},
        {"page.png\nsize: 10\nr\n  xy: 1, 1\n  size: 4, 4\n", "size \"10\""},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SkeletonAtlas atlas;
        std::string error;
        EXPECT_FALSE(readSkeletonAtlas(c.text.data(), c.text.size(), &atlas, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Each refusal leaves the atlas with neither pages nor regions.
        EXPECT_TRUE(atlas.pages.empty() && atlas.regions.empty());
    }
}
