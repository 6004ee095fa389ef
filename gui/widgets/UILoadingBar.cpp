/*
 * Draws a share of a texture as a loading bar, either by clipping a sprite's texture rect or by
 * resizing a nine-slice sprite. setPercent shows a value at once; runToPercent stores a target and
 * a speed that update advances each frame until the target is reached. setTexture records the full
 * width and height that showPercent and applyDirection depend on, so nothing is drawn until a
 * texture with a positive width is loaded. setFillType swaps the renderer kind and reloads the
 * stored texture into the new one.
 */
#include "widgets/UILoadingBar.h"

#include <algorithm>
#include <cmath>

#include "CCScale9Sprite.h"
#include "CCSprite.h"
#include "widgets/UIWidgetTextures.h"

NS_CC_EXT_BEGIN

namespace {
// Keeps a percent within 0..100, e.g. 130 becomes 100 and -5 becomes 0.
float clampPercent(float p) { return std::min(100.f, std::max(0.f, p)); }
}  // namespace

UILoadingBar::UILoadingBar() { m_WidgetName = WIDGET_LOADINGBAR; }

UILoadingBar::~UILoadingBar() { CC_SAFE_RELEASE(m_pRenderBar); }

UILoadingBar* UILoadingBar::create() {
    UILoadingBar* widget = new UILoadingBar();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    // runToPercent only advances through update, so the bar asks for updates from creation.
    widget->setUpdateEnable(true);
    return widget;
}

void UILoadingBar::initNodes() {
    UIWidget::initNodes();
    CCSprite* bar = CCSprite::create();
    bar->setAnchorPoint(CCPoint(0.f, 0.5f));
    replaceRenderer(bar);
}

void UILoadingBar::replaceRenderer(CCNode* renderer) { uiReplaceNode(m_pRender, m_pRenderBar, renderer); }

void UILoadingBar::setDirection(int direction) {
    if (direction == m_nBarType) return;
    m_nBarType = direction;
    applyDirection();
}

// Only the two known directions move the renderer.
void UILoadingBar::applyDirection() {
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pRenderBar);
    if (m_nBarType == LoadingBarTypeRight) {
        m_pRenderBar->setAnchorPoint(CCPoint(1.f, 0.5f));
        // Anchored at its right edge at half the full width, the bar stays centred when full and
        // shrinks toward the right, e.g. width 200 puts the anchor at x = 100.
        m_pRenderBar->setPosition(CCPoint(m_fTotalWidth / 2.f, 0.f));
        if (sprite) sprite->setFlipX(true);
    } else if (m_nBarType == LoadingBarTypeLeft) {
        m_pRenderBar->setAnchorPoint(CCPoint(0.f, 0.5f));
        m_pRenderBar->setPosition(CCPoint(-m_fTotalWidth / 2.f, 0.f));
        if (sprite) sprite->setFlipX(false);
    }
}

void UILoadingBar::setTexture(const char* texture, TextureResType texType) {
    m_eRenderBarTexType = texType;
    // A null name is stored as an empty string, so setFillType and cloning can reload it later.
    m_strTextureFile = texture ? texture : "";
    uiLoadTexture(m_pRenderBar, m_strTextureFile.c_str(), texType, "UILoadingBar");
    uiCopyColorAndOpacity(this, m_pRenderBar);
    const CCSize& size = m_pRenderBar->getContentSize();
    m_fTotalWidth = size.width;
    m_fTotalHeight = size.height;
    applyDirection();
}

void UILoadingBar::setPercent(int percent) {
    // Stops any run, so update does not overwrite the value shown here.
    m_bRunning = false;
    showPercent(clampPercent((float)percent));
}

void UILoadingBar::runToPercent(int percent, float seconds, int n) {
    CC_UNUSED_PARAM(n);
    m_fTargetPercent = clampPercent((float)percent);
    // No time to run in: the target is shown at once, never divided by 0.
    if (!(seconds > 0.f)) {
        m_bRunning = false;
        showPercent(m_fTargetPercent);
        return;
    }
    // Percent per second, e.g. from 20 to 80 over 2 s gives 30.
    m_fSpeed = (m_fTargetPercent - m_fPercent) / seconds;
    m_bRunning = m_fSpeed != 0.f && std::isfinite(m_fSpeed);
}

