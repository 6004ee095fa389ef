#include "data/battle/BattleTableFile.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/util/FileUtil.h"
#include "core/util/StringUtil.h"

namespace battletable {

std::vector<Cells> ReadRows(const char* path, size_t headerLines, size_t cellCount) {
    std::vector<Cells> rows;
    std::string text = CFileUtil::GetFileByName(path);
    std::vector<std::string> lines = CStringUtil::split(text, "\n");
    if (lines.size() < headerLines + 1) return rows;
    for (size_t i = headerLines; i < lines.size(); ++i) {
        Cells cells = CStringUtil::split(lines[i], "\t");
        if (cells.size() == cellCount) rows.push_back(std::move(cells));
    }
    return rows;
}

// As the C library's atoi: the long result narrowed to int (values beyond
// 32 bits wrap, so "2147483648" is bit 31 as a signed value).
int ToInt(const std::string& cell) { return static_cast<int>(std::strtol(cell.c_str(), nullptr, 10)); }

float ToFloat(const std::string& cell) {
    double value = std::atof(cell.c_str());
    if (std::isnan(value)) return 0.0f;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

}  // namespace battletable
