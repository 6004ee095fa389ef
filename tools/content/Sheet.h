// Sprite sheets in the engine's plist form (format 2: frame, offset,
// rotated, source colour rectangle and source size per frame): frames of
// one size laid out left to right in rows, written as "<base>.plist" with
// its texture "<base>.png" beside it. One thread.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "Output.h"

namespace content {

struct SheetFrame {
    std::string name;  // the frame's key in the sheet ("@_0.png", "3.png")
    Canvas picture;
};

// Writes base + ".plist" and base + ".png" (base without extension,
// relative to the output root). All frames must have the same size.
bool writeSheet(Output& out, const std::string& base, const std::vector<SheetFrame>& frames);

}  // namespace content
