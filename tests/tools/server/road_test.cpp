// The road of a player through the local server, each reply read by the
// client's own parsers: verify and login, the game login through the user
// data, every act, refused requests that change nothing, and state that
// survives a restart and a kill.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "user_fixture.h"
#include "GameWorld.h"
#include "data/battle/BattleDatabase.h"
#include "data/battle/BattleReport.h"
#include "data/battle/DebuffConfig.h"
#include "data/battle/EffectDatabase.h"
#include "data/GirlDb.h"
#include "core/util/WordFilter.h"
#include "data/player/PlayerCore.h"
#include "data/user/BlockingGet.h"
#include "CCHttpClient.h"
#include "core/config/DeployConfig.h"
#include "core/config/TransferTrust.h"
#include "server_kit.h"

using namespace servertest;

namespace {

// A nine-slot formation keyed "0" to "8", where 0 leaves a slot empty; the save_team tests send
// it, and the kill test reads slots 0 and 6 back as 3 and 9.
const char* const kTeam =
    "{\"team\": {\"0\": 3, \"1\": 1, \"2\": 0, \"3\": 0, \"4\": 0, \"5\": 0, \"6\": 9, \"7\": 7, \"8\": 0}}";

// Falls back to -1 when the reply has no "code", so a reply without one never passes for success,
// which is 0.
int codeOf(const cs::DictPtr& reply) { return reply->getItemIntValue("code", -1); }

// Wraps the reply's "data" member in a DictPtr so the lookups on it can be chained.
cs::DictPtr dataOf(const cs::DictPtr& reply) { return cs::DictPtr(reply->getSubDictionary("data")); }

// Each test gets a fresh server with alice logged in, so kit.session already holds her uid and
// auth key before the first game request.
class ServerRoad : public ::testing::Test {
protected:
    // start comes before login, because login sends its GETs to the port and CA file that start
    // records.
    void SetUp() override {
        kit.start();
        kit.login("alice");
    }
    ServerKit kit;
};

// The user-data tests' set-up, on the sample tables of resources/.
class ServerLogin : public usertest::UserTest {
protected:
    // Runs the user-data set-up first, then points the file lookups at resources/ and purges the
    // cache so that paths resolve against the sample tables; the server is started but nobody is
    // logged in, because the tests here sign in themselves.
    void SetUp() override {
        UserTest::SetUp();
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(std::string(CLIENT_SOURCE_DIR) + "/resources");
        files->purgeCachedEntries();
        kit.start();
    }
    ServerKit kit;
};

}  // namespace

