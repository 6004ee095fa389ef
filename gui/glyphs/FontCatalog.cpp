/*
 * This is a glyph atlas. FontCatalog owns up to m_maxTextures WTexture2D pages, each a grid of
 * equal GlyphSlots. require_uncommon_char returns a cached slot and adds a user, or renders the
 * character into the first texture that has a free slot, making a new texture when none has one. A
 * rendered bitmap waits as pending until flush uploads it, which needs a GL context. m_slots,
 * m_codes and the 256-entry pages map characters and slots both ways, and s_generation grows on
 * every texture or glyph change.
 */
#include "FontCatalog.h"

#include <algorithm>
#include <cstring>

#include "CCTexture2D.h"
#include "FontInfo.h"
#include "ccGLStateCache.h"

using cocos2d::CCTexture2D;

namespace dfont {

// ---------------------------------------------------------------------------
// GlyphSlot

void GlyphSlot::release_last() {
    // The count never goes below 0. The last release hands the slot back through give_back.
    if (m_refcount <= 0) return;
    if (--m_refcount == 0 && m_texture) m_texture->give_back(this);
}

// ---------------------------------------------------------------------------
// WTexture2D

WTexture2D::WTexture2D(FontInfo* info, int width, int height, int slot_width, int slot_height)
    : m_info(info),
      m_width(width),
      m_height(height),
      m_columns(slot_width > 0 ? width / slot_width : 0),
      m_rows(slot_height > 0 ? height / slot_height : 0),
      m_slotWidth(slot_width),
      m_slotHeight(slot_height) {
    ++FontCatalog::s_generation;
    // For example, a 512 x 512 texture with 34-pixel slots gives 15 x 15 = 225 slots, and slot 16
    // sits at (34, 34). The 2 pixels left over are unused. A slot size of 0 or less gives no
    // slots.
    m_slots.resize((size_t)(m_columns * m_rows));
    for (size_t i = 0; i < m_slots.size(); ++i) {
        GlyphSlot& s = m_slots[i];
        s.m_x = slot_width * (int)(i % (size_t)m_columns);
        s.m_y = slot_height * (int)(i / (size_t)m_columns);
        s.m_rectWidth = slot_width;
        s.m_rectHeight = slot_height;
        s.m_texture = this;
        // Every slot starts free.
        m_free.insert(&s);
    }
    m_texture = new CCTexture2D();
    // If storage fails, the texture is null; glyphs still render into slots but flush never
    // uploads them.
    if (!make_storage()) {
        m_texture->release();
        m_texture = nullptr;
    }
}

// The texture, cleared, in the current context (without one it only
// records its size).
bool WTexture2D::make_storage() {
    // This needs width x height x 4 zero bytes, for example 1 MiB for 512 x 512.
    std::vector<unsigned char> zeros((size_t)m_width * (size_t)m_height * 4, 0);
    if (!m_texture->initWithData(zeros.data(), cocos2d::kCCTexture2DPixelFormat_RGBA8888, (unsigned)m_width,
                                 (unsigned)m_height, cocos2d::CCSize((float)m_width, (float)m_height)))
        return false;
    // Bitmap fonts get nearest filtering so their pixels stay sharp; other fonts get linear
    // filtering.
    if (m_info && m_info->is_bitmap())
        m_texture->setAliasTexParameters();
    else
        m_texture->setAntiAliasTexParameters();
    return true;
}

WTexture2D::~WTexture2D() {
    ++FontCatalog::s_generation;
    // Bitmaps rendered but never uploaded are released with the texture.
    for (GlyphSlot* s : m_pendingList) {
        if (s->m_pending) s->m_pending->release();
        s->m_pending = nullptr;
    }
    if (m_texture) m_texture->release();
}

namespace {

// A glyph drawn wider or taller than its cell (thick strokes, tall glyphs)
// is cut to the cell, so it never paints over its neighbours.
IBitmap* fit_to_cell(IBitmap* bitmap, int cell_width, int cell_height) {
    // For example, a 40 x 38 bitmap in a 34 x 34 cell keeps the first 34 units of each of its
    // first 34 rows. The padding value is kept.
    const int w = std::min(bitmap->real_width(), cell_width);
    const int h = std::min(bitmap->real_height(), cell_height);
    if (w == bitmap->real_width() && h == bitmap->real_height()) return bitmap;
    Bitmap_32bits* cut = new Bitmap_32bits(std::max(w, 0), std::max(h, 0), bitmap->padding());
    const uint32_t* from = static_cast<const uint32_t*>(bitmap->get_buffer());
    uint32_t* to = static_cast<uint32_t*>(cut->get_buffer());
    for (int row = 0; row < h; ++row)
        std::memcpy(to + (size_t)row * (size_t)w, from + (size_t)row * (size_t)bitmap->real_width(),
                    (size_t)w * sizeof(uint32_t));
    // The caller's bitmap is consumed; the result is the one it must release.
    bitmap->release();
    return cut;
}

}  // namespace

GlyphSlot* WTexture2D::cache_charcode(unsigned long charcode) {
    if (m_free.empty()) return nullptr;
    // The slot is not taken out of m_free here; adopt's take handles that.
    GlyphSlot* slot = *m_free.begin();
    return render_into(slot, charcode) ? slot : nullptr;
}

bool WTexture2D::render_into(GlyphSlot* slot, unsigned long charcode) {
    if (!m_info) return false;
    GlyphBitmap glyph;
    // A zero result or a missing bitmap counts as failure, and any bitmap is still released.
    if (m_info->render_charcode(charcode, glyph) == 0 || !glyph.bitmap) {
        if (glyph.bitmap) glyph.bitmap->release();
        return false;
    }
    ++FontCatalog::s_generation;
    slot->m_charcode = charcode;
    slot->m_originX = glyph.origin_x;
    slot->m_originY = glyph.origin_y;
    // The glyph metrics come from the bitmap's inner size before it is cut to the cell.
    slot->m_glyphWidth = glyph.bitmap->width();
    slot->m_glyphHeight = glyph.bitmap->height();
    slot->m_advanceX = glyph.advance_x;
    slot->m_advanceY = glyph.advance_y;
    IBitmap* image = fit_to_cell(glyph.bitmap, m_slotWidth, m_slotHeight);
    slot->m_rectWidth = image->real_width() - 1;
    slot->m_rectHeight = image->real_height() - 1;
    // A slot that already has a pending image swaps it and is already listed, so each slot appears
    // in the list at most once.
    if (slot->m_pending)
        slot->m_pending->release();
    else
        m_pendingList.push_back(slot);
    slot->m_pending = image;
    return true;
}

void WTexture2D::forget(GlyphSlot* slot) {
    if (!slot->m_pending) return;
    slot->m_pending->release();
    slot->m_pending = nullptr;
    // A pending image means the slot is listed, so find succeeds.
    m_pendingList.erase(std::find(m_pendingList.begin(), m_pendingList.end(), slot));
}

void WTexture2D::flush() {
    if (m_pendingList.empty() || !m_texture || !cocos2d::ccGLHasContext()) return;
    // Name 0 means the constructor ran while ccGLHasContext() was false, so storage is made now.
    if (!m_texture->getName() && !make_storage()) return;
    // Quads already queued may sample this texture: draw them first.
    cocos2d::ccGLFlushPending();
    // Rows are tightly packed RGBA; the alignment is set back to 4 afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    cocos2d::ccGLBindTexture2D(m_texture->getName());
    for (GlyphSlot* s : m_pendingList) {
        IBitmap* b = s->m_pending;
        // The whole real bitmap goes at the slot's corner, and fit_to_cell has already kept it
        // within the cell.
        glTexSubImage2D(GL_TEXTURE_2D, 0, s->m_x, s->m_y, b->real_width(), b->real_height(), GL_RGBA,
                        GL_UNSIGNED_BYTE, b->get_buffer());
        b->release();
        s->m_pending = nullptr;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    cocos2d::ccGLCheckError("glyph upload");
    m_pendingList.clear();
}

// ---------------------------------------------------------------------------
// FontCatalog

unsigned long FontCatalog::s_generation = 0;

FontCatalog::FontCatalog(FontInfo* info, int texture_width, int texture_height, int max_textures)
    : m_info(info), m_maxTextures(max_textures), m_textureWidth(texture_width), m_textureHeight(texture_height) {
    // For example, a 24 x 28 pt character with an extend of 4 gives a 32-pixel cell, which becomes
    // a 34-pixel slot below.
    const long long size =
        info ? (long long)std::max(info->char_width_pt(), info->char_height_pt()) + info->extend_pt() : 0;
    // A cell larger than the texture holds no glyph (such a font draws
    // nothing); capping it keeps the cell arithmetic inside int for any size
    // a layout or a script asks for.
    const long long largest = (long long)std::max(texture_width, texture_height) + 1;
    // With a 512 texture the cap is 513, giving 515-pixel slots, 0 columns, no slots and no
    // glyphs.
    m_slotWidth = (int)std::min(size, largest);
    m_slotHeight = m_slotWidth;
}

FontCatalog::~FontCatalog() {
    // The slots live inside the textures, so every slot pointer in the maps is invalid after this.
    for (WTexture2D* t : m_textures) delete t;
}

GlyphSlot* FontCatalog::find_beyond_basic_plane(unsigned long charcode) const {
    auto it = m_slots.find(charcode);
    return it == m_slots.end() ? nullptr : it->second;
}

void FontCatalog::index(unsigned long charcode, GlyphSlot* slot) {
    // Only the basic plane is paged; other codes are found through m_slots alone. For example,
    // U+4E2D uses page 0x4E, entry 0x2D. Clearing an entry never allocates a page.
    if (charcode >= 0x10000) return;
    std::unique_ptr<GlyphSlot*[]>& page = m_pages[charcode >> 8];
    if (!page) {
        if (!slot) return;
        page.reset(new GlyphSlot*[256]());
    }
    page[charcode & 0xFF] = slot;
}

GlyphSlot* FontCatalog::require_uncommon_char(unsigned long charcode) {
    if (GlyphSlot* cached = find_slot(charcode)) {
        // The first new user takes the slot from its texture again.
        if (cached->m_refcount++ == 0) cached->m_texture->take(cached);
        return cached;
    }
    // Only the first texture with a free slot is tried. If rendering fails there, null is returned
    // without trying another texture.
    for (WTexture2D* t : m_textures) {
        if (!t->has_free_slot()) continue;
        GlyphSlot* slot = t->cache_charcode(charcode);
        return slot ? adopt(slot, charcode) : nullptr;
    }
    if ((int)m_textures.size() >= m_maxTextures) return nullptr;
    // The +2 leaves a margin around each glyph cell.
    WTexture2D* t = new WTexture2D(m_info, m_textureWidth, m_textureHeight, m_slotWidth + 2, m_slotHeight + 2);
    m_textures.push_back(t);
    GlyphSlot* slot = t->cache_charcode(charcode);
    return slot ? adopt(slot, charcode) : nullptr;
}

GlyphSlot* FontCatalog::adopt(GlyphSlot* slot, unsigned long charcode) {
    // A slot reused from another character loses that mapping in all three maps, so the old
    // character misses next time.
    auto old = m_codes.find(slot);
    if (old != m_codes.end()) {
        m_slots.erase(old->second);
        index(old->second, nullptr);
        m_codes.erase(old);
    }
    m_slots[charcode] = slot;
    index(charcode, slot);
    m_codes[slot] = charcode;
    // Going from 0 to 1 users takes the slot from its texture.
    if (slot->m_refcount++ == 0) slot->m_texture->take(slot);
    return slot;
}

void FontCatalog::flush() {
    // Each texture returns without uploading while ccGLHasContext() is false.
    for (WTexture2D* t : m_textures) t->flush();
}

// Glyphs in use are rendered again for the next context; idle ones are
// forgotten and rendered again when next required.
void FontCatalog::context_ended() {
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        GlyphSlot* slot = it->second;
        // A slot in use gets a new pending image, which flush uploads in the next context. Idle
        // slots, and slots whose render fails, are dropped.
        if (slot->m_refcount > 0 && slot->m_texture->render_into(slot, it->first)) {
            ++it;
            continue;
        }
        slot->m_texture->forget(slot);
        // A char code of 0 marks the slot as unused. The erase returns the next iterator, which
        // keeps the loop valid.
        slot->m_charcode = 0;
        m_codes.erase(slot);
        index(it->first, nullptr);
        it = m_slots.erase(it);
    }
}

// This is 0 without font info.
int FontCatalog::char_height() const { return m_info ? m_info->char_height_pt() : 0; }

}  // namespace dfont
