// The widget base of the game's widget library: a tree of widgets, each
// drawing through one engine render node, with press states, touch events,
// object listeners and script handlers.
//
// Ownership (the one rule for every widget kind):
// - create() returns the widget holding the one reference of its creation;
//   it is not autoreleased. The caller holds that reference.
// - addChild() hands the creation reference over to the tree: the parent's
//   children array now holds the widget's only reference. (A widget that no
//   longer has its creation reference, one removed with clean-up and kept
//   alive by another holder, gets a fresh reference from the tree instead.)
// - Removal with clean-up (removeChild(w, true), removeFromParentAndCleanup
//   (true), removeAllChildrenAndCleanUp(true), the layer going away)
//   releases the widget's resources (destroy event, listeners, layer and
//   input manager, children, render node detached) and then the tree's
//   reference. A widget that a script, an action or an array still retains
//   is destroyed when that last holder lets go, never under it; until then
//   every call on it is safe (it is simply no longer in any tree).
// - Removal without clean-up (reference only) detaches the widget and gives
//   the tree's reference back to the caller as its creation reference.
// - removeFromParentAndCleanup(true) on a widget without a parent releases
//   its resources and gives up its creation reference.
// - Object listeners (target and selector) are not retained. Script handler
//   ids are owned: each is released in the script engine when replaced,
//   unregistered, or when the widget is destroyed.
//
// Threads: main thread only.
#pragma once

#include <string>

#include "CCArray.h"
#include "CCNode.h"
#include "CCProtocols.h"

NS_CC_EXT_BEGIN

class UILayer;
class UIWidget;

// Layout animation node bound to a widget; the animation code derives from
// it. The widget tells it when the widget releases its resources.
class UIActionNode : public CCObject {
public:
    virtual void releaseBindingWidget() {}
};

enum WidgetState {
    WidgetStateNone = -1,
    WidgetStateNormal = 0,
    WidgetStateSelected = 1,   // pressed
    WidgetStateDisabled = 2,
};

enum TextureResType {
    UI_TEX_TYPE_LOCAL = 0,   // an image file
    UI_TEX_TYPE_PLIST = 1,   // a sprite frame of a loaded sprite sheet
};

enum WidgetType {
    WidgetTypeWidget = 0,
    WidgetTypeContainer = 1,
};

// The class code each kind sets in its constructor; only scripts read it.
enum WidgetName {
    WIDGET_WIDGET = 0,
    WIDGET_ROOTWIDGET = 1,
    WIDGET_CONTAINERWIDGET = 2,
    WIDGET_BUTTON = 3,
    WIDGET_CHECKBOX = 4,
    WIDGET_IMAGEVIEW = 7,
    WIDGET_LABEL = 8,
    WIDGET_LABELATLAS = 9,
    WIDGET_LABELBMFONT = 10,
    WIDGET_LISTVIEW = 11,
    WIDGET_LOADINGBAR = 12,
    WIDGET_NODECONTAINER = 13,
    WIDGET_PANEL = 14,
    WIDGET_SCROLLVIEW = 15,
    WIDGET_SLIDER = 17,
    WIDGET_TEXTAREA = 18,
    WIDGET_TEXTBUTTON = 19,
    WIDGET_TEXTFIELD = 20,
    WIDGET_PAGEVIEW = 21,
};

// The handle state passed to checkChildInfo.
enum {
    UI_CHILD_TOUCH_BEGAN = 0,
    UI_CHILD_TOUCH_MOVED = 1,
    UI_CHILD_TOUCH_ENDED = 2,   // ended or cancelled
};

// An event listener's selector: called as target->selector(widget).
typedef void (CCObject::*SEL_PushEvent)(CCObject*);
typedef SEL_PushEvent SEL_MoveEvent;
typedef SEL_PushEvent SEL_ReleaseEvent;
typedef SEL_PushEvent SEL_CancelEvent;
#define coco_pushselector(_SELECTOR) (cocos2d::extension::SEL_PushEvent)(&_SELECTOR)
#define coco_moveselector(_SELECTOR) (cocos2d::extension::SEL_MoveEvent)(&_SELECTOR)
#define coco_releaseselector(_SELECTOR) (cocos2d::extension::SEL_ReleaseEvent)(&_SELECTOR)
#define coco_cancelselector(_SELECTOR) (cocos2d::extension::SEL_CancelEvent)(&_SELECTOR)

