// The platform part of an edit box: where the text is shown and typed.
// The desktop one draws its own field (CCEditBoxImplDesktop). Owned by its
// edit box. Main thread only.
#pragma once

#include "CCEditBox.h"

NS_CC_EXT_BEGIN

class CCEditBoxImpl {
public:
    explicit CCEditBoxImpl(CCEditBox* editBox) : m_pEditBox(editBox) {}
    virtual ~CCEditBoxImpl() = default;

    virtual bool initWithSize(const cocos2d::CCSize& size) = 0;
    virtual void setFont(const char* fontName, int fontSize) = 0;
    virtual void setFontColor(const cocos2d::ccColor3B& color) = 0;
    virtual void setPlaceholderFont(const char* fontName, int fontSize) = 0;
    virtual void setPlaceholderFontColor(const cocos2d::ccColor3B& color) = 0;
    virtual void setInputMode(EditBoxInputMode inputMode) = 0;
    virtual void setInputFlag(EditBoxInputFlag inputFlag) = 0;
    virtual void setMaxLength(int maxLength) = 0;
    virtual int getMaxLength() = 0;
    virtual void setReturnType(KeyboardReturnType returnType) = 0;
    virtual bool isEditing() = 0;
    virtual void setText(const char* text) = 0;
    virtual const char* getText() = 0;
    virtual void setPlaceHolder(const char* text) = 0;
    // How the text is placed while the box is not being edited (it is
    // edited left-aligned).
    virtual void setHAlignment(cocos2d::CCTextAlignment alignment) = 0;
    virtual void setVAlignment(cocos2d::CCVerticalTextAlignment alignment) = 0;
    // distance > 0 raises the view over a keyboard, < 0 lowers it back.
    virtual void doAnimationWhenKeyboardMove(float duration, float distance) = 0;
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() = 0;
    virtual void setPosition(const cocos2d::CCPoint& pos) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setContentSize(const cocos2d::CCSize& size) = 0;
    virtual void setAnchorPoint(const cocos2d::CCPoint& anchorPoint) = 0;
    virtual void visit() = 0;
    virtual void onEnter() = 0;

    void setDelegate(CCEditBoxDelegate* delegate) { m_pDelegate = delegate; }
    CCEditBoxDelegate* getDelegate() { return m_pDelegate; }
    CCEditBox* getCCEditBox() { return m_pEditBox; }

protected:
    CCEditBoxDelegate* m_pDelegate = nullptr;
    CCEditBox* m_pEditBox;
};

// The platform part for this system (the desktop one).
CCEditBoxImpl* ccCreateEditBoxImpl(CCEditBox* editBox);

NS_CC_EXT_END
