// Loading a generated set of 50,000 table rows, compared with a plain
// loader that builds the same records (the peer: getline over the text,
// cells as string_views of the line, numbers by from_chars), alternating.
// Reading the files is outside both. Run it pinned to two cores, as CI
// runs: taskset -c 0,1 bench_tables [--rounds N]
#include <benchmark/benchmark.h>

#include <charconv>
#include <string_view>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Alternate.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "core/util/FileUtil.h"
#include "data/GameDataMgr.h"
#include "data/cfg/Quality.h"

namespace fs = std::filesystem;

namespace {

// One generated table: its path under data/, how many rows and tab-separated cells to write, and a
// factory for the game's container. The caller owns the returned object; loadAll wraps it in a
// unique_ptr.
struct TableSpec {
    const char* file;
    int rows;
    int cells;
    std::function<IBaseData*()> make;
};

// Built once on first use. The order is a contract: readTexts returns texts in this order, and
// peer::loadAll and peerBuildsTheSameRecords index them by position 0 to 7.
const std::vector<TableSpec>& tableSet() {
    static const std::vector<TableSpec> specs = {
        {"role.dat", 5000, 55, [] { return new SroleCfgContainer(); }},
        {"monsters.dat", 5000, 22, [] { return new SmonsterCfgContainer(); }},
        {"equips.dat", 10000, 21, [] { return new SequipsCfgContainer(); }},
        {"material.dat", 5000, 16, [] { return new SmaterialCfgContainer(); }},
        {"local/localtext.dat", 10000, 2, [] { return new SlocaltextDataContainer(); }},
        {"global.dat", 5000, 3, [] { return new SglobalCfgContainer(); }},
        {"skill.dat", 5000, 8, [] { return new SskillCfgContainer(); }},
        {"level.dat", 5000, 9, [] { return new SlevelCfgContainer(); }},
    };
    return specs;
}

// The row counts add up to 5000 + 5000 + 10000 + 5000 + 10000 + 5000 + 5000 + 5000 = 50000, which
// is used in the comparison's label.
int totalRows() {
    int n = 0;
    for (const TableSpec& t : tableSet()) n += t.rows;
    return n;
}

std::string cellText(const std::string& file, int row, int cell) {
    // Cell 0 is the key. The text and global tables get "KEY_<row>". The others get row + 1, so
    // ids start at 1 and the role loader, which drops id 0, keeps every row.
    if (cell == 0) return file == "local/localtext.dat" || file == "global.dat" ? "KEY_" + std::to_string(row)
                                                                                 : std::to_string(row + 1);
    // Role cells 31 to 54 become quoted-key stat lists, equips cell 7 a semicolon list and cell 2
    // a comma list of kinds. These tests run before the cell % 5 == 1 name rule, so role cell 31
    // is a stat list. Any other cell is a number: row 2, cell 3 gives "17".
    if (file == "role.dat" && cell > 30) return "\"attack\":" + std::to_string(cell) + ",defence:3,health:9";
    if (file == "equips.dat" && cell == 7) return "attack:10;defence:5;health:7";
    if (file == "equips.dat" && cell == 2) return "1,3,5";
    if (cell % 5 == 1) return "Name of row " + std::to_string(row);
    return std::to_string(row * 7 + cell);
}

// Removes the generated tables when the program ends.
struct RemoveAtExit {
    std::string path;
    // Runs during static destruction. It removes nothing unless dataRoot set a path, and the
    // error_code overload keeps a failed removal from throwing.
    ~RemoveAtExit() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};
RemoveAtExit g_generated;

// Writes the table set once into a temporary resource root.
const std::string& dataRoot() {
    // The static initialiser runs on the first call only, so the files are written once per
    // process. The pid in the directory name keeps concurrent runs apart.
    static const std::string root = [] {
        fs::path dir = fs::temp_directory_path() / ("tables-bench-" + std::to_string(::getpid()));
        g_generated.path = dir.string();
        for (const TableSpec& t : tableSet()) {
            fs::path p = dir / "data" / t.file;
            fs::create_directories(p.parent_path());
            std::ofstream out(p, std::ios::binary);
            out << "header\nheader\n";
            for (int r = 0; r < t.rows; ++r) {
                for (int c = 0; c < t.cells; ++c) out << (c ? "\t" : "") << cellText(t.file, r, c);
                out << "\n";
            }
        }
        cocos2d::CCLogSetQuiet(true);
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        // The resource root points at the generated directory, so
        // CFileUtil::GetFileByName("data/...") finds these files. main calls dataRoot() before
        // anything reads them.
        files->setDefaultResourceRootPath(dir.string());
        files->setSearchPaths({""});
        CGameDataMgr::GetInst();  // the display-text hook needs the registry
        return dir.string();
    }();
    return root;
}

// Returns only the byte total, so main can time reading the files on their own.
size_t readAll() {
    size_t bytes = 0;
    for (const TableSpec& t : tableSet()) bytes += CFileUtil::GetFileByName(("data/" + std::string(t.file)).c_str()).size();
    return bytes;
}

std::vector<std::string> readTexts() {
    std::vector<std::string> texts;
    for (const TableSpec& t : tableSet()) texts.push_back(CFileUtil::GetFileByName(("data/" + std::string(t.file)).c_str()));
    return texts;
}

// The game's loaders, each given its file text (moved in, as the registry
// hands over its copy).
void loadAll(std::vector<std::string> texts) {
    // Each container is created, loaded and destroyed inside one iteration, so its destruction is
    // part of the game side's timing. DoNotOptimize keeps the work from being dropped. The texts
    // arrive by value and are moved into InitData.
    for (size_t i = 0; i < tableSet().size(); ++i) {
        std::unique_ptr<IBaseData> table(tableSet()[i].make());
        table->InitData(std::move(texts[i]));
        benchmark::DoNotOptimize(table.get());
    }
}

// ---- the peer: getline over the text, each line split into string_views
// of its cells, numbers read with from_chars, the same records in the same
// list-and-map shapes ------------------------------------------------------

namespace peer {

using Cells = std::vector<std::string_view>;

template <class Fn>
void eachRow(const std::string& text, Fn fn) {
    // The stream copies the text. getline strips '\n' but keeps a '\r', which some loaders remove
    // from their last cell. The views in cells point into line, so they are valid only during fn.
    std::istringstream in(text);
    std::string line;
    Cells cells;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n < 2) continue;
        cells.clear();
        const std::string_view view(line);
        for (size_t start = 0;;) {
            size_t tab = view.find('\t', start);
            // Adjacent tabs give empty cells, so cell positions match the file's columns. npos
            // takes the rest of the line.
            cells.push_back(view.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        // A blank line splits into one empty cell and is skipped, like any row with fewer than two
        // cells.
        if (cells.size() >= 2) fn(cells);
    }
}

// A cell past the end reads as empty, so short rows give empty strings and zeros instead of
// failing.
std::string str(const Cells& c, size_t i) { return i < c.size() ? std::string(c[i]) : std::string(); }
std::string_view view(const Cells& c, size_t i) { return i < c.size() ? c[i] : std::string_view(); }
// Leading blanks and a plus sign are skipped as atoi does; text after the
// digits is ignored; no digits read as 0.
int num(const Cells& c, size_t i) {
    std::string_view v = view(c, i);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    int out = 0;
    // from_chars does not accept a leading '+', so it is stripped above. On failure or
    // out-of-range input it leaves out at 0, and it stops at the first non-digit: "17abc" gives
    // 17.
    std::from_chars(v.data(), v.data() + v.size(), out);
    return out;
}
float real(const Cells& c, size_t i) {
    std::string_view v = view(c, i);
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    double out = 0;
    // No '+' is skipped here, and unparsable text stays 0.0 before narrowing to float.
    std::from_chars(v.data(), v.data() + v.size(), out);
    return static_cast<float>(out);
}

StatMap roleStats(std::string cell) {
    // The cell is taken by value so its quotes can be erased: "\"attack\":31,defence:3,health:9"
    // becomes attack 31, defence 3, health 9. Pieces without a colon are ignored.
    cell.erase(std::remove(cell.begin(), cell.end(), '"'), cell.end());
    StatMap stats;
    for (size_t start = 0;;) {
        size_t comma = cell.find(',', start);
        std::string piece = cell.substr(start, comma == std::string::npos ? comma : comma - start);
        size_t colon = piece.find(':');
        if (colon != std::string::npos) stats.emplace(piece.substr(0, colon), std::atoi(piece.c_str() + colon + 1));
        if (comma == std::string::npos) return stats;
        start = comma + 1;
    }
}

std::map<std::string, int> equipStats(const std::string& cell) {
    std::map<std::string, int> stats;
    for (size_t start = 0;;) {
        size_t semi = cell.find(';', start);
        std::string piece = cell.substr(start, semi == std::string::npos ? semi : semi - start);
        size_t colon = piece.find(':');
        // operator[] makes a repeated key keep its last value. "attack:10;defence:5;health:7"
        // gives three entries, and quotes are not removed here.
        if (colon != std::string::npos) stats[piece.substr(0, colon)] = std::atoi(piece.c_str() + colon + 1);
        if (semi == std::string::npos) return stats;
        start = semi + 1;
    }
}

template <class T, class Key>
struct Table {
    // A deque keeps element addresses stable on emplace_back, so the pointers in list and map stay
    // valid as rows are added. A vector would invalidate them on reallocation. list keeps file
    // order for the comparison against the game's m_list.
    std::deque<T> store;
    std::vector<T*> list;
    std::map<Key, T*> map;
    T& add() {
        store.emplace_back();
        list.push_back(&store.back());
        return store.back();
    }
};

// One table per file, in tableSet() order. The settings and skills loaders fill only list, never
// map.
struct Tables {
    Table<SroleCfg, int> roles;
    Table<SmonsterCfg, int> monsters;
    Table<SequipsCfg, int> equips;
    Table<SmaterialCfg, int> materials;
    Table<SlocaltextData, std::string> texts;
    Table<SglobalCfg, int> settings;
    Table<SskillCfg, int> skills;
    Table<SlevelCfg, int> levels;
};

void roles(const std::string& text, Table<SroleCfg, int>& t) {
    eachRow(text, [&t](const Cells& c) {
        // The check comes before add(), so a row whose id reads 0, or is not a number, leaves no
        // record at all.
        if (num(c, 0) == 0) return;
        SroleCfg& r = t.add();
        r.id = num(c, 0);
        r.name = str(c, 1);
        r.quality = QualityOfWord(str(c, 2));
        r.soldierType = num(c, 3);
        r.cell4 = num(c, 4);
        r.baseHealth = num(c, 5);
        r.healthGrowth = num(c, 6);
        r.baseAttack = num(c, 7);
        r.attackGrowth = num(c, 8);
        r.baseDefence = num(c, 9);
        r.defenceGrowth = num(c, 10);
        r.baseMDefence = num(c, 11);
        r.mdefenceGrowth = num(c, 12);
        r.block = num(c, 13);
        r.fortitude = num(c, 14);
        r.hit = num(c, 15);
        r.unblock = num(c, 16);
        r.critDamage = num(c, 17);
        r.miss = num(c, 18);
        r.attackTrainFactor = num(c, 19);
        r.defenceTrainFactor = num(c, 20);
        r.healthTrainFactor = num(c, 21);
        r.image = str(c, 22);
        for (int k = 0; k < 6; ++k) r.cells23to28[k] = num(c, 23 + k);
        r.god = num(c, 29);
        r.godRes = str(c, 30);
        // advanceStats 1 to 14 come from cells 31 to 44, and strengthStats 1 to 10 from cells 45
        // to 54.
        for (int n = 1; n <= 14; ++n) r.advanceStats[n] = roleStats(str(c, 30 + n));
        for (int n = 1; n <= 10; ++n) r.strengthStats[n] = roleStats(str(c, 44 + n));
        // With a repeated id, map points at the last row, while list keeps every row.
        t.map[r.id] = &r;
    });
}

void monsters(const std::string& text, Table<SmonsterCfg, int>& t) {
    eachRow(text, [&t](const Cells& c) {
        SmonsterCfg& r = t.add();
        r.id = num(c, 0);
        r.name = str(c, 1);
        r.level = num(c, 2);
        r.soldierType = num(c, 3);
        r.soldierLevel = num(c, 4);
        r.skillLevel = num(c, 5);
        for (int k = 0; k < 12; ++k) r.cells6to17[k] = num(c, 6 + k);
        r.image = str(c, 18);
        r.god = num(c, 19);
        r.godRes = str(c, 20);
        std::string word = str(c, 21);
        // The last cell may end with the '\r' of a CRLF line, and it is cut before the quality
        // lookup. Because of cr > 0, a cell that is only "\r" keeps it.
        size_t cr = word.find('\r');
        if (cr != std::string::npos && cr > 0) word.erase(cr);
        r.quality = QualityOfWord(word);
        t.map[r.id] = &r;
    });
}

void equips(const std::string& text, Table<SequipsCfg, int>& t) {
    eachRow(text, [&t](const Cells& c) {
        SequipsCfg& r = t.add();
        r.id = num(c, 0);
        r.name = str(c, 1);
        std::istringstream kinds(str(c, 2));
        // "1,3,5" sets soldierTypes[0], [2] and [4] to 1. Kinds outside 1 to 5 are ignored.
        for (std::string kind; std::getline(kinds, kind, ',');) {
            int k = std::atoi(kind.c_str());
            if (k >= 1 && k <= 5) r.soldierTypes[k - 1] = 1;
        }
        r.reqLevel = num(c, 3);
        r.level = num(c, 4);
        r.slot = str(c, 5);
        r.cell6 = num(c, 6);
        r.stats = equipStats(str(c, 7));
        r.extraFactor = real(c, 8);
        r.cell9 = num(c, 9);
        // Read as a float and truncated, so "7.9" gives 7.
        r.cell10 = static_cast<int>(real(c, 10));
        for (int k = 0; k < 3; ++k) r.cells11to13[k] = num(c, 11 + k);
        r.gemSlots = num(c, 14);
        r.cell15 = num(c, 15);
        r.cell16 = num(c, 16);
        r.cell17 = str(c, 17);
        r.image = str(c, 18);
        r.cell19 = str(c, 19);
        r.sortKey = num(c, 20);
        t.map[r.id] = &r;
    });
}

void materials(const std::string& text, Table<SmaterialCfg, int>& t) {
    eachRow(text, [&t](const Cells& c) {
        SmaterialCfg& r = t.add();
        r.id = num(c, 0);
        r.name = str(c, 1);
        r.cell2 = str(c, 2);
        r.qualityWord = str(c, 3);
        r.sellPrice = num(c, 4);
        r.cell5 = num(c, 5);
        r.image = str(c, 6);
        r.desc = str(c, 7);
        r.canUse = num(c, 8);
        r.canSell = num(c, 9);
        r.showInBag = num(c, 10);
        // find returns npos when there is no '\r', and substr then keeps the whole cell.
        r.kind = str(c, 11).substr(0, str(c, 11).find('\r'));
        r.useEffect = real(c, 12);
        r.mergeNum = num(c, 13);
        r.cell14 = num(c, 14);
        r.cell15 = num(c, 15);
        t.map[r.id] = &r;
    });
}

void texts(const std::string& text, Table<SlocaltextData, std::string>& t) {
    eachRow(text, [&t](const Cells& c) {
        SlocaltextData& r = t.add();
        r.key = str(c, 0);
        r.text = str(c, 1);
        while (!r.text.empty() && (r.text.back() == '\n' || r.text.back() == '\r')) r.text.pop_back();
        t.map[r.key] = &r;
    });
}

void settings(const std::string& text, Table<SglobalCfg, int>& t) {
    eachRow(text, [&t](const Cells& c) {
        SglobalCfg& r = t.add();
        r.id = str(c, 0);
        r.name = str(c, 1);
        size_t begin = r.name.find_first_not_of(' ');
        // Spaces are trimmed at both ends: "  a b " becomes "a b". An all-space name is left
        // unchanged because find_first_not_of returns npos.
        if (begin != std::string::npos) r.name = r.name.substr(begin, r.name.find_last_not_of(' ') - begin + 1);
        r.value = str(c, 2);
    });
}

void skills(const std::string& text, Table<SskillCfg, int>& t) {
    eachRow(text, [&t](const Cells& c) {
        SskillCfg& r = t.add();
        r.soldierType = num(c, 0);
        r.skillLevel = num(c, 1);
        r.openLevel = num(c, 2);
        r.cell3 = num(c, 3);
        r.cell4 = str(c, 4);
        r.name = str(c, 5);
        r.cell6 = str(c, 6);
        r.screenEffect = num(c, 7);
    });
}

void levels(const std::string& text, Table<SlevelCfg, int>& t) {
    eachRow(text, [&t](const Cells& c) {
        SlevelCfg& r = t.add();
        r.level = num(c, 0);
        r.exp = num(c, 1);
        r.maxFighters = num(c, 2);
        r.foodCap = num(c, 3);
        r.foodPerHour = num(c, 4);
        r.cell5 = num(c, 5);
        r.cell6 = num(c, 6);
        r.goldFactor = real(c, 7);
        r.roleSeats = num(c, 8);
        // Levels are keyed by the level cell, not by an id.
        t.map[r.level] = &r;
    });
}

// In tableSet() order.
void loadAll(const std::vector<std::string>& text, Tables& t) {
    // Indexes the texts by position, so the vector must follow tableSet() order.
    roles(text[0], t.roles);
    monsters(text[1], t.monsters);
    equips(text[2], t.equips);
    materials(text[3], t.materials);
    texts(text[4], t.texts);
    settings(text[5], t.settings);
    skills(text[6], t.skills);
    levels(text[7], t.levels);
}

}  // namespace peer

// The peer's records must be the game's, or the comparison means nothing:
// checked field by field once before timing.
template <class T, class Container, class Same>
bool sameRows(const char* file, const std::vector<T*>& mine, const Container& game, Same same) {
    // Compares in list order against the game's m_list. Equal sizes are required, and two empty
    // tables fail, so a loader that read nothing cannot pass. The loop stops at the first
    // mismatch.
    const auto& theirs = game.m_list;
    bool ok = mine.size() == theirs.size() && mine.size() > 0;
    for (size_t i = 0; ok && i < mine.size(); ++i) ok = same(*mine[i], *theirs[i]);
    if (!ok) std::fprintf(stderr, "peer and game records differ in %s\n", file);
    return ok;
}

bool peerBuildsTheSameRecords() {
    // Both sides load from the same texts, which are read again here, outside any timing.
    std::vector<std::string> text = readTexts();
    peer::Tables p;
    peer::loadAll(text, p);
    SroleCfgContainer roles;
    roles.InitData(text[0]);
    SmonsterCfgContainer monsters;
    monsters.InitData(text[1]);
    SequipsCfgContainer equips;
    equips.InitData(text[2]);
    SmaterialCfgContainer materials;
    materials.InitData(text[3]);
    SlocaltextDataContainer texts;
    texts.InitData(text[4]);
    SglobalCfgContainer settings;
    settings.InitData(text[5]);
    SskillCfgContainer skills;
    skills.InitData(text[6]);
    SlevelCfgContainer levels;
    levels.InitData(text[7]);
    // Each table is checked on a chosen subset of fields rather than every member.
    bool ok = sameRows("role.dat", p.roles.list, roles, [](const SroleCfg& a, const SroleCfg& b) {
        return a.id == b.id && a.name == b.name && a.quality == b.quality && a.baseAttack == b.baseAttack &&
               a.healthTrainFactor == b.healthTrainFactor && a.image == b.image && a.cells23to28[5] == b.cells23to28[5] &&
               a.god == b.god && a.godRes == b.godRes && a.advanceStats == b.advanceStats &&
               a.strengthStats == b.strengthStats;
    });
    ok &= sameRows("monsters.dat", p.monsters.list, monsters, [](const SmonsterCfg& a, const SmonsterCfg& b) {
        return a.id == b.id && a.name == b.name && a.cells6to17[11] == b.cells6to17[11] && a.image == b.image &&
               a.godRes == b.godRes && a.quality == b.quality;
    });
    ok &= sameRows("equips.dat", p.equips.list, equips, [](const SequipsCfg& a, const SequipsCfg& b) {
        return a.id == b.id && std::equal(a.soldierTypes, a.soldierTypes + 5, b.soldierTypes) && a.slot == b.slot &&
               a.stats == b.stats && a.extraFactor == b.extraFactor && a.cell10 == b.cell10 && a.cell19 == b.cell19 &&
               a.sortKey == b.sortKey;
    });
    ok &= sameRows("material.dat", p.materials.list, materials, [](const SmaterialCfg& a, const SmaterialCfg& b) {
        return a.id == b.id && a.name == b.name && a.desc == b.desc && a.kind == b.kind && a.useEffect == b.useEffect &&
               a.cell15 == b.cell15;
    });
    // Local text is compared through the maps, not in list order: the sizes must match and each
    // key's text must be equal.
    ok &= p.texts.map.size() == texts.m_map.size();
    // count is tested before at, so a key the game lacks fails the check instead of throwing.
    for (const auto& entry : p.texts.map) ok &= texts.m_map.count(entry.first) && texts.m_map.at(entry.first)->text == entry.second->text;
    ok &= sameRows("global.dat", p.settings.list, settings, [](const SglobalCfg& a, const SglobalCfg& b) {
        return a.id == b.id && a.name == b.name && a.value == b.value;
    });
    ok &= sameRows("skill.dat", p.skills.list, skills, [](const SskillCfg& a, const SskillCfg& b) {
        return a.soldierType == b.soldierType && a.name == b.name && a.cell6 == b.cell6 && a.screenEffect == b.screenEffect;
    });
    ok &= sameRows("level.dat", p.levels.list, levels, [](const SlevelCfg& a, const SlevelCfg& b) {
        return a.level == b.level && a.goldFactor == b.goldFactor && a.roleSeats == b.roleSeats;
    });
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons run("tables", argc, argv);
    dataRoot();
    // Exits with status 1 before any timing if the records differ. Only the header has been
    // printed by then.
    if (!peerBuildsTheSameRecords()) return 1;
    const std::vector<std::string> texts = readTexts();
    // Milliseconds per load of the whole set; the copy of the texts (the
    // game's loaders take theirs over) is outside the timing.
    auto timed = [&texts](std::function<void(std::vector<std::string>)> load) {
        // Each sample averages 3 loads. The copy is made before the clock starts and moved into
        // load, so only the load and whatever it frees are timed. The result is 1e3 * total / 3
        // ms.
        return [&texts, load] {
            double total = 0;
            const int loads = 3;
            for (int i = 0; i < loads; ++i) {
                std::vector<std::string> copy = texts;
                const auto t0 = std::chrono::steady_clock::now();
                load(std::move(copy));
                total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
            return 1e3 * total / loads;
        };
    };
    // Lower is used because the figures are milliseconds per load.
    run.compare(std::to_string(totalRows()) + " table rows, game loaders vs string_view reader", "ms/load", bench::Lower,
                timed([](std::vector<std::string> t) { loadAll(std::move(t)); }),
                timed([](std::vector<std::string> t) {
                    peer::Tables tables;
                    peer::loadAll(t, tables);
                    benchmark::DoNotOptimize(&tables);
                }));
    char line[128];
    std::snprintf(line, sizeof line, "reading the files alone: %.2f ms (not in either figure)",
                  1e3 * bench::secondsPerCall([] { benchmark::DoNotOptimize(readAll()); }, 5));
    run.note(line);
    return run.finish();
}
