/*
 * Implements a button that shows one of three pictures (normal, pressed, disabled) under a CCRub
 * render root that pulses on press. The three images are created together, each retained by the
 * button and added to the root, and the press-state callbacks keep exactly one of them visible.
 * The texture setters record each picture's name and type, which lets setScale9Enable rebuild the
 * images as sprites or nine-slice sprites and reload them, and lets cloning copy them. A missing
 * pressed or disabled picture falls back to the normal one, drawn with an ambient tint or in grey.
 */
#include "widgets/UIButton.h"

#include "CCGLProgram.h"
#include "CCScale9Sprite.h"
#include "CCSprite.h"
#include "effects/EffectShaders.h"
#include "effects/XScale9Sprite.h"
#include "effects/XSprite.h"
#include "widgets/CCRub.h"
#include "widgets/UIImageRenderer.h"

NS_CC_EXT_BEGIN

namespace {
// The look of a pressed picture that falls back to the normal one.
const float kFallbackLight[3] = {0.15f, 0.2f, 0.2f};
// Negative, so the pictures draw behind children the render root holds at z order 0 or above.
const int kImageZOrder = -1;

// Drops both the parent's hold and the button's own retain, then nulls the field so a later
// release does not repeat.
void releaseImage(CCNode*& image) {
    if (!image) return;
    image->removeFromParentAndCleanup(true);
    image->release();
    image = nullptr;
}
}  // namespace

UIButton::UIButton() { m_WidgetName = WIDGET_BUTTON; }

UIButton::~UIButton() {
    // The scheduler holds a pulsing or wobbling root: a button let go
    // without a removal with clean-up must not leave it running.
    if (m_pRender) m_pRender->unscheduleUpdate();
    CC_SAFE_RELEASE(m_pNormalImage);
    CC_SAFE_RELEASE(m_pPressedImage);
    CC_SAFE_RELEASE(m_pDisabledImage);
}

UIButton* UIButton::create() {
    UIButton* button = new UIButton();
    // Not autoreleased: the caller keeps the reference from new.
    if (button->init()) return button;
    delete button;
    return nullptr;
}

bool UIButton::init() {
    if (!UIWidget::init()) return false;
    initPressState(WidgetStateNormal);
    return true;
}

void UIButton::initNodes() {
    // The root is a CCRub so that the press effects' casts succeed. It must exist before
    // createImages adds children to it.
    m_pRender = CCRub::create();
    createImages();
}

CCNode* UIButton::createClickNode() { return XSprite::create(); }

void UIButton::createImages() {
    // The fields are overwritten without a release, so callers such as setScale9Enable release the
    // old images first. The pressed image is built as an XSprite or XScale9Sprite so that
    // updateHighlightEffect can set its ambients.
    if (m_bScale9Enable) {
        m_pNormalImage = CCScale9Sprite::create();
        m_pPressedImage = XScale9Sprite::create();
        m_pDisabledImage = CCScale9Sprite::create();
    } else {
        m_pNormalImage = CCSprite::create();
        m_pPressedImage = createClickNode();
        m_pDisabledImage = CCSprite::create();
    }
    for (CCNode* image : {m_pNormalImage, m_pPressedImage, m_pDisabledImage}) {
        image->retain();
        m_pRender->addChild(image, kImageZOrder);
    }
}

void UIButton::initPressState(WidgetState state) {
    UIWidget::initPressState(state);
    showOnly(m_pNormalImage);
}

void UIButton::showOnly(CCNode* image) {
    // All three images must exist. A node that is none of them hides all three.
    m_pNormalImage->setVisible(image == m_pNormalImage);
    m_pPressedImage->setVisible(image == m_pPressedImage);
    m_pDisabledImage->setVisible(image == m_pDisabledImage);
}

void UIButton::onPressStateChangedToNormal() { showOnly(m_pNormalImage); }
void UIButton::onPressStateChangedToPressed() { showOnly(m_pPressedImage); }
void UIButton::onPressStateChangedToDisabled() { showOnly(m_pDisabledImage); }

// --- pictures ----------------------------------------------------------------------------------

void UIButton::setTextures(const char* normal, const char* pressed, const char* disabled, TextureResType type) {
    setNormalTexture(normal, type);
    setPressedTexture(pressed, type);
    setDisabledTexture(disabled, type);
}

