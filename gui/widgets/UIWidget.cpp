// The widget tree, the render node it drives, and the cached geometry.
// Touch handling and events are in UIWidgetTouch.cpp.
#include "widgets/UIWidget.h"

#include "CCLog.h"
#include "CCPointExtension.h"
#include "widgets/UIHelper.h"
#include "widgets/UIInputManager.h"
#include "widgets/UILayer.h"

NS_CC_EXT_BEGIN

UIWidget::UIWidget() = default;

UIWidget::~UIWidget() {
    // A widget that never went through releaseResoures (created and let go
    // without joining a tree) must not leave its children pointing at it.
    if (m_children) {
        // Without this, a child that outlives its parent would keep a dangling parent pointer.
        for (CCObject* o : m_children->items()) static_cast<UIWidget*>(o)->m_pWidgetParent = nullptr;
    }
    unregisterScriptTapHandler();
    unregisterScriptLongPressHandler();
    unregisterScriptLongPressEndHandler();
    unregisterWidgetDestroyHandler();
    unregisterScriptCancelHandler();
    unregisterPushDownHandler();
    unregisterMovHandler();
    unregisterUpdateHandler();
    unregisterCancelHandler();
    // Releases the retain that init took.
    CC_SAFE_RELEASE(m_pRender);
    CC_SAFE_RELEASE(m_children);
}

