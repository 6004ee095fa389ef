// Per-frame costs of the engine core with no GL, against the same work on
// flat arrays (structures of plain numbers walked in a loop, no objects, no
// virtual calls), alternating in the same run:
// - visiting a tree of 2,000 nodes with four children each: every node's
//   world transform from its parent's and its own (one node moves a frame);
// - ticking 1,000 targets that each have an update and an interval timer;
// - stepping 1,000 repeating move actions (eased out, linear back).
// Run from a release build:  bench_engine_core [--rounds N]
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Alternate.h"
#include "cocos2d.h"

USING_NS_CC;

namespace {

const int kTreeChildren = 2000;
const int kTargets = 1000;
const float kDt = 1.f / 46;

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

// ---- the flat peers ------------------------------------------------------------------

// Nodes in visiting order (parents before children): a local 2D affine
// transform rebuilt when dirty and a world one from the parent's.
struct FlatTree {
    struct Affine {
        float a, b, c, d, tx, ty;
    };
    std::vector<int> parent;
    std::vector<float> x, y, rotation;
    std::vector<unsigned char> dirty;
    std::vector<Affine> local, world;

    explicit FlatTree(int count) {
        add(-1, 0, 0, 0);
        for (int i = 0; i < count; ++i) {
            const int child = add(0, (float)(i % 100), (float)(i / 100), (float)(i % 360));
            for (int j = 0; j < 4; ++j) add(child, 0, 0, 0);
        }
    }
    int add(int p, float px, float py, float rot) {
        parent.push_back(p);
        x.push_back(px);
        y.push_back(py);
        rotation.push_back(rot);
        dirty.push_back(1);
        local.push_back(Affine{1, 0, 0, 1, 0, 0});
        world.push_back(Affine{1, 0, 0, 1, 0, 0});
        return (int)parent.size() - 1;
    }
    void visit() {
        for (size_t i = 0; i < parent.size(); ++i) {
            if (dirty[i]) {
                const float r = -rotation[i] * 0.01745329252f;
                const float c = std::cos(r), s = std::sin(r);
                local[i] = Affine{c, -s, s, c, x[i], y[i]};
                dirty[i] = 0;
            }
            if (parent[i] < 0) {
                world[i] = local[i];
                continue;
            }
            const Affine& p = world[(size_t)parent[i]];
            const Affine& l = local[i];
            world[i] = Affine{l.a * p.a + l.b * p.c, l.a * p.b + l.b * p.d, l.c * p.a + l.d * p.c,
                              l.c * p.b + l.d * p.d, l.tx * p.a + l.ty * p.c + p.tx, l.tx * p.b + l.ty * p.d + p.ty};
        }
        benchmark::DoNotOptimize(world.data());
        x[1] += 1.f;   // one node moves a frame, as in the engine's figure
        dirty[1] = 1;
    }
};

struct FlatTicks {
    std::vector<float> total, elapsed, interval;
    std::vector<int> priority;
    explicit FlatTicks(int n) : total(n, 0.f), elapsed(n, 0.f), interval(n), priority(n) {
        for (int i = 0; i < n; ++i) interval[i] = 0.05f * (i % 10), priority[i] = i % 3 - 1;
    }
    void tick(float dt) {
        // Updates by priority (negative, zero, positive), then the timers.
        for (int p = -1; p <= 1; ++p)
            for (size_t i = 0; i < total.size(); ++i)
                if (priority[i] == p) total[i] += dt;
        for (size_t i = 0; i < total.size(); ++i) {
            elapsed[i] += dt;
            if (elapsed[i] >= interval[i]) {
                total[i] += elapsed[i];
                elapsed[i] = 0.f;
            }
        }
        benchmark::DoNotOptimize(total.data());
    }
};

struct FlatMoves {
    std::vector<float> t, x;
    explicit FlatMoves(int n) : t(n, 0.f), x(n, 0.f) {}
    void step(float dt) {
        for (size_t i = 0; i < t.size(); ++i) {
            t[i] = std::fmod(t[i] + dt, 2.f);
            const float phase = t[i];
            x[i] = phase < 1.f ? 10.f * -0.5f * (std::cos(3.14159265f * phase) - 1.f) : 10.f - 10.f * (phase - 1.f);
        }
        benchmark::DoNotOptimize(x.data());
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons run("engine_core", argc, argv);

    CCNode* root = makeTree(kTreeChildren);
    root->retain();
    CCPoolManager::sharedPoolManager()->pop();
    CCNode* first = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    FlatTree flat(kTreeChildren);
    run.compare("visit 10,000 nodes", "us/frame", bench::Lower, bench::perCall([&] {
                    root->visit();
                    // Dirty one transform per frame, as a moving sprite would.
                    first->setPositionX(first->getPositionX() + 1.f);
                }),
                bench::perCall([&] { flat.visit(); }));
    root->release();

    CCScheduler* scheduler = new CCScheduler();
    CCArray* targets = CCArray::create();
    targets->retain();
    for (int i = 0; i < kTargets; ++i) {
        Ticker* t = Ticker::create();
        targets->addObject(t);
        scheduler->scheduleSelector(schedule_selector(Ticker::tick), t, 0.05f * (i % 10), false);
        scheduler->scheduleUpdateForTarget(t, i % 3 - 1, false);
    }
    CCPoolManager::sharedPoolManager()->pop();
    FlatTicks ticks(kTargets);
    run.compare("tick 1,000 updates and timers", "us/frame", bench::Lower,
                bench::perCall([&] { scheduler->update(kDt); }), bench::perCall([&] { ticks.tick(kDt); }));
    scheduler->release();
    targets->release();

    CCActionManager* manager = new CCActionManager();
    CCArray* nodes = CCArray::create();
    nodes->retain();
    for (int i = 0; i < kTargets; ++i) {
        CCNode* node = CCNode::create();
        nodes->addObject(node);
        CCAction* a = CCRepeatForever::create(CCSequence::create(
            CCEaseSineInOut::create(CCMoveBy::create(1.f, ccp(10, 0))), CCMoveBy::create(1.f, ccp(-10, 0)), NULL));
        manager->addAction(a, node, false);
    }
    CCPoolManager::sharedPoolManager()->pop();
    FlatMoves moves(kTargets);
    run.compare("step 1,000 repeating moves", "us/frame", bench::Lower, bench::perCall([&] { manager->update(kDt); }),
                bench::perCall([&] { moves.step(kDt); }));
    manager->release();
    nodes->release();
    CCPoolManager::sharedPoolManager()->pop();
    run.note("peer: the same arithmetic on flat arrays of numbers (the ratio is the cost of the object model)");
    return run.finish();
}