struct UIMargin {
    float left = 0.f;
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;
};

// Layout parameters every widget carries (the widget's second base). Only
// read accessors exist; the containers' layouts read them.
class UILayoutUnit {
public:
    const UIMargin& getMargin() const { return m_margin; }
    int getLinearGravity() const { return m_nLinearGravity; }
    int getRelativeAlign() const { return m_nRelativeAlign; }
    int getRelativeAlignWidget() const { return m_nRelativeAlignWidget; }
    const char* getRelativeWidgetName() const { return m_strRelativeWidgetName.c_str(); }
    const char* getRelativeLayoutName() const { return m_strRelativeLayoutName.c_str(); }

protected:
    UIMargin m_margin;
    int m_nLinearGravity = 0;
    int m_nRelativeAlign = 0;
    int m_nRelativeAlignWidget = 0;
    std::string m_strRelativeWidgetName;
    std::string m_strRelativeLayoutName;
};

class UIWidget : public CCObject, public UILayoutUnit {
public:
    UIWidget();
    ~UIWidget() override;
    // Null when init fails (the half-made widget is destroyed).
    static UIWidget* create();

    // --- virtual operations, in the library's slot order ---------------------
    void update(float dt) override;
    // Called before a widget is destroyed by a removal with clean-up.
    virtual void releaseResoures();
    // False for null, a child already present, or a widget that has another
    // parent (remove it from there first).
    virtual bool addChild(UIWidget* child);
    virtual bool removeChild(UIWidget* child, bool cleanup);
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildrenAndCleanUp(bool cleanup);
    virtual void setWidgetZOrder(int z);
    virtual int getWidgetZOrder() { return m_nWidgetZOrder; }
    virtual void reorderChild(UIWidget* child);
    virtual bool containsChild(UIWidget* child);
    // The whole subtree with containChildren true.
    virtual void disable(bool containChildren = false);
    // With containChildren true the direct children only (each active(false)).
    virtual void active(bool containChildren = false);
    virtual bool isActive() { return m_bActived; }
    virtual CCRect getRect();
    virtual CCRect getRelativeRect();
    virtual const CCSize& getContentSize();
    virtual float getRelativeLeftPos();
    virtual float getRelativeBottomPos();
    virtual float getRelativeRightPos();
    virtual float getRelativeTopPos();
    virtual CCNode* getValidNode();
    virtual void addPushDownEvent(CCObject* target, SEL_PushEvent selector);
    virtual void addMoveEvent(CCObject* target, SEL_MoveEvent selector);
    virtual void addReleaseEvent(CCObject* target, SEL_ReleaseEvent selector);
    virtual void addCancelEvent(CCObject* target, SEL_CancelEvent selector);
    virtual void addDestroyEvent(CCObject* target, SEL_PushEvent selector);
    virtual void addDoubleClickEvent(CCObject* target, SEL_PushEvent selector);
    virtual void addLongPressedEvent(CCObject* target, SEL_PushEvent selector);
    virtual void addLongPressEndEvent(CCObject* target, SEL_PushEvent selector);
    virtual void setAnchorPoint(const CCPoint& pt);
    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    virtual void onScaleDirtyChanged();
    virtual void onScaleXDirtyChanged();
    virtual void onScaleYDirtyChanged();
    virtual void setSkewX(float skewX);
    virtual float getSkewX();
    virtual void setSkewY(float skewY);
    virtual float getSkewY();
    virtual void setFlipX(bool flipX) { CC_UNUSED_PARAM(flipX); }
    virtual bool isFlipX() { return false; }
    virtual void setFlipY(bool flipY) { CC_UNUSED_PARAM(flipY); }
    virtual bool isFlipY() { return false; }
    virtual void setColor(const ccColor3B& color);
    virtual const ccColor3B& getColor();
    virtual void setOpacity(int opacity);
    virtual int getOpacity();
    virtual bool isCascadeOpacityEnabled();
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual bool isCascadeColorEnabled();
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager();
    // For this widget and all its descendants.
    virtual void setNeedCheckVisibleDepandParent(bool need);
    virtual void onTouchBegan(const CCPoint& touchPoint);
    virtual void onTouchMoved(const CCPoint& touchPoint);
    virtual void onTouchEnded(const CCPoint& touchPoint);
    virtual void onTouchCancelled(const CCPoint& touchPoint);
    virtual void onDoubleClicked(const CCPoint& touchPoint);
    virtual void onLongPressed(const CCPoint& touchPoint);
    virtual bool isClippingEnable() { return false; }
    virtual bool pointAtSelfBody(const CCPoint& pt);
    // handleState: UI_CHILD_TOUCH_BEGAN/MOVED/ENDED. The base passes the
    // report on to its own parent; scrolling containers override it.
    virtual void checkChildInfo(int handleState, UIWidget* sender, const CCPoint& touchPoint);
    virtual float getAbsoluteScaleX();
    virtual float getAbsoluteScaleY();
    virtual bool getAbsoluteVisible();
    virtual void updateChildrenVisibleDirty(bool dirty);
    virtual void updateChildrenOpacityDirty(bool dirty);
    virtual void adaptSize(float xProportion, float yProportion);
    virtual UIWidget* createCloneInstance();
    virtual void copyClonedWidgetChildren(UIWidget* model);
    virtual void copySpecialProperties(UIWidget* model) { CC_UNUSED_PARAM(model); }
    virtual bool init();
    virtual void initNodes();
    virtual bool removeChildMoveToTrash(UIWidget* child);
    virtual bool removeChildReferenceOnly(UIWidget* child);
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void releaseUpEvent();
    virtual bool hitTest(CCNode* node, const CCPoint& pt);
    virtual void onPushEffect() {}
    virtual void onReleaseUpEffect() {}
    virtual void onCancelUpEffect() {}
    // Not in the table above: kinds with their own look set it without a
    // change hook; text fields let go of the keyboard when a touch selects
    // another widget.
    virtual void initPressState(WidgetState state) { m_nCurPressState = state; }
    virtual void didNotSelectSelf() {}

