// Reads the configuration tables the content follows (tab-separated text
// under resources/data, the first row naming the columns, then one more
// header row). One thread.
#pragma once

#include <string>
#include <vector>

namespace content {

using Row = std::vector<std::string>;

struct Table {
    Row header;             // the column names of the first row
    std::vector<Row> rows;  // the rows after the header rows
    // The index of a named column; -1 when the table has none.
    int column(const std::string& name) const;
    // The cell of a named column ("" when the column or the cell is missing).
    std::string get(const Row& row, const std::string& name) const;
};

// An unreadable file gives an empty table and a line on stderr. Carriage
// returns at line ends are dropped; empty lines are skipped.
Table readTable(const std::string& path, int headerRows = 2);

}  // namespace content
