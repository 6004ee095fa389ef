/*
 * Builds the text widget on one rich-text label: uiAddTextRichLabel makes it as a retained child
 * of the render node, and uiApplyTextFont gives it the "<name>_<size>" font, again on each size
 * change. Text, colour, anchor and press scale go straight to that label. The widget itself keeps
 * only its font settings and the rolling-number state. runNumber switches the widget update on,
 * update moves the value each frame and shows it through setText, and the run ends on the target
 * with the update switched off.
 */
#include "widgets/UILabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ccClamp.h"
#include "ccUTF8.h"
#include "glyphs/FontFactory.h"

NS_CC_EXT_BEGIN

const char* const kUITextFontName = "font/main.ttf";

namespace {
const uint32_t kStrokeColor = 0xFF072134;
const float kStrokeSize = 2.f;
const short kTextSpacing = -3;
const int kFontKeySize = 64;
}  // namespace

dfont::FontCatalog* uiApplyTextFont(CCHTMLLabel* label, const std::string& fontName, int fontSize, uint32_t color,
                                    std::string* key) {
    // At most 63 characters of the key survive; with the default name and size 20 the key is
    // "font/main.ttf_20".
    char buffer[kFontKeySize];
    snprintf(buffer, sizeof buffer, "%s_%d", fontName.c_str(), fontSize);
    *key = buffer;
    dfont::FontCatalog* font = dfont::FontFactory::instance()->create_font(
        buffer, fontName.c_str(), color, fontSize, dfont::FontStyleStrokeFill, kStrokeSize, kStrokeColor, 0,
        dfont::dfont_default_ppi);
    // The label refers to the alias text: it is the widget's own key.
    label->setDefaultFontAlias(key->c_str());
    return font;
}

CCHTMLLabel* uiAddTextRichLabel(CCNode* parent) {
    CCHTMLLabel* label = CCHTMLLabel::create();
    if (!label) return nullptr;
    // This reference is the caller's own and is released in the label's destructor; the parent
    // holds its own reference while the label is its child.
    label->retain();
    label->setDefaultSpacing(kTextSpacing);
    parent->addChild(label);
    return label;
}

UILabel::UILabel() : m_strFontName(kUITextFontName) { m_WidgetName = WIDGET_LABEL; }

UILabel::~UILabel() { CC_SAFE_RELEASE(m_pRichLabel); }