    // --- tree ------------------------------------------------------------------
    UIWidget* getWidgetParent() { return m_pWidgetParent; }
    CCArray* getChildren() { return m_children; }
    // Depth-first from this widget (itself first); null when none matches.
    UIWidget* getChildByName(const char* name);
    UIWidget* getChildByTag(int tag);
    // createCloneInstance, copyProperties, copyClonedWidgetChildren. The clone
    // holds its creation reference.
    UIWidget* clone();
    void copyProperties(UIWidget* model);
    // Whether the caller still holds the creation reference (no tree has
    // taken it over), and giving it up: the widget goes unless something
    // else holds it. Giving up does nothing once a tree has the reference.
    bool holdsCreationReference() const { return m_bHoldsCreationReference; }
    void releaseCreationReference();

    // --- state -----------------------------------------------------------------
    void setPressState(WidgetState state);
    WidgetState getPressState() { return m_nCurPressState; }
    void setFocus(bool focus);
    bool isFocus() { return m_bFocus; }
    void setTouchEnable(bool enable, bool containChildren = false);
    void updateChildrenTouchEnable(bool enable, bool containChildren);
    bool isTouchEnable() { return m_bBeTouchEnabled; }
    // The direct children's touch flags.
    void updateBeTouchEnable(bool enable);
    void updateChildrenActive();
    void updateChildrenDisable();
    void setUpdateEnable(bool enable);
    bool getUpdateEnable() { return m_bUpdateEnable; }
    // The widget and its descendants leave the layer's update list.
    void disableUpdate();
    void setVisible(bool visible);
    bool isVisible() { return m_bVisible; }
    void setWidgetExclusive(bool exclusive) { m_bExclusive = exclusive; }
    bool isWidgetExclusive() const { return m_bExclusive; }
    // True when this widget or any ancestor is exclusive.
    bool isEventExclusive();
    void setIgnoreFocusOnBody(bool ignore) { m_bIgnoreFocusOnBody = ignore; }
    bool isFocusOnBodyIgnored() const { return m_bIgnoreFocusOnBody; }
    void setStrictFocusEndOnBody(bool strict) { m_bStrictFocusEndOnBody = strict; }
    void setPropagationEnabled(bool enabled) { m_bPropagationEnabled = enabled; }
    bool checkVisibleDependParent(const CCPoint& pt);
    bool checkBeVisibleInParent();