TEST_F(ServerLogin, VerifyAndGameLoginFillThePlayerThroughTheClientsParsers) {
    // The token check as the channel bridge sends it, through the client's
    // blocking GET with the server's authority as its CA file.
    setenv("CLIENT_CA_FILE", kit.caFile.c_str(), 1);
    InstallTransferTrust();
    // The server hands out the channel token it expects, so the request below carries the same
    // value the channel bridge would send.
    const std::string token = kit.server->world().channelTokenFor("alice");
    std::string body;
    ASSERT_TRUE(BlockingGet::fetch(kit.url() + "/verify?uid=alice&token=" + token + "&platform=morvel4", body));
    // The transfer itself still succeeds with a wrong token; the refusal shows only as a non-zero
    // code in the body, checked next.
    ASSERT_TRUE(BlockingGet::fetch(kit.url() + "/verify?uid=alice&token=wrong&platform=morvel4", body));
    EXPECT_NE(servertest::parse(body)->getItemIntValue("code", 1), 0);
    // Fetched once more with the right token, so that body holds the server list parsed below and
    // not the refusal.
    ASSERT_TRUE(BlockingGet::fetch(kit.url() + "/verify?uid=alice&token=" + token + "&platform=morvel4", body));
    // The environment and the CA source are reset, so tests that run later do not inherit this
    // server's authority.
    unsetenv("CLIENT_CA_FILE");
    cocos2d::extension::CCHttpClient::setCaFileSource(nullptr);
    CUserdata* user = CUserdata::GetInst();
    ASSERT_TRUE(user->parseServerListData(body));
    ASSERT_EQ(user->GetServerMap().count(1), 1u);
    EXPECT_EQ(user->GetServerMap().at(1).host, kit.url() + "/login");
    // Parsing the server list made exactly one call through the services recorder, and that call
    // carries the "date_version" field.
    ASSERT_EQ(services.calls.size(), 1u);
    EXPECT_NE(services.calls[0].find("\"date_version\""), std::string::npos);

    kit.login("alice");
    cs::DictPtr reply = kit.request("login", "user", "{\"name\":\"alice\",\"platform\":\"morvel4\"}");
    ASSERT_EQ(codeOf(reply), 0);
    // The server's clock is kit.clock, so the game login's serverTime must equal it exactly.
    EXPECT_EQ(reply->getItemIntValue("serverTime", 0), kit.clock.load());

    // The object manager and the user data are cleared and the self object is made again before
    // the parse, so the values checked below come from this reply alone.
    CGKObjectManager::GetInst()->ClearAllObject();
    user->ReLoadClearData();
    makeStacks();
    CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF);
    user->ParseJsonUserData(reply.get());
    EXPECT_EQ(PlayerCore::getPlayerName(), "alice");
    EXPECT_EQ(PlayerCore::getPlayerUID(), kit.session.uidValue);
    EXPECT_EQ(PlayerCore::getPlayerLevel(), 5);
    EXPECT_EQ(PlayerCore::getGoldValue(), 5000);
    EXPECT_EQ(PlayerCore::getRoleCount(), 4);
    EXPECT_EQ(PlayerCore::getMaterialCount(38), 3);
    EXPECT_EQ(user->GetTeamList(), (std::vector<unsigned int>{1, 3, 0, 0, 0, 0, 7, 9, 0}));
    EXPECT_EQ(CGKObjectManager::GetInst()->GetEquipList().size(), 3u);
    EXPECT_FALSE(PlayerCore::getGoldMineInfo() == nullptr);
    // A new player's farm timer starts at the login time, which is why a harvest right after login
    // is refused in FarmAndDailyTask.
    EXPECT_EQ(user->getFarmTime(), kit.clock.load());
}

TEST_F(ServerRoad, LargeRepliesArePackedAndTheClientUnpacksThem) {
    // With the default options, even the login reply comes wrapped in a "resp" string, as the
    // prefix check below shows.
    ServerKit::Answer raw = kit.post("/game", kit.body("login", "user", "{}"));
    EXPECT_EQ(raw.body.compare(0, 9, "{\"resp\":\""), 0) << raw.body.substr(0, 40);
    EXPECT_EQ(codeOf(kit.decode(raw.body)), 0);
    // start stops the running server first and then opens a new one on the same data directory,
    // this time packing every reply; the login that follows runs against that new server.
    kit.start(localserver::ServerOptions::Pack::Always);
    kit.login("alice");
    // get_dailytask gives a small reply, so its "resp" wrapper shows that Pack::Always packs
    // regardless of size.
    raw = kit.post("/game", kit.body("get_dailytask", "task", "{}"));
    cs::DictPtr small = kit.decode(raw.body);
    EXPECT_NE(raw.body.find("\"resp\""), std::string::npos);
    EXPECT_EQ(codeOf(small), 0);
    EXPECT_EQ(std::string(small->getItemStringValue("act")), "get_dailytask");   // background replies match by these
    EXPECT_EQ(std::string(small->getItemStringValue("mod")), "task");
}

