/*
 * Wraps one rich-text label, a child of the render node, and sends every styling change back
 * through setFontCatalog. That call applies the stored font name, the truncated size and the
 * colour, and records the resulting key. Setters update the stored value first, then call
 * setFontCatalog, so the label always reflects the latest size and colour. Cloning copies the
 * size, text, wrapping size and alignment from a model area.
 */
#include "widgets/UITextArea.h"

#include <algorithm>
#include <cstring>

#include "ccClamp.h"

NS_CC_EXT_BEGIN

UITextArea::UITextArea() : m_strFontName(kUITextFontName) { m_WidgetName = WIDGET_TEXTAREA; }

UITextArea::~UITextArea() { CC_SAFE_RELEASE(m_pRichLabel); }

UITextArea* UITextArea::create() {
    UITextArea* widget = new UITextArea();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

void UITextArea::initNodes() {
    UIWidget::initNodes();
    m_pRichLabel = uiAddTextRichLabel(m_pRender);
    // The font is applied only when the label could be made. The other members use m_pRichLabel
    // without a null check.
    if (m_pRichLabel) setFontCatalog();
}

void UITextArea::setFontCatalog() {
    // The stored float size is truncated to an int here, so 18.6 gives an 18 font.
    uiApplyTextFont(m_pRichLabel, m_strFontName, ccTruncateToInt(m_fFontSize), m_nTextColor, &m_strFontKey);
}

void UITextArea::setText(const char* text) {
    if (!text) return;
    m_pRichLabel->setString(text);
    setFontCatalog();
}

const char* UITextArea::getStringValue() { return m_pRichLabel->getString(); }

// Counts the bytes of the label's string up to its terminator.
int UITextArea::getStringLength() { return (int)strlen(getStringValue()); }

void UITextArea::setTextAreaSize(const CCSize& size) {
    // Sizes come from layouts and scripts: saturated to the int range first.
    m_pRichLabel->setPreferredSize(RSize{(short)ccTruncateToInt(size.width), (short)ccTruncateToInt(size.height)});
}

// The engine's left, centre, right (0, 1, 2) in the rich text's terms.
void UITextArea::setTextHorizontalAlignment(int alignment) {
    static const EAlignment kMap[] = {e_align_left, e_align_center, e_align_right};
    m_pRichLabel->setHorizontalAlignment(alignment >= 0 && alignment <= 2 ? kMap[alignment] : e_align_left);
    setFontCatalog();
}

// The engine's top, centre, bottom (0, 1, 2) in the rich text's terms.
void UITextArea::setTextVerticalAlignment(int alignment) {
    static const EAlignment kMap[] = {e_align_top, e_align_middle, e_align_bottom};
    m_pRichLabel->setVerticalAlignment(alignment >= 0 && alignment <= 2 ? kMap[alignment] : e_align_top);
    setFontCatalog();
}

void UITextArea::setTextColor(int r, int g, int b) {
    // The colour is also pushed as the label's default colour, so it reaches text drawn with a
    // font made earlier under the same key.
    m_nTextColor = uiColorImage(ccc3((GLubyte)r, (GLubyte)g, (GLubyte)b));
    m_pRichLabel->setDefaultColor(m_nTextColor);
    setFontCatalog();
}

void UITextArea::setFontSize(int size) {
    m_fFontSize = (float)size;
    setFontCatalog();
}

void UITextArea::adaptSize(float xProportion, float yProportion) {
    // Scales by the larger of the two proportions. For example, 18 with (1.5, 0.8) becomes 27,
    // which setFontCatalog then truncates to a 27 font.
    m_fFontSize *= std::max(xProportion, yProportion);
    setFontCatalog();
}

void UITextArea::setAnchorPoint(const CCPoint& pt) {
    UIWidget::setAnchorPoint(pt);
    // The rich label is given the same anchor, so its text lines up with the widget's anchor.
    m_pRichLabel->setAnchorPoint(pt);
}

CCNode* UITextArea::getValidNode() { return m_pRichLabel; }

UIWidget* UITextArea::createCloneInstance() { return UITextArea::create(); }

void UITextArea::copySpecialProperties(UIWidget* model) {
    UITextArea* area = dynamic_cast<UITextArea*>(model);
    if (!area) return;
    // Set before the text, so the copied text is applied under the model's truncated size.
    setFontSize(ccTruncateToInt(area->m_fFontSize));
    setText(area->getStringValue());
    m_pRichLabel->setPreferredSize(area->m_pRichLabel->getPreferredSize());
    // The model's rich alignment value goes through the engine-value
    // setters for both directions, as layouts have always been cloned.
    const int alignment = area->m_pRichLabel->getDefaultAlignment();
    if (alignment >= 0 && alignment <= 2) {
        setTextHorizontalAlignment(alignment);
        setTextVerticalAlignment(alignment);
    }
}

NS_CC_EXT_END
