#pragma once
// Reading of the battle tables: whole tab-separated files cut into rows of
// cells, with the number conversions the tables share. Main thread only.

#include <string>
#include <vector>

namespace battletable {

typedef std::vector<std::string> Cells;

// The rows of a table file found through the search paths: the header lines
// are skipped and every line whose cell count is not cellCount is dropped.
// A missing file or one with no line after its headers gives no rows.
std::vector<Cells> ReadRows(const char* path, size_t headerLines, size_t cellCount);

// atoi of the cell: a cell that does not start with a number reads as 0.
int ToInt(const std::string& cell);
// atof of the cell as a float; values beyond the float range are clamped
// and a "nan" text reads as 0, so no table value is infinite or NaN.
float ToFloat(const std::string& cell);

}  // namespace battletable
