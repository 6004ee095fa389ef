// The image view. Its double click is its own and only scripts drive it
// (checkDoubleClick, with the script's clock), while double click is on:
//
// | step                          | condition                      | count | interval | checking | pending | event   |
// |-------------------------------|--------------------------------|-------|----------|----------|---------|---------|
// | touch began                   |                                | +1    | 0        | on       | off     | push    |
// | touch ended                   | count < 2                      |       |          |          | on      | -       |
// | touch ended                   | count >= 2                     | 0     |          | off      |         | -       |
// | checkDoubleClick(dt), checking| interval + dt >= 200, count > 0| -1    | 0        | off      |         | -       |
// | checkDoubleClick, not checking| count <= 1 and pending         | 0     | 0        |          | off     | release |
//
// With double click off, a touch ends as in the widget base.
#include "widgets/UIImageView.h"

#include "CCGLProgram.h"
#include "CCScale9Sprite.h"
#include "CCSprite.h"
#include "effects/EffectShaders.h"
#include "effects/XScale9Sprite.h"
#include "effects/XSprite.h"
#include "widgets/CCJeally.h"
#include "widgets/UIImageRenderer.h"

NS_CC_EXT_BEGIN

namespace {
const float kLightStep = 0.03f;
// Compared with the sum of the dt values that scripts pass to checkDoubleClick, in the units of
// their clock.
const float kDoubleClickSpan = 200.f;

// Null when the picture is nine-slice, so callers skip ramp-only calls in that mode.
XSpriteShift* rampOf(CCNode* image) { return dynamic_cast<XSpriteShift*>(image); }
}  // namespace

UIImageView::UIImageView() { m_WidgetName = WIDGET_IMAGEVIEW; }

UIImageView::~UIImageView() {
    // The scheduler holds the wobbling root and a ramping picture: a view
    // let go without a removal with clean-up must not leave them running.
    if (m_pRender) m_pRender->unscheduleUpdate();
    // Clears the owner so the picture, which a render-tree holder may keep alive, no longer points
    // back at this view.
    if (XSpriteShift* sprite = rampOf(m_pImageRender)) {
        sprite->setOwner(nullptr);
        sprite->unscheduleAllSelectors();
    }
    // Drops this view's own reference; the render root keeps its child reference until it is
    // destroyed.
    CC_SAFE_RELEASE(m_pImageRender);
}

UIImageView* UIImageView::create() {
    UIImageView* view = new UIImageView();
    // On init failure the view is deleted and null is returned.
    if (view->init()) return view;
    delete view;
    return nullptr;
}

// The root is made first so the picture can be added as its child; the picture is then referenced
// both by this field and by the root.
void UIImageView::initNodes() {
    m_pRender = CCJeally::create();
    m_pImageRender = createImage();
    m_pImageRender->retain();
    m_pRender->addChild(m_pImageRender);
}

CCNode* UIImageView::createImage() {
    if (m_bScale9Enable) return XScale9Sprite::create();
    // Passes this view as the sprite's owner.
    return XSpriteShift::create(this);
}

void UIImageView::releaseResoures() {
    // The picture may outlive the view (a holder of the render tree).
    if (XSpriteShift* sprite = rampOf(m_pImageRender)) sprite->setOwner(nullptr);
    UIWidget::releaseResoures();
}

// --- picture -------------------------------------------------------------------------------------

void UIImageView::setTexture(const char* name, TextureResType type) {
    // Returns before storing anything, so the previous name and type are kept.
    if (!name || !*name) return;
    m_strTextureFile = name;
    m_eImageTexType = type;
    // The load result is not checked: the name is stored even if nothing loaded.
    UIImageRenderer::load(m_pImageRender, name, type);
    // Re-applies the colour before the anchor, since loading re-initialised the picture.
    UIImageRenderer::takeWidgetColour(m_pImageRender, m_pRender);
    // Loading re-centres the picture's anchor; the view's anchor holds.
    updateAnchorPoint();
}

// The static casts rely on the mode flag matching the picture's kind; setScale9Enable keeps the
// two in step.
void UIImageView::setTextureRect(const CCRect& rect) {
    if (m_bScale9Enable) {
        static_cast<CCScale9Sprite*>(m_pImageRender)->setCapInsets(rect);
    } else {
        static_cast<CCSprite*>(m_pImageRender)->setTextureRect(rect);
    }
}

void UIImageView::setDisplayFrame(CCSpriteFrame* frame) {
    if (!m_bScale9Enable) UIImageRenderer::showFrame(m_pImageRender, frame);
}

void UIImageView::setSpriteFrame(CCSpriteFrame* frame) {
    if (m_bScale9Enable) UIImageRenderer::showFrame(m_pImageRender, frame);
}

