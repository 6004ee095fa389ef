#include "RCache.h"

#include <algorithm>

#include "RLineBreak.h"

NS_CC_EXT_BEGIN

void RLineCache::appendElement(IRichElement* element) {
    RCacheBase::appendElement(element);
    m_rBaseline = std::min(m_rBaseline, element->getBaseline());
}

void RLineCache::clear() {
    RCacheBase::clear();
    m_rBaseline = 0;
}

void RLineCache::gather(std::vector<Item>& items) {
    items.resize(m_rCachedElements.size());
    for (size_t i = 0; i < items.size(); ++i) {
        IRichElement* e = m_rCachedElements[i];
        items[i] = Item{e,
                        *e->getMetrics(),
                        e->getTextCode(),
                        e->isNewlineBefore(),
                        e->isNewlineFollow(),
                        e->canLinewrap(),
                        kGoesOn,
                        false};
    }
}

namespace {

// The pen at an element: a line's first box starts at x 0.
short startOfBox(short penX, const RMetrics& m) { return penX == 0 ? rsat16(-(long)m.rect.x) : penX; }

}  // namespace

// Decides where each line ends. A line ends after its last element, before
// an element that starts a line and after one that ends it; when wrapping,
// before an element that would cross the zone's edge: at the last place in
// the line where a break is allowed, so words stay whole. Blanks hang past
// the edge. Only a word longer than the line is cut, where it stops
// fitting. (The test for crossing does not count the spacing.)
void RLineCache::findLineEnds(std::vector<Item>& items, long zoneW) const {
    const bool wrap = zoneW != 0 && m_rWrapline;
    const size_t n = items.size();
    size_t first = 0;
    long lastBreak = -1;   // the last element of this line a break may follow
    short penX = 0;
    // Blanks that end a wrapped line hang, unless nothing else is on it.
    auto endLine = [&](size_t last, LineEnd how) {
        items[last].end = how;
        if (how == kSoftEnd) {
            size_t j = last + 1;
            while (j > first && rIsBlank(items[j - 1].code)) --j;
            if (j > first)
                for (size_t k = j; k <= last; ++k) items[k].hangs = true;
        }
        first = last + 1;
        lastBreak = -1;
        penX = 0;
    };
    for (size_t i = 0; i < n; ++i) {
        Item& it = items[i];
        it.end = kGoesOn;
        it.hangs = false;
        penX = startOfBox(penX, it.m);
        if (i + 1 == n || items[i + 1].newlineBefore || it.newlineFollow) {
            endLine(i, kHardEnd);
            continue;
        }
        const Item& next = items[i + 1];
        const bool breakable = rCanBreakBetween(i > 0 ? items[i - 1].code : kRNoText, it.code, next.code);
        if (wrap && next.canWrap &&
            (long)penX + it.m.advance.x + next.m.rect.x + next.m.rect.w + 2L * m_rPadding > zoneW) {
            if (breakable) {
                endLine(i, kSoftEnd);
                continue;
            }
            if (lastBreak >= (long)first) {
                // Back to the last break: the rest of the word starts the next line.
                i = (size_t)lastBreak;
                endLine(i, kSoftEnd);
                continue;
            }
            if (!rIsBlank(next.code) && rCanCutBetween(it.code, next.code)) {
                endLine(i, kSoftEnd);
                continue;
            }
        }
        if (breakable) lastBreak = (long)i;
        penX = rsat16((long)penX + it.m.advance.x + m_rSpacing);
    }
}

// Pass 1: place the lines found. Line boxes are measured from each line's
// own baseline; when a line ends its elements move down so that its
// tallest box touches the pen, and the pen drops by the line's height, the
// spacing and 2.
std::vector<RLineCache::Line> RLineCache::breakLines(std::vector<Item>& items, RRect& total) {
    std::vector<Line> lines;
    RPos pen;
    RRect line;
    size_t first = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        IRichElement* e = it.e;
        e->onCachedCompositBegin(this, pen);
        const RMetrics& m = it.m;
        const long corr = e->needBaselineCorrect() ? m_rBaseline : 0;
        pen.x = startOfBox(pen.x, m);
        e->setLocalPosition(RPos{pen.x, rsat16(pen.y + corr)});
        if (!it.hangs) line = rmerge(line, rrect((long)pen.x + m.rect.x, m.rect.y + corr, m.rect.w, m.rect.h));
        if (it.end == kGoesOn) {
            pen.x = rsat16((long)pen.x + m.advance.x + m_rSpacing);
        } else {
            for (size_t j = first; j <= i; ++j) {
                IRichElement* le = items[j].e;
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
    RMetricsState* ms = compositor->getMetricsState();
    std::vector<Item> items;
    gather(items);
    findLineEnds(items, ms->zone.w);
    RRect total;
    const std::vector<Line> lines = breakLines(items, total);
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