void UILoadingBar::update(float dt) {
    UIWidget::update(dt);
    if (!m_bRunning) return;
    float p = m_fPercent + m_fSpeed * dt;
    // Overshooting snaps to the target and ends the run, e.g. at 78 with speed 30 and dt 0.1 the
    // 81 reached is shown as 80.
    if ((m_fSpeed >= 0.f && p > m_fTargetPercent) || (m_fSpeed < 0.f && p < m_fTargetPercent)) {
        p = m_fTargetPercent;
        m_bRunning = false;
    }
    showPercent(p);
}

void UILoadingBar::setFillType(const LbFillType& type) {
    if (type == m_nFillType) return;
    if (type == LoadingBarFillType::FillTypeScale9) {
        if (!dynamic_cast<CCScale9Sprite*>(m_pRenderBar)) {
            CCScale9Sprite* bar = CCScale9Sprite::create();
            bar->setAnchorPoint(CCPoint(0.f, 0.5f));
            replaceRenderer(bar);
            // Reloading into the new renderer also refreshes the full size and the direction.
            setTexture(m_strTextureFile.c_str(), m_eRenderBarTexType);
        }
    } else if (type == LoadingBarFillType::FillTypeClip) {
        if (!dynamic_cast<CCSprite*>(m_pRenderBar)) {
            CCSprite* bar = CCSprite::create();
            bar->setAnchorPoint(CCPoint(0.f, 0.5f));
            replaceRenderer(bar);
            setTexture(m_strTextureFile.c_str(), m_eRenderBarTexType);
        }
    } else {
        return;
    }
    m_nFillType = type;
    // Redraws the current percent through the new renderer.
    showPercent(m_fPercent);
}

void UILoadingBar::setCapInsets(const CCRect& capInsets) {
    // Cap insets apply only to a nine-slice renderer and are ignored otherwise.
    if (CCScale9Sprite* bar = dynamic_cast<CCScale9Sprite*>(m_pRenderBar)) bar->setCapInsets(capInsets);
}

void UILoadingBar::setMinimumPercent(float minimum) { m_fMinimumPercent = minimum; }

// Renderer of the wrong kind for the fill type: the percent is kept, not
// shown.
void UILoadingBar::showPercent(float percent) {
    m_fPercent = percent;
    if (!(m_fTotalWidth > 0.f)) return;
    const float f = percent / 100.f;
    if (m_nFillType == LoadingBarFillType::FillTypeClip) {
        CCSprite* sprite = dynamic_cast<CCSprite*>(m_pRenderBar);
        if (!sprite) return;
        CCPoint origin;
        if (m_eRenderBarTexType == UI_TEX_TYPE_PLIST) {
            const CCPoint& o = sprite->getTextureRect().origin;
            // For atlas frames the clip starts at the frame's origin in the atlas, cut to whole
            // pixels; other textures clip from 0,0.
            origin = CCPoint((float)(int)o.x, (float)(int)o.y);
        }
        // The shown width is the fraction of the full width, e.g. 40% of 200 is 80 pixels.
        sprite->setTextureRect(CCRect(origin.x, origin.y, f * m_fTotalWidth, m_fTotalHeight));
    } else if (m_nFillType == LoadingBarFillType::FillTypeScale9) {
        CCScale9Sprite* nine = dynamic_cast<CCScale9Sprite*>(m_pRenderBar);
        if (!nine) return;
        if (f <= 0.f) {
            nine->setScaleX(0.f);
            return;
        }
        // The minimum is in the same 0..1 units as f, e.g. minimum 0.1 shows 5% as a tenth of the
        // width; scale is reset because a 0 percent left it at 0.
        const float fraction = f < m_fMinimumPercent ? m_fMinimumPercent : std::min(f, 1.f);
        const CCSize original = nine->getOriginalSize();
        nine->setScaleX(1.f);
        nine->setContentSize(CCSize(fraction * original.width, original.height));
    }
}

CCNode* UILoadingBar::getValidNode() { return m_pRenderBar; }

UIWidget* UILoadingBar::createCloneInstance() { return UILoadingBar::create(); }

void UILoadingBar::copySpecialProperties(UIWidget* model) {
    UILoadingBar* bar = dynamic_cast<UILoadingBar*>(model);
    if (!bar) return;
    setTexture(bar->m_strTextureFile.c_str(), bar->m_eRenderBarTexType);
    setDirection(bar->m_nBarType);
    // A clone copies the shown percent but not a run in progress.
    m_bRunning = false;
    showPercent(bar->m_fPercent);
}

NS_CC_EXT_END
