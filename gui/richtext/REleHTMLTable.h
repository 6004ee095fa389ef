// Simple tables: "table" holding "tr" rows holding "td" cells, each cell a
// text block of its own. Column widths come from the first row's cells
// (explicit widths first-come, the rest shared equally) and grow to fit
// content; rows are as tall as their tallest cell. The table draws its
// background, frame and rules, the cells their fills or pictures.
#pragma once

#include "RCache.h"
#include "REleBase.h"
#include "REleDrawables.h"

NS_CC_EXT_BEGIN

class REleHTMLTable;
class REleHTMLRow;
class REleHTMLCell;

// A row's or cell's "align" and "valign"; each counts only when its word
// is known.
struct RCellAlignment {
    bool hasH = false;
    EAlignment h = e_align_left;
    bool hasV = false;
    EAlignment v = e_align_bottom;
    void parse(attrs_t& attrs);
};

// Collects a table's rows; flushing measures columns and rows and places
// rows and cells.
class RHTMLTableCache : public RCacheBase {
public:
    RRect flush(IRichCompositor* compositor) override;
    void setTable(REleHTMLTable* table) { m_rTable = table; }
    // Aligns the cell's content inside its cell (cell, else row, else left
    // and bottom), keeping the cellpadding from its edges.
    void recompositCell(REleHTMLCell* cell);
    static void travesalRecompositChildren(element_list_t* children, long dx, long dy);

private:
    REleHTMLTable* m_rTable = nullptr;
};

class REleHTMLTable : public REleHTMLNode {
public:
    REleHTMLTable();
    bool pushMetricsState() override { return true; }
    bool isCachedComposit() override { return true; }
    bool isNewlineBefore() override { return true; }
    bool isNewlineFollow() override { return true; }
    void addChildren(IRichElement* child) override;
    void addChildRun(IRichElement* const* children, size_t count) override {
        for (size_t i = 0; i < count; ++i) addChildren(children[i]);
    }
    void onCachedCompositBegin(ICompositCache* cache, RPos& pen) override;
    void onCachedCompositEnd(ICompositCache* cache, RPos& pen) override;

    short getZoneWidth() const { return m_rZoneWidth; }
    short getBorder() const { return m_rBorder; }
    const std::vector<REleHTMLRow*>& getRows() const { return m_rRows; }
    RHTMLTableCache* getTableCache() { return &m_rTableCache; }
    // A filled band from (x1, y1) to (x2, y2) in the colour, added to the
    // rich node at z-order 0.
    void drawThicknessLine(const RRichCanvas& canvas, long x1, long y1, long x2, long y2, uint32_t color);
    static CCDrawNode* createTicknessLineNode(const RRichCanvas& canvas, long x1, long y1, long x2, long y2,
                                              uint32_t color);

protected:
    bool onParseAttributes(IRichParser* parser, attrs_t& attrs) override;
    void onCompositStatePushed(IRichCompositor* compositor) override;
    void onCompositChildrenEnd(IRichCompositor* compositor) override;
    bool onCompositFinish(IRichCompositor* compositor) override;
    void onRenderPrev(const RRichCanvas& canvas) override;

private:
    RHTMLTableCache m_rTableCache;
    std::vector<REleHTMLRow*> m_rRows;
    ROptSize m_rWidth;
    short m_rBorder = 0;
    uint32_t m_rBorderColor = 0xFF422A08;
    int m_rFrame = 0;
    int m_rRules = 0;
    bool m_bHasAlignment = false;
    EAlignment m_rAlignment = e_align_left;
    EAlignment m_rSavedLineAlignment = e_align_left;
    short m_rZoneWidth = 0;
};

class REleHTMLRow : public REleHTMLNode {
public:
    bool pushMetricsState() override { return true; }
    bool isCachedComposit() override { return true; }
    void addChildren(IRichElement* child) override;
    void addChildRun(IRichElement* const* children, size_t count) override {
        for (size_t i = 0; i < count; ++i) addChildren(children[i]);
    }

    void setTable(REleHTMLTable* table) { m_rTable = table; }
    REleHTMLTable* getTable() { return m_rTable; }
    const std::vector<REleHTMLCell*>& getCells() const { return m_rCells; }
    // The width a cell of the column gets (and takes from the row's free
    // width): its own width, else an equal share of what is left.
    short getCellWidth(int column, const ROptSize& width);
    const RCellAlignment& getAlignment() const { return m_rAlignment; }

protected:
    bool onParseAttributes(IRichParser* parser, attrs_t& attrs) override;
    void onCompositStatePushed(IRichCompositor* compositor) override;
    bool onCompositFinish(IRichCompositor*) override { return true; }

private:
    REleHTMLTable* m_rTable = nullptr;
    std::vector<REleHTMLCell*> m_rCells;
    RCellAlignment m_rAlignment;
    short m_rFreeWidth = 0;
};

class REleHTMLCell : public REleHTMLNode {
public:
    ~REleHTMLCell() override;
    bool pushMetricsState() override { return true; }

    void setRow(REleHTMLRow* row, int column) {
        m_rRow = row;
        m_rColumn = column;
    }
    REleHTMLRow* getRow() { return m_rRow; }
    int getColumnIndex() const { return m_rColumn; }
    const ROptSize& getWidth() const { return m_rWidth; }
    const RRect& getContentRect() const { return m_rContentRect; }
    const RCellAlignment& getAlignment() const { return m_rAlignment; }
    RAtlasHelper* getBackground() { return m_pBackground; }

protected:
    bool onParseAttributes(IRichParser* parser, attrs_t& attrs) override;
    void onCompositStatePushed(IRichCompositor* compositor) override;
    void onCompositChildrenEnd(IRichCompositor* compositor) override;
    void onRenderPrev(const RRichCanvas& canvas) override;

private:
    REleHTMLRow* m_rRow = nullptr;
    RLineCache m_rLineCache;
    RCellAlignment m_rAlignment;
    int m_rColumn = 0;
    ROptSize m_rWidth;
    ROptSize m_rHeight;
    RRect m_rContentRect;
    RAtlasHelper* m_pBackground = nullptr;
};

NS_CC_EXT_END