void UIImageView::setScale9Enable(bool enable) {
    // Same mode: the picture is not rebuilt, so its light, look and ramp survive.
    if (enable == m_bScale9Enable) return;
    m_nCurPressState = m_nPrevPressstate = WidgetStateNone;
    m_bScale9Enable = enable;
    // The owner is cleared before the last references go, as in the destructor.
    if (XSpriteShift* sprite = rampOf(m_pImageRender)) sprite->setOwner(nullptr);
    // Clean-up also stops whatever the old picture had scheduled.
    m_pImageRender->removeFromParentAndCleanup(true);
    m_pImageRender->release();
    m_pImageRender = createImage();
    m_pImageRender->retain();
    // The stored name may be empty (nothing set yet): copy, then re-apply.
    const std::string name = m_strTextureFile;
    // With an empty stored name, setTexture returns at once and the new picture stays blank.
    setTexture(name.c_str(), m_eImageTexType);
    m_pRender->addChild(m_pImageRender);
    updateAnchorPoint();
    // Stored insets and size reach the new picture only in nine-slice mode; a zero size is
    // skipped.
    setCapInsets(m_capInsets);
    setScale9Size(m_scale9Size);
}

void UIImageView::setCapInsets(const CCRect& capInsets) {
    // Stored in both modes, so a later switch to nine-slice can apply them.
    m_capInsets = capInsets;
    if (m_bScale9Enable) static_cast<CCScale9Sprite*>(m_pImageRender)->setCapInsets(capInsets);
}

void UIImageView::setScale9Size(const CCSize& size) {
    // Returns before storing, so the previous size is kept.
    if (size.equals(CCSizeZero)) return;
    m_scale9Size = size;
    if (m_bScale9Enable) m_pImageRender->setContentSize(size);
}

void UIImageView::setPreferredSize(const CCSize& size) {
    if (m_bScale9Enable) static_cast<CCScale9Sprite*>(m_pImageRender)->setPreferredSize(size);
}

void UIImageView::setInsetLeft(float inset) {
    if (m_bScale9Enable) static_cast<CCScale9Sprite*>(m_pImageRender)->setInsetLeft(inset);
}

void UIImageView::setInsetTop(float inset) {
    if (m_bScale9Enable) static_cast<CCScale9Sprite*>(m_pImageRender)->setInsetTop(inset);
}

void UIImageView::setInsetRight(float inset) {
    if (m_bScale9Enable) static_cast<CCScale9Sprite*>(m_pImageRender)->setInsetRight(inset);
}

void UIImageView::setInsetBottom(float inset) {
    if (m_bScale9Enable) static_cast<CCScale9Sprite*>(m_pImageRender)->setInsetBottom(inset);
}

// --- looks ------------------------------------------------------------------------------------------

void UIImageView::applyLook(const char* key) { ccSetShaderProgramForKey(m_pImageRender, key); }

// Each look swaps only the picture's program; the render root keeps its own.
void UIImageView::setGray() { applyLook(kCCShader_MakeGrayTexture); }
void UIImageView::setBanish() { applyLook(kCCShader_Banish); }
void UIImageView::setBlur() { applyLook(kCCShader_Blur); }
void UIImageView::setFrozen() { applyLook(kCCShader_Frozen); }
void UIImageView::setGrayScaling() { applyLook(kCCShader_GrayScaling); }
void UIImageView::setIce() { applyLook(kCCShader_Ice); }
void UIImageView::setInvisible() { applyLook(kCCShader_Invisible); }
void UIImageView::setMirror() { applyLook(kCCShader_Mirror); }
void UIImageView::setPoison() { applyLook(kCCShader_Poison); }
void UIImageView::setStone() { applyLook(kCCShader_Stone); }
void UIImageView::setVanish() { applyLook(kCCShader_Vanish); }
void UIImageView::setNormal() { applyLook(kCCShader_PositionTextureColor); }

// --- light and motion -----------------------------------------------------------------------------

void UIImageView::setAmbientLight(float r, float g, float b) {
    // A nine-slice picture takes the light directly; a plain sprite first stops its ramp so that
    // the ramp does not overwrite the light on the next frame.
    if (XScale9Sprite* nine = dynamic_cast<XScale9Sprite*>(m_pImageRender)) {
        nine->setAmbients(r, g, b);
    } else if (XSpriteShift* sprite = rampOf(m_pImageRender)) {
        sprite->stopLightUpdate();
        sprite->setAmbients(r, g, b);
    }
}

void UIImageView::startHighlightAnimation() {
    // The ramp starts from no light (0, 0, 0).
    if (XSpriteShift* sprite = rampOf(m_pImageRender)) sprite->startLightUpdate(0.f, 0.f, 0.f, kLightStep);
}

