// Elements drawn as textured quads by the rich node's atlases: characters,
// pictures and table-cell backgrounds. Each hands itself to the atlas of
// its (texture, colour) once per tree; colour 0 or no texture draws
// nothing.
#pragma once

#include "RCache.h"
#include "REleBase.h"

namespace dfont {
class GlyphSlot;
}

NS_CC_EXT_BEGIN

class REleBatchedDrawable : public REleBase {
public:
    bool isBatchedDrawable() override { return true; }
    bool isCachedComposit() override { return true; }

protected:
    bool onCompositFinish(IRichCompositor*) override;
    void onRenderPrev(const RRichCanvas& canvas) override;
    virtual int atlasZOrder() const { return 100; }
};

// One UTF-16 unit of text, drawn from a glyph slot of the current font.
// The glyphs of one text (a run: siblings in one style) are made
// together and laid out together, with one font lookup for the run. Each
// holds one reference to its slot until destroyed.
class REleGlyph final : public REleBatchedDrawable {
public:
    // Appends one glyph per unit to parent, which owns them.
    static void appendRun(IRichElement* parent, const unsigned short* units, size_t count);
    ~REleGlyph() override;
    static void operator delete(void* glyph);

    unsigned short getCharCode() const { return m_rCharcode; }
    // The alias the glyph was laid out with; null when it has no glyph.
    const char* getFontAlias() override;
    // The glyph's bottom relative to the baseline.
    short getBaseline() override { return bottomOf(m_rMetrics.rect); }
    bool canLinewrap() override { return true; }
    RLayoutTraits getLayoutTraits() override { return RLayoutTraits{m_rCharcode, RLayoutTraits::can_linewrap}; }
    // What the generic step does for an element with no children, for the
    // run at once.
    void composit(IRichCompositor* compositor) override;
    size_t compositRun(IRichCompositor* compositor, IRichElement* const* siblings, size_t count) override;

private:
    struct Run;
    struct Look;
    static short bottomOf(const RRect& r) { return rsat16((long)r.y - r.h); }
    REleGlyph(unsigned short charcode, Run* run, unsigned int index)
        : m_run(run), m_index(index), m_rCharcode(charcode) {}
    static void* operator new(size_t size);
    // One glyph's share of the run's layout; lines is the metrics state's
    // cache when it is a line cache.
    void layOut(dfont::FontCatalog* font, uint32_t color, const RMetricsState& ms, RLineCache* lines);

    Run* m_run;
    dfont::GlyphSlot* m_pSlot = nullptr;
    unsigned int m_index;   // in its run
    unsigned short m_rCharcode;
    bool m_hasGlyph = false;
};

// "img": a picture from the texture cache ("src"), optionally a part of it
// ("texture-rect": top right bottom left), its bottom on the line's lowest
// baseline. A picture that does not load takes no room.
class REleHTMLImg : public REleBatchedDrawable {
public:
    bool needBaselineCorrect() override { return true; }

protected:
    bool onParseAttributes(IRichParser* parser, attrs_t& attrs) override;
    void onCompositStart(IRichCompositor* compositor) override;

private:
    std::string m_rSrc;
    std::string m_rAlt;
};

// A table cell's background picture, stretched to the cell and drawn
// below the text. Not part of the element tree: the cell owns it and
// places it.
class RAtlasHelper : public REleBatchedDrawable {
public:
    bool scaleToElementSize() override { return true; }
    bool isDirty() const { return m_bRenderPending; }
    void setDirty(bool dirty) { m_bRenderPending = dirty; }
    void setGlobalPosition(RPos pos) { m_rGlobalPos = pos; }
    void setSize(short w, short h) {
        m_rMetrics.rect.w = w;
        m_rMetrics.rect.h = h;
    }
    void setTexture(CCTexture2D* texture, const RRect& rect) {
        setTextureRef(texture);
        m_rTexture.rect = rect;
    }
    // Hands itself to its atlas when dirty.
    void draw(const RRichCanvas& canvas) { onRenderPrev(canvas); }

protected:
    int atlasZOrder() const override { return -100; }
};

NS_CC_EXT_END
