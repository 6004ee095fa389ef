// The city: its picture, the ten buildings, the name plates, the birds'
// sheet and the looping UI effects shown on the buildings and the gold
// mine's slate; and the gold mine's own pictures.
#include <cmath>
#include <cstdio>

#include "Art.h"
#include "CityPlan.h"
#include "Generators.h"
#include "Paths.h"
#include "Sheet.h"
#include "Tables.h"

namespace content {
namespace {

using namespace palette;

// Picture coordinates (y down) of a layout point relative to the centre.
Pt toPicture(float x, float y) { return Pt{city::kWidth / 2.f + x, city::kHeight / 2.f - y}; }

// Layers are drawn bottom to top: grass, river, wall, roads, then plot discs and trees over them.
// This order lets the plot discs cover the road ends near each building.
void cityPicture(Studio& s) {
    Canvas c(city::kWidth, city::kHeight, grass);
    // A river across the top, a wall along the bottom.
    c.polygon({{0, 60}, {2000, 20}, {2000, 110}, {0, 150}}, water);
    c.rect(0, 1170, 2000, 30, Rgba(150, 140, 126));
    // Fifty merlons, 40 apart across the 2000 points the wall spans, each 24 x 14, overlapping the
    // top of the wall band.
    for (int i = 0; i < 50; ++i) c.rect(i * 40.f, 1158, 24, 14, Rgba(150, 140, 126));
    // Roads from the fountain to every plot.
    const Pt centre = toPicture(city::kTownSquareX, city::kTownSquareY);
    for (const city::Building& b : city::kBuildings) {
        // Each road ends at the bottom centre of its building's plot. Layout points have y up, so
        // toPicture flips them into picture coordinates.
        const Pt door = toPicture(b.x + city::kBuildingW / 2.f, float(b.y));
        // A 34-wide dark line under a 26-wide road line leaves a 4-point darker kerb on each side.
        c.line(centre.x, centre.y, door.x, door.y, 34, road.shade(-0.12f));
        c.line(centre.x, centre.y, door.x, door.y, 26, road);
    }
    for (const city::Building& b : city::kBuildings) {
        // b.y + 30 in layout terms is 30 points above the door, where the 150-radius plot disc is
        // centred.
        const Pt p = toPicture(b.x + city::kBuildingW / 2.f, b.y + 30.f);
        c.disc(p.x, p.y, 150, grassDark);
    }
    // A few trees where no plot is.
    const float trees[][2] = {{120, 260}, {190, 320}, {1880, 300}, {1810, 360}, {980, 200}, {1090, 230},
                              {140, 900}, {1860, 880}, {960, 1080}, {700, 1100}, {1300, 1090}};
    for (const auto& t : trees) {
        // The darker disc 8 points lower, drawn first, reads as the tree's shadow.
        c.disc(t[0], t[1] + 8, 30, grassDark.shade(-0.3f));
        c.disc(t[0], t[1], 30, Rgba(70, 130, 70));
    }
    s.out.png("uires/ui_3rd/city/city_bg.png", c);
}

// The town square with its fountain, where the roads meet: a building
// button of its own, laid over the roads' ends.
void townSquare(Studio& s) {
    const float r = city::kTownRadius;
    // The canvas is 4 points wider than the square's diameter, and the centre sits at r + 2,
    // leaving room for the anti-aliased rim.
    Canvas c(int(2 * r + 4), int(2 * r + 4));
    const float m = r + 2;
    // Discs from large to small: a dark road rim 10 wide, the road, the stone basin, the water and
    // a small highlight.
    c.disc(m, m, r, road.shade(-0.12f));
    c.disc(m, m, r - 10, road);
    c.disc(m, m, 52, Rgba(150, 150, 160));
    c.disc(m, m, 42, water);
    c.disc(m, m - 4, 10, water.shade(0.5f));
    s.out.png("uires/ui_3rd/city/town.png", c);
}

// Each building: a plot-sized picture, drawn from shapes; the name is on
// its plate, not on the picture.
Canvas building(const std::string& kind) {
    // The kind picks the drawing. Any kind not matched by the branches below, including the legion
    // hall, falls through to the last branch.
    const int W = city::kBuildingW, H = city::kBuildingH;
    Canvas c(W, H);
    const Rgba wall(222, 208, 180), wallDark(186, 170, 140), roofRed(180, 70, 56), roofBlue(64, 100, 160);
    // house draws a wall with an 8-wide darker left strip, a triangular roof that overhangs 14 on
    // each side and rises 0.55 of the wall height, and a 32 x 44 door at the bottom centre.
    auto house = [&](float x, float y, float w, float h, Rgba roof) {
        c.rect(x, y, w, h, wall);
        c.rect(x, y, 8, h, wallDark);
        c.polygon({{x - 14, y + 2}, {x + w / 2, y - h * 0.55f}, {x + w + 14, y + 2}}, roof);
        c.rect(x + w / 2 - 16, y + h - 44, 32, 44, Rgba(90, 64, 44));
    };
    // The shadow comes first so every later shape covers it.
    c.roundRect(10, H - 40.f, W - 20.f, 34, 16, ink.withAlpha(50));  // shadow
    if (kind == "gold_mine") {
        c.polygon({{20, 262}, {70, 120}, {140, 70}, {210, 110}, {244, 262}}, Rgba(140, 128, 116));
        c.polygon({{96, 262}, {96, 180}, {130, 160}, {164, 180}, {164, 262}}, Rgba(48, 40, 36));
        for (float gx : {60.f, 190.f, 120.f}) c.disc(gx, 236, 10, gold);
        c.rect(80, 170, 100, 12, Rgba(110, 80, 50));
    } else if (kind == "arena") {
        c.disc(130, 190, 112, Rgba(196, 172, 130));
        c.disc(130, 196, 84, Rgba(220, 196, 150));
        c.disc(130, 204, 58, road);
        for (int i = 0; i < 8; ++i) c.rect(30 + i * 26.f, 92, 12, 30, Rgba(176, 150, 110));
        c.rect(126, 40, 6, 60, ink);
        c.polygon({{132, 40}, {170, 52}, {132, 64}}, red);
    } else if (kind == "festival") {
        c.polygon({{30, 250}, {130, 60}, {230, 250}}, Rgba(210, 90, 120));
        c.polygon({{80, 250}, {130, 60}, {180, 250}}, paper);
        c.rect(110, 190, 40, 60, Rgba(90, 50, 70));
        for (int i = 0; i < 6; ++i) c.polygon({{40 + i * 36.f, 50}, {58 + i * 36.f, 50}, {49 + i * 36.f, 72}}, i % 2 ? gold : blue);
    } else if (kind == "tavern") {
        house(40, 130, 180, 130, roofRed);
        c.rect(190, 120, 50, 40, Rgba(120, 84, 50));
        c.rect(200, 128, 26, 24, gold);  // the mug sign
        c.rect(226, 134, 8, 14, gold);
    } else if (kind == "tower") {
        c.rect(90, 60, 80, 200, Rgba(170, 160, 150));
        c.rect(90, 60, 12, 200, Rgba(140, 130, 120));
        c.polygon({{78, 64}, {130, 8}, {182, 64}}, roofBlue);
        c.rect(116, 110, 28, 36, ink);
        c.rect(116, 200, 28, 60, Rgba(90, 64, 44));
    } else if (kind == "training") {
        c.rect(20, 150, 220, 10, Rgba(130, 96, 60));
        c.rect(20, 210, 220, 10, Rgba(130, 96, 60));
        for (float px : {30.f, 230.f}) c.rect(px - 5, 140, 10, 120, Rgba(110, 80, 50));
        c.rect(124, 120, 12, 140, Rgba(120, 86, 52));
        c.disc(130, 110, 24, Rgba(200, 170, 120));
        c.rect(90, 150, 80, 12, Rgba(120, 86, 52));
    } else if (kind == "forge") {
        house(30, 130, 170, 130, Rgba(96, 90, 88));
        c.rect(160, 40, 40, 110, Rgba(120, 110, 104));
        c.rect(50, 200, 50, 50, Rgba(60, 30, 20));
        c.disc(75, 225, 14, orange);
    } else if (kind == "shop") {
        c.rect(40, 140, 180, 120, wall);
        for (int i = 0; i < 6; ++i) c.rect(30 + i * 33.f, 110, 33, 40, i % 2 ? paper : Rgba(70, 150, 120));
        c.rect(60, 180, 140, 16, Rgba(130, 96, 60));
        for (float bx : {80.f, 120.f, 160.f}) c.disc(bx, 176, 12, bx == 120.f ? gold : red);
    } else if (kind == "farm") {
        for (int i = 0; i < 5; ++i) c.rect(16, 196 + i * 14.f, 228, 8, i % 2 ? gold : Rgba(170, 190, 90));
        house(80, 100, 100, 110, roofRed);
        const float hx = 130, hy = 90;
        for (int i = 0; i < 4; ++i) {
            // Four sails a quarter turn apart, tilted 0.4 radians, each 80 long.
            const float a = float(i * M_PI / 2 + 0.4);
            c.line(hx, hy, hx + 80 * std::cos(a), hy + 80 * std::sin(a), 14, paper);
        }
        c.disc(hx, hy, 10, ink);
    } else {  // legion hall
        house(30, 120, 200, 140, roofBlue);
        for (float px : {60.f, 110.f, 150.f, 200.f}) c.rect(px - 6, 140, 12, 120, paper);
        c.rect(126, 16, 6, 60, ink);
        c.rect(132, 18, 50, 32, red);
    }
    return c;
}

void buildings(Studio& s) {
    for (const city::Building& b : city::kBuildings) {
        std::string kind = b.picture;
        // The kind is the picture's name up to its first dot: "tavern.png" becomes "tavern". A
        // name without a dot is kept whole, because substr receives npos.
        kind = kind.substr(0, kind.find('.'));
        s.out.png(std::string("uires/ui_3rd/city/") + b.picture, building(kind));
    }
    // Plates: a banner picture (greyed by the city when a function is
    // closed) and a name picture per building.
    Canvas plate(170, 48);
    // A 3-wide gold border around a slightly translucent fill, so some gold shows through the
    // face.
    plate.panel(0, 0, 170, 48, 20, panelFill.withAlpha(230), gold, 3);
    s.out.png("uires/ui_3rd/city/plate.png", plate);
    for (const city::Building& b : city::kBuildings) {
        std::string kind = b.picture;
        kind = kind.substr(0, kind.find('.'));
        s.out.png("uires/ui_3rd/city/title_" + kind + ".png", labelPicture(s, b.title, 24, paper, 2));
    }
    s.out.png("uires/ui_3rd/city/title_town.png", labelPicture(s, "Town", 24, paper, 2));
    // The campaign button of the right-bottom frame and the round buttons
    // of the left-bottom frame.
    Canvas fight(150, 150);
    // An outer dark disc, the red face, and a lighter disc set 7 higher give a bevelled look
    // before the cross and the word are drawn on top.
    fight.disc(75, 75, 74, red.shade(-0.5f));
    fight.disc(75, 75, 66, red);
    fight.disc(75, 68, 52, red.shade(0.15f));
    fight.line(45, 40, 105, 100, 10, paper);
    fight.line(105, 40, 45, 100, 10, paper);
    s.text.draw(fight, "FIGHT", 75, 118, 26, paper, Align::Centre, 2);
    s.out.png("uires/ui_3rd/city/fight_btn.png", fight);
    const struct {
        const char* file;
        const char* emblem;
        Rgba colour;
    } round[] = {{"btn_gift", "box", purple}, {"btn_hook", "coin", gold.shade(-0.2f)}, {"btn_seven", "scroll", teal},
                 {"btn_task", "shield", blue}};
    for (const auto& r : round) {
        Canvas c(84, 84);
        // Each round button is a darker 41-radius rim behind a 36-radius face in its colour.
        c.disc(42, 42, 41, r.colour.shade(-0.5f));
        c.disc(42, 42, 36, r.colour);
        drawEmblem(c, r.emblem, 18, 16, 48, paper);
        s.out.png(std::string("uires/ui_3rd/city/") + r.file + ".png", c);
    }
}

void birds(Studio& s) {
    std::vector<SheetFrame> frames;
    for (int i = 0; i < 8; ++i) {
        Canvas c(48, 32);
        // lift is sin(i * pi / 4) * 12: the wingtips rise 12 at frame 2, are level at frames 0 and
        // 4, and drop 12 at frame 6. The eight frames make one flap.
        const float lift = std::sin(i * float(M_PI) / 4) * 12;  // wing height
        const Rgba body(50, 54, 66);
        c.polygon({{6, 16 - lift}, {24, 18}, {20, 20}}, body);
        c.polygon({{42, 16 - lift}, {24, 18}, {28, 20}}, body);
        c.disc(24, 19, 4, body);
        c.polygon({{28, 18}, {33, 19}, {28, 21}}, orange);
        // Frames are named "@_0.png" to "@_7.png".
        frames.push_back({"@_" + std::to_string(i) + ".png", c});
    }
    writeSheet(s.out, "animation/npc/bird/fly", frames);
}

// A looping effect of the UI: "count,delay,repeat" beside a sheet of
// frames named "0.png", "1.png", ...
void uiEffect(Studio& s, const std::string& name, int count, float delay, int size,
              const std::function<void(Canvas&, float)>& draw) {
    std::vector<SheetFrame> frames;
    for (int i = 0; i < count; ++i) {
        Canvas c(size, size);
        // t = i / count stays below 1, so the last frame stops just short of the first and the
        // loop has no repeated frame.
        draw(c, float(i) / count);
        frames.push_back({std::to_string(i) + ".png", c});
    }
    const std::string base = "animation/effect/ui/" + name;
    writeSheet(s.out, base, frames);
    char descr[64];
    // For example, 8 frames at 0.1 s give "8,0.1,1". %g drops trailing zeros, so 0.12f prints as
    // 0.12.
    snprintf(descr, sizeof descr, "%d,%g,1", count, delay);
    s.out.text(base + ".txt", descr);
}

void uiEffects(Studio& s) {
    uiEffect(s, "gold", 8, 0.1f, 48, [](Canvas& c, float t) {
        const float a = t * 2 * float(M_PI);
        c.disc(24, 24, 10, gold.withAlpha(120));
        for (int i = 0; i < 4; ++i) {
            const float r = 6 + 14 * std::fabs(std::sin(a + i));
            // The rays turn by a / 4, a quarter turn over the loop, which maps each of the four
            // rays onto the next. The lengths |sin(a + i)| also repeat, so the last frame leads
            // back into the first.
            c.line(24, 24, 24 + r * std::cos(i * float(M_PI) / 2 + a / 4), 24 + r * std::sin(i * float(M_PI) / 2 + a / 4), 3,
                   gold.shade(0.5f));
        }
    });
    auto smoke = [](Canvas& c, float t, Rgba colour) {
        for (int i = 0; i < 3; ++i) {
            // Three puffs are a third of a cycle apart. Each rises 36 from y 44, grows from radius
            // 5 to 13 and fades from alpha 180 to 0; fmod wraps a puff back to the bottom.
            const float u = std::fmod(t + i / 3.f, 1.f);
            c.disc(24 + 6 * std::sin(u * 6), 44 - u * 36, 5 + u * 8, colour.withAlpha(int(180 * (1 - u))));
        }
    };
    uiEffect(s, "tavern", 8, 0.12f, 48, [&](Canvas& c, float t) { smoke(c, t, paper); });
    uiEffect(s, "smelt_smoke", 8, 0.12f, 48, [&](Canvas& c, float t) { smoke(c, t, grey.shade(0.3f)); });
    uiEffect(s, "smelt_fire", 6, 0.08f, 48, [](Canvas& c, float t) {
        const float h = 26 + 8 * std::sin(t * 2 * float(M_PI));
        c.polygon({{12, 44}, {24, 44 - h}, {36, 44}}, orange);
        c.polygon({{18, 44}, {24, 44 - h * 0.6f}, {30, 44}}, gold);
    });
    uiEffect(s, "sakura", 10, 0.1f, 48, [](Canvas& c, float t) {
        for (int i = 0; i < 4; ++i) {
            // Four petals a quarter cycle apart fall 40 while swaying, with alpha going from 230
            // down to 92.
            const float u = std::fmod(t + i / 4.f, 1.f);
            c.disc(8 + i * 10 + 6 * std::sin(u * 7), 4 + u * 40, 3.5f, Rgba(246, 170, 200, int(230 * (1 - u * 0.6f))));
        }
    });
    uiEffect(s, "yellow_light", 8, 0.1f, 128, [](Canvas& c, float t) {
        // pulse goes 0..1 over the loop: the inner ring widens from 8 to 12 and its alpha rises
        // from 120 to 220.
        const float pulse = 0.5f + 0.5f * std::sin(t * 2 * float(M_PI));
        c.ring(64, 64, 54, 8 + 4 * pulse, gold.withAlpha(int(120 + 100 * pulse)));
        c.ring(64, 64, 60, 3, gold.shade(0.5f).withAlpha(int(80 + 80 * pulse)));
    });
}

void goldMine(Studio& s) {
    const std::string dir = "uires/ui_3rd/common/function/goldmine/";
    const Table mines = readTable(s.dataDir + "/mine.dat");
    const Rgba veins[] = {Rgba(184, 115, 51), Rgba(192, 192, 200), gold, Rgba(120, 200, 230), purple};
    for (int type = 1; type <= 5; ++type) {
        Canvas c(180, 130);
        c.polygon({{6, 124}, {40, 50}, {90, 22}, {144, 44}, {174, 124}}, Rgba(130, 118, 106));
        c.polygon({{64, 124}, {64, 84}, {90, 70}, {116, 84}, {116, 124}}, Rgba(44, 38, 34));
        // Type n gets 3 + n veins in colour veins[n - 1], from 4 for type 1 up to 8 for type 5.
        // The modular steps spread the veins over the slope in a fixed pattern.
        for (int i = 0; i < 3 + type; ++i) c.disc(30 + (i * 37) % 120, 60 + (i * 23) % 50, 6, veins[type - 1]);
        s.out.png(dir + "goldmine" + std::to_string(type) + ".png", c);
        std::string name = "Mine " + std::to_string(type);
        // The name defaults to "Mine n". Any row whose id equals n replaces it, so when several
        // rows match, the last one wins.
        for (const Row& row : mines.rows)
            if (mines.get(row, "id") == std::to_string(type)) name = mines.get(row, "name");
        s.out.png("uires/ui_3rd/common/font/goldmine" + std::to_string(type) + "_name.png",
                  labelPicture(s, name, 28, gold, 3));
    }
    Canvas nobody(96, 96);
    nobody.roundRect(0, 0, 96, 96, 12, panelLight);
    nobody.disc(48, 38, 17, grey.withAlpha(150));
    nobody.roundRect(20, 58, 56, 40, 16, grey.withAlpha(150));
    s.text.draw(nobody, "?", 48, 40, 24, paper, Align::Centre, 1);
    s.out.png(dir + "wuren.png", nobody);
    s.out.png(dir + "occupy.png", labelPicture(s, "OCCUPY", 26, paper, 2));
    s.out.png(dir + "retreat.png", labelPicture(s, "RETREAT", 26, paper, 2));
    s.out.png(dir + "plunder.png", labelPicture(s, "PLUNDER", 26, paper, 2));
    Canvas flag(40, 48);
    flag.rect(6, 4, 4, 42, ink);
    flag.polygon({{10, 6}, {36, 14}, {10, 24}}, red);
    s.out.png(dir + "zhan.png", flag);
    Canvas shield(40, 44);
    drawEmblem(shield, "shield", 0, 0, 42, teal);
    s.out.png(dir + "mianzhan.png", shield);
    s.out.png(dir + "full.png", labelPicture(s, "FULL", 20, orange, 2));
    Canvas ring(190, 80);
    ring.paint(0, 0, 190, 80, gold, [](float x, float y) {
        // d is 1 on an ellipse with semi-axes 92 x 36 about the centre. Coverage peaks at d = 0.9
        // and reaches 0 about 0.07 to either side, which gives a thin elliptical ring.
        const float d = std::hypot((x - 95) / 92, (y - 40) / 36);
        return std::max(0.f, 1.f - std::fabs(d - 0.9f) * 14);
    });
    s.out.png(dir + "quan.png", ring);
    Canvas timeBg(150, 30);
    timeBg.roundRect(0, 0, 150, 30, 12, ink.withAlpha(190));
    s.out.png(dir + "time_bg.png", timeBg);
    // A page of the mine fills the window and the page view's extra 2 points.
    Canvas field(1138, 640);
    field.verticalGradient(0, 0, 1138, 640, Rgba(150, 132, 108), Rgba(112, 98, 82));
    // Fourteen stones scattered in a fixed pattern by modular steps across the 1138 x 560 band
    // below y 60.
    for (int i = 0; i < 14; ++i) field.disc(float((i * 397) % 1138), float(60 + (i * 173) % 560), 40, Rgba(130, 116, 96));
    s.out.png(dir + "field.png", field);
    // Cloud of the cloud transition (scaled up a lot, so soft and small).
    Canvas cloud(128, 96);
    const float puffs[][3] = {{40, 56, 28}, {66, 44, 34}, {92, 58, 26}, {60, 66, 26}};
    // Each layer draws the four puffs 5 smaller at alpha 60. The centres build up to near-opaque
    // while the edges stay faint, which is what gives the cloud its soft look.
    for (int layer = 0; layer < 4; ++layer)
        for (const auto& p : puffs) cloud.disc(p[0], p[1], p[2] - layer * 5, Rgba(255, 255, 255, 60));
    s.out.png("uires/ui_2nd/com/effect/cloud.png", cloud);
}

}  // namespace

// Each step draws its own pictures and writes them through s.out.
void drawCityArt(Studio& s) {
    cityPicture(s);
    buildings(s);
    townSquare(s);
    birds(s);
    uiEffects(s);
    goldMine(s);
}

}  // namespace content