void UIButton::setNormalTexture(const char* normal, TextureResType type) {
    // A null or empty name keeps the current picture and its recorded name.
    if (!normal || !*normal) return;
    m_strNormalName = normal;
    m_eNormalType = type;
    UIImageRenderer::load(m_pNormalImage, normal, type);
    UIImageRenderer::takeWidgetColour(m_pNormalImage, m_pRender);
    updateAnchorPoint();
}

// Returns true when it fell back. For example, an empty or missing pressed name yields the normal
// picture's name and type, plus true. If no normal picture was set either, the name stays empty
// and the caller does nothing. The given type is used for the lookup and replaced on fallback.
bool UIButton::resolveFallback(const char* given, std::string& name, TextureResType& type) const {
    name = given ? given : "";
    if (!name.empty() && UIImageRenderer::exists(name.c_str(), type)) return false;
    // The fallback is the normal picture as it was loaded.
    name = m_strNormalName;
    type = m_eNormalType;
    return true;
}

void UIButton::setPressedTexture(const char* pressed, TextureResType type) {
    std::string name;
    const bool fallback = resolveFallback(pressed, name, type);
    if (name.empty()) return;
    m_strPressedName = name;
    m_ePressedType = type;
    UIImageRenderer::load(m_pPressedImage, name.c_str(), type);
    UIImageRenderer::takeWidgetColour(m_pPressedImage, m_pRender);
    // A picture of its own clears the tint, because updateHighlightEffect zeroes the ambients when
    // off.
    updateHighlightEffect(fallback, kFallbackLight[0], kFallbackLight[1], kFallbackLight[2]);
    updateAnchorPoint();
}

void UIButton::setDisabledTexture(const char* disabled, TextureResType type) {
    std::string name;
    const bool fallback = resolveFallback(disabled, name, type);
    if (name.empty()) return;
    m_strDisabledName = name;
    m_eDisabledType = type;
    // A failed load keeps the recorded name but skips the colour, the grey program and the anchor
    // update.
    if (!UIImageRenderer::load(m_pDisabledImage, name.c_str(), type)) return;
    UIImageRenderer::takeWidgetColour(m_pDisabledImage, m_pRender);
    // Loading reset the program, so a picture of its own is never grey.
    if (fallback) ccSetShaderProgramForKey(m_pDisabledImage, kCCShader_MakeGrayTexture);
    updateAnchorPoint();
}

const char* UIButton::ownName(const std::string& name) const {
    // A name equal to the normal picture's reads as a fallback, so reapplying goes down the
    // fallback path again and restores the tint or the grey. A picture set explicitly under that
    // same name is treated the same way.
    return name == m_strNormalName ? "" : name.c_str();
}

void UIButton::applyImagesOf(UIButton* source) {
    // Copies first: the source may be this button, whose names the setters change.
    const std::string normal = source->m_strNormalName;
    const std::string pressed = source->ownName(source->m_strPressedName);
    const std::string disabled = source->ownName(source->m_strDisabledName);
    const TextureResType pressedType = source->m_ePressedType;
    const TextureResType disabledType = source->m_eDisabledType;
    // The normal picture goes first, so the pressed and disabled fallbacks resolve to the new
    // normal picture.
    setNormalTexture(normal.c_str(), source->m_eNormalType);
    setPressedTexture(pressed.c_str(), pressedType);
    setDisabledTexture(disabled.c_str(), disabledType);
}

void UIButton::setScale9Enable(bool enable) {
    if (enable == m_bScale9Enable) return;
    // Clears the recorded press states. initPressState below then sets the normal state on the new
    // images.
    m_nCurPressState = m_nPrevPressstate = WidgetStateNone;
    m_bScale9Enable = enable;
    releaseImage(m_pNormalImage);
    releaseImage(m_pPressedImage);
    releaseImage(m_pDisabledImage);
    createImages();
    // Reloads from the recorded names. Pictures set by sprite frame have no recorded name and are
    // not restored.
    applyImagesOf(this);
    initPressState(WidgetStateNormal);
    setCapInsets(m_capInsets);
    setScale9Size(m_scale9Size);
}

void UIButton::setCapInsets(const CCRect& capInsets) {
    // Stored even when nine-slice is off, so turning it on later applies them.
    m_capInsets = capInsets;
    if (!m_bScale9Enable) return;
    for (CCNode* image : {m_pNormalImage, m_pPressedImage, m_pDisabledImage})
        static_cast<CCScale9Sprite*>(image)->setCapInsets(capInsets);
}

