#include "REleDrawables.h"

#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "glyphs/FontCatalog.h"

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

REleGlyph::~REleGlyph() {
    if (m_pSlot) m_pSlot->release();
}

void REleGlyph::onCompositStart(IRichCompositor* compositor) {
    dfont::FontCatalog* font = compositor->getFont();
    if (!font) return;
    if (m_pSlot) m_pSlot->release();
    m_pSlot = font->require_char(m_rCharcode);
    if (!m_pSlot) return;
    const dfont::GlyphSlot& s = *m_pSlot;
    m_rMetrics.rect = rrect(s.origin_x(), s.origin_y(), s.glyph_width(), s.glyph_height());
    m_rMetrics.advance = RPos{rsat16(s.advance_x()), 0};
    setTextureRef(s.texture());
    m_rTexture.rect = rrect(s.x(), s.y(), s.rect_width(), s.rect_height());
    const RRenderState* rs = compositor->getRenderState();
    m_rFontAlias = rs->font_alias ? rs->font_alias : "default";
    m_rColor = rs->color;
    m_hasGlyph = true;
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
