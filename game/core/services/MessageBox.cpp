/*
 * Keeps the message box in its seam slot; the base open logs the mode and the quoted text, and
 * ignores the target, callback and argument.
 */
#include "core/services/MessageBox.h"

#include "core/services/SeamSlot.h"

MessageBox* GetMessageBox() { return seamSlot<MessageBox>().get(); }

void SetMessageBox(MessageBox* box) { seamSlot<MessageBox>().set(box); }

void MessageBox::open(int mode, const char* text, cocos2d::CCObject*, SEL_MessageBoxOk, void*) {
    LogSeamStandIn("message box", std::to_string(mode) + " \"" + (text ? text : "") + "\"");
}
