// The server list and verify reply, and the two blocking GETs against a
// loopback server.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include "client_scope.h"
#include "core/config/TransferTrust.h"
#include "core/json/CSJsonDictionary.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "data/user/BlockingGet.h"
#include "data/user/ServerList.h"
#include "loopback_server.h"
#include "test_support.h"
#include "tls_cert.h"
#include "user_fixture.h"

using usertest::RecordingDataSeams;

namespace {

// Tests how a login or list reply fills the global login values and a map of servers keyed by id,
// and the two blocking GETs that fetch them. The fixture seeds old global values so each test can
// tell a value that was applied from one that was emptied or kept. ListServer is a loopback HTTP
// server that answers /list and /cdkey with a canned status and body, records each raw target and
// decoded query, and can hold replies to force a timeout. The last test drives the same GETs
// through the user data, the platform table and the chosen-server getters.
class ServerListTest : public ::testing::Test {
protected:
    // Every global set here is one a reply can overwrite, empty or leave alone, so the expected
    // values below show which of the three happened.
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services());
        services.reinstall();
        CGlobalData* global = CGlobalData::GetInst();
        global->m_strBulletin = "old bulletin";
        global->m_strOpenId = "old id";
        global->m_strOpenKey = "old key";
        global->m_nWhite = 5;
        global->m_nRoll = 5;
        global->setFeedbackUrl("old feedback");
    }
    void TearDown() override {
        // The limit is set through a static call, so it is put back to 0 here to keep one test's
        // short limit out of the next.
        BlockingGet::setTimeLimitMs(0);
        client.reset();
    }
    void apply(const char* fixtureName) {
        cs::CSJsonDictionary reply;
        // A fixture that fails to parse ends this helper through the assertion and fails the test
        // before parseServerListByJson sees it.
        ASSERT_TRUE(reply.initWithDescription(testsupport::readFile(testsupport::fixture(fixtureName)).c_str()));
        list.parseServerListByJson(&reply);
    }

    // Held in an optional so it is built in SetUp and released in TearDown, while the log,
    // services and list are still alive.
    std::optional<testsupport::ClientScope> client;
    testsupport::LogCapture log;
    RecordingDataSeams services;
    CServerList list;
};

TEST_F(ServerListTest, VerifyReplyFillsTheLoginValuesAndServers) {
    apply("user/verify_reply.json");
    CGlobalData* global = CGlobalData::GetInst();
    EXPECT_EQ(global->m_strBulletin, "Maintenance tonight at 23:00");
    EXPECT_EQ(global->m_strOpenId, "open-77");
    EXPECT_EQ(global->m_strOpenKey, "key-77");
    EXPECT_EQ(global->m_nWhite, 1);
    EXPECT_EQ(global->m_nRoll, 3);
    EXPECT_EQ(global->getFeedbackUrl(), "http://127.0.0.1:1/feedback");
    EXPECT_EQ(list.giftCodeAddress(), "http://127.0.0.1:1/cdkey");
    // The recording services keep one string per call; a verify reply that carries versions makes
    // exactly one version call with them as JSON.
    ASSERT_EQ(services.calls.size(), 1u);
    EXPECT_EQ(services.calls[0], "version {\"version\":\"1.0.12\",\"base\":\"1.0.00\"}");

    const ServerMap& servers = list.GetServerMap();
    ASSERT_EQ(servers.size(), 4u);   // the text element is skipped
    EXPECT_EQ(servers.at(3).name, "Red Cliff");
    EXPECT_EQ(servers.at(3).host, "http://s3.example/login");
    EXPECT_EQ(servers.at(3).id, 3);
    EXPECT_EQ(servers.at(3).status, 1);
    EXPECT_EQ(servers.at(1).status, 0);
    EXPECT_EQ(servers.at(7).host, "");
    EXPECT_EQ(servers.at(-1).name, "No Id");   // without "id": key and id -1, status -1
    EXPECT_EQ(servers.at(-1).id, -1);
    EXPECT_EQ(servers.at(-1).status, -1);
    // The non-object element is reported once by its index and adds no server.
    EXPECT_EQ(log.count("element 3 is not an object"), 1u);
}