    // --- identity ----------------------------------------------------------------
    void setName(const char* name) { m_strName = name ? name : ""; }
    const char* getName() { return m_strName.c_str(); }
    void setWidgetTag(int tag) { m_nWidgetTag = tag; }
    int getWidgetTag() { return m_nWidgetTag; }
    void setActionTag(int tag) { m_nActionTag = tag; }
    int getActionTag() { return m_nActionTag; }
    WidgetType getWidgetType() { return m_WidgetType; }
    WidgetName getWidgetName() { return m_WidgetName; }
    void setBindingAction(UIActionNode* actionNode) { m_pBindingAction = actionNode; }
    void setCreateFromFile(bool fromFile) { m_bCreateFromFile = fromFile; }
    void setFileDesignSize(const CCSize& size) { m_fileDesignSize = size; }
    CCSize getFileDesignSize() { return m_fileDesignSize; }
    void setUILayer(UILayer* layer) { m_pUILayer = layer; }
    UILayer* getUILayer() { return m_pUILayer; }
    // Gives every descendant the layer and re-applies their update flags.
    void updateChildrenUILayer(UILayer* layer);
    // Tells the layer's input manager to rebuild its touch list.
    void structureChangedEvent();

    // --- touch points ------------------------------------------------------------
    CCPoint getTouchStartPos() { return m_touchStartPos; }
    CCPoint getTouchMovePos() { return m_touchMovePos; }
    CCPoint getTouchEndPos() { return m_touchEndPos; }
    // Stores the world position of the render node's origin.
    void getLocationInWindow();

    // --- the render node ---------------------------------------------------------
    CCNode* getContainerNode() { return m_pRender; }
    void setPosition(const CCPoint& pos);
    CCPoint getPosition();
    CCPoint getAnchorPoint() { return m_anchorPoint; }
    void updateAnchorPoint() { setAnchorPoint(m_anchorPoint); }
    float getScale();
    float getScaleX();
    float getScaleY();
    void setRotation(float rotation);
    float getRotation();
    void setRotationX(float rotationX);
    float getRotationX();
    void setRotationY(float rotationY);
    float getRotationY();
    void setBlendFunc(ccBlendFunc blendFunc);
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);

    // --- events and script handlers -------------------------------------------------
    void registerScriptTapHandler(int handler);
    void unregisterScriptTapHandler();
    void registerScriptLongPressHandler(int handler);
    void unregisterScriptLongPressHandler();
    void registerScriptLongPressEndHandler(int handler);
    void unregisterScriptLongPressEndHandler();
    void registerWidgetDestroyHandler(int handler);
    void unregisterWidgetDestroyHandler();
    void registerScriptCancelHandler(int handler);
    void unregisterScriptCancelHandler();
    // Fallbacks: each runs only while its event has no listener.
    void registerPushDownHandler(int handler);
    void unregisterPushDownHandler();
    void registerMovHandler(int handler);
    void unregisterMovHandler();
    void registerCancelHandler(int handler);
    void unregisterCancelHandler();
    // Run by update().
    void registerUpdateHandler(int handler);
    void unregisterUpdateHandler();

    // Releases a script handler id in the script engine and zeroes it; widget
    // kinds with handlers of their own use the same pair.
    static void releaseScriptHandler(int& handler);
    // Releases the id the slot held and stores the new one (0 clears).
    static void replaceScriptHandler(int& slot, int handler);
    // Calls a script handler with no arguments; nothing for 0.
    static void executeScriptHandler(int handler);
    // The same with one integer argument.
    static void executeScriptHandler(int handler, int value);

