#include "data/cfg/CfgRow.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/util/StringUtil.h"
#include "data/cfg/Quality.h"

TableRules TableRules::AtLeast(size_t minCells) {
    TableRules rules;
    rules.minCells = minCells;
    return rules;
}

TableRules TableRules::Exactly(size_t headerLines, size_t cells) {
    TableRules rules;
    rules.headerLines = headerLines;
    rules.minCells = cells;
    rules.exactCells = cells;
    return rules;
}

CfgRow::CfgRow(const std::vector<std::string>& cells) : m_cells(cells.begin(), cells.end()) {}

void CfgRow::assign(std::string_view line) { CStringUtil::splitViews(line, "\t", m_cells); }

int CfgRow::toInt(size_t i) const { return cfgAtoi(str(i)); }

float CfgRow::toFloat(size_t i) const { return cfgAtof(str(i)); }

// A display text is the cell itself. The rows do not ask GK_TOOLS for it:
// its registry check would call back into the registry that is reading them.
std::string CfgRow::text(size_t i) const { return std::string(str(i)); }

int CfgRow::quality(size_t i) const { return QualityOfWord(str(i)); }

std::string CfgRow::endTrimmed(size_t i) const { return trimLineEnd(str(i)); }

std::string CfgRow::cutAtCR(size_t i) const {
    std::string_view s = str(i);
    return std::string(s.substr(0, s.find('\r')));
}

// Walks the lines in place: no copy of the text, and one cell list reused
// for every line.
void forEachTableRow(std::string_view text, const TableRules& rules, const std::function<void(const CfgRow&)>& fn) {
    CfgRow row;
    size_t line = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        if (line++ >= rules.headerLines) {
            row.assign(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            const bool fits = rules.exactCells ? row.size() == rules.exactCells : row.size() >= rules.minCells;
            if (fits) fn(row);
        }
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

namespace {

// isspace of the C locale, which the tables are read in.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// strtol's rules spelt out on a bounded text: a value past the long range
// saturates as strtol's does, then the long is narrowed as atoi narrows it.
int cfgAtoi(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
    unsigned long magnitude = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        const unsigned long digit = static_cast<unsigned long>(s[i] - '0');
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    const unsigned long bits = negative ? 0ul - magnitude : magnitude;
    return static_cast<int>(static_cast<unsigned int>(bits));
}

double cfgAtod(std::string_view s) {
    if (s.empty()) return 0.0;
    char buffer[64];
    if (s.size() < sizeof buffer) {
        std::memcpy(buffer, s.data(), s.size());
        buffer[s.size()] = '\0';
        return std::strtod(buffer, nullptr);
    }
    return std::strtod(std::string(s).c_str(), nullptr);
}

float cfgAtof(std::string_view s) {
    const double v = cfgAtod(s);
    if (std::isnan(v)) return 0.0f;
    if (std::isinf(v)) {
        // strtod answers infinity for the word and for a number too large
        // for a double; only the number clamps.
        size_t i = 0;
        while (i < s.size() && (isBlank(s[i]) || s[i] == '+' || s[i] == '-')) ++i;
        if (i < s.size() && (s[i] == 'i' || s[i] == 'I')) return 0.0f;
    }
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

std::string trimLineEnd(std::string_view s) {
    size_t end = s.size();
    while (end > 0 && (s[end - 1] == '\n' || s[end - 1] == '\r')) --end;
    return std::string(s.substr(0, end));
}
