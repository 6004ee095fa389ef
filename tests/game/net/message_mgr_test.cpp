// The game-server request layer against a loopback game server.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AppExit.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCHttpClient.h"
#include "CCScheduler.h"
#include "NetworkDetector.h"
#include "RecordingSeams.h"
#include "client_scope.h"
#include "core/codec/Base64.h"
#include "core/json/CSJsonDictionary.h"
#include "DeviceClock.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "loopback_server.h"
#include "net/MessageMgr.h"
#include "script_stubs.h"
#include "test_support.h"

USING_NS_CC;
using cocos2d::extension::CCHttpClient;
namespace stubs = testsupport::scriptstubs;

namespace {

const double kBound = 20.0;   // generous: the worker is asked, never timed
// A server time no reply carries: the clock holds it until a reply sets one.
const int kNoServerTime = 1;

// Canned replies in order; "$ACT" and "$MOD" in a reply become the request's own.
class GameServer {
public:
    struct Seen {
        std::string method, path, body;
        httplib::Params params;
    };

    GameServer() {
        // One handler serves all three routes. It stores each request under the lock before
        // answering, then takes the next canned reply, or 200 with {"code":0} once the queue is
        // empty.
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen.push_back({req.method, req.path, req.body, req.params});
            std::pair<int, std::string> reply{200, "{\"code\":0}"};
            if (!m_replies.empty()) {
                reply = m_replies.front();
                m_replies.pop_front();
            }
            // A reply of {"act":"$ACT"} to a request with act=poll goes out as {"act":"poll"}. A
            // request without that parameter puts empty text in its place.
            replace(reply.second, "$ACT", req.get_param_value("act"));
            replace(reply.second, "$MOD", req.get_param_value("mod"));
            res.status = reply.first;
            res.set_content(reply.second, "application/json");
        };
        m_server.server().Post("/game", handle);
        m_server.server().Get("/game", handle);
        m_server.server().Get("/feedback", handle);
        // Started only after every route is set, so no request meets an unrouted path.
        m_server.start();
    }
    void reply(const std::string& body, int status = 200) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_replies.push_back({status, body});
    }
    // Returns a copy under the lock, since the server thread keeps appending while the test reads.
    std::vector<Seen> seen() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }
    std::string url(const char* path = "/game") const { return m_server.url(path); }

private:
    // The search resumes after the inserted text, so a replacement that itself contains the
    // pattern is not replaced again.
    static void replace(std::string& text, const std::string& what, const std::string& with) {
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
            text.replace(at, what.size(), with);
    }
    testsupport::LoopbackServer m_server;
    std::mutex m_mutex;
    std::vector<Seen> m_seen;
    std::deque<std::pair<int, std::string>> m_replies;
};

// A CCObject so the manager can call it through a selector. Each reply is flattened to its code
// (-1 when absent), the manager's net-error verdict and the printed dictionary.
class Requester : public CCObject {
public:
    struct Got {
        int code;
        bool netError;
        std::string text;
    };
    std::vector<Got> got;
    void onReply(cs::CSJsonDictionary* reply) {
        got.push_back({reply->getItemIntValue("code", -1), CMessageMgr::IsNetError(reply), reply->getDescription()});
    }
};

// Builds the form the manager reads in a "resp" field: zlib compression, then Base64.
// compressBound sizes the buffer for the worst case and compress writes back the real size, so the
// tail is cut before encoding.
std::string packed(const std::string& json) {
    uLongf size = compressBound(json.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(json.data()), json.size());
    out.resize(size);
    return base64_encode(reinterpret_cast<const unsigned char*>(out.data()), out.size());
}

class MessageMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The client scope comes first and goes first in TearDown, so no transfer is still running
        // when the requesters and the manager are released.
        client.emplace(testsupport::ClientScope::Services{});
        CCFileUtils::setCachesDirectory(settings.path());   // stored settings land in the test's own folder
        scripts.emplace();
        // Made after the script scope because its handlers need the registered Lua engine.
        // TearDown removes it before that scope for the same reason.
        fake.emplace();
        // The session's login values and the device time every request carries.
        CGlobalData* global = CGlobalData::GetInst();
        global->m_nUid = 1001;
        global->m_strOpenId = "open id+1";
        global->m_strAuthKey = "k&y";
        global->m_uAuthTime = 1700000000123ull;
        global->m_nServerId = 12;
        global->setFeedbackUrl("");
        // Every request's stime, 1700000000, comes from this device clock.
        cocos2d::DeviceClock::set(0.0, 1700000000.0);
        // Wi-Fi lets the network check pass; tests that want no network force kNone themselves.
        NetworkDetector::forceType(NetworkDetector::kWifi);
        clearServerTimes();
        stubs::clear();
        // A fresh manager with the network check and spinner on. SharedManagerIsMadeOnceAndPurged
        // shows it is not the shared one.
        mgr = CMessageMgr::GetNewInst(true);
        requester = new Requester();
        other = new Requester();
    }
    void TearDown() override {
        // The transfers end before the requesters they answer go.
        client.reset();
        mgr->release();
        requester->release();
        other->release();
        fake.reset();
        scripts.reset();
    }

    // With no requester given, replies go to the fixture's own.
    void post(const std::string& act = "occupy", const std::string& mod = "mine", const std::string& args = "{}",
              Requester* who = nullptr) {
        mgr->RequestPost(server.url().c_str(), act, mod, args, who ? who : requester,
                         msgcallback_selector(Requester::onReply));
    }
    // Waits for the worker, then runs the main-thread dispatch.
    void pump(size_t count = 1) {
        // The worker is waited on, not timed. A failed ASSERT here ends only pump, not the test
        // that called it.
        ASSERT_TRUE(CCHttpClient::getInstance()->waitForResponses(count, kBound));
        // Callbacks run here on the test thread, so no reply reaches a requester before pump.
        CCHttpClient::getInstance()->dispatchResponses();
    }
    // Two frames of the scheduler: a new timer's first tick only starts its clock.
    void step() {
        for (int frame = 0; frame < 2; ++frame) CCDirector::sharedDirector()->getScheduler()->update(1.f / 46);
    }

    // The server time a reply applied, none while the clock still holds the mark.
    static void clearServerTimes() { CUserdata::GetInst()->setServerTime(kNoServerTime); }
    static std::vector<long long> serverTimes() {
        // Either the mark or the last server time a reply applied, held as an int.
        const int now = CUserdata::GetInst()->getServerTime();
        return now == kNoServerTime ? std::vector<long long>{} : std::vector<long long>{now};
    }
    // The scripts' error prompts shown, as (code, description).
    static std::vector<std::pair<int, std::string>> serverErrors() {
        std::vector<std::pair<int, std::string>> errors;
        // Argument 0 is the code as text. A nil description becomes "(null)", the form the rows
        // below expect.
        for (const testsupport::ScriptCall& call : stubs::callsTo("ErrorMsgPromptAPI"))
            errors.push_back({std::atoi(call.args.at(0).c_str()), call.args.at(1) == "nil" ? "(null)" : call.args.at(1)});
        return errors;
    }

    // Optional members let SetUp and TearDown fix the order in which these are made and destroyed.
    // server is a plain member, so it is made before SetUp and destroyed after TearDown.
    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir settings;
    testsupport::LogCapture log;
    std::optional<testsupport::ScriptStubScope> scripts;
    std::optional<RecordingSeams> fake;
    GameServer server;
    CMessageMgr* mgr = nullptr;
    Requester* requester = nullptr;
    Requester* other = nullptr;
};

// --- the form body --------------------------------------------------------------

TEST_F(MessageMgrTest, BodyAndSignatureForKnownLoginValuesAndTime) {
    // The signature depends on the login values set in SetUp and the time given. The same inputs
    // give the same text, and a different CLIENT_REQUEST_SECRET gives another.
    EXPECT_EQ(mgr->generateSignature(1700000000), "978d7965fa");
    const std::string args = "{\"id\": 3,\n\"pos\": 2}";
    post("occupy", "mine", args);
    pump();

    ASSERT_EQ(server.seen().size(), 1u);
    const GameServer::Seen seen = server.seen()[0];
    EXPECT_EQ(seen.method, "POST");
    // The fields go in this order and are form-encoded: a space becomes +, a plus %2B, & %26, a
    // newline %0A. seq is 1 for the first foreground post, and sig matches the value checked above
    // for the same time.
    EXPECT_EQ(seen.body,
              "seq=1&uid=1001&openid=open+id%2B1&act=occupy&auth_key=k%26y&auth_time=1700000000123&mod=mine"
              "&args=%7B%22id%22%3A+3%2C%0A%22pos%22%3A+2%7D&sig=978d7965fa&stime=1700000000");
    // The server reads back exactly what was meant.
    EXPECT_EQ(seen.params.find("args")->second, args);
    EXPECT_EQ(seen.params.find("openid")->second, "open id+1");

    // Unset again at once, so the changed secret cannot reach later tests.
    setenv("CLIENT_REQUEST_SECRET", "other", 1);
    EXPECT_EQ(mgr->generateSignature(1700000000), "a424acddef");
    unsetenv("CLIENT_REQUEST_SECRET");
}

TEST_F(MessageMgrTest, LongArgumentsAreSentWhole) {
    // 5000 x characters inside the JSON must arrive unchanged, not cut.
    const std::string args = "{\"text\":\"" + std::string(5000, 'x') + "\"}";
    post("say", "chat", args);
    pump();
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(server.seen()[0].params.find("args")->second, args);
    EXPECT_EQ(server.seen()[0].params.find("stime")->second, "1700000000");
}

TEST_F(MessageMgrTest, SequenceAndConnectLimitChangeForForegroundPostsOnly) {
    // Set to 30 so that the later drop to 10 shows which request changed it.
    CCHttpClient::getInstance()->setTimeoutForConnect(30);
    mgr->RequestPostBackground(server.url().c_str(), "poll", "city", "{}", other,
                               msgcallback_selector(Requester::onReply));
    pump();
    mgr->RequestGet(server.url().c_str(), requester, msgcallback_selector(Requester::onReply));
    pump();
    // The background post and the GET have left both the connect limit and the sequence alone.
    EXPECT_EQ(CCHttpClient::getInstance()->getTimeoutForConnect(), 30);
    post();
    pump();
    EXPECT_EQ(CCHttpClient::getInstance()->getTimeoutForConnect(), 10);
    post();
    pump();

    std::vector<GameServer::Seen> seen = server.seen();
    ASSERT_EQ(seen.size(), 4u);
    // A background post carries seq 1 without moving the counter, so the first foreground post
    // also sends 1.
    EXPECT_EQ(seen[0].params.find("seq")->second, "1");   // background
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_TRUE(seen[1].body.empty());
    EXPECT_EQ(seen[2].params.find("seq")->second, "1");
    EXPECT_EQ(seen[3].params.find("seq")->second, "2");
    EXPECT_EQ(mgr->getSequence(), 2);
}

