/*
 * Lays out and draws simple tables built from rows and cells. While composing, the table narrows
 * the zone width by cellspacing, cellpadding and border and installs its table cache; each row
 * resets a free width from that zone, and each cell, in column order, takes its width from the row
 * and lays out its content in its own line cache. Flushing the table cache then measures columns
 * and rows, places rows downward from the top border, sizes every cell and shifts each cell's
 * content for alignment. Rendering runs once per parse: the table draws its background, frame
 * bands and rules, and each cell draws its fill or picture.
 */
#include "REleHTMLTable.h"

#include <algorithm>
#include <cmath>

#include "CCDrawNode.h"
#include "CCLog.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

NS_CC_EXT_BEGIN

namespace {

// Returns the word's position in the list, else the fallback: "hsides" in the frame list gives 3,
// while an unknown rules word gives 4, one past that list, which onRenderPrev treats like drawing
// both row and column rules.
int wordIndex(const std::string& word, std::initializer_list<const char*> words, int otherwise) {
    int i = 0;
    for (const char* w : words) {
        if (word == w) return i;
        ++i;
    }
    return otherwise;
}

// A width counts as given when it has an absolute size or a ratio of at least 0.001 in magnitude,
// so a ratio of 0.0005 is treated as unset.
bool isExplicit(const ROptSize& width) { return width.absolute != 0 || std::fabs(width.ratio) >= 0.001f; }

}  // namespace

// ---------------------------------------------------------------------------
// Table

REleHTMLTable::REleHTMLTable() { m_rTableCache.setTable(this); }

// Every child is kept as a child, but only rows are recorded and linked back to the table;
// anything else reaches the table cache later and is refused by flush.
void REleHTMLTable::addChildren(IRichElement* child) {
    REleHTMLNode::addChildren(child);
    if (REleHTMLRow* row = dynamic_cast<REleHTMLRow*>(child)) {
        m_rRows.push_back(row);
        row->setTable(this);
    }
}

// Without a "frame" attribute the frame stays 0 and no band is drawn; "void" also maps to 0. An
// unknown frame word falls back to 7, the "box" position, so all four sides are drawn.
bool REleHTMLTable::onParseAttributes(IRichParser*, attrs_t& attrs) {
    m_rWidth = parseOptSize(attrs["width"]);
    m_rBorder = parsePixel(attrs["border"]);
    if (hasAttribute(attrs, "bordercolor")) m_rBorderColor = parseColor(attrs["bordercolor"]);
    if (hasAttribute(attrs, "frame"))
        m_rFrame = wordIndex(attrs["frame"], {"void", "above", "below", "hsides", "lhs", "rhs", "vsides", "box", "border"}, 7);
    if (hasAttribute(attrs, "rules")) m_rRules = wordIndex(attrs["rules"], {"none", "groups", "rows", "cols"}, 4);
    m_rTableCache.setPadding(parsePixel(attrs["cellpadding"]));
    m_rTableCache.setSpacing(parsePixel(attrs["cellspacing"]));
    m_rColor = parseColor(attrs["bgcolor"]);
    m_bHasAlignment = parseAlignment(attrs["align"], m_rAlignment);
    m_bRenderPending = true;
    return true;
}

void REleHTMLTable::onCompositStatePushed(IRichCompositor* compositor) {
    RMetricsState* ms = compositor->getMetricsState();
    ms->cache = &m_rTableCache;
    // An absolute width wins; otherwise the ratio scales the enclosing zone's width.
    long zone = m_rWidth.absolute > 0 ? m_rWidth.absolute : rscale(m_rWidth.ratio, ms->zone.w);
    ms->zone.h = 0;
    const long cols = m_rRows.empty() ? 0 : (long)m_rRows[0]->getCells().size();
    const long gaps = std::max(cols - 1, 0L);
    // Only the first row's cell count counts as columns. Example: a zone of 300 with 3 columns,
    // spacing 2, padding 4 and border 1 leaves 300 - (2*2 + 2*(4*3 + 1)) = 270 for cell content.
    zone -= (long)m_rTableCache.getSpacing() * gaps + 2L * ((long)m_rTableCache.getPadding() * cols + m_rBorder);
    // Clamped at 0 before rsat16, since a wide padding or border can drive the result negative.
    m_rZoneWidth = rsat16(std::max(zone, 0L));
    ms->zone.w = m_rZoneWidth;
}