UILabel* UILabel::create() {
    UILabel* widget = new UILabel();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

bool UILabel::init() {
    if (!UIWidget::init()) return false;
    setPressState(WidgetStateNormal);
    return true;
}

void UILabel::initNodes() {
    UIWidget::initNodes();
    m_pRichLabel = uiAddTextRichLabel(m_pRender);
    if (!m_pRichLabel) return;
    setFontCatalog();
    // Set only after the rich label exists, because this override also moves the rich label's
    // anchor.
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

void UILabel::setFontCatalog() {
    m_pFontCatalog = uiApplyTextFont(m_pRichLabel, m_strFontName, m_nFontSize, m_nTextColor, &m_strFontKey);
}

void UILabel::setText(const char* text) {
    if (!text) return;
    m_pRichLabel->setString(text);
}

void UILabel::setText(const char* text, int n) {
    CC_UNUSED_PARAM(n);
    setText(text);
}

void UILabel::setTextFromInt(int value) {
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%d", value);
    setText(buffer);
}

const char* UILabel::getStringValue() { return m_pRichLabel->getString(); }

// Counts bytes, not characters: a UTF-8 character of several bytes adds each of its bytes.
int UILabel::getStringLength() { return (int)strlen(getStringValue()); }

void UILabel::setFontSize(int size) {
    m_nFontSize = size;
    setFontCatalog();
}

void UILabel::setFontName(const char* name) { CC_UNUSED_PARAM(name); }

void UILabel::setColor(const ccColor3B& color) {
    // Example: colour (255, 0, 0) gives 0xFF0000FF. It tints the default colour only; the font
    // keeps the fill it was made with.
    m_nTextColor = uiColorImage(color);
    m_pRichLabel->setDefaultColor(m_nTextColor);
}

void UILabel::setGravity(int gravity) {
    m_nGravity = gravity;
    switch (gravity) {
    case LabelGravityCenter: m_pRichLabel->setAnchorPoint(CCPoint(0.5f, 0.5f)); break;
    case LabelGravityLelf: m_pRichLabel->setAnchorPoint(CCPoint(0.f, 0.5f)); break;
    case LabelGravityRight: m_pRichLabel->setAnchorPoint(CCPoint(1.f, 0.5f)); break;
    default: break;
    }
}

void UILabel::setAnchorPoint(const CCPoint& pt) {
    UIWidget::setAnchorPoint(pt);
    m_pRichLabel->setAnchorPoint(pt);
}

void UILabel::adaptSize(float xProportion, float yProportion) {
    // The new size is truncated: 20 with proportions 1.26 and 1.1 gives 25.2, then 25.
    m_nFontSize = ccTruncateToInt((float)m_nFontSize * std::max(xProportion, yProportion));
    setFontCatalog();
}

void UILabel::setPreferredSize(short width, short height) { m_pRichLabel->setPreferredSize(RSize{width, height}); }

void UILabel::setDefaultSpacing(short spacing) { m_pRichLabel->setDefaultSpacing(spacing); }

void UILabel::setTouchScaleChangeAble(bool able) {
    m_bTouchScaleChangeAble = able;
    // The normal scale is the widget's scale at this call, not at press time, while clickScale
    // changes the render node's scale.
    m_fNormalScaleValue = getScale();
}

void UILabel::clickScale(float scale) { m_pRender->setScale(scale); }

void UILabel::onPressStateChangedToNormal() {
    if (m_bTouchScaleChangeAble) clickScale(m_fNormalScaleValue);
}

void UILabel::onPressStateChangedToPressed() {
    if (m_bTouchScaleChangeAble) clickScale(m_fNormalScaleValue + m_fOnSelectedScaleOffset);
}

// --- rolling number ------------------------------------------------------------------------------

void UILabel::runNumber(float from, float to, float seconds, const char* suffix) {
    setUpdateEnable(true);
    m_bRolling = true;
    m_fRollingCurrent = from;
    m_fRollingTarget = to;
    m_fRollingRemaining = seconds;
    memset(m_szRollingSuffix, 0, sizeof m_szRollingSuffix);
    if (suffix) {
        // Cut to 31 bytes at a character boundary, so the zero in the last byte still fits.
        const size_t n = cc_utf8_cut_bytes(suffix, strlen(suffix), kRollingTextSize - 1);
        memcpy(m_szRollingSuffix, suffix, n);
    }
}

// The label's step is the rolling number only: its script update handler
// never runs.
void UILabel::update(float dt) {
    if (!m_bRolling) return;
    // A remaining time that is not positive (or not a number) ends the run
    // at once: it is never divided by.
    if (!(m_fRollingRemaining - dt > 0.f) || !(m_fRollingRemaining > 0.f)) {
        m_bRolling = false;
        m_fRollingCurrent = m_fRollingTarget;
        m_fRollingRemaining = 0.f;
        showRollingNumber(m_fRollingTarget);
        setUpdateEnable(false);
        return;
    }
    // Moves by the share dt / remaining of the distance left, which keeps the pace linear. From 0
    // to 100 over 1 second with dt 0.25 it shows 25, then 50, then 75; on the fourth step 0.25 -
    // 0.25 is not positive, so the target 100 is shown.
    m_fRollingCurrent += dt * (m_fRollingTarget - m_fRollingCurrent) / m_fRollingRemaining;
    m_fRollingRemaining -= dt;
    showRollingNumber(m_fRollingCurrent);
}

// "%d%s" in 32 bytes: the number counts toward the 31, and a suffix that
// no longer fits is cut between characters.
void UILabel::showRollingNumber(float value) {
    char number[16];
    // 16 bytes hold any int; the value is truncated to an integer before it is shown.
    snprintf(number, sizeof number, "%d", ccTruncateToInt(value));
    std::string text = std::string(number) + m_szRollingSuffix;
    text.resize(cc_utf8_cut_bytes(text.data(), text.size(), kRollingTextSize - 1));
    setText(text.c_str());
}

// --- clone -----------------------------------------------------------------------------------------

CCNode* UILabel::getValidNode() { return m_pRichLabel; }

UIWidget* UILabel::createCloneInstance() { return UILabel::create(); }

void UILabel::copySpecialProperties(UIWidget* model) {
    // A model of another type copies nothing. Only the size, the text and the press-scale flag are
    // copied, and the flag's normal scale is read from this clone's own current scale.
    UILabel* label = dynamic_cast<UILabel*>(model);
    if (!label) return;
    setFontSize(label->m_nFontSize);
    setText(label->getStringValue());
    setTouchScaleChangeAble(label->m_bTouchScaleChangeAble);
}

NS_CC_EXT_END