void UIImageView::startOpening(float delay) {
    if (XSpriteShift* sprite = rampOf(m_pImageRender)) sprite->startOpening(0.f, 0.f, 0.f, kLightStep, delay);
}

void UIImageView::setNextTexView(const char* name) {
    if (!name) return;
    m_strNextTexture = name;
    m_bShiftingMode = true;
}

void UIImageView::shiftingToNext() {
    // Always loads as a file, whatever type the current picture used; with nothing queued,
    // setTexture ignores the empty name and only the flag clears.
    setTexture(m_strNextTexture.c_str(), UI_TEX_TYPE_LOCAL);
    m_bShiftingMode = false;
}

void UIImageView::startShaking() {
    // Does nothing unless the root is a jelly node, which initNodes always creates.
    if (CCJeally* jelly = dynamic_cast<CCJeally*>(m_pRender)) jelly->start();
}

// --- touch ------------------------------------------------------------------------------------------

void UIImageView::onTouchBegan(const CCPoint& touchPoint) {
    // Replaces the base began handler: it takes focus, records the points, informs the parent and
    // sends the push-down event itself.
    setFocus(true);
    m_touchStartPos = touchPoint;
    m_touchMovePos = touchPoint;
    if (m_pWidgetParent) m_pWidgetParent->checkChildInfo(UI_CHILD_TOUCH_BEGAN, this, touchPoint);
    pushDownEvent();
    if (m_bDoubleClickEnabled) {
        m_fClickInterval = 0.f;
        m_bChecking = true;
        // Each press restarts the interval and raises the count; clearing the pending release lets
        // a second press cancel the first tap's release.
        ++m_nClickCount;
        m_bReleasePending = false;
    }
}

void UIImageView::onTouchEnded(const CCPoint& touchPoint) {
    // With double click on, no release is sent here: checkDoubleClick sends it later. Single tap:
    // began sets count 1, ended sets pending; once the interval reaches 200, count drops to 0,
    // then the next call releases. Double tap: the second began sets count 2 and clears pending,
    // and ended resets, so no release follows.
    if (!m_bDoubleClickEnabled) {
        UIWidget::onTouchEnded(touchPoint);
        return;
    }
    if (m_nClickCount < 2) {
        m_bReleasePending = true;
    } else {
        m_nClickCount = 0;
        m_bChecking = false;
    }
}

void UIImageView::checkDoubleClick(float dt) {
    if (m_bChecking) {
        m_fClickInterval += dt;
        // Counting stops only once; until the next press, later calls go to the release branch.
        if (m_fClickInterval >= kDoubleClickSpan && m_nClickCount > 0) {
            --m_nClickCount;
            m_fClickInterval = 0.f;
            m_bChecking = false;
        }
        return;
    }
    // The count must not exceed 1, so a double tap that is still counting never releases.
    if (m_nClickCount <= 1 && m_bReleasePending) {
        releaseUpEvent();
        m_nClickCount = 0;
        m_fClickInterval = 0.f;
        m_bReleasePending = false;
    }
}

// --- geometry ------------------------------------------------------------------------------------------

void UIImageView::setAnchorPoint(const CCPoint& pt) {
    UIWidget::setAnchorPoint(pt);
    // The picture takes the same anchor, so it stays aligned with the view's own anchor.
    m_pImageRender->setAnchorPoint(pt);
}

void UIImageView::setFlipX(bool flipX) {
    if (!m_bScale9Enable) UIImageRenderer::setFlipX(m_pImageRender, flipX);
}

void UIImageView::setFlipY(bool flipY) {
    if (!m_bScale9Enable) UIImageRenderer::setFlipY(m_pImageRender, flipY);
}

// Nine-slice mode always reports false without casting; plain mode casts on the mode flag.
bool UIImageView::isFlipX() { return !m_bScale9Enable && static_cast<CCSprite*>(m_pImageRender)->isFlipX(); }
bool UIImageView::isFlipY() { return !m_bScale9Enable && static_cast<CCSprite*>(m_pImageRender)->isFlipY(); }

CCNode* UIImageView::getValidNode() { return m_pImageRender; }

// --- cloning ------------------------------------------------------------------------------------------

UIWidget* UIImageView::createCloneInstance() { return UIImageView::create(); }

void UIImageView::copySpecialProperties(UIWidget* model) {
    UIImageView* source = dynamic_cast<UIImageView*>(model);
    if (!source) return;
    // The texture is set before the mode switch, so setScale9Enable re-applies the copied name to
    // the rebuilt picture. The size and insets are copied afterwards, replacing this view's own
    // values, which the switch applied first.
    setTexture(source->m_strTextureFile.c_str(), source->m_eImageTexType);
    setScale9Enable(source->m_bScale9Enable);
    setScale9Size(source->m_scale9Size);
    setCapInsets(source->m_capInsets);
}

NS_CC_EXT_END
