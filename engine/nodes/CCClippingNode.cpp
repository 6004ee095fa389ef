/*
 * Clips the children through the stencil buffer, one stencil bit per nesting level. visit() draws
 * the stencil node with colour writes off, so it only sets this node's bit (or clears it when
 * inverted). It then draws the children with a test that passes only where this bit and every
 * outer clipping node's bit are set, and restores the saved stencil state. All clipping nodes
 * share the s_layer counter, which must rise and fall in matched pairs within one visit. The
 * stencil is retained but is never a child, so the enter and exit callbacks are forwarded to it by
 * hand.
 */
#include "CCClippingNode.h"

#include "CCGLProgram.h"
#include "CCLog.h"
#include "CCMatrixStack.h"
#include "CCShaderCache.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

namespace {
// -1 means no clipping node is in the middle of a visit, so the first one takes bit 0.
int s_layer = -1;   // stencil bit of the innermost clipping node being drawn

// Gives the stencil tree the alpha-test program so transparent pixels do
// not mark the stencil.
void setProgramRecursively(CCNode* node, CCGLProgram* program) {
    node->setShaderProgram(program);
    CCObject* child = nullptr;
    CCARRAY_FOREACH(node->getChildren(), child) { setProgramRecursively(static_cast<CCNode*>(child), program); }
}
}  // namespace

CCClippingNode* CCClippingNode::create() { return create(nullptr); }

// Returns an autoreleased node; if init fails the node is deleted and null is returned.
CCClippingNode* CCClippingNode::create(CCNode* stencil) {
    CCClippingNode* n = new CCClippingNode();
    if (n->init(stencil)) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

CCClippingNode::CCClippingNode() = default;

CCClippingNode::~CCClippingNode() { CC_SAFE_RELEASE(m_pStencil); }

bool CCClippingNode::init() { return init(nullptr); }

// A null stencil is allowed; visit() then draws the children unclipped.
bool CCClippingNode::init(CCNode* stencil) {
    if (!CCNode::init()) return false;
    setStencil(stencil);
    // A threshold of 1 means every drawn stencil pixel counts and the alpha-test program is never
    // installed.
    m_fAlphaThreshold = 1;
    m_bInverted = false;
    return true;
}

void CCClippingNode::setStencil(CCNode* stencil) {
    if (stencil == m_pStencil) return;
    CC_SAFE_RETAIN(stencil);
    CC_SAFE_RELEASE(m_pStencil);
    m_pStencil = stencil;
}

// Enter callbacks run on this node first and then on the stencil; the exit callbacks below run the
// other way round, stencil first.
void CCClippingNode::onEnter() {
    CCNode::onEnter();
    if (m_pStencil) m_pStencil->onEnter();
}

void CCClippingNode::onEnterTransitionDidFinish() {
    CCNode::onEnterTransitionDidFinish();
    if (m_pStencil) m_pStencil->onEnterTransitionDidFinish();
}

void CCClippingNode::onExitTransitionDidStart() {
    if (m_pStencil) m_pStencil->onExitTransitionDidStart();
    CCNode::onExitTransitionDidStart();
}

void CCClippingNode::onExit() {
    if (m_pStencil) m_pStencil->onExit();
    CCNode::onExit();
}

void CCClippingNode::visit() {
    if (!m_bVisible) return;
    GLint stencilBits = 0;
    if (ccGLHasContext()) glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // Falls back when there is no stencil, no GL context, no stencil buffer or no free bit. With 8
    // stencil bits, a ninth nested node sees s_layer 7, so s_layer + 1 = 8 and it draws unclipped.
    if (!m_pStencil || !ccGLHasContext() || stencilBits <= 0 || s_layer + 1 >= stencilBits || s_layer + 1 >= 8) {
        // Nothing to clip with: draw the children unclipped.
        CCNode::visit();
        return;
    }
    // Draws queued earlier must reach the GPU under the old stencil state before it changes.
    ccGLFlushPending();
    ++s_layer;
    // Example: at s_layer 2, mask is 0b100 and below is 0b011, the bits of the two outer nodes.
    GLint mask = 1 << s_layer;
    GLint below = mask - 1;

    GLboolean wasEnabled = glIsEnabled(GL_STENCIL_TEST);
    GLint oldWriteMask = 0, oldFunc = 0, oldRef = 0, oldValueMask = 0, oldFail = 0, oldZFail = 0, oldZPass = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &oldWriteMask);
    glGetIntegerv(GL_STENCIL_FUNC, &oldFunc);
    glGetIntegerv(GL_STENCIL_REF, &oldRef);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &oldValueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &oldFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &oldZFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &oldZPass);

    glEnable(GL_STENCIL_TEST);
    // Clear this node's bit, then mark it where the stencil draws.
    glStencilMask((GLuint)mask);
    glClearStencil(0);
    // The write mask set above limits this clear to this node's bit, so the outer nodes' bits
    // survive.
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // GL_NEVER fails every fragment, so only the fail op writes: REPLACE sets the bit to the ref
    // (mask), ZERO clears it, and nothing reaches colour or depth.
    glStencilFunc(GL_NEVER, mask, (GLuint)mask);
    glStencilOp(m_bInverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    if (m_bInverted) {
        // Inverted: start from all ones and clear where the stencil draws.
        glClearStencil(0xFF);
        glClear(GL_STENCIL_BUFFER_BIT);
        glClearStencil(0);
    }
    // Below 1, the stencil tree gets the alpha-test program, so only pixels above the threshold
    // reach the stencil op.
    if (m_fAlphaThreshold < 1) {
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        if (program) {
            program->use();
            program->setUniformLocationWith1f(program->getUniformLocationForName(kCCUniformAlphaTestValue),
                                              m_fAlphaThreshold);
            setProgramRecursively(m_pStencil, program);
        }
    }
    kmGLPushMatrix();
    // Applies this node's transform, so the stencil is placed in this node's space like a child.
    transform();
    m_pStencil->visit();
    kmGLPopMatrix();
    // The stencil draws must be written before the test is switched to the children's pass.
    ccGLFlushPending();

    // Children draw where this bit and every outer clipping node's bit are set.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0);
    // The ref and the mask both cover bits 0..s_layer, so a fragment passes only where all of
    // those bits are 1 in the buffer.
    glStencilFunc(GL_EQUAL, mask | below, (GLuint)(mask | below));
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    CCNode::visit();
    ccGLFlushPending();

    glStencilFunc((GLenum)oldFunc, oldRef, (GLuint)oldValueMask);
    glStencilOp((GLenum)oldFail, (GLenum)oldZFail, (GLenum)oldZPass);
    glStencilMask((GLuint)oldWriteMask);
    if (!wasEnabled) glDisable(GL_STENCIL_TEST);
    // The layer is popped only after the state is restored, which frees this bit for a sibling
    // clipping node.
    --s_layer;
    ccGLCheckError("CCClippingNode");
}

NS_CC_END
