/*
 * Builds the shared programmer-art pictures on Canvas objects: each recipe creates a canvas of the
 * asked size, layers rounded boxes, polygons and discs at fixed fractions of that size, and draws
 * any text through the Studio's TextPainter. Shapes are painted in order, so later ones cover
 * earlier ones; darker rims come from shading the base colour down. Portraits and item icons build
 * on two helpers here, initials and drawEmblem, and qualityColour turns a table's quality name
 * into a palette colour.
 */
#include "Art.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace content {

// Three layers: a rim shaded 45% darker, the base face inset 2 on the top and sides but 4 at the
// bottom so the rim reads thicker there, and a translucent lighter band over the top half. The
// corner radius is min(14, h / 3): 14 for a 56-high button, 10 for a 30-high one.
Canvas buttonFace(Studio& s, int w, int h, Rgba base, const std::string& label, int fontSize) {
    Canvas c(w, h);
    const float r = std::min(14.f, h / 3.f);
    c.roundRect(0, 0, float(w), float(h), r, base.shade(-0.45f));
    c.roundRect(2, 2, w - 4.f, h - 6.f, r - 2, base);
    c.roundRect(5, 4, w - 10.f, (h - 8) / 2.f, r - 4, base.shade(0.18f).withAlpha(150));
    if (!label.empty()) {
        // A fontSize of 0 or below means 42% of the height (h = 56 gives 23); text.fit gets a
        // width of w - 16, and its result is the size used.
        const int size = s.text.fit(label, fontSize > 0 ? fontSize : int(h * 0.42f), w - 16);
        s.text.draw(c, label, w / 2.f, h / 2.f - 1, size, palette::paper, Align::Centre, 2);
    }
    return c;
}

Canvas panelBox(int w, int h, Rgba fill, Rgba rim, float radius) {
    Canvas c(w, h);
    c.panel(0, 0, float(w), float(h), radius, fill, rim, 3);
    // A thin strip of the rim colour at alpha 90, 6 pixels in from the top, sits above the panel
    // with its rim of width 3.
    c.roundRect(6, 6, w - 12.f, 4, 2, rim.withAlpha(90));
    return c;
}

Canvas labelPicture(Studio& s, const std::string& text, int fontSize, Rgba colour, int outline) {
    // Sized so the outlined text just fits: e.g. font 30 with outline 3 gives a height of int(42)
    // + 6 = 48, and a width of the text's width + 12.
    const int w = s.text.width(text, fontSize) + 2 * outline + 6;
    const int h = int(fontSize * 1.4f) + 2 * outline;
    Canvas c(w, h);
    s.text.draw(c, text, w / 2.f, h / 2.f, fontSize, colour, Align::Centre, outline);
    return c;
}

// Takes the first letter of at most two words, upper-cased: a word gives an initial only if its
// first character is a letter, so "grey wolf" gives "GW" and "3rd guard" gives "G". An empty,
// all-space or letter-less name gives "?".
static std::string initials(const std::string& name) {
    std::string out;
    bool start = true;
    for (char ch : name) {
        if (ch == ' ') {
            start = true;
        } else if (start && std::isalpha(static_cast<unsigned char>(ch))) {
            out += char(std::toupper(static_cast<unsigned char>(ch)));
            start = false;
            if (out.size() == 2) break;
        } else {
            start = false;
        }
    }
    return out.empty() ? "?" : out;
}

Canvas portrait(Studio& s, int size, Rgba backdrop, Rgba figure, const std::string& name, bool facingLeft) {
    Canvas c(size, size);
    const float f = float(size);
    // Horizontal offsets from the middle, turned for a figure facing left.
    const float turn = facingLeft ? -1.f : 1.f;
    // Mirrors an offset about the middle: x(0.15f) is 0.65 of the size facing right and 0.35
    // facing left. Body, head and band are centred and use no offset.
    auto x = [&](float fromMiddle) { return f * (0.5f + turn * fromMiddle); };
    c.roundRect(0, 0, f, f, f * 0.12f, backdrop.shade(-0.4f));
    c.roundRect(f * 0.04f, f * 0.04f, f * 0.92f, f * 0.92f, f * 0.1f, backdrop);
    // Shoulders and head, looking to its side: the eyes turned that way
    // and the nose beyond the face.
    c.roundRect(f * 0.2f, f * 0.56f, f * 0.6f, f * 0.5f, f * 0.2f, figure);
    c.disc(f * 0.5f, f * 0.4f, f * 0.17f, figure.shade(0.15f));
    c.polygon({{x(0.15f), f * 0.36f}, {x(0.22f), f * 0.43f}, {x(0.15f), f * 0.46f}}, figure.shade(0.15f));
    c.disc(x(0.0f), f * 0.38f, f * 0.025f, palette::ink);
    c.disc(x(0.11f), f * 0.38f, f * 0.025f, palette::ink);
    // Name band: the initials read the same way on either facing.
    c.rect(f * 0.04f, f * 0.74f, f * 0.92f, f * 0.2f, palette::ink.withAlpha(170));
    const std::string tag = initials(name);
    // Text size is 15% of the portrait, never below 10: a 112 portrait draws at 16.
    s.text.draw(c, tag, f / 2, f * 0.84f, std::max(10, int(f * 0.15f)), palette::paper, Align::Centre, 1);
    return c;
}