// --- dropped calls ------------------------------------------------------------------

TEST_F(MessageMgrTest, BusyManagerDropsTheCallAndTellsItsRequesterNextFrame) {
    post();
    post("occupy", "mine", "{}", other);   // dropped: the first is open
    EXPECT_TRUE(other->got.empty());       // never from inside its own call
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_TRUE(fake->toasts.empty());

    pump();
    // The dropped call's answer comes from the scheduler, so other hears it only after step.
    step();
    ASSERT_EQ(requester->got.size(), 1u);
    EXPECT_EQ(requester->got[0].code, 0);
    ASSERT_EQ(other->got.size(), 1u);
    EXPECT_TRUE(other->got[0].netError);
    EXPECT_EQ(server.seen().size(), 1u);
    // The dropped call started no spinner of its own.
    EXPECT_EQ(fake->loadingStarts, 1);
    EXPECT_EQ(fake->loadingStops, 1);

    post("next", "mine");   // idle again: goes through
    pump();
    EXPECT_EQ(server.seen().size(), 2u);
    EXPECT_EQ(requester->got.size(), 2u);
}

TEST_F(MessageMgrTest, BusyManagerDropsAGetAndTellsItsRequesterNextFrame) {
    post();
    // Dropped the same way as a second post while the first post is open.
    mgr->RequestGet(server.url().c_str(), other, msgcallback_selector(Requester::onReply));
    EXPECT_TRUE(other->got.empty());
    pump();
    step();
    ASSERT_EQ(other->got.size(), 1u);
    EXPECT_TRUE(other->got[0].netError);
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(server.seen()[0].method, "POST") << "the GET never left";
    EXPECT_EQ(requester->got.size(), 1u);
    EXPECT_TRUE(fake->boxes.empty());
    // The drop leaves the manager idle once the open post is answered.
    EXPECT_TRUE(mgr->isIdle());
}

