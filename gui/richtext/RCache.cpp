#include "RCache.h"

#include <algorithm>

NS_CC_EXT_BEGIN

void RLineCache::appendElement(IRichElement* element) {
    RCacheBase::appendElement(element);
    m_rBaseline = std::min(m_rBaseline, element->getBaseline());
}

void RLineCache::clear() {
    RCacheBase::clear();
    m_rBaseline = 0;
}

// Pass 1: break into lines. Line boxes are measured from each line's own
// baseline; when a line ends its elements move down so that its tallest box
// touches the pen, and the pen drops by the line's height, the spacing and 2.
std::vector<RLineCache::Line> RLineCache::breakLines(IRichCompositor* compositor, RRect& total) {
    const element_list_t& elements = m_rCachedElements;
    const long zoneW = compositor->getMetricsState()->zone.w;
    const bool wrap = zoneW != 0 && m_rWrapline;
    std::vector<Line> lines;
    RPos pen;
    RRect line;
    size_t first = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        IRichElement* e = elements[i];
        e->onCachedCompositBegin(this, pen);
        const RMetrics m = *e->getMetrics();
        const long corr = e->needBaselineCorrect() ? m_rBaseline : 0;
        if (pen.x == 0) pen.x = rsat16(-(long)m.rect.x);
        e->setLocalPosition(RPos{pen.x, rsat16(pen.y + corr)});
        line = rmerge(line, rrect((long)pen.x + m.rect.x, m.rect.y + corr, m.rect.w, m.rect.h));

        bool ends = i + 1 == elements.size();
        if (!ends) {
            IRichElement* next = elements[i + 1];
            const RRect& n = next->getMetrics()->rect;
            ends = next->isNewlineBefore() || e->isNewlineFollow() ||
                   (wrap && (long)pen.x + m.advance.x + n.x + n.w + 2L * m_rPadding > zoneW && next->canLinewrap());
        }
        if (!ends) {
            pen.x = rsat16((long)pen.x + m.advance.x + m_rSpacing);
        } else {
            for (size_t j = first; j <= i; ++j) {
                IRichElement* le = elements[j];
                le->setLocalPositionY(rsat16((long)le->getLocalPosition().y - line.y));
            }
            total = rmerge(total, RRect{line.x, pen.y, line.w, line.h});
            lines.push_back(Line{first, line.w, line.h});
            pen.y = rsat16((long)pen.y - line.h - m_rSpacing - 2);
            pen.x = 0;
            line = RRect();
            first = i + 1;
        }
        e->onCachedCompositEnd(this, pen);
    }
    return lines;
}

// Pass 2: align each line in the block and move everything to the frame's
// pen. Alignments are read as each line opens, so a hook may change them
// for its own line.
void RLineCache::placeLines(IRichCompositor* compositor, const std::vector<Line>& lines, long blockWidth) {
    const RMetricsState* ms = compositor->getMetricsState();
    long xOff = 0, yOff = 0;
    size_t next = 0;
    RPos pen;
    for (size_t i = 0; i < m_rCachedElements.size(); ++i) {
        IRichElement* e = m_rCachedElements[i];
        e->onCachedCompositBegin(this, pen);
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
        const RPos p = e->getLocalPosition();
        e->setLocalPosition(RPos{rsat16(p.x + xOff + ms->pen.x), rsat16(p.y + yOff + ms->pen.y)});
        e->onCachedCompositEnd(this, pen);
    }
}

RRect RLineCache::flush(IRichCompositor* compositor) {
    if (m_rCachedElements.empty()) return RRect();
    RRect total;
    const std::vector<Line> lines = breakLines(compositor, total);
    RMetricsState* ms = compositor->getMetricsState();
    const long content = (long)total.w + 2L * m_rPadding;
    const long blockWidth = m_rHAlign == e_align_left ? content : std::max<long>(ms->zone.w, content);
    placeLines(compositor, lines, blockWidth);
    const RRect result = rrect(total.x, ms->pen.y, blockWidth, total.h);
    ms->pen.y = rsat16((long)ms->pen.y - m_rSpacing - total.h);
    ms->pen.x = 0;
    clear();
    return result;
}

NS_CC_EXT_END
