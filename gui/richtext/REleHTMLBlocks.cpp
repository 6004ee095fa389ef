/*
 * Implements the hooks of the block and style elements. Parsing reads attributes and inline style
 * into fields. The composit hooks push colour, font and line-cache settings into the compositor's
 * states, or size the element. The render hooks add draw nodes or loaded node graphs to the rich
 * node. A paragraph sends its children's layout into its own line cache from the moment its state
 * is pushed until its children end, when the flushed lines become its box; rules and node graphs
 * are drawn behind a pending or not-added flag.
 */
#include "REleHTMLBlocks.h"

#include <algorithm>

#include "CCBReader.h"
#include "CCDrawNode.h"
#include "glyphs/FontCatalog.h"

NS_CC_EXT_BEGIN

// ---------------------------------------------------------------------------
// Paragraph

bool REleHTMLP::onParseAttributes(IRichParser*, attrs_t& attrs) {
    // Without a style the defaults hold: the base colour 0xFFFFFFFF, no font alias, and the line
    // cache as constructed.
    if (!hasAttribute(attrs, "style")) return true;
    attrs_t style;
    parseStyle(attrs["style"], style);
    // A missing key read through operator[] gives an empty string, so each absent property takes
    // its parser's bad-value result: left alignment, wrapping on, colour 0 and an empty font (both
    // inherit), and line height, spacing and padding 0.
    EAlignment align = e_align_left;
    parseAlignment(style["text-align"], align);
    m_rLineCache.setHAlign(align);
    m_rLineCache.setWrapline(style["white-space"] != "nowrap");
    m_rColor = parseColor(style["color"]);
    m_rFontAlias = style["font"];
    m_rLineCache.setLineHeight(parsePixel(style["line-height"]));
    // Only the top of a margin or padding is used: "margin: 4 8" gives a spacing of 4.
    m_rLineCache.setSpacing(parseMargin(style["margin"]).top);
    m_rLineCache.setPadding(parseMargin(style["padding"]).top);
    return true;
}

void REleHTMLP::onCompositStatePushed(IRichCompositor* compositor) {
    // From here until the children end, every child that appends to the metrics state's cache
    // lands in this paragraph's line cache.
    compositor->getMetricsState()->cache = &m_rLineCache;
    RRenderState* rs = compositor->getRenderState();
    if (m_rColor != 0) rs->color = m_rColor;
    // The render state keeps a pointer into this element's string, so the string must stay
    // unchanged while that state is in use.
    if (!m_rFontAlias.empty()) rs->font_alias = m_rFontAlias.c_str();
}

void REleHTMLP::onCompositChildrenEnd(IRichCompositor* compositor) {
    // The rectangle returned by the flush is merged into the paragraph's box.
    m_rMetrics.rect = rmerge(m_rMetrics.rect, m_rLineCache.flush(compositor));
}

// ---------------------------------------------------------------------------
// Line break

bool REleHTMLBR::onCompositFinish(IRichCompositor* compositor) {
    // Without any font a break measures 0.
    dfont::FontCatalog* font = compositor->getFont();
    // The box reaches from y h down to a bottom of 0 (y minus h): a font 16 high gives y 16 and h
    // 16.
    const short h = font ? rsat16(font->char_height()) : 0;
    m_rMetrics.rect.y = h;
    m_rMetrics.rect.h = h;
    return true;
}

// ---------------------------------------------------------------------------
// Font

bool REleHTMLFont::onParseAttributes(IRichParser*, attrs_t& attrs) {
    m_rFace = attrs["face"];
    m_rColor = parseColor(attrs["color"]);
    return true;
}

void REleHTMLFont::onCompositStatePushed(IRichCompositor* compositor) {
    RRenderState* rs = compositor->getRenderState();
    if (!m_rFace.empty()) rs->font_alias = m_rFace.c_str();
    if (m_rColor != 0) rs->color = m_rColor;
}

// ---------------------------------------------------------------------------
// Horizontal rule

