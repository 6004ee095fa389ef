// Shared by the news, loudspeaker and tip panel tests: one offscreen
// window, the sample content's layouts, pictures and tables behind the
// stub scripts, the panel manager on a scene on stage, a recording message
// box, the news panel seam through the news manager, and a player made from
// a login reply. The client scope puts the client back on both sides.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pixel_support.h"
#include "panel_stage.h"
#include "CCLayer.h"
#include "CCScene.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/MessageBox.h"
#include "news/NewsMgr.h"
#include "script_stubs.h"
#include "test_support.h"

namespace newstest {


class RecordingBox : public MessageBox {
public:
    void open(int mode, const char* text, cocos2d::CCObject*, SEL_MessageBoxOk, void*) override {
        log.push_back(std::to_string(mode) + " " + (text ? text : ""));
    }
    std::vector<std::string> log;
};

class NewsPanelsTest : public ::testing::Test {
protected:
    static constexpr int kNow = 1700000000;

    void SetUp() override;
    void TearDown() override;

    // The player of a login reply's data members.
    static void player(const std::string& data);
    // Frames of the main loop for the seconds given.
    static void step(float seconds, float dt = 1.f / 50);
    static std::unique_ptr<cs::CSJsonDictionary> dict(const std::string& json);
    // Draws the scene and saves it as name under NEWS_SHOTS_DIR (else the
    // test's own folder).
    bool shoot(const std::string& name);

    // What the client scope installs; a derived fixture adds to it before
    // this set-up.
    testsupport::ClientScope::Services services{"text lookup", "panel services", "news panel", "effect shaders"};
    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
    RecordingBox box;
    cocos2d::CCScene* scene = nullptr;
    cocos2d::CCLayer* host = nullptr;
};

}  // namespace newstest
