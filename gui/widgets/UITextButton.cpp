// The text button (declared in UIButton.h).
#include <algorithm>
#include <cstdio>

#include "glyphs/FontFactory.h"
#include "richtext/CCHTMLLabel.h"
#include "widgets/CCJeally.h"
#include "widgets/UIButton.h"

NS_CC_EXT_BEGIN

namespace {
// Outline colour and width given to every font this button creates.
const uint32_t kStrokeColour = 0xFF072134;
const float kStrokeSize = 2.f;
const int kLabelZOrder = 0;

// Clamps a component into 0-255. For example, 300 gives 255 and -5 gives 0.
uint32_t colourByte(int v) { return (uint32_t)std::min(255, std::max(0, v)); }
}  // namespace

UITextButton::UITextButton() { m_WidgetName = WIDGET_TEXTBUTTON; }

UITextButton::~UITextButton() { CC_SAFE_RELEASE(m_pLabel); }

UITextButton* UITextButton::create() {
    UITextButton* button = new UITextButton();
    if (button->init()) return button;
    delete button;
    return nullptr;
}

void UITextButton::initNodes() {
    // The render node is a CCJeally, so onPushEffect can start its wobble. The images are built on
    // it.
    m_pRender = CCJeally::create();
    createImages();
}

bool UITextButton::init() {
    if (!UIButton::init()) return false;
    m_pLabel = CCHTMLLabel::create();
    if (!m_pLabel) return false;
    // The label is retained here and released in the destructor, as well as being added to the
    // render node.
    m_pLabel->retain();
    m_pLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
    setFontCatalog();
    m_pRender->addChild(m_pLabel, kLabelZOrder);
    return true;
}

void UITextButton::setFontCatalog() {
    char key[64];
    // The key is "<font file>_<size>". snprintf cuts it to 63 characters, so two long file names
    // could share a key.
    snprintf(key, sizeof(key), "%s_%d", m_strFontFile.c_str(), m_nFontSize);
    m_strFontKey = key;
    m_pFont = dfont::FontFactory::instance()->create_font(key, m_strFontFile.c_str(), m_uTextColor, m_nFontSize,
                                                          dfont::FontStyleStrokeFill, kStrokeSize, kStrokeColour, 0,
                                                          dfont::dfont_default_ppi);
    // Guarded because this can run before init has created the label.
    if (m_pLabel) m_pLabel->setDefaultFontAlias(key);
}

void UITextButton::setText(const char* text) {
    if (text) m_pLabel->setString(text);
}

void UITextButton::setTextColor(int r, int g, int b) {
    // Packed as opaque 0xAARRGGBB. For example, (255, 128, 0) gives 0xFFFF8000, and out-of-range
    // inputs are clamped first.
    m_uTextColor = 0xFF000000u | colourByte(r) << 16 | colourByte(g) << 8 | colourByte(b);
    m_pLabel->setDefaultColor(m_uTextColor);
}

void UITextButton::setFontSize(int size) {
    m_nFontSize = size;
    setFontCatalog();
}

void UITextButton::setFontName(const char* name) { CC_UNUSED_PARAM(name); }

void UITextButton::setAnchorPoint(const CCPoint& pt) {
    UIButton::setAnchorPoint(pt);
    if (!m_pLabel) return;
    const CCSize& size = m_pNormalImage->getContentSize();
    const CCPoint& anchor = m_pNormalImage->getAnchorPoint();
    // Keeps the label centred on the normal image whatever the anchor is. For example, a 100×40
    // image anchored at (0, 0) puts the label at (50, 20).
    m_pLabel->setPosition(CCPoint(size.width * (0.5f - anchor.x), size.height * (0.5f - anchor.y)));
}

void UITextButton::onPushEffect() {
    if (!m_bWobbleOnPush) return;
    // The dynamic_cast leaves the press effect doing nothing when the render node is not a
    // CCJeally.
    if (CCJeally* jelly = dynamic_cast<CCJeally*>(m_pRender)) jelly->start();
}

UIWidget* UITextButton::createCloneInstance() { return UITextButton::create(); }

void UITextButton::copySpecialProperties(UIWidget* model) {
    UITextButton* source = dynamic_cast<UITextButton*>(model);
    if (!source) return;
    UIButton::copySpecialProperties(source);
    setText(source->m_pLabel->getString());
    // The size is assigned directly and the font is rebuilt once, rather than calling setFontSize.
    m_nFontSize = source->m_nFontSize;
    setFontCatalog();
}

NS_CC_EXT_END