TEST_F(ServerRoad, FarmAndDailyTask) {
    EXPECT_EQ(codeOf(kit.request("harvest", "farm", "{}")), 1);   // 0 s after the farm timer
    // 400 s past the farm timer makes the harvest allowed; the reply's new timer then equals the
    // current clock.
    kit.clock += 400;
    cs::DictPtr reply = kit.request("harvest", "farm", "{}");
    ASSERT_EQ(codeOf(reply), 0);
    EXPECT_GT(dataOf(reply)->getItemIntValue("food", 0), 0);
    EXPECT_EQ(dataOf(reply)->getItemIntValue("timer", 0), kit.clock.load());
    EXPECT_EQ(reply->getItemIntValue("finished_task", -1), 0);
    // The harvest just made counts toward the daily task and earns its 10 points.
    EXPECT_EQ(dataOf(kit.request("get_dailytask", "task", "{}"))->getItemIntValue("got_score", -1), 10);
}

TEST_F(ServerRoad, GoldMineRobberyOccupyAndLeave) {
    cs::DictPtr page = kit.request("get", "mine", "{\"id\": 1}");
    ASSERT_EQ(codeOf(page), 0);
    cs::DictPtr data = dataOf(page);
    EXPECT_EQ(data->getItemIntValue("page", 0), 1);
    cs::DictPtr mines(data->getSubDictionary("mines"));
    // Each page holds 13 pits, the same 13 positions that SampleTablesLoadInTheClient finds in the
    // goldmine position table.
    ASSERT_EQ(mines->getItemCount(), 13);
    // A guard's pit somewhere on the ten pages.
    int robPage = 0, robPos = 0;
    // Stops after the first page that has a held pit; within that page, the last held position
    // read is the one kept.
    for (int p = 1; p <= 10 && !robPage; ++p) {
        cs::DictPtr pits(dataOf(kit.request("get", "mine", "{\"id\": " + std::to_string(p) + "}"))->getSubDictionary("mines"));
        for (const std::string& pos : pits->getAllMemberNames()) {
            cs::DictPtr pit(pits->getSubDictionary(pos.c_str()));
            // An owner above 0 marks a pit held by a guard, so robbing it starts a battle.
            if (pit->getItemIntValue("owner", -1) > 0) robPage = p, robPos = std::atoi(pos.c_str());
        }
    }
    ASSERT_GT(robPage, 0);
    kit.clock += 3600;   // the pit gathers gold worth robbing
    // With "occupy": 0 the request robs the pit rather than taking it; the reply carries the
    // battle that was fought.
    cs::DictPtr rob = kit.request("occupy", "mine",
                           "{\"id\": " + std::to_string(robPage) + ", \"pos\": " + std::to_string(robPos) +
                               ", \"cash\": 0, \"occupy\": 0}");
    ASSERT_EQ(codeOf(rob), 0);
    cs::DictPtr robData = dataOf(rob);
    cs::DictPtr battle(robData->getSubDictionary("battle"));
    ASSERT_TRUE(battle);
    CBattleReport report;
    report.FillData(battle.get(), 8, false);
    EXPECT_FALSE(report.rounds.empty());
    EXPECT_EQ(report.atk_name, "alice");
    // Gold is paid only for a won robbery, so a positive gold value must agree with the report's
    // success flag.
    EXPECT_EQ(robData->getItemIntValue("gold", 0) > 0, report.success);

    // The stored report comes back as text through the replay.
    cs::DictPtr replay = kit.request("get", "replay",
                              "{\"place\": \"mine\", \"id\": " + std::to_string(battle->getItemIntValue("id", 0)) + "}");
    ASSERT_EQ(codeOf(replay), 0);
    cs::DictPtr replayData = dataOf(replay);
    const char* text = replayData->getItemStringValue("battle");
    ASSERT_TRUE(text);
    CBattleReport again;
    again.FillData(parse(text).get(), 8, false);
    EXPECT_EQ(again.rounds.size(), report.rounds.size());
    EXPECT_EQ(again.success, report.success);
    EXPECT_EQ(codeOf(kit.request("get", "replay", "{\"place\": \"mine\", \"id\": 99999}")), 1);

    // Only a won robbery leaves alice in the pit, so only then is there a holding to leave.
    if (report.success) {
        ASSERT_EQ(codeOf(kit.request("leave", "mine", "{}")), 0);
    }
    // Its guard holds the home pit again, won or lost.
    cs::DictPtr back(dataOf(kit.request("get", "mine", "{\"id\": " + std::to_string(robPage) + "}"))->getSubDictionary("mines"));
    cs::DictPtr home(back->getSubDictionary(std::to_string(robPos).c_str()));
    EXPECT_GT(home->getItemIntValue("owner", -1), 0);
    // The pit's owner is a guard again and not alice, whichever way the robbery went.
    EXPECT_NE(home->getItemIntValue("owner", -1), kit.session.uidValue);
    // A random pit of quality 2 lands on page 2, the page whose reply pays for the holding further
    // down.
    cs::DictPtr taken = kit.request("occupy_rand", "mine", "{\"quality\": 2, \"cash\": 0}");
    ASSERT_EQ(codeOf(taken), 0);
    cs::DictPtr occupying(dataOf(taken)->getSubDictionary("occupying"));
    EXPECT_EQ(occupying->getItemIntValue("id", 0), 2);
    EXPECT_GT(occupying->getItemIntValue("pos", 0), 0);
    EXPECT_EQ(codeOf(kit.request("occupy_rand", "mine", "{\"quality\": 3, \"cash\": 0}")), 1);  // one pit at a time

    EXPECT_FALSE(dataOf(kit.request("get_prompt", "mine", "{}"))->getItemBoolvalue("harvest", true));
    // 4 × 3600 s is four hours, matching the MineOccupyTime of 4 that SampleTablesLoadInTheClient
    // reads, so the holding is over and the prompt turns on.
    kit.clock += 4 * 3600;
    EXPECT_TRUE(dataOf(kit.request("get_prompt", "mine", "{}"))->getItemBoolvalue("harvest", false));
    // The holding ended; the next page reply pays what it gathered.
    cs::DictPtr paid = kit.request("get", "mine", "{\"id\": 2}");
    EXPECT_GT(dataOf(paid)->getItemIntValue("gold", 0), 0);
    cs::DictPtr after(dataOf(paid)->getSubDictionary("occupying"));
    // A pos of 0 means nothing is held any more, so the leave that follows is refused with code 1.
    EXPECT_EQ(after->getItemIntValue("pos", -1), 0);
    EXPECT_EQ(codeOf(kit.request("leave", "mine", "{}")), 1);

    // Leaving a running holding pays at once.
    kit.clock += 100;
    // "occupy": 1 takes pit 13 on page 3 outright instead of robbing it, starting a new holding.
    ASSERT_EQ(codeOf(kit.request("occupy", "mine", "{\"id\": 3, \"pos\": 13, \"cash\": 0, \"occupy\": 1}")), 0);
    kit.clock += 1800;
    cs::DictPtr left = kit.request("leave", "mine", "{}");
    ASSERT_EQ(codeOf(left), 0);
    EXPECT_GT(dataOf(left)->getItemIntValue("gold", 0), 0);
}

