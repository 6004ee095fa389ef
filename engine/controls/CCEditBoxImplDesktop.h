// The desktop edit box: a field drawn inside the box (no system widget)
// that takes the keyboard through the IME dispatcher while editing. It
// shows the text (or a dot per character for a password), the placeholder
// in its colour while the text is empty, the text being composed, and a
// blinking caret after the text while editing. Text wider than the box
// minus 10 points shows its head while idle and its tail while editing.
// Enter and escape end the editing; so does another receiver attaching.
// The phone's number and decimal pads are kept: a phone-number box takes
// digits and "+*#", a decimal box digits and ".". The maximum length
// counts characters. There is no on-screen keyboard, so the view never
// moves for one. Main thread only.
#pragma once

#include <string>

#include "CCEditBoxImpl.h"
#include "CCIMEDelegate.h"

NS_CC_BEGIN
class CCLabelTTF;
class CCLayerColor;
class CCRenderTexture;
NS_CC_END

NS_CC_EXT_BEGIN

// The phone's text field settings an edit box's modes select, in the
// platform's own values.
struct CCEditBoxFieldTraits {
    int keyboardType = 0;         // input mode 1-5 -> 7, 2, 5, 3, 8; else 0
    int returnKey = 0;            // return type 1-4 -> 9, 7, 6, 1; else 0
    bool secure = false;          // input flag 0 (password)
    int autocorrection = 0;       // input flag 1 -> 1 (off)
    int autocapitalization = 0;   // input flags 2, 3, 4 -> 1, 2, 3
    // The keyboard types this field narrows typing for.
    static constexpr int kPhonePad = 5;
    static constexpr int kDecimalPad = 8;

    static int keyboardTypeFor(EditBoxInputMode mode);
    static int returnKeyFor(KeyboardReturnType type);
    // Each flag sets its own setting and leaves the others as they were.
    void applyInputFlag(EditBoxInputFlag flag);
};

// An outline of the label: the label drawn 12 times around a circle of
// the radius, in the colour, into a render texture that is put beside the
// label in its parent (z-order 100, the label 101). Null when the label
// has no texture or no parent.
cocos2d::CCRenderTexture* _CreateStroke(cocos2d::CCLabelTTF* label, float radius, cocos2d::ccColor3B color);

class CCEditBoxImplDesktop : public CCEditBoxImpl, public cocos2d::CCIMEDelegate {
public:
    explicit CCEditBoxImplDesktop(CCEditBox* editBox);
    ~CCEditBoxImplDesktop() override;

    bool initWithSize(const cocos2d::CCSize& size) override;
    void setFont(const char* fontName, int fontSize) override;
    void setFontColor(const cocos2d::ccColor3B& color) override;
    void setPlaceholderFont(const char* fontName, int fontSize) override;
    void setPlaceholderFontColor(const cocos2d::ccColor3B& color) override;
    void setInputMode(EditBoxInputMode inputMode) override;
    void setInputFlag(EditBoxInputFlag inputFlag) override;
    void setMaxLength(int maxLength) override { m_nMaxLength = maxLength; }
    int getMaxLength() override { return m_nMaxLength; }
    void setReturnType(KeyboardReturnType returnType) override;
    bool isEditing() override { return m_bEditing; }
    void setText(const char* text) override;
    const char* getText() override { return m_sText.c_str(); }
    void setPlaceHolder(const char* text) override;
    void setHAlignment(cocos2d::CCTextAlignment alignment) override;
    void setVAlignment(cocos2d::CCVerticalTextAlignment alignment) override;
    void doAnimationWhenKeyboardMove(float duration, float distance) override;
    void openKeyboard() override;
    void closeKeyboard() override;
    void setPosition(const cocos2d::CCPoint& pos) override;
    void setVisible(bool visible) override;
    void setContentSize(const cocos2d::CCSize& size) override;
    void setAnchorPoint(const cocos2d::CCPoint& anchorPoint) override;
    void visit() override {}
    void onEnter() override { refresh(); }

    // What the field shows (tests read it): the shown text and whether the
    // placeholder and caret are visible.
    const char* getShownText();
    bool isPlaceholderShown();
    bool isCaretShown();
    // The outline under the idle text, or null.
    cocos2d::CCRenderTexture* getStroke() { return m_pStroke; }
    bool isStrokeShown();
    cocos2d::CCLabelTTF* getTextLabel() { return m_pLabel; }
    cocos2d::CCLabelTTF* getPlaceholderLabel() { return m_pLabelPlaceHolder; }
    const CCEditBoxFieldTraits& getFieldTraits() const { return m_traits; }

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void didAttachWithIME() override;
    void didDetachWithIME() override;
    void insertText(const char* text, int len) override;
    void setCompositionText(const char* text, int len) override;
    void deleteBackward() override;
    const char* getContentText() override { return m_sText.c_str(); }

private:
    // Shows the current text, placeholder and caret.
    void refresh();
    void textChanged();
    void sendScriptEvent(const char* name);
    bool accepts(const std::string& text) const;
    // The labels where the alignments (idle) or the left edge (editing)
    // put them; shownWidth is the text label's width after its cut.
    void placeLabels(float shownWidth);
    void updateShadowLabel();
    void removeShadowLabel();

    cocos2d::CCLabelTTF* m_pLabel = nullptr;              // children of the box
    cocos2d::CCLabelTTF* m_pLabelPlaceHolder = nullptr;
    cocos2d::CCLayerColor* m_pCaret = nullptr;
    cocos2d::CCRenderTexture* m_pStroke = nullptr;        // retained while in the box
    cocos2d::CCSize m_tContentSize;
    std::string m_sText;
    std::string m_sComposition;
    cocos2d::ccColor3B m_colText = {255, 255, 255};
    CCEditBoxFieldTraits m_traits;
    cocos2d::CCTextAlignment m_eHAlignment = cocos2d::kCCTextAlignmentLeft;
    cocos2d::CCVerticalTextAlignment m_eVAlignment = cocos2d::kCCVerticalTextAlignmentCenter;
    int m_nMaxLength = -1;
    int m_nFontSize = 0;
    bool m_bEditing = false;
};

NS_CC_EXT_END
