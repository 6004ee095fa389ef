// A control drawn as a nine-slice background per state (a state without
// its own shows the normal one), sized to its preferred size when one is
// set, else to the background. While pressed it is highlighted and, with
// zoom on touch (the default), grows to 1.1.
//
// Touch, one finger at a time (rows in order of what may happen):
//
//   | what the finger does                          | state after            | event sent     |
//   |-----------------------------------------------|------------------------|----------------|
//   | lands on it (enabled, it and parents visible) | pushed, highlighted    | TouchDown      |
//   | lands elsewhere, or it is disabled or hidden  | (touch not claimed)    | none           |
//   | moves, still on it                            | highlighted            | TouchDragInside|
//   | moves off it                                  | not highlighted        | TouchDragExit  |
//   | moves back onto it                            | highlighted            | TouchDragEnter |
//   | moves, still off it                           | not highlighted        | TouchDragOutside|
//   | lifts on it                                   | not pushed, normal     | TouchUpInside  |
//   | lifts off it                                  | not pushed, normal     | TouchUpOutside |
//   | is cancelled                                  | not pushed, normal     | TouchCancel    |
//
// Main thread only.
#pragma once

#include <map>

#include "CCControl.h"

NS_CC_EXT_BEGIN

class CCScale9Sprite;

class CCControlButton : public CCControl {
public:
    // Null without a background.
    static CCControlButton* create(CCScale9Sprite* backgroundSprite);
    CCControlButton();
    ~CCControlButton() override;
    virtual bool initWithBackgroundSprite(CCScale9Sprite* backgroundSprite);

    // The background of a state (retained); a null sprite removes it.
    virtual CCScale9Sprite* getBackgroundSpriteForState(CCControlState state);
    virtual void setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state);
    // The background shown now.
    CCScale9Sprite* getBackgroundSprite() { return m_backgroundSprite; }

    // (0, 0): follow the background's own size.
    virtual void setPreferredSize(cocos2d::CCSize size);
    virtual cocos2d::CCSize getPreferredSize() { return m_preferredSize; }
    virtual void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    virtual bool getZoomOnTouchDown() { return m_zoomOnTouchDown; }
    bool isPushed() { return m_isPushed; }

    void setHighlighted(bool highlighted) override;
    void needsLayout() override;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;

protected:
    CCScale9Sprite* m_backgroundSprite = nullptr;   // one of the table's
    std::map<CCControlState, CCScale9Sprite*> m_backgroundSprites;
    cocos2d::CCSize m_preferredSize;
    bool m_zoomOnTouchDown = true;
    bool m_isPushed = false;
};

NS_CC_EXT_END
