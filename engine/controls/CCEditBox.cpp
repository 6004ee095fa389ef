/*
 * Implements the text box as a control button that stores most settings in its own fields and also
 * forwards them to a platform part created in init. The stored values therefore survive when no
 * part exists. Init registers the box as its own touch-up-inside target, and that action opens the
 * keyboard. Node overrides pass position, size, anchor, visibility, drawing and enter on to the
 * part, while onExit closes the keyboard. The keyboard notifications work out how far the view
 * must rise, ask the part to animate it, then put the box back at its home position.
 */
#include "CCEditBox.h"

#include <cctype>
#include <climits>
#include <cstdio>

#include "CCEditBoxImpl.h"
#include "CCScale9Sprite.h"
#include "CCScriptSupport.h"

USING_NS_CC;

NS_CC_EXT_BEGIN

CCEditBox* CCEditBox::create(const CCSize& size, CCScale9Sprite* normal9SpriteBg, CCScale9Sprite* pressed9SpriteBg,
                             CCScale9Sprite* disabled9SpriteBg) {
    // The optional backgrounds are set only after init has installed the normal one and the
    // preferred size, so they pick up that size when added.
    CCEditBox* box = new CCEditBox();
    if (box->initWithSizeAndBackgroundSprite(size, normal9SpriteBg)) {
        if (pressed9SpriteBg) box->setBackgroundSpriteForState(pressed9SpriteBg, CCControlStateHighlighted);
        if (disabled9SpriteBg) box->setBackgroundSpriteForState(disabled9SpriteBg, CCControlStateDisabled);
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

CCEditBox::CCEditBox() = default;

CCEditBox::~CCEditBox() {
    // The platform part is owned and deleted here. The script handler is removed through the
    // script engine when one is set.
    delete m_pEditBoxImpl;
    unregisterScriptEditBoxHandler();
}

bool CCEditBox::initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* normal9SpriteBg) {
    if (!CCControlButton::initWithBackgroundSprite(normal9SpriteBg)) return false;
    // The part is created only after the button init succeeds, so a missing background returns
    // false before any part exists.
    m_pEditBoxImpl = ccCreateEditBoxImpl(this);
    m_pEditBoxImpl->initWithSize(size);
    setZoomOnTouchDown(false);
    setPreferredSize(size);
    // Position (0, 0) leaves the home position unset; see setPosition.
    setPosition(CCPoint(0, 0));
    addTargetWithActionForControlEvents(this, cccontrol_selector(CCEditBox::touchDownAction),
                                        CCControlEventTouchUpInside);
    return true;
}

void CCEditBox::touchDownAction(CCObject* sender, CCControlEvent controlEvent) {
    CC_UNUSED_PARAM(sender);
    CC_UNUSED_PARAM(controlEvent);
    if (m_pEditBoxImpl) m_pEditBoxImpl->openKeyboard();
}

void CCEditBox::setDelegate(CCEditBoxDelegate* delegate) {
    m_pDelegate = delegate;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setDelegate(delegate);
}

void CCEditBox::registerScriptEditBoxHandler(int handler) {
    // Unregistering first removes the previous handler from the script engine, so registering
    // again drops the old one.
    unregisterScriptEditBoxHandler();
    m_nScriptEditBoxHandler = handler;
}

void CCEditBox::unregisterScriptEditBoxHandler() {
    if (m_nScriptEditBoxHandler == 0) return;
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
        engine->removeScriptHandler(m_nScriptEditBoxHandler);
    }
    m_nScriptEditBoxHandler = 0;
}

void CCEditBox::setText(const char* text) {
    if (!text) return;
    m_strText = text;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setText(text);
}

// The text is read from the platform part rather than m_strText, so typed text is returned.
// Without a part the result is empty.
const char* CCEditBox::getText() { return m_pEditBoxImpl ? m_pEditBoxImpl->getText() : ""; }

void CCEditBox::setFont(const char* fontName, int fontSize) {
    m_strFontName = fontName ? fontName : "";
    m_nFontSize = fontSize;
    // A null name is stored as empty but is not passed to the part.
    if (fontName && m_pEditBoxImpl) m_pEditBoxImpl->setFont(fontName, fontSize);
}

void CCEditBox::setFontName(const char* fontName) { setFont(fontName, m_nFontSize); }

void CCEditBox::setFontSize(int fontSize) {
    m_nFontSize = fontSize;
    // The size change reuses the stored name, which is empty if none was set.
    if (m_pEditBoxImpl) m_pEditBoxImpl->setFont(m_strFontName.c_str(), fontSize);
}

void CCEditBox::setFontColor(const ccColor3B& color) {
    m_colText = color;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setFontColor(color);
}

void CCEditBox::setPlaceholderFont(const char* fontName, int fontSize) {
    m_strPlaceholderFontName = fontName ? fontName : "";
    m_nPlaceholderFontSize = fontSize;
    if (fontName && m_pEditBoxImpl) m_pEditBoxImpl->setPlaceholderFont(fontName, fontSize);
}

void CCEditBox::setPlaceholderFontName(const char* fontName) { setPlaceholderFont(fontName, m_nPlaceholderFontSize); }

void CCEditBox::setPlaceholderFontSize(int fontSize) {
    m_nPlaceholderFontSize = fontSize;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPlaceholderFont(m_strPlaceholderFontName.c_str(), fontSize);
}

void CCEditBox::setPlaceholderFontColor(const ccColor3B& color) {
    m_colPlaceHolder = color;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPlaceholderFontColor(color);
}

