// A text box: a control button with nine-slice backgrounds that opens text
// input when a touch lifts inside it. Its platform part (CCEditBoxImpl)
// shows the text and takes the typing; on the desktop it draws its own
// field. While editing, every change is reported to the delegate and the
// script handler:
//
//   | what happens                    | delegate                               | script handler     |
//   |---------------------------------|----------------------------------------|--------------------|
//   | editing starts (touch-up-inside)| editBoxEditingDidBegin                 | "began"            |
//   | a character typed or deleted    | editBoxTextChanged(text)               | "changed"          |
//   | editing ends (enter, escape,    | editBoxEditingDidEnd, editBoxReturn    | "ended", "return"  |
//   |  another receiver, onExit)      |                                        |                    |
//
// Text set by code reports nothing.
//
// The first position other than (0, 0) is the box's home: a keyboard that
// rises over the box moves the view up by the overlap (keyboard top less
// the box's bottom, 4 points of margin), its hiding moves it back, and
// each time the box is set back home.
//
// Ownership: the delegate is not owned;
// the script handler is released when replaced and by the destructor.
// Main thread only.
#pragma once

#include <string>

#include "CCControlButton.h"
#include "CCIMEDelegate.h"

NS_CC_EXT_BEGIN

enum KeyboardReturnType {
    kKeyboardReturnTypeDefault = 0,
    kKeyboardReturnTypeDone,
    kKeyboardReturnTypeSend,
    kKeyboardReturnTypeSearch,
    kKeyboardReturnTypeGo
};

enum EditBoxInputMode {
    kEditBoxInputModeAny = 0,
    kEditBoxInputModeEmailAddr,
    kEditBoxInputModeNumeric,
    kEditBoxInputModePhoneNumber,
    kEditBoxInputModeUrl,
    kEditBoxInputModeDecimal,
    kEditBoxInputModeSingleLine
};

enum EditBoxInputFlag {
    kEditBoxInputFlagPassword = 0,
    kEditBoxInputFlagSensitive,
    kEditBoxInputFlagInitialCapsWord,
    kEditBoxInputFlagInitialCapsSentence,
    kEditBoxInputFlagInitialCapsAllCharacters
};

class CCEditBox;
class CCEditBoxImpl;

class CCEditBoxDelegate {
public:
    virtual ~CCEditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(CCEditBox* editBox) { (void)editBox; }
    virtual void editBoxEditingDidEnd(CCEditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(CCEditBox* editBox, const std::string& text) {
        (void)editBox;
        (void)text;
    }
    virtual void editBoxReturn(CCEditBox* editBox) = 0;
};

class CCEditBox : public CCControlButton, public cocos2d::CCIMEDelegate {
public:
    // A box of that size at (0, 0) without zoom on touch; the pressed and
    // disabled backgrounds are optional. Null without a normal background.
    static CCEditBox* create(const cocos2d::CCSize& size, CCScale9Sprite* normal9SpriteBg,
                             CCScale9Sprite* pressed9SpriteBg = nullptr, CCScale9Sprite* disabled9SpriteBg = nullptr);
    CCEditBox();
    ~CCEditBox() override;
    bool initWithSizeAndBackgroundSprite(const cocos2d::CCSize& size, CCScale9Sprite* normal9SpriteBg);

    void setDelegate(CCEditBoxDelegate* delegate);
    CCEditBoxDelegate* getDelegate() { return m_pDelegate; }
    void registerScriptEditBoxHandler(int handler);
    void unregisterScriptEditBoxHandler();
    int getScriptEditBoxHandler() { return m_nScriptEditBoxHandler; }

    void setText(const char* text);
    const char* getText();
    void setFont(const char* fontName, int fontSize);
    void setFontName(const char* fontName);
    void setFontSize(int fontSize);
    void setFontColor(const cocos2d::ccColor3B& color);
    void setPlaceholderFont(const char* fontName, int fontSize);
    void setPlaceholderFontName(const char* fontName);
    void setPlaceholderFontSize(int fontSize);
    void setPlaceholderFontColor(const cocos2d::ccColor3B& color);
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() { return m_strPlaceHolder.c_str(); }
    // Placement of the text while not editing (editing is left-aligned).
    void setHAlignment(cocos2d::CCTextAlignment alignment);
    void setVAlignment(cocos2d::CCVerticalTextAlignment alignment);
    // The decimal form of v.
    void setTextFromInt(int v);
    // The text's leading decimal integer (after blanks, with a sign),
    // saturated to the int range; 0 when there is none or no text.
    int getTextFromInt();
    void setInputMode(EditBoxInputMode inputMode);
    // Characters; negative for no limit.
    void setMaxLength(int maxLength);
    int getMaxLength() { return m_nMaxLength; }
    void setInputFlag(EditBoxInputFlag inputFlag);
    void setReturnType(KeyboardReturnType returnType);
    bool isEditing();

    // The background's size, then the platform part is sized again.
    void setPreferredSize(cocos2d::CCSize size) override;
    void setPosition(const cocos2d::CCPoint& pos) override;
    // (0, 0) until a position other than (0, 0) has been set.
    const cocos2d::CCPoint& getHomePosition() const { return m_homePosition; }
    float getAdjustHeight() const { return m_fAdjustHeight; }
    void setVisible(bool visible) override;
    void setContentSize(const cocos2d::CCSize& size) override;
    void setAnchorPoint(const cocos2d::CCPoint& anchorPoint) override;
    void visit() override;
    void onEnter() override;
    // Ends editing.
    void onExit() override;

    // A keyboard rising over the box asks the platform part to move the
    // view by the overlap; its hiding moves it back.
    void keyboardWillShow(cocos2d::CCIMEKeyboardNotificationInfo& info) override;
    void keyboardWillHide(cocos2d::CCIMEKeyboardNotificationInfo& info) override;

    // Touch-up-inside: opens the input.
    void touchDownAction(cocos2d::CCObject* sender, CCControlEvent controlEvent);
    CCEditBoxImpl* getEditBoxImpl() { return m_pEditBoxImpl; }

protected:
    // Back to the home position, when there is one.
    void goHome();

    CCEditBoxImpl* m_pEditBoxImpl = nullptr;
    CCEditBoxDelegate* m_pDelegate = nullptr;
    EditBoxInputMode m_eEditBoxInputMode = kEditBoxInputModeAny;
    EditBoxInputFlag m_eEditBoxInputFlag = kEditBoxInputFlagInitialCapsAllCharacters;
    KeyboardReturnType m_eKeyboardReturnType = kKeyboardReturnTypeDefault;
    std::string m_strText;
    std::string m_strPlaceHolder;
    std::string m_strFontName;
    std::string m_strPlaceholderFontName;
    int m_nFontSize = -1;
    int m_nPlaceholderFontSize = -1;
    cocos2d::ccColor3B m_colText = {255, 255, 255};
    cocos2d::ccColor3B m_colPlaceHolder = {166, 166, 166};
    int m_nMaxLength = 0;
    float m_fAdjustHeight = 0.f;
    int m_nScriptEditBoxHandler = 0;
    cocos2d::CCPoint m_homePosition;
};

NS_CC_EXT_END
