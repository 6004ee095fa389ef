// The battle entry: a report in, the battle panel open and played to its
// result, the result scripts called with the origin, the result shown once
// per playback, skips and replays, report texts, report files and the
// replay fetched from a game server.
#include <lua.hpp>

#include <mutex>

#include "playback_support.h"
#include "CCHttpClient.h"
#include "NetworkDetector.h"
#include "battle/BattleData.h"
#include "battle/BattleMan.h"
#include "battle/CopySceneMgr.h"
#include "core/script/ScriptEngine.h"
#include "core/services/NewsPanel.h"
#include "data/global/GlobalData.h"
#include "loopback_server.h"
#include "net/MessageMgr.h"

using namespace battletest;
namespace stubs = testsupport::scriptstubs;

namespace {

// The script functions the stubs record: a victory call carries the origin as its only argument,
// and results() adds the calls to both.
const char* const kVictory = "showBattleVictoryAPI";
const char* const kDefeat = "BattleFailedPanel:show";

// Counts HideNewsPanel calls so the replay tests can tell that opening a replay hid the news panel
// once and that an ignored reply hid nothing.
class RecordingNews : public NewsPanel {
public:
    void HideNewsPanel() override { ++hides; }
    int hides = 0;
};

class BattleEntryTest : public PlaybackTest {
protected:
    BattleEntryTest() : PlaybackTest({"battle entry and host"}) {}
    // The recorder is set after the base set-up and cleared before the base tear-down, so the news
    // service is never left holding this member once the fixture goes.
    void SetUp() override {
        PlaybackTest::SetUp();
        SetNewsPanel(&news);
    }
    void TearDown() override {
        SetNewsPanel(nullptr);
        PlaybackTest::TearDown();
    }
    // Null before any report has loaded and again after HideBattleFieldPanel.
    static SlayFieldPanel* entryPanel() { return BattleMan::GetInst()->GetPanel(); }
    static size_t results() { return stubs::count(kVictory) + stubs::count(kDefeat); }
    // Steps frames until the scripts have shown n results (at most the
    // limit in seconds); the seconds it took, or -1.
    static float playToResult(size_t n = 1, float limit = 60.f) {
        // The count is checked before each step, so this returns 0 when n results are already
        // shown; a 60-second limit allows at most 3841 steps of 1/64 s.
        const float dt = 1.f / 64;
        for (float t = 0; t <= limit; t += dt) {
            if (results() >= n) return t;
            stepOnce(dt);
        }
        return -1.f;
    }
    // Steps until the playback has started (the wipe that shows the panel
    // has ended and its start timer fired); false after the limit.
    static bool stepUntilPlaying(float limit = 5.f) {
        for (float t = 0; t <= limit; t += 1.f / 64) {
            if (entryPanel() && entryPanel()->getState() == BattlePlayback::kPlaying) return true;
            stepOnce();
        }
        return false;
    }
    // A duel of one round made of left hits of 900, won or lost as success says.
    static std::string oneRound(bool success = true) {
        return duelReport("{\"1\": [" + leftHits(900) + "]}", success);
    }

