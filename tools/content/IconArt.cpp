// The pictures the tables name: hero and monster portraits (a large one
// and the "_icon" one), item icons, the currency icons of the resource
// table and the battle backgrounds of the stage tables.
#include <cmath>
#include <set>

#include "Art.h"
#include "Generators.h"
#include "Tables.h"

namespace content {
namespace {

using namespace palette;

// Each picture path below is this prefix plus the table's image value. The resource table's
// currency icons are the exception: they use the table's path as written.
const char* kIcons = "uires/ui_3rd/icon/";

// atoi turns text that is not a number into 0, so that text, like any kind outside 1 to 5, gets
// grey. For example "3" gives teal and "" gives grey.
Rgba kindColour(const std::string& kind) {
    switch (atoi(kind.c_str())) {
    case 1: return red;
    case 2: return orange;
    case 3: return teal;
    case 4: return green;
    case 5: return purple;
    default: return grey;
    }
}

// Only the first "_big" is replaced, so "hero_big_01.png" becomes "hero_icon_01.png". A name
// without "_big" comes back unchanged, which portraits uses as its signal to skip the small
// pictures.
std::string iconName(const std::string& big) {
    std::string icon = big;
    const size_t at = icon.find("_big");
    if (at != std::string::npos) icon.replace(at, 4, "_icon");
    return icon;
}

// "<name>_r.png" beside "<name>.png".
std::string rightFacing(const std::string& picture) {
    // The last dot anywhere in the path is used, so "a/b.png" becomes "a/b_r.png". A path with no
    // dot simply gets "_r" appended.
    const size_t dot = picture.rfind('.');
    return dot == std::string::npos ? picture + "_r" : picture.substr(0, dot) + "_r" + picture.substr(dot);
}

// Each row with a non-empty image gets a 180-pixel portrait at that path. Only when the image name
// contains "_big" does it also get a 96-pixel icon and a flipped 96-pixel twin. The backdrop comes
// from the quality column, darkened by 0.2, and the figure colour from the kind column.
void portraits(Studio& s, const std::string& table, const std::string& kindColumn, const std::string& qualityColumn) {
    const Table t = readTable(s.dataDir + "/" + table);
    for (const Row& row : t.rows) {
        const std::string image = t.get(row, "image");
        if (image.empty()) continue;
        const Rgba backdrop = qualityColour(t.get(row, qualityColumn)).shade(-0.2f);
        const Rgba figure = kindColour(t.get(row, kindColumn));
        const std::string name = t.get(row, "name");
        s.out.png(kIcons + image, portrait(s, 180, backdrop, figure, name));
        // Without "_big" the icon name equals the image name, so writing the small picture would
        // replace the large one at the same path.
        if (iconName(image) == image) continue;
        s.out.png(kIcons + iconName(image), portrait(s, 96, backdrop, figure, name));
        // The battle's right head faces the other way: a picture of its own
        // keeps the initials readable where mirroring would turn them.
        s.out.png(kIcons + rightFacing(iconName(image)), portrait(s, 96, backdrop, figure, name, true));
    }
}

// Any other slot, including an empty one, gets the "charm" emblem.
std::string slotEmblem(const std::string& slot) {
    if (slot == "weapon") return "sword";
    if (slot == "armor") return "shield";
    if (slot == "hat") return "helm";
    if (slot == "belt") return "belt";
    if (slot == "shoes") return "boots";
    return "charm";
}

// "Fine Iron Sword" gives "Sword", and a name with no space is returned whole.
std::string lastWord(const std::string& name) {
    const size_t space = name.rfind(' ');
    return space == std::string::npos ? name : name.substr(space + 1);
}

// Writes item icons from equips, gem and material, then the currency icons. Every item icon is 96
// pixels square.
void items(Studio& s) {
    const Table equips = readTable(s.dataDir + "/equips.dat");
    for (const Row& row : equips.rows) {
        const std::string name = equips.get(row, "name");
        // rfind with position 0 tests for the prefix only: "Fine Bow" is purple and "Iron Bow" is
        // blue.
        const Rgba colour = name.rfind("Fine", 0) == 0 ? purple : blue;
        s.out.png(kIcons + equips.get(row, "image"),
                  itemIcon(s, 96, colour, slotEmblem(equips.get(row, "slot")), lastWord(name)));
    }
    const Table gems = readTable(s.dataDir + "/gem.dat");
    for (const Row& row : gems.rows) {
        const std::string attr = gems.get(row, "attr");
        // An attr other than the three listed, including an empty one, is drawn purple.
        const Rgba colour = attr == "attack" ? red : attr == "defence" ? blue : attr == "health" ? green : purple;
        s.out.png(kIcons + gems.get(row, "image"),
                  itemIcon(s, 96, colour, "gem", "Lv" + gems.get(row, "quality_level")));
    }
    const Table materials = readTable(s.dataDir + "/material.dat");
    for (const Row& row : materials.rows) {
        const std::string name = materials.get(row, "name");
        // The tests run in order, so "Herb Scroll" gets "food" because Herb is checked before
        // Scroll. A name matching none keeps "ore".
        std::string emblem = "ore";
        if (name.find("Speaker") != std::string::npos) emblem = "horn";
        else if (name.find("Herb") != std::string::npos) emblem = "food";
        else if (name.find("Scroll") != std::string::npos || name.find("Manual") != std::string::npos) emblem = "scroll";
        s.out.png(kIcons + materials.get(row, "image"),
                  itemIcon(s, 96, qualityColour(materials.get(row, "quality")), emblem, lastWord(name)));
    }
    // Currency icons of the resource table (paths in full).
    const Table resources = readTable(s.dataDir + "/local/resource.dat");
    // Each row draws a 48-pixel emblem. A note of "gold" draws a gold coin, "cash" draws teal
    // cash, and any other note draws an orange food emblem.
    for (const Row& row : resources.rows) {
        const std::string note = resources.get(row, "note");
        Canvas c(48, 48);
        drawEmblem(c, note == "gold" ? "coin" : note == "cash" ? "cash" : "food", 0, 0, 48,
                   note == "gold" ? gold : note == "cash" ? teal : orange);
        // The path column is used without the kIcons prefix.
        s.out.png(resources.get(row, "path"), c);
    }
}

// A stage backdrop: sky, a horizon by the stage's name, and the ground the
// two grids stand on.
Canvas backdrop(Studio& s, const std::string& file) {
    // The ground colour is picked by substrings of the file path. Later tests override earlier
    // ones, so "rock_camp" gets the camp ground.
    Canvas c(1136, 640);
    Rgba sky0(92, 140, 196), sky1(176, 204, 226), ground(120, 160, 92);
    if (file.find("forest") != std::string::npos) ground = Rgba(82, 128, 70);
    if (file.find("marsh") != std::string::npos) ground = Rgba(96, 128, 104);
    if (file.find("rock") != std::string::npos || file.find("tower") != std::string::npos) ground = Rgba(146, 136, 120);
    if (file.find("camp") != std::string::npos) ground = Rgba(168, 146, 104);
    // Arena and rank stages also replace both sky colours.
    if (file.find("arena") != std::string::npos || file.find("rank") != std::string::npos) {
        ground = Rgba(190, 164, 120);
        sky0 = Rgba(120, 80, 110);
        sky1 = Rgba(220, 160, 130);
    }
    // The sky covers rows 0 to 219, and the ground covers the 420 rows from 220 down to 640.
    c.verticalGradient(0, 0, 1136, 220, sky0, sky1);
    c.verticalGradient(0, 220, 1136, 420, ground.shade(0.1f), ground.shade(-0.15f));
    // Only the first matching scenery is drawn, in the order forest, tower, camp, marsh. For
    // example "forest_tower" gets trees but the tower's ground colour.
    if (file.find("forest") != std::string::npos)
        for (int i = 0; i < 12; ++i) c.polygon({{i * 100.f, 230}, {i * 100.f + 50, 110}, {i * 100.f + 100, 230}}, Rgba(50, 96, 56));
    else if (file.find("tower") != std::string::npos) {
        c.rect(520, 40, 96, 190, Rgba(110, 100, 96));
        c.polygon({{508, 42}, {568, 0}, {628, 42}}, red.shade(-0.3f));
    } else if (file.find("camp") != std::string::npos) {
        for (int i = 0; i < 5; ++i) c.polygon({{120 + i * 210.f, 230}, {180 + i * 210.f, 150}, {240 + i * 210.f, 230}}, Rgba(200, 180, 140));
    } else if (file.find("marsh") != std::string::npos) {
        c.disc(300, 300, 90, water.withAlpha(140));
        c.disc(860, 320, 110, water.withAlpha(140));
    } else {
        c.disc(280, 300, 200, ground.shade(0.12f));
        c.disc(880, 300, 240, ground.shade(0.08f));
    }
    // A faint band under each grid.
    c.roundRect(60, 250, 470, 370, 40, ink.withAlpha(28));
    c.roundRect(606, 250, 470, 370, 40, ink.withAlpha(28));
    (void)s;
    return c;
}

// The set drops duplicates, so a background named by several rows, or by a table and the fixed
// list, is drawn and written once as a quality-70 JPEG.
void backdrops(Studio& s) {
    std::set<std::string> files = {"uires/ui_3rd/common/function/battle_scene/battle_bg_rank.jpg",
                                   "uires/ui_3rd/common/function/battle_scene/battle_bg_2.jpg"};
    for (const char* table : {"battles.dat", "activitybattle.dat", "tower.dat"}) {
        const Table t = readTable(s.dataDir + "/" + table);
        for (const Row& row : t.rows)
            if (!t.get(row, "background").empty()) files.insert(t.get(row, "background"));
    }
    for (const std::string& f : files) s.out.jpeg(f, backdrop(s, f), 70);
}

}  // namespace

// Each writer replaces any file already at the same path, so in a clash the later call wins.
void drawIconArt(Studio& s) {
    portraits(s, "role.dat", "soldier_type", "quality");
    portraits(s, "monsters.dat", "soldier_type", "quality");
    items(s);
    backdrops(s);
}

}  // namespace content
