// Seam: the toast, a short text over the screen in a colour
// (CPrompt::AddPromt(text), then CPrompt::ShowPanel(colour)). Every toast
// of the game goes through here. The default logs the text; the panel
// work installs the real prompt at start-up.
//
// Ownership: SetToast does not take the implementation; it must outlive
// its installation. Main thread only.
#pragma once

#include "ccTypes.h"

class Toast {
public:
    virtual ~Toast() = default;
    // Shows the text (null taken as "") in the colour.
    virtual void show(const char* text, const cocos2d::ccColor3B& colour);
};

// The toast in use; never null.
Toast* GetToast();
// Installs a toast (not owned); null restores the logging default.
void SetToast(Toast* toast);
