// Glyph bitmaps: 32-bit RGBA units, rows top to bottom, with a ring of
// padding around the inner picture. Coordinates given to the accessors are
// inner coordinates, so the padding ring is reached with -1 and
// width()/height().
//
// Ownership: a bitmap is deleted with release(); an unmanaged bitmap does
// not free its buffer. Main thread only.
#pragma once

#include <cstdint>

namespace dfont {

class IBitmap {
public:
    virtual ~IBitmap() = default;
    virtual void release() = 0;
    // Inner sizes (without the padding).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int padding() const = 0;
    virtual int real_width() const = 0;
    virtual int real_height() const = 0;
    virtual int numbits() const = 0;
    virtual void* get_buffer() = 0;
    virtual bool is_managed() const = 0;
    virtual uint32_t get_unit_at(int x, int y) const = 0;
    virtual void set_unit_at(uint32_t unit, int x, int y) = 0;
    // True when (x, y) lies in the bitmap, padding included.
    virtual bool check_contains(int x, int y) const = 0;
};

class Bitmap_32bits : public IBitmap {
public:
    // A managed bitmap of zeroed units.
    Bitmap_32bits(int real_width, int real_height, int padding);
    // Wraps a buffer of real_width x real_height units; freed with the
    // bitmap only when managed.
    Bitmap_32bits(uint32_t* buffer, int real_width, int real_height, int padding, bool managed);
    ~Bitmap_32bits() override;
    Bitmap_32bits(const Bitmap_32bits&) = delete;
    Bitmap_32bits& operator=(const Bitmap_32bits&) = delete;

    void release() override { delete this; }
    int width() const override { return m_realWidth - 2 * m_padding; }
    int height() const override { return m_realHeight - 2 * m_padding; }
    int padding() const override { return m_padding; }
    int real_width() const override { return m_realWidth; }
    int real_height() const override { return m_realHeight; }
    int numbits() const override { return 32; }
    void* get_buffer() override { return m_buffer; }
    bool is_managed() const override { return m_managed; }
    // Callers check check_contains() first; outside the bitmap these read
    // 0 and write nothing.
    uint32_t get_unit_at(int x, int y) const override;
    void set_unit_at(uint32_t unit, int x, int y) override;
    bool check_contains(int x, int y) const override;

private:
    uint32_t* m_buffer;
    int m_realWidth;
    int m_realHeight;
    int m_padding;
    bool m_managed;
};

// One rendered character: its bitmap (owned by whoever holds the result),
// where its inner top-left lies from the pen (x right, y up from the
// baseline), and how far it moves the pen, in whole pixels.
struct GlyphBitmap {
    IBitmap* bitmap = nullptr;
    int origin_x = 0;
    int origin_y = 0;
    int advance_x = 0;
    int advance_y = 0;
};

}  // namespace dfont
