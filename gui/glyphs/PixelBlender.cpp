/*
 * Implements the three stateless blenders and the table that maps each EBlenderType to one shared
 * instance. The additive and alpha blenders work channel by channel through two float helpers
 * whose results are cast back to bytes.
 */
#include "PixelBlender.h"

#include <algorithm>

namespace dfont {

namespace {

// Single-precision arithmetic truncated toward zero, as the glyph images
// have always been computed.
uint8_t toward(uint8_t d, uint8_t s, uint8_t sa) {
    // For d=100, s=200, sa=128 this is 100 + 100*128/255 = 150.2, stored as 150.
    return (uint8_t)((float)d + ((float)s - (float)d) * (float)sa / 255.0f);
}

uint8_t over(uint8_t s, uint8_t d, uint8_t sa) {
    // For s=255, d=0, sa=128 this is (32640 + 0)/255 = 128.
    return (uint8_t)(((float)s * (float)sa + (float)d * (float)(255 - sa)) / 255.0f);
}

const ReplaceBlender s_replace;
const AdditiveBlender s_additive;
const AlphaBlender s_alpha;

}  // namespace

// The order must match the EBlenderType values 0, 1 and 2, because BaseRenderPass::set_blender
// indexes this table directly.
const IPixelBlender* const PixelBlenders[BlenderTypeCount] = {&s_replace, &s_additive, &s_alpha};

ColorRGBA ReplaceBlender::blend(const ColorRGBA& s, const ColorRGBA&) const { return s; }

ColorRGBA AdditiveBlender::blend(const ColorRGBA& s, const ColorRGBA& d) const {
    // The source is returned whole here, its alpha included, so the first draw onto an empty pixel
    // is never mixed.
    if (d.is_zero()) return s;
    return ColorRGBA{toward(d.r, s.r, s.a), toward(d.g, s.g, s.a), toward(d.b, s.b, s.a),
                     (uint8_t)std::min(s.a + d.a, 255)};
}

ColorRGBA AlphaBlender::blend(const ColorRGBA& s, const ColorRGBA& d) const {
    return ColorRGBA{over(s.r, d.r, s.a), over(s.g, d.g, s.a), over(s.b, d.b, s.a), s.a};
}

}  // namespace dfont
