// The widget library's hot paths against the plain engine doing the same
// job in the same run, alternating:
// - one touch (began, moved, ended) through a UI layer of 2,000 touchable
//   widgets, the touch list built once and reused, against the engine's
//   touch dispatcher handing the same touch to 2,000 targeted handlers that
//   each hit-test a node;
// - creating and destroying 10,000 widgets, against the same structure made
//   of plain engine objects: an object per widget holding its list of
//   children and its render node (colour and opacity cascading), each child
//   added to both, the tree released at the end.
// Run from a release build:  bench_widgets [--rounds N]
#include "Alternate.h"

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

// The peer of a widget: the same objects without the widget library.
class PlainWidget : public CCObject {
public:
    static PlainWidget* create() {
        PlainWidget* w = new PlainWidget();
        w->m_children = new CCArray();
        w->m_render = CCNodeRGBA::create();
        w->m_render->retain();
        w->m_render->setCascadeColorEnabled(true);
        w->m_render->setCascadeOpacityEnabled(true);
        return w;   // one reference, as a widget's create() gives
    }
    ~PlainWidget() override {
        m_render->release();
        m_children->release();
    }
    void addChild(PlainWidget* child) {
        m_children->addObject(child);
        child->release();   // the list holds it now
        m_render->addChild(child->m_render, 0);
    }
    void destroy() {
        m_render->removeAllChildrenWithCleanup(true);
        release();
    }

private:
    CCArray* m_children = nullptr;
    CCNodeRGBA* m_render = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons run("widgets", argc, argv);

    UILayer* layer = makeLayer();
    CCTouch* touch = makeTouch();
    CCSet touches;
    touches.addObject(touch);
    UIInputManager* input = layer->getInputManager();
    input->checkEventWidget(kFinger);   // the touch list, built once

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
    CCPoolManager::sharedPoolManager()->pop();
    run.compare("one touch through 2,000 widgets", "us/touch", bench::Lower, bench::perCall([&] {
                    input->onTouchesBegan(&touches);
                    input->onTouchesMoved(&touches);
                    input->onTouchesEnded(&touches);
                }),
                bench::perCall([&] {
                    dispatcher->touches(&touches, nullptr, CCTOUCHBEGAN);
                    dispatcher->touches(&touches, nullptr, CCTOUCHMOVED);
                    dispatcher->touches(&touches, nullptr, CCTOUCHENDED);
                }));
    dispatcher->removeAllDelegates();
    for (NodeHandler* h : handlers) h->release();
    touch->release();
    root->release();
    layer->release();
    CCPoolManager::sharedPoolManager()->pop();

    run.compare("create and destroy 10,000 widgets", "ms", bench::Lower, bench::perCall([] {
                    UIWidget* parent = UIWidget::create();
                    for (int i = 0; i < kCreatedWidgets; ++i) parent->addChild(UIWidget::create());
                    parent->removeFromParentAndCleanup(true);
                    CCPoolManager::sharedPoolManager()->pop();
                }, 0, 1e3),
                bench::perCall([] {
                    PlainWidget* parent = PlainWidget::create();
                    for (int i = 0; i < kCreatedWidgets; ++i) parent->addChild(PlainWidget::create());
                    parent->destroy();
                    CCPoolManager::sharedPoolManager()->pop();
                }, 0, 1e3));
    return run.finish();
}
