/*
 * Provides layers that receive touch, keypad and accelerometer input and forward it to a script
 * engine through registered handler ids. A layer joins the dispatchers only while it is running:
 * onEnter registers whatever its flags enable and onExit removes it, so flags changed while the
 * layer is off screen only take effect at the next onEnter. A retained CCTouchScriptHandlerEntry
 * owns the touch handler id and decides how the layer registers for touches. CCLayerRGBA keeps
 * real and displayed colour and opacity. CCLayerColor turns the displayed values into four corner
 * colours for a quad the size of its content, and CCLayerGradient instead blends those corners
 * between two colours along a vector. Drawing is left to a global hook.
 */
#include "CCLayer.h"

#include <cmath>

#include "CCDirector.h"
#include "CCScriptSupport.h"
#include "CCTouchDispatcher.h"

NS_CC_BEGIN

namespace {
// May return null. Every caller checks for that and then does nothing, or returns 0.
CCScriptEngineProtocol* scriptEngine() { return CCScriptEngineManager::sharedManager()->getScriptEngine(); }

// A handler id of 0 means no handler. The id is always reset to 0, even when no engine exists to
// remove it from, so a second call does nothing.
void releaseScriptHandler(int& handler) {
    if (!handler) return;
    if (CCScriptEngineProtocol* engine = scriptEngine()) engine->removeScriptHandler(handler);
    handler = 0;
}
}  // namespace

// While this is null, CCLayerColor::draw draws nothing.
CCLayerColorDrawHook ccLayerColorDrawHook = nullptr;

// --- CCTouchScriptHandlerEntry ---------------------------------------------------

CCTouchScriptHandlerEntry* CCTouchScriptHandlerEntry::create(int handler, bool isMultiTouches, int priority,
                                                             bool swallowsTouches) {
    // The entry is returned autoreleased. registerScriptTouchHandler retains it, and from then on
    // the entry owns the handler id.
    CCTouchScriptHandlerEntry* entry = new CCTouchScriptHandlerEntry();
    entry->m_nHandler = handler;
    entry->m_bIsMultiTouches = isMultiTouches;
    entry->m_nPriority = priority;
    entry->m_bSwallowsTouches = swallowsTouches;
    entry->autorelease();
    return entry;
}

// Destroying the entry removes its touch handler from the script engine.
CCTouchScriptHandlerEntry::~CCTouchScriptHandlerEntry() { releaseScriptHandler(m_nHandler); }

// --- CCLayer ------------------------------------------------------------------------

CCLayer::CCLayer() {
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

// Drops all three script handlers. Releasing the touch entry removes its handler once no other
// reference holds the entry.
CCLayer::~CCLayer() {
    unregisterScriptTouchHandler();
    unregisterScriptKeypadHandler();
    unregisterScriptAccelerateHandler();
}

bool CCLayer::init() {
    // A layer starts at the size of the window with all input disabled.
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    m_bTouchEnabled = m_bAccelerometerEnabled = m_bKeypadEnabled = false;
    return true;
}

CCLayer* CCLayer::create() {
    CCLayer* layer = new CCLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

void CCLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    // A script touch entry overrides the layer's own touch mode and priority. A multi-touch script
    // handler is registered as a standard delegate at priority 0, and any other script handler as
    // a targeted delegate with the entry's priority and swallow flag.
    if (m_pScriptTouchHandlerEntry) {
        if (m_pScriptTouchHandlerEntry->isMultiTouches()) {
            dispatcher->addStandardDelegate(this, 0);
        } else {
            dispatcher->addTargetedDelegate(this, m_pScriptTouchHandlerEntry->getPriority(),
                                            m_pScriptTouchHandlerEntry->getSwallowsTouches());
        }
        return;
    }
    if (m_eTouchMode == kCCTouchesAllAtOnce) {
        dispatcher->addStandardDelegate(this, 0);
    } else {
        // Without a script entry, targeted registration always swallows touches at
        // m_nTouchPriority.
        dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    }
}

void CCLayer::unregisterTouch() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
}

// Replacing the entry does not re-register a layer that is already registered. The new mode and
// priority apply at the next registration, for example after setTouchEnabled(false) followed by
// setTouchEnabled(true).
void CCLayer::registerScriptTouchHandler(int handler, bool isMultiTouches, int priority, bool swallowsTouches) {
    unregisterScriptTouchHandler();
    m_pScriptTouchHandlerEntry = CCTouchScriptHandlerEntry::create(handler, isMultiTouches, priority, swallowsTouches);
    m_pScriptTouchHandlerEntry->retain();
}

