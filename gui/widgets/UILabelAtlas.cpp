/*
 * Wraps two engine labels as widgets. Each widget's initNodes makes its drawing node, retains it
 * for the widget's life and adds it under the render node, and the setters pass straight to that
 * node. UILabelAtlas also stores every argument of setProperty so that a clone can replay the
 * call.
 */
#include "widgets/UILabelAtlas.h"

#include <algorithm>

NS_CC_EXT_BEGIN

// --- UICCLabelAtlas ---------------------------------------------------------------------------

UICCLabelAtlas* UICCLabelAtlas::create() {
    UICCLabelAtlas* label = new UICCLabelAtlas();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    // Autoreleased here; the widget's initNodes takes the lasting reference.
    label->autorelease();
    return label;
}

void UICCLabelAtlas::setProperty(const char* string, const char* charMapFile, unsigned int itemWidth,
                                 unsigned int itemHeight, const char* startCharMap) {
    // Only the map's first byte is used, read as unsigned so bytes above 127 stay positive. A null
    // map gives 0, and null strings become empty.
    const unsigned int first = startCharMap ? (unsigned char)startCharMap[0] : 0;
    initWithString(string ? string : "", charMapFile ? charMapFile : "", itemWidth, itemHeight, first);
}

void UICCLabelAtlas::draw() {
    // Without a texture atlas nothing is drawn, and the base draw is not reached.
    if (!getTextureAtlas()) return;
    CCLabelAtlas::draw();
}

// --- UILabelAtlas ------------------------------------------------------------------------------

UILabelAtlas::UILabelAtlas() { m_WidgetName = WIDGET_LABELATLAS; }

UILabelAtlas::~UILabelAtlas() { CC_SAFE_RELEASE(m_pRenderLaberAtlas); }

UILabelAtlas* UILabelAtlas::create() {
    UILabelAtlas* widget = new UILabelAtlas();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

void UILabelAtlas::initNodes() {
    UIWidget::initNodes();
    m_pRenderLaberAtlas = UICCLabelAtlas::create();
    // The retain is released in the destructor. A failed create leaves the pointer null and adds
    // nothing.
    CC_SAFE_RETAIN(m_pRenderLaberAtlas);
    if (m_pRenderLaberAtlas) m_pRender->addChild(m_pRenderLaberAtlas);
}

void UILabelAtlas::setProperty(const char* stringValue, const char* charMapFile, int itemWidth, int itemHeight,
                               const char* startCharMap, bool useSpriteFrame) {
    // The raw values, negative sizes included, are kept for copySpecialProperties.
    m_strStringValue = stringValue ? stringValue : "";
    m_strCharMapFile = charMapFile ? charMapFile : "";
    m_nItemWidth = itemWidth;
    m_nItemHeight = itemHeight;
    m_strStartCharMap = startCharMap ? startCharMap : "";
    m_bUseSpriteFrame = useSpriteFrame;
    // Negative tile sizes from a layout are no sizes.
    m_pRenderLaberAtlas->setProperty(stringValue, charMapFile, (unsigned int)std::max(0, itemWidth),
                                     (unsigned int)std::max(0, itemHeight), startCharMap);
}

void UILabelAtlas::setStringValue(const char* value) { m_pRenderLaberAtlas->setString(value); }

const char* UILabelAtlas::getStringValue() { return m_pRenderLaberAtlas->getString(); }

void UILabelAtlas::setAnchorPoint(const CCPoint& pt) {
    UIWidget::setAnchorPoint(pt);
    // Example: a widget anchor of (0.5, 0.5) puts the char map's anchor at (0.5, 0.25).
    m_pRenderLaberAtlas->setAnchorPoint(CCPoint(pt.x, pt.y - 0.25f));
}

CCNode* UILabelAtlas::getValidNode() { return m_pRenderLaberAtlas; }

UIWidget* UILabelAtlas::createCloneInstance() { return UILabelAtlas::create(); }

void UILabelAtlas::copySpecialProperties(UIWidget* model) {
    UILabelAtlas* atlas = dynamic_cast<UILabelAtlas*>(model);
    if (!atlas) return;
    // Replays setProperty with the stored values. The text is the one last given to setProperty,
    // since setStringValue does not change the stored copy.
    setProperty(atlas->m_strStringValue.c_str(), atlas->m_strCharMapFile.c_str(), atlas->m_nItemWidth,
                atlas->m_nItemHeight, atlas->m_strStartCharMap.c_str(), atlas->m_bUseSpriteFrame);
}

// --- UILabelBMFont -----------------------------------------------------------------------------

UILabelBMFont::UILabelBMFont() { m_WidgetName = WIDGET_LABELBMFONT; }

UILabelBMFont::~UILabelBMFont() { CC_SAFE_RELEASE(m_pBMFontRender); }

UILabelBMFont* UILabelBMFont::create() {
    UILabelBMFont* widget = new UILabelBMFont();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

void UILabelBMFont::initNodes() {
    UIWidget::initNodes();
    m_pBMFontRender = CCLabelBMFont::create();
    CC_SAFE_RETAIN(m_pBMFontRender);
    if (m_pBMFontRender) m_pRender->addChild(m_pBMFontRender);
}

void UILabelBMFont::setFntFile(const char* fileName) {
    // Reloads the node with the font file and empty text, automatic width, left alignment and a
    // zero image offset, so any text shown before is cleared.
    m_pBMFontRender->initWithString("", fileName, kCCLabelAutomaticWidth, kCCTextAlignmentLeft, CCPointZero);
}

void UILabelBMFont::setText(const char* text) {
    if (!text) return;
    m_pBMFontRender->setString(text);
}

const char* UILabelBMFont::getStringValue() { return m_pBMFontRender->getString(); }

void UILabelBMFont::setAnchorPoint(const CCPoint& pt) {
    UIWidget::setAnchorPoint(pt);
    m_pBMFontRender->setAnchorPoint(pt);
}

CCNode* UILabelBMFont::getValidNode() { return m_pBMFontRender; }

NS_CC_EXT_END
