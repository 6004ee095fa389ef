// Layers: nodes that take touches, keys and accelerometer readings.
// A layer registers with the director's dispatchers while it is running and
// the matching flag is on, and unregisters on exit.
#pragma once

#include <climits>

#include "CCAccelerometer.h"
#include "CCKeypadDelegate.h"
#include "CCNode.h"
#include "CCTouchDelegateProtocol.h"

NS_CC_BEGIN

enum ccTouchesMode { kCCTouchesAllAtOnce, kCCTouchesOneByOne };

// A script touch handler of a layer: handler id and how it wants touches.
class CCTouchScriptHandlerEntry : public CCObject {
public:
    static CCTouchScriptHandlerEntry* create(int handler, bool isMultiTouches, int priority, bool swallowsTouches);
    ~CCTouchScriptHandlerEntry() override;
    int getHandler() const { return m_nHandler; }
    bool isMultiTouches() const { return m_bIsMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    int m_nHandler = 0;
    bool m_bIsMultiTouches = false;
    int m_nPriority = 0;
    bool m_bSwallowsTouches = false;
};

class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
public:
    CCLayer();
    ~CCLayer() override;
    bool init() override;
    static CCLayer* create();

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    // Targeted touches: the default handlers forward to a script touch
    // handler when one is registered, and claim nothing otherwise.
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void ccTouchesBegan(CCSet* touches, CCEvent* event) override;
    void ccTouchesMoved(CCSet* touches, CCEvent* event) override;
    void ccTouchesEnded(CCSet* touches, CCEvent* event) override;
    void ccTouchesCancelled(CCSet* touches, CCEvent* event) override;

    void didAccelerate(CCAcceleration* accelerationValue) override;
    void keyBackClicked() override;
    void keyMenuClicked() override;

    // Called when touches get enabled on a running layer, and on enter.
    // The default registers standard or targeted (swallowing) by touch mode
    // and priority; override to register differently.
    virtual void registerWithTouchDispatcher();
    virtual void registerScriptTouchHandler(int handler, bool isMultiTouches = false, int priority = INT_MIN,
                                            bool swallowsTouches = false);
    virtual void unregisterScriptTouchHandler();

    virtual bool isTouchEnabled() { return m_bTouchEnabled; }
    virtual void setTouchEnabled(bool value);
    virtual void setTouchMode(ccTouchesMode mode);
    virtual int getTouchMode() { return m_eTouchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() { return m_nTouchPriority; }
    virtual bool isAccelerometerEnabled() { return m_bAccelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool value);
    virtual void setAccelerometerInterval(double interval);
    virtual bool isKeypadEnabled() { return m_bKeypadEnabled; }
    virtual void setKeypadEnabled(bool value);

    void registerScriptKeypadHandler(int handler);
    void unregisterScriptKeypadHandler();
    void registerScriptAccelerateHandler(int handler);
    void unregisterScriptAccelerateHandler();
    CCTouchScriptHandlerEntry* getScriptTouchHandlerEntry() { return m_pScriptTouchHandlerEntry; }
    int getScriptKeypadHandler() const { return m_nScriptKeypadHandler; }
    int getScriptAccelerateHandler() const { return m_nScriptAccelerateHandler; }

protected:
    void unregisterTouch();
    int executeScriptTouchHandler(int eventType, CCTouch* touch);
    int executeScriptTouchesHandler(int eventType, CCSet* touches);

    bool m_bTouchEnabled = false;
    bool m_bAccelerometerEnabled = false;
    bool m_bKeypadEnabled = false;
    bool m_bTouchRegistered = false;
    CCTouchScriptHandlerEntry* m_pScriptTouchHandlerEntry = nullptr;
    int m_nScriptKeypadHandler = 0;
    int m_nScriptAccelerateHandler = 0;
    int m_nTouchPriority = 0;
    ccTouchesMode m_eTouchMode = kCCTouchesAllAtOnce;
};

// A layer with colour and opacity that cascade to its children.
class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
public:
    CCLayerRGBA();
    bool init() override;
    static CCLayerRGBA* create();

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
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
};

// A solid colour rectangle of the layer's content size.
//
// Drawing: this file does no GL. CCLayerColor::draw() calls the renderer
// hook ccLayerColorDrawHook when one is set; the graphics layer sets it
// (from its own file) to draw m_pSquareVertices/m_pSquareColors with its
// position-colour program. Without a hook nothing is drawn.
class CCLayerColor : public CCLayerRGBA, public CCBlendProtocol {
public:
    CCLayerColor();
    bool init() override;
    static CCLayerColor* create();
    static CCLayerColor* create(const ccColor4B& color, GLfloat width, GLfloat height);
    static CCLayerColor* create(const ccColor4B& color);
    virtual bool initWithColor(const ccColor4B& color, GLfloat width, GLfloat height);
    // The win size.
    virtual bool initWithColor(const ccColor4B& color);

    void draw() override;
    void setContentSize(const CCSize& size) override;
    void changeWidth(GLfloat w);
    void changeHeight(GLfloat h);
    void changeWidthAndHeight(GLfloat w, GLfloat h);

    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }

    // Corners (bottom-left, bottom-right, top-left, top-right) and their
    // displayed colours, kept current for the renderer.
    const ccVertex2F* getSquareVertices() const { return m_pSquareVertices; }
    const ccColor4F* getSquareColors() const { return m_pSquareColors; }

protected:
    virtual void updateColor();
    ccBlendFunc m_tBlendFunc;
    ccVertex2F m_pSquareVertices[4];
    ccColor4F m_pSquareColors[4];
};

// A colour layer whose corners run from a start colour and opacity to an
// end colour and opacity along a vector (default (0, -1): start at the top,
// end at the bottom); drawn by CCLayerColor's hook. The start colour is
// the layer's colour (setColor). With compressed interpolation (the
// default) the two colours are reached at the layer's edges whatever the
// vector; without it only a diagonal reaches them (in its corners) and
// other vectors stop short. A zero vector keeps the last corner colours.
class CCLayerGradient : public CCLayerColor {
public:
    static CCLayerGradient* create();
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end);
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);
    bool init() override;
    using CCLayerColor::initWithColor;
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end);
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);

    const ccColor3B& getStartColor() { return _realColor; }
    void setStartColor(const ccColor3B& color) { setColor(color); }
    const ccColor3B& getEndColor() { return m_endColor; }
    void setEndColor(const ccColor3B& color);
    GLubyte getStartOpacity() { return m_cStartOpacity; }
    void setStartOpacity(GLubyte opacity);
    GLubyte getEndOpacity() { return m_cEndOpacity; }
    void setEndOpacity(GLubyte opacity);
    const CCPoint& getVector() { return m_AlongVector; }
    void setVector(const CCPoint& v);
    bool isCompressedInterpolation() { return m_bCompressedInterpolation; }
    void setCompressedInterpolation(bool compress);

protected:
    void updateColor() override;

    ccColor3B m_endColor = {0, 0, 0};
    GLubyte m_cStartOpacity = 255;
    GLubyte m_cEndOpacity = 255;
    CCPoint m_AlongVector = CCPoint(0, -1);
    bool m_bCompressedInterpolation = true;
};

// Set by the graphics layer; called by CCLayerColor::draw().
typedef void (*CCLayerColorDrawHook)(CCLayerColor* layer);
extern CCLayerColorDrawHook ccLayerColorDrawHook;

NS_CC_END
