/*
 * Implements the scene-graph node. Each node keeps a retained array of children, ordered lazily by
 * z-order and then by arrival number. It caches an affine transform and rebuilds it only when a
 * geometry setter has marked it stale. The enter, exit and cleanup life cycle pauses or resumes
 * the node's scheduler and action-manager targets and recurses through the children. visit()
 * pushes the node's transform onto the matrix stack, visits the negative-z children, draws the
 * node, visits the rest and then pops. CCNodeRGBA and the free helpers compute the displayed
 * colour and opacity as the real value scaled by the parent's, and pass the result down to RGBA
 * children when cascading is on.
 */
#include "CCNode.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include "CCAction.h"
#include "CCActionManager.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCMatrixStack.h"
#include "CCScheduler.h"
#include "CCScriptSupport.h"
#include "CCTouch.h"

// The program slot retains its program when the graphics layer's class is
// visible; without it the slot is a plain pointer.
#if __has_include("CCGLProgram.h")
#include "CCGLProgram.h"
#define CC_NODE_RETAINS_PROGRAM 1
#else
#define CC_NODE_RETAINS_PROGRAM 0
#endif

NS_CC_BEGIN

namespace {

// Each added or reordered child takes the next value. sortAllChildren uses it to break ties among
// equal z-orders, so a later arrival draws later.
unsigned int g_globalOrderOfArrival = 1;

// A zero scale makes the transform singular, and every conversion to node
// space would then fail; a tiny scale keeps the inverse finite while the
// node still draws as nothing.
float nonZeroScale(float s) { return s == 0.f ? FLT_EPSILON : s; }

CCScriptEngineProtocol* scriptEngine() { return CCScriptEngineManager::sharedManager()->getScriptEngine(); }

// Calls fn on a retained snapshot of the children, skipping any that left
// this parent meanwhile: callbacks may add or remove siblings.
template <typename Fn>
void forEachChild(CCNode* parent, CCArray* children, Fn fn) {
    if (!children || children->count() == 0) return;
    // The snapshot is retained so that a child a callback removes, which its parent's array then
    // releases, stays alive until the loop ends.
    std::vector<CCObject*> snapshot = children->items();
    for (CCObject* o : snapshot) o->retain();
    for (CCObject* o : snapshot) {
        CCNode* child = static_cast<CCNode*>(o);
        if (child->getParent() == parent) fn(child);
    }
    for (CCObject* o : snapshot) o->release();
}

}  // namespace

CCNode::CCNode() {
    m_sTransform = CCAffineTransformIdentity;
    m_sInverse = CCAffineTransformIdentity;
    m_sAdditionalTransform = CCAffineTransformIdentity;
    // Every node constructor reads the shared director and retains its action manager and
    // scheduler, then releases them in the destructor.
    CCDirector* director = CCDirector::sharedDirector();
    m_pActionManager = director->getActionManager();
    CC_SAFE_RETAIN(m_pActionManager);
    m_pScheduler = director->getScheduler();
    CC_SAFE_RETAIN(m_pScheduler);
}

CCNode::~CCNode() {
    unregisterScriptHandler();
    if (m_nUpdateScriptHandler) {
        if (CCScriptEngineProtocol* engine = scriptEngine()) engine->removeScriptHandler(m_nUpdateScriptHandler);
    }
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pUserObject);
#if CC_NODE_RETAINS_PROGRAM
    CC_SAFE_RELEASE(m_pShaderProgram);
#endif
    // Children have their parent pointer cleared before the array releases them, so a child that
    // survives never points back at this freed node.
    if (m_pChildren) {
        for (CCObject* o : m_pChildren->items()) static_cast<CCNode*>(o)->setParent(nullptr);
    }
    CC_SAFE_RELEASE(m_pChildren);
}

bool CCNode::init() { return true; }

// On success the new node is autoreleased. If init fails, it is deleted and nullptr is returned.
CCNode* CCNode::create() {
    CCNode* node = new CCNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

const char* CCNode::description() {
    // The buffer is shared by every call, so the next description() call overwrites the returned
    // text.
    static char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "<CCNode | Tag = %d>", m_nTag);
    return buffer;
}

// --- z-order and tree --------------------------------------------------------