void CCEditBox::setPlaceHolder(const char* text) {
    if (!text) return;
    m_strPlaceHolder = text;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPlaceHolder(text);
}

void CCEditBox::setHAlignment(CCTextAlignment alignment) {
    if (m_pEditBoxImpl) m_pEditBoxImpl->setHAlignment(alignment);
}

void CCEditBox::setVAlignment(CCVerticalTextAlignment alignment) {
    if (m_pEditBoxImpl) m_pEditBoxImpl->setVAlignment(alignment);
}

void CCEditBox::setTextFromInt(int v) {
    char buffer[64];
    snprintf(buffer, sizeof buffer, "%d", v);
    setText(buffer);
}

// atoi's reading (blanks, a sign, digits) without its overflow: a number
// typed past the int range stops at the range's end.
int CCEditBox::getTextFromInt() {
    const char* p = m_pEditBoxImpl ? m_pEditBoxImpl->getText() : nullptr;
    if (!p) return 0;
    while (isspace((unsigned char)*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long value = 0;
    for (; isdigit((unsigned char)*p); ++p) {
        value = value * 10 + (*p - '0');
        // The loop stops once value passes INT_MAX + 1, so long digit runs cannot overflow the
        // long long. e.g. "-2147483648" yields INT_MIN exactly, while "99999999999" breaks after
        // ten digits and yields INT_MAX.
        if (value > (long long)INT_MAX + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return (int)value;
}

void CCEditBox::setInputMode(EditBoxInputMode inputMode) {
    m_eEditBoxInputMode = inputMode;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setInputMode(inputMode);
}

void CCEditBox::setMaxLength(int maxLength) {
    m_nMaxLength = maxLength;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setMaxLength(maxLength);
}

void CCEditBox::setInputFlag(EditBoxInputFlag inputFlag) {
    m_eEditBoxInputFlag = inputFlag;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setInputFlag(inputFlag);
}

void CCEditBox::setReturnType(KeyboardReturnType returnType) {
    m_eKeyboardReturnType = returnType;
    if (m_pEditBoxImpl) m_pEditBoxImpl->setReturnType(returnType);
}

bool CCEditBox::isEditing() { return m_pEditBoxImpl && m_pEditBoxImpl->isEditing(); }

void CCEditBox::setPreferredSize(CCSize size) {
    CCControlButton::setPreferredSize(size);
    // The part is resized again so its field keeps matching the button's background.
    if (m_pEditBoxImpl) m_pEditBoxImpl->initWithSize(size);
}

void CCEditBox::setPosition(const CCPoint& pos) {
    CCControlButton::setPosition(pos);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setPosition(pos);
    // Only the first position other than (0, 0) becomes home. Later moves, including those made by
    // goHome, leave it as it is.
    if (m_homePosition.equals(CCPointZero) && !pos.equals(CCPointZero)) m_homePosition = pos;
}

void CCEditBox::setVisible(bool visible) {
    CCControlButton::setVisible(visible);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setVisible(visible);
}

void CCEditBox::setContentSize(const CCSize& size) {
    CCControlButton::setContentSize(size);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setContentSize(size);
}

void CCEditBox::setAnchorPoint(const CCPoint& anchorPoint) {
    CCControlButton::setAnchorPoint(anchorPoint);
    if (m_pEditBoxImpl) m_pEditBoxImpl->setAnchorPoint(anchorPoint);
}

void CCEditBox::visit() {
    CCControlButton::visit();
    if (m_pEditBoxImpl) m_pEditBoxImpl->visit();
}

void CCEditBox::onEnter() {
    CCControlButton::onEnter();
    if (m_pEditBoxImpl) m_pEditBoxImpl->onEnter();
}

void CCEditBox::onExit() {
    CCControlButton::onExit();
    if (m_pEditBoxImpl) m_pEditBoxImpl->closeKeyboard();
}

// The box's world rectangle, lowered by 4 points of margin; when the
// keyboard's end rectangle meets it, the view must rise by the overlap. A
// keyboard that does not meet it moves nothing (an overlap kept from an
// earlier keyboard would move the view again and leave it shifted).
void CCEditBox::keyboardWillShow(CCIMEKeyboardNotificationInfo& info) {
    CCRect box = CCRectApplyAffineTransform(CCRect(0, 0, getContentSize().width, getContentSize().height),
                                            nodeToWorldTransform());
    box.origin.y -= 4;
    // e.g. a box whose bottom is at y 104 drops to 100. A keyboard whose top is 300 and that meets
    // it gives an adjust height of 200.
    m_fAdjustHeight = box.intersectsRect(info.end) ? info.end.getMaxY() - box.getMinY() : 0.f;
    if (!m_pEditBoxImpl) return;
    m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, m_fAdjustHeight);
    goHome();
}

void CCEditBox::keyboardWillHide(CCIMEKeyboardNotificationInfo& info) {
    if (!m_pEditBoxImpl) return;
    // The height stored by the last show is used, negated, so a hide after a show that moved 200
    // moves back 200.
    m_pEditBoxImpl->doAnimationWhenKeyboardMove(info.duration, -m_fAdjustHeight);
    goHome();
}

void CCEditBox::goHome() {
    // A box never placed away from (0, 0) has no home and stays where it is.
    if (!m_homePosition.equals(CCPointZero)) setPosition(m_homePosition);
}

NS_CC_EXT_END
