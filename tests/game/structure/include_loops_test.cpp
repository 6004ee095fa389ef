// No two files of game/ reach each other through their #include lines,
// directly or through others. A header and its source count as one file
// (the class), so "a.cpp includes b.h, b.cpp includes a.h" is a loop too.
// The lower file gets what it needs passed in (a callback, a delegate
// declared in its own header, a value) instead of including its owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// File path (relative to the source root) -> its text.
typedef std::map<std::string, std::string> Sources;
// Unit (path without extension) -> units it includes.
typedef std::map<std::string, std::set<std::string>> Graph;

std::string unitOf(const std::string& path) { return fs::path(path).replace_extension().generic_string(); }

// The quoted name of an #include line; "" for any other line.
std::string includedName(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return "";
    const size_t end = line.find('"', i + 1);
    return end == std::string::npos ? "" : line.substr(i + 1, end - i - 1);
}

// Quoted includes are looked up under game/ (how the game's files name
// each other), then beside the including file; includes of files outside
// game/ are not edges.
Graph includeGraph(const Sources& sources) {
    Graph graph;
    for (const auto& [path, text] : sources) {
        const std::string unit = unitOf(path);
        graph[unit];
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const std::string name = includedName(line);
            if (name.empty()) continue;
            for (const std::string& candidate :
                 {"game/" + name, (fs::path(path).parent_path() / name).lexically_normal().generic_string()}) {
                if (!sources.count(candidate)) continue;
                if (unitOf(candidate) != unit) graph[unit].insert(unitOf(candidate));
                break;
            }
        }
    }
    return graph;
}

// The strongly connected groups of more than one unit (Tarjan), each sorted.
std::vector<std::vector<std::string>> loops(const Graph& graph) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> found;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : graph.at(v)) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.push_back(w);
        } while (w != v);
        if (group.size() > 1) {
            std::sort(group.begin(), group.end());
            found.push_back(group);
        }
    };
    for (const auto& entry : graph)
        if (!index.count(entry.first)) visit(entry.first);
    return found;
}

std::string describe(const Graph& graph, const std::vector<std::string>& group) {
    std::string out;
    const std::set<std::string> members(group.begin(), group.end());
    for (const std::string& unit : group) {
        out += "  " + unit + " ->";
        for (const std::string& to : graph.at(unit))
            if (members.count(to)) out += " " + to;
        out += "\n";
    }
    return out;
}

Sources gameSources() {
    const fs::path root(CLIENT_SOURCE_DIR);
    Sources sources;
    for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        sources[fs::relative(entry.path(), root).generic_string()] = text.str();
    }
    return sources;
}

}  // namespace

TEST(IncludeLoopsTest, FindsLoopsThroughHeadersAndSources) {
    struct Case {
        const char* what;
        Sources sources;
        std::vector<std::vector<std::string>> expected;
    };
    const std::vector<Case> cases = {
        {"a manager and its panel through their sources",
         {{"game/x/Mgr.h", ""},
          {"game/x/Mgr.cpp", "#include \"x/Mgr.h\"\n#include \"x/Panel.h\"\n"},
          {"game/x/Panel.h", ""},
          {"game/x/Panel.cpp", "#include \"x/Panel.h\"\n  #  include \"x/Mgr.h\"\n"}},
         {{"game/x/Mgr", "game/x/Panel"}}},
        {"three files in a ring, one include beside the file",
         {{"game/x/A.h", "#include \"B.h\"\n"},
          {"game/x/B.cpp", "#include \"y/C.h\"\n"},
          {"game/x/B.h", ""},
          {"game/y/C.h", "#include \"x/A.h\"\n"},
          {"game/y/D.h", "#include \"x/A.h\"\n"}},
         {{"game/x/A", "game/x/B", "game/y/C"}}},
        {"a callback handed down: no loop; commented and outside includes are no edges",
         {{"game/x/Mgr.cpp", "#include \"x/Panel.h\"\n#include <x/Mgr.h>\n"},
          {"game/x/Mgr.h", ""},
          {"game/x/Panel.h", "#include <functional>\n// #include \"x/Mgr.h\"\n#include \"CCNode.h\"\n"}},
         {}},
    };
    for (const Case& c : cases) EXPECT_EQ(loops(includeGraph(c.sources)), c.expected) << c.what;
}

TEST(IncludeLoopsTest, NoFilesOfTheGameReachEachOtherInALoop) {
    const Sources sources = gameSources();
    ASSERT_GT(sources.size(), 100u) << "the game's sources are not under " << CLIENT_SOURCE_DIR;
    const Graph graph = includeGraph(sources);
    for (const std::vector<std::string>& group : loops(graph))
        ADD_FAILURE() << "these files include each other in a loop:\n" << describe(graph, group);
}
