// The layout library's text field: a widget over UICCTextField, an engine
// text field with an optional maximum length and a password mode. A touch
// on it starts typing (the IME dispatcher attaches it); a touch that
// selects another widget ends it.
//
// The field's own delegate callbacks raise one-shot flags (attached,
// detached, inserted, deleted); each frame the widget update reads them,
// calls the matching listener and clears them.
//
// Ownership and threads as for every widget (UIWidget.h); listeners are
// not retained.
#pragma once

#include <string>

#include "CCTextFieldTTF.h"
#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

class UICCTextField : public CCTextFieldTTF, public CCTextFieldDelegate {
public:
    static UICCTextField* create(const char* placeholder, const char* fontName, float fontSize);

    // The field becomes its own delegate.
    void onEnter() override;


    // While on, typing stops at the maximum number of characters: a text
    // that does not fit is cut between characters to what is left.
    void setMaxLengthEnable(bool enable) { m_bMaxLengthEnable = enable; }
    bool isMaxLengthEnable() { return m_bMaxLengthEnable; }
    void setMaxLength(int length) { m_nMaxLength = length; }
    int getMaxLength() { return m_nMaxLength; }
    void setPasswordEnable(bool enable);
    bool isPasswordEnable() { return m_bPasswordEnable; }
    // One printable character (above the blank, not DEL); others are
    // refused.
    void setPasswordStyleText(const char* styleText);
    const std::string& getPasswordStyleText() const { return m_strPasswordStyleText; }
    // The shown string (stars in password mode).
    const char* getShownString() { return CCLabelTTF::getString(); }

    bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) override;
    bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int len) override;
    bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int len) override;

    bool getAttachWithIME() { return m_bAttachWithIME; }
    void setAttachWithIME(bool attach) { m_bAttachWithIME = attach; }
    bool getDetachWithIME() { return m_bDetachWithIME; }
    void setDetachWithIME(bool detach) { m_bDetachWithIME = detach; }
    bool getInsertText() { return m_bInsertText; }
    void setInsertText(bool insert) { m_bInsertText = insert; }
    bool getDeleteBackward() { return m_bDeleteBackward; }
    void setDeleteBackward(bool deleteBackward) { m_bDeleteBackward = deleteBackward; }

protected:
    // In password mode the label shows the password character once per
    // byte of the text (and of any composition).
    void updateShownText() override;

    bool m_bMaxLengthEnable = false;
    int m_nMaxLength = 0;
    bool m_bPasswordEnable = false;
    std::string m_strPasswordStyleText = "*";
    bool m_bAttachWithIME = false;
    bool m_bDetachWithIME = false;
    bool m_bInsertText = false;
    bool m_bDeleteBackward = false;
};

class UITextField : public UIWidget {
public:
    UITextField();
    ~UITextField() override;
    // With its update turned on.
    static UITextField* create();

    bool init() override;
    void initNodes() override;

    // With a touch size, a hit is a point inside a rectangle of that size
    // centred on the field.
    void setTouchSize(const CCSize& size);
    void setText(const char* text);
    void setSize(const CCSize& size);
    void setPlaceHolder(const char* placeholder);
    void setFontSize(int size);
    // The font is always the game's (CCLabelTTF::setFontName).
    void setFontName(const char* name);
    const char* getStringValue();
    void setMaxLengthEnable(bool enable);
    bool isMaxLengthEnable();
    void setMaxLength(int length);
    int getMaxLength();
    void setPasswordEnable(bool enable);
    bool isPasswordEnable();
    void setPasswordStyleText(const char* styleText);

    void onTouchBegan(const CCPoint& touchPoint) override;
    bool pointAtSelfBody(const CCPoint& pt) override;
    void didNotSelectSelf() override;
    void update(float dt) override;

    bool getAttachWithIME();
    void setAttachWithIME(bool attach);
    bool getDetachWithIME();
    void setDetachWithIME(bool detach);
    bool getInsertText();
    void setInsertText(bool insert);
    bool getDeleteBackward();
    void setDeleteBackward(bool deleteBackward);

    void addAttachWithIMEEvent(CCObject* target, SEL_PushEvent selector) { m_attachListener.set(target, selector); }
    void addDetachWithIMEEvent(CCObject* target, SEL_PushEvent selector) { m_detachListener.set(target, selector); }
    void addInsertTextEvent(CCObject* target, SEL_PushEvent selector) { m_insertListener.set(target, selector); }
    void addDeleteBackwardEvent(CCObject* target, SEL_PushEvent selector) { m_deleteListener.set(target, selector); }

    void setAnchorPoint(const CCPoint& pt) override;
    void setColor(const ccColor3B& color) override;
    void setOpacity(int opacity) override;
    CCNode* getValidNode() override;
    UICCTextField* getTextField() { return m_pRenderTextField; }

protected:
    CCSize m_touchSize;
    bool m_bUseTouchArea = false;
    Listener m_attachListener;
    Listener m_detachListener;
    Listener m_insertListener;
    Listener m_deleteListener;
    UICCTextField* m_pRenderTextField = nullptr;   // child of the render node, retained
};

NS_CC_EXT_END