TEST_F(ServerListTest, ALaterListAddsServersAndKeepsKnownOnes) {
    apply("user/verify_reply.json");
    apply("user/server_list.json");
    CGlobalData* global = CGlobalData::GetInst();
    EXPECT_EQ(global->m_strOpenId, "open-78");
    EXPECT_EQ(global->m_strBulletin, "");   // absent: emptied
    EXPECT_EQ(global->m_strOpenKey, "");
    EXPECT_EQ(global->m_nWhite, 0);
    EXPECT_EQ(global->getFeedbackUrl(), "http://127.0.0.1:1/feedback");   // absent: kept
    EXPECT_EQ(list.giftCodeAddress(), "http://127.0.0.1:1/cdkey2");
    // The later list carries no versions, so the count stays at the one call from the verify
    // reply.
    EXPECT_EQ(services.calls.size(), 1u);   // no version this time

    const ServerMap& servers = list.GetServerMap();
    EXPECT_EQ(servers.size(), 5u);
    // A server id already in the map keeps its first entry; only new ids are added.
    EXPECT_EQ(servers.at(3).host, "http://s3.example/login");   // the first entry stays
    EXPECT_EQ(servers.at(3).name, "Red Cliff");
    EXPECT_EQ(servers.at(9).name, "Xuchang");
}

TEST_F(ServerListTest, NullOrBrokenRepliesChangeNothing) {
    list.parseServerListByJson(nullptr);
    EXPECT_FALSE(list.parseServerListData("<html>busy</html>"));
    EXPECT_FALSE(list.parseServerListData(""));
    cs::CSJsonDictionary notAList;
    notAList.initWithDescription("{\"server_list\": {\"id\": 4}}");
    // An object in place of the server list adds no servers, yet the rest of the reply is still
    // applied, which is why the open id below is emptied.
    list.parseServerListByJson(&notAList);

    EXPECT_TRUE(list.GetServerMap().empty());
    EXPECT_EQ(CGlobalData::GetInst()->getFeedbackUrl(), "old feedback");
    EXPECT_EQ(CGlobalData::GetInst()->m_strOpenId, "");   // the object reply was applied
}

// --- the blocking GETs -------------------------------------------------------------

// Answers /list and /cdkey from canned replies and records the queries.
class ListServer {
public:
    ListServer() {
        // The query and raw target are recorded before any hold, so a request that later times out
        // is still visible to the test.
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_queries.push_back(req.params);
            m_targets.push_back(req.target);
            // The predicate form waits out spurious wakeups and returns at once if release() came
            // first.
            if (m_hold) m_release.wait(lock, [this] { return !m_hold; });
            res.status = m_status;
            res.set_content(m_body, "application/json");
        };
        m_server.server().Get("/list", handle);
        m_server.server().Get("/cdkey", handle);
        m_server.start();
    }
    // A handler held on m_release returns only after release(), so any held request is let go
    // before the server stops.
    ~ListServer() {
        release();
        m_server.stop();
    }
    void answer(int status, const std::string& body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_status = status;
        m_body = body;
    }
    // Replies wait until release().
    void hold() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hold = true;
    }
    // The flag is cleared under the lock and the waiters are woken after it is dropped.
    void release() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_hold = false;
        }
        m_release.notify_all();
    }
    std::string url(const char* path) const { return m_server.url(path); }
    std::vector<httplib::Params> queries() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_queries;
    }
    std::vector<std::string> targets() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_targets;
    }

private:
    testsupport::LoopbackServer m_server;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_hold = false;
    int m_status = 200;
    std::string m_body = "{}";
    std::vector<httplib::Params> m_queries;
    std::vector<std::string> m_targets;
};

std::string param(const httplib::Params& params, const char* name) {
    auto it = params.find(name);
    return it == params.end() ? "<none>" : it->second;
}