UIWidget* UIWidget::create() {
    UIWidget* widget = new UIWidget();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

bool UIWidget::init() {
    m_children = new CCArray();   // owned, never pooled

    // initNodes is virtual: a subclass builds its own render node there, and one that leaves
    // m_pRender null makes init fail.
    initNodes();
    if (!m_pRender) return false;
    // Created nodes are autoreleased, so this retain keeps the render node for the widget's
    // lifetime.
    m_pRender->retain();
    m_pRender->setZOrder(m_nWidgetZOrder);
    // Cascading lets color and opacity set on this node reach the render nodes of child widgets.
    // It is skipped when the node has no RGBA support.
    if (CCRGBAProtocol* protocol = rgba()) {
        protocol->setCascadeColorEnabled(true);
        protocol->setCascadeOpacityEnabled(true);
    }
    return true;
}

void UIWidget::initNodes() { m_pRender = CCNodeRGBA::create(); }

CCRGBAProtocol* UIWidget::rgba() { return dynamic_cast<CCRGBAProtocol*>(m_pRender); }

// --- tree ----------------------------------------------------------------------------------

void UIWidget::insertChildByZOrder(UIWidget* child) {
    // After every child of equal or lower z-order: scan from the end.
    const unsigned int n = m_children->count();
    // With no child at or below the new z-order, the child goes to the front. For example, with
    // z-orders [0,1,1,3] and a new z of 1, the scan stops at index 2 and inserts at 3, giving
    // [0,1,1,new,3].
    unsigned int at = 0;
    for (unsigned int i = n; i-- > 0;) {
        UIWidget* c = static_cast<UIWidget*>(m_children->objectAtIndex(i));
        if (c->getWidgetZOrder() <= child->getWidgetZOrder()) {
            at = i + 1;
            break;
        }
    }
    m_children->insertObject(child, at);
}

bool UIWidget::addChild(UIWidget* child) {
    // Adding a widget to the parent it already has is refused, not reordered.
    if (!child || child->m_pWidgetParent == this) return false;
    if (child->m_pWidgetParent) {
        CCLOG("UIWidget::addChild: %s already has a parent (%s); remove it from there first", child->getName(),
              child->m_pWidgetParent->getName());
        return false;
    }
    child->m_pWidgetParent = this;
    insertChildByZOrder(child);
    // The tree takes the creation reference over: its array holds it now.
    child->releaseCreationReference();
    // Marks the widget live again, so a later parentless removeFromParentAndCleanup runs
    // releaseResoures.
    child->m_bResourcesReleased = false;
    // The cached absolute visibility and scale were computed from the old ancestry, or from none.
    child->forgetAncestry();
    m_pRender->addChild(child->m_pRender, child->getWidgetZOrder());
    // A child of a widget that depends on its parents' bodies depends on them
    // too, however deep it is added.
    if (m_bNeedCheckVisibleDependParent) child->setNeedCheckVisibleDepandParent(true);
    // Adding into a tree that is already on a layer brings the whole subtree onto that layer,
    // including its update registration.
    if (m_pUILayer) child->joinLayer(m_pUILayer);
    structureChangedEvent();
    return true;
}

void UIWidget::forgetAncestry() {
    // Marks this widget and every descendant dirty, so each recomputes from its new parents on the
    // next query.
    updateChildrenVisibleDirty(true);
    markScaleDirty(true, true);
}

void UIWidget::joinLayer(UILayer* layer) {
    m_pUILayer = layer;
    // Re-applying the stored flag registers the widget with the new layer's update list when the
    // flag is on. With a null layer it only keeps the flag.
    setUpdateEnable(m_bUpdateEnable);
    updateChildrenUILayer(layer);
}

void UIWidget::updateChildrenUILayer(UILayer* layer) {
    for (CCObject* o : m_children->items()) static_cast<UIWidget*>(o)->joinLayer(layer);
}

bool UIWidget::removeChild(UIWidget* child, bool cleanup) {
    if (!child) return false;
    return cleanup ? removeChildMoveToTrash(child) : removeChildReferenceOnly(child);
}

void UIWidget::takeOutOfChildren(UIWidget* child, bool release) {
    // Children are mostly taken from the end (removeAll, newest first).
    if (m_children->lastObject() == child) {
        // The release flag tells the array whether to drop its reference or hand it to the caller.
        m_children->removeLastObject(release);
    } else {
        m_children->removeObject(child, release);
    }
}

bool UIWidget::removeChildMoveToTrash(UIWidget* child) {
    if (!child || child->m_pWidgetParent != this) return false;
    // The array's release could free the child, so this retain keeps it alive through
    // releaseResoures.
    child->retain();
    takeOutOfChildren(child, true);
    structureChangedEvent();
    // Runs after the child has left the array, so its own teardown cannot find itself among this
    // widget's children.
    child->releaseResoures();
    child->m_pWidgetParent = nullptr;
    // The tree's reference: other holders keep the widget alive.
    child->release();
    return true;
}

bool UIWidget::removeChildReferenceOnly(UIWidget* child) {
    if (!child || child->m_pWidgetParent != this) return false;
    structureChangedEvent();
    // Removes the subtree from the layer's update list but keeps each m_bUpdateEnable, so joining
    // a layer again restores updates.
    child->disableUpdate();
    // A widget that leaves the tree mid-touch gets no more events.
    if (m_pUILayer) m_pUILayer->getInputManager()->checkOutWidget(child);
    child->joinLayer(nullptr);
    // No cleanup here: the render node keeps its actions and can be added again.
    m_pRender->removeChild(child->m_pRender, false);
    child->setNeedCheckVisibleDepandParent(false);
    // The tree's reference goes back to the caller.
    takeOutOfChildren(child, false);
    // The caller now owns the reference the array held. A later addChild drops it again through
    // releaseCreationReference.
    child->m_bHoldsCreationReference = true;
    child->m_pWidgetParent = nullptr;
    child->forgetAncestry();
    return true;
}

void UIWidget::removeFromParentAndCleanup(bool cleanup) {
    if (m_pWidgetParent) {
        // With a parent, the parent decides between full teardown and a reference-only removal.
        m_pWidgetParent->removeChild(this, cleanup);
        return;
    }
    structureChangedEvent();
    // The extra retain keeps the widget alive through teardown. The final release may then free
    // it.
    retain();
    if (!m_bResourcesReleased) releaseResoures();
    releaseCreationReference();
    release();
}

void UIWidget::releaseCreationReference() {
    // Idempotent: the creation reference is dropped at most once, however often this runs.
    if (!m_bHoldsCreationReference) return;
    m_bHoldsCreationReference = false;
    release();
}

void UIWidget::removeAllChildrenAndCleanUp(bool cleanup) {
    while (m_children->count() > 0) {
        UIWidget* child = static_cast<UIWidget*>(m_children->lastObject());
        // Each pass takes the last child, so children go newest first and takeOutOfChildren takes
        // its quick path.
        const bool removed = cleanup ? removeChildMoveToTrash(child) : removeChildReferenceOnly(child);
        // Never spin on a child that does not name this widget as its parent.
        if (!removed) m_children->removeLastObject();
    }
}

void UIWidget::releaseResoures() {
    // Set first, so removeFromParentAndCleanup does not run the teardown a second time.
    m_bResourcesReleased = true;
    if (m_pBindingAction) m_pBindingAction->releaseBindingWidget();
    m_pBindingAction = nullptr;
    destroyEvent();
    // The flag is cleared directly. The layer branch below removes the widget from the update
    // list.
    m_bUpdateEnable = false;
    m_pushListener.clear();
    m_moveListener.clear();
    m_releaseListener.clear();
    m_cancelListener.clear();
    if (m_pUILayer) {
        m_pUILayer->removeUpdateEnableWidget(this);
        m_pUILayer->getInputManager()->checkOutWidget(this);
        m_pUILayer->getInputManager()->removeManageredWidget(this);
        m_pUILayer = nullptr;
    } else {
        // Without a layer of its own, the widget is still checked out of any ancestor's layer
        // input manager, so it gets no further touch events.
        for (UIWidget* w = m_pWidgetParent; w; w = w->m_pWidgetParent) {
            if (w->m_pUILayer) w->m_pUILayer->getInputManager()->checkOutWidget(this);
        }
    }
    // The render nodes of the children go in one sweep before the children
    // release theirs, which spares each a search through its siblings.
    m_pRender->removeAllChildrenWithCleanup(true);
    // Each child goes through removeChildMoveToTrash, so the teardown recurses through the whole
    // subtree.
    removeAllChildrenAndCleanUp(true);
    // The render node is detached and stopped now, and freed with the widget,
    // so a holder that calls this widget later finds a node to talk to.
    m_pRender->removeFromParentAndCleanup(true);
}

void UIWidget::setWidgetZOrder(int z) {
    m_nWidgetZOrder = z;
    m_pRender->setZOrder(z);
    // Moves this widget within its parent's array to keep the array sorted by z-order.
    if (m_pWidgetParent) m_pWidgetParent->reorderChild(this);
}

void UIWidget::reorderChild(UIWidget* child) {
    if (!child || child->m_pWidgetParent != this) return;
    // removeObject releases the child, so the retain keeps it alive until it is reinserted.
    child->retain();
    m_children->removeObject(child);
    // It goes in after every sibling of equal z-order, so re-setting an unchanged z-order moves it
    // behind its equal peers.
    insertChildByZOrder(child);
    child->release();
    structureChangedEvent();
}

bool UIWidget::containsChild(UIWidget* child) { return child && child->m_pWidgetParent == this; }

UIWidget* UIWidget::getChildByName(const char* name) { return UIHelper::instance()->seekWidgetByName(this, name); }

UIWidget* UIWidget::getChildByTag(int tag) { return UIHelper::instance()->seekWidgetByTag(this, tag); }

void UIWidget::structureChangedEvent() {
    if (m_pUILayer) m_pUILayer->getInputManager()->uiSceneHasChanged();
}

// --- flags ------------------------------------------------------------------------------

void UIWidget::setTouchEnable(bool enable, bool containChildren) {
    m_bBeTouchEnabled = enable;
    // With containChildren, every descendant gets the same touch setting.
    if (containChildren) updateChildrenTouchEnable(enable, true);
    structureChangedEvent();
}

void UIWidget::updateChildrenTouchEnable(bool enable, bool containChildren) {
    for (CCObject* o : m_children->items()) static_cast<UIWidget*>(o)->setTouchEnable(enable, containChildren);
}

// Only direct children change, and each notifies the input manager of its layer.
void UIWidget::updateBeTouchEnable(bool enable) {
    for (CCObject* o : m_children->items()) {
        UIWidget* child = static_cast<UIWidget*>(o);
        child->m_bBeTouchEnabled = enable;
        child->structureChangedEvent();
    }
}

void UIWidget::disable(bool containChildren) {
    m_bActived = false;
    setPressState(WidgetStateDisabled);
    // Disabling reaches the whole subtree, because each child is disabled with containChildren
    // set.
    if (containChildren) updateChildrenDisable();
}

void UIWidget::active(bool containChildren) {
    m_bActived = true;
    setPressState(WidgetStateNormal);
    // Activation reaches only direct children, because each child is activated with
    // containChildren false.
    if (containChildren) updateChildrenActive();
}

void UIWidget::updateChildrenActive() {
    for (CCObject* o : m_children->items()) static_cast<UIWidget*>(o)->active(false);
}

void UIWidget::updateChildrenDisable() {
    for (CCObject* o : m_children->items()) static_cast<UIWidget*>(o)->disable(true);
}

void UIWidget::setPressState(WidgetState state) {
    // Setting the current state again does nothing, so the previous state and the hooks are left
    // untouched.
    if (state == m_nCurPressState) return;
    m_nPrevPressstate = m_nCurPressState;
    m_nCurPressState = state;
    switch (state) {
    case WidgetStateNormal: onPressStateChangedToNormal(); break;
    case WidgetStateSelected: onPressStateChangedToPressed(); break;
    case WidgetStateDisabled: onPressStateChangedToDisabled(); break;
    default: break;
    }
}

void UIWidget::setFocus(bool focus) {
    if (focus == m_bFocus) return;
    m_bFocus = focus;
    // The focus flag still changes, but a disabled widget keeps its disabled look.
    if (m_nCurPressState == WidgetStateDisabled) return;
    setPressState(focus ? WidgetStateSelected : WidgetStateNormal);
}

void UIWidget::setUpdateEnable(bool enable) {
    m_bUpdateEnable = enable;
    // Before the widget joins a layer only the flag is kept. joinLayer applies it later.
    if (!m_pUILayer) return;
    if (enable) {
        m_pUILayer->addUpdateEnableWidget(this);
    } else {
        m_pUILayer->removeUpdateEnableWidget(this);
    }
}

void UIWidget::disableUpdate() {
    if (m_pUILayer) m_pUILayer->removeUpdateEnableWidget(this);
    for (CCObject* o : m_children->items()) static_cast<UIWidget*>(o)->disableUpdate();
}

void UIWidget::update(float dt) {
    CC_UNUSED_PARAM(dt);
    // The base update only runs the registered script update handler. Subclasses call it first.
    executeScriptHandler(m_nUpdateHandler);
}

void UIWidget::setVisible(bool visible) {
    // The whole subtree is marked dirty, because each absolute visibility depends on this
    // widget's.
    updateChildrenVisibleDirty(true);
    m_bVisible = visible;
    m_pRender->setVisible(visible);
}

void UIWidget::updateChildrenVisibleDirty(bool dirty) {
    m_bVisibleDirty = dirty;
    for (CCObject* o : m_children->items()) static_cast<UIWidget*>(o)->updateChildrenVisibleDirty(dirty);
}

bool UIWidget::getAbsoluteVisible() {
    if (m_bVisibleDirty) {
        // Computed lazily up the parent chain. A parent answers from its own cache when that is
        // clean.
        m_bAbsoluteVisible = m_bVisible && (!m_pWidgetParent || m_pWidgetParent->getAbsoluteVisible());
        m_bVisibleDirty = false;
    }
    return m_bAbsoluteVisible;
}

void UIWidget::updateChildrenOpacityDirty(bool dirty) {
    // No opacity is cached here: re-cascading the render node's own opacity
    // refreshes what the children display.
    if (!dirty) return;
    // Setting the opacity to its current value makes the node cascade it again to its children.
    if (CCRGBAProtocol* protocol = rgba()) protocol->setOpacity(protocol->getOpacity());
}

void UIWidget::setNeedCheckVisibleDepandParent(bool need) {
    m_bNeedCheckVisibleDependParent = need;
    for (CCObject* o : m_children->items()) static_cast<UIWidget*>(o)->setNeedCheckVisibleDepandParent(need);
}

bool UIWidget::isEventExclusive() {
    for (UIWidget* w = this; w; w = w->m_pWidgetParent) {
        // True when this widget or any ancestor is exclusive.
        if (w->m_bExclusive) return true;
    }
    return false;
}

// --- scale -------------------------------------------------------------------------------

void UIWidget::markScaleDirty(bool x, bool y) {
    if (x) m_bScaleXDirty = true;
    // Only ever sets flags. They are cleared when getAbsoluteScaleX or getAbsoluteScaleY
    // recomputes.
    if (y) m_bScaleYDirty = true;
    for (CCObject* o : m_children->items()) static_cast<UIWidget*>(o)->markScaleDirty(x, y);
}

void UIWidget::setScale(float scale) {
    m_pRender->setScale(scale);
    onScaleDirtyChanged();
}

void UIWidget::setScaleX(float scaleX) {
    m_pRender->setScaleX(scaleX);
    onScaleXDirtyChanged();
}

void UIWidget::setScaleY(float scaleY) {
    m_pRender->setScaleY(scaleY);
    onScaleYDirtyChanged();
}

void UIWidget::onScaleDirtyChanged() { markScaleDirty(true, true); }
void UIWidget::onScaleXDirtyChanged() { markScaleDirty(true, false); }
void UIWidget::onScaleYDirtyChanged() { markScaleDirty(false, true); }

float UIWidget::getAbsoluteScaleX() {
    if (m_bScaleXDirty) {
        // The product of the scales up to the root. For example, a parent at 2 and its own scale
        // of 0.5 give 1.
        m_fAbsoluteScaleX = m_pRender->getScaleX() * (m_pWidgetParent ? m_pWidgetParent->getAbsoluteScaleX() : 1.f);
        m_bScaleXDirty = false;
    }
    return m_fAbsoluteScaleX;
}

float UIWidget::getAbsoluteScaleY() {
    if (m_bScaleYDirty) {
        m_fAbsoluteScaleY = m_pRender->getScaleY() * (m_pWidgetParent ? m_pWidgetParent->getAbsoluteScaleY() : 1.f);
        m_bScaleYDirty = false;
    }
    return m_fAbsoluteScaleY;
}

void UIWidget::adaptSize(float xProportion, float yProportion) {
    m_fAdaptScaleX = xProportion;
    m_fAdaptScaleY = yProportion;
    // Multiplies the current scale, so the effect compounds: calling it twice with 2 gives a
    // factor of 4.
    setScaleX(getScaleX() * xProportion);
    setScaleY(getScaleY() * yProportion);
}

// Reports only the X scale, even when X and Y differ.
float UIWidget::getScale() { return m_pRender->getScaleX(); }
float UIWidget::getScaleX() { return m_pRender->getScaleX(); }
float UIWidget::getScaleY() { return m_pRender->getScaleY(); }

// --- geometry ------------------------------------------------------------------------------

CCNode* UIWidget::getValidNode() { return m_pRender; }

// Subclasses can change getValidNode, so the size can come from a node other than the render node.
const CCSize& UIWidget::getContentSize() { return getValidNode()->getContentSize(); }

CCRect UIWidget::getRect() {
    CCNode* parent = m_pRender->getParent();
    const CCPoint& pos = m_pRender->getPosition();
    // Converting the position through the parent gives a world-space origin. A node without a
    // parent has its position used as is.
    const CCPoint origin = parent ? parent->convertToWorldSpace(pos) : pos;
    const CCSize& size = getContentSize();
    const float w = size.width * getAbsoluteScaleX();
    const float h = size.height * getAbsoluteScaleY();
    m_rect = CCRect(origin.x, origin.y, w, h);
    if (m_WidgetType == WidgetTypeWidget) {
        m_rect.origin.x -= m_anchorPoint.x * w;
        // Only the base widget type shifts the origin by its anchor. For example, an origin of
        // (100,50), a 40x20 size, an absolute scale of 2 and an anchor of (0.5,0.5) give an 80x40
        // rectangle at (60,30).
        m_rect.origin.y -= m_anchorPoint.y * h;
    }
    return m_rect;
}

CCRect UIWidget::getRelativeRect() {
    const CCPoint& pos = m_pRender->getPosition();
    const CCSize& size = getContentSize();
    // Unlike getRect, this stays in the parent's space and uses only this widget's own scale.
    const float w = size.width * m_pRender->getScaleX();
    const float h = size.height * m_pRender->getScaleY();
    m_relativeRect = CCRect(pos.x, pos.y, w, h);
    if (m_WidgetType == WidgetTypeWidget) {
        m_relativeRect.origin.x -= m_anchorPoint.x * w;
        m_relativeRect.origin.y -= m_anchorPoint.y * h;
    }
    return m_relativeRect;
}

float UIWidget::getRelativeLeftPos() { return getRelativeRect().getMinX(); }
float UIWidget::getRelativeBottomPos() { return getRelativeRect().getMinY(); }
float UIWidget::getRelativeRightPos() { return getRelativeRect().getMaxX(); }
float UIWidget::getRelativeTopPos() { return getRelativeRect().getMaxY(); }

bool UIWidget::checkBeVisibleInParent() {
    // A widget without a parent always counts as visible in it.
    if (!m_pWidgetParent) return true;
    const CCRect mine = getRect();
    const CCRect theirs = m_pWidgetParent->getRect();
    // Touching edges count as overlapping.
    return !(mine.getMaxX() < theirs.getMinX() || theirs.getMaxX() < mine.getMinX() ||
             mine.getMaxY() < theirs.getMinY() || theirs.getMaxY() < mine.getMinY());
}

// Stores the world position of the render node's local origin in m_locationInWindow and returns
// nothing.
void UIWidget::getLocationInWindow() { m_locationInWindow = m_pRender->convertToWorldSpace(CCPointZero); }

// --- hit testing ---------------------------------------------------------------------------------

bool UIWidget::pointAtSelfBody(const CCPoint& pt) {
    if (!getAbsoluteVisible()) return false;
    return hitTest(getValidNode(), pt);
}

bool UIWidget::hitTest(CCNode* node, const CCPoint& pt) {
    // The box's origin is not used, and edges count as inside.
    const CCPoint p = node->actualConvertToNodeSpace(pt);
    const CCRect box = node->getActualBoundingBox();
    // For example, with a 40x20 box, the point (40,20) is inside and (40.1,0) is outside.
    return p.x >= 0.f && p.y >= 0.f && p.x <= box.size.width && p.y <= box.size.height;
}

bool UIWidget::checkVisibleDependParent(const CCPoint& pt) {
    // The walk goes up only while the need-check flag is set. Each parent on the way must contain
    // the point in its own body.
    for (UIWidget* w = this; w->m_bNeedCheckVisibleDependParent && w->m_pWidgetParent; w = w->m_pWidgetParent) {
        if (!w->m_pWidgetParent->pointAtSelfBody(pt)) return false;
    }
    return true;
}

// --- render node forwarding ------------------------------------------------------------------------

void UIWidget::setPosition(const CCPoint& pos) { m_pRender->setPosition(pos); }
CCPoint UIWidget::getPosition() { return m_pRender->getPosition(); }

void UIWidget::setAnchorPoint(const CCPoint& pt) {
    // The stored anchor is what getRect and getRelativeRect use for their offset.
    m_anchorPoint = pt;
    m_pRender->setAnchorPoint(pt);
}

void UIWidget::setRotation(float rotation) { m_pRender->setRotation(rotation); }
float UIWidget::getRotation() { return m_pRender->getRotation(); }
void UIWidget::setRotationX(float rotationX) { m_pRender->setRotationX(rotationX); }
float UIWidget::getRotationX() { return m_pRender->getRotationX(); }
void UIWidget::setRotationY(float rotationY) { m_pRender->setRotationY(rotationY); }
float UIWidget::getRotationY() { return m_pRender->getRotationY(); }
void UIWidget::setSkewX(float skewX) { m_pRender->setSkewX(skewX); }
float UIWidget::getSkewX() { return m_pRender->getSkewX(); }
void UIWidget::setSkewY(float skewY) { m_pRender->setSkewY(skewY); }
float UIWidget::getSkewY() { return m_pRender->getSkewY(); }

void UIWidget::setColor(const ccColor3B& color) {
    // Color and opacity setters do nothing on a render node without RGBA support. The getters then
    // report white and 255.
    if (CCRGBAProtocol* protocol = rgba()) protocol->setColor(color);
}

const ccColor3B& UIWidget::getColor() {
    if (CCRGBAProtocol* protocol = rgba()) return protocol->getColor();
    return ccWHITE;
}

void UIWidget::setOpacity(int opacity) {
    // The int is narrowed to a byte, so values above 255 wrap around.
    if (CCRGBAProtocol* protocol = rgba()) protocol->setOpacity(static_cast<GLubyte>(opacity));
}

int UIWidget::getOpacity() {
    CCRGBAProtocol* protocol = rgba();
    return protocol ? protocol->getOpacity() : 255;
}

bool UIWidget::isCascadeOpacityEnabled() {
    CCRGBAProtocol* protocol = rgba();
    return protocol && protocol->isCascadeOpacityEnabled();
}

void UIWidget::setCascadeOpacityEnabled(bool enabled) {
    if (CCRGBAProtocol* protocol = rgba()) protocol->setCascadeOpacityEnabled(enabled);
}

bool UIWidget::isCascadeColorEnabled() {
    CCRGBAProtocol* protocol = rgba();
    return protocol && protocol->isCascadeColorEnabled();
}

void UIWidget::setCascadeColorEnabled(bool enabled) {
    if (CCRGBAProtocol* protocol = rgba()) protocol->setCascadeColorEnabled(enabled);
}

void UIWidget::setBlendFunc(ccBlendFunc blendFunc) {
    // Ignored when the render node has no blend support.
    if (CCBlendProtocol* blend = dynamic_cast<CCBlendProtocol*>(m_pRender)) blend->setBlendFunc(blendFunc);
}

void UIWidget::setActionManager(CCActionManager* actionManager) { m_pRender->setActionManager(actionManager); }
CCActionManager* UIWidget::getActionManager() { return m_pRender->getActionManager(); }
// Actions run on the render node, so removal with cleanup stops them.
CCAction* UIWidget::runAction(CCAction* action) { return m_pRender->runAction(action); }
void UIWidget::stopAllActions() { m_pRender->stopAllActions(); }
void UIWidget::stopAction(CCAction* action) { m_pRender->stopAction(action); }
void UIWidget::stopActionByTag(int tag) { m_pRender->stopActionByTag(tag); }
CCAction* UIWidget::getActionByTag(int tag) { return m_pRender->getActionByTag(tag); }

// --- clone -----------------------------------------------------------------------------------------

UIWidget* UIWidget::createCloneInstance() { return UIWidget::create(); }

UIWidget* UIWidget::clone() {
    // createCloneInstance is virtual, so the copy gets the subclass's own type.
    UIWidget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    // Properties are copied before the cloned children are added.
    copy->copyClonedWidgetChildren(this);
    return copy;
}

void UIWidget::copyClonedWidgetChildren(UIWidget* model) {
    for (CCObject* o : model->getChildren()->items()) {
        // Each child is cloned with its own subtree and joins the copy through addChild. A child
        // whose clone fails is skipped.
        if (UIWidget* child = static_cast<UIWidget*>(o)->clone()) addChild(child);
    }
}

void UIWidget::copyProperties(UIWidget* model) {
    setVisible(model->isVisible());
    setTouchEnable(model->isTouchEnable());
    setWidgetZOrder(model->getWidgetZOrder());
    // The copy has no layer yet, so only the flag is copied. Registration happens when the copy
    // joins a layer.
    setUpdateEnable(model->getUpdateEnable());
    setWidgetTag(model->getWidgetTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    // Runs before the geometry below, so the position, anchor and scale copied afterward win over
    // anything it sets.
    copySpecialProperties(model);
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setRotationX(model->getRotationX());
    setRotationY(model->getRotationY());
    setSkewX(model->getSkewX());
    setSkewY(model->getSkewY());
    setFlipX(model->isFlipX());
    setFlipY(model->isFlipY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
}

NS_CC_EXT_END