TEST_F(ServerRoad, FormationChatAndUnknownActs) {
    // Every hero in kTeam is owned and none repeats, so the whole formation is accepted.
    EXPECT_EQ(codeOf(kit.request("save_team", "battle", kTeam)), 0);
    EXPECT_EQ(codeOf(kit.request("save_team", "battle", "{\"team\": {\"0\": 3, \"1\": 3}}")), 1);   // twice
    EXPECT_EQ(codeOf(kit.request("save_team", "battle", "{\"team\": {\"0\": 2}}")), 1);   // not owned
    EXPECT_EQ(codeOf(kit.request("save_team", "battle", "{\"team\": {}}")), 1);   // nobody

    // A world chat line has to carry the session's auth key; the reply echoes the sent arguments
    // under "args".
    cs::DictPtr world = kit.request("im", "message",
                             "{\"name\": \"alice\", \"content\": \"hello\", \"key\": \"" + kit.session.authKeyValue + "\"}");
    ASSERT_EQ(codeOf(world), 0);
    cs::DictPtr echoed(world->getSubDictionary("args"));
    EXPECT_EQ(std::string(echoed->getItemStringValue("content")), "hello");
    // A wrong key is refused with code 3, not the general 1.
    EXPECT_EQ(codeOf(kit.request("im", "message", "{\"name\": \"alice\", \"content\": \"hi\", \"key\": \"x\"}")), 3);
    EXPECT_EQ(codeOf(kit.request("legiontalk", "message", "{\"name\": \"alice\", \"content\": \"to my legion\"}")), 0);
    // The player has three speakers, so exactly three headlines go through.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(codeOf(kit.request("headline", "message", "{\"name\": \"a\", \"content\": \"x\"}")), 0);
    EXPECT_EQ(codeOf(kit.request("headline", "message", "{\"name\": \"a\", \"content\": \"x\"}")), 1);   // speakers used up
    EXPECT_EQ(codeOf(kit.request("open_chat_bag", "redbag", "{\"id\":4}")), 1);

    cs::DictPtr unknown = kit.request("dance", "user", "{}");
    // An act the server does not know gets its own code, and the description names the act.
    EXPECT_EQ(codeOf(unknown), localserver::kCodeUnknownAct);
    EXPECT_NE(std::string(unknown->getItemStringValue("desc")).find("dance"), std::string::npos);
}

