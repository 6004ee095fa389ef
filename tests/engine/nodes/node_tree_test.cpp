// Node tree: lifetime through the pool, sibling order, life-cycle cascades,
// script node events and changes to the tree made from inside callbacks.
#include <gtest/gtest.h>

#include "engine_test_helpers.h"

USING_NS_CC;
using enginetest::EngineTest;
using enginetest::Log;
using enginetest::RecordingNode;

namespace {

// Sorts first so that pending z changes from addChild, reorderChild and setZOrder are applied
// before the tags are read, so the result is in draw order from back to front.
std::vector<int> childTags(CCNode* parent) {
    parent->sortAllChildren();
    std::vector<int> tags;
    CCObject* o = nullptr;
    CCARRAY_FOREACH(parent->getChildren(), o) tags.push_back(static_cast<CCNode*>(o)->getTag());
    return tags;
}

class NodeTree : public EngineTest {};

}  // namespace

// Counts live objects before building a root with three children, each holding a grandchild and a
// user object, so the final check can show that everything was freed.
TEST_F(NodeTree, TreeLivesWhileRetainedAndIsFreedWithoutLeak) {
    const int baseline = CCObject::liveObjectCount();
    CCNode* root = CCNode::create();
    // The root's own retain keeps it alive after drain; the children are then held only by the
    // tree.
    root->retain();
    for (int i = 0; i < 3; ++i) {
        CCNode* child = CCNode::create();
        child->addChild(CCNode::create());
        child->setUserObject(CCNode::create());
        root->addChild(child, 0, i);
    }
    // Draining the pool drops every autorelease reference, so what survives is held by the tree
    // alone.
    drain();
    // The pool gave up its references; the tree holds the children.
    ASSERT_EQ(3u, root->getChildrenCount());
    EXPECT_EQ(1u, root->getChildByTag(2)->getChildrenCount());
    // A count of one means only the retain above keeps the root alive.
    EXPECT_EQ(1u, root->retainCount());

    // Removing tag 1 releases that child, and with it its grandchild and user object.
    root->removeChildByTag(1);
    EXPECT_EQ(2u, root->getChildrenCount());
    EXPECT_EQ(nullptr, root->getChildByTag(1));
    root->release();
    drain();
    // Returning to the baseline shows that user objects are released along with the nodes.
    EXPECT_EQ(baseline, CCObject::liveObjectCount());
}

TEST_F(NodeTree, ChildRemovedFromParentKeepsNoDanglingParent) {
    CCNode* parent = CCNode::create();
    CCNode* child = CCNode::create();
    parent->addChild(child);
    // Retained before removal so the child outlives losing its parent's reference; it is released
    // at the end, once the other parent holds it.
    child->retain();
    child->removeFromParent();
    EXPECT_EQ(nullptr, child->getParent());
    EXPECT_EQ(0u, parent->getChildrenCount());
    // It can join another parent now.
    CCNode* other = CCNode::create();
    other->addChild(child);
    EXPECT_EQ(other, child->getParent());
    child->release();
}

TEST_F(NodeTree, SiblingsSortByZThenArrivalAndReorderMovesToEndOfGroup) {
    CCNode* parent = CCNode::create();
    parent->addChild(CCNode::create(), 1, 10);
    parent->addChild(CCNode::create(), 0, 11);
    parent->addChild(CCNode::create(), 1, 12);
    parent->addChild(CCNode::create(), -1, 13);
    parent->addChild(CCNode::create(), 0, 14);
    // Lower z comes first, and equal z keeps arrival order: 13 (z -1), then 11 and 14 (z 0), then
    // 10 and 12 (z 1).
    EXPECT_EQ((std::vector<int>{13, 11, 14, 10, 12}), childTags(parent));

    // Same z again: goes behind its equals (drawn on top of them).
    parent->reorderChild(parent->getChildByTag(11), 0);
    // Reordering 11 to the same z puts it after 14, the last of its z group.
    EXPECT_EQ((std::vector<int>{13, 14, 11, 10, 12}), childTags(parent));

    // Moving 12 to z -5 puts it in front of everything, since -5 is below 13's -1.
    parent->getChildByTag(12)->setZOrder(-5);
    EXPECT_EQ((std::vector<int>{12, 13, 14, 11, 10}), childTags(parent));
}

TEST_F(NodeTree, EnterReachesChildrenFirstExitLeavesParentFirst) {
    // The script events are sent by the engine itself, so their order is
    // the engine's order: tags root 0, a 1, a1 2, b 3.
    useFakeScriptEngine();
    CCNode* nodes[4];
    for (int i = 0; i < 4; ++i) {
        nodes[i] = CCNode::create();
        nodes[i]->setTag(i);
        nodes[i]->registerScriptHandler(100 + i);
    }
    nodes[0]->addChild(nodes[1]);
    nodes[1]->addChild(nodes[2]);
    nodes[0]->addChild(nodes[3]);

    // Calling onEnter on a root that is in no scene still makes the whole tree run.
    nodes[0]->onEnter();
    nodes[0]->onEnterTransitionDidFinish();
    EXPECT_TRUE(nodes[2]->isRunning());
    // Both enter steps log the nodes children first, in the order 2, 1, 3, 0: each node's subtree
    // is logged before the node itself.
    EXPECT_EQ((Log{"node 2 0", "node 1 0", "node 3 0", "node 0 0", "node 2 2", "node 1 2", "node 3 2", "node 0 2"}),
              scriptLog);

    scriptLog.clear();
    nodes[0]->onExitTransitionDidStart();
    // Exit-transition-start still goes children first, but onExit logs the parent first, in the
    // order 0, 1, 2, 3.
    nodes[0]->onExit();
    EXPECT_FALSE(nodes[2]->isRunning());
    EXPECT_EQ((Log{"node 2 3", "node 1 3", "node 3 3", "node 0 3", "node 0 1", "node 1 1", "node 2 1", "node 3 1"}),
              scriptLog);
}

