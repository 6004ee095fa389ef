/*
 * Implements a button whose look is a map from state to retained nine-slice sprites, all added as
 * hidden children. needsLayout shows one of them, picked from the current state with the normal
 * sprite as fallback, and sizes the button to it. Each base flag setter ends in this virtual
 * needsLayout, so the touch handlers only change flags and send events, and the picture follows.
 * Highlighting also runs a tagged scale action when zoom is on.
 */
#include "CCControlButton.h"

#include "CCActionInterval.h"
#include "CCScale9Sprite.h"

USING_NS_CC;

NS_CC_EXT_BEGIN

namespace {
// The tag lets setHighlighted stop a zoom still running before it starts the next one.
const int kZoomActionTag = 0xCCCB0001;
}

CCControlButton* CCControlButton::create(CCScale9Sprite* backgroundSprite) {
    CCControlButton* button = new CCControlButton();
    if (button->initWithBackgroundSprite(backgroundSprite)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

CCControlButton::CCControlButton() = default;

// Each map entry holds the one retain taken in setBackgroundSpriteForState, released here.
CCControlButton::~CCControlButton() {
    for (auto& kv : m_backgroundSprites) kv.second->release();
}

bool CCControlButton::initWithBackgroundSprite(CCScale9Sprite* backgroundSprite) {
    if (!backgroundSprite || !CCControl::init()) return false;
    // The position is where the centre goes.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setBackgroundSpriteForState(backgroundSprite, CCControlStateNormal);
    needsLayout();
    return true;
}

CCScale9Sprite* CCControlButton::getBackgroundSpriteForState(CCControlState state) {
    auto it = m_backgroundSprites.find(state);
    return it == m_backgroundSprites.end() ? nullptr : it->second;
}

void CCControlButton::setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state) {
    // Replacing a state's sprite first detaches and releases the old one, clearing
    // m_backgroundSprite if it pointed there, so no stale pointer remains. Setting the same sprite
    // again returns early and leaves its retain alone.
    if (CCScale9Sprite* old = getBackgroundSpriteForState(state)) {
        if (old == sprite) return;
        removeChild(old, true);
        if (m_backgroundSprite == old) m_backgroundSprite = nullptr;
        old->release();
        m_backgroundSprites.erase(state);
    }
    if (sprite) {
        sprite->retain();
        m_backgroundSprites[state] = sprite;
        sprite->setVisible(false);
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        addChild(sprite);
        // A new sprite takes the preferred size only when both sides are positive, as in
        // setPreferredSize.
        if (m_preferredSize.width > 0 && m_preferredSize.height > 0) sprite->setPreferredSize(m_preferredSize);
    }
    needsLayout();
}

void CCControlButton::setPreferredSize(CCSize size) {
    m_preferredSize = size;
    if (size.width > 0 && size.height > 0) {
        for (auto& kv : m_backgroundSprites) kv.second->setPreferredSize(size);
    }
    needsLayout();
}

void CCControlButton::setHighlighted(bool highlighted) {
    CCControl::setHighlighted(highlighted);
    if (!m_zoomOnTouchDown) return;
    stopActionByTag(kZoomActionTag);
    CCAction* zoom = CCScaleTo::create(0.05f, highlighted ? 1.1f : 1.0f);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void CCControlButton::needsLayout() {
    for (auto& kv : m_backgroundSprites) kv.second->setVisible(false);
    // e.g. disabled with no disabled sprite: getState gives Disabled, that lookup fails, and the
    // normal sprite shows.
    m_backgroundSprite = getBackgroundSpriteForState(getState());
    if (!m_backgroundSprite) m_backgroundSprite = getBackgroundSpriteForState(CCControlStateNormal);
    if (!m_backgroundSprite) return;
    const bool preferred = m_preferredSize.width > 0 && m_preferredSize.height > 0;
    const CCSize size = preferred ? m_preferredSize : m_backgroundSprite->getContentSize();
    // The qualified call skips overrides such as CCEditBox::setContentSize, so layout does not
    // resize the platform part.
    CCLayerRGBA::setContentSize(size);
    m_backgroundSprite->setPosition(CCPoint(size.width / 2, size.height / 2));
    m_backgroundSprite->setVisible(true);
}

bool CCControlButton::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    m_isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(CCControlEventTouchDown);
    return true;
}

void CCControlButton::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    // A pushed touch on a disabled or selected button only drops the highlight and sends no drag
    // event.
    if (!isEnabled() || !m_isPushed || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(CCControlEventTouchDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(CCControlEventTouchDragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(CCControlEventTouchDragExit);
    } else {
        sendActionsForControlEvents(CCControlEventTouchDragOutside);
    }
}

void CCControlButton::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    // Pushed and highlight are cleared before the event is sent, so handlers see a released
    // button.
    m_isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? CCControlEventTouchUpInside : CCControlEventTouchUpOutside);
}

void CCControlButton::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    m_isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(CCControlEventTouchCancel);
}

NS_CC_EXT_END
