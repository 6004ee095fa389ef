// The scene-graph node. Points, origin at the bottom left; a node's position
// is where its anchor point sits in the parent. Children are drawn in
// z-order, siblings of equal z in order of arrival. Actions and schedules
// of a node run only while it is on the running scene (isRunning).
// Ownership: the parent retains its children; create() factories return
// autoreleased nodes. Main thread only.
#pragma once

#include "CCAffineTransform.h"
#include "CCArray.h"
#include "CCGeometry.h"
#include "CCObject.h"
#include "CCProtocols.h"
#include "ccTypes.h"

NS_CC_BEGIN

class CCGLProgram;
class CCScheduler;
class CCActionManager;
class CCAction;
class CCTouch;

enum {
    kCCNodeTagInvalid = -1,
};

// GL server-side state a node asks for; the graphics layer interprets it.
enum ccGLServerState {
    CC_GL_ALL = 0,
};

class CCNode : public CCObject {
public:
    CCNode();
    ~CCNode() override;
    virtual bool init();
    static CCNode* create();
    // "<CCNode | Tag = n>", for logs.
    const char* description();

    // --- z-order and tree -------------------------------------------------
    virtual void setZOrder(int zOrder);
    virtual void _setZOrder(int z) { m_nZOrder = z; }
    virtual int getZOrder() const { return m_nZOrder; }
    virtual void setVertexZ(float vertexZ) { m_fVertexZ = vertexZ; }
    virtual float getVertexZ() const { return m_fVertexZ; }

    virtual void addChild(CCNode* child);
    virtual void addChild(CCNode* child, int zOrder);
    virtual void addChild(CCNode* child, int zOrder, int tag);
    virtual CCNode* getChildByTag(int tag);
    virtual CCArray* getChildren() { return m_pChildren; }
    virtual unsigned int getChildrenCount() const;
    virtual void setParent(CCNode* parent) { m_pParent = parent; }
    virtual CCNode* getParent() { return m_pParent; }

    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(CCNode* child);
    virtual void removeChild(CCNode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(CCNode* child, int zOrder);
    // Stable: by z-order, then by order of arrival. Runs lazily before
    // drawing; call it to read the children in drawing order.
    virtual void sortAllChildren();

    virtual int getTag() const { return m_nTag; }
    virtual void setTag(int tag) { m_nTag = tag; }
    // Not owned, never freed by the node.
    virtual void* getUserData() { return m_pUserData; }
    virtual void setUserData(void* data) { m_pUserData = data; }
    // Retained while set.
    virtual CCObject* getUserObject() { return m_pUserObject; }
    virtual void setUserObject(CCObject* object);
    void setOrderOfArrival(unsigned int order) { m_uOrderOfArrival = order; }
    unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }

    // --- geometry -----------------------------------------------------------
    virtual void setPosition(const CCPoint& position);
    virtual const CCPoint& getPosition() { return m_obPosition; }
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y);
    virtual void setPositionX(float x);
    virtual float getPositionX() { return m_obPosition.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() { return m_obPosition.y; }
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() { return m_fScaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() { return m_fScaleY; }
    virtual void setScale(float scale);
    // Asserts in debug when scaleX != scaleY; returns scaleX.
    virtual float getScale();
    virtual void setScale(float scaleX, float scaleY);
    virtual void setSkewX(float skewX);
    virtual float getSkewX() { return m_fSkewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() { return m_fSkewY; }
    // Degrees, clockwise.
    virtual void setRotation(float rotation);
    virtual float getRotation() { return m_fRotationX; }
    virtual void setRotationX(float rotationX);
    virtual float getRotationX() { return m_fRotationX; }
    virtual void setRotationY(float rotationY);
    virtual float getRotationY() { return m_fRotationY; }
    // Normalised (0..1 of the content size).
    virtual void setAnchorPoint(const CCPoint& anchorPoint);
    virtual const CCPoint& getAnchorPoint() { return m_obAnchorPoint; }
    virtual const CCPoint& getAnchorPointInPoints() { return m_obAnchorPointInPoints; }
    virtual void setContentSize(const CCSize& contentSize);
    virtual const CCSize& getContentSize() const { return m_obContentSize; }
    virtual void setVisible(bool visible) { m_bVisible = visible; }
    virtual bool isVisible() { return m_bVisible; }
    // When set, the node's origin (not its anchor) sits at its position.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() { return m_bIgnoreAnchorPointForPosition; }
    // The content rectangle in the parent's space.
    virtual CCRect boundingBox();

    // --- transforms ---------------------------------------------------------
    virtual CCAffineTransform nodeToParentTransform();
    virtual CCAffineTransform parentToNodeTransform();
    virtual CCAffineTransform nodeToWorldTransform();
    virtual CCAffineTransform worldToNodeTransform();
    CCPoint convertToNodeSpace(const CCPoint& worldPoint);
    CCPoint convertToWorldSpace(const CCPoint& nodePoint);
    // AR variants measure node points from the anchor point.
    CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
    CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
    CCPoint convertTouchToNodeSpace(CCTouch* touch);
    CCPoint convertTouchToNodeSpaceAR(CCTouch* touch);
    // Marks the cached transforms stale (subclasses that move by other means).
    void setTransformDirty() { m_bTransformDirty = m_bInverseDirty = true; }

    // --- life cycle -----------------------------------------------------------
    virtual bool isRunning() { return m_bRunning; }
    // onEnter and onEnterTransitionDidFinish reach the children first, then
    // this node; onExit and onExitTransitionDidStart this node first for
    // onExit (it stops running before its children do), children first for
    // onExitTransitionDidStart. Each also calls the script engine's
    // executeNodeEvent when a script handler is registered.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops actions and schedules of this node and its children.
    virtual void cleanup();
    virtual void registerScriptHandler(int handler);
    virtual void unregisterScriptHandler();
    int getScriptHandler() { return m_nScriptHandler; }

    // --- drawing --------------------------------------------------------------
    // The node's own drawing; the base draws nothing.
    virtual void draw();
    // Pushes the transform, visits children with z < 0, draws itself, then
    // the rest of the children, and pops. Skipped when invisible. While a
    // covering child is set, what comes before it in that order is skipped.
    virtual void visit();
    // The child on the way down to a node that paints the whole screen
    // opaquely: everything this node would draw before that child (earlier
    // children, and its own draw when the child comes after it) is hidden
    // and not drawn. Set and cleared around one draw by the director
    // (CCDirector::visitCovered); null skips nothing. Not retained.
    void setCoveringChild(CCNode* child) { m_pCoveringChild = child; }
    CCNode* getCoveringChild() const { return m_pCoveringChild; }
    // The hit area that widgets test against: the bounding box and the
    // world-to-node conversion unless a node kind gives another one.
    virtual CCRect getActualBoundingBox();
    virtual CCPoint actualConvertToNodeSpace(const CCPoint& worldPoint);
    // Multiplies the node's transform onto the current model-view matrix.
    void transform();
    // Applies every ancestor's transform (for nodes drawn outside visit).
    void transformAncestors();
    virtual CCGLProgram* getShaderProgram() { return m_pShaderProgram; }
    // Retained while set; the graphics layer gives it meaning.
    virtual void setShaderProgram(CCGLProgram* program);
    virtual void setGLServerState(ccGLServerState state) { m_eGLServerState = state; }
    virtual ccGLServerState getGLServerState() { return m_eGLServerState; }

    // --- actions --------------------------------------------------------------
    virtual void setActionManager(CCActionManager* actionManager);
    virtual CCActionManager* getActionManager() { return m_pActionManager; }
    // Returns the action; it runs while the node is running.
    CCAction* runAction(CCAction* action);
    void stopAllActions();
    void stopAction(CCAction* action);
    void stopActionByTag(int tag);
    CCAction* getActionByTag(int tag);
    unsigned int numberOfRunningActions();

    // --- scheduling -----------------------------------------------------------
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCScheduler* getScheduler() { return m_pScheduler; }
    bool isScheduled(SEL_SCHEDULE selector);
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void scheduleUpdateWithPriorityLua(int handler, int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    void resumeSchedulerAndActions();
    void pauseSchedulerAndActions();
    // The base does nothing; scheduleUpdate calls it every frame.
    void update(float delta) override;

protected:
    void childrenAlloc();
    void insertChild(CCNode* child, int z);
    void detachChild(CCNode* child, bool doCleanup);
    void recalcAnchorInPoints();
    void executeScriptNodeEvent(int event);

    float m_fRotationX = 0.f;
    float m_fRotationY = 0.f;
    float m_fScaleX = 1.f;
    float m_fScaleY = 1.f;
    float m_fVertexZ = 0.f;
    CCPoint m_obPosition;
    float m_fSkewX = 0.f;
    float m_fSkewY = 0.f;
    CCPoint m_obAnchorPointInPoints;
    CCPoint m_obAnchorPoint;
    CCSize m_obContentSize;
    CCAffineTransform m_sAdditionalTransform;
    CCAffineTransform m_sTransform;
    CCAffineTransform m_sInverse;
    bool m_bTransformDirty = true;
    bool m_bInverseDirty = true;
    int m_nZOrder = 0;
    CCArray* m_pChildren = nullptr;
    CCNode* m_pParent = nullptr;
    int m_nTag = kCCNodeTagInvalid;
    void* m_pUserData = nullptr;
    CCObject* m_pUserObject = nullptr;
    CCGLProgram* m_pShaderProgram = nullptr;
    ccGLServerState m_eGLServerState = CC_GL_ALL;
    unsigned int m_uOrderOfArrival = 0;
    CCScheduler* m_pScheduler = nullptr;
    CCActionManager* m_pActionManager = nullptr;
    bool m_bRunning = false;
    bool m_bVisible = true;
    bool m_bIgnoreAnchorPointForPosition = false;
    bool m_bReorderChildDirty = false;
    int m_nScriptHandler = 0;
    int m_nUpdateScriptHandler = 0;
    CCNode* m_pCoveringChild = nullptr;
};

// A node with colour and opacity that can cascade them to its children.
class CCNodeRGBA : public CCNode, public CCRGBAProtocol {
public:
    CCNodeRGBA();
    bool init() override;
    static CCNodeRGBA* create();

    GLubyte getOpacity() override { return _realOpacity; }
    GLubyte getDisplayedOpacity() override { return _displayedOpacity; }
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return _cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { _cascadeOpacityEnabled = enabled; }

    const ccColor3B& getColor() override { return _realColor; }
    const ccColor3B& getDisplayedColor() override { return _displayedColor; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override { return _cascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { _cascadeColorEnabled = enabled; }

    void setOpacityModifyRGB(bool value) override { CC_UNUSED_PARAM(value); }
    bool isOpacityModifyRGB() override { return false; }

protected:
    GLubyte _displayedOpacity = 255;
    GLubyte _realOpacity = 255;
    ccColor3B _displayedColor = {255, 255, 255};
    ccColor3B _realColor = {255, 255, 255};
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
};

// Shared by CCNodeRGBA and CCLayerRGBA: the parent's displayed colour and
// opacity when it cascades, white/255 otherwise.
GLubyte ccParentDisplayedOpacity(CCNode* parent);
ccColor3B ccParentDisplayedColor(CCNode* parent);
// Passes a displayed colour/opacity on to every child with the protocol.
void ccCascadeOpacityToChildren(CCNode* node, GLubyte displayed);
void ccCascadeColorToChildren(CCNode* node, const ccColor3B& displayed);
// Sets displayed to the node's own value times its parent's, then passes it
// on to the children when the node cascades.
void ccUpdateDisplayedOpacity(CCNode* node, GLubyte real, GLubyte parent, bool cascade, GLubyte& displayed);
void ccUpdateDisplayedColor(CCNode* node, const ccColor3B& real, const ccColor3B& parent, bool cascade,
                            ccColor3B& displayed);

NS_CC_END
