// Shared by the gold-mine panel tests: one offscreen window for the
// program (glyph textures are made once per font for the process, so the
// context must exist before the first label), the sample content with a
// global table of the tests' own in front, the stub scripts (the VIP
// profile answers the free and bought occupations a test sets), the panel
// manager on a scene on stage, the real controller and panel set, a canned
// game server that records what the panels ask for, and one recorder for
// the message box and the toasts that keeps the last box's OK.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CCLayer.h"
#include "CCScene.h"
#include "canned_game_server.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/MessageBox.h"
#include "core/services/Toast.h"
#include "goldmine/GoldMan2.h"
#include "goldmine/GoldMinePanelSet.h"
#include "goldmine/GoldmineData.h"
#include "panel_stage.h"
#include "pixel_support.h"
#include "script_stubs.h"
#include "test_support.h"

namespace goldminepanels {

using namespace cocos2d;
using namespace cocos2d::extension;

// "box<mode>:<text>" and "toast:<text>", in order; the last box's OK.
class Recorder : public MessageBox, public Toast {
public:
    void open(int mode, const char* text, CCObject* target, SEL_MessageBoxOk onOk, void* arg) override;
    void show(const char* text, const ccColor3B& colour) override;
    // Presses OK on the last box (false when it had no callback).
    bool ok();
    std::vector<std::string> events;

private:
    CCObject* m_target = nullptr;
    SEL_MessageBoxOk m_onOk = nullptr;
    void* m_arg = nullptr;
};

class GoldMinePanelsTest : public ::testing::Test {
protected:
    static constexpr const char* kGlobals =
        "id\tname\tvalue\n-\t-\t-\n1\tMineOccupyTime\t4\n2\tMineMaxOutput\t4\n3\tMineOpenLevel\t1\n";
    static constexpr int kNow = 1700000000;
    static constexpr int kUid = 7;

    void SetUp() override;
    void TearDown() override;

    static GoldMan2* man() { return GoldMan2::GetInst(); }
    static GoldMinePanelSet* panels() { return GoldMinePanelSet::GetInst(); }
    // The player (uid 7) at a level with gold and cash, the gold-mine record
    // (its members' JSON text, "" for none), and the VIP profile's free and
    // bought occupations.
    void player(int level, int gold, int cash, const std::string& mine, int freeTries = 3, int boughtTries = 2);
    // A page reply for the page: its "mines" and "lefts" members' JSON.
    void page(int page, const std::string& mines, const std::string& lefts = "{}");
    // The overview shown at once (kind 0).
    GoldMineViewPanel* openOverview();
    // The inside-mine panel shown at once and turned to the page, whose
    // fetch has been answered; then the page's data come as a reply
    // ("mines" JSON; "" for none), as ShowGoldMasterPanel brings them.
    GoldMasterBackground* openInside(int page, const std::string& mines = "");
    // Frames of the main loop for the seconds given; the device and the
    // server clock move along.
    static void step(float seconds, float dt = 0.25f);
    // Every request sent so far has been answered and handled.
    void settle();
    // The requests of an act, their argument texts in order.
    std::vector<std::string> sent(const std::string& act);
    static std::unique_ptr<cs::CSJsonDictionary> dict(const std::string& json);
    // Draws the scene and saves it in the working folder.
    bool shoot(const std::string& name);

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
    testsupport::CannedGameServer server;
    Recorder rec;
    CCScene* scene = nullptr;
    CCLayer* host = nullptr;
};

}  // namespace goldminepanels
