// The glyph font engine's registry: fonts by alias, each a FontCatalog of
// one face at one size with its look (fill, outline, shadow) baked into the
// glyph images.
//
// The first creation of an alias fixes its file, size, colours and style
// for the life of the process; later creations return it unchanged. A font
// file that cannot be opened gives the "default" font for that call (one
// log line per file) and registers nothing, so a later call tries again.
// "default" is the system's CJK face at 18 pixels (CCSystemFonts.h: the
// configured folder is added to the search paths, its fallback face is
// used when the first cannot be opened).
//
// Catalogs, their textures and faces are never destroyed; when the GL
// context ends, every catalog lets go of its pictures (FontCatalog.h).
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "FontCatalog.h"

namespace dfont {

class FontInfo;

enum EFontStyle {
    FontStyleFill = 0,          // the text colour
    FontStyleStroke = 1,        // the outline alone, in the text colour
    FontStyleStrokeFill = 2,    // the outline in the stroke colour, then the fill
    FontStyleShadowFill = 3,    // a shadow right and down in the stroke colour, then the fill
};

class FontFactory {
public:
    // The first call starts FreeType and registers "default".
    static FontFactory* instance();

    // The catalog under alias, created on first use (null alias: none).
    // color and stroke_color are 32-bit colour images (red low); size in
    // pixels; stroke_size in pixels (also the shadow offset of style 3).
    FontCatalog* create_font(const char* alias, const char* font_file, uint32_t color, int size, EFontStyle style,
                             float stroke_size, uint32_t stroke_color, int face_index, int ppi);
    // A null alias means "default". Unknown aliases give "default" when
    // fallback is true, else null.
    FontCatalog* find_font(const char* alias, bool fallback);

    // Registers a catalog over a face that is already open (its passes
    // added), unless the alias exists. Takes ownership of info when it
    // registers; returns the alias's catalog. Tests use faces with fixed
    // metrics this way.
    FontCatalog* register_font(const char* alias, FontInfo* info);

    FT_Library library() const { return m_library; }

private:
    FontFactory();
    FontCatalog* open_font(const char* alias, const char* font_file, uint32_t color, int size, EFontStyle style,
                           float stroke_size, uint32_t stroke_color, int face_index, int ppi);

    FT_Library m_library = nullptr;
    std::map<std::string, FontCatalog*> m_fonts;
    std::set<std::string> m_reportedFailures;   // full paths already logged
};

// Registers "default" (run by the factory's first instance() call).
void dfont_default_initialize();

extern std::string dfont_default_fontpath;   // the system font folder
extern std::string dfont_default_fontfile;   // the default face's file
extern int dfont_default_size;               // 18
extern uint32_t dfont_default_color;         // 0xFFFFFFFF, opaque white
extern int dfont_default_ppi;                // the resolution labels pass (0)

}  // namespace dfont
