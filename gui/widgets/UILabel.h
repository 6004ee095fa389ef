// The label widget: one rich-text label (markup allowed) drawn in the
// game's outlined font, with a gravity that moves the text's anchor, an
// optional grow-while-pressed look and a rolling number.
//
// Fonts: a label's font is "<font name>_<size>" in the glyph font engine,
// made when the label is created and again on every size change. The
// engine keeps the first font made under a key, so every label of one size
// shares one font, baked with the text colour of the label that made it
// (white, since labels make their font before a colour is set). A label's
// own colour tints its text on top of that. Fonts are never released.
//
// Ownership and threads as for every widget (UIWidget.h).
#pragma once

#include <cstdint>
#include <string>

#include "richtext/CCHTMLLabel.h"
#include "widgets/UIWidget.h"

namespace dfont {
class FontCatalog;
}

NS_CC_EXT_BEGIN

enum LabelGravity {
    LabelGravityNone = -1,
    LabelGravityCenter = 0,
    LabelGravityLelf = 1,
    LabelGravityRight = 2,
};

// The font every text widget uses.
extern const char* const kUITextFontName;

// Makes the text widgets' font "<fontName>_<fontSize>" (the key, at most 63
// characters, is stored in *key): outlined (style 2, stroke 2 pixels of
// 0xFF072134) over the given fill colour (red in the low byte); it becomes
// the label's default font.
dfont::FontCatalog* uiApplyTextFont(CCHTMLLabel* label, const std::string& fontName, int fontSize, uint32_t color,
                                    std::string* key);

// A rich-text label as the text widgets use it (spacing -3), added to the
// parent and retained once for the caller; null when it cannot be made.
CCHTMLLabel* uiAddTextRichLabel(CCNode* parent);

// The colour image (red low, opaque) of an engine colour.
inline uint32_t uiColorImage(const ccColor3B& c) {
    return 0xFF000000u | (uint32_t)c.b << 16 | (uint32_t)c.g << 8 | (uint32_t)c.r;
}

class UILabel : public UIWidget {
public:
    // "%d%s" of the rolling number fits in this many bytes (with the zero).
    static constexpr int kRollingTextSize = 32;

    UILabel();
    ~UILabel() override;
    static UILabel* create();

    bool init() override;
    void initNodes() override;

    // A null text is ignored. The two-argument form ignores n.
    void setText(const char* text);
    void setText(const char* text, int n);
    void setTextFromInt(int value);
    const char* getStringValue();
    int getStringLength();

    void setFontSize(int size);
    int getFontSize() { return m_nFontSize; }
    // The font is always kUITextFontName.
    void setFontName(const char* name);
    // Tints the text; the font is not made again.
    void setColor(const ccColor3B& color) override;
    uint32_t getTextColor() const { return m_nTextColor; }

    // Center, Lelf and Right move the text's anchor to x 0.5, 0 or 1
    // (y 0.5); other values are only stored.
    void setGravity(int gravity);
    int getGravity() const { return m_nGravity; }
    // The widget's and the text's anchor.
    void setAnchorPoint(const CCPoint& pt) override;
    // The font size grows by the larger proportion.
    void adaptSize(float xProportion, float yProportion) override;
    // The text's wrapping size and default spacing.
    void setPreferredSize(short width, short height);
    void setDefaultSpacing(short spacing);

    // While on, pressing grows the label by 0.5 over the scale it had when
    // this was turned on.
    void setTouchScaleChangeAble(bool able);
    bool getTouchScaleChangeAble() { return m_bTouchScaleChangeAble; }
    void clickScale(float scale);
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override {}

    void setFlipX(bool flipX) override { CC_UNUSED_PARAM(flipX); }
    void setFlipY(bool flipY) override { CC_UNUSED_PARAM(flipY); }
    bool isFlipX() override { return false; }
    bool isFlipY() override { return false; }

    // Counts the shown integer linearly from `from` to `to` over `seconds`
    // on the widget update, each step shown as "%d%s" with the suffix (its
    // first 31 bytes, whole characters), ending exactly on `to`.
    void runNumber(float from, float to, float seconds, const char* suffix);
    void update(float dt) override;

    CCNode* getValidNode() override;
    UIWidget* createCloneInstance() override;
    void copySpecialProperties(UIWidget* model) override;

    CCHTMLLabel* getRichLabel() { return m_pRichLabel; }
    dfont::FontCatalog* getFontCatalog() { return m_pFontCatalog; }
    const std::string& getFontKey() const { return m_strFontKey; }

protected:
    void setFontCatalog();
    void showRollingNumber(float value);

    bool m_bTouchScaleChangeAble = false;
    float m_fNormalScaleValue = 1.f;
    int m_nGravity = LabelGravityCenter;
    std::string m_strFontName;
    std::string m_strFontKey;
    int m_nFontSize = 20;
    float m_fOnSelectedScaleOffset = 0.5f;
    CCHTMLLabel* m_pRichLabel = nullptr;   // child of the render node, retained
    dfont::FontCatalog* m_pFontCatalog = nullptr;
    float m_fRollingCurrent = 0.f;
    float m_fRollingTarget = 0.f;
    float m_fRollingRemaining = 0.f;
    char m_szRollingSuffix[kRollingTextSize] = {};
    bool m_bRolling = false;
    uint32_t m_nTextColor = 0xFFFFFFFF;
};

NS_CC_EXT_END
