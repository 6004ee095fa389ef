/*
 * Keeps the process-wide registry of fonts by alias and builds each catalog from a FreeType face
 * whose style becomes render passes. instance() makes the factory and then registers "default".
 * create_font() returns an existing alias or opens the file. A file that fails to open yields the
 * default catalog and registers nothing. The constructor sets a GL context-end listener that
 * passes the event on to every registered catalog.
 */
#include "FontFactory.h"

#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCSystemFonts.h"
#include "FontInfo.h"
#include "ccGLStateCache.h"

using cocos2d::CCLog;

namespace dfont {

std::string dfont_default_fontpath;
std::string dfont_default_fontfile;
int dfont_default_size = 18;
uint32_t dfont_default_color = 0xFFFFFFFF;
int dfont_default_ppi = 0;

namespace {

const char* kDefaultAlias = "default";
// Each catalog gets up to kMaxTextures textures of kTextureSize pixels square.
const int kTextureSize = 256;
const int kMaxTextures = 8;

RenderPassParam pass(uint32_t color, EBlenderType blender, int offset_x, int offset_y, bool stroke = false,
                     long stroke_radius = 0) {
    RenderPassParam p;
    p.color = ColorRGBA::from_u32(color);
    p.blender = blender;
    p.offset_x = offset_x;
    p.offset_y = offset_y;
    p.stroke = stroke;
    p.stroke_radius = stroke_radius;
    return p;
}

// The passes of each style, in drawing order:
//   0 fill           text colour, replace
//   1 stroke         text colour, replace, stroked
//   2 stroke + fill  stroke colour, replace, stroked; then text colour, additive
//   3 shadow + fill  stroke colour, replace, moved right and down; then text colour, additive
void add_style_passes(FontInfo* info, EFontStyle style, uint32_t color, float stroke_size, uint32_t stroke_color) {
    // The stroke size is cut to whole pixels, then turned into 26.6 units: 1.5 gives 1, then 64.
    const long radius = (long)(int)stroke_size * 64;
    switch (style) {
        case FontStyleStroke: info->add_pass(pass(color, ReplaceBlenderType, 0, 0, true, radius)); return;
        case FontStyleStrokeFill: info->add_pass(pass(stroke_color, ReplaceBlenderType, 0, 0, true, radius)); break;
        case FontStyleShadowFill:
            // The shadow moves stroke_size right and, through the negative y offset, down: 2.0
            // gives an offset of (2, -2).
            info->add_pass(pass(stroke_color, ReplaceBlenderType, (int)stroke_size, (int)(-stroke_size)));
            break;
        default: info->add_pass(pass(color, ReplaceBlenderType, 0, 0)); return;
    }
    // Only the stroke-fill and shadow cases reach this line, and it adds the additive fill on top
    // of them. Fill and stroke alone return above with their single pass.
    info->add_pass(pass(color, AdditiveBlenderType, 0, 0));
}

}  // namespace

FontFactory* FontFactory::instance() {
    static FontFactory* s_instance = nullptr;
    // s_instance is set before dfont_default_initialize runs, so that function's own instance()
    // call gets this factory instead of building another.
    if (!s_instance) {
        s_instance = new FontFactory();
        dfont_default_initialize();
    }
    return s_instance;
}

FontFactory::FontFactory() {
    // On failure the library stays null. FontInfo::init then returns -1 for every font, so each
    // open fails and falls back to "default".
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        CCLog("dfont: FreeType does not start; no text can be drawn");
    }
    // The listener reaches the catalogs through instance() rather than capturing this.
    cocos2d::ccGLAddContextEndListener([] {
        for (auto& font : FontFactory::instance()->m_fonts) font.second->context_ended();
    });
}

FontCatalog* FontFactory::find_font(const char* alias, bool fallback) {
    // A null alias looks up "default".
    auto it = m_fonts.find(alias ? alias : kDefaultAlias);
    if (it != m_fonts.end()) return it->second;
    if (!fallback) return nullptr;
    it = m_fonts.find(kDefaultAlias);
    return it == m_fonts.end() ? nullptr : it->second;
}

