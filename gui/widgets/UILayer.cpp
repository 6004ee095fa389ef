/*
 * Hosts a widget tree in a scene layer. init makes the root widget, puts its container node under
 * the layer and creates the input manager, and every touch callback is forwarded to that manager.
 * onEnter switches on all-at-once touches and schedules doUpdate, which runs the manager's
 * long-press clock and scrolling filter; onExit undoes both and ends any touch sequence. Widgets
 * registered with addUpdateEnableWidget are stepped by update. moveToTargetBy switches touch
 * dispatch off while a navigation runs, and stopNavigation hands it back.
 */
#include "widgets/UILayer.h"

#include "CCDirector.h"
#include "CCTouchDispatcher.h"

NS_CC_EXT_BEGIN

UILayer::UILayer() = default;

UILayer::~UILayer() {
    // Runs first, while the manager still exists, so a navigation under way hands touch dispatch
    // back.
    if (m_pInputManager) m_pInputManager->stopNavigation();
    if (m_pRootWidget) {
        // The whole tree releases its resources and is destroyed.
        m_pRootWidget->removeFromParentAndCleanup(true);
        m_pRootWidget = nullptr;
    }
    if (m_updateEnableWidget) {
        m_updateEnableWidget->removeAllObjects();
        CC_SAFE_RELEASE_NULL(m_updateEnableWidget);
    }
    // Deleted last, since widgets leaving the tree above check themselves out of the manager.
    delete m_pInputManager;
}

UILayer* UILayer::create() {
    UILayer* layer = new UILayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool UILayer::init() {
    if (!CCLayer::init()) return false;
    m_pRootWidget = UIRootWidget::create();
    if (!m_pRootWidget) return false;
    m_pRootWidget->setUILayer(this);
    addChild(m_pRootWidget->getContainerNode());
    m_pInputManager = new UIInputManager();
    m_pInputManager->setRootWidget(m_pRootWidget);
    m_updateEnableWidget = CCArray::create();
    // Retained because create hands back an autoreleased array; it is released in the destructor.
    m_updateEnableWidget->retain();
    return true;
}

void UILayer::onEnter() {
    // The mode and the flag are set before the base onEnter, which registers the layer with the
    // touch dispatcher when touches are enabled.
    setTouchMode(kCCTouchesAllAtOnce);
    setTouchEnabled(true);
    CCLayer::onEnter();
    schedule(schedule_selector(UILayer::doUpdate), kUpdateInterval);
}

void UILayer::onExit() {
    unschedule(schedule_selector(UILayer::doUpdate));
    // The rest of any touch sequence will not reach a layer off the screen,
    // and a navigation that can no longer finish gives touch dispatch back.
    m_pInputManager->cancelTouchSequence();
    m_pInputManager->stopNavigation();
    // Switched off before the base onExit, so the layer stops receiving touches as it leaves.
    setTouchEnabled(false);
    CCLayer::onExit();
}

void UILayer::onEnterTransitionDidFinish() { CCLayer::onEnterTransitionDidFinish(); }

void UILayer::setVisible(bool visible) {
    CCLayer::setVisible(visible);
    // The root widget is told too, so the widget tree's own visibility follows the layer.
    m_pRootWidget->setVisible(visible);
}

void UILayer::update(float dt) {
    if (m_updateEnableWidget->count() == 0) return;
    // A widget's update may add or remove widgets of the list; one removed
    // meanwhile is not updated any more.
    CCArray* snapshot = new CCArray();   // not pooled: it lets go at the end of the walk
    snapshot->initWithArray(m_updateEnableWidget);
    for (CCObject* o : snapshot->items()) {
        // Example: if widget A's update removes B from the list, B is skipped in this walk even
        // though the snapshot still holds it.
        if (m_updateEnableWidget->containsObject(o)) static_cast<UIWidget*>(o)->update(dt);
    }
    snapshot->release();
}

void UILayer::doUpdate(float dt) { m_pInputManager->onUpdate(dt); }

// --- touches ----------------------------------------------------------------------------------

void UILayer::ccTouchesBegan(CCSet* touches, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    if (m_pInputManager) m_pInputManager->onTouchesBegan(touches);
}

void UILayer::ccTouchesMoved(CCSet* touches, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    m_pInputManager->onTouchesMoved(touches);
}

void UILayer::ccTouchesEnded(CCSet* touches, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    m_pInputManager->onTouchesEnded(touches);
}

void UILayer::ccTouchesCancelled(CCSet* touches, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    m_pInputManager->onTouchesCancelled(touches);
}

bool UILayer::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    // The manager's answer tells the dispatcher whether this single touch is claimed.
    return m_pInputManager->onTouchBegan(touch);
}