TEST_F(NodeTree, AddingToRunningParentEntersAndRemovingExitsThenCleansUp) {
    CCNode* root = CCNode::create();
    // The root runs, so adding a child immediately sends it both enter callbacks.
    root->onEnter();
    RecordingNode* child = RecordingNode::create("c", &log);
    root->addChild(child);
    EXPECT_EQ((Log{"c.enter", "c.enterDone"}), log);

    log.clear();
    // With cleanup true, cleanup follows exit; removing with false below logs only the two exit
    // steps.
    root->removeChild(child, true);
    EXPECT_EQ((Log{"c.exitStart", "c.exit", "c.cleanup"}), log);

    log.clear();
    RecordingNode* kept = RecordingNode::create("k", &log);
    root->addChild(kept);
    // Drops kept's enter entries so that only the removal is checked.
    log.clear();
    root->removeChild(kept, false);
    EXPECT_EQ((Log{"k.exitStart", "k.exit"}), log);
    // Balances the onEnter above.
    root->onExit();
}

TEST_F(NodeTree, ScriptNodeEventsOnlyWithRegisteredHandler) {
    useFakeScriptEngine();
    CCNode* plain = CCNode::create();
    plain->setTag(1);
    CCNode* scripted = CCNode::create();
    scripted->setTag(2);
    scripted->registerScriptHandler(77);
    plain->addChild(scripted);

    // Only the node with a handler logs; plain has none, yet its calls still cascade to scripted,
    // including cleanup.
    plain->onEnter();
    plain->onEnterTransitionDidFinish();
    plain->onExitTransitionDidStart();
    plain->onExit();
    plain->cleanup();
    EXPECT_EQ((Log{"node 2 0", "node 2 2", "node 2 3", "node 2 1", "node 2 4"}), scriptLog);

    // Replacing or dropping the handler gives the old id back.
    scriptLog.clear();
    // Registering over 77 reports 77 as removed, and unregistering then reports 78.
    scripted->registerScriptHandler(78);
    scripted->unregisterScriptHandler();
    EXPECT_EQ((Log{"remove 77", "remove 78"}), scriptLog);
}

namespace {
// Removes a sibling (by tag) when it exits or draws.
class Remover : public RecordingNode {
public:
    // Follows the engine's create pattern, init and then autorelease, so the pool holds the first
    // reference.
    static Remover* create(const std::string& name, Log* log, int victimTag) {
        Remover* n = new Remover(name, log, victimTag);
        n->init();
        n->autorelease();
        return n;
    }
    void onExit() override {
        // The base is called first, so this node's exit is logged before the sibling is removed.
        RecordingNode::onExit();
        // The null check skips the removal when the node has no parent.
        if (getParent()) getParent()->removeChildByTag(m_victim);
    }
    void draw() override {
        RecordingNode::draw();
        if (m_removeSelfOnDraw) removeFromParent();
    }
    // Public so a test can switch on self-removal after create.
    bool m_removeSelfOnDraw = false;

private:
    Remover(const std::string& name, Log* log, int victimTag) : RecordingNode(name, log), m_victim(victimTag) {}
    int m_victim;
};
}  // namespace

TEST_F(NodeTree, ChildRemovingASiblingDuringExitIsSafe) {
    const int baseline = CCObject::liveObjectCount();
    {
        CCNode* root = CCNode::create();
        root->retain();
        // a has tag 1 and removes tag 2, which is b, during its own exit.
        root->addChild(Remover::create("a", &log, 2), 0, 1);
        root->addChild(RecordingNode::create("b", &log), 0, 2);
        root->addChild(RecordingNode::create("c", &log), 0, 3);
        root->onEnter();
        log.clear();
        // Only onExit is called on the root, so a and c log no exitStart; b gets the full removal
        // sequence from removeChildByTag.
        root->onExit();
        // b left (exited and cleaned up) during a's exit; it does not exit twice.
        EXPECT_EQ((Log{"a.exit", "b.exitStart", "b.exit", "b.cleanup", "c.exit"}), log);
        // a and c remain.
        EXPECT_EQ(2u, root->getChildrenCount());

        root->removeAllChildren();
        EXPECT_EQ(0u, root->getChildrenCount());
        // The tree is emptied before the root is released, so the drain below frees everything.
        root->release();
    }
    drain();
    EXPECT_EQ(baseline, CCObject::liveObjectCount());
}

