// Hands text input to the attached CCIMEDelegate and keyboard
// notifications to every delegate. The desktop view feeds it from SDL
// (text, composition, backspace, enter as a line feed, escape); a desktop
// has no on-screen keyboard, so keyboard notifications come only from
// whoever fakes one (tests). Delegates are not owned; a delegate removed or
// destroyed while a notification is under way is not called afterwards.
// Main thread only.
#pragma once

#include <vector>

#include "CCIMEDelegate.h"

NS_CC_BEGIN

class CCIMEDispatcher {
public:
    static CCIMEDispatcher* sharedDispatcher();

    // To the attached delegate; nothing without one.
    void dispatchInsertText(const char* text, int len);
    void dispatchCompositionText(const char* text, int len);
    void dispatchDeleteBackward();
    void dispatchEscape();
    // The attached delegate's text, or "" without one.
    const char* getContentText();
    bool hasAttachedDelegate() const { return m_pDelegateWithIme != nullptr; }
    // Opens or closes the text input of the director's GL view (what a
    // receiver does when it attaches or detaches); nothing without a view.
    static void setKeyboardOpen(bool open);
    CCIMEDelegate* getAttachedDelegate() const { return m_pDelegateWithIme; }

    void dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info);

protected:
    friend class CCIMEDelegate;
    void addDelegate(CCIMEDelegate* delegate);
    void removeDelegate(CCIMEDelegate* delegate);
    bool attachDelegateWithIME(CCIMEDelegate* delegate);
    bool detachDelegateWithIME(CCIMEDelegate* delegate);

private:
    CCIMEDispatcher() = default;
    bool isKnown(CCIMEDelegate* delegate) const;
    void broadcast(void (CCIMEDelegate::*notify)(CCIMEKeyboardNotificationInfo&), CCIMEKeyboardNotificationInfo& info);

    std::vector<CCIMEDelegate*> m_delegates;
    CCIMEDelegate* m_pDelegateWithIme = nullptr;
};

NS_CC_END
