/*
 * Stretches a picture to any size by cutting it into a 3x3 grid of sprites in one batch node:
 * corners keep their size, the top and bottom edges stretch across, the sides stretch up and down,
 * and the centre stretches both ways. Every create and init path ends in initWithBatchNode, which
 * calls updateWithBatchNode to cut the pieces from the texture rect and insets. Size changes only
 * mark the layout dirty, and visit recomputes piece positions and scales before drawing. Colour,
 * opacity and opacity-modify settings are pushed to each piece by hand.
 */
#include "CCScale9Sprite.h"

#include <algorithm>

#include "CCLog.h"
#include "CCSprite.h"
#include "CCSpriteBatchNode.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCTexture2D.h"

NS_CC_EXT_BEGIN

namespace {
enum { kTL, kT, kTR, kL, kC, kR, kBL, kB, kBR };

// The template arguments are written out at each call so the right overload of the init method is
// chosen. A failed init deletes the object and returns null.
template <typename T, typename... A>
T* makeAutoreleased(bool (T::*init)(A...), A... args) {
    T* p = new T();
    if ((p->*init)(args...)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}
}  // namespace

CCScale9Sprite::CCScale9Sprite() = default;

CCScale9Sprite::~CCScale9Sprite() {
    // m_pieces holds its own reference to each piece, separate from the batch node's.
    for (CCSprite*& s : m_pieces) CC_SAFE_RELEASE_NULL(s);
    CC_SAFE_RELEASE(m_scale9Image);
}

CCScale9Sprite* CCScale9Sprite::create() {
    CCScale9Sprite* p = new CCScale9Sprite();
    if (p->init()) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, CCRect rect, CCRect capInsets) {
    return makeAutoreleased<CCScale9Sprite, const char*, CCRect, CCRect>(&CCScale9Sprite::initWithFile, file, rect,
                                                                         capInsets);
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, CCRect rect) {
    return makeAutoreleased<CCScale9Sprite, const char*, CCRect>(&CCScale9Sprite::initWithFile, file, rect);
}

CCScale9Sprite* CCScale9Sprite::create(CCRect capInsets, const char* file) {
    return makeAutoreleased<CCScale9Sprite, CCRect, const char*>(&CCScale9Sprite::initWithFile, capInsets, file);
}

CCScale9Sprite* CCScale9Sprite::create(const char* file) {
    return makeAutoreleased<CCScale9Sprite, const char*>(&CCScale9Sprite::initWithFile, file);
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* frame, CCRect capInsets) {
    return makeAutoreleased<CCScale9Sprite, CCSpriteFrame*, CCRect>(&CCScale9Sprite::initWithSpriteFrame, frame,
                                                                    capInsets);
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* frame) {
    return makeAutoreleased<CCScale9Sprite, CCSpriteFrame*>(&CCScale9Sprite::initWithSpriteFrame, frame);
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* name, CCRect capInsets) {
    return makeAutoreleased<CCScale9Sprite, const char*, CCRect>(&CCScale9Sprite::initWithSpriteFrameName, name,
                                                                 capInsets);
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* name) {
    return makeAutoreleased<CCScale9Sprite, const char*>(&CCScale9Sprite::initWithSpriteFrameName, name);
}

// With no batch node, no pieces are made. updatePositions then does nothing until a later update
// builds them.
bool CCScale9Sprite::init() { return initWithBatchNode(nullptr, CCRectZero, CCRectZero); }

CCSpriteBatchNode* CCScale9Sprite::createBatchNode(CCSpriteFrame* frame, int capacity) {
    CC_UNUSED_PARAM(capacity);
    // The batch node is made over the frame's texture with room for the nine pieces.
    return frame ? CCSpriteBatchNode::createWithTexture(frame->getTexture(), 9) : nullptr;
}

CCSpriteBatchNode* CCScale9Sprite::createBatchNode(const char* file, int capacity) {
    // A capacity below 1 is raised to 1.
    return CCSpriteBatchNode::create(file, (unsigned int)std::max(capacity, 1));
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect, CCRect capInsets) {
    // A null or empty name fails after logging.
    if (!file || !*file) {
        CCLog("CCScale9Sprite: empty file name");
        return false;
    }
    CCSpriteBatchNode* batch = createBatchNode(file, 9);
    if (!batch) return false;
    // A zero rect here means the whole texture, chosen in updateWithBatchNode.
    return initWithBatchNode(batch, rect, false, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect) { return initWithFile(file, rect, CCRectZero); }
bool CCScale9Sprite::initWithFile(CCRect capInsets, const char* file) {
    return initWithFile(file, CCRectZero, capInsets);
}
bool CCScale9Sprite::initWithFile(const char* file) { return initWithFile(file, CCRectZero); }

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* frame, CCRect capInsets) {
    if (!frame || !frame->getTexture()) {
        CCLog("CCScale9Sprite: no sprite frame");
        return false;
    }
    CCSpriteBatchNode* batch = createBatchNode(frame, 9);
    if (!batch) return false;
    // The frame's rect and rotation decide where the pieces are cut from.
    return initWithBatchNode(batch, frame->getRect(), frame->isRotated(), capInsets);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* frame) { return initWithSpriteFrame(frame, CCRectZero); }

bool CCScale9Sprite::initWithSpriteFrameName(const char* name, CCRect capInsets) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    // A name missing from the cache fails without logging.
    return frame && initWithSpriteFrame(frame, capInsets);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* name) { return initWithSpriteFrameName(name, CCRectZero); }

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, CCRect capInsets) {
    return initWithBatchNode(batchnode, rect, false, capInsets);
}

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets) {
    if (!CCNodeRGBA::init()) return false;
    // A failed piece build fails the whole init.
    if (batchnode && !updateWithBatchNode(batchnode, rect, rotated, capInsets)) return false;
    // Centred anchor, set after the pieces are built.
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_positionsAreDirty = true;
    return true;
}