void CCNode::setZOrder(int zOrder) {
    _setZOrder(zOrder);
    // reorderChild marks the parent's order dirty. The actual move happens at the parent's next
    // sortAllChildren.
    if (m_pParent) m_pParent->reorderChild(this, zOrder);
}

void CCNode::childrenAlloc() {
    m_pChildren = CCArray::createWithCapacity(4);
    m_pChildren->retain();
}

unsigned int CCNode::getChildrenCount() const { return m_pChildren ? m_pChildren->count() : 0; }

void CCNode::addChild(CCNode* child) {
    CCAssert(child, "addChild: null child");
    if (!child) return;
    // Uses the child's own current z-order and tag.
    addChild(child, child->m_nZOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder) {
    CCAssert(child, "addChild: null child");
    if (!child) return;
    addChild(child, zOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder, int tag) {
    CCAssert(child, "addChild: null child");
    CCAssert(!child->m_pParent, "addChild: child already has a parent");
    // In release builds a bad call is refused instead of corrupting two trees.
    if (!child || child->m_pParent || child == this) return;
    if (!m_pChildren) childrenAlloc();
    // The child is appended at the end; the dirty flag makes the next visit sort it into z-order.
    insertChild(child, zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    child->setOrderOfArrival(g_globalOrderOfArrival++);
    // Under a running parent the child enters and finishes its transition at once. Otherwise it
    // enters later, when the parent's onEnter reaches it.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void CCNode::insertChild(CCNode* child, int z) {
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->_setZOrder(z);
}

CCNode* CCNode::getChildByTag(int tag) {
    CCAssert(tag != kCCNodeTagInvalid, "getChildByTag: invalid tag");
    if (!m_pChildren) return nullptr;
    // Linear search that returns the first match in the current array order, which may be unsorted
    // since the last add. Duplicate tags therefore hide later children.
    for (CCObject* o : m_pChildren->items()) {
        CCNode* child = static_cast<CCNode*>(o);
        if (child->m_nTag == tag) return child;
    }
    return nullptr;
}

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

void CCNode::removeFromParentAndCleanup(bool cleanup) {
    // A node without a parent is left as it is.
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup) {
    if (!m_pChildren || !child) return;
    // A node that is not in this node's children is ignored.
    if (m_pChildren->containsObject(child)) detachChild(child, cleanup);
}

void CCNode::removeChildByTag(int tag) { removeChildByTag(tag, true); }

void CCNode::removeChildByTag(int tag, bool cleanup) {
    CCNode* child = getChildByTag(tag);
    if (!child) {
        CCLOG("removeChildByTag: child not found (tag %d)", tag);
        return;
    }
    removeChild(child, cleanup);
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (!m_pChildren || m_pChildren->count() == 0) return;
    // Detach from a snapshot; onExit of one child may remove another.
    CCArray* snapshot = CCArray::createWithArray(m_pChildren);
    snapshot->retain();
    for (CCObject* o : snapshot->items()) {
        CCNode* child = static_cast<CCNode*>(o);
        // Skips children that an earlier child's exit callbacks have already detached.
        if (child->m_pParent == this) detachChild(child, cleanup);
    }
    snapshot->release();
}

void CCNode::detachChild(CCNode* child, bool doCleanup) {
    // Keep the child alive through its exit callbacks.
    child->retain();
    // Asks the child, not this node: while this node is exiting it is no
    // longer running, but a child removed then has still to exit (a layer
    // must leave the touch dispatcher).
    if (child->isRunning()) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Cleanup stops actions and schedules whether or not the child was running.
    if (doCleanup) child->cleanup();
    // A callback may already have removed it.
    if (child->m_pParent == this) {
        child->setParent(nullptr);
        m_pChildren->removeObject(child);
    }
    // The array's reference was dropped above, so this release may free the child.
    child->release();
}

void CCNode::reorderChild(CCNode* child, int zOrder) {
    CCAssert(child, "reorderChild: null child");
    if (!child) return;
    m_bReorderChildDirty = true;
    // A new arrival puts the child after its equal-z siblings. For example, A (z 0, arrival 3) and
    // B (z 0, arrival 5) sort as A, B. After reorderChild(A, 0) gives A arrival 6, they sort as B,
    // A.
    child->setOrderOfArrival(g_globalOrderOfArrival++);
    child->_setZOrder(zOrder);
}

void CCNode::sortAllChildren() {
    // Sorting runs at most once per change, when visit() calls this method.
    if (!m_bReorderChildDirty || !m_pChildren) return;
    std::vector<CCObject*>& items = m_pChildren->mutableItems();
    // Orders by ascending z-order and then ascending arrival. Siblings with z -1, 0, 0, 2
    // therefore draw in that order, and the two zeros keep the order they arrived in.
    std::stable_sort(items.begin(), items.end(), [](CCObject* a, CCObject* b) {
        CCNode* na = static_cast<CCNode*>(a);
        CCNode* nb = static_cast<CCNode*>(b);
        if (na->getZOrder() != nb->getZOrder()) return na->getZOrder() < nb->getZOrder();
        return na->getOrderOfArrival() < nb->getOrderOfArrival();
    });
    m_bReorderChildDirty = false;
}

void CCNode::setUserObject(CCObject* object) {
    // The new object is retained before the old one is released, so passing the current object
    // again does not free it.
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = object;
}

// --- geometry --------------------------------------------------------------------

void CCNode::setPosition(const CCPoint& position) {
    m_obPosition = position;
    // The new position is used only when nodeToParentTransform next rebuilds the stale transform.
    setTransformDirty();
}

void CCNode::setPosition(float x, float y) { setPosition(CCPoint(x, y)); }

void CCNode::getPosition(float* x, float* y) {
    *x = m_obPosition.x;
    *y = m_obPosition.y;
}

void CCNode::setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }
void CCNode::setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }

void CCNode::setScaleX(float scaleX) {
    m_fScaleX = scaleX;
    setTransformDirty();
}

void CCNode::setScaleY(float scaleY) {
    m_fScaleY = scaleY;
    setTransformDirty();
}

void CCNode::setScale(float scale) {
    m_fScaleX = m_fScaleY = scale;
    setTransformDirty();
}

void CCNode::setScale(float scaleX, float scaleY) {
    m_fScaleX = scaleX;
    m_fScaleY = scaleY;
    setTransformDirty();
}

float CCNode::getScale() {
    // In release builds this returns scaleX even when the two scales differ.
    CCAssert(m_fScaleX == m_fScaleY, "getScale: scaleX != scaleY, use getScaleX/getScaleY");
    return m_fScaleX;
}

void CCNode::setSkewX(float skewX) {
    m_fSkewX = skewX;
    setTransformDirty();
}

void CCNode::setSkewY(float skewY) {
    m_fSkewY = skewY;
    setTransformDirty();
}

void CCNode::setRotation(float rotation) {
    m_fRotationX = m_fRotationY = rotation;
    setTransformDirty();
}

void CCNode::setRotationX(float rotationX) {
    m_fRotationX = rotationX;
    setTransformDirty();
}

void CCNode::setRotationY(float rotationY) {
    m_fRotationY = rotationY;
    setTransformDirty();
}

void CCNode::recalcAnchorInPoints() {
    // The anchor in points is the content size times the normalized anchor. A size of 100x50 with
    // anchor (0.5, 0.5) gives (50, 25).
    m_obAnchorPointInPoints =
        CCPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
    setTransformDirty();
}

void CCNode::setAnchorPoint(const CCPoint& point) {
    // An unchanged anchor returns early and keeps the cached transform.
    if (point.equals(m_obAnchorPoint)) return;
    m_obAnchorPoint = point;
    recalcAnchorInPoints();
}

void CCNode::setContentSize(const CCSize& size) {
    if (size.equals(m_obContentSize)) return;
    m_obContentSize = size;
    recalcAnchorInPoints();
}

void CCNode::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == m_bIgnoreAnchorPointForPosition) return;
    m_bIgnoreAnchorPointForPosition = ignore;
    setTransformDirty();
}

