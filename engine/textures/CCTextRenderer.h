// Renders a text block with FreeType into a premultiplied white RGBA
// bitmap (colour comes from the label's vertex colour). A font name is a
// font file found through the search paths; any other name, or a file
// that cannot be opened, uses the system fonts (CCSystemFonts.h: the CJK
// face, else the Latin one). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "CCGeometry.h"
#include "ccTypes.h"

NS_CC_BEGIN

struct ccTextDefinition {
    std::string text;          // UTF-8; "\n" breaks lines
    std::string fontName;
    float fontSize = 12.f;     // pixels
    // 0 width: one line per "\n", no wrapping; else lines wrap at this
    // width (at spaces, or between characters when a word is too long).
    // 0 height: as tall as the lines.
    CCSize dimensions;
    CCTextAlignment hAlignment = kCCTextAlignmentCenter;
    CCVerticalTextAlignment vAlignment = kCCVerticalTextAlignmentTop;
};

struct ccTextBitmap {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;   // width * height * 4, top row first
};

// False (with a log line) when no font can be opened or the result would be
// empty (no text and no dimensions).
bool ccRenderText(const ccTextDefinition& def, ccTextBitmap* out);

// The font file a name resolves to (the default font when it is no file).
std::string ccResolveFontPath(const std::string& fontName);

// Releases the font library and cached faces.
void ccPurgeTextRenderer();

NS_CC_END