TEST_F(MessageMgrTest, NoNetworkShowsTheToastAndDropsTheCall) {
    // With no network, each call shows a toast at once and starts neither a transfer nor a
    // spinner.
    NetworkDetector::forceType(NetworkDetector::kNone);
    post();
    // RequestPost2 takes a script handler id in place of a target and selector; label 41
    // identifies its calls.
    mgr->RequestPost2(server.url().c_str(), "get", "bag", "{}", fake->handler(41));
    // One toast per dropped call; the first is checked for its text and colour.
    ASSERT_EQ(fake->toasts.size(), 2u);
    EXPECT_EQ(fake->toasts[0], "E_STR_NET_ABNORMAL|230,45,40");
    EXPECT_EQ(fake->loadingStarts, 0);
    EXPECT_TRUE(mgr->isIdle());

    // As with a busy drop, both requesters hear of it on the next frame, each with a net error.
    step();
    ASSERT_EQ(requester->got.size(), 1u);
    EXPECT_TRUE(requester->got[0].netError);
    ASSERT_EQ(fake->scriptCalls.size(), 1u);
    EXPECT_EQ(fake->scriptCalls[0].handler, 41);
    EXPECT_NE(fake->scriptCalls[0].text.find("\"net_error\" : 1"), std::string::npos);
    // Released right after its one call.
    EXPECT_EQ(fake->released(), std::vector<int>{41});
    EXPECT_TRUE(fake->boxes.empty());   // the toast was the one message
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(MessageMgrTest, ManagerWithoutFeedbackSkipsNetworkCheckAndSpinner) {
    // Built without feedback: with no network forced below, the request is still sent and
    // answered, with no toast and no spinner.
    CMessageMgr* quiet = CMessageMgr::GetNewInst(false);
    NetworkDetector::forceType(NetworkDetector::kNone);
    quiet->RequestPost(server.url().c_str(), "get", "replay", "{}", requester,
                       msgcallback_selector(Requester::onReply));
    pump();
    EXPECT_EQ(requester->got.size(), 1u);
    EXPECT_TRUE(fake->toasts.empty());
    EXPECT_EQ(fake->loadingStarts + fake->loadingStops, 0);
    // Not owned by the fixture, so released here.
    quiet->release();
}

// --- reply decoding ---------------------------------------------------------------

TEST_F(MessageMgrTest, CompressedAndPlainRepliesDecodeTheSame) {
    const std::string json = "{\"code\":0,\"data\":{\"gold\":-12,\"mines\":[1,2,3]},\"serverTime\":1700000100}";
    cs::CSJsonDictionary* plain = mgr->decodeResponse(json);
    // The outer code 9 is dropped: the inflated resp stands in for the whole reply, so both print
    // the same.
    cs::CSJsonDictionary* compressed = mgr->decodeResponse("{\"code\":9,\"resp\":\"" + packed(json) + "\"}");
    EXPECT_EQ(plain->getDescription(), compressed->getDescription());
    delete plain;
    delete compressed;

    // A shorter reply after a longer one is read at its own length.
    cs::CSJsonDictionary* longer = mgr->decodeResponse("{\"resp\":\"" + packed("{\"code\":0,\"pad\":\"" +
                                                                              std::string(300, 'p') + "\"}") + "\"}");
    delete longer;
    cs::CSJsonDictionary* shorter = mgr->decodeResponse("{\"resp\":\"" + packed("{\"code\":5}") + "\"}");
    // The printed form indents by three spaces and ends with a newline, and nothing of the 300 p's
    // remains.
    EXPECT_EQ(shorter->getDescription(), "{\n   \"code\" : 5\n}\n");
    delete shorter;

    // And end to end.
    server.reply("{\"resp\":\"" + packed(json) + "\"}");
    post();
    pump();
    ASSERT_EQ(requester->got.size(), 1u);
    // The negative value survives the whole path from server to requester.
    EXPECT_NE(requester->got[0].text.find("\"gold\" : -12"), std::string::npos);
}

TEST_F(MessageMgrTest, MalformedRepliesAreAClearFailure) {
    // Inflates to more than kReplyBufferSize bytes, so it cannot fit the manager's buffer.
    const std::string tooLarge = "{\"x\":\"" + std::string(CMessageMgr::kReplyBufferSize, 'a') + "\"}";
    // Each bad body still decodes to a dictionary without data. JSON failures give no code, read
    // as -1. Most failures inside resp give code 1, but an inflated body holding a zero byte fails
    // as plain JSON does, with -1.
    struct Row {
        const char* what;
        std::string body;
        int code;
    } rows[] = {
        {"not JSON", "<html>oops</html>", -1},
        {"cut JSON", "{\"code\":0,\"data\":{\"go", -1},
        {"zero byte inside", std::string("{\"code\":0}\0{", 12), -1},
        {"resp not Base64", "{\"resp\":\"@@@@\"}", 1},
        {"resp Base64 then garbage", "{\"resp\":\"" + packed("{\"code\":0}") + "!!\"}", 1},
        {"resp not zlib", "{\"resp\":\"Zm9vYmFy\"}", 1},
        {"resp cut zlib", "{\"resp\":\"" + packed("{\"code\":0,\"a\":[1,2,3,4,5]}").substr(0, 16) + "\"}", 1},
        {"resp not a string", "{\"resp\":17}", 1},
        {"resp empty", "{\"resp\":\"\"}", 1},
        {"resp inflates to nothing", "{\"resp\":\"" + packed("") + "\"}", 1},
        {"resp larger than the buffer", "{\"resp\":\"" + packed(tooLarge) + "\"}", 1},
        {"resp inflates to a zero byte", "{\"resp\":\"" + packed(std::string("{\"code\":0}\0x", 12)) + "\"}", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        cs::CSJsonDictionary* reply = mgr->decodeResponse(row.body);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->getItemIntValue("code", -1), row.code);
        EXPECT_FALSE(reply->isKeyValidate("data"));
        delete reply;
    }
    // The inflate failures are logged, at least six times across these rows.
    EXPECT_GE(log.count("Uncompress failed."), 6u);
}

// --- reply codes ------------------------------------------------------------------

TEST_F(MessageMgrTest, ReplyCodesTakeTheirPaths) {
    int exits = 0, status = 0;
    // Replaces the process exit with a counter, so a row whose OK ends the game can be checked.
    AppExit::setFinalExit([&](int s) { ++exits, status = s; });

    // called means the requester's callback ran. boxes and boxText are the message shown. okEnds
    // means pressing OK exits with status -1. errorCode and errorDesc are the scripts' error
    // prompt.
    struct Row {
        const char* reply;
        bool called;
        size_t boxes;
        const char* boxText;
        bool okEnds;
        int errorCode;   // 0: none expected
        const char* errorDesc;
    } rows[] = {
        {"{\"code\":0}", true, 0, "", false, 0, ""},
        {"{\"code\":2,\"have_gift\":1,\"serverTime\":5}", false, 1, CMessageMgr::kServerRestartedText, false, 0, ""},
        {"{\"code\":4}", false, 1, "E_STR_NET_RELOGIN", true, 0, ""},
        {"{\"code\":17,\"desc\":\"no gold\"}", true, 0, "", false, 17, "no gold"},
        {"{\"data\":1}", true, 0, "", false, -1, "(null)"},
        // The code is read as every requester reads it (net/Reply.h).
        {"{\"code\":\"0\"}", true, 0, "", false, 0, ""},
        {"{\"code\":\"2\"}", false, 1, CMessageMgr::kServerRestartedText, false, 0, ""},
        {"{\"code\":false}", true, 0, "", false, -1, "(null)"},
        {"not json at all", true, 0, "", false, -1, "(null)"},
    };
    // Code 2 shows the restart text and withholds the reply, applying neither its have_gift nor
    // its serverTime. Code 4 asks for a new login and exits on OK. Other nonzero codes reach the
    // requester and the error prompt. A missing or false code reads as -1, while "0" and "2" count
    // as numbers.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        fake->boxes.clear();
        stubs::clear();
        fake->badges.clear();
        clearServerTimes();
        requester->got.clear();
        server.reply(row.reply);
        post();
        pump();
        EXPECT_EQ(requester->got.size(), row.called ? 1u : 0u);
        // A badge row is written only when the reply reaches the requester.
        EXPECT_EQ(fake->badges.size(), row.called ? 1u : 0u);
        ASSERT_EQ(fake->boxes.size(), row.boxes);
        if (row.boxes) {
            EXPECT_EQ(fake->boxes[0].mode, 0);
            EXPECT_EQ(fake->boxes[0].text, row.boxText);
            exits = 0;
            fake->boxes[0].ok();
            EXPECT_EQ(exits, row.okEnds ? 1 : 0);
            if (row.okEnds) {
                EXPECT_EQ(status, -1);
            }
        }
        if (row.errorCode) {
            ASSERT_EQ(serverErrors().size(), 1u);
            EXPECT_EQ(serverErrors()[0].first, row.errorCode);
            EXPECT_EQ(serverErrors()[0].second, row.errorDesc);
        } else {
            EXPECT_TRUE(serverErrors().empty());
        }
        // No row applies a server time: code 2's 5 is withheld and the other rows carry none.
        EXPECT_TRUE(serverTimes().empty());
        EXPECT_TRUE(mgr->isIdle());
    }
}

