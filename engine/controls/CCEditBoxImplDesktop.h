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
NS_CC_END

NS_CC_EXT_BEGIN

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
    void setReturnType(KeyboardReturnType returnType) override { m_eReturnType = returnType; }
    bool isEditing() override { return m_bEditing; }
    void setText(const char* text) override;
    const char* getText() override { return m_sText.c_str(); }
    void setPlaceHolder(const char* text) override;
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

    cocos2d::CCLabelTTF* m_pLabel = nullptr;              // children of the box
    cocos2d::CCLabelTTF* m_pLabelPlaceHolder = nullptr;
    cocos2d::CCLayerColor* m_pCaret = nullptr;
    cocos2d::CCSize m_tContentSize;
    std::string m_sText;
    std::string m_sComposition;
    cocos2d::ccColor3B m_colText = {255, 255, 255};
    EditBoxInputMode m_eInputMode = kEditBoxInputModeAny;
    EditBoxInputFlag m_eInputFlag = kEditBoxInputFlagInitialCapsAllCharacters;
    KeyboardReturnType m_eReturnType = kKeyboardReturnTypeDefault;
    int m_nMaxLength = -1;
    int m_nFontSize = 0;
    bool m_bEditing = false;
};

NS_CC_EXT_END
