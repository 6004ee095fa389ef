// Which shown panel hides everything drawn before it. The director asks
// before every draw (CCDirector::s_coverHook); nothing beneath the node
// answered here is drawn that frame, while its schedules and actions go on.
//
// A panel covers the screen when, this frame:
// - it is shown and settled: no show transition still running, no hide
//   begun (a slide, a zoom or a wipe shows what lies beneath until it ends);
// - its root, or a widget a few levels under it, paints an opaque
//   rectangle that holds the whole visible design area: a picture whose
//   every pixel is opaque, drawn plainly (no look, no additive blending),
//   or a solid background colour, at full displayed opacity (a fade
//   cascades there);
// - that rectangle, moved by every ancestor, is upright and holds the
//   visible area, and no ancestor is hidden or clips it smaller.
// Translucent backings (a message box's dimming) never cover. The check
// runs every frame, so a panel that moves, fades or shakes off the edge
// uncovers what lies beneath at once.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "CCClippingNode.h"
#include "CCDirector.h"
#include "CCLayer.h"
#include "CCRenderTexture.h"
#include "CCScale9Sprite.h"
#include "CCShaderCache.h"
#include "CCSprite.h"
#include "CCSpriteBatchNode.h"
#include "CCTexture2D.h"
#include "panels/CUIManager.h"
#include "panels/IBasePanel.h"
#include "widgets/UIClippingLayer.h"
#include "widgets/UIImageView.h"
#include "widgets/UIPanel.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

// Rounding of transforms made of floats; far below a pixel.
const float kSlack = 0.01f;

bool plainProgram(CCGLProgram* program) {
    return program == CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
}

// With opaque source pixels these factors leave nothing of what lies beneath.
bool opaqueBlend(const ccBlendFunc& blend) {
    return (blend.src == GL_ONE || blend.src == GL_SRC_ALPHA) &&
           (blend.dst == GL_ONE_MINUS_SRC_ALPHA || blend.dst == GL_ZERO);
}

bool fullOpacity(CCNode* node) {
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(node);
    return rgba && rgba->getDisplayedOpacity() == 255;
}

CCRect quadBounds(const ccV3F_C4B_T2F_Quad& quad) {
    float left = quad.bl.vertices.x, right = left, bottom = quad.bl.vertices.y, top = bottom;
    for (const ccV3F_C4B_T2F* v : {&quad.br, &quad.tl, &quad.tr}) {
        left = std::min(left, v->vertices.x);
        right = std::max(right, v->vertices.x);
        bottom = std::min(bottom, v->vertices.y);
        top = std::max(top, v->vertices.y);
    }
    return CCRect(left, bottom, right - left, top - bottom);
}

// The rectangle (in the node's own space) the node paints opaquely by
// itself; false when it paints nothing fully opaque.
bool opaqueRect(CCNode* node, CCRect* out) {
    if (!node || !fullOpacity(node)) return false;
    const CCSize size = node->getContentSize();
    if (dynamic_cast<CCLayerGradient*>(node)) return false;
    if (CCLayerColor* fill = dynamic_cast<CCLayerColor*>(node)) {
        if (!opaqueBlend(fill->getBlendFunc())) return false;
        *out = CCRect(0, 0, size.width, size.height);
        return true;
    }
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(node)) {
        // A sprite of a batch node is drawn by the batch, not by itself.
        if (sprite->getBatchNode() || !sprite->getTexture() || !sprite->getTexture()->isOpaque()) return false;
        if (!plainProgram(sprite->getShaderProgram()) || !opaqueBlend(sprite->getBlendFunc())) return false;
        *out = quadBounds(sprite->getQuad());
        return true;
    }
    if (CCScale9Sprite* slices = dynamic_cast<CCScale9Sprite*>(node)) {
        CCSpriteBatchNode* batch = slices->getBatchNode();
        if (!batch || !batch->getTexture() || !batch->getTexture()->isOpaque()) return false;
        if (!plainProgram(batch->getShaderProgram()) || !opaqueBlend(batch->getBlendFunc())) return false;
        *out = CCRect(0, 0, size.width, size.height);
        return true;
    }
    return false;
}

bool holds(const CCRect& outer, const CCRect& inner) {
    return outer.getMinX() <= inner.getMinX() + kSlack && outer.getMinY() <= inner.getMinY() + kSlack &&
           outer.getMaxX() >= inner.getMaxX() - kSlack && outer.getMaxY() >= inner.getMaxY() - kSlack;
}

