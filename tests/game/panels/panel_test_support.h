// Shared by the panel tests: the panel fixtures (tests/fixtures/panels, see
// make_fixtures.py there) in the search paths, the stub script tree, a host
// layer on stage with the panel manager on it, the panel services
// installed, a recording sound output, a scheduler stepped in binary
// fractions of a second, panels and handles that record their calls, and
// script handler ids that record theirs through the stub recorder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLayer.h"
#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCScheduler.h"
#include "CCTouchDispatcher.h"
#include "DeviceClock.h"
#include "layout/JsonLoader.h"
#include "lua.hpp"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "panels/PanelServices.h"
#include "panels/SceneObject.h"
#include "panels/Snd.h"
#include "client_scope.h"
#include "script_stubs.h"
#include "test_support.h"
#include "tolua_fix.h"

namespace paneltest {

using namespace cocos2d;
using namespace cocos2d::extension;
using Log = std::vector<std::string>;

// What reached the audio: "music <path> loop", "stop music", "effect <path>".
class RecordingSound : public SoundOutput {
public:
    void playMusic(const std::string& path, bool loop) override {
        log.push_back("music " + path + (loop ? " loop" : ""));
    }
    void stopMusic() override { log.push_back("stop music"); }
    void playEffect(const std::string& path) override { log.push_back("effect " + path); }
    void setMusicVolume(float v) override { music = v; }
    float getMusicVolume() override { return music; }
    void setEffectsVolume(float v) override { effects = v; }
    float getEffectsVolume() override { return effects; }
    Log log;
    float music = 1.f, effects = 1.f;
};

// A panel built from panel/plain.json that writes "<label> <call>" for its
// life-cycle calls. Its name is the label up to a '#' ("A#2" is a second
// object named "A"); a label starting with '~' is not ordered.
class RecordingPanel : public IBasePanel {
public:
    RecordingPanel(const std::string& label, Log* log) : m_label(label), m_log(log) {
        m_name = label.substr(0, label.find('#'));
    }
    ~RecordingPanel() override { m_log->push_back(m_label + " deleted"); }
    const char* GetPanelName() override { return m_name.c_str(); }
    const char* GetPanelResPath() override { return m_path.c_str(); }
    void Init() override { m_log->push_back(m_label + " init"); }
    void OnHide() override { m_log->push_back(m_label + " hide"); }
    void OnShow() override { m_log->push_back(m_label + " show"); }
    void OnOverlapped() override { m_log->push_back(m_label + " overlapped"); }
    bool isOrdered() override { return m_name[0] != '~'; }
    void onPanelDestroyed(CCObject* sender) override {
        IBasePanel::onPanelDestroyed(sender);
        m_log->push_back(m_label + " destroyed");
    }
    void setName(const std::string& name) { m_name = name; }
    std::string m_path = "panel/plain.json";

private:
    std::string m_label;
    std::string m_name;
    Log* m_log;
};

// A handle of one recording panel (made at its first show, like the
// system's handles), persistent when asked.
class RecordingHandle : public ISceneObject {
public:
    RecordingHandle(const std::string& label, Log* log, bool persistent)
        : m_label(label), m_log(log), m_persistent(persistent) {}
    ~RecordingHandle() override { ReleaseHandlePanel(this, m_panel); }
    void ShowUi(int kind) override {
        if (!m_panel) m_panel = new RecordingPanel(m_label, m_log);
        OpenPanel(m_panel, kind);
    }
    void HideUi(int kind, bool keepTop) override {
        if (!m_panel) return;
        IBasePanel* panel = m_panel;
        m_panel = nullptr;
        ClosePanel(panel, kind, keepTop);
    }
    bool ShouldBePersistent() override { return m_persistent; }
    RecordingPanel* panel() { return m_panel; }

private:
    std::string m_label;
    Log* m_log;
    bool m_persistent;
    RecordingPanel* m_panel = nullptr;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services{"panel services"}, director);
        scripts.emplace();
        DeviceClock::set(100.0, 1700000000.0);
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(dir.path() + "/");
        files->setSearchPaths({testsupport::scriptstubs::root() + "/", dir.path() + "/",
                               testsupport::fixture("panels") + "/"});
        files->purgeCachedEntries();
        SetSoundOutput(&sound);
        host = CCLayer::create();
        host->retain();
        host->onEnter();
        CUIManager::GetInstance()->Init(host, "");
        stubs().clear();
    }
    void TearDown() override {
        Snd::deactivateSndEffect();
        for (auto& handle : handles) delete handle.second;
        handles.clear();
        for (auto& panel : panels) panel.second->release();
        panels.clear();
        // The panel manager lets its panels go while the host still holds them.
        client.reset();
        host->onExit();
        host->cleanup();
        host->release();
        CCPoolManager::sharedPoolManager()->pop();
        scripts.reset();
    }

    // The sound table (data/sound.dat) of these rows, "<id>\t\t<file>\n"
    // each; "Music/" is put before the file names.
    void useSoundTable(const std::string& rows) {
        dir.write("data/sound.dat", "id\tc1\tfile\n-\t-\t-\n" + rows);
    }
    // Shader sources and the label font (pixel tests).
    static void useResources() { CCFileUtils::sharedFileUtils()->addSearchPath(CLIENT_SOURCE_DIR "/resources/"); }

    // Frames pass: the device clock, the scheduler (actions) and, as at
    // the end of every frame of the main loop, the autorelease pool.
    static void step(float seconds, float dt = 1.f / 64) {
        for (float t = 0; t < seconds; t += dt) {
            DeviceClock::advance(dt);
            CCDirector::sharedDirector()->getScheduler()->update(dt);
            CCPoolManager::sharedPoolManager()->pop();
        }
    }
    static bool touchOn() { return CCDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents(); }
    static CUIManager* manager() { return CUIManager::GetInstance(); }

    // The panel of a label, made on first use; the test holds its reference
    // until a close hands it to the manager (forget).
    RecordingPanel* panel(const std::string& label) {
        RecordingPanel*& p = panels[label];
        if (!p) p = new RecordingPanel(label, &log);
        return p;
    }
    void forget(const std::string& label) { panels.erase(label); }
    RecordingHandle* handle(const std::string& label, bool persistent = false) {
        RecordingHandle*& h = handles[label];
        if (!h) h = new RecordingHandle(label, &log, persistent);
        return h;
    }

    struct Stubs {
        void clear() { testsupport::scriptstubs::clear(); }
        size_t count(const std::string& name) { return testsupport::scriptstubs::count(name); }
    };
    static Stubs stubs() { return Stubs(); }

    // A handler id whose function records "<name>" (and its arguments) in
    // the stub recorder.
    static int handler(const std::string& name) {
        lua_State* L = CCLuaEngine::defaultEngine()->getLuaStack()->getLuaState();
        const int top = lua_gettop(L);
        const std::string chunk =
            "return function(...) require('ceremony/stubs/recorder').record('" + name + "', ...) end";
        EXPECT_EQ(0, luaL_dostring(L, chunk.c_str()));
        const int id = toluafix_ref_function(L, -1, 0);
        lua_settop(L, top);
        return id;
    }
    // The handler ids alive in the script engine.
    static int liveHandlers() {
        return testsupport::liveScriptHandlers(CCLuaEngine::defaultEngine()->getLuaStack()->getLuaState());
    }

    // Kept by the tests that draw into a window of their own.
    testsupport::ClientScope::Director director = testsupport::ClientScope::Director::Fresh;
    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir dir;
    testsupport::LogCapture capture;
    std::optional<testsupport::ScriptStubScope> scripts;
    RecordingSound sound;
    CCLayer* host = nullptr;
    Log log;
    std::map<std::string, RecordingPanel*> panels;
    std::map<std::string, RecordingHandle*> handles;
};

}  // namespace paneltest
