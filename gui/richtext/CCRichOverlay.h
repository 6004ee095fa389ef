// The layer over a rich node's text: it holds the drawn pieces (atlases,
// rules, underlines, node graphs) as children and sends taps on links and
// buttons to the registered listeners.
//
// Touches, one finger at a time (the rich node registers the overlay with
// the touch dispatcher as a targeted delegate at priority 0 that swallows
// what it claims):
//
//   event    | condition                                       | result
//   ---------+-------------------------------------------------+-----------------------------------
//   began    | label not running or hidden (itself or above)   | not claimed
//   began    | outside the text's rectangle                    | not claimed
//   began    | on no enabled link (hit rectangles, doc order)  | not claimed
//   began    | on an enabled link                              | claimed; the link is touched
//   moved    | a link is touched                               | every listener's onMoved (key order)
//   ended    | still inside the touched link                   | every listener's onClick (key order)
//   ended    | anywhere else                                   | nothing
//   ended,   |                                                 | the touched link is forgotten
//   cancelled|                                                 |
//
// A listener may change or drop the label while told: the overlay stays
// alive for the call, and once its content is reset the remaining
// listeners are not called.
//
// Ownership: handlers are owned by the overlay (deleted when removed or
// with the overlay); a handler offered under a key already registered is
// deleted at once, the first one stays. Touchable elements are not owned.
// Main thread only.
#pragma once

#include <functional>
#include <map>

#include "CCLayer.h"
#include "RichTypes.h"

NS_CC_EXT_BEGIN

class REleHTMLTouchable;

class CCRichOverlay : public CCLayer {
public:
    static CCRichOverlay* create();
    ~CCRichOverlay() override;
    bool init() override;

    // Kept only when the element is a link or button.
    virtual void append(IRichElement* element);
    // Removes every child and forgets the touchables and the touched one.
    virtual void reset();
    virtual void registerListener(void* key, IRichEventHandler* handler);
    virtual void removeListener(void* key);

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    IRichElement* getTouchedElement() const;
    size_t getTouchableCount() const { return m_touchables.size(); }
    size_t getListenerCount() const { return m_listeners.size(); }

private:
    bool isShowing();
    IRichNode* richNode();
    void tellListeners(const std::function<void(IRichEventHandler*)>& call);

    std::vector<REleHTMLTouchable*> m_touchables;
    std::map<void*, IRichEventHandler*> m_listeners;
    REleHTMLTouchable* m_touched = nullptr;
    unsigned int m_generation = 0;   // counts resets, so a dispatch sees one
};

NS_CC_EXT_END
