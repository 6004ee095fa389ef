/*
 * Implements what every element shares. This covers an owned child list created on first use, a
 * retained texture reference, and attribute parsing into an `attrs_t` map. It also holds the
 * generic layout step that pushes states, lays out children and either caches itself or advances
 * the pen. Rendering derives each element's global position from its canvas. The HTML value
 * parsers turn pixel, percent, colour, alignment, margin and style strings into numbers.
 */
#include "REleBase.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "CCDrawNode.h"
#include "CCTexture2D.h"

NS_CC_EXT_BEGIN

// ---------------------------------------------------------------------------
// Tree

REleBase::~REleBase() {
    // Most elements are glyphs, with neither: they skip both calls.
    if (m_rChildren) {
        // Children are owned: this deletes each one.
        removeAllChildren();
        delete m_rChildren;
    }
    if (m_rTexture.texture) setTextureRef(nullptr);
}

void REleBase::setTextureRef(CCTexture2D* texture) {
    // The new texture is retained before the old one is released, so setting the same texture
    // again never frees it in between.
    if (texture) texture->retain();
    if (m_rTexture.texture) m_rTexture.texture->release();
    m_rTexture.texture = texture;
}

void REleBase::addChildren(IRichElement* child) {
    if (!child) return;
    if (!m_rChildren) m_rChildren = new element_list_t();
    m_rChildren->push_back(child);
    child->setParent(this);
}

void REleBase::addChildRun(IRichElement* const* children, size_t count) {
    if (!children || count == 0) return;
    if (!m_rChildren) m_rChildren = new element_list_t();
    // The reservation counts null entries, which are then skipped.
    m_rChildren->reserve(m_rChildren->size() + count);
    for (size_t i = 0; i < count; ++i) {
        if (!children[i]) continue;
        m_rChildren->push_back(children[i]);
        children[i]->setParent(this);
    }
}

void REleBase::removeAllChildren() {
    if (!m_rChildren) return;
    element_list_t children;
    // The member list is emptied before any delete, so a child's destructor finds no siblings
    // through this parent.
    children.swap(*m_rChildren);
    for (IRichElement* c : children) delete c;
}

IRichElement* REleBase::findChildByID(int id) {
    // Pre-order, depth first: the element itself, then each child's subtree; the first match is
    // returned.
    if (m_rID == id) return this;
    if (!m_rChildren) return nullptr;
    for (IRichElement* c : *m_rChildren)
        if (IRichElement* found = c->findChildByID(id)) return found;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Attributes

void REleBase::parseAttributes(const char** attributes, attrs_t& out) {
    if (!attributes) return;
    // Names and values alternate; a trailing name without a value is dropped.
    for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) out.insert({attributes[i], attributes[i + 1]});
}

bool REleBase::hasAttribute(const attrs_t& attrs, const char* name) { return attrs.find(name) != attrs.end(); }

bool REleBase::parse(IRichParser* parser, const char** attributes) {
    attrs_t attrs;
    parseAttributes(attributes, attrs);
    // `atoi` yields 0 for a value with no leading number.
    if (hasAttribute(attrs, "id")) m_rID = std::atoi(attrs["id"].c_str());
    return onParseAttributes(parser, attrs);
}

// ---------------------------------------------------------------------------
// Layout: the generic step every element takes.

void REleBase::composit(IRichCompositor* compositor) {
    // The element's own position is the pen before its layout.
    m_rPos = compositor->getMetricsState()->pen;
    onCompositStart(compositor);
    const bool pushedMetrics = pushMetricsState();
    // An element with its own metrics state lays its children out from a fresh pen at the origin,
    // so their positions are relative to it.
    if (pushedMetrics) compositor->pushMetricsState()->pen = RPos();
    const bool pushedRender = pushRenderState();
    if (pushedRender) compositor->pushRenderState();
    onCompositStatePushed(compositor);

    RRect acc;
    if (m_rChildren) {
        const element_list_t& children = *m_rChildren;
        for (size_t i = 0; i < children.size();) {
            IRichElement* child = children[i];
            // `compositRun` may consume several siblings at once and returns how many. A run of
            // more than one, or a cached element, is placed by the cache, so its box is not merged
            // here.
            const size_t n = child->compositRun(compositor, &children[i], children.size() - i);
            i += n;
            if (n > 1 || child->isCachedComposit()) continue;
            RRect r = child->getMetrics()->rect;
            if (pushedMetrics) {
                // Child boxes move into this element's frame: a child rect x of 2 at local x 10
                // gives 12.
                r.x = rsat16((long)r.x + child->getLocalPosition().x);
                r.y = rsat16((long)r.y + child->getLocalPosition().y);
            }
            acc = rmerge(acc, r);
        }
    }
    // Only the root element flushes the cache, adding the placed block's rectangle to its own.
    if (!m_rParent) acc = rmerge(acc, compositor->getMetricsState()->cache->flush(compositor));
    onCompositChildrenEnd(compositor);
    if (pushedRender) compositor->popRenderState();
    if (pushedMetrics) compositor->popMetricsState();
    // Merged rather than assigned, so a box set by the start hooks is kept.
    m_rMetrics.rect = rmerge(m_rMetrics.rect, acc);

    // A false return leaves the element out of the cache and the pen unmoved.
    if (!onCompositFinish(compositor)) return;
    RMetricsState* ms = compositor->getMetricsState();
    if (isCachedComposit()) {
        ms->cache->appendElement(this);
    } else {
        ms->pen.x = rsat16((long)ms->pen.x + m_rMetrics.advance.x);
        ms->pen.y = rsat16((long)ms->pen.y + m_rMetrics.advance.y);
    }
}