TEST_F(ServerRoad, RefusedRequestsChangeNothing) {
    // Advancing the clock by 400 s makes the harvest valid in itself, so every refusal below comes
    // from how the request is sent and not from the farm timer.
    kit.clock += 400;
    const std::string before = kit.storedState();
    const int battles = kit.rows("battles"), chats = kit.rows("chat");
    const std::string good = kit.body("harvest", "farm", "{}");

    std::string badSig = good;
    // Overwrites the 10 characters after "&sig=", so the signature is wrong while the body keeps
    // its length and form.
    badSig.replace(badSig.find("&sig=") + 5, 10, "0123456789");
    // The 2 MiB pad alone already reaches the limit, and the act, module and signature push the
    // body past it, so it must be refused with 413.
    std::string padded = kit.body("harvest", "farm", "{\"pad\": \"" + std::string(2 * 1024 * 1024, 'x') + "\"}");
    struct Case {
        const char* what;
        std::string body;
        int status;
        int code;
    } cases[] = {
        {"bad signature", badSig, 200, localserver::kCodeBadRequest},
        {"truncated body", good.substr(0, good.size() / 2), 200, localserver::kCodeBadRequest},
        {"arguments not JSON", kit.body("harvest", "farm", "{\"a\":"), 200, localserver::kCodeBadRequest},
        {"2 MB body", padded, 413, localserver::kCodeTooLarge},
    };
    // Each malformed body is posted raw to /game, and its HTTP status and decoded code are checked
    // one case at a time.
    for (const Case& c : cases) {
        ServerKit::Answer a = kit.post("/game", c.body);
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_EQ(codeOf(kit.decode(a.body)), c.code) << c.what;
    }
    // Each refusal says what it refused.
    EXPECT_EQ(std::string(kit.decode(kit.post("/game", padded).body)->getItemStringValue("desc")),
              "request body of " + std::to_string(padded.size()) +
                  " bytes refused: POST /game takes less than 2 MB");
    EXPECT_EQ(std::string(kit.decode(kit.post("/nowhere", good).body)->getItemStringValue("desc")),
              "no such address: POST /nowhere");
    // A stale auth key passes the signature but asks the client to log in again.
    kit.session.authKeyValue = "stale";
    EXPECT_EQ(codeOf(kit.request("harvest", "farm", "{}")), localserver::kCodeRelogin);
    // The stored player and the battle and chat row counts are as before, so none of the refusals
    // wrote anything.
    EXPECT_EQ(kit.storedState(), before);
    EXPECT_EQ(kit.rows("battles"), battles);
    EXPECT_EQ(kit.rows("chat"), chats);
    std::lock_guard<std::mutex> lock(kit.logMutex);
    // Tally: 2 GETs from the login in SetUp, the 4 cases, the padded post repeated, /nowhere and
    // the stale harvest make 9; index 5 is the third case line, the 2 MB body.
    ASSERT_EQ(kit.logLines.size(), 9u);   // one line per request, the refused ones too
    EXPECT_NE(kit.logLines[5].find("-> 413 code=6"), std::string::npos) << kit.logLines[5];
}

