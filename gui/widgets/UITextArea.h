// The multi-line text widget: a rich-text label (markup allowed) in the
// game's outlined font, wrapped at the area's size and aligned in it. Its
// font ("<font name>_<size>", as for UILabel) is made again after every
// text, alignment, colour or size change; the glyph font engine keeps the
// first font made under a key, so a colour reaches the text through the
// label's default colour.
//
// Ownership and threads as for every widget (UIWidget.h).
#pragma once

#include <cstdint>
#include <string>

#include "widgets/UILabel.h"

NS_CC_EXT_BEGIN

class UITextArea : public UIWidget {
public:
    UITextArea();
    ~UITextArea() override;
    static UITextArea* create();

    void initNodes() override;

    // A null text is ignored.
    void setText(const char* text);
    const char* getStringValue();
    int getStringLength();
    // The wrapping size (each side cut to 16 bits).
    void setTextAreaSize(const CCSize& size);
    // kCCTextAlignmentLeft/Center/Right (0, 1, 2); anything else is left.
    void setTextHorizontalAlignment(int alignment);
    // kCCVerticalTextAlignmentTop/Center/Bottom (0, 1, 2); anything else
    // is top.
    void setTextVerticalAlignment(int alignment);
    // Components 0-255.
    void setTextColor(int r, int g, int b);
    uint32_t getTextColor() const { return m_nTextColor; }
    void setFontSize(int size);
    float getFontSize() { return m_fFontSize; }
    void setFontName(const char* name) { CC_UNUSED_PARAM(name); }
    void adaptSize(float xProportion, float yProportion) override;
    void setAnchorPoint(const CCPoint& pt) override;

    void setFlipX(bool flipX) override { CC_UNUSED_PARAM(flipX); }
    void setFlipY(bool flipY) override { CC_UNUSED_PARAM(flipY); }
    bool isFlipX() override { return false; }
    bool isFlipY() override { return false; }

    CCNode* getValidNode() override;
    UIWidget* createCloneInstance() override;
    void copySpecialProperties(UIWidget* model) override;

    CCHTMLLabel* getRichLabel() { return m_pRichLabel; }
    const std::string& getFontKey() const { return m_strFontKey; }

protected:
    void setFontCatalog();

    uint32_t m_nTextColor = 0xFFFFFFFF;
    std::string m_strFontName;
    float m_fFontSize = 18.f;
    CCHTMLLabel* m_pRichLabel = nullptr;   // child of the render node, retained
    std::string m_strFontKey;
};

NS_CC_EXT_END