void REleHTMLTable::onCompositChildrenEnd(IRichCompositor* compositor) {
    // The cache's flush places all rows and returns the table's full size, which widens the
    // table's own rect.
    m_rMetrics.rect = rmerge(m_rMetrics.rect, m_rTableCache.flush(compositor));
}

bool REleHTMLTable::onCompositFinish(IRichCompositor*) {
    // The vertical move comes from the newlines before and after the table, so the pen advances
    // only by the width.
    m_rMetrics.rect.y = m_rMetrics.rect.h;
    m_rMetrics.advance = RPos{m_rMetrics.rect.w, 0};
    return true;
}

// The table's own line takes its "align"; the rest of the block keeps its own.
void REleHTMLTable::onCachedCompositBegin(ICompositCache* cache, RPos&) {
    // The saved alignment is restored by onCachedCompositEnd, so the two calls must run as a pair.
    if (!m_bHasAlignment) return;
    m_rSavedLineAlignment = cache->getHAlign();
    cache->setHAlign(m_rAlignment);
}

void REleHTMLTable::onCachedCompositEnd(ICompositCache* cache, RPos&) {
    if (m_bHasAlignment) cache->setHAlign(m_rSavedLineAlignment);
}

CCDrawNode* REleHTMLTable::createTicknessLineNode(const RRichCanvas&, long x1, long y1, long x2, long y2,
                                                  uint32_t color) {
    CCPoint corners[4] = {CCPoint((float)x1, (float)y2), CCPoint((float)x2, (float)y2), CCPoint((float)x2, (float)y1),
                          CCPoint((float)x1, (float)y1)};
    // Byte 0 is red, byte 1 green, byte 2 blue and the top byte alpha: 0x80FF0000 gives full blue
    // at about half opacity.
    const ccColor4F c = {(color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, ((color >> 16) & 0xFF) / 255.0f,
                         (color >> 24) / 255.0f};
    CCDrawNode* node = CCDrawNode::create();
    // Filled with the same colour and no outline, so the band is exactly the rectangle.
    node->drawPolygon(corners, 4, c, 0, c);
    node->setZOrder(0);
    return node;
}

void REleHTMLTable::drawThicknessLine(const RRichCanvas& canvas, long x1, long y1, long x2, long y2, uint32_t color) {
    canvas.rnode->addCCNode(createTicknessLineNode(canvas, x1, y1, x2, y2, color));
}

// Frame bands by frame value (k = frame - 1): bit k of each mask.
//   frame:  above below hsides lhs rhs vsides box border
//   top     x     .     x      .   .   .      x   x      0xC5
//   bottom  .     x     x      .   .   .      x   x      0xC6
//   left    .     .     .      x   .   x      x   x      0xE8
//   right   .     .     .      .   x   x      x   x      0xF0
void REleHTMLTable::onRenderPrev(const RRichCanvas& canvas) {
    // Bands are added as nodes once per parse; later render passes would otherwise add duplicates.
    if (!m_bRenderPending) return;
    m_bRenderPending = false;
    const long gx = m_rGlobalPos.x, gy = m_rGlobalPos.y;
    // Y grows upward, so the table extends below its global position: with gy 500 and height 100
    // the bottom edge is 399.
    const long bottom = gy - m_rMetrics.rect.h - 1, right = gx + m_rMetrics.rect.w;
    const long b = m_rBorder, s = m_rTableCache.getSpacing();
    if (m_rColor != 0) drawThicknessLine(canvas, gx, gy, right, bottom, m_rColor);
    // Bands need a border of at least 1, a nonzero border colour and a frame from 1 to 8. "hsides"
    // (3) sets bit 0x04, which lies in only the top and bottom masks; "box" (7) sets 0x40, which
    // is in all four.
    if (b >= 1 && m_rBorderColor != 0 && m_rFrame >= 1 && m_rFrame <= 8) {
        const int bit = 1 << (m_rFrame - 1);
        if (bit & 0xC5) drawThicknessLine(canvas, gx, gy - b, right, gy, m_rBorderColor);
        if (bit & 0xC6) drawThicknessLine(canvas, gx, bottom, right, bottom + b, m_rBorderColor);
        if (bit & 0xE8) drawThicknessLine(canvas, gx, bottom, gx + b, gy, m_rBorderColor);
        if (bit & 0xF0) drawThicknessLine(canvas, right - b, bottom, right, gy, m_rBorderColor);
    }
    // Row rules fill the spacing gap above each row after the first, at the row's local y from
    // flush, so a spacing of 0 draws a band of no height.
    if ((m_rRules == 2 || m_rRules == 4) && m_rRows.size() >= 2) {
        for (size_t r = 1; r < m_rRows.size(); ++r) {
            const long a = gy + m_rRows[r]->getLocalPosition().y;
            drawThicknessLine(canvas, gx, a, right, a + s, m_rBorderColor);
        }
    }
    // Column rules follow the first row's cell positions: with gx 10, border 1, a cell at x 54 and
    // spacing 2, the band covers x 63 to 65, the gap just left of that cell.
    if ((m_rRules == 3 || m_rRules == 4) && !m_rRows.empty() && m_rRows[0]->getCells().size() >= 2) {
        const std::vector<REleHTMLCell*>& cells = m_rRows[0]->getCells();
        for (size_t c = 1; c < cells.size(); ++c) {
            const long a = gx + b + cells[c]->getLocalPosition().x;
            drawThicknessLine(canvas, a - s, bottom, a, gy, m_rBorderColor);
        }
    }
}

// ---------------------------------------------------------------------------
// Row

void REleHTMLRow::addChildren(IRichElement* child) {
    // A cell's column index is the count of cells added before it, so the indexes run 0, 1, 2 in
    // document order.
    REleHTMLNode::addChildren(child);
    if (REleHTMLCell* cell = dynamic_cast<REleHTMLCell*>(child)) {
        cell->setRow(this, (int)m_rCells.size());
        m_rCells.push_back(cell);
    }
}

void RCellAlignment::parse(attrs_t& attrs) {
    // Each flag is set only when parseAlignment accepts the word, so an unknown "valign" falls
    // back to the row or table.
    hasH = REleHTMLNode::parseAlignment(attrs["align"], h);
    hasV = REleHTMLNode::parseAlignment(attrs["valign"], v);
}

bool REleHTMLRow::onParseAttributes(IRichParser*, attrs_t& attrs) {
    m_rAlignment.parse(attrs);
    return true;
}

// Refilled on each composition, because getCellWidth consumes the free width as cells ask for it;
// a row with no table gets 0.
void REleHTMLRow::onCompositStatePushed(IRichCompositor*) { m_rFreeWidth = m_rTable ? m_rTable->getZoneWidth() : 0; }

// Must be called once per column in order. Example with 270 free and 3 cells, none sized: 270/3 =
// 90, then 180/2 = 90, then 90/1 = 90. If column 0 asks for 120, it gets 120 and the others 150/2
// = 75 each.
short REleHTMLRow::getCellWidth(int column, const ROptSize& width) {
    const bool given = isExplicit(width);
    // No size given and nothing left over: the cell starts with width 0 and only its content sizes
    // it.
    if (width.absolute == 0 && m_rFreeWidth == 0 && !given) return 0;
    if (m_rCells.empty()) return 0;
    long result;
    if (!given) {
        const long share = (long)m_rCells.size() - column;
        // A column index at or past the cell count has no share and gets 0.
        result = share > 0 ? (long)((unsigned long)std::max<long>(m_rFreeWidth, 0) / (unsigned long)share) : 0;
    } else {
        // A ratio scales the table's whole zone width, not what is left in the row.
        result = width.absolute > 0 ? width.absolute : rscale(width.ratio, m_rTable ? m_rTable->getZoneWidth() : 0);
    }
    // The free width never goes below 0, so later cells can get 0 once explicit widths use
    // everything.
    m_rFreeWidth = rsat16(std::max<long>((long)m_rFreeWidth - result, 0));
    return rsat16(result);
}

// ---------------------------------------------------------------------------
// Cell

REleHTMLCell::~REleHTMLCell() { delete m_pBackground; }

bool REleHTMLCell::onParseAttributes(IRichParser*, attrs_t& attrs) {
    m_rWidth = parseOptSize(attrs["width"]);
    m_rHeight = parseOptSize(attrs["height"]);
    m_rAlignment.parse(attrs);
    m_rLineCache.setPadding(parsePixel(attrs["padding"]));
    m_rLineCache.setSpacing(parsePixel(attrs["spacing"]));
    // Only the exact value "nowrap" turns wrapping off.
    if (attrs["nowrap"] == "nowrap") m_rLineCache.setWrapline(false);
    m_rColor = parseColor(attrs["bgcolor"]);
    if (hasAttribute(attrs, "bg-image")) {
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(attrs["bg-image"].c_str());
        // The background helper exists only when the texture loaded; otherwise the cell has no
        // picture.
        if (texture) {
            m_pBackground = new RAtlasHelper();
            m_pBackground->setDirty(true);
            // A bgcolor tints the picture instead of filling the cell.
            if (m_rColor != 0) {
                m_pBackground->setRColor(m_rColor);
                m_rColor = 0;
            }
            // By default the whole texture is used; "bg-rect" gives edges, so left 10, top 20,
            // right 50, bottom 60 select a 40 by 40 area at (10, 20).
            RRect rect = rrect(0, 0, texture->getPixelsWide(), texture->getPixelsHigh());
            if (hasAttribute(attrs, "bg-rect")) {
                const RMargin m = parseMargin(attrs["bg-rect"]);
                rect = rrect(m.left, m.top, (long)m.right - m.left, (long)m.bottom - m.top);
            }
            m_pBackground->setTexture(texture, rect);
        }
    }
    m_bRenderPending = true;
    return true;
}

void REleHTMLCell::onCompositStatePushed(IRichCompositor* compositor) {
    RMetricsState* ms = compositor->getMetricsState();
    ms->cache = &m_rLineCache;
    // The row hands out widths in the order cells are composed; a cell without a row gets width 0.
    const short w = m_rRow ? m_rRow->getCellWidth(m_rColumn, m_rWidth) : 0;
    const short h = rsat16(m_rHeight.absolute > 0 ? m_rHeight.absolute : rscale(m_rHeight.ratio, ms->zone.h));
    ms->zone = RSize{w, h};
    // Preset so the cell is at least this size; content measured in onCompositChildrenEnd can only
    // enlarge it.
    m_rMetrics.rect.w = w;
    m_rMetrics.rect.h = h;
}

void REleHTMLCell::onCompositChildrenEnd(IRichCompositor* compositor) {
    // The content rect is kept apart from the cell's rect so recompositCell can align it within
    // the final cell size.
    m_rContentRect = m_rLineCache.flush(compositor);
    m_rMetrics.rect = rmerge(m_rMetrics.rect, m_rContentRect);
}

void REleHTMLCell::onRenderPrev(const RRichCanvas& canvas) {
    if (!m_bRenderPending) return;
    m_bRenderPending = false;
    if (m_rColor != 0) {
        CCDrawNode* node = createDrawSolidPolygonNode(canvas);
        // At z-order -100 the fill lies beneath the table's bands, which use 0.
        node->setZOrder(-100);
        canvas.rnode->addCCNode(node);
    }
    // The picture is stretched over the cell's metrics rect at the cell's global position.
    if (m_pBackground && m_pBackground->isDirty()) {
        m_pBackground->setGlobalPosition(m_rGlobalPos);
        m_pBackground->setSize(m_rMetrics.rect.w, m_rMetrics.rect.h);
        m_pBackground->draw(canvas);
    }
}

// ---------------------------------------------------------------------------
// Table cache

RRect RHTMLTableCache::flush(IRichCompositor*) {
    // An empty cache places nothing and reports an empty size.
    if (m_rCachedElements.empty()) return RRect();
    struct Column {
        long width;
        bool fixed;
    };
    std::vector<Column> columns;
    std::vector<REleHTMLRow*> rows;
    std::vector<long> heights;
    const long pad = m_rPadding, s = m_rSpacing, b = m_rTable ? m_rTable->getBorder() : 0;
    long totalHeight = 0;
    bool refused = false;
    for (IRichElement* e : m_rCachedElements) {
        REleHTMLRow* row = dynamic_cast<REleHTMLRow*>(e);
        if (!row) {
            // Text between a table's tags (blanks and line ends too) lands here:
            // one line per table, not one per character.
            if (!refused) CCLog("[CCRich] Table cache can only accept 'REleHTMLRow' element!");
            refused = true;
            continue;
        }
        long height = 0;
        const std::vector<REleHTMLCell*>& cells = row->getCells();
        for (size_t i = 0; i < cells.size(); ++i) {
            // Column widths include padding on both sides. The first cell seen for a column sets
            // its width; later cells change it only when their width is given: the first given
            // width replaces an unsized one and further given widths can only grow it. Example: 90
            // unsized with padding 4 gives 98; a later given 120 makes it 128; a later given 100
            // leaves 128.
            const long cw = (long)cells[i]->getMetrics()->rect.w + 2 * pad;
            const bool given = isExplicit(cells[i]->getWidth());
            if (i >= columns.size())
                columns.push_back(Column{cw, given});
            else if (columns[i].fixed && given)
                columns[i].width = std::max(columns[i].width, cw);
            else if (!columns[i].fixed && given)
                columns[i] = Column{cw, true};
            height = std::max<long>(height, cells[i]->getMetrics()->rect.h);
        }
        // A row is as tall as its tallest cell plus padding above and below.
        height += 2 * pad;
        rows.push_back(row);
        heights.push_back(height);
        totalHeight += height;
    }
    long sum = 0;
    for (const Column& c : columns) sum += c.width;
    // An empty table has no gaps between columns or rows (never a negative width).
    const long columnGaps = std::max<long>((long)columns.size() - 1, 0);
    const long rowGaps = std::max<long>((long)rows.size() - 1, 0);

    // Rows go downward from below the top border: with border 1, spacing 2 and heights 30 and 40,
    // the rows sit at y -1 and -33.
    long y = -b;
    for (size_t r = 0; r < rows.size(); ++r) {
        REleHTMLRow* row = rows[r];
        row->setLocalPosition(RPos{rsat16(b), rsat16(y)});
        row->getMetrics()->rect.w = rsat16(sum + s * columnGaps);
        row->getMetrics()->rect.h = rsat16(heights[r]);
        long x = 0;
        const std::vector<REleHTMLCell*>& cells = row->getCells();
        for (size_t j = 0; j < cells.size(); ++j) {
            cells[j]->setLocalPosition(RPos{rsat16(x), 0});
            // Every column index used here exists, since measuring added a column for each cell
            // position in any row.
            cells[j]->getMetrics()->rect.w = rsat16(columns[j].width);
            cells[j]->getMetrics()->rect.h = rsat16(heights[r]);
            // Alignment must come after the cell's final width and height are set, as it works
            // from them.
            recompositCell(cells[j]);
            x += columns[j].width + s;
        }
        y -= s + heights[r];
    }
    // Emptied so the next layout starts without these rows.
    clear();
    // With columns of 98 and 128, border 1 and spacing 2, the width is 226 + 2 + 2 = 230.
    return rrect(0, 0, sum + 2 * b + s * columnGaps, totalHeight + 2 * b + s * rowGaps);
}

void RHTMLTableCache::recompositCell(REleHTMLCell* cell) {
    const RCellAlignment& c = cell->getAlignment();
    const RCellAlignment* r = cell->getRow() ? &cell->getRow()->getAlignment() : nullptr;
    // Alignment is taken from the cell, else its row, else the cache's own.
    const EAlignment h = c.hasH ? c.h : r && r->hasH ? r->h : m_rHAlign;
    const EAlignment v = c.hasV ? c.v : r && r->hasV ? r->v : m_rVAlign;
    const long cw = cell->getMetrics()->rect.w, ch = cell->getMetrics()->rect.h;
    const long w = cell->getContentRect().w, ht = cell->getContentRect().h, pad = m_rPadding;
    long dx = 0, dy = 0;
    switch (h) {
        // Example with cell width 98, content width 50 and padding 4: center shifts by 24, right
        // by 44, left by 4.
        case e_align_center: dx = (cw - w) / 2; break;
        case e_align_right: dx = cw - w - pad; break;
        case e_align_left: dx = pad; break;
    }
    switch (v) {
        // Y runs downward as negative: with cell height 38, content height 20 and padding 4,
        // bottom shifts by -14, middle by -9 and top by -4.
        case e_align_bottom: dy = ht - ch + pad; break;
        case e_align_middle: dy = (ht - ch) / 2; break;
        case e_align_top: dy = -pad; break;
    }
    travesalRecompositChildren(cell->getChildren(), dx, dy);
}

void RHTMLTableCache::travesalRecompositChildren(element_list_t* children, long dx, long dy) {
    if (!children) return;
    for (IRichElement* child : *children) {
        // Children of an element that pushes its own metrics state are positioned relative to it,
        // so only that element moves; children of other elements lie in the cell's space and are
        // shifted as well.
        if (!child->pushMetricsState() && child->getChildren()) travesalRecompositChildren(child->getChildren(), dx, dy);
        const RPos p = child->getLocalPosition();
        child->setLocalPosition(RPos{rsat16(p.x + dx), rsat16(p.y + dy)});
    }
}

NS_CC_EXT_END
