// Shared by the battle tests: the battle fixtures (tests/fixtures/battle:
// small timing, effect, debuff, soldier and monster tables and effect
// descriptors, see its README.md) before the sample resources (pictures,
// number atlases), the stub script tree, a stage whose children run their
// actions, a scheduler stepped in binary fractions of a second, a recording
// sound output and a battle player that records what units tell it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCScheduler.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "DeviceClock.h"
#include "animation/AnimationMgr.h"
#include "animation/PosAniMgr.h"
#include "battle/BattleEvents.h"
#include "battle/BattlePlayer.h"
#include "battle/Legion.h"
#include "data/GameDataMgr.h"
#include "data/battle/BattleDatabase.h"
#include "data/battle/CoreBattle.h"
#include "data/battle/DebuffConfig.h"
#include "data/battle/EffectDatabase.h"
#include "data/object/GKObjectManager.h"
#include "panels/CSoundMgr.h"
#include "panels/Snd.h"
#include "client_scope.h"
#include "script_stubs.h"
#include "test_support.h"

namespace battletest {

using namespace cocos2d;
using Log = std::vector<std::string>;

// Slot s of the left side stands at (400 - 100 (s / 3), 400 - 100 (s % 3));
// the right side mirrors it around x = 568.
inline CCPoint slotPoint(bool left, int slot) {
    if (slot < 0 || slot > 8) return CCPoint();
    const float x = 400.f - 100.f * (slot / 3), y = 400.f - 100.f * (slot % 3);
    return CCPoint(left ? x : 1136.f - x, y);
}

// A battle player that answers from a record it is given and writes down
// every report as text.
class RecordingPlayer : public IBattlePlayer {
public:
    void onElementDone() override { log.push_back("done"); }
    void onElementStarted() override { log.push_back("started"); }
    int GetAttackerCount() override { return (int)record.atk_status.size(); }
    int GetDefenderCount() override { return (int)record.def_pos.size(); }
    void GetAttackerIndexSet(std::set<int>& slots) override {
        slots.clear();
        for (const auto& entry : record.atk_status) slots.insert(entry.first);
    }
    CCPoint GetPositionByPos(bool left, int slot) override { return slotPoint(left, slot); }
    int GetTargetPosIndex(int i) override {
        return i >= 0 && i < (int)record.def_pos.size() ? record.def_pos[i] : 0;
    }
    CCPoint GetTargetPosition(bool left, int i) override {
        if (i < 0 || i >= (int)record.def_pos.size()) return CCPoint();
        return slotPoint(left, record.def_pos[i]);
    }
    int CalcZOrderByPosIndex(int slot) override { return BattleSlotZOrder(slot); }
    void GetAtkStatusSet(std::set<int>& slots) override { GetAttackerIndexSet(slots); }
    void getAliveIndexSet(bool left, std::set<int>& slots) override {
        CC_UNUSED_PARAM(left);
        slots.clear();
    }
    void UpdateHealth(int health, int barChange, bool left, int unitId, int slot) override {
        log.push_back("health " + std::to_string(health) + " " + std::to_string(barChange) + (left ? " L " : " R ") +
                      std::to_string(unitId) + " " + std::to_string(slot));
    }
    void UpdateLegionPosition(CLegion* unit, bool left, int newSlot) override {
        CC_UNUSED_PARAM(unit);
        log.push_back(std::string("position ") + (left ? "L " : "R ") + std::to_string(newSlot));
    }
    void UpdatePower(int power, bool left, int unitId, int slot) override {
        CC_UNUSED_PARAM(left);
        CC_UNUSED_PARAM(unitId);
        CC_UNUSED_PARAM(slot);
        log.push_back("power " + std::to_string(power));
    }
    void UpdateBuffState(int roleId, bool left, int slot, int bit, bool on) override {
        CC_UNUSED_PARAM(roleId);
        CC_UNUSED_PARAM(left);
        CC_UNUSED_PARAM(slot);
        log.push_back("buff " + std::to_string(bit) + (on ? " on" : " off"));
    }
    size_t count(const std::string& entry) const {
        size_t n = 0;
        for (const std::string& line : log) n += line == entry;
        return n;
    }
    SSingleAtkInfo record;
    Log log;
};

// What reached the audio.
class RecordingSound : public SoundOutput {
public:
    void playMusic(const std::string& path, bool loop) override { log.push_back("music " + path + (loop ? " loop" : "")); }
    void stopMusic() override { log.push_back("stop music"); }
    void playEffect(const std::string& path) override { log.push_back("effect " + path); }
    void setMusicVolume(float) override {}
    float getMusicVolume() override { return 1.f; }
    void setEffectsVolume(float) override {}
    float getEffectsVolume() override { return 1.f; }
    Log log;
};

// Seconds the stepped clock has run in this test.
inline float g_now = 0.f;

// Battle events, each with the stepped time it came at.
class EventLog : public BattleEventListener {
public:
    void onBattleEvent(const std::string& text) override {
        lines.push_back(text);
        times.push_back(g_now);
    }
    // The time of the first event starting with the prefix (-1: none).
    float timeOf(const std::string& prefix, size_t nth = 0) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].compare(0, prefix.size(), prefix) == 0 && nth-- == 0) return times[i];
        return -1.f;
    }
    bool has(const std::string& prefix) const {
        for (const std::string& line : lines)
            if (line.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }
    Log lines;
    std::vector<float> times;
};

