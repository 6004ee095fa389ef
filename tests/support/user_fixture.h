// Shared set-up of the user-data tests: the client put back to its first
// state on both sides (the client scope: an empty object manager and a
// cleared user data among it), the tables of tests/fixtures/user, the stub
// scripts and a recording stand-in for the seams of the areas above the
// data model.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "CCUserDefault.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/CityBadges.h"
#include "core/services/RoleReport.h"
#include "core/services/LoginPanelOpener.h"
#include "core/services/MainCityScene.h"
#include "core/services/PanelCloser.h"
#include "core/services/PanelFitting.h"
#include "core/services/Toast.h"
#include "core/services/VersionReport.h"
#include "data/GameDataMgr.h"
#include "data/object/GKGemObject.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleCardObject.h"
#include "data/object/GKSelfObject.h"
#include "data/user/Userdata.h"
#include "script_stubs.h"
#include "test_support.h"

namespace usertest {

// Records, as one list of texts, what the data model asks of the seams of
// the areas above it; installs itself into each while alive.
class RecordingDataSeams : public Toast, public CityBadges, public MainCityScene, public LoginPanelOpener,
                           public PanelCloser, public PanelFitting, public VersionReport, public RoleReport {
public:
    std::vector<std::string> calls;
    bool haveWidgets = true;

    RecordingDataSeams() { install(this); }
    ~RecordingDataSeams() override { install(nullptr); }
    // Into the seams again, after something put their defaults back.
    void reinstall() { install(this); }

    void setVersionData(const std::string& json) override { calls.push_back("version " + json); }
    void sendUserDataToSdkServer(const char* event) override { calls.push_back(std::string("sdk ") + event); }
    void loadScene() override { calls.push_back("city"); }
    void updateStatus(bool a, bool b, bool c, bool d) override {
        calls.push_back(std::string("city status ") + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0") +
                        (d ? "1" : "0"));
    }
    void updatePlayerInfo() override { calls.push_back("city player info"); }
    void updateFunctionsOpened() override { calls.push_back("city functions"); }
    void showLoginPanel(bool autoConnect) override {
        calls.push_back(std::string("login panel ") + (autoConnect ? "1" : "0"));
    }
    void showInputNamePanel() override { calls.push_back("name panel"); }
    void closeAllPanels() override { calls.push_back("close all"); }
    // One toast: its text joins the prompts, then the prompts show in the colour.
    void show(const char* text, const cocos2d::ccColor3B& c) override {
        calls.push_back(std::string("prompt ") + text);
        calls.push_back("show prompts " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
    }
    bool fitFullScreenBackground(IBasePanel*, const char* name, const cocos2d::CCSize& window) override {
        calls.push_back(std::string("fit ") + name + " " + std::to_string(int(window.width)) + "x" +
                        std::to_string(int(window.height)));
        return haveWidgets;
    }
    bool setPanelWidgetZOrder(IBasePanel*, const char* name, int z) override {
        calls.push_back(std::string("z ") + name + " " + std::to_string(z));
        return haveWidgets;
    }

private:
    static void install(RecordingDataSeams* r) {
        SetToast(r);
        SetCityBadges(r);
        SetMainCityScene(r);
        SetLoginPanelOpener(r);
        SetPanelCloser(r);
        SetPanelFitting(r);
        SetVersionReport(r);
        SetRoleReport(r);
    }
};

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services());
        services.reinstall();
        scripts.emplace();
        // Local settings go to a folder of this test.
        cocos2d::CCFileUtils::setCachesDirectory(caches.path());
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(testsupport::fixture("user"));
        files->purgeCachedEntries();
        testsupport::scriptstubs::clear();
    }
    void TearDown() override {
        client.reset();
        scripts.reset();
    }

    // A new dictionary from JSON text (the callee or the test deletes it).
    static cs::CSJsonDictionary* dict(const std::string& json) {
        auto* d = new cs::CSJsonDictionary();
        EXPECT_TRUE(d->initWithDescription(json.c_str())) << json;
        return d;
    }
    // What the main layer does before a login reply: a material, gem and
    // hero-card stack of count 0 for every table row.
    static void makeStacks() { CGKObjectManager::GetInst()->CreateEmptyStacks(); }
    // The self object with a status record.
    static CGKSelfObject* makeSelf(const std::string& statusJson = "{\"level\": 2, \"gold\": 100, \"cash\": 20}") {
        auto* self = static_cast<CGKSelfObject*>(CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF));
        self->InitStatus(dict(statusJson));
        return self;
    }

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir caches;
    testsupport::LogCapture log;
    std::optional<testsupport::ScriptStubScope> scripts;   // made after the client scope's reset
    RecordingDataSeams services;
};

}  // namespace usertest