    RecordingNews news;
};

TEST_F(BattleEntryTest, AReportOpensThePanelWithItsSkipModeAndOriginAndLeavesPlayBack) {
    BattleMan* man = BattleMan::GetInst();
    EXPECT_EQ(8, man->GetOrigin());
    EXPECT_FALSE(man->IsSuccess());  // no panel yet
    // PlayBack sets the flag with no panel, and a null report to LoadBattleFromJson opens nothing
    // and leaves the flag set.
    man->PlayBack();
    EXPECT_TRUE(man->IsPlayBack());  // also without a panel
    man->LoadBattleFromJson(nullptr, 1, 3, false);
    EXPECT_EQ(nullptr, entryPanel());
    EXPECT_TRUE(man->IsPlayBack());

    cs::CSJsonDictionary report;
    ASSERT_TRUE(report.initWithDescription(oneRound().c_str()));
    // Skip mode 4 and place 0; loading clears the playback flag and marks the battle as coming
    // from the copy scene.
    GetBattleEntry()->loadBattleForPlay(&report, 4, 0, false);
    SlayFieldPanel* panel = entryPanel();
    ASSERT_NE(nullptr, panel);
    EXPECT_FALSE(man->IsPlayBack());
    EXPECT_TRUE(man->IsLastBattleFromCopyScene());
    EXPECT_EQ(4, panel->getSkipMode());
    EXPECT_EQ(0, panel->getFromPlace());
    EXPECT_TRUE(CUIManager::GetInstance()->isShown(panel));
    EXPECT_EQ(BattlePlayback::kReady, panel->getState());
    EXPECT_EQ(1u, panel->getUnits(true).size());
    EXPECT_TRUE(man->IsSuccess());
}

TEST_F(BattleEntryTest, TheResultScriptsGetTheOutcomeAndTheOrigin) {
    const struct {
        bool success;
        int origin;
    } cases[] = {{true, 8}, {true, 3}, {false, 8}, {false, 1}};
    for (const auto& c : cases) {
        // Stub counts are cleared so each case sees only its own result calls.
        stubs::clear();
        LoadBattleForLuaPlay(oneRound(c.success).c_str(), 0, c.origin);
        ASSERT_GE(playToResult(), 0.f) << c.origin;
        if (c.success) {
            ASSERT_EQ(1u, stubs::count(kVictory));
            EXPECT_EQ(std::vector<std::string>{std::to_string(c.origin)}, stubs::callsTo(kVictory)[0].args);
            EXPECT_EQ(0u, stubs::count(kDefeat));
        } else {
            EXPECT_EQ(1u, stubs::count(kDefeat));
            EXPECT_EQ(0u, stubs::count(kVictory));
        }
        // The panel stays open beneath the result.
        EXPECT_TRUE(CUIManager::GetInstance()->isShown(entryPanel()));
        // The panel is closed between cases, and the short step lets the close finish before the
        // next report loads.
        BattleMan::GetInst()->HideBattleFieldPanel();
        EXPECT_EQ(nullptr, entryPanel());
        step(0.1f);
    }
}

TEST_F(BattleEntryTest, ShowingThePanelAgainAfterItsResultDoesNotReplayTheFinish) {
    LoadBattleForLuaPlay(oneRound().c_str(), 0, 8);
    ASSERT_GE(playToResult(), 0.f);
    SlayFieldPanel* panel = entryPanel();
    // A result panel over it closes: the battle panel is top-most again,
    // which re-arms its start timer.
    panel->OnShow();
    step(3.f);
    EXPECT_EQ(1u, results());
    EXPECT_EQ(BattlePlayback::kFinished, panel->getState());

    // Playing it again reaches a second result.
    BattleMan::GetInst()->PlayBattle();
    panel->OnShow();
    ASSERT_GE(playToResult(2), 0.f);
    panel->OnShow();
    step(3.f);
    EXPECT_EQ(2u, results());
}

TEST_F(BattleEntryTest, SkipShowsTheResultAtOnceAndOnlyOnce) {
    // Two rounds, so the skip comes while the battle still has more to play; skip mode 2 allows
    // skipping.
    LoadBattleForLuaPlay(duelReport("{\"1\": [" + leftHits(900) + "], \"2\": [" + leftHits(800) + "]}").c_str(), 2, 8);
    ASSERT_TRUE(stepUntilPlaying());
    step(0.2f);  // round 1 under way
    SlayFieldPanel* panel = entryPanel();
    // Skipping stops the playback and shows the victory right away; later frames must not add a
    // second one.
    panel->OnClickIgnore(nullptr);
    EXPECT_EQ(BattlePlayback::kStopped, panel->getState());
    EXPECT_EQ(1u, stubs::count(kVictory));
    // The units still running finish without a second result.
    step(5.f);
    EXPECT_EQ(1u, results());
}

TEST_F(BattleEntryTest, APlayBackCanAlwaysBeSkipped) {
    // Level 1 is below the SkipFightLevel of 99, so in skip mode 4 the first skip only shows a
    // toast; once PlayBack is set, the skip goes through.
    playerLevel(1);
    settings({{"SkipFightLevel", "99"}});
    LoadBattleForLuaPlay(oneRound().c_str(), 4, 8);
    ASSERT_TRUE(stepUntilPlaying());
    entryPanel()->OnClickIgnore(nullptr);  // below the skip level: a toast
    EXPECT_EQ(0u, results());
    EXPECT_EQ(1u, toast.log.size());
    BattleMan::GetInst()->PlayBack();
    EXPECT_TRUE(BattleMan::GetInst()->IsPlayBack());
    entryPanel()->OnShow();
    ASSERT_TRUE(stepUntilPlaying());
    entryPanel()->OnClickIgnore(nullptr);
    EXPECT_EQ(1u, results());
}

// Lua binding taking the report text, the skip mode and the origin; it pushes no results.
int luaLoadBattle(lua_State* L) {
    LoadBattleForLuaPlay(lua_tostring(L, 1), (int)lua_tointeger(L, 2), (int)lua_tointeger(L, 3));
    return 0;
}

TEST_F(BattleEntryTest, AReportTextFromTheScriptsPlaysToItsResult) {
    lua_State* L = GetLuaState();
    ASSERT_NE(nullptr, L);
    lua_register(L, "LoadBattleForLuaPlay", luaLoadBattle);
    // The report sits inside a long-bracket string, so its quotes need no escaping; skip mode 2
    // and origin 5.
    const std::string chunk = "local report = [[" + oneRound() + "]]\nLoadBattleForLuaPlay(report, 2, 5)";
    executeScriptChunk(chunk.c_str());
    ASSERT_NE(nullptr, entryPanel());
    EXPECT_EQ(2, entryPanel()->getSkipMode());
    ASSERT_GE(playToResult(), 0.f);
    EXPECT_EQ(std::vector<std::string>{"5"}, stubs::callsTo(kVictory).at(0).args);
    EXPECT_EQ(900, entryPanel()->getUnits(false).begin()->second->GetCurrentHealthPoint());
}

TEST_F(BattleEntryTest, AReportFilePlaysAsAReplayAndAnUnreadableOneStillEnds) {
    // A report file plays as a replay: skip mode 2 and origin 8.
    dir.write("archive/first.json", oneRound());
    PlayBattleFromArchive("archive/first.json", false);
    ASSERT_NE(nullptr, entryPanel());
    EXPECT_EQ(2, entryPanel()->getSkipMode());
    EXPECT_EQ(8, entryPanel()->getFromPlace());
    ASSERT_GE(playToResult(), 0.f);
    EXPECT_EQ(std::vector<std::string>{"8"}, stubs::callsTo(kVictory).at(0).args);

    // Missing, empty and broken files: an empty battle that is lost.
    const char* const broken[] = {"archive/none.json", "archive/empty.json", "archive/broken.json"};
    dir.write("archive/empty.json", "");
    dir.write("archive/broken.json", "{\"rounds\": [");
    // n counts the results so far, starting at the first file's victory; each unreadable file adds
    // one defeat, so there are n - 1 defeats.
    size_t n = 1;
    for (const char* file : broken) {
        PlayBattleFromArchive(file, false);
        EXPECT_TRUE(entryPanel()->getUnits(true).empty()) << file;
        ASSERT_GE(playToResult(++n, 5.f), 0.f) << file;
        EXPECT_EQ(n - 1, stubs::count(kDefeat)) << file;
    }
}

TEST_F(BattleEntryTest, AwardListsFollowTheScriptsText) {
    CBattleData* data = CBattleData::getInst();
    // Only array entries are kept (the 7 and the object are dropped) and numbers become text, so
    // 101 reads "101"; text that is not JSON clears the list.
    data->updateAwardView("[[\"user\", \"gold\", 300], 7, {\"x\": 1}, [\"material\", 101, 2]]");
    ASSERT_EQ(3u, data->getAwards().size());
    EXPECT_EQ("user", data->getAwards()[0].kind);
    EXPECT_EQ("gold", data->getAwards()[0].sub);
    EXPECT_EQ("material", data->getAwards()[2].kind);
    EXPECT_EQ("101", data->getAwards()[2].sub);
    data->updateAwardView("not json");
    EXPECT_TRUE(data->getAwards().empty());
    data->updateAwardView("[[\"user\", \"cash\", 1]]");
    GetBattleEntry()->clearAwardView();
    EXPECT_TRUE(data->getAwards().empty());
}

// --- replays ------------------------------------------------------------------------

class ReplayTest : public BattleEntryTest {
protected:
    void SetUp() override {
        BattleEntryTest::SetUp();
        // The network type is forced to wifi so the replay request is sent.
        NetworkDetector::forceType(NetworkDetector::kWifi);
        // The handler runs on the server's thread, so the records are guarded by the mutex; each
        // request is recorded as act, mod and args joined by spaces and answered with the current
        // reply.
        server.server().Post("/game", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            bodies.push_back(req.get_param_value("act") + " " + req.get_param_value("mod") + " " +
                             req.get_param_value("args"));
            res.set_content(reply, "application/json");
        });
        ASSERT_TRUE(server.start());
        // Game requests go to the loopback server.
        CGlobalData::GetInst()->m_strGameServer = server.url("/game");
    }
    void TearDown() override {
        server.stop();
        BattleEntryTest::TearDown();
    }
    std::vector<std::string> seen() {
        std::lock_guard<std::mutex> lock(mutex);
        return bodies;
    }
    // Feeds a reply straight into the replay response handler, with no HTTP in between.
    static void answer(const std::string& text) {
        cs::CSJsonDictionary reply;
        ASSERT_TRUE(reply.initWithDescription(text.c_str())) << text;
        CCopySceneMgr::getInst()->_replayRespone(&reply);
    }
    // A JSON string holding the text.
    static std::string quoted(const std::string& text) {
        cs::CSJsonDictionary holder;
        holder.insertItem("t", text.c_str());
        const std::string compact = holder.getCompactDescription();
        return compact.substr(5, compact.size() - 6);
    }

