/*
 * Turns a text definition into an RGBA bitmap with FreeType. ccResolveFontPath picks a font file,
 * faceForPath opens and caches one face per path on the shared library, layoutLines splits the
 * code points into lines by glyph advance, and ccRenderText sizes the bitmap, aligns each line and
 * writes glyph coverage into all four channels. Faces stay cached, failed opens included, until
 * ccPurgeTextRenderer frees them and the library; the next render then starts FreeType again.
 */
#include "CCTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "CCFileUtils.h"
#include "CCImage.h"
#include "CCLog.h"
#include "ccClamp.h"
#include "CCSystemFonts.h"
#include "ccUTF8.h"

NS_CC_BEGIN

namespace {

FT_Library s_library = nullptr;
std::map<std::string, FT_Face> s_faces;

// FreeType is started on the first lookup that misses the cache. A path that failed once returns
// the stored null without another open attempt.
FT_Face faceForPath(const std::string& path) {
    auto it = s_faces.find(path);
    if (it != s_faces.end()) return it->second;
    if (!s_library && FT_Init_FreeType(&s_library) != 0) {
        s_library = nullptr;
        CCLog("ccRenderText: FreeType does not start");
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(s_library, path.c_str(), 0, &face) != 0) face = nullptr;
    s_faces[path] = face;   // a failure is remembered too: one log line per font
    if (!face) CCLog("ccRenderText: cannot open font %s", path.c_str());
    return face;
}

// Case-insensitive check of the last four characters. The name must be longer than four, so ".ttf"
// alone does not count.
bool looksLikeFontFile(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    for (const char* ext : {".ttf", ".ttc", ".otf"})
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ext) == 0) return true;
    return false;
}

struct Line {
    std::vector<unsigned> chars;
    long long width = 0;   // a long text of wide glyphs passes the int range
};

// FreeType advances are 26.6 fixed point, and >> 6 drops the fraction: 832 becomes 13 pixels. A
// glyph that fails to load advances 0.
int advanceOf(FT_Face face, unsigned cp) {
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) != 0) return 0;
    return (int)(face->glyph->advance.x >> 6);
}

// Greedy wrapping: a character that would push the line past maxWidth starts a new line, unless
// the line is empty or the character is a space, which may overhang. lastSpace marks the last
// break point, after a space or after a CJK character.
std::vector<Line> layoutLines(FT_Face face, const std::vector<unsigned>& text, long long maxWidth) {
    std::vector<Line> lines(1);
    int lastSpace = -1;   // index in the current line after which we may break
    for (unsigned cp : text) {
        if (cp == '\n') {
            lines.emplace_back();
            lastSpace = -1;
            continue;
        }
        int adv = advanceOf(face, cp);
        Line* line = &lines.back();
        // When the overflowing character is not CJK and a break point exists, the word after it
        // moves down and trailing spaces are trimmed; otherwise the break falls just before the
        // character. With maxWidth 30 and 10-pixel glyphs, "ab cd" reaches 30 after "ab "; c would
        // make 40, so "ab" stays and c starts line two.
        if (maxWidth > 0 && line->width + adv > maxWidth && !line->chars.empty() && cp != ' ') {
            Line next;
            if (lastSpace >= 0 && !cc_unicode_is_cjk(cp)) {
                // Move the word after the last break point to the new line.
                next.chars.assign(line->chars.begin() + lastSpace + 1, line->chars.end());
                line->chars.resize((size_t)lastSpace + 1);
                while (!line->chars.empty() && line->chars.back() == ' ') line->chars.pop_back();
            }
            // Both widths are summed again from advances, because moving the word and trimming
            // spaces leaves the running total wrong.
            line->width = 0;
            for (unsigned c : line->chars) line->width += advanceOf(face, c);
            for (unsigned c : next.chars) next.width += advanceOf(face, c);
            lines.push_back(next);
            line = &lines.back();
            lastSpace = -1;
        }
        line->chars.push_back(cp);
        line->width += adv;
        if (cp == ' ' || cc_unicode_is_cjk(cp)) lastSpace = (int)line->chars.size() - 1;
    }
    return lines;
}

}  // namespace

// Tries the name as given, then with ".ttf" added when it has no font extension, then the first
// system font that exists. When none exists, the first system path is returned anyway and
// faceForPath later fails on it.
std::string ccResolveFontPath(const std::string& fontName) {
    if (!fontName.empty()) {
        CCFileUtils* fu = CCFileUtils::sharedFileUtils();
        std::string full = fu->fullPathForFilename(fontName.c_str());
        if (fu->isFileExist(full) && looksLikeFontFile(full)) return full;
        if (!looksLikeFontFile(fontName)) {
            std::string ttf = fu->fullPathForFilename((fontName + ".ttf").c_str());
            if (fu->isFileExist(ttf)) return ttf;
        }
    }
    const std::vector<std::string> defaults = ccSystemFontPaths();
    for (const std::string& path : defaults)
        if (CCFileUtils::sharedFileUtils()->isFileExist(path)) return path;
    return defaults[0];
}

