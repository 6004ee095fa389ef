/*
 * A 32-bit bitmap stores units row by row in a buffer of real_width x real_height. The accessors
 * turn inner coordinates into buffer positions by adding the padding, and return 0 or ignore
 * writes outside that area.
 */
#include "Bitmap.h"

#include <algorithm>
#include <cstddef>

namespace dfont {

Bitmap_32bits::Bitmap_32bits(int real_width, int real_height, int padding)
    : m_buffer(nullptr),
      m_realWidth(std::max(real_width, 0)),
      m_realHeight(std::max(real_height, 0)),
      m_padding(padding),
      m_managed(true) {
    // Negative sizes clamp to 0. The extra unit means even 0 x 0 allocates, and () zeroes every
    // unit.
    m_buffer = new uint32_t[(size_t)m_realWidth * (size_t)m_realHeight + 1]();
}

Bitmap_32bits::Bitmap_32bits(uint32_t* buffer, int real_width, int real_height, int padding, bool managed)
    : m_buffer(buffer), m_realWidth(real_width), m_realHeight(real_height), m_padding(padding), m_managed(managed) {}

Bitmap_32bits::~Bitmap_32bits() {
    if (m_managed) delete[] m_buffer;
}

bool Bitmap_32bits::check_contains(int x, int y) const {
    // With padding 1, x = -1 maps to real column 0, which is inside.
    const int rx = x + m_padding, ry = y + m_padding;
    return rx >= 0 && rx < m_realWidth && ry >= 0 && ry < m_realHeight;
}

uint32_t Bitmap_32bits::get_unit_at(int x, int y) const {
    if (!check_contains(x, y)) return 0;
    // With real width 10 and padding 1, (2, 3) reads unit 4 * 10 + 3 = 43.
    return m_buffer[(size_t)(y + m_padding) * (size_t)m_realWidth + (size_t)(x + m_padding)];
}

void Bitmap_32bits::set_unit_at(uint32_t unit, int x, int y) {
    if (!check_contains(x, y)) return;
    m_buffer[(size_t)(y + m_padding) * (size_t)m_realWidth + (size_t)(x + m_padding)] = unit;
}

}  // namespace dfont
