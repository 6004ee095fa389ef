#include "data/cfg/CfgRow.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/util/StringUtil.h"
#include "data/cfg/Quality.h"

namespace {
const std::string kEmpty;
}

const std::string& CfgRow::str(size_t i) const { return i < m_cells.size() ? m_cells[i] : kEmpty; }

int CfgRow::toInt(size_t i) const { return cfgAtoi(str(i)); }

float CfgRow::toFloat(size_t i) const { return cfgAtof(str(i)); }

// A display text is the cell itself. The rows do not ask GK_TOOLS for it:
// its registry check would call back into the registry that is reading them.
std::string CfgRow::text(size_t i) const { return str(i); }

int CfgRow::quality(size_t i) const { return QualityOfWord(str(i)); }

std::string CfgRow::endTrimmed(size_t i) const { return trimLineEnd(str(i)); }

std::string CfgRow::cutAtCR(size_t i) const {
    const std::string& s = str(i);
    return s.substr(0, s.find('\r'));
}

void forEachCfgRow(const std::string& text, size_t minCells,
                   const std::function<void(const CfgRow&)>& fn) {
    std::vector<std::string> lines = CStringUtil::split(text, "\n");
    for (size_t n = 2; n < lines.size(); ++n) {
        std::vector<std::string> cells = CStringUtil::split(lines[n], "\t");
        if (cells.size() < minCells) continue;
        fn(CfgRow(cells));
    }
}

int cfgAtoi(const std::string& s) { return std::atoi(s.c_str()); }

float cfgAtof(const std::string& s) {
    double v = std::strtod(s.c_str(), nullptr);
    if (!std::isfinite(v)) return 0.0f;
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

std::string trimLineEnd(const std::string& s) {
    size_t end = s.size();
    while (end > 0 && (s[end - 1] == '\n' || s[end - 1] == '\r')) --end;
    return s.substr(0, end);
}
