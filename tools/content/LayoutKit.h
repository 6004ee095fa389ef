// Composite widgets the layouts repeat: labelled buttons on the nine-slice
// faces, boxes and full-screen surrounds.
#pragma once

#include <string>

#include "Art.h"
#include "Layout.h"
#include "Paths.h"

namespace content {

constexpr float kWinW = 1136, kWinH = 640;

namespace colour {
constexpr Colour3 paper{245, 240, 228};
constexpr Colour3 gold{236, 184, 64};
constexpr Colour3 muted{176, 186, 204};
constexpr Colour3 green{120, 220, 130};
constexpr Colour3 red{240, 110, 96};
}  // namespace colour

enum class Face { Blue, Green, Red, Orange };

// A nine-slice button of the face at (x, y) and size (w, h), its label a
// child Label named name + "_label".
Widget labelledButton(const Output& out, const std::string& name, Face face, const std::string& text, float x,
                      float y, float w, float h, int fontSize = 26);
// The round close button.
Widget closeButton(const Output& out, const std::string& name, float x, float y);
// A box (nine-slice of the dark panel picture).
Widget box(const Output& out, const std::string& name, float x, float y, float w, float h);
Widget insetBox(const Output& out, const std::string& name, float x, float y, float w, float h);
// A full-screen dim surround centred on the window.
Widget surround(const Output& out, const std::string& name, bool touchable);
// A full-window transparent root panel.
Widget root(const std::string& name);

}  // namespace content