TEST_F(MessageMgrTest, BadgesAndServerTimeComeFromForegroundRepliesOnly) {
    // Gift 1, hung 0, seven 1 and task "1" give the row {true, false, true, false}; the task given
    // as the string "1" leaves the fourth badge off.
    server.reply("{\"code\":0,\"have_gift\":1,\"have_hung\":0,\"finished_seven\":1,\"finished_task\":\"1\","
                 "\"serverTime\":1700000500}");
    post();
    pump();
    server.reply("{\"code\":0}");
    post();
    pump();
    // A server time of 0 is not applied, so 1700000500 stays the last one.
    server.reply("{\"code\":0,\"serverTime\":0}");
    post();
    pump();
    // This background reply sets no badges and no time, despite its have_gift and serverTime
    // 1700000900.
    server.reply("{\"code\":0,\"act\":\"$ACT\",\"mod\":\"$MOD\",\"have_gift\":1,\"serverTime\":1700000900}");
    mgr->RequestPostBackground(server.url().c_str(), "poll", "city", "{}", other,
                               msgcallback_selector(Requester::onReply));
    pump();

    ASSERT_EQ(fake->badges.size(), 3u);
    EXPECT_EQ(fake->badges[0], (std::array<bool, 4>{true, false, true, false}));
    EXPECT_EQ(fake->badges[1], (std::array<bool, 4>{false, false, false, false}));
    EXPECT_EQ(serverTimes(), std::vector<long long>{1700000500});
    EXPECT_EQ(other->got.size(), 1u);
}

TEST_F(MessageMgrTest, DayCheckAppliesOnlyAfterARealLoginDay) {
    int exits = 0;
    AppExit::setFinalExit([&](int) { ++exits; });
    CUserdata* user = CUserdata::GetInst();
    // 86400 seconds puts nextDay one day after day.
    const int day = 1700000000, nextDay = day + 86400;
    user->setServerTime(0);
    PlayerCore::markLoginDateDigital();   // the start-up mark, the clock still at 0
    user->setServerTime(day);
    ASSERT_TRUE(PlayerCore::isLoginOutOfDate());   // the start-up day differs from the server's
    post();
    pump();
    // The first post goes through: a mark made at clock 0 does not start the day check.
    EXPECT_EQ(requester->got.size(), 1u);
    EXPECT_TRUE(fake->boxes.empty());

    PlayerCore::markLoginDateDigital();   // the game-login reply marked a real day
    user->setServerTime(nextDay);         // and the clock ran into the next one
    post();
    pump();
    // The second reply is withheld, so the count is still the first reply's.
    EXPECT_EQ(requester->got.size(), 1u);
    EXPECT_FALSE(PlayerCore::isLoginOutOfDate());   // the new day is marked
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].text, "E_STR_LOGIN_OUT_OF_DATE");
    // Only the first reply wrote badges, and the clock still reads nextDay.
    EXPECT_TRUE(fake->badges.size() == 1u && user->getServerTime() == nextDay);
    fake->boxes[0].ok();
    // Pressing OK on the out-of-date box ends the game.
    EXPECT_EQ(exits, 1);
}

// --- transfer failures ---------------------------------------------------------------

TEST_F(MessageMgrTest, TransferFailuresShowOneMessageAndFreeTheRequester) {
    // Gives a port where connections are refused.
    testsupport::RefusingPort refusing;
    const int refused = refusing.port();
    struct Row {
        const char* what;
        int status;
        std::string url;
    } rows[] = {
        {"status 500", 500, server.url()},
        {"refused", 200, "http://127.0.0.1:" + std::to_string(refused) + "/game"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fake->boxes.clear();
        requester->got.clear();
        // The 500 body carries a serverTime that must not be applied.
        if (row.status != 200) server.reply("{\"code\":0,\"serverTime\":99}", row.status);
        mgr->RequestPost(row.url.c_str(), "harvest", "farm", "{}", requester,
                         msgcallback_selector(Requester::onReply));
        pump();
        ASSERT_EQ(fake->boxes.size(), 1u);
        EXPECT_EQ(fake->boxes[0].text, "E_STR_NET_ABNORMAL");
        // No target, so OK on this box does nothing.
        EXPECT_EQ(fake->boxes[0].target, nullptr);
        ASSERT_EQ(requester->got.size(), 1u);
        EXPECT_TRUE(requester->got[0].netError);
        EXPECT_TRUE(mgr->isIdle());
    }
    EXPECT_TRUE(fake->badges.empty());
    EXPECT_TRUE(serverTimes().empty());
    EXPECT_TRUE(serverErrors().empty());
    // Each failed transfer stopped the spinner it started.
    EXPECT_EQ(fake->loadingStarts, fake->loadingStops);
}

// A reply is one line by default: what it answers, its status and size.
// The reply itself (a robbery's is hundreds of lines) only at the debug level.
TEST_F(MessageMgrTest, ReplyBodiesAreLoggedOnlyAtTheDebugLevel) {
    const std::string body = "{\"act\":\"$ACT\",\"code\":0,\"mod\":\"$MOD\",\"note\":\"pit 7 held\"}";
    const std::string sentBody = "{\"act\":\"occupy\",\"code\":0,\"mod\":\"mine\",\"note\":\"pit 7 held\"}";
    // The logged size is that of the body as sent, after $ACT and $MOD are replaced.
    const std::string size = std::to_string(sentBody.size()) + " bytes";
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "default");
        // The level holds for this pass only.
        testsupport::DebugLevel level(debug);
        log.clear();
        server.reply(body);
        post("occupy", "mine");
        pump();
        server.reply(body);
        mgr->RequestPostBackground(server.url().c_str(), "occupy", "mine", "{}", other,
                                   msgcallback_selector(Requester::onReply));
        pump();
        EXPECT_EQ(log.count("reply to occupy/mine: HTTP 200, " + size), 1u);
        EXPECT_EQ(log.count("reply to background occupy/mine: HTTP 200, " + size), 1u);
        // At debug the note appears in both replies' bodies, at default in neither.
        EXPECT_EQ(log.count("pit 7 held"), debug ? 2u : 0u);
        EXPECT_EQ(log.contains("reply to occupy/mine is " + sentBody), debug);
    }
    // A failed transfer says so on its one line.
    server.reply("{}", 500);
    post("harvest", "farm");
    pump();
    // The failure line names the transfer's own HTTP status.
    EXPECT_TRUE(log.contains("reply to harvest/farm: transfer failed (HTTP 500"));
}

