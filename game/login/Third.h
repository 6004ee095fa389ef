// The scripts' hook into the channel's own user centre. The desktop's
// channel account service has no such screen, so ShowSdkCenter does
// nothing. A process-wide singleton made on first use. Main thread only.
#pragma once

#include "CCObject.h"

class Third : public cocos2d::CCObject {
public:
    static Third* Inst();
    void ShowSdkCenter() {}

private:
    Third() = default;
};
