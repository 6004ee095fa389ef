// Shared by the playback tests: the battle fixture (battle_support.h) with
// the panel manager on a host layer, a recording battle host (result, skip,
// hide, replay flag) and toast, and the battle panel opened the way the
// battle entry opens it (create, set skip mode and origin, build, show,
// play). Reports are JSON text read by the report parser. The client scope
// puts the client back before and after; a fixture names the services it
// runs with when it builds the base (the client's battle host among them
// replaces the recording one).
#pragma once

#include <algorithm>
#include <optional>

#include "battle_support.h"
#include "client_scope.h"
#include "service_reset.h"
#include "CCLayer.h"
#include "battle/BattleHost.h"
#include "battle/HostedBattle.h"
#include "battle/SlayFieldPanel.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/Toast.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "layout/JsonLoader.h"
#include "panels/CUIManager.h"
#include "panels/SceneObject.h"

namespace battletest {

class RecordingHost : public BattleHost {
public:
    void ShowResult(HostedBattle* battle) override {
        log.push_back(std::string("result ") + (battle->isVictory() ? "victory" : "defeat"));
    }
    void SkipPlay(HostedBattle* battle) override {
        log.push_back("skip");
        BattleHost::SkipPlay(battle);
    }
    void HideBattleFieldPanel(HostedBattle* battle) override {
        CC_UNUSED_PARAM(battle);
        log.push_back("hide");
    }
    bool IsPlayBack() override { return playBack; }
    bool playBack = false;
    Log log;
};

class RecordingToast : public Toast {
public:
    void show(const char* text, const ccColor3B& colour) override {
        CC_UNUSED_PARAM(colour);
        log.push_back(text);
    }
    Log log;
};

inline CBattleReport parseReport(const std::string& json, int origin = 8) {
    cs::CSJsonDictionary dict;
    EXPECT_TRUE(dict.initWithDescription(json.c_str())) << json;
    CBattleReport report;
    report.FillData(&dict, origin, false);
    return report;
}

class PlaybackTest : public BattleTest {
protected:
    explicit PlaybackTest(testsupport::ClientScope::Services names = {}) : BattleTest(std::move(names)) {}
    void SetUp() override {
        BattleTest::SetUp();
        if (std::find(services.begin(), services.end(), "battle entry and host") == services.end())
            SetBattleHost(&host);
        SetToast(&toast);
        hostLayer = CCLayer::create();
        hostLayer->retain();
        hostLayer->onEnter();
        CUIManager::GetInstance()->Init(hostLayer, "");
        SlayFieldPanel::setRememberedSpeedMode(0);
    }
    void TearDown() override {
        delete handle;
        handle = nullptr;
        // The panels close while the host layer they stand on is still there.
        client.reset();
        hostLayer->onExit();
        hostLayer->cleanup();
        hostLayer->release();
        CCPoolManager::sharedPoolManager()->pop();
        SlayFieldPanel::setRememberedSpeedMode(0);
        BattleTest::TearDown();
    }
    // As the battle entry: a panel when there is none, skip mode and
    // origin, the widget tree, the show (kind 0: shown at once), the play.
    SlayFieldPanel* open(const CBattleReport& report, int skipMode = 0, int origin = 8, bool guide = false) {
        if (!handle) handle = new SceneObject<SlayFieldPanel>();
        SlayFieldPanel* panel = handle->GetOrCreatePanel();
        panel->SetSkippable(skipMode);
        panel->SetFromPlace(origin);
        EXPECT_NE(nullptr, panel->GetSelf());
        handle->ShowUi(0);
        panel->PlayBattle(report, guide);
        return panel;
    }
    void close() {
        if (handle) handle->HideUi(0, false);
        CCPoolManager::sharedPoolManager()->pop();
    }
    SlayFieldPanel* panel() { return handle ? handle->getPanel() : nullptr; }
    // Steps frames until the host's log has the entry; the seconds it took
    // (-1 when the limit passed). Taps the dialogue screen whenever it
    // shows, when asked to.
    float playUntil(const std::string& entry, float limit = 120.f, bool tapDialogue = false) {
        const float dt = 1.f / 64;
        for (float t = 0; t <= limit; t += dt) {
            for (const std::string& line : host.log)
                if (line == entry) return t;
            if (tapDialogue && panel() && panel()->dialogue().isShown()) panel()->_OnDialogTouch(nullptr);
            stepOnce(dt);
        }
        return -1.f;
    }
    // The player at a level, with a self object.
    static void playerLevel(int level) {
        CGKObjectManager::GetInst()->DeleteGKObject(0, OBJECT_TYPE_SELF);
        auto* self = static_cast<CGKSelfObject*>(CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF));
        auto* status = new cs::CSJsonDictionary();  // InitStatus deletes it
        status->initWithDescription(("{\"level\": " + std::to_string(level) + ", \"vip\": 0}").c_str());
        self->InitStatus(status);
    }
    // Settings of the global table, "name\tvalue" rows (written over the
    // fixture's and the sample's).
    void settings(const std::vector<std::pair<std::string, std::string>>& rows) {
        std::string text = "id\tname\tvalue\n-\t-\t-\n";
        int id = 1;
        for (const auto& row : rows) text += std::to_string(id++) + "\t" + row.first + "\t" + row.second + "\n";
        dir.write("data/global.dat", text);
        testsupport::resetService("tables");   // the table written again is read anew
    }

    RecordingHost host;
    RecordingToast toast;
    CCLayer* hostLayer = nullptr;
    SceneObject<SlayFieldPanel>* handle = nullptr;
};

// A report of one unit a side (left slot 4 id 10001, right slot 1 id
// 10002, 1000 health each) and the given rounds ("rounds" member text).
inline std::string duelReport(const std::string& rounds, bool success = true) {
    return std::string("{\"success\": ") + (success ? "1" : "0") +
           ", \"atk_name\": \"Left\", \"def_name\": \"Right\", \"atk_team_health\": 1000, \"def_team_health\": 1000,"
           " \"atk_team\": {\"4\": {\"id\": 10001, \"soldier_level\": 1, \"health\": 1000}},"
           " \"def_team\": {\"1\": {\"id\": 10002, \"soldier_level\": 1, \"health\": 1000}},"
           " \"rounds\": " +
           rounds + "}";
}

// The left unit's plain attack on the right unit, which keeps the health.
inline std::string leftHits(int health, int change = -100) {
    return "{\"atk\": 0, \"atk_pos\": 4, \"skill\": 0, \"def_pos\": [1], \"atk_status\": {\"4\": [0, -1, 1000, 0, 100]},"
           " \"def_status\": {\"1\": [0, -1, " +
           std::to_string(health) + ", " + std::to_string(change) + ", 50, 0, " + std::to_string(change) + "]}}";
}

}  // namespace battletest