    testsupport::LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::string reply;
};

TEST_F(ReplayTest, TheRequestAsksForThePlaceAndIdAndItsReportPlaysAsAReplay) {
    // With a null place no request goes out, so no response arrives within 0.2 s.
    CCopySceneMgr::getInst()->doReplay(nullptr, 5);
    EXPECT_FALSE(cocos2d::extension::CCHttpClient::getInstance()->waitForResponses(1, 0.2));
    EXPECT_TRUE(seen().empty());

    // The battle report is sent as a JSON string inside the reply.
    reply = "{\"code\": 0, \"data\": {\"battle\": " + quoted(oneRound()) + "}}";
    CBattleData::getInst()->updateAwardView("[[\"user\", \"gold\", 1]]");
    CCopySceneMgr::getInst()->doReplay("mine", 42);
    ASSERT_TRUE(cocos2d::extension::CCHttpClient::getInstance()->waitForResponses(1, 20.0));
    cocos2d::extension::CCHttpClient::getInstance()->dispatchResponses();
    // act get, mod replay, and args holding the id and the place as compact JSON.
    ASSERT_EQ(std::vector<std::string>{"get replay {\"id\":42,\"place\":\"mine\"}"}, seen());

    SlayFieldPanel* panel = entryPanel();
    ASSERT_NE(nullptr, panel);
    // The replay opens with skip mode 2 from origin 8 and not as a guide; the news panel is hidden
    // once and the award list is cleared.
    EXPECT_EQ(2, panel->getSkipMode());
    EXPECT_EQ(8, panel->getFromPlace());
    EXPECT_FALSE(panel->isGuide());
    EXPECT_EQ(1, news.hides);
    EXPECT_TRUE(CBattleData::getInst()->getAwards().empty());
    ASSERT_GE(playToResult(), 0.f);
    EXPECT_EQ(std::vector<std::string>{"8"}, stubs::callsTo(kVictory).at(0).args);
}

