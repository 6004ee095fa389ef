// The root of a drawn tree. Its content size is the director's win size
// and its anchor sits at the middle, its origin at (0, 0).
#pragma once

#include "CCNode.h"

NS_CC_BEGIN

class CCScene : public CCNode {
public:
    CCScene();
    bool init() override;
    static CCScene* create();
    // A transition scene answers true: the director then leaves the exit
    // and enter calls of the scenes it switches between to it.
    virtual bool isTransitionScene() { return false; }
};

NS_CC_END
