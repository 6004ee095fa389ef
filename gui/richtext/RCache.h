// Layout caches: they collect the elements of one block in arrival order
// and, when flushed, place them (RLineCache: lines wrapped at the zone
// width where RLineBreak.h allows, aligned, one spacing plus 2 between
// lines). They do not own the elements.
#pragma once

#include "RLineBreak.h"
#include "RichTypes.h"

NS_CC_EXT_BEGIN

class RCacheBase : public ICompositCache {
public:
    void appendElement(IRichElement* element) override { m_rCachedElements.push_back(element); }
    void clear() override { m_rCachedElements.clear(); }
    EAlignment getHAlign() override { return m_rHAlign; }
    EAlignment getVAlign() override { return m_rVAlign; }
    void setHAlign(EAlignment a) override { m_rHAlign = a; }
    void setVAlign(EAlignment a) override { m_rVAlign = a; }
    void setWrapline(bool on) override { m_rWrapline = on; }
    bool isWrapline() override { return m_rWrapline; }
    short getSpacing() override { return m_rSpacing; }
    short getPadding() override { return m_rPadding; }
    void setSpacing(short s) override { m_rSpacing = s; }
    void setPadding(short p) override { m_rPadding = p; }
    // Kept for the markup's "line-height"; no layout step reads it.
    short getLineHeight() override { return m_rLineHeight; }
    void setLineHeight(short h) override { m_rLineHeight = h; }
    element_list_t& getCachedElements() override { return m_rCachedElements; }

protected:
    EAlignment m_rHAlign = e_align_left;
    EAlignment m_rVAlign = e_align_bottom;
    short m_rLineHeight = 0;
    short m_rSpacing = 0;
    short m_rPadding = 0;
    bool m_rWrapline = true;
    element_list_t m_rCachedElements;
};

class RLineCache : public RCacheBase {
public:
    // Also lowers the baseline to the element's when that is lower.
    void appendElement(IRichElement* element) override;
    // The same for an element whose traits, box and baseline the caller
    // has at hand (a run of text appending its glyphs).
    void append(IRichElement* element, const RMetrics& metrics, RLayoutTraits traits, short baseline) {
        append(element, metrics, traits.flags, rBreakClass(traits.textCode), baseline);
    }
    // The same with the break class of its text known too.
    void append(IRichElement* element, const RMetrics& metrics, unsigned flags, ERBreakClass cls, short baseline) {
        RCacheBase::appendElement(element);
        if (baseline < m_rBaseline) m_rBaseline = baseline;
        Item it;
        it.e = element;
        it.m = metrics;
        it.cls = cls;
        it.newlineBefore = (flags & RLayoutTraits::newline_before) != 0;
        it.newlineFollow = (flags & RLayoutTraits::newline_follow) != 0;
        it.canWrap = (flags & RLayoutTraits::can_linewrap) != 0;
        it.baselineCorrect = (flags & RLayoutTraits::baseline_correct) != 0;
        it.hooks = (flags & RLayoutTraits::cached_hooks) != 0;
        it.hangs = false;
        m_items.push_back(it);
    }
    void clear() override;
    RRect flush(IRichCompositor* compositor) override;
    // The lowest baseline of the elements appended since the last clear
    // (never above 0); elements that ask for baseline correction sit on it.
    short getBaseline() const { return m_rBaseline; }

private:
    // An element as breaking reads it (when it is appended: the hooks may
    // move the pen or change the alignment, not an element's box) and
    // where it goes, set on the element at the end of the flush.
    struct Item {
        IRichElement* e = nullptr;
        RMetrics m;
        RPos pos;
        ERBreakClass cls = e_break_object;
        bool newlineBefore : 1;
        bool newlineFollow : 1;
        bool canWrap : 1;
        bool baselineCorrect : 1;
        bool hooks : 1;
        bool hangs : 1;   // a blank past a wrapped line's end: not part of its box
    };
    struct Line {
        size_t first;   // index of the element that opens the line
        short width;
        short height;
    };
    std::vector<Line> breakLines(std::vector<Item>& items, long zoneW, RRect& total);
    Line placeLine(std::vector<Item>& items, size_t first, size_t last, RPos& pen, RRect& total);
    void placeLines(IRichCompositor* compositor, const std::vector<Item>& items, const std::vector<Line>& lines,
                    long blockWidth);

    short m_rBaseline = 0;
    std::vector<Item> m_items;   // one per cached element, in order
};

NS_CC_EXT_END
