// The battle's pictures: the soldier figures' animation sheets (one per
// model and action, as the soldier and timing tables name them), the
// skill and debuff effects the effect tables name, the cut-in flash, the
// flying numbers and the battle panel's own pictures.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "Art.h"
#include "Generators.h"
#include "Paths.h"
#include "Sheet.h"
#include "Tables.h"

namespace content {
namespace {

using namespace palette;

// Size of every soldier frame; the leg length in figure uses the literal 72 as its bottom, so it
// must change with kFigureH.
constexpr int kFigureW = 64, kFigureH = 72;

// One figure of a soldier kind facing right; phase runs 0..1 through the
// action, reach is how far the weapon goes out (0..1), glow lights a skill.
Canvas figure(int kind, float bob, float reach, float glow) {
    Canvas c(kFigureW, kFigureH);
    // Kind colours: 1 red, 2 orange, 3 teal, 4 green, and any other value, 0 from a non-numeric
    // table cell included, falls to purple and the staff below.
    const Rgba tunic = kind == 1 ? red : kind == 2 ? orange : kind == 3 ? teal : kind == 4 ? green : purple;
    const Rgba skin(236, 200, 160), steel(200, 206, 216), wood(140, 100, 60);
    // A positive bob lifts the whole figure, since every part hangs off y0.
    const float y0 = 4 - bob;  // top of the head
    // Drawn first so the glow sits behind the figure; its alpha goes up to 150 at glow 1.
    if (glow > 0) c.disc(30, 40, 26, gold.withAlpha(int(150 * glow)));
    if (kind == 2) {  // a horse under the rider
        c.roundRect(8, 44, 46, 18, 8, Rgba(120, 84, 56));
        c.rect(12, 58, 6, 14, Rgba(100, 70, 46));
        c.rect(44, 58, 6, 14, Rgba(100, 70, 46));
        c.polygon({{48, 48}, {60, 36}, {63, 44}, {54, 54}}, Rgba(120, 84, 56));
    }
    const float bodyTop = y0 + 18, legTop = kind == 2 ? bodyTop + 22 : y0 + 44;
    if (kind != 2) {
        // With bob 0, y0 is 4, legTop 48 and each leg 72 - 48 - 2 = 22 high. Riders (kind 2) get
        // no legs, only the horse's.
        c.rect(22, legTop, 7, 72 - legTop - 2, ink.shade(0.2f));
        c.rect(33, legTop, 7, 72 - legTop - 2, ink.shade(0.2f));
    }
    c.roundRect(18, bodyTop, 26, kind == 5 ? 46 : 28, 6, tunic);
    c.disc(31, y0 + 9, 9, skin);
    c.rect(22, y0, 18, 5, kind == 5 ? purple.shade(-0.3f) : steel);
    c.disc(35, y0 + 8, 1.6f, ink);
    // The hand moves from x 42 at reach 0 to 52 at reach 1; every weapon is placed from it and
    // drawn last, over the body.
    const float hx = 42 + reach * 10, hy = bodyTop + 10;  // the weapon hand
    switch (kind) {
    case 1:  // sword and shield
        c.line(hx, hy, hx + 12 + reach * 6, hy - 14 + reach * 10, 3, steel);
        c.roundRect(10, bodyTop + 4, 12, 20, 4, blue);
        break;
    case 2:  // lance
        c.line(hx - 14, hy + 2, hx + 18 + reach * 6, hy - 4, 3, wood);
        c.polygon({{hx + 18 + reach * 6, hy - 7}, {hx + 26 + reach * 6, hy - 4}, {hx + 18 + reach * 6, hy - 1}}, steel);
        break;
    case 3:  // spear, point up, forward when thrusting
        c.line(hx, hy + 14, hx + reach * 14, hy - 26 + reach * 20, 3, wood);
        c.polygon({{hx + reach * 14 - 3, hy - 24 + reach * 20}, {hx + reach * 14 + 1, hy - 34 + reach * 20},
                   {hx + reach * 14 + 4, hy - 23 + reach * 20}},
                  steel);
        break;
    case 4: {  // bow, drawn further the more the reach
        c.ring(hx - 6, hy, 14, 3, wood);
        c.line(hx - 8 - reach * 8, hy - 13, hx - 8 - reach * 8, hy + 13, 1, paper);
        break;
    }
    default:  // staff with an orb
        c.line(hx - 2, hy + 20, hx + 2, hy - 18, 3, wood);
        c.disc(hx + 2, hy - 20, 5 + 3 * glow, teal.shade(0.4f));
        break;
    }
    return c;
}

void writeAction(Studio& s, const std::string& base, int kind, const std::string& action) {
    std::vector<SheetFrame> frames;
    // t runs i / count and never reaches 1, so the last frame differs from the first and a looping
    // stand repeats without a doubled frame.
    const int count = action == "stand" ? 4 : 6;
    for (int i = 0; i < count; ++i) {
        const float t = float(i) / count;
        // Stand frames bob between 0 and 4 pixels with no reach or glow; attack frames reach out
        // and back as sin(pi t), peaking at frame 3 of 6; any other action also glows along the
        // same curve.
        const float bob = action == "stand" ? 2 * std::sin(t * 2 * float(M_PI)) + 2 : 0;
        const float reach = action == "stand" ? 0 : std::sin(t * float(M_PI));
        const float glow = action == "attack" || action == "stand" ? 0 : std::sin(t * float(M_PI));
        frames.push_back({"@_" + std::to_string(i) + ".png", figure(kind, bob, reach, glow)});
    }
    writeSheet(s.out, base + "/" + action, frames);
    // A text file beside the sheet holds the frame count, 4 or 6.
    s.out.text(base + "/" + action + "_pi.txt", std::to_string(count));
}

// Every model of the soldier table with every action the timing table
// names (the plain attack and stand always).
void soldiers(Studio& s) {
    // The set keeps each action once even when several timing rows or columns name it; empty cells
    // are skipped.
    std::set<std::string> actions = {"stand", "attack"};
    const Table timing = readTable(s.dataDir + "/fightactive.dat");
    for (const Row& row : timing.rows)
        for (const char* column : {"e1_path", "e2_path", "e3_path"})
            if (!timing.get(row, column).empty()) actions.insert(timing.get(row, column));
    std::map<std::string, int> models;  // model -> soldier kind
    const Table soldier = readTable(s.dataDir + "/soldier.dat");
    // A model named on several rows keeps the soldier_type of the last such row; a non-numeric
    // type becomes 0.
    for (const Row& row : soldier.rows) models[soldier.get(row, "model")] = atoi(soldier.get(row, "soldier_type").c_str());
    for (const auto& m : models)
        for (const std::string& action : actions) writeAction(s, "animation/" + m.first, m.second, action);
    Canvas shadow(44, 16);
    shadow.paint(0, 0, 44, 16, ink, [](float x, float y) {
        const float d = std::hypot((x - 22) / 21, (y - 8) / 7);
        // Alpha from the normalised elliptical distance d: solid 0.45 for d up to 0.75, then
        // falling to 0 at the rim, e.g. d = 0.9 gives 0.4 * 0.45 = 0.18.
        return std::max(0.f, std::min(1.f, (1 - d) * 4)) * 0.45f;
    });
    s.out.png("animation/ours/shadow.png", shadow);
}

// An effect drawn by name: hits burst, buffs ring, debuffs mark the unit.
void effectFrame(Canvas& c, const std::string& name, float t) {
    const float cx = c.width() / 2.f, cy = c.height() / 2.f;
    // t is the frame's place in [0, 1); fade falls from 1 towards 0 as the effect plays.
    const float fade = 1 - t;
    // rfind with position 0 is a prefix test; the number after "hit_" picks the colour, with 1
    // paper here, not red as for figures.
    if (name.rfind("hit_", 0) == 0) {
        const int kind = atoi(name.c_str() + 4);
        const Rgba colour = kind == 1 ? paper : kind == 2 ? orange : kind == 3 ? teal : kind == 4 ? green : purple;
        const float r = 8 + 34 * t;
        for (int i = 0; i < 8; ++i) {
            // Eight spokes 45 degrees apart, turned by kind radians so kinds differ; each runs
            // from 0.4 r to r, e.g. at t = 0.5, r = 25, from 10 to 25.
            const float a = i * float(M_PI) / 4 + kind;
            c.line(cx + r * 0.4f * std::cos(a), cy + r * 0.4f * std::sin(a), cx + r * std::cos(a), cy + r * std::sin(a), 4,
                   colour.withAlpha(int(255 * fade)));
        }
        c.disc(cx, cy, 10 * fade + 2, colour.shade(0.5f).withAlpha(int(220 * fade)));
    } else if (name.rfind("aura_", 0) == 0) {
        // A skill's glow at the acting unit, rising sparks in its kind's colour.
        const int kind = atoi(name.c_str() + 5);
        const Rgba colour = kind == 1 ? red : kind == 2 ? orange : kind == 3 ? teal : kind == 4 ? green : purple;
        c.ring(cx, cy, 12 + 18 * t, 5 * fade + 1, colour.shade(0.4f).withAlpha(int(220 * fade)));
        for (int i = 0; i < 6; ++i) {
            // Six sparks turn 2 radians over the effect and rise 10 pixels while the ring widens
            // from 12 to 30.
            const float a = i * float(M_PI) / 3 + t * 2;
            c.disc(cx + (14 + 10 * t) * std::cos(a), cy + (14 + 10 * t) * std::sin(a) - 10 * t, 3, gold.withAlpha(int(255 * fade)));
        }
    } else if (name == "ring") {
        // Under the acting unit's feet: a flat ring that widens.
        c.paint(0, 0, c.width(), c.height(), gold, [&](float x, float y) {
            const float d = std::hypot((x - cx) / (10 + 20 * t), (y - cy) / (4 + 8 * t));
            // Lit only where the elliptical distance lies within 0.25 of 1; the ellipse's
            // half-axes grow from 10 by 4 to 30 by 12.
            return std::fabs(d - 1) < 0.25f ? 0.8f * fade : 0.f;
        });
    } else if (name == "dust") {
        // Under a hurt unit: puffs that spread and fade.
        for (int i = 0; i < 5; ++i) {
            // Five puffs at offsets -2 to 2 steps, the step widening from 6 to 16 pixels.
            const float dx = (i - 2) * (6 + 10 * t);
            c.disc(cx + dx, cy + 6 - 4 * t, 5 + 5 * t, Rgba(170, 150, 120).withAlpha(int(170 * fade)));
        }
    } else if (name == "power_bottom") {
        c.paint(0, 0, c.width(), c.height(), gold, [&](float x, float y) {
            const float d = std::hypot((x - cx) / (cx - 2), (y - cy) / (cy * 0.45f));
            // The factor pulses between 0.2 and 0.8 over one cycle, so a looped sheet returns to
            // its first brightness.
            return std::max(0.f, 1 - d) * (0.5f + 0.3f * std::sin(t * 2 * float(M_PI)));
        });
    } else if (name == "power_top") {
        for (int i = 0; i < 3; ++i) {
            // Three sparks a third of a cycle apart; fmod wraps each back to the bottom, so they
            // rise without a break while looping.
            const float u = std::fmod(t + i / 3.f, 1.f);
            c.disc(cx - 20 + i * 20, c.height() - 8 - u * (c.height() - 16), 4, gold.shade(0.4f).withAlpha(int(230 * (1 - u))));
        }
    } else if (name == "shield") {
        // Ring width pulses between 2 and 6 at a steady alpha of 180.
        c.ring(cx, cy, cx - 8, 4 + 2 * std::sin(t * 2 * float(M_PI)), teal.shade(0.3f).withAlpha(180));
    } else if (name == "debuff_stun") {
        for (int i = 0; i < 3; ++i) {
            // Three dots 2.1 radians apart orbit once on a flat 16 by 6 ellipse.
            const float a = t * 2 * float(M_PI) + i * 2.1f;
            c.disc(cx + 16 * std::cos(a), cy + 6 * std::sin(a), 4, gold);
        }
    } else if (name == "debuff_weak") {
        c.polygon({{cx - 8, cy - 10 + 4 * t}, {cx + 8, cy - 10 + 4 * t}, {cx, cy + 6 + 4 * t}}, purple.shade(0.2f));
    } else if (name == "debuff_burn") {
        // Flame height pulses between 10 and 22 above the base at cy + 10.
        const float h = 16 + 6 * std::sin(t * 2 * float(M_PI));
        c.polygon({{cx - 10, cy + 10}, {cx, cy + 10 - h}, {cx + 10, cy + 10}}, orange);
    } else {
        c.disc(cx, cy, 10 + 10 * t, paper.withAlpha(int(200 * fade)));
    }
}

// discrete: the effect is written as single pictures instead of a sheet; loop: 8 frames and a loop
// flag of 1 in its description.
struct EffectUse {
    bool discrete = false;
    bool loop = false;
};

// Effects named by the effect table (skin cells, the part before "*"),
// the debuff table, and the unit's own anger and shield effects.
std::map<std::string, EffectUse> namedEffects(Studio& s) {
    std::map<std::string, EffectUse> effects;
    const Table fx = readTable(s.dataDir + "/fightEffect.dat", 1);
    for (const Row& row : fx.rows) {
        // Skin cells sit in columns 2, 8, 14 and 20; the cell after each marks a discrete effect
        // when non-zero, and once any row marks an effect discrete it stays so.
        for (size_t at : {2u, 8u, 14u, 20u}) {
            std::string skin = at < row.size() ? row[at] : "";
            // Keeps the part before '*', or the whole cell when it has none.
            skin = skin.substr(0, skin.find('*'));
            if (skin.empty() || skin == "NA") continue;
            effects[skin].discrete = effects[skin].discrete || atoi(row.size() > at + 1 ? row[at + 1].c_str() : "0") != 0;
        }
        const std::string text = row.size() > 26 ? row[26] : "";
        // operator[] adds the column-26 effect with both flags false if it is not known yet.
        if (!text.empty() && text != "NA") effects[text];
    }
    const Table debuffs = readTable(s.dataDir + "/local/debuffconf.dat");
    for (const Row& row : debuffs.rows) effects[debuffs.get(row, "skin")].loop = true;
    // These three, and every debuff skin, play looped whatever the effect table says.
    for (const char* looping : {"power_bottom", "power_top", "shield"}) effects[looping].loop = true;
    return effects;
}

void skillEffects(Studio& s) {
    for (const auto& e : namedEffects(s)) {
        const std::string base = "animation/effect/skills/" + e.first;
        const int count = e.second.loop ? 8 : 6;
        // power_bottom is 150 by 60, hit effects 96 square and all others 64 square.
        const int size = e.first == "power_bottom" ? 150 : e.first.rfind("hit_", 0) == 0 ? 96 : 64;
        char descr[32];
        // The description is count, 0.08 and the loop flag, e.g. "8,0.08,1" for a looped effect.
        snprintf(descr, sizeof descr, "%d,0.08,%d", count, e.second.loop ? 1 : 0);
        std::vector<SheetFrame> frames;
        for (int i = 0; i < count; ++i) {
            Canvas c(size, e.first == "power_bottom" ? 60 : size);
            effectFrame(c, e.first, float(i) / count);
            frames.push_back({std::to_string(i) + ".png", c});
        }
        if (e.second.discrete) {
            // Single pictures "<name>/<i>.png" with "<name>/descr.txt".
            for (size_t i = 0; i < frames.size(); ++i) s.out.png(base + "/" + std::to_string(i) + ".png", frames[i].picture);
            s.out.text(base + "/descr.txt", descr);
        } else {
            writeSheet(s.out, base, frames);
            s.out.text(base + ".txt", descr);
        }
    }
}

// The cut-in's flash: 14 single pictures "animation/effect/<i>.png".
void flash(Studio& s) {
    for (int i = 0; i < 14; ++i) {
        Canvas c(568, 180);
        // Unlike the sheets, t runs to 1 inclusive over the 14 frames; the bands sweep x from -100
        // to 600, so they enter and leave the 568-wide picture, fading as they go.
        const float t = i / 13.f;
        const float x = -100 + t * 700;
        c.polygon({{x - 160, 150}, {x + 40, 30}, {x + 100, 30}, {x - 100, 150}}, Rgba(255, 255, 255, int(200 * (1 - t * 0.6f))));
        c.polygon({{x - 60, 160}, {x + 90, 60}, {x + 110, 60}, {x - 40, 160}}, gold.withAlpha(int(160 * (1 - t * 0.5f))));
        s.out.png("animation/effect/" + std::to_string(i) + ".png", c);
    }
}

void numbers(Studio& s) {
    // Eleven cells of w by h: digits 0 to 9, then the sign in cell 10, drawn at 0.8 of the height
    // with outline 3; critNum is 49 * 11 = 539 wide.
    auto atlas = [&](const char* file, int w, int h, Rgba colour, const char* sign) {
        Canvas c(w * 11, h);
        for (int i = 0; i < 11; ++i) {
            const std::string glyph = i < 10 ? std::string(1, char('0' + i)) : sign;
            s.text.draw(c, glyph, i * w + w / 2.f, h / 2.f, int(h * 0.8f), colour, Align::Centre, 3);
        }
        s.out.png(file, c);
    };
    atlas("number/critNum.png", 49, 65, gold, "-");
    atlas("number/damageNum.png", 36, 48, red.shade(0.2f), "-");
    atlas("number/healNum.png", 36, 48, green.shade(0.3f), "+");
    Canvas burst(150, 110);
    std::vector<Pt> star;
    for (int i = 0; i < 20; ++i) {
        const float a = i * float(M_PI) / 10;
        // Twenty points alternating between radius 54 and 36, squashed to 0.8 vertically, give a
        // ten-pointed burst centred in the 150 by 110 picture.
        const float r = i % 2 ? 36.f : 54.f;
        star.push_back({75 + r * std::cos(a), 55 + r * 0.8f * std::sin(a)});
    }
    burst.polygon(star, red.withAlpha(200));
    s.out.png("number/crit_BG.png", burst);
    const struct {
        const char* file;
        const char* text;
        Rgba colour;
    } words[] = {{"shanbi", "DODGE", paper},   {"baoji", "CRITICAL", gold},  {"gedang", "BLOCK", blue.shade(0.4f)},
                 {"fanshang", "REFLECT", orange}, {"immune", "IMMUNE", teal.shade(0.3f)}};
    for (const auto& w : words) s.out.png(std::string("number/") + w.file + ".png", labelPicture(s, w.text, 30, w.colour, 3));
}

void panelPictures(Studio& s) {
    // File names are appended to this with no separator added.
    const std::string dir = path::kBattleDir;
    auto roundButton = [&](const std::string& file, const std::string& text, Rgba colour) {
        s.out.png(dir + file, buttonFace(s, 96, 56, colour, text, 22));
    };
    roundButton("normal_play.png", "x1", blue);
    roundButton("quick_play.png", "x2", orange);
    roundButton("hide_effect.png", "FX", green);
    roundButton("show_effect.png", "FX", grey);
    roundButton("skip.png", "SKIP", red);
    // As tall as a row of the field allows (units stand at 0.8 on rows
    // 120 apart), so the plates of a column never cover one another.
    Canvas plate(34, 140);
    plate.roundRect(0, 0, 34, 140, 10, ink.withAlpha(170));
    s.out.png(dir + "name_bg.png", plate);
    Canvas square(130, 70);
    square.paint(0, 0, 130, 70, paper, [](float x, float y) {
        // Manhattan distance makes a diamond: a 0.5-alpha rim where d lies between 0.9 and 1, a
        // faint 0.12 fill inside and nothing outside.
        const float d = std::fabs(x - 65) / 62 + std::fabs(y - 35) / 32;
        return d < 1 ? (d > 0.9f ? 0.5f : 0.12f) : 0.f;
    });
    s.out.png(dir + "square.png", square);
    Canvas ribbon(380, 70);
    // A banner with notches cut into both ends at mid height, at x 20 on the left and 360 on the
    // right.
    ribbon.polygon({{0, 10}, {380, 0}, {360, 35}, {380, 70}, {0, 60}, {20, 35}}, red.shade(-0.2f));
    s.out.png(dir + "skill_name_bg.png", ribbon);
    Canvas round(180, 90);
    round.panel(0, 0, 180, 90, 18, ink.withAlpha(180), gold, 3);
    s.out.png(dir + "round_bg.png", round);
    Canvas talk(260, 46);
    talk.panel(0, 0, 260, 46, 20, panelFill, gold, 3);
    s.out.png(dir + "talk_name_bg.png", talk);
    Canvas head(112, 112);
    head.roundRect(0, 0, 112, 112, 16, ink.withAlpha(150));
    s.out.png(dir + "head_bg.png", head);
}

}  // namespace

// Runs the five writers in sequence, each reading its tables from s.dataDir and writing through
// s.out.
void drawBattleArt(Studio& s) {
    soldiers(s);
    skillEffects(s);
    flash(s);
    numbers(s);
    panelPictures(s);
}

}  // namespace content
