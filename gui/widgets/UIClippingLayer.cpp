/*
 * Clips a layer's subtree to its on-screen rectangle with the GL scissor. A clipping layer nested
 * inside another intersects its rectangle with that of its nearest enabled clipping ancestor.
 * findClippingParent walks up the parents on enter, on enable and on every rectangle query. visit
 * sets the scissor before the children draw. Afterwards it either restores the ancestor's
 * rectangle or, for the outermost layer, turns scissoring off. The layer also keeps an optional
 * solid or gradient background that is resized with it.
 */
#include "widgets/UIClippingLayer.h"

#include <algorithm>
#include <cmath>

#include "CCDirector.h"
#include "CCEGLViewProtocol.h"
#include "ccGLStateCache.h"

NS_CC_EXT_BEGIN

namespace {

// Background layers sit under everything the container draws, the panel's
// background image (z-order -1) included.
const int kBackgroundZOrder = -2;

// The length of a transformed axis vector gives that axis's scale, rotation included. For example,
// scale 2 gives (2, 0) and a length of 2, while a 90° turn gives (0, 1) and a length of 1.
float axisScale(float a, float b) { return std::sqrt(a * a + b * b); }

// Without a GL view nothing is set.
void setScissor(const CCRect& r) {
    if (CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView()) {
        view->setScissorInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
    }
}

}  // namespace

UIClippingLayer::UIClippingLayer() = default;
UIClippingLayer::~UIClippingLayer() = default;

// Unlike the widgets' create, the layer is returned autoreleased.
UIClippingLayer* UIClippingLayer::create() {
    UIClippingLayer* layer = new UIClippingLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool UIClippingLayer::init() {
    if (!CCLayerRGBA::init()) return false;
    // A container has no size until it is given one.
    setContentSize(CCSizeZero);
    return true;
}

void UIClippingLayer::onEnter() {
    CCLayerRGBA::onEnter();
    // The world origin is cached now and refreshed on each rectangle query.
    m_loc = convertToWorldSpace(CCPointZero);
    findClippingParent();
}

void UIClippingLayer::onExit() {
    CCLayerRGBA::onExit();
    m_pClippingParent = nullptr;
    m_bOutermost = true;
}

// Only enabled ancestors count; disabled clipping layers in between are passed over. With none
// found, this layer owns the scissor test.
void UIClippingLayer::findClippingParent() {
    m_pClippingParent = nullptr;
    for (CCNode* n = getParent(); n; n = n->getParent()) {
        UIClippingLayer* layer = dynamic_cast<UIClippingLayer*>(n);
        if (layer && layer->m_bClippingEnable) {
            m_pClippingParent = layer;
            break;
        }
    }
    m_bOutermost = m_pClippingParent == nullptr;
}

namespace {
// Walks every descendant, because a change to this layer's enable flag changes which ancestor each
// nested clipping layer finds.
void refreshClippingBelow(CCNode* node) {
    CCArray* children = node->getChildren();
    if (!children) return;
    for (CCObject* o : children->items()) {
        CCNode* child = static_cast<CCNode*>(o);
        if (UIClippingLayer* layer = dynamic_cast<UIClippingLayer*>(child)) layer->findClippingParent();
        refreshClippingBelow(child);
    }
}
}  // namespace

void UIClippingLayer::setClippingEnable(bool enable) {
    m_bClippingEnable = enable;
    findClippingParent();
    refreshClippingBelow(this);
}

void UIClippingLayer::setClipRect(const CCRect& rect) { CC_UNUSED_PARAM(rect); }

const CCRect& UIClippingLayer::getClippingRect() {
    // Found again here as well: a subtree may have moved since it entered.
    findClippingParent();
    m_loc = convertToWorldSpace(CCPointZero);
    const CCAffineTransform t = nodeToWorldTransform();
    // The rectangle is in world space. For example, a 100x50 content size at scale 2 gives 200x100
    // from m_loc.
    m_clippingRect = CCRect(m_loc.x, m_loc.y, m_obContentSize.width * axisScale(t.a, t.b),
                            m_obContentSize.height * axisScale(t.c, t.d));
    if (!m_pClippingParent) return m_clippingRect;
    // This recursion climbs the whole chain, so each level is already cut by every enabled
    // ancestor.
    m_parentClipRect = m_pClippingParent->getClippingRect();
    const float left = std::max(m_clippingRect.getMinX(), m_parentClipRect.getMinX());
    const float bottom = std::max(m_clippingRect.getMinY(), m_parentClipRect.getMinY());
    const float right = std::min(m_clippingRect.getMaxX(), m_parentClipRect.getMaxX());
    const float top = std::min(m_clippingRect.getMaxY(), m_parentClipRect.getMaxY());
    // Example: own rectangle (0, 0, 200, 100) and parent (50, 20, 100, 100) give left 50, bottom
    // 20, right 150, top 100, so the result is (50, 20, 100, 80). Rectangles that do not overlap
    // clamp to zero size rather than negative.
    m_clippingRect = CCRect(left, bottom, std::max(0.f, right - left), std::max(0.f, top - bottom));
    return m_clippingRect;
}

void UIClippingLayer::visit() {
    if (!m_bClippingEnable || !m_bVisible || !ccGLHasContext()) {
        CCLayerRGBA::visit();
        return;
    }
    const CCRect clip = getClippingRect();
    // These are copied before drawing because a nested layer's visit calls this layer's
    // getClippingRect, which rewrites m_parentClipRect and m_bOutermost.
    const CCRect restore = m_parentClipRect;
    const bool outermost = m_bOutermost;
    // Sprites queued so far were meant for the old scissor.
    ccGLFlushPending();
    if (outermost) glEnable(GL_SCISSOR_TEST);
    setScissor(clip);
    CCLayerRGBA::visit();
    // The children's queued sprites must draw under this scissor before it changes.
    ccGLFlushPending();
    if (outermost) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        // An inner layer leaves the test on and narrows back to its ancestor's rectangle, so
        // clipping continues for later siblings.
        setScissor(restore);
    }
}

