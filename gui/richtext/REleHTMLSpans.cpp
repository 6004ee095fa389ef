/*
 * Builds the underline and background rectangles of a span's content, and the hit rectangles used
 * for touches. onRenderPost walks the children in order. It grows a Run while consecutive glyphs
 * share a line, font alias and colour, and closes it into one underline and one box. A child with
 * no font alias ends the run and adds its own box. The rectangles are owned here and rebuilt on
 * each pending render; isLocationInside tests points against the hit rectangles.
 */
#include "REleHTMLSpans.h"

#include <algorithm>
#include <cstring>

#include "CCDrawNode.h"

NS_CC_EXT_BEGIN

struct REleHTMLSpans::Run {
    // In the run being grown, y is the line's pen y and x0..x1 the horizontal extent; top is the
    // highest box top, bottom the lowest box bottom, and thickness the thickest underline asked
    // for.
    bool open = false;
    short y = 0;
    std::string alias;
    uint32_t color = 0;
    long x0 = 0, x1 = 0, top = 0, bottom = 0, thickness = 0;
};

REleHTMLSpans::~REleHTMLSpans() { clearAllSpans(); }

void REleHTMLSpans::clearAllSpans() {
    // The polygons are owned here and deleted with the lists.
    for (REleSolidPolygon* p : m_rUnderlines) delete p;
    for (REleSolidPolygon* p : m_rBackgrounds) delete p;
    m_rUnderlines.clear();
    m_rBackgrounds.clear();
    m_rHitRects.clear();
}

namespace {

REleSolidPolygon* solidRect(long x, long top, long w, long h, uint32_t color) {
    REleSolidPolygon* p = new REleSolidPolygon();
    p->setLocalPosition(RPos{rsat16(x), rsat16(top)});
    p->getMetrics()->rect.w = rsat16(w);
    p->getMetrics()->rect.h = rsat16(h);
    p->setRColor(color);
    return p;
}

}  // namespace

void REleHTMLSpans::addBox(long x, long top, long w, long h) {
    // Every background box is also a hit rectangle, so touches find it even when no background is
    // drawn.
    m_rBackgrounds.push_back(solidRect(x, top, w, h, m_rBGColor));
    m_rHitRects.push_back(rrect(x, top, w, h));
}

void REleHTMLSpans::closeRun(Run& run) {
    if (!run.open) return;
    run.open = false;
    // Example: glyphs with y 14 and h 18 give bottom -4 and thickness 1 (18/20+1), so an underline
    // at y+(-4) one pixel high, and a box from y+14 that is 18 high.
    m_rUnderlines.push_back(solidRect(run.x0, run.y + run.bottom, run.x1 - run.x0, run.thickness, run.color));
    addBox(run.x0, run.y + run.top, run.x1 - run.x0, run.top - run.bottom);
}

void REleHTMLSpans::travesalChildrenSpans(element_list_t* children, Run& run) {
    if (!children) return;
    for (IRichElement* child : *children) {
        // Children come before the child itself, so a container's glyphs join the run first; the
        // container then closes the run and adds its own box if it is not empty. A child with its
        // own metrics state is not entered.
        if (!child->pushMetricsState()) travesalChildrenSpans(child->getChildren(), run);
        const RRect& r = child->getMetrics()->rect;
        const RPos p = child->getLocalPosition();
        const char* alias = child->getFontAlias();
        if (!alias) {
            closeRun(run);
            if (r.w != 0 && r.h != 0) addBox((long)p.x + r.x, (long)p.y + r.y, r.w, r.h);
            continue;
        }
        const uint32_t color = child->getColor();
        // A new line, font alias or colour starts a new run.
        if (run.open && (p.y != run.y || run.alias != alias || run.color != color)) closeRun(run);
        const long x1 = (long)p.x + r.x + r.w;
        const long bottom = (long)r.y - r.h;
        // A height of 40 gives a thickness of 3.
        const long thickness = r.h / 20 + 1;
        if (!run.open) {
            run.open = true;
            run.y = p.y;
            run.alias = alias;
            run.color = color;
            run.x0 = (long)p.x + r.x;
            run.x1 = x1;
            run.top = r.y;
            run.bottom = bottom;
            run.thickness = thickness;
        } else {
            run.x1 = x1;
            run.top = std::max<long>(run.top, r.y);
            run.bottom = std::min(run.bottom, bottom);
            run.thickness = std::max(run.thickness, thickness);
        }
    }
}

void REleHTMLSpans::onRenderPost(const RRichCanvas& canvas) {
    if (!m_bRenderPending) return;
    m_bRenderPending = false;
    // Rectangles from the last layout are dropped before rebuilding from the current one.
    clearAllSpans();
    Run run;
    travesalChildrenSpans(m_rChildren, run);
    // The walk leaves its last run open, so it is closed here.
    closeRun(run);
    auto draw = [&canvas](const std::vector<REleSolidPolygon*>& rects) {
        for (REleSolidPolygon* rect : rects) {
            rect->render(canvas);
            CCDrawNode* node = rect->createDrawSolidPolygonNode(canvas);
            node->setZOrder(0);
            canvas.rnode->addCCNode(node);
        }
    };
    if (m_bUnderline) draw(m_rUnderlines);
    if (m_bBackground) draw(m_rBackgrounds);
}

// ---------------------------------------------------------------------------
// Touchables

bool REleHTMLTouchable::onParseAttributes(IRichParser*, attrs_t& attrs) {
    m_rName = attrs["name"];
    // The value comes from the attribute whose name is in m_valueAttribute.
    m_rValue = attrs[m_valueAttribute];
    const uint32_t bg = parseColor(attrs["bgcolor"]);
    // The underline is always on; a background only with a non-zero bgcolor.
    m_bUnderline = true;
    m_bBackground = false;
    if (bg != 0) {
        m_bBackground = true;
        m_rBGColor = bg;
    }
    m_bEnabled = true;
    return true;
}

void REleHTMLTouchable::onCompositStart(IRichCompositor* compositor) {
    // The element registers as an overlay at every composit, whenever a container exists.
    if (IRichNode* node = compositor->getContainer()) node->addOverlay(this);
}

bool REleHTMLTouchable::isLocationInside(const CCPoint& p) {
    // Example: global (100,200) and local (10,20) give offsets 90 and 180; a rectangle at x 5, y
    // 14, w 30, h 18 then covers x 95..125 and y 176..194, edges included.
    const long ox = (long)m_rGlobalPos.x - m_rPos.x, oy = (long)m_rGlobalPos.y - m_rPos.y;
    // Before the first render there are no hit rectangles, so every point misses.
    for (const RRect& r : m_rHitRects) {
        const float x = (float)(ox + r.x), y = (float)(oy + r.y - r.h);
        if (p.x >= x && p.x <= x + r.w && p.y >= y && p.y <= y + r.h) return true;
    }
    return false;
}

NS_CC_EXT_END