// A form body far past the HTTP library's 8 KB default for form posts (a
// large save or chat line) reaches the game whole, signed as the client
// signs it.
TEST_F(ServerRoad, LargeFormBodiesReachTheGameWhole) {
    // Advancing the clock by 400 s lets the harvest itself succeed, so a code of 0 shows the whole
    // body was read and its signature verified.
    kit.clock += 400;
    const std::string args = "{\"pad\": \"" + std::string(100 * 1024, 'x') + "\"}";
    const std::string body = kit.body("harvest", "farm", args);
    // The act, module and signature add to the 100 KiB pad, so the body is larger than the pad
    // alone.
    ASSERT_GT(body.size(), 100u * 1024);
    ServerKit::Answer a = kit.post("/game", body);
    ASSERT_EQ(a.status, 200);
    cs::DictPtr reply = kit.decode(a.body);
    EXPECT_EQ(codeOf(reply), 0) << reply->getDescription();
    EXPECT_GT(dataOf(reply)->getItemIntValue("food", 0), 0);
    // The request's line, wherever it stands: the listener may note a
    // connection of its own (an idle one closed) after it.
    std::lock_guard<std::mutex> lock(kit.logMutex);
    std::string line;
    for (const std::string& l : kit.logLines)
        if (l.find("POST /game farm/harvest uid=") != std::string::npos) line = l;
    ASSERT_FALSE(line.empty()) << kit.logLines.size() << " lines, none of the harvest";
    // The logged byte count must equal the whole body's size, so nothing was cut off.
    EXPECT_NE(line.find(" bytes=" + std::to_string(body.size()) + "/"), std::string::npos) << line;
}

// The addresses the process listens on at `port`, from the kernel's table
// ("0100007F" is 127.0.0.1, "00000000" every address).
std::vector<std::string> listeningAddresses(int port) {
    // Each returned entry is the hex local address of a listening socket on the port, one per
    // table row that matches.
    std::vector<std::string> found;
    char wanted[8];
    // The kernel's table writes the port as four upper-case hex digits, so 47811 becomes "BAC3";
    // eight chars fit these four and the NUL.
    std::snprintf(wanted, sizeof wanted, "%04X", port);
    // Both tables are read so that a listener on an IPv6 address would show up too.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::istringstream lines(testsupport::readFile(table));
        std::string line;
        std::getline(lines, line);   // the heading
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            // Fields in order: slot number, local address:port, remote address:port, and socket
            // state.
            fields >> slot >> local >> remote >> state;
            const size_t colon = local.rfind(':');
            // State "0A" is the kernel's listen state; rfind takes the last colon, which separates
            // the port from the address.
            if (state == "0A" && colon != std::string::npos && local.substr(colon + 1) == wanted)
                found.push_back(local.substr(0, colon));
        }
    }
    return found;
}

// Requests are signed over the secret, uid and time only, so a captured body
// could be replayed: the server is for this machine alone.
TEST_F(ServerRoad, ListensOnTheLoopbackAddressOnly) {
    // The URL the kit hands out names the IPv4 loopback address.
    EXPECT_EQ(kit.url().rfind("https://127.0.0.1:", 0), 0u);
    // Exactly one listener on the port, bound to the loopback address and not to every address.
    EXPECT_EQ(listeningAddresses(kit.port), std::vector<std::string>{"0100007F"});
}