// P maps unit coordinates inside the sz-square box at (x, y) to canvas points, e.g. x = 15, sz =
// 70 turns P(0.5, 0.5) into (50, y + 35). Each kind uses the colour and a half-shaded darker one;
// names match exactly and case-sensitively, and any other name, the empty one included, gets a
// plain disc.
void drawEmblem(Canvas& c, const std::string& e, float x, float y, float sz, Rgba col) {
    const Rgba dark = col.shade(-0.5f);
    auto P = [&](float u, float v) { return Pt{x + u * sz, y + v * sz}; };
    if (e == "sword") {
        c.polygon({P(0.46f, 0.05f), P(0.54f, 0.05f), P(0.56f, 0.7f), P(0.5f, 0.78f), P(0.44f, 0.7f)}, col);
        c.rect(x + 0.26f * sz, y + 0.68f * sz, 0.48f * sz, 0.07f * sz, dark);
        c.rect(x + 0.46f * sz, y + 0.74f * sz, 0.08f * sz, 0.2f * sz, dark);
    } else if (e == "shield") {
        c.polygon({P(0.18f, 0.12f), P(0.82f, 0.12f), P(0.82f, 0.5f), P(0.5f, 0.92f), P(0.18f, 0.5f)}, dark);
        c.polygon({P(0.25f, 0.18f), P(0.75f, 0.18f), P(0.75f, 0.48f), P(0.5f, 0.82f), P(0.25f, 0.48f)}, col);
    } else if (e == "helm") {
        c.disc(x + 0.5f * sz, y + 0.55f * sz, 0.34f * sz, dark);
        c.disc(x + 0.5f * sz, y + 0.55f * sz, 0.28f * sz, col);
        c.rect(x + 0.2f * sz, y + 0.58f * sz, 0.6f * sz, 0.08f * sz, dark);
    } else if (e == "belt") {
        c.roundRect(x + 0.08f * sz, y + 0.4f * sz, 0.84f * sz, 0.22f * sz, 0.05f * sz, col);
        c.ring(x + 0.5f * sz, y + 0.51f * sz, 0.11f * sz, 0.05f * sz, dark);
    } else if (e == "boots") {
        c.polygon({P(0.25f, 0.15f), P(0.48f, 0.15f), P(0.48f, 0.7f), P(0.8f, 0.72f), P(0.82f, 0.88f), P(0.25f, 0.88f)},
                  col);
        c.rect(x + 0.25f * sz, y + 0.8f * sz, 0.57f * sz, 0.08f * sz, dark);
    } else if (e == "charm") {
        c.polygon({P(0.5f, 0.08f), P(0.86f, 0.5f), P(0.5f, 0.92f), P(0.14f, 0.5f)}, dark);
        c.polygon({P(0.5f, 0.18f), P(0.76f, 0.5f), P(0.5f, 0.82f), P(0.24f, 0.5f)}, col);
    } else if (e == "gem") {
        c.polygon({P(0.2f, 0.38f), P(0.35f, 0.18f), P(0.65f, 0.18f), P(0.8f, 0.38f), P(0.5f, 0.86f)}, col);
        c.polygon({P(0.2f, 0.38f), P(0.8f, 0.38f), P(0.5f, 0.86f)}, dark.withAlpha(110));
    } else if (e == "ore") {
        c.polygon({P(0.15f, 0.7f), P(0.3f, 0.35f), P(0.55f, 0.22f), P(0.82f, 0.42f), P(0.86f, 0.72f), P(0.5f, 0.84f)},
                  col);
        c.disc(x + 0.45f * sz, y + 0.5f * sz, 0.06f * sz, palette::paper.withAlpha(180));
        c.disc(x + 0.65f * sz, y + 0.6f * sz, 0.04f * sz, palette::paper.withAlpha(180));
    } else if (e == "scroll") {
        c.roundRect(x + 0.2f * sz, y + 0.18f * sz, 0.6f * sz, 0.64f * sz, 0.06f * sz, col);
        for (int i = 0; i < 4; ++i) c.rect(x + 0.28f * sz, y + (0.3f + 0.12f * i) * sz, 0.44f * sz, 0.04f * sz, dark);
    } else if (e == "coin") {
        c.disc(x + 0.5f * sz, y + 0.5f * sz, 0.4f * sz, dark);
        c.disc(x + 0.5f * sz, y + 0.5f * sz, 0.33f * sz, col);
        c.rect(x + 0.44f * sz, y + 0.32f * sz, 0.12f * sz, 0.36f * sz, dark);
    } else if (e == "cash") {
        c.polygon({P(0.5f, 0.08f), P(0.88f, 0.4f), P(0.5f, 0.92f), P(0.12f, 0.4f)}, dark);
        c.polygon({P(0.5f, 0.16f), P(0.78f, 0.4f), P(0.5f, 0.8f), P(0.22f, 0.4f)}, col);
    } else if (e == "food") {
        c.disc(x + 0.5f * sz, y + 0.55f * sz, 0.32f * sz, col);
        c.line(x + 0.5f * sz, y + 0.25f * sz, x + 0.6f * sz, y + 0.1f * sz, 0.06f * sz, dark);
        c.disc(x + 0.66f * sz, y + 0.16f * sz, 0.08f * sz, palette::green);
    } else if (e == "box") {
        c.roundRect(x + 0.12f * sz, y + 0.42f * sz, 0.76f * sz, 0.44f * sz, 0.05f * sz, col);
        c.roundRect(x + 0.1f * sz, y + 0.24f * sz, 0.8f * sz, 0.22f * sz, 0.08f * sz, col.shade(-0.15f));
        c.rect(x + 0.44f * sz, y + 0.36f * sz, 0.12f * sz, 0.2f * sz, dark);
    } else if (e == "horn") {
        c.polygon({P(0.12f, 0.4f), P(0.35f, 0.4f), P(0.8f, 0.15f), P(0.8f, 0.85f), P(0.35f, 0.6f), P(0.12f, 0.6f)}, col);
        c.rect(x + 0.2f * sz, y + 0.6f * sz, 0.1f * sz, 0.22f * sz, dark);
    } else {
        c.disc(x + 0.5f * sz, y + 0.5f * sz, 0.3f * sz, col);
    }
}

