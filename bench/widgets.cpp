// The widget library's hot paths against the plain engine doing the same
// job in the same run:
// - one touch (began, moved, ended) through a UI layer of 2,000 touchable
//   widgets, the touch list built once and reused, against the engine's
//   touch dispatcher handing the same touch to 2,000 targeted handlers that
//   each hit-test a node;
// - creating and destroying 10,000 widgets, against creating and
//   destroying their 10,000 render nodes alone.
#include <benchmark/benchmark.h>

#include "cocos2d.h"
#include "widgets/UILayer.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

const int kTouchWidgets = 2000;
const int kCreatedWidgets = 10000;

// The finger lands on the bottom-most widget, so the hit test walks the
// whole list before finding it.
const CCPoint kFinger(5.f, 5.f);

CCTouch* makeTouch() {
    CCTouch* touch = new CCTouch();
    const float height = CCDirector::sharedDirector()->getWinSize().height;
    touch->setTouchInfo(0, kFinger.x, height - kFinger.y);
    return touch;
}

// 40 panels of 50 buttons in a grid; only the first button of the first
// panel lies under the finger.
UILayer* makeLayer() {
    UILayer* layer = UILayer::create();
    layer->retain();
    for (int p = 0; p < kTouchWidgets / 50; ++p) {
        UIWidget* panel = UIWidget::create();
        panel->setAnchorPoint(CCPointZero);
        panel->getContainerNode()->setContentSize(CCSize(1000, 600));
        panel->setPosition(p == 0 ? CCPointZero : CCPoint(2000.f, 0.f));
        for (int i = 0; i < 49; ++i) {
            UIWidget* button = UIWidget::create();
            button->setAnchorPoint(CCPointZero);
            button->getContainerNode()->setContentSize(CCSize(20, 20));
            button->setPosition(CCPoint(30.f * (i % 10), 30.f * (i / 10)));
            button->setTouchEnable(true);
            panel->addChild(button);
        }
        panel->setTouchEnable(p != 0);
        layer->addWidget(panel);
    }
    return layer;
}

void BM_WidgetTouchThrough2000(benchmark::State& state) {
    UILayer* layer = makeLayer();
    CCTouch* touch = makeTouch();
    CCSet touches;
    touches.addObject(touch);
    UIInputManager* input = layer->getInputManager();
    input->checkEventWidget(kFinger);   // the touch list, built once
    const unsigned int listed = input->getTouchList()->count();
    for (auto _ : state) {
        input->onTouchesBegan(&touches);
        input->onTouchesMoved(&touches);
        input->onTouchesEnded(&touches);
    }
    state.counters["listed"] = listed;
    touch->release();
    layer->release();
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_WidgetTouchThrough2000);

// The peer: a targeted handler per node, as plain engine buttons do it.
class NodeHandler : public CCObject, public CCTouchDelegate {
public:
    explicit NodeHandler(CCNode* node) : m_node(node) {}
    bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
        return m_node->boundingBox().containsPoint(m_node->getParent()->convertToNodeSpace(touch->getLocation()));
    }
    void ccTouchMoved(CCTouch*, CCEvent*) override {}
    void ccTouchEnded(CCTouch*, CCEvent*) override {}

private:
    CCNode* m_node;
};

void BM_PeerDispatcherThrough2000(benchmark::State& state) {
    CCNode* root = CCNode::create();
    root->retain();
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    std::vector<NodeHandler*> handlers;
    for (int i = 0; i < kTouchWidgets; ++i) {
        CCNode* node = CCNodeRGBA::create();
        node->setAnchorPoint(CCPointZero);
        node->setContentSize(CCSize(20, 20));
        node->setPosition(i == 0 ? CCPointZero : CCPoint(2000.f, 0.f));
        root->addChild(node);
        NodeHandler* handler = new NodeHandler(node);
        // The bottom-most node is asked last.
        dispatcher->addTargetedDelegate(handler, kTouchWidgets - i, true);
        handlers.push_back(handler);
    }
    CCTouch* touch = makeTouch();
    CCSet touches;
    touches.addObject(touch);
    for (auto _ : state) {
        dispatcher->touches(&touches, nullptr, CCTOUCHBEGAN);
        dispatcher->touches(&touches, nullptr, CCTOUCHMOVED);
        dispatcher->touches(&touches, nullptr, CCTOUCHENDED);
    }
    dispatcher->removeAllDelegates();
    for (NodeHandler* h : handlers) h->release();
    touch->release();
    root->release();
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_PeerDispatcherThrough2000);

void BM_WidgetCreateDestroy10000(benchmark::State& state) {
    for (auto _ : state) {
        UIWidget* parent = UIWidget::create();
        for (int i = 0; i < kCreatedWidgets; ++i) parent->addChild(UIWidget::create());
        parent->removeFromParentAndCleanup(true);
        CCPoolManager::sharedPoolManager()->pop();
    }
    state.SetItemsProcessed(state.iterations() * kCreatedWidgets);
}
BENCHMARK(BM_WidgetCreateDestroy10000)->Unit(benchmark::kMillisecond);

void BM_PeerNodesCreateDestroy10000(benchmark::State& state) {
    for (auto _ : state) {
        CCNode* parent = CCNodeRGBA::create();
        parent->retain();
        for (int i = 0; i < kCreatedWidgets; ++i) parent->addChild(CCNodeRGBA::create());
        parent->removeAllChildrenWithCleanup(true);
        parent->release();
        CCPoolManager::sharedPoolManager()->pop();
    }
    state.SetItemsProcessed(state.iterations() * kCreatedWidgets);
}
BENCHMARK(BM_PeerNodesCreateDestroy10000)->Unit(benchmark::kMillisecond);

}  // namespace
