/*
 * Keeps the slider's percent (m_nBarPercent) and the ball's x on the bar in step, in both
 * directions. setSlidBallPercent turns a percent into a ball position. A touch goes through
 * followFinger, which places the ball, keeps it on the bar, reads the percent back from it, fires
 * the changed event and refills the progress bar. The bar setters change m_fBarLength and then
 * place the ball again at the stored percent. The bar and the optional progress bar are nodes
 * under the render node. The ball is a child widget.
 */
#include "widgets/UISlider.h"

#include <algorithm>

#include "CCScale9Sprite.h"
#include "CCSprite.h"
#include "widgets/UIButton.h"
#include "widgets/UIWidgetTextures.h"

NS_CC_EXT_BEGIN

UISlider::UISlider() { m_WidgetName = WIDGET_SLIDER; }

UISlider::~UISlider() {
    removePercentChangedScriptHandler();
    // These two nodes are retained by this class, so they are released here. The ball is a child
    // widget and is not released here.
    CC_SAFE_RELEASE(m_pBarNode);
    CC_SAFE_RELEASE(m_pProgressBarNode);
}

UISlider* UISlider::create() {
    UISlider* widget = new UISlider();
    // A failed init deletes the half-built object and returns null instead of handing it out.
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

bool UISlider::init() {
    if (!UIWidget::init()) return false;
    m_pSlidBall = UIButton::create();
    if (!m_pSlidBall) return false;
    m_pSlidBall->setPressState(WidgetStateNormal);
    addChild(m_pSlidBall);
    return true;
}

void UISlider::initNodes() {
    UIWidget::initNodes();
    replaceBar(CCSprite::create());
}

// The nine-slice toggle and initNodes both swap the bar through this one path, so the bar is
// always replaced under the render node the same way.
void UISlider::replaceBar(CCNode* bar) { uiReplaceNode(m_pRender, m_pBarNode, bar); }

void UISlider::setBarTextureScale9Enable(bool able) {
    if (able == m_bBarScale9Enable) return;
    m_bBarScale9Enable = able;
    // The old bar is dropped along with its texture. After a toggle, the texture must be set again
    // with the setter that matches the new mode. The cast gives both branches of the ternary one
    // type.
    replaceBar(able ? static_cast<CCNode*>(CCScale9Sprite::create()) : CCSprite::create());
}

void UISlider::setBarTexture(const char* fileName, TextureResType texType) {
    if (m_bBarScale9Enable) return;
    m_eBarTexType = texType;
    uiLoadTexture(m_pBarNode, fileName, texType, "UISlider");
    uiCopyColorAndOpacity(this, m_pBarNode);
    // Without nine-slice, the image decides the bar length, so the ball is placed again for the
    // new length.
    m_fBarLength = m_pBarNode->getContentSize().width;
    setSlidBallPercent(m_nBarPercent);
}

void UISlider::setBarTextureScale9(const char* fileName, float x, float y, float width, float height,
                                   TextureResType texType) {
    CC_UNUSED_PARAM(x);
    CC_UNUSED_PARAM(y);
    CC_UNUSED_PARAM(width);
    CC_UNUSED_PARAM(height);
    if (!m_bBarScale9Enable) return;
    m_eBarTexType = texType;
    uiLoadTexture(m_pBarNode, fileName, texType, "UISlider");
    uiCopyColorAndOpacity(this, m_pBarNode);
    // The nine-slice bar keeps m_fBarLength, which stays 0 until setBarLength is called.
    m_pBarNode->setContentSize(CCSize(m_fBarLength, m_pBarNode->getContentSize().height));
    setSlidBallPercent(m_nBarPercent);
}

void UISlider::setBarLength(float length) {
    if (!m_bBarScale9Enable) return;
    m_fBarLength = length;
    m_pBarNode->setContentSize(CCSize(length, m_pBarNode->getContentSize().height));
    setSlidBallPercent(m_nBarPercent);
}

void UISlider::setSlidBallTextures(const char* normal, const char* pressed, const char* disabled,
                                   TextureResType texType) {
    m_pSlidBall->setTextures(normal, pressed, disabled, texType);
}

void UISlider::setSlidBallNormalTexture(const char* normal, TextureResType texType) {
    m_pSlidBall->setNormalTexture(normal, texType);
}

void UISlider::setSlidBallPressedTexture(const char* pressed, TextureResType texType) {
    m_pSlidBall->setPressedTexture(pressed, texType);
}

void UISlider::setSlidBallDisabledTexture(const char* disabled, TextureResType texType) {
    m_pSlidBall->setDisabledTexture(disabled, texType);
}

void UISlider::setSlidBallPercent(int percent) {
    m_nBarPercent = percent;
    // The ball is centred on the bar origin. For example, length 200 and percent 25 give x = 50 -
    // 100 = -50, and percent 100 gives +100.
    m_pSlidBall->setPosition(CCPoint(m_fBarLength * ((float)percent / 100.f) - m_fBarLength / 2.f, 0.f));
}

// --- progress bar -------------------------------------------------------------------------------------

void UISlider::setShowProgressBar(bool show) {
    if (show == m_bShowProgressBar) return;
    m_bShowProgressBar = show;
    if (show) {
        m_pProgressBarNode = CCScale9Sprite::create();
        m_pProgressBarNode->retain();
        // The progress bar is drawn one z above the bar, and the ball one above the progress bar,
        // so the ball stays on top.
        m_pRender->addChild(m_pProgressBarNode, m_pBarNode->getZOrder() + 1);
        m_pSlidBall->setWidgetZOrder(m_pProgressBarNode->getZOrder() + 1);
    } else {
        m_pRender->removeChild(m_pProgressBarNode, true);
        // Nulling the pointer turns setProgressBarTextureScale9 and setProgressBarScale into
        // no-ops until the bar is shown again.
        CC_SAFE_RELEASE_NULL(m_pProgressBarNode);
    }
}

void UISlider::setProgressBarTextureScale9(const char* fileName, float x, float y, float width, float height,
                                           TextureResType texType) {
    if (!m_pProgressBarNode) return;
    m_eProgressBarTexType = texType;
    const CCRect insets(x, y, width, height);
    uiLoadTexture(m_pProgressBarNode, fileName, texType, "UISlider progress bar", &insets);
    uiCopyColorAndOpacity(this, m_pProgressBarNode);
    m_pProgressBarNode->setContentSize(CCSize(m_fBarLength, m_pProgressBarNode->getContentSize().height));
    // Anchored at its left middle and set half the bar's width left of the bar's position, so a
    // wider progress bar fills rightward from the bar's start.
    m_pProgressBarNode->setAnchorPoint(CCPoint(0.f, 0.5f));
    m_pProgressBarNode->setPosition(
        CCPoint(m_pBarNode->getPositionX() - m_pBarNode->getContentSize().width / 2.f, m_pBarNode->getPositionY()));
    setProgressBarScale();
}

void UISlider::setProgressBarScale() {
    if (!m_pProgressBarNode) return;
    // The width is length × percent / 100. For example, 200 at 40 percent gives 80.
    m_pProgressBarNode->setContentSize(CCSize(m_fBarLength * (float)m_nBarPercent / 100.f,
                                              m_pProgressBarNode->getContentSize().height));
}

CCNode* UISlider::getProgressBar() { return m_pProgressBarNode; }

// --- events -----------------------------------------------------------------------------------------

void UISlider::addPercentChangedEvent(CCObject* target, SEL_PushEvent selector) {
    m_percentListener.set(target, selector);
}

void UISlider::addPercentChangedScriptHandler(int handler) { replaceScriptHandler(m_nPercentChangedHandler, handler); }

void UISlider::removePercentChangedScriptHandler() { releaseScriptHandler(m_nPercentChangedHandler); }

void UISlider::percentChangedEvent() {
    // The listener runs before the script handler.
    fire(m_percentListener);
    executeScriptHandler(m_nPercentChangedHandler);
}

// --- touch ------------------------------------------------------------------------------------------

int UISlider::percentFromBall() {
    // Written as !(> 0) so that a length of 0, a negative length or a NaN all give 0 instead of
    // dividing.
    if (!(m_fBarLength > 0.f)) return 0;
    // The cast truncates toward zero. A ball at x = -50.2 on a bar of length 200 gives 24.9, which
    // becomes 24.
    return (int)((m_pSlidBall->getPosition().x + m_fBarLength / 2.f) / m_fBarLength * 100.f);
}

void UISlider::checkSlidBoundary() {
    const float half = m_fBarLength / 2.f;
    const CCPoint p = m_pSlidBall->getPosition();
    // Clamps x into [-half, half]. On a bar of length 200, x = 130 becomes 100, which
    // percentFromBall reads as 100.
    m_pSlidBall->setPosition(CCPoint(std::min(half, std::max(-half, p.x)), p.y));
}

// A press can land on the part of the ball that overhangs an end of the
// bar: it is kept on the bar as a move is, so the percent stays in 0-100.
void UISlider::followFinger(const CCPoint& touchPoint) {
    // The world point is moved into the render node's space, where the bar is centred. y is forced
    // to 0 so the ball stays on the bar's line.
    const CCPoint local = m_pRender->convertToNodeSpace(touchPoint);
    m_pSlidBall->setPosition(CCPoint(local.x, 0.f));
    checkSlidBoundary();
    m_nBarPercent = percentFromBall();
    percentChangedEvent();
    if (m_bShowProgressBar) setProgressBarScale();
}

void UISlider::onTouchBegan(const CCPoint& touchPoint) {
    UIWidget::onTouchBegan(touchPoint);
    // The pressed look is set before the ball follows the finger.
    m_pSlidBall->setPressState(WidgetStateSelected);
    followFinger(touchPoint);
}

void UISlider::onTouchMoved(const CCPoint& touchPoint) {
    m_touchMovePos = touchPoint;
    followFinger(touchPoint);
}

void UISlider::onTouchEnded(const CCPoint& touchPoint) {
    UIWidget::onTouchEnded(touchPoint);
    m_pSlidBall->setPressState(WidgetStateNormal);
}

void UISlider::onTouchCancelled(const CCPoint& touchPoint) {
    UIWidget::onTouchCancelled(touchPoint);
    m_pSlidBall->setPressState(WidgetStateNormal);
}

bool UISlider::pointAtSelfBody(const CCPoint& pt) {
    if (!getAbsoluteVisible()) return false;
    // Either the bar or the ball's own valid node counts as a hit, so a press on the overhanging
    // part of the ball is accepted.
    if (hitTest(m_pBarNode, pt)) return true;
    return hitTest(m_pSlidBall->getValidNode(), pt);
}

CCNode* UISlider::getValidNode() { return m_pBarNode; }

NS_CC_EXT_END