TEST_F(NodeTree, VisitDrawsInOrderAndSurvivesSelfRemovalWhileDrawing) {
    CCNode* root = CCNode::create();
    root->addChild(RecordingNode::create("front", &log), 1);
    // Victim tag -100 matches no child, so only the self-removal on draw has an effect.
    Remover* leaving = Remover::create("leaving", &log, -100);
    leaving->m_removeSelfOnDraw = true;
    root->addChild(leaving, -1);
    root->addChild(RecordingNode::create("mid", &log), 0);
    RecordingNode* hidden = RecordingNode::create("hidden", &log);
    hidden->setVisible(false);
    root->addChild(hidden, 2);

    // The model-view stack depth must be the same after visit, even though a child removed itself
    // mid-draw.
    const int depth = kmGLModelViewDepth();
    root->visit();
    EXPECT_EQ(depth, kmGLModelViewDepth());
    // mid, front and hidden remain.
    EXPECT_EQ(3u, root->getChildrenCount());
    // The walk goes on by index: "mid" slid into the removed slot and is
    // skipped for this one frame; nothing is drawn twice or crashes.
    EXPECT_EQ((Log{"leaving.draw", "leaving.cleanup", "front.draw"}), log);
    log.clear();
    root->visit();
    // On the next frame mid draws normally; hidden never draws because it is invisible.
    EXPECT_EQ((Log{"mid.draw", "front.draw"}), log);
}

TEST_F(NodeTree, ActionsAndSchedulesWaitUntilTheNodeRuns) {
    RecordingNode* node = RecordingNode::create("n", &log);
    // The action, the zero-interval timer and update are all set before the node runs, so the
    // scheduler holds them until onEnter.
    node->runAction(CCMoveBy::create(1.f, ccp(100, 0)));
    node->schedule(schedule_selector(RecordingNode::tick), 0.f);
    node->scheduleUpdate();
    tick(0.5f, 3);
    // Three ticks pass while the node is not running: no movement and no log.
    EXPECT_EQ(0.f, node->getPositionX());
    EXPECT_TRUE(log.empty());

    node->onEnter();
    log.clear();
    tick(0.5f, 2);
    // Two ticks of 0.5 finish the one-second move of 100.
    EXPECT_FLOAT_EQ(100.f, node->getPositionX());
    // The timer's first tick only starts its clock; update runs every tick.
    EXPECT_EQ((Log{"n.update 0.500", "n.update 0.500", "n.tick 0.500"}), log);

    node->onExit();
    // Cleanup after exit stops the actions and removes the timer.
    node->cleanup();
    EXPECT_EQ(0u, node->numberOfRunningActions());
    EXPECT_FALSE(node->isScheduled(schedule_selector(RecordingNode::tick)));
}

TEST_F(NodeTree, ColourAndOpacityCascadeOnlyWhenEnabled) {
    CCNodeRGBA* parent = CCNodeRGBA::create();
    CCNodeRGBA* child = CCNodeRGBA::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    // Cascading is off, so the parent's 128 leaves the child's displayed 200 alone.
    EXPECT_EQ(200, child->getDisplayedOpacity());

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor(ccc3(255, 0, 128));
    child->setColor(ccc3(100, 100, 255));
    EXPECT_EQ(200, child->getOpacity());
    // Cascaded opacity is child times parent over 255: 200*128/255 = 100 in integers, while the
    // child's own opacity stays 200.
    EXPECT_EQ(200 * 128 / 255, child->getDisplayedOpacity());
    // Child colour set after the parent's: it only cascades when the child
    // cascades itself or the parent is set again.
    parent->setColor(ccc3(255, 0, 128));
    EXPECT_EQ(100, child->getDisplayedColor().r);
    EXPECT_EQ(0, child->getDisplayedColor().g);
    // Each channel is child times parent over 255: red 100*255/255 = 100, green 100*0/255 = 0,
    // blue 255*128/255 = 128.
    EXPECT_EQ(255 * 128 / 255, child->getDisplayedColor().b);
}

TEST_F(NodeTree, SceneAndLayersTakeTheWinSize) {
    CCScene* scene = CCScene::create();
    // A scene takes the window size the fixture sets.
    EXPECT_EQ(CCSize(1136, 640), scene->getContentSize());
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());

    CCLayerColor* colour = CCLayerColor::create(ccc4(10, 20, 30, 40), 100, 50);
    EXPECT_EQ(CCSize(100, 50), colour->getContentSize());
    EXPECT_EQ(40, colour->getOpacity());
    colour->changeWidth(300);
    EXPECT_EQ(CCSize(300, 50), colour->getContentSize());
    // changeWidth updates the vertices too; vertex 3 is the (width, height) corner.
    EXPECT_EQ(300.f, colour->getSquareVertices()[3].x);
    EXPECT_EQ(50.f, colour->getSquareVertices()[3].y);
    colour->setOpacity(255);
    // Opacity 255 becomes an alpha of 1.0 in the float square colours.
    EXPECT_FLOAT_EQ(1.f, colour->getSquareColors()[0].a);
}