// ---------------------------------------------------------------------------
// Drawing

void REleBase::render(const RRichCanvas& canvas) {
    // Example: root (0, 100), position (5, -20) and rect origin (0, 0) give (5, 80).
    m_rGlobalPos.x = rsat16((long)canvas.root_pos.x + m_rPos.x + m_rMetrics.rect.x);
    m_rGlobalPos.y = rsat16((long)canvas.root_pos.y + m_rPos.y + m_rMetrics.rect.y);
    onRenderPrev(canvas);
    if (m_rChildren) {
        RRichCanvas inner = canvas;
        // Children of an element with its own metrics state are drawn relative to its global
        // position and size.
        if (pushMetricsState()) {
            inner.root_pos = m_rGlobalPos;
            inner.root_size = RSize{m_rMetrics.rect.w, m_rMetrics.rect.h};
        }
        for (IRichElement* child : *m_rChildren) child->render(inner);
    }
    onRenderPost(canvas);
}

CCDrawNode* REleBase::createDrawSolidPolygonNode(const RRichCanvas&) {
    const float x = m_rGlobalPos.x, y = m_rGlobalPos.y;
    const float w = m_rMetrics.rect.w, h = m_rMetrics.rect.h;
    // The global y is the top edge; the box reaches down by h.
    CCPoint corners[4] = {CCPoint(x, y - h), CCPoint(x + w, y - h), CCPoint(x + w, y), CCPoint(x, y)};
    // The low byte is red, then green and blue, with alpha in the top byte, as `parseColor` builds
    // it.
    const ccColor4F colour = {(m_rColor & 0xFF) / 255.0f, ((m_rColor >> 8) & 0xFF) / 255.0f,
                              ((m_rColor >> 16) & 0xFF) / 255.0f, (m_rColor >> 24) / 255.0f};
    CCDrawNode* node = CCDrawNode::create();
    node->drawPolygon(corners, 4, colour, 0, colour);
    return node;
}

// ---------------------------------------------------------------------------
// Value parsers

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

short REleHTMLNode::parsePixel(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (isBlank(text[end - 1]) || text[end - 1] == 'p' || text[end - 1] == 'x')) --end;
    const std::string number = text.substr(0, end);
    errno = 0;
    const long v = std::strtol(number.c_str(), nullptr, 10);
    return rsat16(v);
}

float REleHTMLNode::parsePercent(const std::string& text) {
    // Only a value ending in '%' is a ratio: "50%" gives 0.5.
    if (text.empty() || text.back() != '%') return 0.f;
    const double v = std::strtod(text.substr(0, text.size() - 1).c_str(), nullptr);
    // Ratios scale widths: keep them finite and within what a 16-bit width can use.
    if (!std::isfinite(v) || std::fabs(v) > 1e6) return 0.f;
    return (float)v * 0.01f;
}

ROptSize REleHTMLNode::parseOptSize(const std::string& text) {
    ROptSize size;
    const float ratio = parsePercent(text);
    // "0%" and non-percent text both fall through to the pixel reading.
    if (ratio != 0.f)
        size.ratio = ratio;
    else
        size.absolute = parsePixel(text);
    return size;
}

uint32_t REleHTMLNode::parseColor(const std::string& text) {
    // Only "#" plus six or eight hex digits is read; anything else gives 0.
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return 0;
    uint32_t colour = text.size() == 7 ? 0xFF : 0;
    // Pairs from the end: the last pair (blue, or alpha) lands highest.
    for (size_t i = text.size(); i >= 3; i -= 2) {
        // Trace "#112233": colour starts at 0xFF, then takes 33, 22 and 11 in turn, ending at
        // 0xFF332211.
        colour = colour * 16u + (uint32_t)hexDigit(text[i - 2]);
        colour = colour * 16u + (uint32_t)hexDigit(text[i - 1]);
    }
    return colour;
}

bool REleHTMLNode::parseAlignment(const std::string& text, EAlignment& out) {
    static const struct {
        const char* word;
        EAlignment value;
    } words[] = {{"left", e_align_left},    {"right", e_align_right}, {"center", e_align_center},
                 {"top", e_align_top},      {"bottom", e_align_bottom}, {"middle", e_align_middle}};
    // Matches exactly and case-sensitively; `out` is left untouched when nothing matches.
    for (const auto& w : words) {
        if (text == w.word) {
            out = w.value;
            return true;
        }
    }
    return false;
}

RMargin REleHTMLNode::parseMargin(const std::string& text) {
    short values[4] = {0, 0, 0, 0};
    size_t i = 0;
    // Up to four blank-separated values are read in order, missing ones stay 0 and extra ones are
    // ignored: "4 8" gives {4, 8, 0, 0}.
    for (int n = 0; n < 4; ++n) {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i >= text.size()) break;
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        values[n] = parsePixel(text.substr(start, i - start));
    }
    return RMargin{values[0], values[1], values[2], values[3]};
}

void REleHTMLNode::parseStyle(const std::string& text, attrs_t& out) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && (text[i] == ';' || isBlank(text[i]))) ++i;
        if (i >= n) break;
        const size_t end = std::min(text.find(';', i), n);
        const size_t colon = text.find(':', i);
        if (colon == std::string::npos || colon >= end) {
            i = end;
            continue;
        }
        // Blanks before the colon stay in the key: "color : red" stores the key "color ".
        const std::string key = text.substr(i, colon - i);
        size_t v = colon;
        while (v < end && (text[v] == ':' || isBlank(text[v]))) ++v;
        size_t last = end;
        while (last > v && isBlank(text[last - 1])) --last;
        if (last > v) out[key] = text.substr(v, last - v);
        i = end;
    }
}

NS_CC_EXT_END