// Two tiles, shaded 55% and 25% darker, then the emblem in a box 0.7 of the size at (0.15, 0.08),
// so it spans 0.08 to 0.78 vertically and leaves the bottom for the caption centred at 0.84. For
// size 80 the emblem box is 56 wide at (12, 6.4).
Canvas itemIcon(Studio& s, int size, Rgba colour, const std::string& emblem, const std::string& caption) {
    Canvas c(size, size);
    const float f = float(size);
    c.roundRect(0, 0, f, f, f * 0.14f, colour.shade(-0.55f));
    c.roundRect(f * 0.05f, f * 0.05f, f * 0.9f, f * 0.9f, f * 0.11f, colour.shade(-0.25f));
    drawEmblem(c, emblem, f * 0.15f, f * 0.08f, f * 0.7f, palette::paper.shade(-0.05f));
    if (!caption.empty()) {
        // Caption starts at 20% of the size, at least 10, and is fitted to the size less 8.
        const int fs = s.text.fit(caption, std::max(10, int(f * 0.2f)), size - 8);
        s.text.draw(c, caption, f / 2, f * 0.84f, fs, palette::paper, Align::Centre, 1);
    }
    return c;
}

// Matches exactly and case-sensitively; an empty or unknown name falls to grey.
Rgba qualityColour(const std::string& q) {
    if (q == "green") return palette::green;
    if (q == "blue") return palette::blue;
    if (q == "purple") return palette::purple;
    if (q == "orange") return palette::orange;
    if (q == "red") return palette::red;
    return palette::grey;
}

}  // namespace content