void CCLayer::unregisterScriptTouchHandler() { CC_SAFE_RELEASE_NULL(m_pScriptTouchHandlerEntry); }

void CCLayer::registerScriptKeypadHandler(int handler) {
    unregisterScriptKeypadHandler();
    // Any previous keypad handler has been removed from the engine at this point. The layer now
    // owns the new id until it is unregistered or the layer is destroyed.
    m_nScriptKeypadHandler = handler;
}

void CCLayer::unregisterScriptKeypadHandler() { releaseScriptHandler(m_nScriptKeypadHandler); }

void CCLayer::registerScriptAccelerateHandler(int handler) {
    unregisterScriptAccelerateHandler();
    m_nScriptAccelerateHandler = handler;
}

void CCLayer::unregisterScriptAccelerateHandler() { releaseScriptHandler(m_nScriptAccelerateHandler); }

int CCLayer::executeScriptTouchHandler(int eventType, CCTouch* touch) {
    CCScriptEngineProtocol* engine = scriptEngine();
    // Returns 0 when no script engine exists. ccTouchBegan treats 0 as not claiming the touch.
    return engine ? engine->executeLayerTouchEvent(this, eventType, touch) : 0;
}

int CCLayer::executeScriptTouchesHandler(int eventType, CCSet* touches) {
    CCScriptEngineProtocol* engine = scriptEngine();
    return engine ? engine->executeLayerTouchesEvent(this, eventType, touches) : 0;
}

void CCLayer::setTouchEnabled(bool enabled) {
    if (m_bTouchEnabled == enabled) return;
    m_bTouchEnabled = enabled;
    // When the layer is not running, only the flag changes, and onEnter registers the layer later.
    if (!m_bRunning) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterTouch();
    }
}

// Re-registers a running, touch-enabled layer so the new mode/priority apply.
void CCLayer::setTouchMode(ccTouchesMode mode) {
    if (m_eTouchMode == mode) return;
    m_eTouchMode = mode;
    // setTouchEnabled returns early when the flag is unchanged. Turning it off and then on forces
    // an unregister followed by a fresh registration, but only while the layer is running.
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::setTouchPriority(int priority) {
    if (m_nTouchPriority == priority) return;
    m_nTouchPriority = priority;
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::setAccelerometerEnabled(bool enabled) {
    if (enabled == m_bAccelerometerEnabled) return;
    m_bAccelerometerEnabled = enabled;
    // Disabling clears the accelerometer delegate by passing null.
    if (m_bRunning) CCDirector::sharedDirector()->getAccelerometer()->setDelegate(enabled ? this : nullptr);
}

void CCLayer::setAccelerometerInterval(double interval) {
    // The interval is passed on only while the layer is enabled and running. At any other time the
    // call is ignored and the value is not kept.
    if (m_bAccelerometerEnabled && m_bRunning) {
        CCDirector::sharedDirector()->getAccelerometer()->setAccelerometerInterval(static_cast<float>(interval));
    }
}

void CCLayer::didAccelerate(CCAcceleration* value) {
    // Accelerometer data goes only to a script handler. Without a handler, or with a null value,
    // the event is dropped.
    if (!m_nScriptAccelerateHandler || !value) return;
    if (CCScriptEngineProtocol* engine = scriptEngine()) {
        engine->executeAccelerometerEvent(this, (float)value->x, (float)value->y, (float)value->z, value->timestamp);
    }
}

void CCLayer::setKeypadEnabled(bool enabled) {
    if (enabled == m_bKeypadEnabled) return;
    m_bKeypadEnabled = enabled;
    if (!m_bRunning) return;
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled) {
        dispatcher->addDelegate(this);
    } else {
        dispatcher->removeDelegate(this);
    }
}

void CCLayer::keyBackClicked() {
    // Keypad events are forwarded only when a script keypad handler is registered.
    if (!m_nScriptKeypadHandler) return;
    if (CCScriptEngineProtocol* engine = scriptEngine()) engine->executeLayerKeypadEvent(this, kTypeBackClicked);
}

void CCLayer::keyMenuClicked() {
    if (!m_nScriptKeypadHandler) return;
    if (CCScriptEngineProtocol* engine = scriptEngine()) engine->executeLayerKeypadEvent(this, kTypeMenuClicked);
}

void CCLayer::onEnter() {
    CCDirector* director = CCDirector::sharedDirector();
    // Register before the children enter, so a parent layer's handlers
    // come before those its children add with the same priority.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    CCNode::onEnter();
    // These run after CCNode::onEnter, so if a child also set itself as the accelerometer
    // delegate, this layer's call comes last.
    if (m_bAccelerometerEnabled) director->getAccelerometer()->setDelegate(this);
    if (m_bKeypadEnabled) director->getKeypadDispatcher()->addDelegate(this);
}

void CCLayer::onExit() {
    CCDirector* director = CCDirector::sharedDirector();
    if (m_bTouchEnabled) unregisterTouch();
    // The delegate is cleared only if it is still this layer, so a layer that took the
    // accelerometer over stays attached.
    if (m_bAccelerometerEnabled && director->getAccelerometer()->getDelegate() == this) {
        director->getAccelerometer()->setDelegate(nullptr);
    }
    if (m_bKeypadEnabled) director->getKeypadDispatcher()->removeDelegate(this);
    // This layer's dispatchers are removed before its children exit.
    CCNode::onExit();
}

void CCLayer::onEnterTransitionDidFinish() {
    // The layer sets itself as the accelerometer delegate again once a transition into it
    // finishes, before its children receive the same call.
    if (m_bAccelerometerEnabled) CCDirector::sharedDirector()->getAccelerometer()->setDelegate(this);
    CCNode::onEnterTransitionDidFinish();
}

bool CCLayer::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    // The touch is claimed only when the script handler returns a nonzero value.
    if (m_pScriptTouchHandlerEntry) return executeScriptTouchHandler(CCTOUCHBEGAN, touch) != 0;
    // A layer that registered targeted without overriding claims nothing.
    return false;
}

