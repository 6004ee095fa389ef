// Shared by the gold-mine controller tests: the sample tables and texts
// with a global table of the tests' own in front, the stub scripts (the
// VIP profile answers 3 + level free and 2 bought occupations), a canned
// game server, and one recorder for the message box, the battle entry and
// the gold-mine panels that writes every call into one event list, so
// tests compare orders. The client scope puts the client back on both sides.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CCObject.h"
#include "canned_game_server.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/BattleEntry.h"
#include "core/services/MessageBox.h"
#include "goldmine/GoldMan2.h"
#include "goldmine/GoldMinePanels.h"
#include "goldmine/GoldmineData.h"
#include "script_stubs.h"
#include "test_support.h"

namespace goldminetest {

// Events: "box:<text>", "battle:<skip>,<origin>,<guide>,<report id>",
// "awards", "overview:<kind>", "inside:<kind>,<page>", "refresh",
// "refresh:<page>", "hide overview"/"hide help"/"hide inside".
class Recorder : public MessageBox, public BattleEntry, public GoldMinePanels {
public:
    std::vector<std::string> events;

    void open(int mode, const char* text, cocos2d::CCObject*, SEL_MessageBoxOk, void*) override;
    void loadBattleForPlay(cs::CSJsonDictionary* report, int skipMode, int origin, bool guide) override;
    void clearAwardView() override { events.push_back("awards"); }
    void showOverview(int kind) override { events.push_back("overview:" + std::to_string(kind)); }
    void hideOverview(int) override { events.push_back("hide overview"); }
    void hideHelp(int) override { events.push_back("hide help"); }
    void showInside(int kind, int page) override;
    void hideInside(int) override { events.push_back("hide inside"); }
    void refreshOverview() override { events.push_back("refresh"); }
    void refreshInside(int page) override { events.push_back("refresh:" + std::to_string(page)); }

    // The events that start with prefix, in order.
    std::vector<std::string> only(const std::string& prefix) const;
};

// Counts calls of the controller's stored callback.
class CallbackSink : public cocos2d::CCObject {
public:
    int calls = 0;
    void onPage() { ++calls; }
};

class GoldManTest : public ::testing::Test {
protected:
    static constexpr const char* kGlobals =
        "id\tname\tvalue\n-\t-\t-\n1\tMineOccupyTime\t4\n2\tMineMaxOutput\t4\n3\tMineOpenLevel\t1\n";
    static constexpr int kNow = 1700000000;

    void SetUp() override;
    void TearDown() override;

    static GoldMan2* man() { return GoldMan2::GetInst(); }
    static CGoldmineData* store() { return CGoldmineData::GetInst(); }
    // A player from a login reply's data members, with the server clock at kNow.
    static void player(const std::string& data);
    static std::unique_ptr<cs::CSJsonDictionary> dict(const std::string& json);
    // Feeds a canned reply to a handler of the controller.
    void reply(void (GoldMan2::*handler)(cs::CSJsonDictionary*), const std::string& json);
    // Frames of the scheduler for the seconds given (the device clock moves along).
    static void step(float seconds, float dt = 0.25f);
    // Waits until the canned server answered n requests and the replies ran.
    void answered(size_t n);
    // The recorded boxes' texts.
    std::vector<std::string> boxes() const;

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
    testsupport::CannedGameServer server;
    Recorder rec;
};

}  // namespace goldminetest
