// One scroll frame of a scroll view holding 500 children (its update with
// automatic scrolling on: the distance, the end checks, every child moved
// and its visibility tested), against the plain engine doing the same job
// in the same run, alternating: 500 nodes under one parent, each moved by
// the same offset and shown or hidden by the overlap of its box with the
// view's.  Run from a release build:  bench_scroll_view [--rounds N]
#include "Alternate.h"

#include "cocos2d.h"
#include "widgets/UIScrollView.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

const int kChildren = 500;
const CCSize kView(400.f, 600.f);
const float kRow = 50.f;      // child spacing
const float kStep = 2.f;      // points per frame
const float kDt = 1.f / 60.f;

UIScrollView* makeView() {
    CCDirector::sharedDirector();
    UIScrollView* view = UIScrollView::create();
    view->retain();
    view->setSize(kView);
    for (int i = 0; i < kChildren; ++i) {
        UIWidget* child = UIWidget::create();
        child->setAnchorPoint(CCPointZero);
        child->getContainerNode()->setContentSize(CCSize(380.f, 40.f));
        // From the top down, starting mid-list so neither end is reached.
        child->setPosition(CCPoint(10.f, kView.height - kRow * (i + 1) + kRow * kChildren / 2));
        view->addChild(child);
    }
    return view;
}

CCNode* makePeer() {
    CCNode* parent = CCNodeRGBA::create();
    parent->retain();
    parent->setContentSize(kView);
    for (int i = 0; i < kChildren; ++i) {
        CCNode* node = CCNodeRGBA::create();
        node->setAnchorPoint(CCPointZero);
        node->setContentSize(CCSize(380.f, 40.f));
        node->setPosition(CCPoint(10.f, kView.height - kRow * (i + 1) + kRow * kChildren / 2));
        parent->addChild(node);
    }
    return parent;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons run("scroll_view", argc, argv);
    UIScrollView* view = makeView();
    CCNode* parent = makePeer();
    CCPoolManager::sharedPoolManager()->pop();
    bool up = true;
    auto scrollFrame = [&] {
        // Back and forth, so the content stays where it is.
        view->setMoveDirection(up ? SCROLLVIEW_MOVE_DIR_UP : SCROLLVIEW_MOVE_DIR_DOWN);
        view->startAutoScrollChildren(kStep / kDt + UIScrollView::kDeceleration * kDt);
        view->update(kDt);
        up = !up;
    };
    const CCRect box(0.f, 0.f, kView.width, kView.height);
    float offset = kStep;
    auto peerFrame = [&] {
        for (CCObject* o : parent->getChildren()->items()) {
            CCNode* node = static_cast<CCNode*>(o);
            node->setPosition(node->getPosition() + CCPoint(0.f, offset));
            node->setVisible(node->boundingBox().intersectsRect(box));
        }
        offset = -offset;
    };
    run.compare("scroll frame, 500 children", "us/frame", bench::Lower, bench::perCall(scrollFrame),
                bench::perCall(peerFrame));
    view->release();
    parent->release();
    CCPoolManager::sharedPoolManager()->pop();
    return run.finish();
}
