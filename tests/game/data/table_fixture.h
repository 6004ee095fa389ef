// Writes configuration tables from cell vectors into a temporary resource
// root and loads the registry from it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "client_scope.h"
#include "data/GameDataMgr.h"
#include "data/GirlDb.h"
#include "test_support.h"

namespace tables {

using Row = std::vector<std::string>;

// n cells, cell i holding the number 100 + i, so a field read from the
// wrong cell shows at once.
inline Row numbered(size_t n) {
    Row r;
    for (size_t i = 0; i < n; ++i) r.push_back(std::to_string(100 + i));
    return r;
}

// Two header lines, then one line per row; cells joined by tabs.
inline std::string tableText(const std::vector<Row>& rows, const std::string& eol = "\n",
                             bool finalEol = true) {
    std::string text = "header one" + eol + "header two";
    for (const Row& row : rows) {
        text += eol;
        for (size_t i = 0; i < row.size(); ++i) text += (i ? "\t" : "") + row[i];
    }
    if (finalEol) text += eol;
    return text;
}

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services{});
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(dir.path());
        files->setSearchPaths({""});
    }
    void TearDown() override { client.reset(); }
    // Writes data/<name>.
    void write(const std::string& name, const std::vector<Row>& rows) { dir.write("data/" + name, tableText(rows)); }
    void writeText(const std::string& name, const std::string& text) { dir.write("data/" + name, text); }
    CGameDataMgr* load() { return CGameDataMgr::GetInst(); }

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir dir;
    testsupport::LogCapture log;  // missing tables log one line each
};

}  // namespace tables