protected:
    struct Listener {
        CCObject* target = nullptr;
        SEL_PushEvent selector = nullptr;
        bool isSet() const { return target && selector; }
        void set(CCObject* t, SEL_PushEvent s) { target = t; selector = s; }
        void clear() { set(nullptr, nullptr); }
    };
    void fire(const Listener& listener);
    void pushDownEvent();
    void moveEvent();
    void cancelUpEvent();
    void destroyEvent();
    void doubleClickEvent();
    void longPressedEvent();
    void longPressedEndEvent();
    void onReleaseTriggerScript(CCObject* sender);
    void onLongPressedTriggerScript(CCObject* sender);
    void onLongPressedEndTriggerScript(CCObject* sender);
    void onDestroyTriggerScript(CCObject* sender);
    void onCancelTriggerScript(CCObject* sender);
    void reportToParent(int handleState, const CCPoint& touchPoint);
    void insertChildByZOrder(UIWidget* child);
    void takeOutOfChildren(UIWidget* child, bool release);
    // Gives this widget and its subtree the layer (or none).
    void joinLayer(UILayer* layer);
    // The render node's colour side, or null when it has none.
    CCRGBAProtocol* rgba();
    void markScaleDirty(bool x, bool y);
    // The cached absolute visibility and scales depend on the ancestors.
    void forgetAncestry();

    // Members in the library's declaration order.
    UIActionNode* m_pBindingAction = nullptr;
    bool m_bVisible = true;
    bool m_bActived = true;
    bool m_bFocus = false;
    bool m_bBeTouchEnabled = false;
    int m_nWidgetZOrder = 0;
    CCPoint m_anchorPoint = CCPoint(0.5f, 0.5f);
    UIWidget* m_pWidgetParent = nullptr;   // not retained
    WidgetState m_nCurPressState = WidgetStateNone;
    WidgetState m_nPrevPressstate = WidgetStateNone;
    bool m_bUpdateEnable = false;
    CCNode* m_pRender = nullptr;   // retained
    CCPoint m_locationInWindow;
    CCSize m_size;
    CCRect m_rect;
    CCRect m_relativeRect;
    bool m_bNeedCheckVisibleDependParent = false;
    CCArray* m_children = nullptr;   // sorted by widget z-order, retained
    CCPoint m_touchStartPos;
    CCPoint m_touchMovePos;
    CCPoint m_touchEndPos;
    Listener m_pushListener;
    Listener m_moveListener;
    Listener m_releaseListener;
    Listener m_cancelListener;
    Listener m_destroyListener;
    Listener m_doubleClickListener;
    Listener m_longPressListener;
    Listener m_longPressEndListener;
    float m_fAbsoluteScaleX = 1.f;
    float m_fAbsoluteScaleY = 1.f;
    bool m_bAbsoluteVisible = true;
    bool m_bScaleXDirty = true;
    bool m_bScaleYDirty = true;
    bool m_bVisibleDirty = true;
    float m_fAdaptScaleX = 1.f;
    float m_fAdaptScaleY = 1.f;
    int m_nWidgetTag = -1;
    std::string m_strName = "default";
    WidgetType m_WidgetType = WidgetTypeWidget;
    WidgetName m_WidgetName = WIDGET_WIDGET;
    UILayer* m_pUILayer = nullptr;
    int m_nActionTag = 0;
    int m_nScriptTapHandler = 0;
    int m_nScriptLongPressHandler = 0;
    int m_nScriptLongPressEndHandler = 0;
    int m_nScriptCancelHandler = 0;
    int m_nScriptDestroyHandler = 0;
    bool m_bExclusive = false;
    bool m_bIgnoreFocusOnBody = false;
    bool m_bStrictFocusEndOnBody = false;
    bool m_bPropagationEnabled = true;
    bool m_bLongPressed = false;
    int m_nPushDownHandler = 0;
    int m_nMoveHandler = 0;
    int m_nUpdateHandler = 0;
    int m_nCancelHandler = 0;
    bool m_bCreateFromFile = false;
    CCSize m_fileDesignSize;
    // The caller still holds the reference create() handed out (see the
    // ownership rule at the top).
    bool m_bHoldsCreationReference = true;
    // releaseResoures has run since the widget last joined a parent.
    bool m_bResourcesReleased = false;
};

NS_CC_EXT_END