TEST_F(MessageMgrTest, ReplyCutInTheMiddleEndsCleanly) {
    testsupport::LoopbackServer cutting;
    cutting.server().Post("/game", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(200, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
            // Writes 13 bytes of unfinished JSON; returning false ends the response there.
            sink.write("{\"code\":0,\"da", 13);
            return false;
        });
    });
    cutting.start();
    mgr->RequestPost2(cutting.url("/game").c_str(), "get", "bag", "{}", fake->handler(7));
    pump();
    ASSERT_EQ(fake->boxes.size(), 1u);
    ASSERT_EQ(fake->scriptCalls.size(), 1u);
    // The handler gets a net_error reply, not the cut body.
    EXPECT_NE(fake->scriptCalls[0].text.find("net_error"), std::string::npos);
    EXPECT_EQ(fake->released(), std::vector<int>{7});
    EXPECT_TRUE(mgr->isIdle());
}

TEST_F(MessageMgrTest, ReplyPastTheBufferSizeIsADroppedConnection) {
    testsupport::LoopbackServer flooding;
    std::atomic<size_t> sent{0};
    flooding.server().Post("/game", [&sent](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", [&sent](size_t offset, httplib::DataSink& sink) {
            // Each chunk is 65536 p's after an opening that never closes, so the body is never
            // valid JSON.
            static const std::string chunk = "{\"code\":0,\"pad\":\"" + std::string(65536, 'p');
            // The server stops on its own past 300 MiB, a point the client must never come near.
            if (offset > (size_t(300) << 20)) return false;
            if (!sink.write(chunk.data(), chunk.size())) return false;
            // Counts only the chunks the sink accepted.
            sent += chunk.size();
            return true;
        });
    });
    flooding.start();
    mgr->RequestPost(flooding.url("/game").c_str(), "get", "bag", "{}", requester,
                     msgcallback_selector(Requester::onReply));
    pump();
    // Stopped before the checks so the provider loop ends.
    flooding.stop();
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].text, "E_STR_NET_ABNORMAL");
    ASSERT_EQ(requester->got.size(), 1u);
    EXPECT_TRUE(requester->got[0].netError);
    EXPECT_TRUE(mgr->isIdle());
    EXPECT_TRUE(log.contains("reply larger than 2097152 bytes; transfer ended"));
    // The client gave up at 2097152 bytes. Fewer than 32 MiB sent shows the transfer was cut
    // early, not read up to the server's own limit.
    EXPECT_LT(sent.load(), size_t(32) << 20);
}

// --- script handlers ----------------------------------------------------------------

TEST_F(MessageMgrTest, ScriptHandlerGetsTheReplyTextAndIsReleasedOnce) {
    server.reply("{\"code\":0,\"n\":1}");
    mgr->RequestPost2(server.url().c_str(), "get", "bag", "{}", fake->handler(5));
    pump();
    ASSERT_EQ(fake->scriptCalls.size(), 1u);
    EXPECT_EQ(fake->scriptCalls[0].handler, 5);
    // The handler gets the printed dictionary: a three-space indent and a final newline.
    EXPECT_EQ(fake->scriptCalls[0].text, "{\n   \"code\" : 0,\n   \"n\" : 1\n}\n");
    EXPECT_EQ(fake->released(), std::vector<int>{5});
}