CCRect CCNode::boundingBox() {
    CCRect rect(0, 0, m_obContentSize.width, m_obContentSize.height);
    // The content rectangle is taken from node space into parent coordinates.
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

// --- transforms --------------------------------------------------------------------

CCAffineTransform CCNode::nodeToParentTransform() {
    // Returns the cached matrix while no setter has marked it stale.
    if (!m_bTransformDirty) return m_sTransform;
    const float scaleX = nonZeroScale(m_fScaleX);
    const float scaleY = nonZeroScale(m_fScaleY);
    const CCPoint& ap = m_obAnchorPointInPoints;
    float x = m_obPosition.x;
    float y = m_obPosition.y;
    // With the anchor ignored, position places the node's origin. With anchor (50, 25), position
    // (10, 10), scale 1 and no rotation, x becomes 10 + 50 - 50 = 10. Otherwise x becomes -40,
    // which puts the anchor at (10, 10).
    if (m_bIgnoreAnchorPointForPosition) {
        x += ap.x;
        y += ap.y;
    }
    // Rotation is clockwise in degrees; the math below is counter-clockwise.
    float cx = 1.f, sx = 0.f, cy = 1.f, sy = 0.f;
    if (m_fRotationX != 0.f || m_fRotationY != 0.f) {
        const float rx = -CC_DEGREES_TO_RADIANS(m_fRotationX);
        const float ry = -CC_DEGREES_TO_RADIANS(m_fRotationY);
        cx = std::cos(rx);
        sx = std::sin(rx);
        cy = std::cos(ry);
        sy = std::sin(ry);
    }
    const bool needsSkew = m_fSkewX != 0.f || m_fSkewY != 0.f;
    // Without skew the anchor offset folds into the translation.
    if (!needsSkew && !ap.equals(CCPointZero)) {
        // Subtracts the rotated, scaled anchor offset so the anchor point lands exactly on the
        // position. With scale 2, no rotation and anchor (50, 25), x drops by 100 and y by 50.
        x += cy * -ap.x * scaleX + -sx * -ap.y * scaleY;
        y += sy * -ap.x * scaleX + cx * -ap.y * scaleY;
    }
    // The columns are (a, b) = scaleX times the rotated x axis and (c, d) = scaleY times the
    // rotated y axis, with the translation from above.
    m_sTransform = CCAffineTransformMake(cy * scaleX, sy * scaleX, -sx * scaleY, cx * scaleY, x, y);
    if (needsSkew) {
        // Skew could not be folded into the translation. It is concatenated so that it applies
        // before rotation and scale, and the -ap translate then moves the anchor to the origin in
        // local space.
        CCAffineTransform skew = CCAffineTransformMake(1.f, std::tan(CC_DEGREES_TO_RADIANS(m_fSkewY)),
                                                       std::tan(CC_DEGREES_TO_RADIANS(m_fSkewX)), 1.f, 0.f, 0.f);
        m_sTransform = CCAffineTransformConcat(skew, m_sTransform);
        if (!ap.equals(CCPointZero)) m_sTransform = CCAffineTransformTranslate(m_sTransform, -ap.x, -ap.y);
    }
    m_bTransformDirty = false;
    return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform() {
    if (m_bInverseDirty) {
        // The inverse has its own dirty flag and is rebuilt from the current forward transform.
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform() {
    CCAffineTransform t = nodeToParentTransform();
    // Concatenates each ancestor's transform from this node outward. The result is recomputed on
    // every call and not cached.
    for (CCNode* p = m_pParent; p; p = p->getParent()) t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() { return CCAffineTransformInvert(nodeToWorldTransform()); }

CCRect CCNode::getActualBoundingBox() { return boundingBox(); }

CCPoint CCNode::actualConvertToNodeSpace(const CCPoint& worldPoint) {
    // Gives the same result as convertToNodeSpace.
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint) {
    // The AR variants measure from the anchor point rather than from the node's origin. With
    // anchor (50, 25), node point (50, 25) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint) {
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

// The touch location is taken as a world point.
CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) { return convertToNodeSpace(touch->getLocation()); }

CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch* touch) { return convertToNodeSpaceAR(touch->getLocation()); }

// --- life cycle ----------------------------------------------------------------------

void CCNode::executeScriptNodeEvent(int event) {
    // Without a script handler the engine is not consulted.
    if (!m_nScriptHandler) return;
    if (CCScriptEngineProtocol* engine = scriptEngine()) engine->executeNodeEvent(this, event);
}

void CCNode::onEnter() {
    // Children enter first. This node resumes and becomes running after them, so a child's onEnter
    // still sees its parent not running.
    forEachChild(this, m_pChildren, [](CCNode* child) { child->onEnter(); });
    resumeSchedulerAndActions();
    m_bRunning = true;
    executeScriptNodeEvent(kCCNodeOnEnter);
}

void CCNode::onEnterTransitionDidFinish() {
    forEachChild(this, m_pChildren, [](CCNode* child) { child->onEnterTransitionDidFinish(); });
    executeScriptNodeEvent(kCCNodeOnEnterTransitionDidFinish);
}

void CCNode::onExitTransitionDidStart() {
    forEachChild(this, m_pChildren, [](CCNode* child) { child->onExitTransitionDidStart(); });
    executeScriptNodeEvent(kCCNodeOnExitTransitionDidStart);
}

void CCNode::onExit() {
    // Exit runs in the reverse order: this node pauses, stops running and tells its script handler
    // before its children exit.
    pauseSchedulerAndActions();
    m_bRunning = false;
    executeScriptNodeEvent(kCCNodeOnExit);
    forEachChild(this, m_pChildren, [](CCNode* child) { child->onExit(); });
}

void CCNode::cleanup() {
    // Stops this node's actions and selectors, then recurses into the children. It does not detach
    // anything from the tree.
    stopAllActions();
    unscheduleAllSelectors();
    executeScriptNodeEvent(kCCNodeOnCleanup);
    forEachChild(this, m_pChildren, [](CCNode* child) { child->cleanup(); });
}

void CCNode::registerScriptHandler(int handler) {
    // Any earlier handler is removed from the engine before the new id is stored.
    unregisterScriptHandler();
    m_nScriptHandler = handler;
}

void CCNode::unregisterScriptHandler() {
    if (!m_nScriptHandler) return;
    if (CCScriptEngineProtocol* engine = scriptEngine()) engine->removeScriptHandler(m_nScriptHandler);
    m_nScriptHandler = 0;
}

// --- drawing ----------------------------------------------------------------------------

void CCNode::draw() {}

void CCNode::transform() {
    kmMat4 m;
    CCAffineTransform t = nodeToParentTransform();
    CGAffineToGL(&t, m.mat);
    // vertexZ goes into the z translation slot, column 3, row 2.
    m.mat[14] = m_fVertexZ;
    // Multiplies onto the current stack's top, so the caller must already have selected model-view
    // and pushed if it needs to restore.
    kmGLMultMatrix(&m);
}

void CCNode::transformAncestors() {
    if (!m_pParent) return;
    // Recursion runs to the root first, so the ancestors' transforms are applied from the root
    // down to the direct parent.
    m_pParent->transformAncestors();
    m_pParent->transform();
}

void CCNode::visit() {
    // An invisible node skips its whole subtree, including its children.
    if (!m_bVisible) return;
    kmGLPushMatrix();
    transform();
    sortAllChildren();
    // Children are walked by index, each retained while visited, so a
    // child removing itself (or a sibling) while drawing cannot crash.
    unsigned int i = 0;
    bool drawSelf = true;
    // With a covering child, visiting starts at that child's index and skips every earlier
    // sibling. This node draws itself only when the covering child has a negative z. A covering
    // child that is not found (UINT_MAX) leaves the normal path.
    if (m_pCoveringChild && m_pChildren) {
        const unsigned int covering = m_pChildren->indexOfObject(m_pCoveringChild);
        if (covering != UINT_MAX) {
            i = covering;
            drawSelf = m_pCoveringChild->m_nZOrder < 0;
        }
    }
    if (m_pChildren) {
        // Both loops share i. The first loop stops at the first child with z >= 0, and the second
        // loop continues from there. This depends on sortAllChildren having run above.
        for (; i < m_pChildren->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
            if (child->m_nZOrder >= 0) break;
            child->retain();
            child->visit();
            child->release();
        }
    }
    if (drawSelf) draw();
    if (m_pChildren) {
        for (; i < m_pChildren->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
            child->retain();
            child->visit();
            child->release();
        }
    }
    // Matches the push above, so each visit leaves the stack depth as it found it.
    kmGLPopMatrix();
}

void CCNode::setShaderProgram(CCGLProgram* program) {
#if CC_NODE_RETAINS_PROGRAM
    // The new program is retained before the old one is released, so setting the same program
    // again keeps it alive.
    CC_SAFE_RETAIN(program);
    CC_SAFE_RELEASE(m_pShaderProgram);
#endif
    m_pShaderProgram = program;
}

// --- actions ------------------------------------------------------------------------------

void CCNode::setActionManager(CCActionManager* actionManager) {
    if (actionManager == m_pActionManager) return;
    // Actions are removed from the old manager before the switch, so they do not keep running
    // there.
    stopAllActions();
    CC_SAFE_RETAIN(actionManager);
    CC_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = actionManager;
}

CCAction* CCNode::runAction(CCAction* action) {
    CCAssert(action, "runAction: null action");
    if (!action || !m_pActionManager) return action;
    // A node that is not running adds its action paused. onEnter's resumeSchedulerAndActions then
    // starts it.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void CCNode::stopAllActions() {
    if (m_pActionManager) m_pActionManager->removeAllActionsFromTarget(this);
}

void CCNode::stopAction(CCAction* action) {
    if (m_pActionManager) m_pActionManager->removeAction(action);
}

void CCNode::stopActionByTag(int tag) {
    CCAssert(tag != kCCActionTagInvalid, "stopActionByTag: invalid tag");
    if (m_pActionManager) m_pActionManager->removeActionByTag(tag, this);
}

CCAction* CCNode::getActionByTag(int tag) {
    CCAssert(tag != kCCActionTagInvalid, "getActionByTag: invalid tag");
    return m_pActionManager ? m_pActionManager->getActionByTag(tag, this) : nullptr;
}

unsigned int CCNode::numberOfRunningActions() {
    return m_pActionManager ? m_pActionManager->numberOfRunningActionsInTarget(this) : 0;
}

// --- scheduling ------------------------------------------------------------------------------

void CCNode::setScheduler(CCScheduler* scheduler) {
    // The same scheduler returns early. Otherwise every selector is unscheduled from the old
    // scheduler first.
    if (scheduler == m_pScheduler) return;
    unscheduleAllSelectors();
    CC_SAFE_RETAIN(scheduler);
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
}

bool CCNode::isScheduled(SEL_SCHEDULE selector) {
    return m_pScheduler && m_pScheduler->isScheduled(selector, this);
}

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority) {
    // As with actions, the update starts paused until the node is running.
    if (m_pScheduler) m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::scheduleUpdateWithPriorityLua(int handler, int priority) {
    // Also drops any previous script update handler from the engine before storing the new one.
    unscheduleUpdate();
    m_nUpdateScriptHandler = handler;
    if (m_pScheduler) m_pScheduler->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() {
    if (m_pScheduler) m_pScheduler->unscheduleUpdateForTarget(this);
    if (m_nUpdateScriptHandler) {
        if (CCScriptEngineProtocol* engine = scriptEngine()) engine->removeScriptHandler(m_nUpdateScriptHandler);
        m_nUpdateScriptHandler = 0;
    }
}

void CCNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.f, kCCRepeatForever, 0.f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kCCRepeatForever, 0.f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    CCAssert(selector, "schedule: null selector");
    CCAssert(interval >= 0, "schedule: negative interval");
    if (!selector || !m_pScheduler) return;
    m_pScheduler->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

// Passes interval 0 and repeat 0 together with the given delay.
void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.f, 0, delay); }

void CCNode::unschedule(SEL_SCHEDULE selector) {
    if (selector && m_pScheduler) m_pScheduler->unscheduleSelector(selector, this);
}

void CCNode::unscheduleAllSelectors() {
    if (m_pScheduler) m_pScheduler->unscheduleAllForTarget(this);
}

void CCNode::resumeSchedulerAndActions() {
    if (m_pScheduler) m_pScheduler->resumeTarget(this);
    if (m_pActionManager) m_pActionManager->resumeTarget(this);
}

void CCNode::pauseSchedulerAndActions() {
    if (m_pScheduler) m_pScheduler->pauseTarget(this);
    if (m_pActionManager) m_pActionManager->pauseTarget(this);
}

void CCNode::update(float delta) {
    // The base update does nothing unless a script update handler is set, which it then calls with
    // the frame delta.
    if (!m_nUpdateScriptHandler) return;
    if (CCScriptEngineProtocol* engine = scriptEngine()) engine->executeSchedule(m_nUpdateScriptHandler, delta, this);
}

// --- CCNodeRGBA -----------------------------------------------------------------------------

GLubyte ccParentDisplayedOpacity(CCNode* parent) {
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    // A parent that does not implement the RGBA protocol or does not cascade contributes full
    // opacity (255). The same holds for a null parent.
    return (rgba && rgba->isCascadeOpacityEnabled()) ? rgba->getDisplayedOpacity() : 255;
}

ccColor3B ccParentDisplayedColor(CCNode* parent) {
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
    // The colour works the same way: a non-cascading parent contributes white, which leaves the
    // child's colour unchanged.
    return (rgba && rgba->isCascadeColorEnabled()) ? rgba->getDisplayedColor() : ccWHITE;
}

void ccCascadeOpacityToChildren(CCNode* node, GLubyte displayed) {
    CCArray* children = node->getChildren();
    if (!children) return;
    for (CCObject* o : children->items()) {
        // Only children that implement the RGBA protocol are updated. Each one then cascades
        // further if it has cascading on.
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(o)) rgba->updateDisplayedOpacity(displayed);
    }
}

void ccCascadeColorToChildren(CCNode* node, const ccColor3B& displayed) {
    CCArray* children = node->getChildren();
    if (!children) return;
    for (CCObject* o : children->items()) {
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(o)) rgba->updateDisplayedColor(displayed);
    }
}

void ccUpdateDisplayedOpacity(CCNode* node, GLubyte real, GLubyte parent, bool cascade, GLubyte& displayed) {
    // Scales real by parent / 255 and truncates. Real 200 under parent 128 gives 200 * 128 / 255 =
    // 100.39, displayed as 100. A parent of 255 leaves real unchanged.
    displayed = static_cast<GLubyte>(real * parent / 255.0);
    if (cascade) ccCascadeOpacityToChildren(node, displayed);
}

void ccUpdateDisplayedColor(CCNode* node, const ccColor3B& real, const ccColor3B& parent, bool cascade,
                            ccColor3B& displayed) {
    // Each channel is scaled independently. A red of 255 under a parent red of 128 gives 128.
    displayed.r = static_cast<GLubyte>(real.r * parent.r / 255.0);
    displayed.g = static_cast<GLubyte>(real.g * parent.g / 255.0);
    displayed.b = static_cast<GLubyte>(real.b * parent.b / 255.0);
    if (cascade) ccCascadeColorToChildren(node, displayed);
}

CCNodeRGBA::CCNodeRGBA() = default;

bool CCNodeRGBA::init() {
    if (!CCNode::init()) return false;
    // Starts opaque white with both cascades off.
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

CCNodeRGBA* CCNodeRGBA::create() {
    CCNodeRGBA* node = new CCNodeRGBA();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

void CCNodeRGBA::setOpacity(GLubyte opacity) {
    _displayedOpacity = _realOpacity = opacity;
    // Without cascading, displayed simply equals real and children are not touched. With it,
    // displayed is recomputed from the parent's displayed opacity and passed down.
    if (_cascadeOpacityEnabled) updateDisplayedOpacity(ccParentDisplayedOpacity(m_pParent));
}

void CCNodeRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
    ccUpdateDisplayedOpacity(this, _realOpacity, parentOpacity, _cascadeOpacityEnabled, _displayedOpacity);
}

void CCNodeRGBA::setColor(const ccColor3B& color) {
    _displayedColor = _realColor = color;
    // Works like setOpacity: the parent's displayed colour is used only when colour cascading is
    // on.
    if (_cascadeColorEnabled) updateDisplayedColor(ccParentDisplayedColor(m_pParent));
}

void CCNodeRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    ccUpdateDisplayedColor(this, _realColor, parentColor, _cascadeColorEnabled, _displayedColor);
}

NS_CC_END