// --- background -----------------------------------------------------------------------------------

void UIClippingLayer::setColorType(PanelColorType type) {
    // Any existing background is removed with clean-up first. A type that is neither solid nor
    // gradient leaves no background.
    if (m_pColorRender) {
        removeChild(m_pColorRender, true);
        m_pColorRender = nullptr;
    }
    if (m_pGradientRender) {
        removeChild(m_pGradientRender, true);
        m_pGradientRender = nullptr;
    }
    m_colorType = type;
    const GLubyte opacity = static_cast<GLubyte>(m_nCOpacity);
    if (type == PANEL_COLOR_SOLID) {
        m_pColorRender = CCLayerColor::create(ccc4(m_cColor.r, m_cColor.g, m_cColor.b, opacity),
                                              m_obContentSize.width, m_obContentSize.height);
        addChild(m_pColorRender, kBackgroundZOrder);
    } else if (type == PANEL_COLOR_GRADIENT) {
        // Both colours start at full alpha; the stored opacity is then applied to the whole layer.
        m_pGradientRender = CCLayerGradient::create(ccc4(m_gStartColor.r, m_gStartColor.g, m_gStartColor.b, 255),
                                                    ccc4(m_gEndColor.r, m_gEndColor.g, m_gEndColor.b, 255),
                                                    m_AlongVector);
        m_pGradientRender->setOpacity(opacity);
        m_pGradientRender->setContentSize(m_obContentSize);
        addChild(m_pGradientRender, kBackgroundZOrder);
    }
}

CCLayerColor* UIClippingLayer::getBackgroundLayer() const {
    // A gradient layer is also a CCLayerColor, so one pointer serves both types. The result is
    // null when there is no background.
    return m_pColorRender ? m_pColorRender : m_pGradientRender;
}

void UIClippingLayer::setBGColor(const ccColor3B& color) {
    // The value is stored so a later setColorType uses it, and applied at once if the matching
    // layer exists.
    m_cColor = color;
    if (m_pColorRender) m_pColorRender->setColor(color);
}

void UIClippingLayer::setBGStartColor(const ccColor3B& color) {
    m_gStartColor = color;
    if (m_pGradientRender) m_pGradientRender->setStartColor(color);
}

void UIClippingLayer::setBGEndColor(const ccColor3B& color) {
    m_gEndColor = color;
    if (m_pGradientRender) m_pGradientRender->setEndColor(color);
}

void UIClippingLayer::setBGVector(const CCPoint& vector) {
    m_AlongVector = vector;
    if (m_pGradientRender) m_pGradientRender->setVector(vector);
}

void UIClippingLayer::setBGColorOpacity(int opacity) {
    m_nCOpacity = opacity;
    if (CCLayerColor* bg = getBackgroundLayer()) bg->setOpacity(static_cast<GLubyte>(opacity));
}

void UIClippingLayer::setContentSize(const CCSize& size) {
    // Keeps the background covering the whole layer.
    CCLayerRGBA::setContentSize(size);
    if (m_pColorRender) m_pColorRender->setContentSize(size);
    if (m_pGradientRender) m_pGradientRender->setContentSize(size);
}

NS_CC_EXT_END
