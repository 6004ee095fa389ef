// Helpers shared by the engine core tests: a script engine that records
// what the engine asks of it, a node that records its life-cycle calls,
// and a fixture that gives every test a fresh director and an empty pool.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"

namespace enginetest {

using Log = std::vector<std::string>;

// Each event call appends one line of fixed text to the log, so tests can compare whole sequences.
// Every call returns 0 except touch, which returns touchResult.
class FakeScriptEngine : public cocos2d::CCScriptEngineProtocol {
public:
    // log may be null; add() then drops every entry.
    explicit FakeScriptEngine(Log* log) : m_log(log) {}
    void removeScriptObjectByCCObject(cocos2d::CCObject*) override {}
    void removeScriptHandler(int handler) override { add("remove " + std::to_string(handler)); }
    int reallocateScriptHandler(int handler) override {
        add("realloc " + std::to_string(handler));
        // Handler plus 1000, so 7 becomes 1007 and a test can tell the new handler from the old
        // one.
        return handler + 1000;
    }
    int executeString(const char*) override { return 0; }
    int executeScriptFile(const char*) override { return 0; }
    int executeGlobalFunction(const char*) override { return 0; }
    int executeNodeEvent(cocos2d::CCNode* node, int action) override {
        // Logs the node's tag together with the action number.
        add("node " + std::to_string(node->getTag()) + " " + std::to_string(action));
        return 0;
    }
    int executeCallFuncActionEvent(int handler, cocos2d::CCObject* target) override {
        add("callfunc " + std::to_string(handler) + (target ? " target" : ""));
        return 0;
    }
    int executeSchedule(int handler, float dt, cocos2d::CCNode*) override {
        char buf[64];
        // dt is printed with three decimals, so handler 3 at 0.5 logs "schedule 3 0.500".
        snprintf(buf, sizeof(buf), "schedule %d %.3f", handler, dt);
        add(buf);
        return 0;
    }
    int executeLayerTouchesEvent(cocos2d::CCLayer*, int eventType, cocos2d::CCSet* touches) override {
        // touches is dereferenced, so it must not be null.
        add("touches " + std::to_string(eventType) + " " + std::to_string(touches->count()));
        return 0;
    }
    int executeLayerTouchEvent(cocos2d::CCLayer*, int eventType, cocos2d::CCTouch*) override {
        add("touch " + std::to_string(eventType));
        // Default 1. A test changes touchResult to choose what the engine gets back from a touch
        // event.
        return touchResult;
    }
    int executeLayerKeypadEvent(cocos2d::CCLayer*, int eventType) override {
        add("keypad " + std::to_string(eventType));
        return 0;
    }
    int executeAccelerometerEvent(cocos2d::CCLayer*, float x, float, float, double) override {
        // Only x is logged, truncated to int, so 2.9 logs "accel 2".
        add("accel " + std::to_string((int)x));
        return 0;
    }
    int executeNotificationEvent(cocos2d::CCObject*, const char* name) override {
        add(std::string("notify ") + name);
        return 0;
    }
    int executeEvent(int handler, const char* name, cocos2d::CCObject*, const char* type) override {
        // name must not be null. type is appended only when given.
        add("event " + std::to_string(handler) + " " + name + (type ? std::string(" ") + type : ""));
        return 0;
    }
    int touchResult = 1;

private:
    void add(const std::string& s) {
        if (m_log) m_log->push_back(s);
    }
    Log* m_log;
};

// A node that writes "<name>.<callback>" to a log for each life-cycle call.
class RecordingNode : public cocos2d::CCNode {
public:
    // init runs before autorelease. The node belongs to the current pool, so it must be retained
    // (for example by a parent) before the pool is popped.
    static RecordingNode* create(const std::string& name, Log* log) {
        RecordingNode* n = new RecordingNode(name, log);
        n->init();
        n->autorelease();
        return n;
    }
    void onEnter() override {
        // Logged before the base call, which visits the children, so a parent's "enter" comes
        // before its children's.
        m_log->push_back(m_name + ".enter");
        CCNode::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_log->push_back(m_name + ".enterDone");
        CCNode::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_log->push_back(m_name + ".exitStart");
        CCNode::onExitTransitionDidStart();
    }
    void onExit() override {
        // As with enter, the parent's "exit" is logged before the children's.
        m_log->push_back(m_name + ".exit");
        CCNode::onExit();
    }
    void cleanup() override {
        m_log->push_back(m_name + ".cleanup");
        CCNode::cleanup();
    }
    // Does not call the base, so it only records.
    void draw() override { m_log->push_back(m_name + ".draw"); }
    void update(float dt) override {
        char buf[64];
        // A 64-byte buffer, so very long names are cut short; dt 0.016 gives "name.update 0.016".
        snprintf(buf, sizeof(buf), "%s.update %.3f", m_name.c_str(), dt);
        m_log->push_back(buf);
    }
    void tick(float dt) {
        char buf[64];
        snprintf(buf, sizeof(buf), "%s.tick %.3f", m_name.c_str(), dt);
        m_log->push_back(buf);
    }
    const std::string& name() const { return m_name; }

protected:
    // Protected, so nodes are made through create, which inits and autoreleases them.
    RecordingNode(const std::string& name, Log* log) : m_name(name), m_log(log) {}
    std::string m_name;
    Log* m_log;
};

// Fresh director per test; the pool is drained before and after.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Called for its side effect: it makes the director that TearDown purges.
        cocos2d::CCDirector::sharedDirector();
        // Drains objects left over from earlier tests.
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
    void TearDown() override {
        // The script engine is removed before the director is purged.
        cocos2d::CCScriptEngineManager::sharedManager()->removeScriptEngine();
        cocos2d::CCDirector::purgeSharedDirector();
        // Drains what the purge autoreleased.
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
    void drain() { cocos2d::CCPoolManager::sharedPoolManager()->pop(); }
    void useFakeScriptEngine() {
        // The manager is handed the new engine. Its entries go to scriptLog, apart from log.
        cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(new FakeScriptEngine(&scriptLog));
    }
    // Ticks the director's scheduler (and so the action manager) n times.
    void tick(float dt, int n = 1) {
        // Every update uses the same dt. An n of zero or less does nothing.
        for (int i = 0; i < n; ++i) cocos2d::CCDirector::sharedDirector()->getScheduler()->update(dt);
    }
    Log log;
    Log scriptLog;
};

}  // namespace enginetest