// Replies that never reach a script requester (session codes 2 and 4, a
// day change) release its handler at once, not at the next request.
TEST_F(MessageMgrTest, SessionRepliesReleaseTheScriptHandlerTheyDoNotCall) {
    // Exits are made no-ops so no row can end the process.
    AppExit::setFinalExit([](int) {});
    struct Row {
        const char* what;
        const char* reply;
        bool dayChanged;
        const char* box;
    } rows[] = {
        {"code 2", "{\"code\":2}", false, CMessageMgr::kServerRestartedText},
        {"code 4", "{\"code\":4}", false, "E_STR_NET_RELOGIN"},
        {"a new day", "{\"code\":0}", true, "E_STR_LOGIN_OUT_OF_DATE"},
    };
    // Labels 71, 72 and 73 follow from the increment below.
    int handler = 70;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fake->boxes.clear();
        // As in DayCheckAppliesOnlyAfterARealLoginDay: a real mark on one day, then the clock one
        // day later.
        if (row.dayChanged) {
            CUserdata::GetInst()->setServerTime(1700000000);
            PlayerCore::markLoginDateDigital();
            CUserdata::GetInst()->setServerTime(1700000000 + 86400);
        }
        server.reply(row.reply);
        const std::vector<int> releasedBefore = fake->released();
        mgr->RequestPost2(server.url().c_str(), "get", "bag", "{}", fake->handler(++handler));
        pump();
        std::vector<int> released = fake->released();
        // released() is sorted and labels only grow, so earlier labels lead the list and this
        // row's label comes after them.
        released.erase(released.begin(), released.begin() + (long)releasedBefore.size());
        EXPECT_EQ(released, std::vector<int>{handler});
        EXPECT_TRUE(fake->scriptCalls.empty());
        ASSERT_EQ(fake->boxes.size(), 1u);
        EXPECT_EQ(fake->boxes[0].text, row.box);
        EXPECT_TRUE(mgr->isIdle());
    }
}

TEST_F(MessageMgrTest, HandlerThatSendsAgainKeepsItsNewHandler) {
    fake->onScriptCall = [&](int handler) {
        // A new request with handler 6, made from inside handler 5's call.
        if (handler == 5) mgr->RequestPost2(server.url().c_str(), "get", "more", "{}", fake->handler(6));
    };
    mgr->RequestPost2(server.url().c_str(), "get", "bag", "{}", fake->handler(5));
    pump();
    // Handler 5 is released once; handler 6, still waiting, is not.
    EXPECT_EQ(fake->released(), std::vector<int>{5});   // the called one, once
    // The request sent from the handler is still open.
    EXPECT_FALSE(mgr->isIdle());
    pump();
    ASSERT_EQ(fake->scriptCalls.size(), 2u);
    EXPECT_EQ(fake->scriptCalls[1].handler, 6);
    EXPECT_EQ(fake->released(), (std::vector<int>{5, 6}));
}

// --- background requests ----------------------------------------------------------------

TEST_F(MessageMgrTest, BackgroundRepliesReachTheirOwnCallbacks) {
    // Each reply echoes its request's act and mod, which is how a background reply finds its
    // requester.
    const char* echo = "{\"code\":0,\"act\":\"$ACT\",\"mod\":\"$MOD\"}";
    for (int i = 0; i < 4; ++i) server.reply(echo);
    mgr->RequestPostBackground(server.url().c_str(), "poll", "city", "{}", requester,
                               msgcallback_selector(Requester::onReply));
    mgr->RequestPostBackground2(server.url().c_str(), "status", "mine", "{}", fake->handler(31));
    // Two open with the same act and mod: neither is lost.
    mgr->RequestPostBackground2(server.url().c_str(), "news", "chat", "{}", fake->handler(32));
    mgr->RequestPostBackground2(server.url().c_str(), "news", "chat", "{}", fake->handler(33));
    // Background posts never make the manager busy, so none of the four is dropped.
    EXPECT_TRUE(mgr->isIdle());
    pump(4);

    ASSERT_EQ(requester->got.size(), 1u);
    EXPECT_NE(requester->got[0].text.find("\"act\" : \"poll\""), std::string::npos);
    ASSERT_EQ(fake->scriptCalls.size(), 3u);
    EXPECT_EQ(fake->scriptCalls[0].handler, 31);
    EXPECT_NE(fake->scriptCalls[0].text.find("\"mod\" : \"mine\""), std::string::npos);
    // Both news/chat requests are answered, 32 before 33.
    EXPECT_EQ(fake->scriptCalls[1].handler, 32);
    EXPECT_EQ(fake->scriptCalls[2].handler, 33);
    EXPECT_EQ(fake->released(), (std::vector<int>{31, 32, 33}));
    // Background requests show no spinner.
    EXPECT_EQ(fake->loadingStarts, 0);
}

TEST_F(MessageMgrTest, BackgroundFailuresAndStrayRepliesAreDroppedQuietly) {
    server.reply("{}", 500);
    server.reply("{\"code\":0}");   // no act, no mod
    server.reply("{\"code\":0,\"act\":\"$ACT\",\"mod\":\"$MOD\"}");
    mgr->RequestPostBackground2(server.url().c_str(), "poll", "city", "{}", fake->handler(51));
    mgr->RequestPostBackground2(server.url().c_str(), "poll", "city", "{}", fake->handler(52));
    mgr->RequestPostBackground2(server.url().c_str(), "poll", "city", "{}", fake->handler(53));
    pump(3);
    // The failures are only logged, with no message box.
    EXPECT_TRUE(log.contains("BackgroundResponseCb failed."));
    // The failed and the unroutable ones are forgotten; the last reply
    // reaches its own handler, not a stale one.
    ASSERT_EQ(fake->scriptCalls.size(), 1u);
    EXPECT_EQ(fake->scriptCalls[0].handler, 53);
    // Every handler is released, whether called or not.
    EXPECT_EQ(fake->released(), (std::vector<int>{51, 52, 53}));
    EXPECT_TRUE(fake->boxes.empty());

    // A reply naming another act and mod, which nobody waits for, still
    // frees the entry of the request it answers.
    server.reply("{\"code\":0,\"act\":\"other\",\"mod\":\"thing\"}");
    mgr->RequestPostBackground2(server.url().c_str(), "poll", "city", "{}", fake->handler(54));
    pump();
    EXPECT_EQ(fake->scriptCalls.size(), 1u);
    // 54 is released without being called.
    EXPECT_EQ(fake->released(), (std::vector<int>{51, 52, 53, 54}));
}

