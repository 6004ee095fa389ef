// A face with fixed metrics for the text tests: every character is a solid
// opaque white box of the same size, so layout numbers do not depend on a
// real font. Codes in `missing` are not in the face.
#pragma once

#include <set>

#include "glyphs/FontFactory.h"
#include "glyphs/FontInfo.h"

namespace texttest {

struct FixedMetrics {
    int cell = 20;      // character width and height (the slot size)
    int width = 10;     // inner bitmap size of every glyph
    int height = 20;
    int ascent = 15;    // the bitmap's top above the baseline
    int advance = 10;
};

class FixedMetricFont : public dfont::FontInfo {
public:
    explicit FixedMetricFont(const FixedMetrics& m) : m_metrics(m) {
        m_charWidth = m.cell;
        m_charHeight = m.cell;
    }
    unsigned long render_charcode(unsigned long charcode, dfont::GlyphBitmap& out) override {
        if (missing.count(charcode)) return 0;
        ++renders;
        auto* bitmap = new dfont::Bitmap_32bits(m_metrics.width + 2, m_metrics.height + 2, 1);
        for (int y = 0; y < m_metrics.height; ++y)
            for (int x = 0; x < m_metrics.width; ++x) bitmap->set_unit_at(0xFFFFFFFF, x, y);
        out.bitmap = bitmap;
        out.origin_x = 0;
        out.origin_y = m_metrics.ascent;
        out.advance_x = m_metrics.advance;
        out.advance_y = m_metrics.height;
        return charcode + 1;
    }

    std::set<unsigned long> missing;
    int renders = 0;

private:
    FixedMetrics m_metrics;
};

// The catalog registered under alias (made on first use, kept for the
// whole test program like every font).
inline dfont::FontCatalog* fixedFont(const char* alias, const FixedMetrics& m = FixedMetrics(),
                                     FixedMetricFont** face = nullptr) {
    dfont::FontFactory* factory = dfont::FontFactory::instance();
    dfont::FontCatalog* catalog = factory->find_font(alias, false);
    if (!catalog) catalog = factory->register_font(alias, new FixedMetricFont(m));
    if (face) *face = static_cast<FixedMetricFont*>(catalog->info());
    return catalog;
}

}  // namespace texttest
