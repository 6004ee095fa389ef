/*
 * Gives a container widget an optional background image, either a sprite or a nine-slice sprite
 * drawn behind the children, plus background colours held on the clipping layer. Setting the file,
 * the texture type or the nine-slice switch rebuilds the image. Size, colour and opacity changes
 * reach the existing image. Cloning copies the size, the clipping, the image settings and the
 * layer colours.
 */
#include "widgets/UIPanel.h"

#include "CCLog.h"
#include "CCSprite.h"

NS_CC_EXT_BEGIN

namespace {
// Below zero, so the image sorts behind children added at the default order.
const int kBackGroundImageZOrder = -1;
}

UIPanel::UIPanel() { m_WidgetName = WIDGET_PANEL; }

UIPanel::~UIPanel() { CC_SAFE_RELEASE(m_pBackGroundImage); }

UIPanel* UIPanel::create() {
    UIPanel* widget = new UIPanel();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

void UIPanel::initNodes() { UIContainerWidget::initNodes(); }

void UIPanel::setBackGroundImage(const char* fileName, TextureResType texType) {
    // A null or empty name leaves the current image and its settings unchanged.
    if (!fileName || !*fileName) return;
    m_strBackGroundImageFileName = fileName;
    m_eBGImageTexType = texType;
    loadBackGroundImage();
}

void UIPanel::loadBackGroundImage() {
    // The old image is detached and released first, so a failed load leaves the panel with no
    // image and a null pointer.
    removeBackGroundImage();
    if (m_strBackGroundImageFileName.empty()) return;
    const char* name = m_strBackGroundImageFileName.c_str();
    const bool frame = m_eBGImageTexType == UI_TEX_TYPE_PLIST;
    // The nine-slice image takes the stored cap insets and is stretched to the panel's current
    // width and height.
    if (m_bBackGroundScale9Enable) {
        CCScale9Sprite* image = frame ? CCScale9Sprite::createWithSpriteFrameName(name) : CCScale9Sprite::create(name);
        if (image) {
            image->setCapInsets(m_backGroundImageCapInsets);
            image->setPreferredSize(CCSize(m_fWidth, m_fHeight));
        }
        m_pBackGroundImage = image;
    } else {
        m_pBackGroundImage = frame ? CCSprite::createWithSpriteFrameName(name) : CCSprite::create(name);
    }
    if (!m_pBackGroundImage) {
        CCLOG("UIPanel: background image %s not found (%s)", name, frame ? "sprite frame" : "image file");
        return;
    }
    // The create functions hand back an autoreleased node; this retain is the panel's own
    // reference, dropped in removeBackGroundImage or the destructor.
    m_pBackGroundImage->retain();
    // Only an image that supports colour and opacity takes the panel's current tint, so a rebuilt
    // image keeps the panel's look.
    if (CCRGBAProtocol* image = dynamic_cast<CCRGBAProtocol*>(m_pBackGroundImage)) {
        image->setColor(getColor());
        image->setOpacity(static_cast<GLubyte>(getOpacity()));
    }
    m_pRender->addChild(m_pBackGroundImage, kBackGroundImageZOrder);
    centreBackGroundImage();
}

void UIPanel::centreBackGroundImage() {
    if (m_pBackGroundImage) m_pBackGroundImage->setPosition(CCPoint(m_fWidth / 2.f, m_fHeight / 2.f));
}

void UIPanel::removeBackGroundImage() {
    if (!m_pBackGroundImage) return;
    m_pRender->removeChild(m_pBackGroundImage, true);
    CC_SAFE_RELEASE_NULL(m_pBackGroundImage);
}

void UIPanel::setBackGroundImageScale9Enable(bool able) {
    if (able == m_bBackGroundScale9Enable) return;
    m_bBackGroundScale9Enable = able;
    loadBackGroundImage();
}

void UIPanel::setBackGroundImageCapInsets(const CCRect& capInsets) {
    m_backGroundImageCapInsets = capInsets;
    if (m_bBackGroundScale9Enable && m_pBackGroundImage) {
        // With nine-slice on, any loaded image was built as a CCScale9Sprite, because switching
        // the mode rebuilds the image.
        static_cast<CCScale9Sprite*>(m_pBackGroundImage)->setCapInsets(capInsets);
    }
}

void UIPanel::setSize(const CCSize& size) {
    UIContainerWidget::setSize(size);
    if (m_bBackGroundScale9Enable && m_pBackGroundImage) {
        static_cast<CCScale9Sprite*>(m_pBackGroundImage)->setPreferredSize(size);
    }
    // The image is re-centred on every resize; for example, a 200 x 100 panel puts it at (100,
    // 50).
    centreBackGroundImage();
}

void UIPanel::setColor(const ccColor3B& color) {
    UIContainerWidget::setColor(color);
    if (CCRGBAProtocol* image = dynamic_cast<CCRGBAProtocol*>(m_pBackGroundImage)) image->setColor(color);
}

void UIPanel::setOpacity(int opacity) {
    UIContainerWidget::setOpacity(opacity);
    if (CCRGBAProtocol* image = dynamic_cast<CCRGBAProtocol*>(m_pBackGroundImage)) {
        image->setOpacity(static_cast<GLubyte>(opacity));
    }
}

void UIPanel::setBackGroundColorType(PanelColorType type) { getClippingLayer()->setColorType(type); }

void UIPanel::setBackGroundColor(const ccColor3B& color) { getClippingLayer()->setBGColor(color); }

void UIPanel::setBackGroundColor(const ccColor3B& startColor, const ccColor3B& endColor) {
    getClippingLayer()->setBGStartColor(startColor);
    getClippingLayer()->setBGEndColor(endColor);
}

void UIPanel::setBackGroundColorOpacity(int opacity) { getClippingLayer()->setBGColorOpacity(opacity); }

void UIPanel::setBackGroundColorVector(const CCPoint& vector) { getClippingLayer()->setBGVector(vector); }

// --- clone -----------------------------------------------------------------------------------------

UIWidget* UIPanel::createCloneInstance() { return UIPanel::create(); }

void UIPanel::copyClonedWidgetChildren(UIWidget* model) { UIContainerWidget::copyClonedWidgetChildren(model); }

// Does nothing when the model is not a panel.
void UIPanel::copySpecialProperties(UIWidget* model) {
    UIPanel* panel = dynamic_cast<UIPanel*>(model);
    if (!panel) return;
    setSize(CCSize(panel->getWidth(), panel->getHeight()));
    setClippingEnable(panel->isClippingEnable());
    // The cap insets and the nine-slice switch are set directly before setBackGroundImage, so one
    // load uses both; setBackGroundImageScale9Enable would load the image an extra time. An empty
    // file name on the model keeps this panel's current image.
    m_backGroundImageCapInsets = panel->m_backGroundImageCapInsets;
    m_bBackGroundScale9Enable = panel->m_bBackGroundScale9Enable;
    setBackGroundImage(panel->m_strBackGroundImageFileName.c_str(), panel->m_eBGImageTexType);
    UIClippingLayer* theirs = panel->getClippingLayer();
    UIClippingLayer* mine = getClippingLayer();
    // Every background colour value is copied, whichever colour type is active.
    mine->setBGColor(theirs->getBGColor());
    mine->setBGStartColor(theirs->getBGStartColor());
    mine->setBGEndColor(theirs->getBGEndColor());
    mine->setBGVector(theirs->getBGVector());
    mine->setBGColorOpacity(theirs->getBGColorOpacity());
    mine->setColorType(theirs->getColorType());
}

NS_CC_EXT_END