bool CCScale9Sprite::updateWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets) {
    if (!batchnode || !batchnode->getTexture()) return false;
    // Colour and opacity are saved before the rebuild and applied again to the new pieces at the
    // end.
    GLubyte opacity = getOpacity();
    ccColor3B color = getColor();
    // Old pieces are released before new ones are made. Their nodes leave the batch node when its
    // children are cleared below.
    for (CCSprite*& s : m_pieces) CC_SAFE_RELEASE_NULL(s);
    // Reusing the same batch node keeps it as a child and does not retain it again.
    if (m_scale9Image != batchnode) {
        if (m_scale9Image) {
            removeChild(m_scale9Image, true);
            m_scale9Image->release();
        }
        m_scale9Image = batchnode;
        m_scale9Image->retain();
        addChild(m_scale9Image);
    }
    // This clears the batch node of any earlier pieces, even when it is a new node.
    m_scale9Image->removeAllChildrenWithCleanup(true);

    CCTexture2D* texture = m_scale9Image->getTexture();
    // An empty rect means the whole texture.
    if (rect.size.width <= 0 || rect.size.height <= 0)
        rect = CCRect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    m_spriteRect = rect;
    m_bSpriteFrameRotated = rotated;
    m_originalSize = rect.size;
    m_preferredSize = m_originalSize;
    m_capInsets = capInsets;
    float W = rect.size.width, H = rect.size.height;
    m_capInsetsInternal = capInsets;
    // Insets with all four values at or below 0 become equal thirds: a 90x60 picture gets (30, 20,
    // 30, 20).
    if (capInsets.size.width <= 0 && capInsets.size.height <= 0 && capInsets.origin.x <= 0 && capInsets.origin.y <= 0)
        m_capInsetsInternal = CCRect(W / 3, H / 3, W / 3, H / 3);

    // Column and row edges in the picture (pixels, origin top left); insets
    // beyond the picture are clamped so no piece reads outside it.
    float l = std::min(std::max(0.f, m_capInsetsInternal.origin.x), W);
    float cw = std::min(std::max(0.f, m_capInsetsInternal.size.width), W - l);
    float t = std::min(std::max(0.f, m_capInsetsInternal.origin.y), H);
    float ch = std::min(std::max(0.f, m_capInsetsInternal.size.height), H - t);
    // Insets x 10, width 100 on a 90-wide picture clamp to edges {0, 10, 90, 90}, so the right
    // column is 0 wide.
    float xs[4] = {0, l, l + cw, W};
    float ys[4] = {0, t, t + ch, H};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float sx = xs[col], sw = xs[col + 1] - xs[col];
            float sy = ys[row], sh = ys[row + 1] - ys[row];
            CCRect piece;
            // A rotated picture lies turned in the texture, so a piece's x is measured from the
            // picture's bottom (H - sy - sh) and its y from sx, with the rotated flag passed to
            // the sprite.
            if (rotated)
                piece = CCRect(rect.origin.x + (H - sy - sh), rect.origin.y + sx, sw, sh);
            else
                piece = CCRect(rect.origin.x + sx, rect.origin.y + sy, sw, sh);
            // The reference from new is the one m_pieces keeps. The batch node holds another.
            CCSprite* s = new CCSprite();
            s->initWithTexture(texture, piece, rotated);
            s->setAnchorPoint(CCPointZero);
            m_scale9Image->addChild(s);
            // Row-major, top row first, matching kTL through kBR.
            m_pieces[row * 3 + col] = s;
        }
    }
    m_bSpritesGenerated = true;
    // The content size goes back to the picture's size, which marks the layout dirty.
    setContentSize(m_originalSize);
    setOpacity(opacity);
    setColor(color);
    return true;
}