void CCLayer::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    if (m_pScriptTouchHandlerEntry) executeScriptTouchHandler(CCTOUCHMOVED, touch);
}

void CCLayer::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    if (m_pScriptTouchHandlerEntry) executeScriptTouchHandler(CCTOUCHENDED, touch);
}

void CCLayer::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    if (m_pScriptTouchHandlerEntry) executeScriptTouchHandler(CCTOUCHCANCELLED, touch);
}

void CCLayer::ccTouchesBegan(CCSet* touches, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    // Multi-touch events go to the script handler, and its return value is ignored.
    if (m_pScriptTouchHandlerEntry) executeScriptTouchesHandler(CCTOUCHBEGAN, touches);
}

void CCLayer::ccTouchesMoved(CCSet* touches, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    if (m_pScriptTouchHandlerEntry) executeScriptTouchesHandler(CCTOUCHMOVED, touches);
}

void CCLayer::ccTouchesEnded(CCSet* touches, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    if (m_pScriptTouchHandlerEntry) executeScriptTouchesHandler(CCTOUCHENDED, touches);
}

void CCLayer::ccTouchesCancelled(CCSet* touches, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    if (m_pScriptTouchHandlerEntry) executeScriptTouchesHandler(CCTOUCHCANCELLED, touches);
}

// --- CCLayerRGBA -----------------------------------------------------------------------

CCLayerRGBA::CCLayerRGBA() = default;