TEST_F(ServerListTest, ServerListGetAppliesA200JsonReplyOnly) {
    ListServer server;
    server.answer(200, testsupport::readFile(testsupport::fixture("user/server_list.json")));
    ASSERT_TRUE(list.fetch(server.url("/list"), "li bai&co/1"));
    EXPECT_EQ(list.GetServerMap().size(), 2u);
    ASSERT_EQ(server.targets().size(), 1u);
    // The raw target shows the escaping: a space becomes "+", "&" becomes %26 and "/" becomes %2F,
    // and the server decodes them back to the name.
    EXPECT_EQ(server.targets()[0], "/list?name=li+bai%26co%2F1");
    EXPECT_EQ(param(server.queries()[0], "name"), "li bai&co/1");

    // Each of these must fail and apply nothing: a non-200 status even with a good list, a 200
    // that is not JSON or is empty, and a good list of over 3 MiB (3u << 20 is 3145728 bytes)
    // against the 2097152-byte limit.
    struct Case {
        int status;
        std::string body;
    } failures[] = {
        {500, "{\"server_list\":[{\"id\":20,\"name\":\"x\"}],\"bulletin\":\"b\"}"},
        {404, "{}"},
        {200, "<html>gateway</html>"},
        {200, ""},
        // A good list that passes 2 MB is cut off like a dropped connection.
        {200, "{\"server_list\":[{\"id\":20,\"name\":\"x\"}],\"bulletin\":\"" + std::string(3u << 20, 'b') + "\"}"},
    };
    for (const Case& c : failures) {
        server.answer(c.status, c.body);
        EXPECT_FALSE(list.fetch(server.url("/list"), "li")) << c.status << " " << c.body.substr(0, 60);
    }
    // Only the oversized reply hits the size limit, so its message is logged once.
    EXPECT_EQ(log.count("failed: reply larger than 2097152 bytes; transfer ended"), 1u);
    EXPECT_EQ(list.GetServerMap().size(), 2u);
    // The globals still hold what the one good reply set before the failures.
    EXPECT_EQ(CGlobalData::GetInst()->m_strOpenId, "open-78");   // nothing of the failures applied
    EXPECT_EQ(CGlobalData::GetInst()->m_strBulletin, "");
}

TEST_F(ServerListTest, GiftCodeGetEscapesTheCodeAndSendsTheUid) {
    ListServer server;
    cs::CSJsonDictionary reply;
    // A reply with only a cdkey key sets the gift-code address to the loopback /cdkey.
    reply.initWithDescription(("{\"cdkey\":\"" + server.url("/cdkey") + "\"}").c_str());
    list.parseServerListByJson(&reply);

    server.answer(200, "{\"code\":0,\"award\":[[\"user\",\"gold\",100]]}");
    // The space, "+", "&" and "=" in the code are all escaped, so "&uid=9" stays part of the code
    // and cannot add a second uid; the server decodes the code back and reads the real uid
    // 1234567.
    EXPECT_EQ(list.exchangeGiftCode("AB C+1&uid=9", 1234567), "{\"code\":0,\"award\":[[\"user\",\"gold\",100]]}");
    ASSERT_EQ(server.queries().size(), 1u);
    EXPECT_EQ(server.targets()[0], "/cdkey?cdkey=AB+C%2B1%26uid%3D9&uid=1234567");
    EXPECT_EQ(param(server.queries()[0], "cdkey"), "AB C+1&uid=9");
    EXPECT_EQ(param(server.queries()[0], "uid"), "1234567");

    // A non-200 status gives an empty string even when the body is JSON.
    server.answer(503, "{\"code\":0}");
    EXPECT_EQ(list.exchangeGiftCode("X", 1), "");
    server.answer(200, "code used");   // the scripts read the body, JSON or not
    EXPECT_EQ(list.exchangeGiftCode("X", 1), "code used");
}

TEST_F(ServerListTest, GetsGiveUpAtTheTimeLimit) {
    ListServer server;
    server.hold();
    BlockingGet::setTimeLimitMs(150);
    EXPECT_FALSE(list.fetch(server.url("/list"), "secretname"));
    // The held handler is let go before the checks so the server thread can answer and finish.
    server.release();
    EXPECT_TRUE(list.GetServerMap().empty());
    EXPECT_TRUE(log.contains("failed: Timeout"));
    EXPECT_FALSE(log.contains("secretname"));   // the query stays out of the log
}

TEST_F(ServerListTest, NothingListeningIsAFailure) {
    std::string out = "stale";
    testsupport::RefusingPort refusing;
    // The output starts as "stale" to show that a failed fetch empties it.
    EXPECT_FALSE(BlockingGet::fetch(refusing.url() + "/list", out));
    EXPECT_EQ(out, "");
}

