// Two small UI services for the scripts: an edit box put in place of an
// image view (the image's picture becomes the box's nine-slice background),
// and the award tip, which reads the award and shows nothing.
// Ownership: the edit box belongs to the image's parent widget's render
// node. Main thread only.
#pragma once

#include "CCEditBox.h"
#include "widgets/UIImageView.h"

class UISvr {
public:
    // Null when the image has no picture file or no parent, or the box
    // cannot be made. The image is hidden and untouchable afterwards.
    static cocos2d::extension::CCEditBox* replaceUIImageViewByCCEditBox(cocos2d::extension::UIImageView* image);
    static void showTipsForAward(const char* award);
};
