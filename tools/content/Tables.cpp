/*
 * Loads tab-separated tables into a header row plus data rows and looks up cells by column name.
 * readTable splits each kept line with splitTabs. column scans the header in order, and get pairs
 * it with a bounds check on the row.
 */
#include "Tables.h"

#include <cstdio>
#include <fstream>

namespace content {
namespace {

// n tabs give n + 1 cells, so "a\t\tb" yields "a", "", "b", and an empty line yields a single
// empty cell.
Row splitTabs(const std::string& line) {
    Row row;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        row.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    row.push_back(line.substr(start));
    return row;
}

}  // namespace

int Table::column(const std::string& name) const {
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return int(i);
    return -1;
}

std::string Table::get(const Row& row, const std::string& name) const {
    const int at = column(name);
    return at >= 0 && size_t(at) < row.size() ? row[size_t(at)] : std::string();
}

Table readTable(const std::string& path, int headerRows) {
    Table table;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fprintf(stderr, "contentgen: table %s cannot be read\n", path.c_str());
        return table;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (n++ == 0) {
            table.header = splitTabs(line);
            continue;
        }
        // n counts every line read, empty ones included. With headerRows 2 the second line is
        // skipped and data starts at the third.
        if (n <= headerRows || line.empty()) continue;
        table.rows.push_back(splitTabs(line));
    }
    return table;
}

}  // namespace content