void UILayer::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    m_pInputManager->onTouchMoved(touch);
}

void UILayer::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    m_pInputManager->onTouchEnd(touch);
}

void UILayer::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    m_pInputManager->onTouchCancelled(touch);
}

// --- widgets ------------------------------------------------------------------------------------

void UILayer::addWidget(UIWidget* widget) { m_pRootWidget->addChild(widget); }

void UILayer::removeWidgetAndCleanUp(UIWidget* widget, bool cleanup) { m_pRootWidget->removeChild(widget, cleanup); }

void UILayer::clear() { m_pRootWidget->removeAllChildrenAndCleanUp(true); }

// Removes the layer from its parent with cleanup; the destructor runs when the last reference
// goes.
void UILayer::dispose() { removeFromParentAndCleanup(true); }

void UILayer::addUpdateEnableWidget(UIWidget* widget) {
    // Null and duplicates are ignored; the array holds its own reference to each widget.
    if (!widget || m_updateEnableWidget->containsObject(widget)) return;
    m_updateEnableWidget->addObject(widget);
}

void UILayer::removeUpdateEnableWidget(UIWidget* widget) {
    if (widget) m_updateEnableWidget->removeObject(widget);
}

// --- scrolling ----------------------------------------------------------------------------------

void UILayer::setScrollOnWidget(UIWidget* widget) { m_pInputManager->setScrollOnWidget(widget); }

void UILayer::scaleScrollWidgetToMinimum() { m_pInputManager->scaleScrollWidgetToMinimum(); }

float UILayer::getMinScale() { return m_pInputManager ? m_pInputManager->getMinScale() : 0.f; }

void UILayer::resetTouches() { m_pInputManager->resetTouches(); }

void UILayer::moveToTargetBy(float x, float y, float scale, float duration, int mode) {
    // When the filter turns the move down, touch dispatch stays on and nothing else changes.
    if (!m_pInputManager->moveScrollNodeToBy(x, y, scale, duration, mode)) return;
    CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false, false);
    // No touch can reach the layer until the navigation ends: the sequence
    // in progress ends now, so its flags do not hold the navigation back.
    m_pInputManager->cancelTouchSequence();
}

// --- UILayerRGBA ------------------------------------------------------------------------------

UILayerRGBA* UILayerRGBA::create() {
    UILayerRGBA* layer = new UILayerRGBA();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool UILayerRGBA::init() {
    if (!UILayer::init()) return false;
    // Starts opaque and white, so a cascade from this layer leaves its children's values as they
    // are until these change.
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    return true;
}

void UILayerRGBA::setOpacity(GLubyte opacity) {
    _displayedOpacity = _realOpacity = opacity;
    if (_cascadeOpacityEnabled) updateDisplayedOpacity(ccParentDisplayedOpacity(m_pParent));
}

void UILayerRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
    // Example: an own opacity of 200 under a parent at 128 gives 200 * 128 / 255 = 100.4, stored
    // as 100, and that value is passed down to the children.
    _displayedOpacity = static_cast<GLubyte>(_realOpacity * parentOpacity / 255.0);
    ccCascadeOpacityToChildren(this, _displayedOpacity);
}

void UILayerRGBA::setColor(const ccColor3B& color) {
    _displayedColor = _realColor = color;
    if (_cascadeColorEnabled) updateDisplayedColor(ccParentDisplayedColor(m_pParent));
}

void UILayerRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    // Each channel is scaled the same way: red 255 under a parent red of 100 gives 100.
    _displayedColor.r = static_cast<GLubyte>(_realColor.r * parentColor.r / 255.0);
    _displayedColor.g = static_cast<GLubyte>(_realColor.g * parentColor.g / 255.0);
    _displayedColor.b = static_cast<GLubyte>(_realColor.b * parentColor.b / 255.0);
    ccCascadeColorToChildren(this, _displayedColor);
}

NS_CC_EXT_END
