// Seam: the modal message box
// (CMessageBox::GetInst()->Open(mode, text, target, onOk, arg)). Pressing
// OK calls (target->*onOk)(arg) when both are given. The default logs the
// text and never calls OK; the panel work installs the real box at
// start-up.
//
// Ownership: SetMessageBox does not take the implementation; it must
// outlive its installation. The target is not retained. Main thread only.
#pragma once

#include "CCObject.h"

class MessageBox {
public:
    typedef void (cocos2d::CCObject::*SEL_MessageBoxOk)(void*);

    virtual ~MessageBox() = default;
    virtual void open(int mode, const char* text, cocos2d::CCObject* target, SEL_MessageBoxOk onOk, void* arg);
};

// The message box in use; never null.
MessageBox* GetMessageBox();
// Installs a message box (not owned); null restores the logging default.
void SetMessageBox(MessageBox* box);
