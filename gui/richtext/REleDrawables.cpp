#include "REleDrawables.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "glyphs/FontCatalog.h"

// The glyph pool reuses the memory of freed glyphs: poisoning it keeps the
// address checker's eye on a use after free.
#if defined(__SANITIZE_ADDRESS__)
#define RICH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RICH_ASAN 1
#endif
#endif
#ifdef RICH_ASAN
#include <sanitizer/asan_interface.h>
#define RICH_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define RICH_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define RICH_POISON(p, n) ((void)(p), (void)(n))
#define RICH_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

NS_CC_EXT_BEGIN

bool REleBatchedDrawable::onCompositFinish(IRichCompositor*) {
    m_bRenderPending = true;
    return true;
}

void REleBatchedDrawable::onRenderPrev(const RRichCanvas& canvas) {
    if (!m_bRenderPending) return;
    m_bRenderPending = false;
    if (!m_rTexture.texture || !canvas.rnode) return;
    if (IRichAtlas* atlas = canvas.rnode->findAtlas(m_rTexture.texture, m_rColor, atlasZOrder()))
        atlas->appendRichElement(this);
}

// ---------------------------------------------------------------------------
// Glyph

// What the glyphs of one run share: their font alias, and the list of them
// (so that a glyph knows which siblings are its run). Freed with the last
// glyph.
struct REleGlyph::Run {
    size_t count;
    size_t alive;
    std::string alias;   // the font alias the run was laid out with

    IRichElement** glyphs() {
        return reinterpret_cast<IRichElement**>(reinterpret_cast<unsigned char*>(this) + header());
    }
    static size_t header() {
        return (sizeof(Run) + alignof(IRichElement*) - 1) / alignof(IRichElement*) * alignof(IRichElement*);
    }
};

void REleGlyph::appendRun(IRichElement* parent, const unsigned short* units, size_t count) {
    if (!parent || !units || count == 0) return;
    Run* run = new (::operator new(Run::header() + count * sizeof(IRichElement*))) Run{count, 0, std::string()};
    IRichElement** glyphs = run->glyphs();
    // A glyph's parse reads no attributes and always succeeds: it is skipped.
    for (size_t i = 0; i < count; ++i) {
        glyphs[i] = new REleGlyph(units[i], run, (unsigned int)i);
        ++run->alive;
    }
    parent->addChildRun(glyphs, count);
}

REleGlyph::~REleGlyph() {
    if (m_pSlot) m_pSlot->release();
    // Not retained (see layOut): the base must not release it.
    m_rTexture.texture = nullptr;
    if (--m_run->alive > 0) return;
    m_run->~Run();
    ::operator delete(m_run);
}

namespace {

// Glyphs come and go by the thousand with every relayout, all of one size:
// they live in slabs of equal slots handed out from free lists, so neither
// making nor freeing one searches the heap. A slab whose slots are all free
// goes back to the system, but for one kept at hand. Main thread only.
class GlyphPool {
public:
    static GlyphPool& instance() {
        static GlyphPool* pool = new GlyphPool();   // never destroyed: glyphs may outlive static destructors
        return *pool;
    }

    void* take() {
        if (!m_open) m_open = makeSlab();
        Slab* slab = m_open;
        Slot* slot = slab->free;
        if (slot) {
            RICH_UNPOISON(slot, kSlotSize);
            slab->free = slot->next;
        } else {
            slot = reinterpret_cast<Slot*>(slab->fresh);
            RICH_UNPOISON(slot, kSlotSize);
            slab->fresh += kSlotSize;
        }
        slot->slab = slab;
        if (++slab->used == kSlotsPerSlab) unlink(slab);
        return slot->object;
    }

    void give(void* object) {
        Slot* slot = reinterpret_cast<Slot*>(static_cast<unsigned char*>(object) - offsetof(Slot, object));
        Slab* slab = slot->slab;
        if (slab->used == kSlotsPerSlab) link(slab);
        slot->next = slab->free;
        slab->free = slot;
        RICH_POISON(slot->object, sizeof slot->object);
        if (--slab->used == 0 && (slab->prev || slab->next)) {
            unlink(slab);
            RICH_UNPOISON(slab, kSlabSize);
            ::operator delete(slab);
        }
    }

private:
    struct Slab;
    struct Slot {
        union {
            Slab* slab;   // while handed out
            Slot* next;   // while free
        };
        alignas(REleGlyph) unsigned char object[sizeof(REleGlyph)];
    };
    struct Slab {
        Slab* prev;   // among the slabs with a free slot
        Slab* next;
        Slot* free;   // slots given back
        unsigned char* fresh;   // slots never handed out start here
        size_t used;
    };
    static constexpr size_t kSlotSize = sizeof(Slot);
    static constexpr size_t kHeader = (sizeof(Slab) + alignof(Slot) - 1) / alignof(Slot) * alignof(Slot);
    static constexpr size_t kSlotsPerSlab = 128;
    static constexpr size_t kSlabSize = kHeader + kSlotsPerSlab * kSlotSize;

    static Slab* makeSlab() {
        void* memory = ::operator new(kSlabSize);
        Slab* slab = new (memory) Slab{nullptr, nullptr, nullptr, static_cast<unsigned char*>(memory) + kHeader, 0};
        RICH_POISON(slab->fresh, kSlabSize - kHeader);
        return slab;
    }
    void link(Slab* slab) {
        slab->prev = nullptr;
        slab->next = m_open;
        if (m_open) m_open->prev = slab;
        m_open = slab;
    }
    void unlink(Slab* slab) {
        if (slab->prev) slab->prev->next = slab->next;
        if (slab->next) slab->next->prev = slab->prev;
        if (m_open == slab) m_open = slab->next;
        slab->prev = slab->next = nullptr;
    }

