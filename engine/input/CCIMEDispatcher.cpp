/*
 * Implements the delegate side by forwarding to one shared dispatcher. The dispatcher keeps a list
 * of live delegates and a pointer to the one attached, if any. Construction adds a delegate and
 * destruction removes it, so the list holds only live objects. Attaching and detaching ask the
 * delegates involved before changing the pointer. Text goes only to the attached delegate, while
 * keyboard notifications reach all of them.
 */
#include "CCIMEDispatcher.h"

#include <algorithm>

#include "CCDirector.h"
#include "CCEGLViewProtocol.h"

NS_CC_BEGIN

CCIMEDelegate::CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->addDelegate(this); }

CCIMEDelegate::~CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool CCIMEDelegate::attachWithIME() { return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool CCIMEDelegate::detachWithIME() { return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

// Never destroyed: delegates that outlive static destruction still find it.
CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher() {
    static CCIMEDispatcher* s_dispatcher = new CCIMEDispatcher();
    return s_dispatcher;
}

void CCIMEDispatcher::setKeyboardOpen(bool open) {
    if (CCEGLViewProtocol* view = CCDirector::sharedDirector()->getOpenGLView()) view->setIMEKeyboardState(open);
}

bool CCIMEDispatcher::isKnown(CCIMEDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* delegate) {
    // Null and duplicate delegates are ignored.
    if (delegate && !isKnown(delegate)) m_delegates.push_back(delegate);
}

// A delegate going away while attached is forgotten without callbacks:
// it is being destroyed.
void CCIMEDispatcher::removeDelegate(CCIMEDelegate* delegate) {
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
    // Clearing the pointer keeps later text from reaching a destroyed object.
    if (m_pDelegateWithIme == delegate) m_pDelegateWithIme = nullptr;
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* delegate) {
    if (!delegate || !isKnown(delegate)) return false;
    // Attaching the delegate that is already attached succeeds without any callbacks.
    if (delegate == m_pDelegateWithIme) return true;
    CCIMEDelegate* old = m_pDelegateWithIme;
    // The old delegate is asked before the new one, and nothing changes if either refuses: if the
    // old one will not detach, it stays attached and the new one is never asked.
    if (old && !old->canDetachWithIME()) return false;
    if (!delegate->canAttachWithIME()) return false;
    if (old) {
        // The pointer is cleared before didDetachWithIME, so the old delegate no longer sees
        // itself attached.
        m_pDelegateWithIme = nullptr;
        old->didDetachWithIME();
    }
    m_pDelegateWithIme = delegate;
    // The pointer is set before didAttachWithIME, so the callback already sees this delegate as
    // attached.
    delegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* delegate) {
    // Only the attached delegate can detach, and only if it agrees.
    if (!delegate || delegate != m_pDelegateWithIme || !delegate->canDetachWithIME()) return false;
    m_pDelegateWithIme = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void CCIMEDispatcher::dispatchInsertText(const char* text, int len) {
    // Empty text or a negative length is dropped, while composition below accepts 0, which ends
    // it.
    if (m_pDelegateWithIme && text && len > 0) m_pDelegateWithIme->insertText(text, len);
}

void CCIMEDispatcher::dispatchCompositionText(const char* text, int len) {
    if (m_pDelegateWithIme && text && len >= 0) m_pDelegateWithIme->setCompositionText(text, len);
}

void CCIMEDispatcher::dispatchDeleteBackward() {
    if (m_pDelegateWithIme) m_pDelegateWithIme->deleteBackward();
}

void CCIMEDispatcher::dispatchEscape() {
    if (m_pDelegateWithIme) m_pDelegateWithIme->escapeKeyPressed();
}

const char* CCIMEDispatcher::getContentText() {
    const char* text = m_pDelegateWithIme ? m_pDelegateWithIme->getContentText() : nullptr;
    // Never returns null; gives "" when there is no delegate or it has no text.
    return text ? text : "";
}

void CCIMEDispatcher::broadcast(void (CCIMEDelegate::*notify)(CCIMEKeyboardNotificationInfo&),
                                CCIMEKeyboardNotificationInfo& info) {
    // Walks a copy, so a callback that adds or removes delegates cannot disturb the loop; isKnown
    // skips delegates removed meanwhile, and ones added meanwhile are not told this time.
    const std::vector<CCIMEDelegate*> delegates = m_delegates;
    for (CCIMEDelegate* d : delegates) {
        if (isKnown(d)) (d->*notify)(info);
    }
}

void CCIMEDispatcher::dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info) {
    broadcast(&CCIMEDelegate::keyboardWillShow, info);
}

void CCIMEDispatcher::dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info) {
    broadcast(&CCIMEDelegate::keyboardDidShow, info);
}

void CCIMEDispatcher::dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info) {
    broadcast(&CCIMEDelegate::keyboardWillHide, info);
}

void CCIMEDispatcher::dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info) {
    broadcast(&CCIMEDelegate::keyboardDidHide, info);
}

NS_CC_END
