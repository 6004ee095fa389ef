// The local server when things go wrong underneath the game rules: a
// database statement that fails and a request that throws both answer the
// server-error code and leave the stored state exactly as it was; a store
// that cannot be opened stops the start with its reason; two requests at
// once are applied one after the other.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>
#include <sqlite3.h>

#include <future>
#include <set>
#include <thread>

#include "GameWorld.h"
#include "LocalServer.h"
#include "server_kit.h"

using namespace servertest;

namespace {

int codeOf(const cs::DictPtr& reply) { return reply->getItemIntValue("code", -1); }

class ServerFailures : public ::testing::Test {
protected:
    void SetUp() override {
        kit.start();
        kit.login("alice");
        kit.clock += 400;   // the farm is ready
    }
    // Runs SQL on the server's database through a connection of the test's own.
    void sql(const std::string& text, const std::string& bound = std::string()) {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open((kit.data.path() + "/state.sqlite").c_str(), &db));
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, text.c_str(), -1, &stmt, nullptr)) << sqlite3_errmsg(db);
        if (!bound.empty()) sqlite3_bind_text(stmt, 1, bound.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(SQLITE_DONE, sqlite3_step(stmt)) << sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    ServerKit kit;
};

TEST_F(ServerFailures, AFailingStatementAnswersServerErrorAndKeepsTheStoredState) {
    const std::string before = kit.storedState();
    sql("CREATE TRIGGER refuse_saves BEFORE INSERT ON players BEGIN SELECT RAISE(ABORT, 'the disk said no'); END;");
    cs::DictPtr reply = kit.request("harvest", "farm", "{}");
    EXPECT_EQ(localserver::kCodeServerError, codeOf(reply));
    EXPECT_STREQ("the database refused the change", reply->getItemStringValue("desc"));
    EXPECT_EQ(before, kit.storedState());

    sql("DROP TRIGGER refuse_saves;");
    EXPECT_EQ(localserver::kCodeOk, codeOf(kit.request("harvest", "farm", "{}"))) << "the same request, once it can";
    EXPECT_NE(before, kit.storedState());
}

TEST_F(ServerFailures, ARequestThatThrowsAnswersServerErrorAndKeepsTheStoredState) {
    // A stored farm timer that is no number: reading it throws.
    Json::Value state;
    std::string errors;
    std::istringstream in(kit.storedState());
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &state, &errors)) << errors;
    state["farm"]["timer"] = "soon";
    sql("UPDATE players SET state = ? WHERE uid = " + std::to_string(kit.session.uidValue) + ";",
        Json::writeString(Json::StreamWriterBuilder(), state));
    const std::string before = kit.storedState();
    ASSERT_NE(std::string::npos, before.find("soon"));
    EXPECT_EQ(localserver::kCodeServerError, codeOf(kit.request("harvest", "farm", "{}")));
    EXPECT_EQ(before, kit.storedState());
    EXPECT_EQ(localserver::kCodeOk, codeOf(kit.request("get_dailytask", "task", "{}"))) << "the server goes on";
}

// Two harvests sent at the same moment: one is applied, and the other one
// sees the farm it left (not ready again), so the food grows once.
TEST_F(ServerFailures, TwoRequestsAtOnceAreAppliedOneAfterTheOther) {
    size_t linesBefore = 0;
    {
        std::lock_guard<std::mutex> lock(kit.logMutex);
        linesBefore = kit.logLines.size();
    }
    const std::string first = kit.body("harvest", "farm", "{}");
    const std::string second = kit.body("harvest", "farm", "{}");
    std::promise<void> go;
    std::shared_future<void> ready = go.get_future().share();
    auto send = [&](const std::string& body) {
        ready.wait();
        return kit.post("/game", body);
    };
    std::future<ServerKit::Answer> a = std::async(std::launch::async, send, first);
    std::future<ServerKit::Answer> b = std::async(std::launch::async, send, second);
    go.set_value();
    const ServerKit::Answer answers[] = {a.get(), b.get()};
    std::multiset<int> codes;
    long long food = 0;
    for (const ServerKit::Answer& answer : answers) {
        ASSERT_EQ(200, answer.status);
        cs::DictPtr reply = kit.decode(answer.body);
        codes.insert(codeOf(reply));
        if (codeOf(reply) == localserver::kCodeOk) food = cs::DictPtr(reply->getSubDictionary("data"))->getItemInt64Value("food", -1);
    }
    EXPECT_EQ((std::multiset<int>{localserver::kCodeOk, localserver::kCodeRefused}), codes);
    EXPECT_GT(food, 0);
    std::lock_guard<std::mutex> lock(kit.logMutex);
    EXPECT_EQ(linesBefore + 2, kit.logLines.size()) << "each harvest answered once";
}

TEST(ServerStart, AStoreThatCannotBeOpenedStopsTheStartWithItsReason) {
    struct Row {
        const char* what;
        bool folder;
        const char* reason;
    } rows[] = {
        {"a folder in the database's place", true, "cannot open the database"},
        {"a file that is no database", false, "cannot prepare the database"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        testsupport::TempDir dir;
        if (row.folder)
            dir.write("state.sqlite/inside", "x");
        else
            dir.write("state.sqlite", std::string(4096, 'x'));
        localserver::ServerOptions options;
        options.dataDir = dir.path();
        options.log = [](const std::string&) {};
        localserver::LocalServer server(options);
        std::string error;
        EXPECT_FALSE(server.start(error));
        EXPECT_NE(std::string::npos, error.find(row.reason)) << error;
        EXPECT_NE(std::string::npos, error.find(dir.path() + "/state.sqlite")) << error;
        EXPECT_LE(server.port(), 0) << "nothing listens";
    }
}

}  // namespace
