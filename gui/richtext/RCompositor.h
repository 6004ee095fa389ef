// The compositor: carries the metrics and render state stacks through an
// element tree and lays each top-level element out as a block of the root
// line cache. It also picks the glyph font for the current render state
// and flushes a font's rendered glyphs to its textures when the font
// changes and after each top-level element.
//
// Lives as long as its rich node (not owned). Main thread only; the render
// states' alias pointers must stay valid while a layout runs.
#pragma once

#include <deque>

#include "RCache.h"

NS_CC_EXT_BEGIN

class RBaseCompositor : public IRichCompositor {
public:
    explicit RBaseCompositor(IRichNode* container) : m_rContainer(container) {}

    bool composit(IRichElement* element) override;
    RRect getRect() override { return m_rRect; }
    void reset() override;
    RMetricsState* getMetricsState() override;
    RMetricsState* pushMetricsState() override;
    void popMetricsState() override;
    void initMetricsState(const RMetricsState* state) override;
    RRenderState* getRenderState() override;
    RRenderState* pushRenderState() override;
    void popRenderState() override;
    void initRenderState(const RRenderState* state) override;
    dfont::FontCatalog* getFont() override;
    IRichNode* getContainer() override { return m_rContainer; }

protected:
    IRichNode* m_rContainer;
    RMetricsState m_rMetricsState;
    std::deque<RMetricsState> m_rMetricsStack;   // a deque keeps states in place as it grows
    RRenderState m_rRenderState;
    std::deque<RRenderState> m_rRenderStack;
    RRect m_rRect;
    dfont::FontCatalog* m_font = nullptr;
    std::string m_fontAlias;
    bool m_hasFontAlias = false;
};

class RSimpleHTMLCompositor : public RBaseCompositor {
public:
    explicit RSimpleHTMLCompositor(IRichNode* container);
    ICompositCache* getRootCache() override { return &m_rootCache; }

private:
    RLineCache m_rootCache;
};

NS_CC_EXT_END
