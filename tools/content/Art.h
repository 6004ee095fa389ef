// The palette and the drawing recipes the programmer art shares: flat
// rounded boxes with a darker rim, readable labels with a dark outline,
// simple portraits and emblems. Every picture of the sample content is
// built from these, so the look stays consistent.
#pragma once

#include <string>

#include "Canvas.h"
#include "Output.h"
#include "Text.h"

namespace content {

namespace palette {
constexpr Rgba ink(24, 28, 38);
constexpr Rgba paper(245, 240, 228);
constexpr Rgba panelFill(38, 46, 64);
constexpr Rgba panelLight(58, 70, 96);
constexpr Rgba panelRim(112, 132, 168);
constexpr Rgba gold(236, 184, 64);
constexpr Rgba blue(64, 128, 208);
constexpr Rgba green(76, 168, 96);
constexpr Rgba red(210, 72, 60);
constexpr Rgba orange(232, 140, 48);
constexpr Rgba purple(150, 96, 200);
constexpr Rgba grey(140, 146, 156);
constexpr Rgba teal(54, 170, 170);
constexpr Rgba grass(126, 178, 98);
constexpr Rgba grassDark(98, 150, 80);
constexpr Rgba road(214, 190, 140);
constexpr Rgba water(86, 152, 210);
}  // namespace palette

// Everything a recipe needs: where to write, the font, the tables folder.
struct Studio {
    Output& out;
    TextPainter& text;
    std::string dataDir;  // resources/data
};

// A flat button face: rounded box, darker rim, lighter top half; the
// label (may be empty) centred in white with a dark outline.
Canvas buttonFace(Studio& s, int w, int h, Rgba base, const std::string& label, int fontSize = 0);
// A dark panel box with a light rim.
Canvas panelBox(int w, int h, Rgba fill = palette::panelFill, Rgba rim = palette::panelRim, float radius = 14);
// A label on a transparent picture just large enough for it.
Canvas labelPicture(Studio& s, const std::string& text, int fontSize, Rgba colour, int outline = 2);
// A round portrait: coloured backdrop, a head-and-shoulders figure facing
// right (or left) and the initials of the name on a band at the bottom.
Canvas portrait(Studio& s, int size, Rgba backdrop, Rgba figure, const std::string& name, bool facingLeft = false);
// A square item icon: rounded tile of the colour with a simple emblem
// (by kind: "sword", "shield", "helm", "belt", "boots", "charm", "gem",
// "ore", "scroll", "coin", "cash", "food", "horn") and a short caption.
Canvas itemIcon(Studio& s, int size, Rgba colour, const std::string& emblem, const std::string& caption);
// Draws an emblem of the kinds above into a box of the canvas.
void drawEmblem(Canvas& c, const std::string& emblem, float x, float y, float size, Rgba colour);

// A colour for a quality name of the tables ("green", "blue", "purple",
// "orange", "red"); grey for anything else.
Rgba qualityColour(const std::string& quality);

}  // namespace content