    Slab* m_open = nullptr;   // the slabs with a free slot
};

}  // namespace

void* REleGlyph::operator new(size_t) { return GlyphPool::instance().take(); }

void REleGlyph::operator delete(void* glyph) { GlyphPool::instance().give(glyph); }

const char* REleGlyph::getFontAlias() { return m_hasGlyph ? m_run->alias.c_str() : nullptr; }

void REleGlyph::composit(IRichCompositor* compositor) {
    IRichElement* self = this;
    compositRun(compositor, &self, 1);
}

// What a slot gives the glyphs showing a character, worked out once (text
// repeats a handful of characters) and kept while no slot changes what it
// holds. The memo is indexed by the slot's place in memory: a text's slots
// are mostly neighbours, so few share an entry.
struct REleGlyph::Look {
    static constexpr size_t kCount = 64;
    unsigned long generation = 0;   // the catalogs' when it was filled
    const dfont::GlyphSlot* slot = nullptr;
    unsigned short code = 0;
    ERBreakClass cls = e_break_object;
    short baseline = 0;
    RMetrics metrics;   // the box already takes in the origin
    RTexture texture;

    static Look& of(const dfont::GlyphSlot* slot) {
        static Look looks[kCount];   // main thread only, as all layout
        return looks[reinterpret_cast<uintptr_t>(slot) / sizeof(dfont::GlyphSlot) % kCount];
    }
};

size_t REleGlyph::compositRun(IRichCompositor* compositor, IRichElement* const* siblings, size_t count) {
    size_t n = 1;
    while (n < count && m_index + n < m_run->count && siblings[n] == m_run->glyphs()[m_index + n]) ++n;
    dfont::FontCatalog* font = compositor->getFont();
    const RRenderState& rs = *compositor->getRenderState();
    RMetricsState& ms = *compositor->getMetricsState();
    m_run->alias = rs.font_alias ? rs.font_alias : "default";
    RLineCache* lines = dynamic_cast<RLineCache*>(ms.cache);
    IRichElement** glyphs = m_run->glyphs() + m_index;
    for (size_t i = 0; i < n; ++i) static_cast<REleGlyph*>(glyphs[i])->layOut(font, rs.color, ms, lines);
    return n;
}

void REleGlyph::layOut(dfont::FontCatalog* font, uint32_t color, const RMetricsState& ms, RLineCache* lines) {
    m_rPos = ms.pen;
    if (font) {
        if (m_pSlot) m_pSlot->release();
        m_pSlot = font->require_char(m_rCharcode);
    }
    if (m_pSlot && font) {
        Look& look = Look::of(m_pSlot);
        const unsigned long generation = dfont::FontCatalog::generation();
        if (look.generation != generation || look.slot != m_pSlot || look.code != m_rCharcode) {
            const dfont::GlyphSlot& s = *m_pSlot;
            look.generation = generation;
            look.slot = m_pSlot;
            look.code = m_rCharcode;
            look.cls = rBreakClass(m_rCharcode);
            // As for any element, its box takes in its origin.
            look.metrics.rect =
                rmerge(rrect(s.origin_x(), s.origin_y(), s.glyph_width(), s.glyph_height()), RRect());
            look.metrics.advance = RPos{rsat16(s.advance_x()), 0};
            look.baseline = bottomOf(look.metrics.rect);
            look.texture.rect = rrect(s.x(), s.y(), s.rect_width(), s.rect_height());
            // Held without a reference of its own: the slot reference keeps
            // the glyph, and catalogs keep their textures for the process.
            look.texture.texture = s.texture();
        }
        m_rMetrics = look.metrics;
        m_rTexture = look.texture;
        m_rColor = color;
        m_hasGlyph = true;
        m_bRenderPending = true;
        if (lines)
            lines->append(this, look.metrics, RLayoutTraits::can_linewrap, look.cls, look.baseline);
        else
            ms.cache->appendElement(this);
        return;
    }
    m_rMetrics.rect = rmerge(m_rMetrics.rect, RRect());
    m_bRenderPending = true;
    if (lines)
        lines->append(this, m_rMetrics, getLayoutTraits(), bottomOf(m_rMetrics.rect));
    else
        ms.cache->appendElement(this);
}

// ---------------------------------------------------------------------------
// Picture

bool REleHTMLImg::onParseAttributes(IRichParser*, attrs_t& attrs) {
    m_rSrc = attrs["src"];
    m_rAlt = attrs["alt"];
    if (hasAttribute(attrs, "texture-rect")) {
        const RMargin m = REleHTMLNode::parseMargin(attrs["texture-rect"]);
        m_rTexture.rect = rrect(m.left, m.top, (long)m.right - m.left, (long)m.bottom - m.top);
    }
    return true;
}

void REleHTMLImg::onCompositStart(IRichCompositor*) {
    if (m_rSrc.empty()) return;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(m_rSrc.c_str());
    if (!texture) return;
    setTextureRef(texture);
    RRect& t = m_rTexture.rect;
    if (t.w == 0) t.w = rsat16(texture->getPixelsWide());
    if (t.h == 0) t.h = rsat16(texture->getPixelsHigh());
    RRect& r = m_rMetrics.rect;
    if (r.w == 0) r.w = t.w;
    if (r.h == 0) r.h = t.h;
    m_rMetrics.advance.x = rsat16((long)r.w + r.x);
    r.y = t.h;
}

NS_CC_EXT_END