void CCScale9Sprite::setContentSize(const CCSize& size) {
    CCNode::setContentSize(size);
    // Layout waits until the next visit, so several changes cost one layout.
    m_positionsAreDirty = true;
}

void CCScale9Sprite::updatePositions() {
    m_positionsAreDirty = false;
    if (!m_bSpritesGenerated) return;
    const CCSize& size = getContentSize();
    float lw = m_pieces[kL]->getContentSize().width, rw = m_pieces[kR]->getContentSize().width;
    float cw = m_pieces[kC]->getContentSize().width;
    float th = m_pieces[kT]->getContentSize().height, bh = m_pieces[kB]->getContentSize().height;
    float ch = m_pieces[kC]->getContentSize().height;
    // With 30-wide sides and centre, a width of 150 gives sx = (150 - 60) / 30 = 3 and columns at
    // 0, 30 and 120. Below 60, sx is 0 and the centre column collapses.
    float sx = cw > 0 ? std::max(0.f, size.width - lw - rw) / cw : 0.f;
    float sy = ch > 0 ? std::max(0.f, size.height - th - bh) / ch : 0.f;
    float colX[3] = {0, lw, lw + cw * sx};
    // Node y grows upward, so the top row sits above the bottom edge and the stretched centre.
    float rowY[3] = {bh + ch * sy, bh, 0};   // top, middle, bottom rows
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            CCSprite* s = m_pieces[row * 3 + col];
            s->setPosition(CCPoint(colX[col], rowY[row]));
            // Only the centre column stretches across, and only the middle row stretches up and
            // down.
            s->setScaleX(col == 1 ? sx : 1.f);
            s->setScaleY(row == 1 ? sy : 1.f);
        }
    }
}

void CCScale9Sprite::visit() {
    // Pieces are laid out right before drawing, and only when something changed.
    if (m_positionsAreDirty) updatePositions();
    CCNodeRGBA::visit();
}

void CCScale9Sprite::setPreferredSize(CCSize size) {
    // The preferred size is also the drawn size.
    setContentSize(size);
    m_preferredSize = size;
}

