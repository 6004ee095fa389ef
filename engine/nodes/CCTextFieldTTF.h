// A text label that takes typed text while attached to the IME dispatcher:
// it shows its text, or its placeholder (in the placeholder colour) while
// the text is empty, with any text being composed after the text. A line
// feed ends the input (the delegate may take it first); backspace removes
// the last character (never part of one). Attaching opens the view's text
// input and detaching closes it. Main thread only.
#pragma once

#include <string>

#include "CCIMEDelegate.h"
#include "CCLabelTTF.h"

NS_CC_BEGIN

class CCTextFieldTTF;

// Each answer true stops the field's own handling of that step.
class CCTextFieldDelegate {
public:
    virtual ~CCTextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) {
        (void)sender;
        return false;
    }
    virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) {
        (void)sender;
        return false;
    }
    virtual bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int len) {
        (void)sender, (void)text, (void)len;
        return false;
    }
    virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int len) {
        (void)sender, (void)delText, (void)len;
        return false;
    }
    virtual bool onDraw(CCTextFieldTTF* sender) {
        (void)sender;
        return false;
    }
};

class CCTextFieldTTF : public CCLabelTTF, public CCIMEDelegate {
public:
    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                    CCTextAlignment alignment, const char* fontName, float fontSize);
    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    CCTextFieldTTF();
    ~CCTextFieldTTF() override;
    bool initWithPlaceHolder(const char* placeholder, const CCSize& dimensions, CCTextAlignment alignment,
                             const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);

    bool attachWithIME() override;
    bool detachWithIME() override;

    // Not owned.
    CCTextFieldDelegate* getDelegate() { return m_pDelegate; }
    void setDelegate(CCTextFieldDelegate* delegate) { m_pDelegate = delegate; }
    // Characters of the text.
    int getCharCount() const { return m_nCharCount; }
    const ccColor3B& getColorSpaceHolder() { return m_ColorSpaceHolder; }
    void setColorSpaceHolder(const ccColor3B& color) { m_ColorSpaceHolder = color; }

    // The text (not the placeholder shown for an empty one).
    void setString(const char* text) override;
    const char* getString() override { return m_sInputText.c_str(); }
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() { return m_sPlaceHolder.c_str(); }

    void draw() override;

protected:
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void didAttachWithIME() override {}
    void didDetachWithIME() override {}
    void insertText(const char* text, int len) override;
    void setCompositionText(const char* text, int len) override;
    void deleteBackward() override;
    const char* getContentText() override { return m_sInputText.c_str(); }
    // What the label shows: the text and the composition, or the
    // placeholder. Fields that mask their text show something else.
    virtual void updateShownText();

    CCTextFieldDelegate* m_pDelegate = nullptr;
    std::string m_sInputText;
    std::string m_sComposition;
    std::string m_sPlaceHolder;
    ccColor3B m_ColorSpaceHolder = {127, 127, 127};
    int m_nCharCount = 0;
};

NS_CC_END
