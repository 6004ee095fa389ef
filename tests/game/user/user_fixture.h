// Shared set-up of the user-data tests: the tables of tests/fixtures/user,
// the stub scripts, an empty object manager, a cleared user data and a
// recording stand-in for the services of the areas above the data model.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "data/DataServices.h"
#include "data/GameDataMgr.h"
#include "data/object/GKObjectManager.h"
#include "data/user/Userdata.h"
#include "script_stubs.h"
#include "test_support.h"

namespace usertest {

// Each overridden service call is appended to calls as a short string, in call order, so a test
// can compare the whole sequence. The two widget calls also return haveWidgets.
class RecordingDataServices : public DataServices {
public:
    // Holds one entry per service call, oldest first. It starts empty because gtest builds a new
    // fixture, and so a new recorder, for every test.
    std::vector<std::string> calls;
    // This is what fitFullScreenBackground and setPanelWidgetZOrder return. Set it to false to
    // make a panel behave as if its widget is missing.
    bool haveWidgets = true;

    void setVersionData(const std::string& json) override { calls.push_back("version " + json); }
    void sendUserDataToSdkServer(const char* event) override { calls.push_back(std::string("sdk ") + event); }
    void loadMainScene() override { calls.push_back("city"); }
    // The flags are written as digits in argument order: (true, false, false, true) records "city
    // status 1001".
    void updateMainCityStatus(bool a, bool b, bool c, bool d) override {
        calls.push_back(std::string("city status ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0") +
                        (d ? "1" : "0"));
    }
    void updateMainCityPlayerInfo() override { calls.push_back("city player info"); }
    void updateMainCityFunctionsOpened() override { calls.push_back("city functions"); }
    void showLoginPanel(bool autoConnect) override {
        calls.push_back(std::string("login panel ") + (autoConnect ? "1" : "0"));
    }
    void showInputNamePanel() override { calls.push_back("name panel"); }
    void closeAllPanels() override { calls.push_back("close all"); }
    void addPrompt(const char* text) override { calls.push_back(std::string("prompt ") + text); }
    void showPrompt(const cocos2d::ccColor3B& c) override {
        calls.push_back("show prompts " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    // The window size is truncated to whole numbers, so a 1136.5 by 640 window records "fit <name>
    // 1136x640".
    bool fitFullScreenBackground(IBasePanel*, const char* name, const cocos2d::CCSize& window) override {
        calls.push_back(std::string("fit ") + name + " " + std::to_string(int(window.width)) + "x" +
                        std::to_string(int(window.height)));
        return haveWidgets;
    }
    bool setPanelWidgetZOrder(IBasePanel*, const char* name, int z) override {
        calls.push_back(std::string("z ") + name + " " + std::to_string(z));
        return haveWidgets;
    }
};

class UserTest : public ::testing::Test {
protected:
    // The resource root is pointed at the user fixture folder, and cached file entries are purged,
    // before the game data manager is purged. Later table loads then read the fixture files.
    // Objects and user data are cleared, and the recorder is installed as the data services.
    void SetUp() override {
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(testsupport::fixture("user"));
        files->purgeCachedEntries();
        CGameDataMgr::purge();
        CGKObjectManager::GetInst()->ClearAllObject();
        CUserdata::GetInst()->ReLoadClearData();
        SetDataServices(&services);
        testsupport::scriptstubs::clear();
    }
    // The global services pointer is reset to null here, before the fixture and its recorder are
    // destroyed, so it never points at a dead recorder.
    void TearDown() override {
        CGKObjectManager::GetInst()->ClearAllObject();
        CUserdata::GetInst()->ReLoadClearData();
        SetDataServices(nullptr);
        CGameDataMgr::purge();
    }

    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
    // The fixture owns this recorder; SetUp installs its address and TearDown withdraws it.
    RecordingDataServices services;
};

}  // namespace usertest
