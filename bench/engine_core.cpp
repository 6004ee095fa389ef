// Per-frame costs of the engine core with no GL: visiting a node tree,
// ticking many timers and update targets, and stepping many actions.
#include <benchmark/benchmark.h>

#include "cocos2d.h"

USING_NS_CC;

namespace {

class Ticker : public CCNode {
public:
    static Ticker* create() {
        Ticker* t = new Ticker();
        t->init();
        t->autorelease();
        return t;
    }
    void tick(float dt) { total += dt; }
    void update(float dt) override { total += dt; }
    float total = 0.f;
};

// A root with `count` children, each with four grandchildren.
CCNode* makeTree(int count) {
    CCNode* root = CCNode::create();
    for (int i = 0; i < count; ++i) {
        CCNode* child = CCNode::create();
        child->setPosition(ccp(i % 100, i / 100));
        child->setRotation((float)(i % 360));
        for (int j = 0; j < 4; ++j) child->addChild(CCNode::create(), j - 2);
        root->addChild(child, i % 7);
    }
    return root;
}

void BM_VisitTree(benchmark::State& state) {
    CCNode* root = makeTree((int)state.range(0));
    root->retain();
    CCPoolManager::sharedPoolManager()->pop();
    for (auto _ : state) {
        root->visit();
        // Dirty one transform per frame, as a moving sprite would.
        CCNode* first = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
        first->setPositionX(first->getPositionX() + 1.f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 5);
    root->release();
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_VisitTree)->Arg(200)->Arg(2000);

void BM_SchedulerTick(benchmark::State& state) {
    CCScheduler* scheduler = new CCScheduler();
    CCArray* targets = CCArray::create();
    targets->retain();
    for (int i = 0; i < state.range(0); ++i) {
        Ticker* t = Ticker::create();
        targets->addObject(t);
        scheduler->scheduleSelector(schedule_selector(Ticker::tick), t, 0.05f * (i % 10), false);
        scheduler->scheduleUpdateForTarget(t, i % 3 - 1, false);
    }
    for (auto _ : state) scheduler->update(1.f / 46);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
    scheduler->release();
    targets->release();
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_SchedulerTick)->Arg(100)->Arg(1000);

void BM_ActionStep(benchmark::State& state) {
    CCActionManager* manager = new CCActionManager();
    CCArray* nodes = CCArray::create();
    nodes->retain();
    for (int i = 0; i < state.range(0); ++i) {
        CCNode* node = CCNode::create();
        nodes->addObject(node);
        CCAction* a = CCRepeatForever::create(CCSequence::create(
            CCEaseSineInOut::create(CCMoveBy::create(1.f, ccp(10, 0))), CCMoveBy::create(1.f, ccp(-10, 0)), NULL));
        manager->addAction(a, node, false);
    }
    CCPoolManager::sharedPoolManager()->pop();
    for (auto _ : state) manager->update(1.f / 46);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    manager->release();
    nodes->release();
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_ActionStep)->Arg(100)->Arg(1000);

}  // namespace
