#include "RCache.h"

#include <algorithm>

NS_CC_EXT_BEGIN

// An element joins a cache when its own layout is done: what breaking
// reads of it is taken now, while it is at hand.
void RLineCache::appendElement(IRichElement* element) {
    append(element, *element->getMetrics(), element->getLayoutTraits(), element->getBaseline());
}

void RLineCache::clear() {
    RCacheBase::clear();
    m_items.clear();
    m_rBaseline = 0;
}

namespace {

// The pen at an element: a line's first box starts at x 0.
short startOfBox(short penX, const RMetrics& m) { return penX == 0 ? rsat16(-(long)m.rect.x) : penX; }

}  // namespace

// Pass 1: break into lines and place them. A line ends after its last
// element, before an element that starts a line and after one that ends
// it; when wrapping, before an element that would cross the zone's edge:
// at the last place in the line where a break is allowed, so words stay
// whole. Blanks hang past the edge. Only a word longer than the line is
// cut, where it stops fitting. (The test for crossing does not count the
// spacing.)
std::vector<RLineCache::Line> RLineCache::breakLines(std::vector<Item>& items, long zoneW, RRect& total) {
    const bool wrap = zoneW != 0 && m_rWrapline;
    const long spacing = m_rSpacing, padding2 = 2L * m_rPadding;
    const size_t n = items.size();
    std::vector<Line> lines;
    RPos pen;              // where the next line goes
    size_t first = 0;      // the line being measured
    long lastBreak = -1;   // its last element a break may follow
    short penX = 0;
    auto endLine = [&](size_t last, bool soft) {
        // Blanks that end a wrapped line hang, unless nothing else is on it.
        if (soft) {
            size_t j = last + 1;
            while (j > first && rIsBlank(items[j - 1].cls)) --j;
            if (j > first)
                for (size_t k = j; k <= last; ++k) items[k].hangs = true;
        }
        lines.push_back(placeLine(items, first, last, pen, total));
        first = last + 1;
        lastBreak = -1;
        penX = 0;
    };
    for (size_t i = 0; i < n; ++i) {
        Item& it = items[i];
        it.hangs = false;
        penX = startOfBox(penX, it.m);
        if (i + 1 == n || items[i + 1].newlineBefore || it.newlineFollow) {
            endLine(i, false);
            continue;
        }
        const Item& next = items[i + 1];
        const bool breakable = rCanBreakBetween(i > 0 ? items[i - 1].cls : e_break_object, it.cls, next.cls);
        if (wrap && next.canWrap &&
            (long)penX + it.m.advance.x + next.m.rect.x + next.m.rect.w + padding2 > zoneW) {
            if (breakable) {
                endLine(i, true);
                continue;
            }
            if (lastBreak >= (long)first) {
                // Back to the last break: the rest of the word starts the next line.
                i = (size_t)lastBreak;
                endLine(i, true);
                continue;
            }
            if (!rIsBlank(next.cls) && rCanCutBetween(it.cls, next.cls)) {
                endLine(i, true);
                continue;
            }
        }
        if (breakable) lastBreak = (long)i;
        penX = rsat16((long)penX + it.m.advance.x + spacing);
    }
    return lines;
}

// Places the elements first .. last as one line at the pen. Line boxes are
// measured from the line's own baseline; then its elements move down so
// that its tallest box touches the pen, and the pen drops by the line's
// height, the spacing and 2.
RLineCache::Line RLineCache::placeLine(std::vector<Item>& items, size_t first, size_t last, RPos& penAt,
                                       RRect& total) {
    // The line's box grows as rmerge would grow it from (0, 0, 0, 0); its
    // edges are kept apart and cut to 16 bits once, at the end.
    long left = 0, top = 0, right = 0, bottom = 0;
    RRect line;
    // Kept in locals (the compiler cannot keep them in registers across the
    // element writes); hooks see and may change the real ones.
    RPos pen = penAt;
    long spacing = m_rSpacing, baseline = m_rBaseline;
    auto hook = [&](IRichElement* e, bool begin) {
        penAt = pen;
        if (begin)
            e->onCachedCompositBegin(this, penAt);
        else
            e->onCachedCompositEnd(this, penAt);
        pen = penAt;
        spacing = m_rSpacing;
        baseline = m_rBaseline;
    };
    for (size_t i = first; i <= last; ++i) {
        Item& it = items[i];
        if (it.hooks) hook(it.e, true);
        const RMetrics& m = it.m;
        const long corr = it.baselineCorrect ? baseline : 0;
        pen.x = startOfBox(pen.x, m);
        it.pos = RPos{pen.x, rsat16(pen.y + corr)};
        if (!it.hangs) {
            const long x = rsat16((long)pen.x + m.rect.x), y = rsat16(m.rect.y + corr);
            left = std::min(left, x);
            top = std::max(top, y);
            right = std::max(right, x + m.rect.w);
            bottom = std::min(bottom, y - m.rect.h);
        }
        if (i < last) {
            pen.x = rsat16((long)pen.x + m.advance.x + spacing);
        } else {
            line = rrect(left, top, right - left, top - bottom);
            for (size_t j = first; j <= last; ++j) items[j].pos.y = rsat16((long)items[j].pos.y - line.y);
            total = rmerge(total, RRect{line.x, pen.y, line.w, line.h});
            pen.y = rsat16((long)pen.y - line.h - spacing - 2);
            pen.x = 0;
        }
        if (it.hooks) hook(it.e, false);
    }
    penAt = pen;
    return Line{first, line.w, line.h};
}

// Pass 2: align each line in the block and move everything to the frame's
// pen. Alignments are read as each line opens, so a hook may change them
// for its own line.
void RLineCache::placeLines(IRichCompositor* compositor, const std::vector<Item>& items,
                            const std::vector<Line>& lines, long blockWidth) {
    const RMetricsState* ms = compositor->getMetricsState();
    long xOff = 0, yOff = 0;
    size_t next = 0;
    RPos pen;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.hooks) it.e->onCachedCompositBegin(this, pen);
        if (next < lines.size() && lines[next].first == i) {
            const long lw = lines[next].width;
            switch (getHAlign()) {
                case e_align_center: xOff = (blockWidth - lw) / 2; break;
                case e_align_right: xOff = blockWidth - lw - m_rPadding; break;
                case e_align_left: xOff = m_rPadding; break;
            }
            switch (getVAlign()) {
                case e_align_bottom: yOff = m_rPadding; break;
                case e_align_top: yOff = -m_rPadding; break;
                case e_align_middle: yOff = 0; break;
            }
            ++next;
        }
        it.e->setLocalPosition(RPos{rsat16(it.pos.x + xOff + ms->pen.x), rsat16(it.pos.y + yOff + ms->pen.y)});
        if (it.hooks) it.e->onCachedCompositEnd(this, pen);
    }
}

RRect RLineCache::flush(IRichCompositor* compositor) {
    if (m_rCachedElements.empty()) return RRect();
    RMetricsState* ms = compositor->getMetricsState();
    std::vector<Item>& items = m_items;
    RRect total;
    const std::vector<Line> lines = breakLines(items, ms->zone.w, total);
    const long content = (long)total.w + 2L * m_rPadding;
    const long blockWidth = m_rHAlign == e_align_left ? content : std::max<long>(ms->zone.w, content);
    placeLines(compositor, items, lines, blockWidth);
    const RRect result = rrect(total.x, ms->pen.y, blockWidth, total.h);
    ms->pen.y = rsat16((long)ms->pen.y - m_rSpacing - total.h);
    ms->pen.x = 0;
    clear();
    return result;
}

NS_CC_EXT_END
