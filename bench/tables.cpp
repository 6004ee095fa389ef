// Loading a generated set of 50,000 table rows, compared with only reading
// the same files into memory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "core/util/FileUtil.h"
#include "data/GameDataMgr.h"

namespace fs = std::filesystem;

namespace {

struct TableSpec {
    const char* file;
    int rows;
    int cells;
    std::function<IBaseData*()> make;
};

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

int totalRows() {
    int n = 0;
    for (const TableSpec& t : tableSet()) n += t.rows;
    return n;
}

std::string cellText(const std::string& file, int row, int cell) {
    if (cell == 0) return file == "local/localtext.dat" || file == "global.dat" ? "KEY_" + std::to_string(row)
                                                                                 : std::to_string(row + 1);
    if (file == "role.dat" && cell > 30) return "\"attack\":" + std::to_string(cell) + ",defence:3,health:9";
    if (file == "equips.dat" && cell == 7) return "attack:10;defence:5;health:7";
    if (file == "equips.dat" && cell == 2) return "1,3,5";
    if (cell % 5 == 1) return "Name of row " + std::to_string(row);
    return std::to_string(row * 7 + cell);
}

// Removes the generated tables when the program ends.
struct RemoveAtExit {
    std::string path;
    ~RemoveAtExit() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};
RemoveAtExit g_generated;

// Writes the table set once into a temporary resource root.
const std::string& dataRoot() {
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
        files->setDefaultResourceRootPath(dir.string());
        files->setSearchPaths({""});
        CGameDataMgr::GetInst();  // the display-text hook needs the registry
        return dir.string();
    }();
    return root;
}

size_t readAll() {
    size_t bytes = 0;
    for (const TableSpec& t : tableSet()) bytes += CFileUtil::GetFileByName(("data/" + std::string(t.file)).c_str()).size();
    return bytes;
}

void loadAll() {
    for (const TableSpec& t : tableSet()) {
        std::unique_ptr<IBaseData> table(t.make());
        table->InitData(CFileUtil::GetFileByName(("data/" + std::string(t.file)).c_str()));
        benchmark::DoNotOptimize(table.get());
    }
}

void BM_ReadTableFiles(benchmark::State& state) {
    dataRoot();
    for (auto _ : state) benchmark::DoNotOptimize(readAll());
    state.SetItemsProcessed(state.iterations() * totalRows());
    state.counters["rows_per_s"] = benchmark::Counter(double(state.iterations()) * totalRows(), benchmark::Counter::kIsRate);
}

// Each iteration reads the files once, then loads them once, so both passes
// see the same machine load; the counters compare the two.
void BM_LoadTableSet(benchmark::State& state) {
    dataRoot();
    double readSeconds = 0.0;
    double loadSeconds = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(readAll());
        auto t1 = std::chrono::steady_clock::now();
        loadAll();
        auto t2 = std::chrono::steady_clock::now();
        readSeconds += std::chrono::duration<double>(t1 - t0).count();
        loadSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    double rows = double(state.iterations()) * totalRows();
    state.counters["load_rows_per_s"] = rows / loadSeconds;
    state.counters["read_rows_per_s"] = rows / readSeconds;
    state.counters["load_over_read"] = loadSeconds / readSeconds;
}

// The whole registry, as the client loads it after a purge (the other
// tables are missing and read as empty). Each purge keeps a generation,
// so only a few iterations.
void BM_RegistryReload(benchmark::State& state) {
    dataRoot();
    for (auto _ : state) {
        CGameDataMgr::purge();
        benchmark::DoNotOptimize(CGameDataMgr::GetInst());
    }
    state.SetItemsProcessed(state.iterations() * totalRows());
}

}  // namespace

BENCHMARK(BM_ReadTableFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTableSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistryReload)->Unit(benchmark::kMillisecond)->Iterations(3);