// A poll that changes nothing commits nothing: the write-ahead log does not
// grow (no write, no disk sync); a change still lands.
TEST_F(ServerRoad, ARequestThatChangesNothingWritesNothing) {
    // SQLite keeps its write-ahead log next to the database, as state.sqlite-wal in the server's
    // data directory.
    const std::string wal = kit.data.path() + "/state.sqlite-wal";
    // The first poll comes before the size is taken, so any write it makes on first use is already
    // counted.
    ASSERT_EQ(codeOf(kit.request("get_dailytask", "task", "{}")), 0);
    const auto before = std::filesystem::file_size(wal);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(codeOf(kit.request("get_dailytask", "task", "{}")), 0);
    EXPECT_EQ(std::filesystem::file_size(wal), before);
    kit.clock += 400;
    // Advancing the clock by 400 s makes the harvest change the player, so it must commit and the
    // log must grow.
    ASSERT_EQ(codeOf(kit.request("harvest", "farm", "{}")), 0);
    EXPECT_GT(std::filesystem::file_size(wal), before);
}

TEST_F(ServerRoad, StateSurvivesARestart) {
    kit.clock += 400;
    const int food = dataOf(kit.request("harvest", "farm", "{}"))->getItemIntValue("food", 0);
    ASSERT_GT(food, 0);
    // start stops the server and opens a new one on the same data directory; the session still
    // works without a new login.
    kit.start();
    cs::DictPtr status(dataOf(kit.request("login", "user", "{}"))->getSubDictionary("status"));
    // The player starts with 100 food, so the stored value must be that plus what the harvest
    // gave.
    EXPECT_EQ(status->getItemIntValue("food", 0), 100 + food);
}

TEST(ServerProcess, AnAnsweredChangeSurvivesAKill) {
    testsupport::TempDir data;
    ServerKit kit;
    // The child server does not read kit.clock, so requests are signed with the real time, which
    // session.now supplies to body().
    kit.session.now = time(nullptr);
    {
        // The child lives in this scope so it is gone before a second one opens on the same data
        // directory.
        ServerChild child(data.path());
        ASSERT_GT(child.port, 0) << "the server printed no url line";
        // attach records only the child's port and CA file; kit.server stays empty, so storedState
        // and rows have nothing to read here.
        kit.attach(child.port, child.caFile);
        kit.login("bob");
        ASSERT_EQ(codeOf(kit.request("save_team", "battle", kTeam)), 0);
        child.kill9();   // right after the answer, without a shutdown
    }
    // A new server process on the same data directory must find the saved team.
    ServerChild again(data.path());
    ASSERT_GT(again.port, 0);
    kit.attach(again.port, again.caFile);
    cs::DictPtr team(dataOf(kit.request("login", "user", "{}"))->getSubDictionary("team"));
    ASSERT_TRUE(team);
    // Slots 0 and 6 hold 3 and 9, as kTeam set them.
    EXPECT_EQ(team->getItemIntValue("0", -1), 3);
    EXPECT_EQ(team->getItemIntValue("6", -1), 9);
}

