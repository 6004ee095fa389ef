// Colours of glyph pixels and the ways a render pass combines its colour
// with what an earlier pass left in the bitmap.
//
// A colour travels as a 32-bit value that is its memory image: red in the
// low byte, then green, blue, alpha (0xFF072134 is red 0x34, green 0x21,
// blue 0x07, opaque).
//
// The blender instances live for the whole process; any thread may use
// them (they hold no state).
#pragma once

#include <cstdint>

namespace dfont {

struct ColorRGBA {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    static ColorRGBA from_u32(uint32_t v) {
        return ColorRGBA{(uint8_t)(v & 0xFF), (uint8_t)((v >> 8) & 0xFF), (uint8_t)((v >> 16) & 0xFF),
                         (uint8_t)(v >> 24)};
    }
    uint32_t to_u32() const { return (uint32_t)r | (uint32_t)g << 8 | (uint32_t)b << 16 | (uint32_t)a << 24; }
    bool is_zero() const { return to_u32() == 0; }
};

enum EBlenderType {
    ReplaceBlenderType = 0,
    AdditiveBlenderType = 1,
    AlphaBlenderType = 2,
    BlenderTypeCount
};

class IPixelBlender {
public:
    virtual ~IPixelBlender() = default;
    // The pixel that results from drawing source over destination.
    virtual ColorRGBA blend(const ColorRGBA& source, const ColorRGBA& destination) const = 0;
};

// The source as it is.
class ReplaceBlender : public IPixelBlender {
public:
    ColorRGBA blend(const ColorRGBA& s, const ColorRGBA& d) const override;
};

// Over a fully transparent black pixel: the source. Otherwise each colour
// channel moves from the destination toward the source by the source's
// alpha, and the alphas add up (at most 255).
class AdditiveBlender : public IPixelBlender {
public:
    ColorRGBA blend(const ColorRGBA& s, const ColorRGBA& d) const override;
};

// Classic "source over" of the colour channels; the result takes the
// source's alpha.
class AlphaBlender : public IPixelBlender {
public:
    ColorRGBA blend(const ColorRGBA& s, const ColorRGBA& d) const override;
};

// One instance of each, indexed by EBlenderType.
extern const IPixelBlender* const PixelBlenders[BlenderTypeCount];

}  // namespace dfont
