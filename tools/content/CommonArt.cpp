// The shared pictures of the interface: button faces, boxes, frames,
// marks, bars, digits and the soldier-kind and quality pictures the data
// model names.
#include <cmath>

#include "Art.h"
#include "Generators.h"
#include "Paths.h"
#include "Tables.h"

namespace content {
namespace {

using namespace palette;

void buttons(Studio& s) {
    const struct {
        const char* normal;
        const char* pressed;
        Rgba colour;
    } faces[] = {{path::kBtnBlue, path::kBtnBluePress, blue},
                 {path::kBtnGreen, path::kBtnGreenPress, green},
                 {path::kBtnRed, path::kBtnRedPress, red},
                 {path::kBtnOrange, path::kBtnOrangePress, orange}};
    // Each face gets a normal and a pressed picture, both 96 by 56; the pressed one is the same
    // colour shaded by -0.2.
    for (const auto& f : faces) {
        s.out.png(f.normal, buttonFace(s, 96, 56, f.colour, ""));
        s.out.png(f.pressed, buttonFace(s, 96, 56, f.colour.shade(-0.2f), ""));
    }
    // The close button is drawn twice, normal then pressed. Each has a rim disc of radius 25
    // shaded -0.45 from the base, a base disc of radius 22 over it, and a six-wide paper cross
    // from (17, 17) to (35, 35) and from (35, 17) to (17, 35).
    for (int pressed = 0; pressed < 2; ++pressed) {
        Canvas c(52, 52);
        const Rgba base = pressed ? red.shade(-0.2f) : red;
        c.disc(26, 26, 25, base.shade(-0.45f));
        c.disc(26, 26, 22, base);
        c.line(17, 17, 35, 35, 6, paper);
        c.line(35, 17, 17, 35, 6, paper);
        s.out.png(pressed ? path::kBtnClosePress : path::kBtnClose, c);
    }
    // Tabs are 48 high; the selected tab is gold shaded by -0.1.
    s.out.png(path::kTab, buttonFace(s, 96, 48, panelLight, ""));
    s.out.png(path::kTabOn, buttonFace(s, 96, 48, gold.shade(-0.1f), ""));
}

void boxes(Studio& s) {
    s.out.png(path::kPanelBox, panelBox(64, 64));
    s.out.png(path::kInsetBox, panelBox(48, 48, panelLight.shade(-0.25f), panelLight.shade(0.2f), 10));
    // A 16 by 16 fill at alpha 170, so what lies under it stays partly visible.
    Canvas dim(16, 16, Rgba(8, 10, 16, 170));
    s.out.png(path::kDim, dim);
    Canvas toast(64, 48);
    toast.roundRect(0, 0, 64, 48, 20, ink.withAlpha(210));
    s.out.png(path::kToastBox, toast);
    // Icon frames by quality: a thick rounded rim around an empty middle.
    const struct {
        const char* file;
        Rgba colour;
    } frames[] = {{"frame_green", green}, {"frame_blue", blue},     {"frame_purple", purple},
                  {"frame_red", red},     {"frame_orange", orange}};
    for (const auto& f : frames) {
        // Three nested rounded rectangles: a dark outer edge, the quality colour 3 in, and a dark
        // inner edge 9 in whose 90 by 90 area becomes the hole below.
        Canvas framed(108, 108);
        framed.roundRect(0, 0, 108, 108, 16, f.colour.shade(-0.45f));
        framed.roundRect(3, 3, 102, 102, 14, f.colour);
        framed.roundRect(9, 9, 90, 90, 10, f.colour.shade(-0.45f));
        // The inside is left see-through so the icon under it shows.
        Canvas ringOnly(108, 108);
        for (int y = 0; y < 108; ++y)
            for (int x = 0; x < 108; ++x) {
                // dx and dy measure how far a pixel centre lies outside the central 70 by 70
                // square (54 ± 35). Minus 10, their hypot is the distance to that square grown by
                // 10 with round corners, the 90 by 90 area from 9 to 99. On the centre row at x 8,
                // |8.5 - 54| - 35 = 10.5, so inner is 0.5 and keep is 1; at x 9, inner is -0.5 and
                // keep is 0.
                const float dx = std::max(0.f, std::fabs(x + 0.5f - 54) - 35), dy = std::max(0.f, std::fabs(y + 0.5f - 54) - 35);
                const float inner = std::hypot(dx, dy) - 10;  // < 0 inside the hole
                const Rgba px = framed.at(x, y);
                // Clamped to 0..1, keep is partial only where inner lies between -0.5 and 0.5,
                // which smooths the hole's edge.
                const float keep = std::min(1.f, std::max(0.f, inner + 0.5f));
                ringOnly.blend(x, y, px, keep);
            }
        s.out.png(std::string("uires/ui_3rd/common/bg/") + f.file + ".png", ringOnly);
    }
}

void marks(Studio& s) {
    // Each badge is a 36 by 36 dark disc of radius 17 with a coloured disc of radius 14.5 over it,
    // and its text centred at size 20.
    auto badge = [&](const char* file, Rgba colour, const std::string& text) {
        Canvas c(36, 36);
        c.disc(18, 18, 17, colour.shade(-0.45f));
        c.disc(18, 18, 14.5f, colour);
        s.text.draw(c, text, 18, 18, 20, paper, Align::Centre, 1);
        s.out.png(file, c);
    };
    badge(path::kNewPoint, red, "!");
    badge(path::kFullPoint, orange, "F");
    // Tags are 64 by 30: a dark rounded edge with the colour 2 in. "OPEN" is drawn at 15 against
    // "NEW" at 17.
    Canvas tag(64, 30);
    tag.roundRect(0, 0, 64, 30, 9, red.shade(-0.4f));
    tag.roundRect(2, 2, 60, 26, 8, red);
    s.text.draw(tag, "NEW", 32, 15, 17, paper, Align::Centre, 1);
    s.out.png(path::kNewTag, tag);
    Canvas open(64, 30);
    open.roundRect(0, 0, 64, 30, 9, green.shade(-0.4f));
    open.roundRect(2, 2, 60, 26, 8, green);
    s.text.draw(open, "OPEN", 32, 15, 15, paper, Align::Centre, 1);
    s.out.png(path::kOpenTag, open);
    for (int on = 0; on < 2; ++on) {
        Canvas star(44, 44);
        std::vector<Pt> pts;
        // Ten points alternate between radius 21 (even i) and 9 (odd i) around (22, 23), 36
        // degrees apart from -90 degrees, so the first tip is at (22, 2).
        for (int i = 0; i < 10; ++i) {
            const float a = float(-M_PI / 2 + i * M_PI / 5);
            const float r = i % 2 ? 9.f : 21.f;
            pts.push_back({22 + r * std::cos(a), 23 + r * std::sin(a)});
        }
        star.polygon(pts, on ? gold : grey.shade(-0.3f));
        s.out.png(on ? path::kStarOn : path::kStarOff, star);
    }
    Canvas light(96, 96);
    // Eight rays, one every 45 degrees, each a triangle from the centre (48, 48) to two points 46
    // out at ±0.16 radians. A brighter disc of radius 14 then covers the point where they meet.
    for (int i = 0; i < 8; ++i) {
        const float a = float(i * M_PI / 4);
        light.polygon({{48, 48},
                       {48 + 46 * std::cos(a - 0.16f), 48 + 46 * std::sin(a - 0.16f)},
                       {48 + 46 * std::cos(a + 0.16f), 48 + 46 * std::sin(a + 0.16f)}},
                      gold.withAlpha(150));
    }
    light.disc(48, 48, 14, gold.shade(0.4f).withAlpha(200));
    s.out.png(path::kLight, light);
    s.out.png(path::kWhite, Canvas(16, 16, Rgba(255, 255, 255)));
    s.out.png(path::kBlack, Canvas(16, 16, Rgba(0, 0, 0)));
    // A triangle with points at the angle and 2.3 radians either side of it: radius 24 in dark
    // gold, then 18 in gold, which leaves a dark rim. Angle 0 puts the tip at (52, 28); pi/2 puts
    // it at (28, 52).
    auto arrow = [&](const char* file, float angle) {
        Canvas c(56, 56);
        std::vector<Pt> tri;
        for (float a : {0.f, 2.3f, -2.3f})
            tri.push_back({28 + 24 * std::cos(angle + a), 28 + 24 * std::sin(angle + a)});
        c.polygon(tri, gold.shade(-0.45f));
        std::vector<Pt> inner;
        for (float a : {0.f, 2.3f, -2.3f})
            inner.push_back({28 + 18 * std::cos(angle + a), 28 + 18 * std::sin(angle + a)});
        c.polygon(inner, gold);
        s.out.png(file, c);
    };
    arrow(path::kArrowDown, float(M_PI / 2));
    arrow(path::kArrowLeft, float(M_PI));
    arrow(path::kArrowRight, 0.f);
    Canvas fist(40, 40);
    drawEmblem(fist, "sword", 2, 2, 36, orange);
    s.out.png(path::kFightIcon, fist);
    Canvas speaker(40, 40);
    drawEmblem(speaker, "horn", 2, 2, 36, gold);
    s.out.png(path::kSpeaker, speaker);
    Canvas field(64, 48);
    field.panel(0, 0, 64, 48, 10, Rgba(20, 24, 34), panelRim, 2);
    s.out.png(path::kEditField, field);
    s.out.png("uires/ui_3rd/common/image/arrow.png", labelPicture(s, "\xE2\x96\xBC", 36, gold, 3));
}

void bars(Studio& s) {
    // The background is 420 by 28 with an inner fill 2 in. Each fill is 412 by 20, with a lighter
    // 6-high strip from y 3.
    Canvas bg(420, 28);
    bg.roundRect(0, 0, 420, 28, 13, ink);
    bg.roundRect(2, 2, 416, 24, 11, panelLight.shade(-0.3f));
    s.out.png(path::kBarBg, bg);
    auto fill = [&](const char* file, Rgba colour) {
        Canvas c(412, 20);
        c.roundRect(0, 0, 412, 20, 9, colour);
        c.roundRect(4, 3, 404, 6, 3, colour.shade(0.35f).withAlpha(180));
        s.out.png(file, c);
    };
    fill(path::kBarFill, green);
    fill(path::kBarRed, red);
    fill(path::kBarBlue, blue);
    // Each role bar is 80 by 6; its 84 by 10 background leaves 2 on every side.
    Canvas rbg(84, 10);
    rbg.roundRect(0, 0, 84, 10, 4, ink.withAlpha(220));
    s.out.png(path::kRoleBarBg, rbg);
    const struct {
        const char* file;
        Rgba colour;
    } roles[] = {{"role_health_1", green}, {"role_health_2", gold}, {"role_health_3", red}, {"role_anger", blue}};
    for (const auto& r : roles) {
        Canvas c(80, 6);
        c.roundRect(0, 0, 80, 6, 3, r.colour);
        s.out.png(std::string("uires/ui_3rd/common/bar/") + r.file + ".png", c);
    }
}

void digits(Studio& s) {
    // "0" to "9" and then ":" (drawn as a plus sign, as the number atlases do).
    const char* glyphs[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+"};
    // One atlas row of 11 cells, kDigitW each, with glyph i centred at i * kDigitW + kDigitW / 2.
    Canvas c(path::kDigitW * 11, path::kDigitH);
    for (int i = 0; i < 11; ++i)
        s.text.draw(c, glyphs[i], i * path::kDigitW + path::kDigitW / 2.f, path::kDigitH / 2.f, 22, gold, Align::Centre,
                    2);
    s.out.png(path::kDigits, c);
}

// The soldier-kind pictures the data model names, by kind 1 to 5.
void soldierKinds(Studio& s) {
    const struct {
        const char* file;
        const char* emblem;
        Rgba colour;
    } kinds[] = {{"dao", "sword", red},
                 {"qiang", "horn", orange},
                 {"qibing", "charm", teal},
                 {"mou", "boots", green},
                 {"hong", "scroll", purple}};
    // Kind 3 (spearmen) and kind 2 (cavalry) as the soldier table titles them.
    for (const auto& k : kinds) {
        // Each kind is a rimmed 44 by 44 disc with its emblem in paper, 28 wide, 8 in from the
        // corner.
        Canvas c(44, 44);
        c.disc(22, 22, 21, k.colour.shade(-0.45f));
        c.disc(22, 22, 18, k.colour);
        drawEmblem(c, k.emblem, 8, 8, 28, paper);
        s.out.png(std::string("uires/ui_3rd/common/image/") + k.file + ".png", c);
    }
}

void loginArt(Studio& s) {
    Canvas bg(1136, 640);
    // Sky gradient over the top 400 rows, grass over the remaining 240 of the 640.
    bg.verticalGradient(0, 0, 1136, 400, Rgba(60, 96, 150), Rgba(150, 180, 210));
    bg.rect(0, 400, 1136, 240, grassDark);
    // Hills and a keep on the horizon.
    bg.disc(200, 520, 260, grass.shade(-0.1f));
    bg.disc(900, 560, 330, grass);
    bg.rect(760, 250, 140, 170, Rgba(120, 110, 100));
    // Five 18-wide blocks, 30 apart from x 760, at y 234.
    for (int i = 0; i < 5; ++i) bg.rect(760 + i * 30.f, 234, 18, 20, Rgba(120, 110, 100));
    bg.rect(810, 340, 40, 80, Rgba(60, 50, 46));
    bg.polygon({{930, 420}, {1000, 180}, {1070, 420}}, Rgba(110, 100, 96));
    bg.polygon({{990, 200}, {1000, 140}, {1010, 200}}, red);
    // A 40-high band at alpha 120 along the picture's bottom edge.
    bg.rect(0, 600, 1136, 40, ink.withAlpha(120));
    s.out.jpeg(path::kLoginBg, bg, 82);
    Canvas title(560, 150);
    title.panel(0, 0, 560, 150, 26, panelFill.withAlpha(230), gold, 5);
    s.text.draw(title, "GOLD & GRID", 280, 62, 58, gold, Align::Centre, 3);
    s.text.draw(title, "a sample realm", 280, 118, 24, paper, Align::Centre, 2);
    s.out.png(path::kLoginLogo, title);
}

}  // namespace

// Writes the shared pictures group by group. They must exist before the layout writers run, since
// the layouts size their image widgets from the pictures.
void drawCommonArt(Studio& s) {
    buttons(s);
    boxes(s);
    marks(s);
    bars(s);
    digits(s);
    soldierKinds(s);
    loginArt(s);
}

}  // namespace content