bool CCLayerRGBA::init() {
    if (!CCLayer::init()) return false;
    // Starts white and fully opaque, with colour and opacity cascading both turned off.
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

CCLayerRGBA* CCLayerRGBA::create() {
    CCLayerRGBA* layer = new CCLayerRGBA();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

void CCLayerRGBA::setOpacity(GLubyte opacity) {
    // Without cascading, the displayed opacity stays equal to the real one. With cascading, it is
    // recomputed from the parent's displayed opacity.
    _displayedOpacity = _realOpacity = opacity;
    if (_cascadeOpacityEnabled) updateDisplayedOpacity(ccParentDisplayedOpacity(m_pParent));
}

void CCLayerRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
    ccUpdateDisplayedOpacity(this, _realOpacity, parentOpacity, _cascadeOpacityEnabled, _displayedOpacity);
}

void CCLayerRGBA::setColor(const ccColor3B& color) {
    _displayedColor = _realColor = color;
    // Colour follows the same rule as opacity: cascading recomputes the displayed colour from the
    // parent's displayed colour.
    if (_cascadeColorEnabled) updateDisplayedColor(ccParentDisplayedColor(m_pParent));
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    ccUpdateDisplayedColor(this, _realColor, parentColor, _cascadeColorEnabled, _displayedColor);
}

// --- CCLayerColor ------------------------------------------------------------------------

CCLayerColor::CCLayerColor() {
    // The corners and their colours stay zero until initWithColor sets the size and the colour.
    m_tBlendFunc.src = CC_BLEND_SRC;
    m_tBlendFunc.dst = CC_BLEND_DST;
    for (int i = 0; i < 4; ++i) {
        m_pSquareVertices[i] = vertex2(0.f, 0.f);
        m_pSquareColors[i] = ccc4f(0.f, 0.f, 0.f, 0.f);
    }
}

bool CCLayerColor::init() {
    CCSize s = CCDirector::sharedDirector()->getWinSize();
    // Transparent black at window size.
    return initWithColor(ccc4(0, 0, 0, 0), s.width, s.height);
}

CCLayerColor* CCLayerColor::create() {
    CCLayerColor* layer = new CCLayerColor();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, GLfloat width, GLfloat height) {
    CCLayerColor* layer = new CCLayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color) {
    CCLayerColor* layer = new CCLayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CCLayerColor::initWithColor(const ccColor4B& color, GLfloat w, GLfloat h) {
    if (!CCLayerRGBA::init()) return false;
    // Alpha blending of straight, non-premultiplied colour replaces the default blend set in the
    // constructor.
    m_tBlendFunc.src = GL_SRC_ALPHA;
    m_tBlendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    _displayedColor.r = _realColor.r = color.r;
    _displayedColor.g = _realColor.g = color.g;
    _displayedColor.b = _realColor.b = color.b;
    _displayedOpacity = _realOpacity = color.a;
    // setContentSize places the corner vertices, and updateColor then fills the corner colours.
    setContentSize(CCSize(w, h));
    updateColor();
    return true;
}

bool CCLayerColor::initWithColor(const ccColor4B& color) {
    CCSize s = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

void CCLayerColor::setContentSize(const CCSize& size) {
    // The corners are 0 at (0,0), 1 at (w,0), 2 at (0,h) and 3 at (w,h), and corner 0 never moves.
    // For example, 100 by 50 gives (0,0), (100,0), (0,50) and (100,50).
    m_pSquareVertices[1].x = size.width;
    m_pSquareVertices[2].y = size.height;
    m_pSquareVertices[3].x = size.width;
    m_pSquareVertices[3].y = size.height;
    // The base content size is updated as well, so the layer's size and its quad stay the same.
    CCLayerRGBA::setContentSize(size);
}

void CCLayerColor::changeWidthAndHeight(GLfloat w, GLfloat h) { setContentSize(CCSize(w, h)); }
void CCLayerColor::changeWidth(GLfloat w) { setContentSize(CCSize(w, m_obContentSize.height)); }
void CCLayerColor::changeHeight(GLfloat h) { setContentSize(CCSize(m_obContentSize.width, h)); }

void CCLayerColor::updateColor() {
    for (int i = 0; i < 4; ++i) {
        // Each byte is mapped to the range 0 to 1, so 128 becomes about 0.502. All four corners
        // get the same colour.
        m_pSquareColors[i].r = _displayedColor.r / 255.f;
        m_pSquareColors[i].g = _displayedColor.g / 255.f;
        m_pSquareColors[i].b = _displayedColor.b / 255.f;
        m_pSquareColors[i].a = _displayedOpacity / 255.f;
    }
}

void CCLayerColor::draw() {
    // All drawing is left to the global hook.
    if (ccLayerColorDrawHook) ccLayerColorDrawHook(this);
}

void CCLayerColor::setColor(const ccColor3B& color) {
    CCLayerRGBA::setColor(color);
    // Refreshes the corner colours from the displayed values the base call has just set.
    updateColor();
}

void CCLayerColor::setOpacity(GLubyte opacity) {
    CCLayerRGBA::setOpacity(opacity);
    updateColor();
}

void CCLayerColor::updateDisplayedColor(const ccColor3B& parentColor) {
    CCLayerRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCLayerColor::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCLayerRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

// --- CCLayerGradient ----------------------------------------------------------------------

CCLayerGradient* CCLayerGradient::create() {
    CCLayerGradient* layer = new CCLayerGradient();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end) {
    // The default vector (0,-1) points down, so the top corners take the start colour and the
    // bottom corners the end colour.
    return create(start, end, CCPoint(0, -1));
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end, const CCPoint& v) {
    CCLayerGradient* layer = new CCLayerGradient();
    if (layer->initWithColor(start, end, v)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Opaque black to opaque black, so the result is a flat opaque black layer.
bool CCLayerGradient::init() { return initWithColor(ccc4(0, 0, 0, 255), ccc4(0, 0, 0, 255)); }

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end) {
    return initWithColor(start, end, CCPoint(0, -1));
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v) {
    // These fields are set before the base initialisation, which sets the size and calls
    // updateColor.
    m_endColor = ccc3(end.r, end.g, end.b);
    m_cStartOpacity = start.a;
    m_cEndOpacity = end.a;
    m_AlongVector = v;
    m_bCompressedInterpolation = true;
    // The layer's own opacity stays 255; the two opacities grade it.
    return CCLayerColor::initWithColor(ccc4(start.r, start.g, start.b, 255));
}

void CCLayerGradient::setEndColor(const ccColor3B& color) {
    m_endColor = color;
    updateColor();
}

void CCLayerGradient::setStartOpacity(GLubyte opacity) {
    m_cStartOpacity = opacity;
    updateColor();
}

void CCLayerGradient::setEndOpacity(GLubyte opacity) {
    m_cEndOpacity = opacity;
    updateColor();
}

void CCLayerGradient::setVector(const CCPoint& v) {
    m_AlongVector = v;
    updateColor();
}

void CCLayerGradient::setCompressedInterpolation(bool compress) {
    m_bCompressedInterpolation = compress;
    updateColor();
}

// Each corner takes the start colour by how far it lies along the vector:
// the corner the vector points away from is the start, the one it points
// to the end. Compression stretches a diagonal so its corners reach both.
void CCLayerGradient::updateColor() {
    const float length = sqrtf(m_AlongVector.x * m_AlongVector.x + m_AlongVector.y * m_AlongVector.y);
    // A zero or NaN vector length leaves the corner colours unchanged.
    if (length == 0 || std::isnan(length)) return;
    const float c = sqrtf(2.0f);
    CCPoint u(m_AlongVector.x / length, m_AlongVector.y / length);
    if (m_bCompressedInterpolation) {
        // The stretch is sqrt(2) divided by (|x| + |y|). A pure diagonal such as (0.707, 0.707) is
        // left as it is, while (1,0) becomes (1.414, 0), so the side corners reach t values of 1
        // and 0. Without compression, (1,0) gives t values of about 0.854 and 0.146, and no corner
        // gets a pure colour.
        const float stretch = c / (fabsf(u.x) + fabsf(u.y));
        u = CCPoint(u.x * stretch, u.y * stretch);
    }
    // The layer's displayed opacity scales both end opacities. For example, a start of 255 and an
    // end of 0 at opacity 128 give alpha values of about 0.502 and 0.
    const float opacity = _displayedOpacity / 255.0f;
    const ccColor4F start = {_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                             m_cStartOpacity * opacity / 255.0f};
    const ccColor4F end = {m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                           m_cEndOpacity * opacity / 255.0f};
    // Corners in CCLayerColor's order: bottom-left, bottom-right, top-left, top-right.
    const CCPoint corners[4] = {CCPoint(-1, -1), CCPoint(1, -1), CCPoint(-1, 1), CCPoint(1, 1)};
    for (int i = 0; i < 4; ++i) {
        // t is 1 for pure start and 0 for pure end, measured across the square from -1 to 1. For
        // the vector (1,1), corner (-1,-1) gets t = (1.414 + 1.414) / 2.828 = 1, corner (1,1) gets
        // t = 0, and corners (1,-1) and (-1,1) get t = 0.5.
        const float t = (c - corners[i].x * u.x - corners[i].y * u.y) / (2.0f * c);
        m_pSquareColors[i].r = end.r + (start.r - end.r) * t;
        m_pSquareColors[i].g = end.g + (start.g - end.g) * t;
        m_pSquareColors[i].b = end.b + (start.b - end.b) * t;
        m_pSquareColors[i].a = end.a + (start.a - end.a) * t;
    }
}

NS_CC_END