TEST_F(ReplayTest, RepliesWithoutAReportAreIgnored) {
    CBattleData::getInst()->updateAwardView("[[\"user\", \"gold\", 1]]");
    // Each reply lacks code 0 or lacks a battle string holding a JSON object: a wrong or missing
    // code, no data, data that is not an object, no battle, a number or object in place of the
    // string, an array in the string, or text that is not JSON.
    const std::string ignored[] = {
        "{\"code\": 1, \"data\": {\"battle\": \"{}\"}}", "{\"code\": 0}", "{\"code\": 0, \"data\": 3}",
        "{\"code\": 0, \"data\": {}}", "{\"code\": 0, \"data\": {\"battle\": 12}}",
        "{\"code\": 0, \"data\": {\"battle\": {\"success\": 1}}}", "{\"code\": 0, \"data\": {\"battle\": \"[1, 2]\"}}",
        "{\"code\": 0, \"data\": {\"battle\": \"not json\"}}", "{\"data\": {\"battle\": \"{}\"}}"};
    for (const std::string& text : ignored) {
        answer(text);
        EXPECT_EQ(nullptr, entryPanel()) << text;
    }
    // Ignored replies leave the news panel alone and keep the award set before them.
    EXPECT_EQ(0, news.hides);
    EXPECT_EQ(1u, CBattleData::getInst()->getAwards().size());
}

}  // namespace
