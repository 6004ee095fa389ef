// The glyph cache of one font: up to eight 256 x 256 RGBA textures cut
// into square slots, one glyph per slot, shared by reference count.
//
// require_char() gives a slot with one more reference (rendering the glyph
// when it is not cached); GlyphSlot::release() gives it back. A slot whose
// count falls to 0 keeps its glyph and is revived without rendering when
// the same character is required again, until another character takes it
// (lowest free slot first). Rendered glyphs reach their texture only at
// flush(): a user flushes before drawing.
//
// Catalogs, textures and slots live until the process ends; the textures
// are retained CCTexture2D objects. Their pictures belong to one GL
// context: without a context flush() keeps the rendered glyphs for the
// first flush with one (which makes the texture), and when a context ends
// the textures lose their pictures (CCTexture2D), glyphs in use are
// rendered again for the next context (context_ended(), run by the
// factory) and idle glyphs are forgotten. Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Bitmap.h"

namespace cocos2d {
class CCTexture2D;
}

namespace dfont {

class FontInfo;
class WTexture2D;

class GlyphSlot {
public:
    unsigned long charcode() const { return m_charcode; }
    int reference_count() const { return m_refcount; }
    // The cell's top-left in the texture, in pixels (y downward).
    int x() const { return m_x; }
    int y() const { return m_y; }
    // The drawn rectangle from (x, y): the glyph bitmap with its padding
    // less one pixel, never past the cell.
    int rect_width() const { return m_rectWidth; }
    int rect_height() const { return m_rectHeight; }
    // The inner bitmap's top-left from the pen (y up from the baseline).
    int origin_x() const { return m_originX; }
    int origin_y() const { return m_originY; }
    int glyph_width() const { return m_glyphWidth; }
    int glyph_height() const { return m_glyphHeight; }
    int advance_x() const { return m_advanceX; }
    int advance_y() const { return m_advanceY; }
    WTexture2D* owner() const { return m_texture; }
    inline cocos2d::CCTexture2D* texture() const;
    bool is_pending() const { return m_pending != nullptr; }

    // Gives one reference back (nothing when none is held).
    void release() {
        // Text drops many references to one glyph: only the last is work.
        if (m_refcount > 1)
            --m_refcount;
        else
            release_last();
    }

private:
    friend class WTexture2D;
    friend class FontCatalog;
    void release_last();

    unsigned long m_charcode = 0;
    int m_refcount = 0;
    int m_x = 0;
    int m_y = 0;
    int m_rectWidth = 0;
    int m_rectHeight = 0;
    int m_originX = 0;
    int m_originY = 0;
    int m_glyphWidth = 0;
    int m_glyphHeight = 0;
    int m_advanceX = 0;
    int m_advanceY = 0;
    WTexture2D* m_texture = nullptr;
    IBitmap* m_pending = nullptr;
};

class WTexture2D {
public:
    // slot_width and slot_height are the cell sizes (the catalog's slot
    // plus a pixel on each side).
    WTexture2D(FontInfo* info, int width, int height, int slot_width, int slot_height);
    ~WTexture2D();
    WTexture2D(const WTexture2D&) = delete;
    WTexture2D& operator=(const WTexture2D&) = delete;

    // Renders the code into the lowest free slot (which stays free until
    // referenced); null when there is no free slot or rendering fails.
    GlyphSlot* cache_charcode(unsigned long charcode);
    // Renders the code into this slot, to be uploaded at the next flush.
    bool render_into(GlyphSlot* slot, unsigned long charcode);
    // Drops the slot's glyph that is waiting for its upload.
    void forget(GlyphSlot* slot);
    // Uploads the slots rendered since the last flush, in order, making the
    // texture first when it has none in this context. Without a GL context
    // they wait.
    void flush();

    bool has_free_slot() const { return !m_free.empty(); }
    void take(GlyphSlot* slot) { m_free.erase(slot); }
    void give_back(GlyphSlot* slot) { m_free.insert(slot); }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int slot_count() const { return (int)m_slots.size(); }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int slot_width() const { return m_slotWidth; }
    int slot_height() const { return m_slotHeight; }
    size_t free_count() const { return m_free.size(); }
    size_t pending_count() const { return m_pendingList.size(); }
    GlyphSlot* slot(int index) { return &m_slots[(size_t)index]; }
    cocos2d::CCTexture2D* texture() const { return m_texture; }

private:
    bool make_storage();

    FontInfo* m_info;
    std::vector<GlyphSlot> m_slots;
    int m_width;
    int m_height;
    int m_columns;
    int m_rows;
    int m_slotWidth;
    int m_slotHeight;
    cocos2d::CCTexture2D* m_texture = nullptr;
    std::vector<GlyphSlot*> m_pendingList;
    std::set<GlyphSlot*> m_free;   // by address, which is slot order
};

cocos2d::CCTexture2D* GlyphSlot::texture() const { return m_texture ? m_texture->texture() : nullptr; }

class FontCatalog {
public:
    FontCatalog(FontInfo* info, int texture_width, int texture_height, int max_textures);
    ~FontCatalog();
    FontCatalog(const FontCatalog&) = delete;
    FontCatalog& operator=(const FontCatalog&) = delete;

    // The slot holding the character with one more reference, or null when
    // the face has no such glyph, it cannot be rendered, or every slot of
    // the eight textures is in use.
    GlyphSlot* require_char(unsigned long charcode) {
        // Text asks mostly for glyphs already in use: that answer is inline.
        GlyphSlot* cached = find_slot(charcode);
        if (cached && cached->m_refcount > 0) {
            ++cached->m_refcount;
            return cached;
        }
        return require_uncommon_char(charcode);
    }
    void flush();
    // Changes whenever a slot of any catalog may have changed what it
    // holds (a glyph rendered into it, a catalog made or destroyed): what
    // a user works out from a slot stays true while this stays the same.
    static unsigned long generation() { return s_generation; }
    // The GL context is ending (it is still current).
    void context_ended();
    // The face's character height in pixels (the line height of a break).
    int char_height() const;

    FontInfo* info() const { return m_info; }
    int slot_width() const { return m_slotWidth; }
    int slot_height() const { return m_slotHeight; }
    const std::vector<WTexture2D*>& textures() const { return m_textures; }
    // The slot a code is mapped to (cached, in use or released), or null.
    GlyphSlot* find_slot(unsigned long charcode) const {
        if (charcode >= 0x10000) return find_beyond_basic_plane(charcode);
        const std::unique_ptr<GlyphSlot*[]>& page = m_pages[charcode >> 8];
        return page ? page[charcode & 0xFF] : nullptr;
    }

private:
    friend class WTexture2D;
    static unsigned long s_generation;   // main thread only
    GlyphSlot* require_uncommon_char(unsigned long charcode);
    GlyphSlot* find_beyond_basic_plane(unsigned long charcode) const;
    GlyphSlot* adopt(GlyphSlot* slot, unsigned long charcode);
    // Keeps the quick index of the basic plane in step with m_slots.
    void index(unsigned long charcode, GlyphSlot* slot);

    FontInfo* m_info;
    std::vector<WTexture2D*> m_textures;
    std::map<unsigned long, GlyphSlot*> m_slots;
    // Text looks its characters up one by one: the basic plane's codes are
    // also indexed directly, 256 to a page, each page made on first use.
    std::unique_ptr<GlyphSlot*[]> m_pages[256];
    std::map<GlyphSlot*, unsigned long> m_codes;
    int m_maxTextures;
    int m_textureWidth;
    int m_textureHeight;
    int m_slotWidth;
    int m_slotHeight;
};

}  // namespace dfont