// The sample tables under resources/data, read by the client's own loaders:
// every table has its rows and the columns land where the lookups read them.
TEST_F(ServerLogin, SampleTablesLoadInTheClient) {
    CGameDataMgr* data = CGameDataMgr::GetInst();
    for (int hero = 1; hero <= 10; ++hero) {
        SroleCfg* role = data->GetRoleData(hero);
        ASSERT_TRUE(role) << hero;
        EXPECT_NE(role->image.find("_big"), std::string::npos);
        // Each hero's soldier type has a skill and a soldier row at level 1.
        EXPECT_TRUE(data->GetSkillData(role->soldierType, 1)) << hero;
        EXPECT_TRUE(data->GetSoldierData(role->soldierType, 1)) << hero;
    }
    EXPECT_EQ(data->GetMonsterData(10008)->quality, 2);   // "purple"
    // Five goldmine types and 13 pit positions, the 13 that every mine page lists.
    for (int type = 1; type <= 5; ++type) EXPECT_TRUE(data->GetGoldmineData(type)) << type;
    for (int pos = 1; pos <= 13; ++pos) EXPECT_TRUE(data->GetGoldminePosData(pos)) << pos;
    EXPECT_EQ(data->GetLevelData(5)->maxFighters, 4);
    EXPECT_EQ(data->GetEquipsData(3001)->slot, "weapon");
    EXPECT_TRUE(data->GetMaterialData(38) && data->GetMaterialData(39));
    // Server 2's list URL points at the loopback verify address.
    EXPECT_EQ(data->GetServerListUrl(2), "https://127.0.0.1:47811/verify");
    // MineOccupyTime of 4 is the holding length that the mine test waits out as 4 × 3600 s.
    EXPECT_EQ(getGlobalIntValue("MineOccupyTime", -1), 4);
    EXPECT_EQ(getGlobalIntValue("DialogLimit", -1), 30);
    EXPECT_STREQ(getLocalStringValue("E_STR_NET_ABNORMAL"),
                 "The network is not reachable. Please check your connection and try again.");
    EXPECT_STREQ(getLocalStringValue("E_STR_GOLDMINE_DISTRICT_10"), "District 10");
    EXPECT_EQ(BattleDatabase::sharedDb()->GetRowCount(), 15u);
    EXPECT_EQ(EffectDatabase::sharedDb()->GetRowCount(), 35u);
    EXPECT_EQ(DebuffConfig::sharedDb()->GetRowCount(), 3u);
    EXPECT_EQ(GirlDb::sharedDb()->elements().count(1), 1u);
    WordFilter filter;
    filter.Addfile("data/Sensitivewords.txt");
    std::string line = "no spamword here";
    filter.CheckAndModifystring(line, '*');
    // Each of the eight letters of the listed word becomes one '*', and the rest of the line stays
    // as it was.
    EXPECT_EQ(line, "no ******** here");
}

TEST_F(ServerRoad, GiftCodeOnceAndFeedback) {
    // The gift code is claimed for the logged-in uid through a plain GET, outside the signed game
    // requests.
    const std::string gift = "/cdkey?cdkey=WELCOME&uid=" + std::to_string(kit.session.uidValue);
    cs::DictPtr first = parse(kit.get(gift).body);
    ASSERT_EQ(codeOf(first), 0);
    cs::DictPtr awards(dataOf(first)->getSubDictionary("awards"));
    ASSERT_EQ(awards->getItemCount(), 2);   // arrays the client's award reader takes
    EXPECT_EQ(codeOf(parse(kit.get(gift).body)), 1);   // once per account
    EXPECT_EQ(codeOf(parse(kit.get("/cdkey?cdkey=NOPE&uid=" + std::to_string(kit.session.uidValue)).body)), 1);
    cs::DictPtr status(dataOf(kit.request("login", "user", "{}"))->getSubDictionary("status"));
    // Alice starts with 5000 gold, as the login test shows, so 6000 means the gift paid 1000 once
    // and the refused claims paid nothing.
    EXPECT_EQ(status->getItemIntValue("gold", 0), 6000);

    // The content as the client sends it: quoted Base64, percent-encoded.
    EXPECT_EQ(codeOf(parse(kit.get("/feedback?sid=1&openid=o&content=%22SGVsbG8%3D%22").body)), 0);
    // Two asterisks in quotes are not Base64, so this feedback is refused with code 3 and only the
    // first one is stored.
    EXPECT_EQ(codeOf(parse(kit.get("/feedback?sid=1&openid=o&content=%22%2A%2A%22").body)), 3);
    EXPECT_EQ(kit.rows("feedback"), 1);
}