void UIButton::setScale9Size(const CCSize& size) {
    // A zero size is ignored and not stored, so the previous size is kept.
    if (size.equals(CCSizeZero)) return;
    m_scale9Size = size;
    if (!m_bScale9Enable) return;
    for (CCNode* image : {m_pNormalImage, m_pPressedImage, m_pDisabledImage}) image->setContentSize(size);
}

void UIButton::setNormalSpriteFrame(CCSpriteFrame* frame) { UIImageRenderer::showFrame(m_pNormalImage, frame); }
void UIButton::setPressedSpriteFrame(CCSpriteFrame* frame) { UIImageRenderer::showFrame(m_pPressedImage, frame); }
void UIButton::setDisabledSpriteFrame(CCSpriteFrame* frame) {
    UIImageRenderer::showFrame(m_pDisabledImage, frame);
}

// --- geometry --------------------------------------------------------------------------------

void UIButton::setAnchorPoint(const CCPoint& pt) {
    UIWidget::setAnchorPoint(pt);
    for (CCNode* image : {m_pNormalImage, m_pPressedImage, m_pDisabledImage}) image->setAnchorPoint(pt);
}

void UIButton::setFlipX(bool flipX) {
    // Nine-slice images are not flipped, and isFlipX and isFlipY then report false.
    if (m_bScale9Enable) return;
    for (CCNode* image : {m_pNormalImage, m_pPressedImage, m_pDisabledImage}) UIImageRenderer::setFlipX(image, flipX);
}

void UIButton::setFlipY(bool flipY) {
    if (m_bScale9Enable) return;
    for (CCNode* image : {m_pNormalImage, m_pPressedImage, m_pDisabledImage}) UIImageRenderer::setFlipY(image, flipY);
}

bool UIButton::isFlipX() { return !m_bScale9Enable && static_cast<CCSprite*>(m_pNormalImage)->isFlipX(); }
bool UIButton::isFlipY() { return !m_bScale9Enable && static_cast<CCSprite*>(m_pNormalImage)->isFlipY(); }

CCNode* UIButton::getValidNode() { return m_pNormalImage; }

// --- effects -----------------------------------------------------------------------------------

void UIButton::onPushEffect() {
    if (!m_bPressEffectOn) return;
    // Acts only while the press effect is on, and only a CCRub root pulses.
    if (CCRub* rub = dynamic_cast<CCRub*>(m_pRender)) rub->start();
}

void UIButton::onReleaseUpEffect() {
    if (!m_bPressEffectOn) return;
    if (CCRub* rub = dynamic_cast<CCRub*>(m_pRender)) rub->rstart();
}

void UIButton::onCancelUpEffect() { onReleaseUpEffect(); }

void UIButton::selectEffect(int mode) {
    // Any mode below 1 turns the effect off and passes mode 0, which CCRub treats as shrink mode
    // while it unschedules the update.
    m_bPressEffectOn = mode >= 1;
    if (CCRub* rub = dynamic_cast<CCRub*>(m_pRender)) rub->setEffectOn(m_bPressEffectOn, m_bPressEffectOn ? mode : 0);
}

void UIButton::setNormalButtonGray(bool gray) {
    // Only the normal picture changes, and loading a new normal picture resets its program.
    ccSetShaderProgramForKey(m_pNormalImage, gray ? kCCShader_MakeGrayTexture : kCCShader_PositionTextureColor);
}

void UIButton::updateHighlightEffect(bool on, float r, float g, float b) {
    // When off, all three ambients become 0. A pressed image of neither kind is left unchanged.
    if (!on) r = g = b = 0.f;
    if (XSprite* sprite = dynamic_cast<XSprite*>(m_pPressedImage)) {
        sprite->setAmbients(r, g, b);
    } else if (XScale9Sprite* nine = dynamic_cast<XScale9Sprite*>(m_pPressedImage)) {
        nine->setAmbients(r, g, b);
    }
}

// --- cloning -------------------------------------------------------------------------------------

UIWidget* UIButton::createCloneInstance() { return UIButton::create(); }

void UIButton::copySpecialProperties(UIWidget* model) {
    UIButton* source = dynamic_cast<UIButton*>(model);
    if (!source) return;
    // Nine-slice mode is matched first so the pictures load into images of the right kind. Size
    // and insets follow.
    setScale9Enable(source->m_bScale9Enable);
    applyImagesOf(source);
    setScale9Size(source->m_scale9Size);
    setCapInsets(source->m_capInsets);
    setTouchEnable(source->isTouchEnable());
    // The clone pulses only after its own selectEffect.
    m_bPressEffectOn = source->m_bPressEffectOn;
}

NS_CC_EXT_END