TEST_F(ServerListTest, TlsPeerIsVerified) {
    testsupport::TempDir dir;
    const std::string cert = dir.path() + "/cert.pem", key = dir.path() + "/key.pem";
    // The self-signed pair makes a certificate no default authority knows.
    ASSERT_TRUE(testsupport::writeSelfSignedPair(cert, key));
    testsupport::LoopbackServer server(cert, key);
    server.server().Get("/list", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"server_list\":[{\"id\":5,\"name\":\"Sealed\"}]}", "application/json");
    });
    server.start();

    EXPECT_FALSE(list.fetch(server.url("/list"), "li"));   // unknown authority
    EXPECT_TRUE(list.GetServerMap().empty());
    // Setting the variable alone changes nothing; InstallTransferTrust reads it at start-up, and
    // only after that call is the certificate trusted.
    setenv("CLIENT_CA_FILE", cert.c_str(), 1);
    EXPECT_FALSE(list.fetch(server.url("/list"), "li")) << "trusted only once the start-up installs it";
    InstallTransferTrust();
    EXPECT_TRUE(list.fetch(server.url("/list"), "li"));
    EXPECT_EQ(list.GetServerMap().at(5).name, "Sealed");
}

}  // namespace

namespace {

// The user data's own GETs: the server-list address of platform 2, the
// stored account name and the user id of the login.
class UserServerListTest : public usertest::UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // Set after the base SetUp so this test runs with a limit of 0.
        BlockingGet::setTimeLimitMs(0);
    }
    testsupport::TempDir resources;
};

TEST_F(UserServerListTest, AccountListGiftCodeAndTheChosenServer) {
    ListServer server;
    // Two header lines, then tab-separated rows; only the row with id 2 names the loopback /list,
    // so a request there shows that platform 2's row was used.
    resources.write("data/local/serverlistplatform.dat",
                    "h1\nh2\n1\thttp://content\thttp://content/res\tx\n2\t" + server.url("/list") +
                        "\thttp://content/res2\tx\n");
    // The client scope let the tables go: they are first read below, from this root.
    cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(resources.path());
    auto* settings = cocos2d::CCUserDefault::sharedUserDefault();
    // The stored account name is sent as the name query, escaped as the target below shows.
    settings->setStringForKey("userID", "zhao yun");
    // One reply carries both the gift-code address and the servers, so this single GET also sets
    // up the later gift-code requests.
    server.answer(200, "{\"cdkey\":\"" + server.url("/cdkey") +
                           "\",\"server_list\":[{\"id\":41,\"name\":\"Wei\",\"host\":\"http://wei\",\"status\":1}]}");

    CUserdata* user = CUserdata::GetInst();
    ASSERT_TRUE(user->GetServerList());
    EXPECT_EQ(server.targets()[0], "/list?name=zhao+yun");
    EXPECT_EQ(user->GetServerMap().at(41).host, "http://wei");

    // The chosen server by the "serverID" setting.
    settings->setIntegerForKey("serverID", 41);
    EXPECT_EQ(PlayerCore::getServerName(), "Wei");
    EXPECT_EQ(PlayerCore::getServerUrl(), "http://wei");
    EXPECT_EQ(PlayerCore::getServerStatus(), 1);
    // Ids not in the map (0, a negative id, and 40 next to 41) give an empty name and URL and
    // status 0, not the -1 of a keyless entry.
    for (int id : {0, -3, 40}) {
        settings->setIntegerForKey("serverID", id);
        EXPECT_EQ(PlayerCore::getServerName(), "") << id;
        EXPECT_EQ(PlayerCore::getServerUrl(), "") << id;
        EXPECT_EQ(PlayerCore::getServerStatus(), 0) << id;
    }

    // The gift code carries the user id of the login data.
    std::unique_ptr<cs::CSJsonDictionary> reply(dict("{\"data\": {\"_id\": 9001}}"));
    // The login data's "_id" of 9001 becomes the uid sent with the gift code.
    user->ParseJsonUserData(reply.get());
    server.answer(200, "{\"code\":3}");
    EXPECT_EQ(user->getExchangeCDKey("GIFT 1"), "{\"code\":3}");
    EXPECT_EQ(server.targets().back(), "/cdkey?cdkey=GIFT+1&uid=9001");

    // A 500 fails both GETs: the list fetch returns false and the gift code returns an empty
    // string.
    server.answer(500, "{}");
    EXPECT_FALSE(user->GetServerList());
    EXPECT_EQ(user->getExchangeCDKey("GIFT 1"), "");
}

}  // namespace