// Whether the node is drawn on screen unclipped over the whole visible
// area, its ancestors included.
bool reachesScreen(CCNode* node, const CCRect& visible) {
    if (!node->isRunning()) return false;
    for (CCNode* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (n == node) continue;
        // Stencils cut to a shape; a render texture keeps its children off
        // screen; a batch node draws its sprites itself.
        if (dynamic_cast<CCClippingNode*>(n) || dynamic_cast<CCRenderTexture*>(n) ||
            dynamic_cast<CCSpriteBatchNode*>(n))
            return false;
        UIClippingLayer* clip = dynamic_cast<UIClippingLayer*>(n);
        if (clip && clip->isClippingEnabled() && !holds(clip->getClippingRect(), visible)) return false;
    }
    return true;
}

// Whether the node paints the whole visible area opaquely this frame.
bool coversScreen(CCNode* node, const CCRect& visible) {
    CCRect local;
    if (!opaqueRect(node, &local) || !reachesScreen(node, visible)) return false;
    const CCAffineTransform t = node->nodeToWorldTransform();
    // Turned or skewed, the painted shape is no longer its bounding box.
    if (std::fabs(t.b) > 1e-4f || std::fabs(t.c) > 1e-4f) return false;
    return holds(CCRectApplyAffineTransform(local, t), visible);
}

// The nodes a widget paints its background with, the one drawn last first.
void backgroundNodes(UIWidget* widget, std::vector<CCNode*>& out) {
    if (UIImageView* image = dynamic_cast<UIImageView*>(widget)) {
        out.push_back(image->getImage());
        return;
    }
    if (UIPanel* panel = dynamic_cast<UIPanel*>(widget)) out.push_back(panel->getBackGroundImage());
    if (UIClippingLayer* container = dynamic_cast<UIClippingLayer*>(widget->getContainerNode()))
        out.push_back(container->getBackgroundLayer());
}

// Whether a cover may lie inside the widget: its box holds the screen, or
// it is a group without a size of its own (a page of a page view).
bool mayHoldCover(UIWidget* widget, const CCRect& visible) {
    const CCSize size = widget->getContentSize();
    return size.width <= 0.f || size.height <= 0.f || holds(widget->getRect(), visible);
}

// Depth first from the widget drawn last, each widget after its children:
// a cover drawn later hides more. Only widgets that may hold the screen
// are entered, a few levels down at most (a panel's backdrop sits near its
// root: in a page of its page view at the deepest).
CCNode* widgetCover(UIWidget* widget, const CCRect& visible, int depth) {
    const int kDeepest = 5;
    if (!widget->isVisible()) return nullptr;
    CCArray* children = widget->getChildren();
    if (children && depth < kDeepest && (depth == 0 || mayHoldCover(widget, visible))) {
        for (unsigned i = children->count(); i-- > 0;) {
            if (CCNode* cover = widgetCover(static_cast<UIWidget*>(children->objectAtIndex(i)), visible, depth + 1))
                return cover;
        }
    }
    std::vector<CCNode*> nodes;
    backgroundNodes(widget, nodes);
    for (CCNode* node : nodes)
        if (node && coversScreen(node, visible)) return node;
    return nullptr;
}

}  // namespace

CCNode* CUIManager::coveringNode() {
    if (!m_pUILayer || !m_pUILayer->isRunning() || m_shownPanels.empty()) return nullptr;
    UIRootWidget* rootWidget = m_pUILayer->getRootWidget();
    CCNode* stage = rootWidget ? rootWidget->getContainerNode() : nullptr;
    if (!stage || !stage->getChildren()) return nullptr;
    std::map<CCNode*, UIWidget*> settled;
    for (const auto& entry : m_shownPanels) {
        if (entry.second.hiding || entry.second.appearing) continue;
        if (UIWidget* root = entry.second.panel->GetRawPanel()) settled[root->getContainerNode()] = root;
    }
    if (settled.empty()) return nullptr;
    CCDirector* director = CCDirector::sharedDirector();
    const CCPoint origin = director->getVisibleOrigin();
    const CCSize size = director->getVisibleSize();
    const CCRect visible(origin.x, origin.y, size.width, size.height);
    // Drawing order: the panel drawn last that covers hides all before it.
    stage->sortAllChildren();
    CCArray* drawn = stage->getChildren();
    for (unsigned i = drawn->count(); i-- > 0;) {
        auto found = settled.find(static_cast<CCNode*>(drawn->objectAtIndex(i)));
        if (found == settled.end()) continue;
        if (CCNode* cover = widgetCover(found->second, visible, 0)) return cover;
    }
    return nullptr;
}
