/*
 * Implements the compositor. `composit` lays out one top-level element, flushes the current cache
 * and merges the placed block into the running rectangle. The metrics and render states each keep
 * a base value plus a deque stack: get returns the top or the base, push copies the top, and pop
 * never removes the base. `getFont` caches the last alias looked up and flushes the outgoing font
 * before switching.
 */
#include "RCompositor.h"

#include <cstring>

#include "glyphs/FontCatalog.h"
#include "glyphs/FontFactory.h"

NS_CC_EXT_BEGIN

bool RBaseCompositor::composit(IRichElement* element) {
    if (!element) return false;
    element->composit(this);
    // The cache flushed is the current metrics state's, which places everything the element
    // appended as one block.
    m_rRect = rmerge(m_rRect, getMetricsState()->cache->flush(this));
    if (m_font) m_font->flush();
    return true;
}

void RBaseCompositor::reset() {
    initMetricsState(nullptr);
    initRenderState(nullptr);
    // With no container the zone is an empty size, and a zone width of 0 turns wrapping off in
    // `RLineCache`.
    m_rMetricsState.zone = m_rContainer ? m_rContainer->getPreferredSize() : RSize();
    getRootCache()->clear();
    m_rRect = RRect();
    m_font = nullptr;
    m_fontAlias.clear();
    m_hasFontAlias = false;
}

RMetricsState* RBaseCompositor::getMetricsState() {
    return m_rMetricsStack.empty() ? &m_rMetricsState : &m_rMetricsStack.back();
}

RMetricsState* RBaseCompositor::pushMetricsState() {
    // Copied first, so the new top starts equal to the old one.
    const RMetricsState top = *getMetricsState();
    m_rMetricsStack.push_back(top);
    return &m_rMetricsStack.back();
}

void RBaseCompositor::popMetricsState() {
    if (!m_rMetricsStack.empty()) m_rMetricsStack.pop_back();
}

void RBaseCompositor::initMetricsState(const RMetricsState* state) {
    if (state) m_rMetricsState = *state;
    m_rMetricsStack.clear();
    // Even a state passed in gets the root cache and a pen at the origin.
    m_rMetricsState.cache = getRootCache();
    m_rMetricsState.pen = RPos();
}

RRenderState* RBaseCompositor::getRenderState() {
    return m_rRenderStack.empty() ? &m_rRenderState : &m_rRenderStack.back();
}

RRenderState* RBaseCompositor::pushRenderState() {
    const RRenderState top = *getRenderState();
    m_rRenderStack.push_back(top);
    return &m_rRenderStack.back();
}

void RBaseCompositor::popRenderState() {
    if (!m_rRenderStack.empty()) m_rRenderStack.pop_back();
}

void RBaseCompositor::initRenderState(const RRenderState* state) {
    if (state) m_rRenderState = *state;
    m_rRenderStack.clear();
}

dfont::FontCatalog* RBaseCompositor::getFont() {
    const char* alias = getRenderState()->font_alias;
    // A null alias and "default" share one cache entry.
    if (!alias) alias = "default";
    // `m_hasFontAlias` tells an empty cache apart from a cached alias that equals the empty
    // string.
    if (m_hasFontAlias && m_fontAlias == alias) return m_font;
    // Glyphs of the font in use reach its textures before another takes over.
    if (m_font) m_font->flush();
    m_fontAlias = alias;
    m_hasFontAlias = true;
    m_font = dfont::FontFactory::instance()->find_font(alias, true);
    return m_font;
}

RSimpleHTMLCompositor::RSimpleHTMLCompositor(IRichNode* container) : RBaseCompositor(container) {
    m_rootCache.setWrapline(true);
    // The base's metrics state can only be pointed at the root cache here, once the derived member
    // exists.
    m_rMetricsState.cache = &m_rootCache;
}

NS_CC_EXT_END