// The client scope puts the client back before and after each test (its
// services named by the fixture that builds the base); the search paths
// are set on the fresh file finder before anything is read.
class BattleTest : public ::testing::Test {
protected:
    explicit BattleTest(testsupport::ClientScope::Services names = {}) : services(std::move(names)) {}
    void SetUp() override {
        client.emplace(services);
        g_now = 0.f;
        DeviceClock::set(100.0, 1700000000.0);
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(dir.path() + "/");
        files->setSearchPaths(searchPaths());
        SetSoundOutput(&sound);
        SetBattleEventListener(&events);
        testsupport::scriptstubs::clear();
        stage = CCNode::create();
        stage->retain();
        stage->onEnter();
    }
    void TearDown() override {
        stage->onExit();
        stage->cleanup();
        stage->release();
        CCPoolManager::sharedPoolManager()->pop();
        SetBattleEventListener(nullptr);
        Snd::deactivateSndEffect();
        Snd::SndEffectMgr::GetInstance()->clear();
        client.reset();
    }
    // The stub scripts, the test's folder, the battle fixtures, the sample
    // resources. A fixture on the sample content alone leaves out the
    // battle fixtures.
    virtual std::vector<std::string> searchPaths() const {
        return {testsupport::scriptstubs::root() + "/", dir.path() + "/", testsupport::fixture("battle") + "/",
                CLIENT_SOURCE_DIR "/resources/"};
    }
    // Frames pass as in the main loop: the device clock, the scheduler and
    // the autorelease pool.
    static void step(float seconds, float dt = 1.f / 64) {
        for (float t = 0; t < seconds; t += dt) stepOnce(dt);
    }
    static void stepOnce(float dt = 1.f / 64) {
        g_now += dt;
        DeviceClock::advance(dt);
        CCDirector::sharedDirector()->getScheduler()->update(dt);
        CCPoolManager::sharedPoolManager()->pop();
    }
    // Steps until the player's log holds the entry (at most the limit in
    // seconds); the seconds it took, or -1.
    float stepUntil(const RecordingPlayer& player, const std::string& entry, float limit = 30.f) {
        const float dt = 1.f / 64;
        for (float t = 0; t <= limit; t += dt) {
            if (player.count(entry) > 0) return t;
            stepOnce(dt);
        }
        return -1.f;
    }
    // A unit of soldier type 1 (rank 1) on the stage with its figures, full
    // health as given and its status at full health.
    CLegion* unit(bool home, int full = 1000, int godType = 0, int soldierType = 1, int roleId = 10001,
                  bool figures = true) {
        CLegion* u = CLegion::create(home);
        SBattleTeam team;
        team.id = roleId;
        team.health = full;
        team.soldier_level = 1;
        u->updateRoleId(roleId);
        u->updateInitStatus(full, 0);
        u->SetData(soldierType, godType, home ? 4 : 1, team);
        if (figures) u->InitSoldiers(1, !home);
        u->InitBar(home);
        u->setPosition(slotPoint(home, home ? 4 : 1));
        stage->addChild(u, BattleSlotZOrder(home ? 4 : 1));
        return u;
    }
    // A status after an action: bits, hit-back, health, change, power,
    // number kind, bar change, life steal.
    static UnitStatus status(int bits, int health, int change, int power = 0, int kind = 0, int hitBack = -1,
                             int bar = 0, int steal = 0) {
        return UnitStatus{bits, hitBack, health, change, power, kind, bar, steal};
    }
    // Effect nodes on the stage (children that are not units).
    size_t effectNodes() const {
        size_t n = 0;
        for (CCObject* child : stage->getChildren() ? stage->getChildren()->items() : std::vector<CCObject*>())
            n += dynamic_cast<CLegion*>(child) == nullptr;
        return n;
    }
    std::vector<CCNode*> stageChildrenTagged(int tag) const {
        std::vector<CCNode*> out;
        if (!stage->getChildren()) return out;
        for (CCObject* child : stage->getChildren()->items()) {
            CCNode* node = static_cast<CCNode*>(child);
            if (node->getTag() == tag) out.push_back(node);
        }
        return out;
    }

    const testsupport::ClientScope::Services services;
    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir dir;
    testsupport::LogCapture capture;
    testsupport::ScriptStubScope scripts;
    RecordingSound sound;
    EventLog events;
    CCNode* stage = nullptr;
};

}  // namespace battletest