void CCScale9Sprite::setCapInsets(CCRect capInsets) {
    // Before any pieces exist the insets are only stored.
    if (!m_bSpritesGenerated) {
        m_capInsets = capInsets;
        return;
    }
    CCSize size = getContentSize();
    // The rebuild resets the size to the picture's size, so the size the node had is put back
    // afterwards.
    updateWithBatchNode(m_scale9Image, m_spriteRect, m_bSpriteFrameRotated, capInsets);
    setContentSize(size);
}

void CCScale9Sprite::updateCapInset() {
    CCRect insets;
    // All-zero side insets pass an empty rect, which means equal thirds. Original 90x60 with left
    // 10, top 5, right 20, bottom 15 gives (10, 5, 60, 40).
    if (m_insetLeft != 0 || m_insetTop != 0 || m_insetRight != 0 || m_insetBottom != 0)
        insets = CCRect(m_insetLeft, m_insetTop, m_originalSize.width - m_insetLeft - m_insetRight,
                        m_originalSize.height - m_insetTop - m_insetBottom);
    setCapInsets(insets);
}

void CCScale9Sprite::setInsetLeft(float value) {
    m_insetLeft = value;
    updateCapInset();
}
void CCScale9Sprite::setInsetTop(float value) {
    m_insetTop = value;
    updateCapInset();
}
void CCScale9Sprite::setInsetRight(float value) {
    m_insetRight = value;
    updateCapInset();
}
void CCScale9Sprite::setInsetBottom(float value) {
    m_insetBottom = value;
    updateCapInset();
}

void CCScale9Sprite::setSpriteFrame(CCSpriteFrame* frame) {
    if (!frame) return;
    CCSpriteBatchNode* batch = createBatchNode(frame, 9);
    if (!batch) return;
    // A new frame is cut into thirds, its side insets are cleared, and the size becomes the
    // frame's size.
    updateWithBatchNode(batch, frame->getRect(), frame->isRotated(), CCRectZero);
    m_insetLeft = m_insetTop = m_insetRight = m_insetBottom = 0;
}

CCScale9Sprite* CCScale9Sprite::resizableSpriteWithCapInsets(CCRect capInsets) {
    CCScale9Sprite* p = new CCScale9Sprite();
    // A batch node has one parent: the copy gets its own over the same texture.
    CCSpriteBatchNode* batch = m_scale9Image ? CCSpriteBatchNode::createWithTexture(m_scale9Image->getTexture(), 9) : nullptr;
    // The copy has the same rect and rotation with the insets given. It fails when this sprite has
    // no batch node.
    if (batch && p->initWithBatchNode(batch, m_spriteRect, m_bSpriteFrameRotated, capInsets)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

void CCScale9Sprite::setShaderProgram(CCGLProgram* program) {
    if (m_scale9Image) m_scale9Image->setShaderProgram(program);
}

CCGLProgram* CCScale9Sprite::getShaderProgram() { return m_scale9Image ? m_scale9Image->getShaderProgram() : nullptr; }

void CCScale9Sprite::applyColor() {
    // Each piece receives this node's displayed colour and opacity as its parent values. Empty
    // slots are skipped.
    for (CCSprite* s : m_pieces) {
        if (!s) continue;
        s->updateDisplayedColor(_displayedColor);
        s->updateDisplayedOpacity(_displayedOpacity);
    }
}

void CCScale9Sprite::setColor(const ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    applyColor();
}

void CCScale9Sprite::setOpacity(GLubyte opacity) {
    CCNodeRGBA::setOpacity(opacity);
    applyColor();
}

void CCScale9Sprite::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    applyColor();
}

void CCScale9Sprite::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    applyColor();
}

void CCScale9Sprite::setOpacityModifyRGB(bool value) {
    m_bIsOpacityModifyRGB = value;
    // The setting is stored and passed on to the pieces that exist now.
    for (CCSprite* s : m_pieces)
        if (s) s->setOpacityModifyRGB(value);
}

NS_CC_EXT_END