bool REleHTMLHR::onParseAttributes(IRichParser*, attrs_t& attrs) {
    m_rSize = REleHTMLNode::parsePixel(attrs["size"]);
    // A missing, bad or zero size gives 0, which becomes a one-pixel rule.
    if (m_rSize == 0) m_rSize = 1;
    m_rWidth = REleHTMLNode::parseOptSize(attrs["width"]);
    // No width, or a width of 0 or 0%, means the full zone.
    if (m_rWidth.absolute == 0 && m_rWidth.ratio == 0.f) m_rWidth.ratio = 1.0f;
    if (hasAttribute(attrs, "style")) {
        attrs_t style;
        REleHTMLNode::parseStyle(attrs["style"], style);
        // Only an explicit colour replaces the default; an unreadable one gives 0, which
        // onCompositStart replaces with the render state's colour.
        if (hasAttribute(style, "color")) m_rColor = REleHTMLNode::parseColor(style["color"]);
    }
    // The rule is pending from parse on, so the first render after layout draws it.
    m_bRenderPending = true;
    return true;
}

void REleHTMLHR::onCompositStart(IRichCompositor* compositor) {
    const RMetricsState* ms = compositor->getMetricsState();
    // Example: a 300-pixel zone with padding 10 leaves 280, and a width of "50%" takes half of it,
    // 140; a negative result is clamped to 0.
    const long zone = (long)ms->zone.w - 2L * ms->cache->getPadding();
    const long width = m_rWidth.absolute > 0 ? m_rWidth.absolute : rscale(m_rWidth.ratio, zone);
    m_rMetrics.rect.w = rsat16(std::max(width, 0L));
    m_rMetrics.rect.h = m_rSize;
    m_rMetrics.rect.y = m_rSize;
    if (m_rColor == 0) m_rColor = compositor->getRenderState()->color;
}

void REleHTMLHR::onCachedCompositBegin(ICompositCache* cache, RPos& pen) {
    // Subtracting the spacing from the pen's y, here and again after the rule, makes the room
    // above and below it.
    pen.y = rsat16((long)pen.y - cache->getSpacing());
}

void REleHTMLHR::onCachedCompositEnd(ICompositCache* cache, RPos& pen) {
    pen.y = rsat16((long)pen.y - cache->getSpacing());
}

void REleHTMLHR::onRenderPost(const RRichCanvas& canvas) {
    if (!m_bRenderPending) return;
    m_bRenderPending = false;
    CCDrawNode* node = createDrawSolidPolygonNode(canvas);
    // Z-order 100 sets the rule above nodes added at lower orders, such as the span nodes at 0.
    node->setZOrder(100);
    canvas.rnode->addCCNode(node);
}

// ---------------------------------------------------------------------------
// Node graph

REleCCBNode::~REleCCBNode() {
    // Releases the retain taken in parse.
    if (m_pCCBNode) m_pCCBNode->release();
}

bool REleCCBNode::onParseAttributes(IRichParser*, attrs_t& attrs) {
    m_rSrc = attrs["src"];
    // A missing src, or a graph that fails to load, fails the parse.
    if (m_rSrc.empty()) return false;
    CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    CCNode* node = reader->readNodeGraphFromFile(m_rSrc.c_str(), nullptr);
    // The reader is released right after reading; the node's own retain keeps the node alive.
    reader->release();
    if (!node) return false;
    node->retain();
    m_pCCBNode = node;
    node->setAnchorPoint(CCPoint(0, 1));
    node->ignoreAnchorPointForPosition(true);
    const CCSize size = node->getContentSize();
    m_rMetrics.rect.w = rsat16((long)size.width);
    m_rMetrics.rect.h = rsat16((long)size.height);
    m_rMetrics.advance.x = m_rMetrics.rect.w;
    // Setting y to the height puts the box's bottom on the baseline: a 64 by 32 graph gives w 64,
    // h 32, y 32 and advance 64.
    m_rMetrics.rect.y = m_rMetrics.rect.h;
    m_bNotAdded = true;
    CCBAnimationManager* animations = dynamic_cast<CCBAnimationManager*>(node->getUserObject());
    // An animation starts only with play="auto", a non-empty anim, and an animation manager as the
    // node's user object.
    if (animations && attrs["play"] == "auto") {
        m_rAnimation = attrs["anim"];
        if (!m_rAnimation.empty()) animations->runAnimations(m_rAnimation.c_str());
    }
    return true;
}

void REleCCBNode::onRenderPost(const RRichCanvas& canvas) {
    // The node is added and placed only once; later renders leave it where it is.
    if (!m_bNotAdded || !m_pCCBNode) return;
    m_bNotAdded = false;
    m_pCCBNode->setPosition(CCPoint(m_rGlobalPos.x, (float)m_rGlobalPos.y - m_rMetrics.rect.h));
    canvas.rnode->addCCNode(m_pCCBNode);
}

NS_CC_EXT_END
