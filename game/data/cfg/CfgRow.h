#pragma once
// The one reader of the game's tab-separated tables: the registry's
// configuration tables under "data/", the battle tables and the companion
// table. Lines are cut at "\n" and cells at "\t", empty pieces kept, with
// no quoting; the kinds of table differ only in the TableRules below. Also
// the container base of the registry's tables and the cell conversions.
// Stateless; main thread only, like every table.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Base of every table container. Containers own their records; a record
// stays at the same address for as long as its container lives.
class IBaseData {
public:
    // Fills the container from the whole file text.
    virtual void InitData(std::string text) = 0;
    virtual int GetMaxId() { return 0; }
    virtual int GetMinId() { return 0; }
    virtual ~IBaseData() = default;
};

// Which lines of a table text are rows.
struct TableRules {
    // Lines before the first row; they are never read.
    size_t headerLines = 2;
    // A line with fewer cells is skipped (a blank line has one cell).
    size_t minCells = 2;
    // When not 0, a line with any other number of cells is skipped.
    size_t exactCells = 0;

    // The registry's tables: two header lines; a line needs at least
    // minCells cells, and a row shorter than its table reads its missing
    // cells as empty.
    static TableRules AtLeast(size_t minCells);
    // Fixed-width tables (battle, companion): a row has exactly cells cells,
    // so every cell a reader asks for is there.
    static TableRules Exactly(size_t headerLines, size_t cells);
};

// One row, read by cell position. A cell past the end of the row reads as
// empty text (so as 0 for numbers): short rows never read out of bounds.
// The cells are views into the text being read: copy what you keep.
class CfgRow {
public:
    CfgRow() = default;
    // A row over cells the caller keeps alive.
    explicit CfgRow(const std::vector<std::string>& cells);
    // Replaces the cells by those of one line (cut at "\t").
    void assign(std::string_view line);
    size_t size() const { return m_cells.size(); }
    std::string_view str(size_t i) const { return i < m_cells.size() ? m_cells[i] : std::string_view(); }
    int toInt(size_t i) const;
    float toFloat(size_t i) const;
    // A text shown to the player: the cell itself.
    std::string text(size_t i) const;
    // Quality code of a quality word (-1 for an unknown word).
    int quality(size_t i) const;
    // The cell with "\n" and "\r" removed from its end.
    std::string endTrimmed(size_t i) const;
    // The cell up to its first "\r".
    std::string cutAtCR(size_t i) const;

private:
    std::vector<std::string_view> m_cells;
};

// Calls fn for every row of a table text, in file order. The row passed to
// fn is only valid during the call.
void forEachTableRow(std::string_view text, const TableRules& rules, const std::function<void(const CfgRow&)>& fn);

// atoi, for a cell that need not end in a NUL: leading blanks, sign,
// digits up to the first other character, 0 for none. As the C library's,
// the long result is narrowed to int, so a value past the int range wraps
// and an unsigned 32-bit id keeps its bit pattern.
int cfgAtoi(std::string_view s);
// atof (strtod), for a cell that need not end in a NUL.
double cfgAtod(std::string_view s);
// cfgAtod as a float that is always finite: numbers beyond the float range
// clamp to it, and the words "nan" and "inf" read as 0, like any other
// non-number.
float cfgAtof(std::string_view s);
// Removes trailing "\n" and "\r" characters.
std::string trimLineEnd(std::string_view s);