bool ccRenderText(const ccTextDefinition& def, ccTextBitmap* out) {
    if (!out) return false;
    std::string path = ccResolveFontPath(def.fontName);
    FT_Face face = faceForPath(path);
    if (!face) {
        // Tries the system fonts in order and skips the path that has already failed.
        for (const std::string& fallback : ccSystemFontPaths()) {
            if (path == fallback) continue;
            face = faceForPath(fallback);
            if (face) break;
        }
    }
    if (!face) return false;
    // Sizes come from layouts and scripts: each is clamped before it becomes
    // an integer, and a glyph may be no taller than the largest picture.
    const int px = std::max(1, ccTruncateToInt(std::round(def.fontSize)));
    if (px > CCImage::largestSide()) {
        CCLog("ccRenderText: font size %g refused: above %d pixels; the text is not drawn", def.fontSize,
              CCImage::largestSide());
        return false;
    }
    if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)px) != 0) return false;

    // A width of zero or less means no wrapping, and the bitmap takes the widest line. A positive
    // width is rounded up and used as both the wrap width and the bitmap width.
    const long long maxWidth = def.dimensions.width > 0 ? ccTruncateToInt(std::ceil(def.dimensions.width)) : 0;
    std::vector<Line> lines = layoutLines(face, cc_utf8_to_codepoints(def.text), maxWidth);
    // Metrics are 26.6 fixed point. A font that reports a line height of 0 falls back to the pixel
    // size.
    int ascender = (int)(face->size->metrics.ascender >> 6);
    int lineHeight = (int)(face->size->metrics.height >> 6);
    if (lineHeight <= 0) lineHeight = px;

    long long textWidth = 0;
    for (const Line& l : lines) textWidth = std::max(textWidth, l.width);
    const long long textHeight = (long long)lineHeight * (long long)lines.size();
    const long long width = maxWidth > 0 ? maxWidth : textWidth;
    const long long height =
        def.dimensions.height > 0 ? ccTruncateToInt(std::ceil(def.dimensions.height)) : textHeight;
    // An empty text with no width set gives width 0 and returns false here, before anything is
    // allocated.
    if (width <= 0 || height <= 0) return false;
    // The same limits as for decoded pictures, checked before the bitmap
    // is allocated.
    std::string why;
    if (!CCImage::isSizeAllowed(width, height, &why)) {
        CCLog("ccRenderText: text bitmap %s; the text is not drawn", why.c_str());
        return false;
    }

    out->width = (int)width;
    out->height = (int)height;
    out->pixels.assign((size_t)width * (size_t)height * 4, 0);

    // Center splits the spare height: height 50 and text 30 give top 10. top goes negative when
    // the lines are taller than a fixed height, and rows outside the bitmap are skipped below.
    long long top = 0;
    if (def.vAlignment == kCCVerticalTextAlignmentCenter)
        top = (height - textHeight) / 2;
    else if (def.vAlignment == kCCVerticalTextAlignmentBottom)
        top = height - textHeight;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        long long x = 0;
        if (def.hAlignment == kCCTextAlignmentCenter)
            x = (width - line.width) / 2;
        else if (def.hAlignment == kCCTextAlignmentRight)
            x = width - line.width;
        // Each line's baseline sits one ascender below its top; a glyph row r lands at baseline -
        // bitmap_top + r.
        const long long baseline = top + (long long)li * lineHeight + ascender;
        for (unsigned cp : line.chars) {
            if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = face->glyph;
            const FT_Bitmap& b = g->bitmap;
            for (unsigned r = 0; r < b.rows; ++r) {
                const long long y = baseline - g->bitmap_top + (long long)r;
                if (y < 0 || y >= height) continue;
                for (unsigned c = 0; c < b.width; ++c) {
                    const long long xx = x + g->bitmap_left + (long long)c;
                    if (xx < 0 || xx >= width) continue;
                    unsigned char v = b.buffer[r * b.pitch + c];
                    unsigned char* p = &out->pixels[((size_t)y * (size_t)width + (size_t)xx) * 4];
                    // Coverage is written to all four channels, which makes white premultiplied by
                    // its own alpha. Overlapping glyphs keep the larger coverage instead of adding
                    // up.
                    if (v > p[3]) p[0] = p[1] = p[2] = p[3] = v;
                }
            }
            x += (long long)(g->advance.x >> 6);
        }
    }
    return true;
}

// Faces are freed before the library that made them, and null entries from failed opens are
// skipped. After the reset, the next render starts over.
void ccPurgeTextRenderer() {
    for (auto& f : s_faces)
        if (f.second) FT_Done_Face(f.second);
    s_faces.clear();
    if (s_library) FT_Done_FreeType(s_library);
    s_library = nullptr;
}

NS_CC_END