// Background replies have no session handling: codes 2 and 4 reach their
// requester like any reply, with no message and no exit.
TEST_F(MessageMgrTest, BackgroundRepliesWithSessionCodesReachTheirRequester) {
    int exits = 0;
    AppExit::setFinalExit([&](int) { ++exits; });
    server.reply("{\"code\":2,\"act\":\"$ACT\",\"mod\":\"$MOD\"}");
    server.reply("{\"code\":4,\"act\":\"$ACT\",\"mod\":\"$MOD\"}");
    mgr->RequestPostBackground2(server.url().c_str(), "poll", "city", "{}", fake->handler(61));
    pump();
    mgr->RequestPostBackground(server.url().c_str(), "status", "mine", "{}", requester,
                               msgcallback_selector(Requester::onReply));
    pump();
    ASSERT_EQ(fake->scriptCalls.size(), 1u);
    // Code 2 reaches the script handler as plain reply text.
    EXPECT_NE(fake->scriptCalls[0].text.find("\"code\" : 2"), std::string::npos);
    EXPECT_EQ(fake->released(), std::vector<int>{61});
    ASSERT_EQ(requester->got.size(), 1u);
    // Code 4 reaches the object requester the same way.
    EXPECT_EQ(requester->got[0].code, 4);
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_EQ(exits, 0);
}

// --- feedback --------------------------------------------------------------------------

TEST_F(MessageMgrTest, FeedbackSendsTheEncodedContentAndTellsItsHandler) {
    CGlobalData::GetInst()->setFeedbackUrl(server.url("/feedback"));
    // The content arrives as Base64 of this text, wrapped in double quotes, as checked below.
    mgr->RequestGetFeedBackScriptHandler("slow & laggy?", fake->handler(61));
    pump();
    ASSERT_EQ(server.seen().size(), 1u);
    const GameServer::Seen seen = server.seen()[0];
    EXPECT_EQ(seen.method, "GET");
    // sid is m_nServerId from SetUp; openid is decoded back from its form encoding.
    EXPECT_EQ(seen.params.find("sid")->second, "12");
    EXPECT_EQ(seen.params.find("openid")->second, "open id+1");
    EXPECT_EQ(seen.params.find("content")->second, "\"c2xvdyAmIGxhZ2d5Pw==\"");
    ASSERT_EQ(fake->scriptCalls.size(), 1u);
    EXPECT_EQ(fake->scriptCalls[0].handler, 61);
    EXPECT_EQ(fake->released(), std::vector<int>{61});
}

TEST_F(MessageMgrTest, FeedbackWhileARequestIsOpenLeavesThatRequestAlone) {
    CGlobalData::GetInst()->setFeedbackUrl(server.url("/feedback"));
    post();
    // Dropped because the post is open; the post's requester keeps its callback.
    mgr->RequestGetFeedBackScriptHandler("hello", fake->handler(62));
    pump();
    // The drop reaches the feedback handler only on the scheduler's frames.
    step();
    // Only the post reached the server.
    EXPECT_EQ(server.seen().size(), 1u);
    ASSERT_EQ(requester->got.size(), 1u);   // its callback survived
    EXPECT_EQ(requester->got[0].code, 0);
    ASSERT_EQ(fake->scriptCalls.size(), 1u);   // the feedback handler hears of the drop
    EXPECT_EQ(fake->scriptCalls[0].handler, 62);
    EXPECT_NE(fake->scriptCalls[0].text.find("net_error"), std::string::npos);
    EXPECT_EQ(fake->released(), std::vector<int>{62});
}

TEST_F(MessageMgrTest, FeedbackTransferFailureIsReportedOnce) {
    CGlobalData::GetInst()->setFeedbackUrl(server.url("/feedback"));
    server.reply("{}", 500);
    mgr->RequestGetFeedBackScriptHandler("x", fake->handler(63));
    pump();
    EXPECT_TRUE(log.contains("Feedback failed."));
    // The failure shows one message box.
    EXPECT_EQ(fake->boxes.size(), 1u);
    ASSERT_EQ(fake->scriptCalls.size(), 1u);
    EXPECT_EQ(fake->released(), std::vector<int>{63});
    EXPECT_TRUE(mgr->isIdle());
}

// --- the shared manager ---------------------------------------------------------------

TEST_F(MessageMgrTest, SharedManagerIsMadeOnceAndPurged) {
    CMessageMgr* shared = CMessageMgr::GetInst();
    EXPECT_EQ(CMessageMgr::GetInst(), shared);
    // GetNewInst makes managers separate from the shared one.
    EXPECT_NE(shared, mgr);
    CMessageMgr::purgeInstance();   // what is tested: the purge, and the manager made after it
    CMessageMgr* again = CMessageMgr::GetInst();
    // The manager made after the purge starts fresh: sequence 0 and idle.
    EXPECT_EQ(again->getSequence(), 0);
    EXPECT_TRUE(again->isIdle());
}

}  // namespace
