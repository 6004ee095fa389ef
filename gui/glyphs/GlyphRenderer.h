// A font's list of render passes and the drawing of one glyph through all
// of them into one bitmap. Owns its passes. Main thread only.
#pragma once

#include <vector>

#include "RenderPass.h"

namespace dfont {

class GlyphRenderer {
public:
    GlyphRenderer() = default;
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // One outline pass and one bitmap pass from the same parameters (the
    // bitmap pass strokes one pixel wide whatever the radius).
    void add_pass(const RenderPassParam& param);
    size_t pass_count() const { return m_outlinePasses.size(); }

    // Draws the glyph with the passes that fit its format into *bitmap
    // (created, padding 1, when null: the caller releases it). origin is
    // the inner top-left from the pen, advance the pen movement, both in
    // whole pixels. 0 on success, else the failing step's error (-1 for a
    // glyph format no pass draws).
    int render(FT_Glyph glyph, IBitmap** bitmap, FT_Vector* origin, FT_Vector* advance);

private:
    std::vector<OutlineRenderPass*> m_outlinePasses;
    std::vector<BitmapRenderPass*> m_bitmapPasses;
};

}  // namespace dfont