FontCatalog* FontFactory::create_font(const char* alias, const char* font_file, uint32_t color, int size,
                                      EFontStyle style, float stroke_size, uint32_t stroke_color, int face_index,
                                      int ppi) {
    if (!alias) return nullptr;
    auto it = m_fonts.find(alias);
    // An existing alias wins, and the file, colour, size and style given now are ignored.
    if (it != m_fonts.end()) return it->second;
    return open_font(alias, font_file, color, size, style, stroke_size, stroke_color, face_index, ppi);
}

FontCatalog* FontFactory::open_font(const char* alias, const char* font_file, uint32_t color, int size,
                                    EFontStyle style, float stroke_size, uint32_t stroke_color, int face_index,
                                    int ppi) {
    // A null file is looked up as an empty name.
    const std::string path =
        cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(font_file ? font_file : "");
    int error = 0;
    FontInfo* info = FontInfo::create_font(m_library, path.c_str(), face_index, size, size, ppi, &error);
    if (!info) {
        // insert() reports whether the path is new, so each failing path is logged once.
        if (m_reportedFailures.insert(path).second)
            CCLog("dfont: cannot open font \"%s\" for \"%s\" (%s, FreeType error %d); its texts use \"%s\"",
                  font_file ? font_file : "", alias, path.c_str(), error, kDefaultAlias);
        // Nothing is registered under alias, so a later call tries the file again. While "default"
        // itself is being created this returns null, which lets dfont_default_initialize go on to
        // the fallback file.
        return find_font(kDefaultAlias, true);
    }
    CCLog("%s", path.c_str());
    // A style outside 0 to 3 reaches the switch's default case and gets the fill pass.
    if ((int)style < FontStyleFill || (int)style > FontStyleShadowFill)
        CCLog("dfont: font \"%s\" asks for style %d; only 0 to 3 exist, so it is drawn filled", alias, (int)style);
    add_style_passes(info, style, color, stroke_size, stroke_color);
    FontCatalog* catalog = new FontCatalog(info, kTextureSize, kTextureSize, kMaxTextures);
    m_fonts[alias] = catalog;
    return catalog;
}

FontCatalog* FontFactory::register_font(const char* alias, FontInfo* info) {
    if (!alias || !info) return nullptr;
    auto it = m_fonts.find(alias);
    // When the alias already exists, info is neither used nor deleted here.
    if (it != m_fonts.end()) return it->second;
    FontCatalog* catalog = new FontCatalog(info, kTextureSize, kTextureSize, kMaxTextures);
    m_fonts[alias] = catalog;
    return catalog;
}

void dfont_default_initialize() {
    const cocos2d::ccSystemFonts& system = cocos2d::ccGetSystemFonts();
    dfont_default_fontpath = system.folder;
    dfont_default_ppi = 0;
    dfont_default_fontfile = system.primary;
    dfont_default_size = 18;
    // The added folder lets fullPathForFilename in open_font find the bare system file names used
    // below.
    cocos2d::CCFileUtils::sharedFileUtils()->addSearchPath(dfont_default_fontpath.c_str());
    FontFactory* factory = FontFactory::instance();
    auto create = [factory] {
        return factory->create_font(kDefaultAlias, dfont_default_fontfile.c_str(), dfont_default_color,
                                    dfont_default_size, FontStyleFill, 1.0f, 0xFF422A08, 0, dfont_default_ppi);
    };
    // The first face that opens becomes "default". If "default" is already registered, create()
    // returns it unchanged.
    if (create()) return;
    dfont_default_fontfile = system.fallback;
    if (create()) return;
    CCLog("dfont: no \"default\" font: neither %s nor %s opens in %s; install fonts-wqy-microhei or set "
          "CLIENT_SYSTEM_FONT_DIR",
          system.primary.c_str(), system.fallback.c_str(), system.folder.c_str());
}

}  // namespace dfont
