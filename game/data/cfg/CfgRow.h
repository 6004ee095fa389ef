#pragma once
// Common reading of the tab-separated configuration tables under "data/":
// the container base, the row walker and the cell reader.
#include <functional>
#include <string>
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

// One data row, read by cell position. A cell past the end of the row
// reads as empty text (so as 0 for numbers): short rows never read out of
// bounds.
class CfgRow {
public:
    explicit CfgRow(const std::vector<std::string>& cells) : m_cells(cells) {}
    size_t size() const { return m_cells.size(); }
    const std::string& str(size_t i) const;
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
    const std::vector<std::string>& m_cells;
};

// Calls fn for every data row of a table text: lines split on "\n", the
// first two lines are headers, cells split on "\t" with empty cells kept,
// rows with fewer than minCells cells skipped.
void forEachCfgRow(const std::string& text, size_t minCells,
                   const std::function<void(const CfgRow&)>& fn);

// atoi: leading blanks, sign, digits up to the first other character, 0 for
// none. Like the other table readers, a value past the int range wraps as
// atoi does, so an unsigned 32-bit id keeps its bit pattern.
int cfgAtoi(const std::string& s);
// atof semantics as a float; out-of-range values clamp to the float range
// and non-numbers ("nan", "inf") read as 0.
float cfgAtof(const std::string& s);
// Removes trailing "\n" and "\r" characters.
std::string trimLineEnd(const std::string& s);
