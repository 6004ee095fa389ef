/*
 * Handles the overlay's taps and its listener table. `append` keeps links and buttons in arrival
 * order for hit tests, and `ccTouchBegan` claims a touch for the first enabled one under the
 * finger. Moved and ended events then pass that element to every listener through `tellListeners`.
 * Listeners live in a map keyed by pointer. `m_generation` lets a dispatch stop once a listener
 * resets the content.
 */
#include "CCRichOverlay.h"

#include "CCTouch.h"
#include "REleHTMLSpans.h"

NS_CC_EXT_BEGIN

CCRichOverlay* CCRichOverlay::create() {
    CCRichOverlay* overlay = new CCRichOverlay();
    // The object is not autoreleased yet, so a failed init frees it directly.
    if (!overlay->init()) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

bool CCRichOverlay::init() {
    if (!CCLayer::init()) return false;
    setTouchMode(kCCTouchesOneByOne);
    return true;
}

CCRichOverlay::~CCRichOverlay() {
    for (auto& entry : m_listeners) delete entry.second;
}

void CCRichOverlay::append(IRichElement* element) {
    // An element that is not a REleHTMLTouchable casts to null and is dropped; the same touchable
    // appended twice is kept twice.
    if (REleHTMLTouchable* touchable = dynamic_cast<REleHTMLTouchable*>(element)) m_touchables.push_back(touchable);
}

void CCRichOverlay::reset() {
    removeAllChildren();
    m_touchables.clear();
    m_touched = nullptr;
    // A `tellListeners` loop in progress compares against this counter and stops at its next key.
    ++m_generation;
}

void CCRichOverlay::registerListener(void* key, IRichEventHandler* handler) {
    if (!handler) return;
    auto found = m_listeners.find(key);
    if (found == m_listeners.end()) {
        m_listeners[key] = handler;
    } else if (found->second != handler) {
        delete handler;   // the first handler stays; the overlay owns what it is given
    }
}

void CCRichOverlay::removeListener(void* key) {
    auto found = m_listeners.find(key);
    if (found == m_listeners.end()) return;
    // The entry is erased before the handler is deleted, so the map never holds a freed pointer.
    IRichEventHandler* handler = found->second;
    m_listeners.erase(found);
    delete handler;
}

IRichElement* CCRichOverlay::getTouchedElement() const { return m_touched; }

IRichNode* CCRichOverlay::richNode() { return dynamic_cast<IRichNode*>(getParent()); }

// A hidden label, or one off the running scene, does not take taps meant
// for what is shown.
bool CCRichOverlay::isShowing() {
    CCNode* node = getParent();
    if (!node || !node->isRunning()) return false;
    for (CCNode* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool CCRichOverlay::ccTouchBegan(CCTouch* touch, CCEvent*) {
    IRichNode* node = richNode();
    if (!node || !isShowing()) return false;
    const RRect r = node->getCompositor()->getRect();
    const CCPoint p = convertTouchToNodeSpace(touch);
    // The rectangle's y is its top edge and h reaches downward, all edges inclusive: r = (0, 100,
    // 200, 40) accepts y from 60 to 100.
    if (p.x < r.x || p.x > r.x + r.w || p.y < r.y - r.h || p.y > r.y) return false;
    // Append order decides overlaps: the first enabled touchable containing the point wins.
    for (REleHTMLTouchable* t : m_touchables) {
        if (t->isEnabled() && t->isLocationInside(p)) {
            m_touched = t;
            return true;
        }
    }
    return false;
}

void CCRichOverlay::tellListeners(const std::function<void(IRichEventHandler*)>& call) {
    // Keeps the overlay alive through the calls even if a listener releases the label.
    retain();
    const unsigned int generation = m_generation;
    std::vector<void*> keys;
    // Keys are copied and each is looked up again before its call. A listener removed mid-dispatch
    // is skipped, and one added mid-dispatch is not called this time.
    for (auto& entry : m_listeners) keys.push_back(entry.first);
    for (void* key : keys) {
        if (m_generation != generation) break;
        auto found = m_listeners.find(key);
        if (found != m_listeners.end()) call(found->second);
    }
    release();
}

void CCRichOverlay::ccTouchMoved(CCTouch* touch, CCEvent*) {
    REleHTMLTouchable* element = m_touched;
    if (!element || m_listeners.empty()) return;
    IRichNode* node = richNode();
    const CCPoint location = touch->getLocation(), delta = touch->getDelta();
    // Location and delta are passed as `CCTouch` reports them, not converted to node space as the
    // hit tests are.
    tellListeners([&](IRichEventHandler* h) { h->onMoved(node, element, element->getID(), location, delta); });
}

void CCRichOverlay::ccTouchEnded(CCTouch* touch, CCEvent*) {
    REleHTMLTouchable* element = m_touched;
    // Cleared before the listeners run, so `getTouchedElement` returns null during `onClick`.
    m_touched = nullptr;
    if (!element || !element->isLocationInside(convertTouchToNodeSpace(touch))) return;
    IRichNode* node = richNode();
    tellListeners([&](IRichEventHandler* h) { h->onClick(node, element, element->getID()); });
}

void CCRichOverlay::ccTouchCancelled(CCTouch*, CCEvent*) { m_touched = nullptr; }

NS_CC_EXT_END
