// A receiver of text input. Every delegate is known to the IME dispatcher
// from its construction to its destruction; at most one is attached at a
// time, and only the attached one gets the typed text. Keyboard show and
// hide notifications go to every delegate. Main thread only.
#pragma once

#include "CCGeometry.h"

NS_CC_BEGIN

// Where the keyboard was and will be (world points) and how long it moves.
struct CCIMEKeyboardNotificationInfo {
    CCRect begin;
    CCRect end;
    float duration = 0.f;
};

class CCIMEDelegate {
public:
    virtual ~CCIMEDelegate();

    // Becomes the attached delegate when this one agrees (canAttachWithIME)
    // and the one attached before lets go (canDetachWithIME).
    virtual bool attachWithIME();
    virtual bool detachWithIME();

protected:
    friend class CCIMEDispatcher;
    CCIMEDelegate();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}

    // Committed text (UTF-8, len bytes). A line feed is the return key.
    virtual void insertText(const char* text, int len) {
        (void)text;
        (void)len;
    }
    // Text being composed by an input method and not yet committed; an
    // empty text ends the composition.
    virtual void setCompositionText(const char* text, int len) {
        (void)text;
        (void)len;
    }
    virtual void deleteBackward() {}
    // The escape key: gives up the input (detaches) unless overridden.
    virtual void escapeKeyPressed() { detachWithIME(); }
    virtual const char* getContentText() { return nullptr; }

    virtual void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }
};

NS_CC_END
