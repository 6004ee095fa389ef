/*
 * Draws an edit box's field itself from two labels, a caret layer and an optional outline texture,
 * all added as children of the box, and takes typing from the IME dispatcher while editing. Every
 * setter and every IME callback updates m_sText, m_sComposition, m_traits or the alignments, then
 * calls refresh. refresh rebuilds the shown string, cuts the label to the room, places the labels,
 * redraws or drops the outline and restarts the caret blink. Nothing is drawn until initWithSize
 * has built the nodes, because refresh returns early while m_pLabel is null.
 */
#include "CCEditBoxImplDesktop.h"

#include <algorithm>
#include <cmath>

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCIMEDispatcher.h"
#include "CCLabelTTF.h"
#include "CCLayer.h"
#include "CCRenderTexture.h"
#include "CCScene.h"
#include "CCScriptSupport.h"
#include "CCTexture2D.h"
#include "ccUTF8.h"

USING_NS_CC;

NS_CC_EXT_BEGIN

namespace {
const int kFieldZOrder = 9999;
const float kMargin = 5.f;          // left and right of the text
const float kMarginY = 6.f;         // above and below it
const float kStrokeRadius = 2.f;
const int kStrokeZOrder = 100;
const int kCaretBlinkTag = 0xCCEB0001;
const char kPasswordDot[] = "\xE2\x97\x8F";   // U+25CF
}  // namespace

// --- the phone field's settings --------------------------------------------------------------

int CCEditBoxFieldTraits::keyboardTypeFor(EditBoxInputMode mode) {
    // Modes 1 to 5 index the table from 0: mode 3 gives kTypes[2] = 5, which equals kPhonePad, so
    // accepts then limits typing to "0123456789+*#". Any other mode gives 0.
    static const int kTypes[] = {7, 2, 5, 3, 8};
    return mode >= 1 && mode <= 5 ? kTypes[mode - 1] : 0;
}

int CCEditBoxFieldTraits::returnKeyFor(KeyboardReturnType type) {
    // Same mapping as keyboardTypeFor: type 2 gives kKeys[1] = 7, and anything outside 1 to 4
    // gives 0.
    static const int kKeys[] = {9, 7, 6, 1};
    return type >= 1 && type <= 4 ? kKeys[type - 1] : 0;
}

void CCEditBoxFieldTraits::applyInputFlag(EditBoxInputFlag flag) {
    switch (flag) {
    case kEditBoxInputFlagPassword: secure = true; break;
    case kEditBoxInputFlagSensitive: autocorrection = 1; break;
    case kEditBoxInputFlagInitialCapsWord: autocapitalization = 1; break;
    case kEditBoxInputFlagInitialCapsSentence: autocapitalization = 2; break;
    case kEditBoxInputFlagInitialCapsAllCharacters: autocapitalization = 3; break;
    }
}

// --- the outline ----------------------------------------------------------------------------------

CCRenderTexture* _CreateStroke(CCLabelTTF* label, float radius, ccColor3B color) {
    // Returns null without touching the label, so callers must allow for no outline.
    if (!label || !label->getTexture() || !label->getParent()) return nullptr;
    // The part of the text the label shows (a cut label shows less than its
    // texture).
    const CCSize size = label->getContentSize();
    const CCPoint anchor = label->getAnchorPoint();
    // The picture is padded by the radius on every side: a 100x20 label with radius 2 gives a
    // 104x24 texture.
    CCRenderTexture* rt =
        CCRenderTexture::create((int)(size.width + 2 * radius), (int)(size.height + 2 * radius));
    if (!rt) return nullptr;

    const CCPoint position = label->getPosition();
    const ccColor3B savedColor = label->getColor();
    const bool savedVisible = label->isVisible();
    const GLubyte savedOpacity = label->getOpacity();
    const ccBlendFunc savedBlend = label->getBlendFunc();
    // For the duration of the drawing the label is shown, fully opaque, in the outline colour,
    // with additive blending so the overlapping copies add up. Every change is undone below once
    // the texture has been drawn.
    label->setColor(color);
    label->setVisible(true);
    label->setOpacity(255);
    label->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE});

    // This is where the label's anchor sits inside the padded picture: anchor (0, 0.5) on a 100x20
    // label gives (2, 12).
    const CCPoint centre(radius + anchor.x * size.width, radius + anchor.y * size.height);
    rt->beginWithClear(0, 0, 0, 0);
    // Twelve copies, one every 30 degrees, each moved the radius away from the centre.
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const float a = (float)degrees * (float)M_PI / 180.f;
        label->setPosition(CCPoint(centre.x + radius * sinf(a), centre.y + radius * cosf(a)));
        label->visit();
    }
    rt->end();

    label->setOpacity(savedOpacity);
    label->setPosition(position);
    label->setColor(savedColor);
    label->setBlendFunc(savedBlend);
    label->setVisible(savedVisible);

    // The render texture draws its picture centred on its position.
    rt->setPosition(CCPoint(position.x - (size.width * anchor.x - size.width / 2),
                            position.y - (size.height * anchor.y - size.height / 2)));
    // With anchor (0, 0.5) and width 100, x moves 50 to the right and y stays the same.
    rt->setAnchorPoint(anchor);
    // The label is raised one step above the texture so the outline stays behind the text.
    label->getParent()->addChild(rt, kStrokeZOrder);
    label->getParent()->reorderChild(label, kStrokeZOrder + 1);
    return rt;
}

// --- the field --------------------------------------------------------------------------------------

CCEditBoxImpl* ccCreateEditBoxImpl(CCEditBox* editBox) { return new CCEditBoxImplDesktop(editBox); }

CCEditBoxImplDesktop::CCEditBoxImplDesktop(CCEditBox* editBox) : CCEditBoxImpl(editBox) {}

// The nodes are the box's children and go with it.
CCEditBoxImplDesktop::~CCEditBoxImplDesktop() {
    // If the field is destroyed mid-edit, the dispatcher is still told the keyboard is closed.
    if (m_bEditing) CCIMEDispatcher::setKeyboardOpen(false);
    CC_SAFE_RELEASE(m_pStroke);
}

// Each size (the box's own, or a preferred size later) sets the text's
// size to two thirds of the box's height.
bool CCEditBoxImplDesktop::initWithSize(const CCSize& size) {
    // A box 30 high gives a 20-point font. The caret is made this tall too.
    m_nFontSize = (int)(size.height * 2 / 3);
    // The nodes are made only on the first call. Later calls resize them and leave the existing
    // children in place.
    if (!m_pLabel) {
        m_pLabel = CCLabelTTF::create("", "", (float)m_nFontSize);
        m_pLabelPlaceHolder = CCLabelTTF::create("", "", (float)m_nFontSize);
        m_pLabelPlaceHolder->setColor(ccc3(166, 166, 166));
        m_pLabelPlaceHolder->setVisible(false);
        m_pCaret = CCLayerColor::create(ccc4(255, 255, 255, 255), 2, (GLfloat)m_nFontSize);
        for (CCLabelTTF* l : {m_pLabel, m_pLabelPlaceHolder}) {
            l->setHorizontalAlignment(kCCTextAlignmentLeft);
            l->setVerticalAlignment(kCCVerticalTextAlignmentCenter);
            l->setAnchorPoint(CCPoint(0, 0.5f));
            m_pEditBox->addChild(l, kFieldZOrder);
        }
        m_pEditBox->addChild(m_pCaret, kFieldZOrder);
    }
    m_tContentSize = size;
    // Reapplies the current font name so only the size changes.
    setFont(m_pLabel->getFontName(), m_nFontSize);
    setContentSize(size);
    return true;
}

void CCEditBoxImplDesktop::setFont(const char* fontName, int fontSize) {
    // A size of 0 or below keeps the previous size but still applies the font name.
    if (fontSize > 0) m_nFontSize = fontSize;
    for (CCLabelTTF* l : {m_pLabel, m_pLabelPlaceHolder}) {
        l->setFontName(fontName);
        l->setFontSize((float)m_nFontSize);
    }
    // The caret stays as tall as the font.
    m_pCaret->changeHeight((GLfloat)m_nFontSize);
    refresh();
}

void CCEditBoxImplDesktop::setFontColor(const ccColor3B& color) {
    m_colText = color;
    m_pLabel->setColor(color);
    // The caret blinks in the text's colour.
    m_pCaret->setColor(color);
}

// The placeholder keeps the text's font and size, as the phone's field has
// one font for both.
void CCEditBoxImplDesktop::setPlaceholderFont(const char* fontName, int fontSize) {
    CC_UNUSED_PARAM(fontName);
    CC_UNUSED_PARAM(fontSize);
}

void CCEditBoxImplDesktop::setPlaceholderFontColor(const ccColor3B& color) { m_pLabelPlaceHolder->setColor(color); }

void CCEditBoxImplDesktop::setInputMode(EditBoxInputMode inputMode) {
    // This only stores the value. Only kPhonePad and kDecimalPad change what accepts lets through,
    // starting with the next insert.
    m_traits.keyboardType = CCEditBoxFieldTraits::keyboardTypeFor(inputMode);
}

void CCEditBoxImplDesktop::setReturnType(KeyboardReturnType returnType) {
    m_traits.returnKey = CCEditBoxFieldTraits::returnKeyFor(returnType);
}

void CCEditBoxImplDesktop::setInputFlag(EditBoxInputFlag inputFlag) {
    // The refresh makes a password flag turn existing text into dots at once.
    m_traits.applyInputFlag(inputFlag);
    refresh();
}

void CCEditBoxImplDesktop::setHAlignment(CCTextAlignment alignment) {
    m_eHAlignment = alignment;
    refresh();
}

void CCEditBoxImplDesktop::setVAlignment(CCVerticalTextAlignment alignment) {
    m_eVAlignment = alignment;
    refresh();
}

void CCEditBoxImplDesktop::setText(const char* text) {
    // A null text becomes empty. No change events are sent for text set this way.
    m_sText = text ? text : "";
    refresh();
}

void CCEditBoxImplDesktop::setPlaceHolder(const char* text) {
    m_pLabelPlaceHolder->setString(text);
    refresh();
}

// The phone moves its whole view; here the running scene moves. A box
// that is not being edited only ever moves it back down.
void CCEditBoxImplDesktop::doAnimationWhenKeyboardMove(float duration, float distance) {
    // Editing allows any nonzero move. Idle allows only negative ones. A zero move starts no
    // action.
    if (!m_bEditing && distance >= 0) return;
    if (distance == 0) return;
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    // A negative duration is clamped to 0. Nothing moves when there is no running scene.
    if (scene) scene->runAction(CCMoveBy::create(std::max(0.f, duration), CCPoint(0, distance)));
}

void CCEditBoxImplDesktop::openKeyboard() {
    // The guard keeps an editing field from attaching twice. m_bEditing itself is set in
    // didAttachWithIME.
    if (!m_bEditing) attachWithIME();
}

void CCEditBoxImplDesktop::closeKeyboard() {
    if (m_bEditing) detachWithIME();
}

// The labels and caret are children of the box, so they follow its position, visibility and anchor
// without help.
void CCEditBoxImplDesktop::setPosition(const CCPoint& pos) { CC_UNUSED_PARAM(pos); }

void CCEditBoxImplDesktop::setVisible(bool visible) { CC_UNUSED_PARAM(visible); }

void CCEditBoxImplDesktop::setAnchorPoint(const CCPoint& anchorPoint) { CC_UNUSED_PARAM(anchorPoint); }

void CCEditBoxImplDesktop::setContentSize(const CCSize& size) {
    m_tContentSize = size;
    refresh();
}

// Each entry from the IME keeps the box (and so this field) alive until it
// returns: a delegate or script may let the box go while it is told.
void CCEditBoxImplDesktop::didAttachWithIME() {
    m_pEditBox->retain();
    // m_bEditing is set before the refresh so it shows the caret, the composition and the tail
    // cut.
    m_bEditing = true;
    CCIMEDispatcher::setKeyboardOpen(true);
    refresh();
    if (m_pDelegate) m_pDelegate->editBoxEditingDidBegin(m_pEditBox);
    sendScriptEvent("began");
    m_pEditBox->release();
}

void CCEditBoxImplDesktop::didDetachWithIME() {
    m_bEditing = false;
    // Uncommitted composition is dropped, not kept as text.
    m_sComposition.clear();
    CCIMEDispatcher::setKeyboardOpen(false);
    m_pEditBox->retain();
    // The box receives the final text before the delegate and the script hear of the end.
    m_pEditBox->setText(m_sText.c_str());
    if (m_pDelegate) {
        m_pDelegate->editBoxEditingDidEnd(m_pEditBox);
        // Every end of editing reports both the end and a return, whether enter, escape or another
        // receiver caused it.
        m_pDelegate->editBoxReturn(m_pEditBox);
    }
    sendScriptEvent("ended");
    sendScriptEvent("return");
    refresh();
    m_pEditBox->release();
}

// The phone's pads for numbers and decimals refuse other characters; its
// other keyboards type anything.
bool CCEditBoxImplDesktop::accepts(const std::string& text) const {
    // The check is byte by byte, so any non-ASCII character fails on both pads: "12.5" passes the
    // decimal pad, "1,5" fails.
    const char* allowed = m_traits.keyboardType == CCEditBoxFieldTraits::kPhonePad     ? "0123456789+*#"
                          : m_traits.keyboardType == CCEditBoxFieldTraits::kDecimalPad ? "0123456789."
                                                                                       : nullptr;
    if (allowed && text.find_first_not_of(allowed) != std::string::npos) return false;
    if (m_nMaxLength < 0) return true;
    // The limit counts UTF-8 characters of the kept text plus the insert, without the composition.
    // With a maximum of 5 and text "abc", "de" is accepted but "def" (6) drops the whole insert.
    const long chars = cc_utf8_strlen(m_sText.data(), (int)m_sText.size()) +
                       cc_utf8_strlen(text.data(), (int)text.size());
    return chars <= m_nMaxLength;
}

void CCEditBoxImplDesktop::insertText(const char* text, int len) {
    m_pEditBox->retain();
    std::string inserted(text, (size_t)len);
    // Everything from the first line feed on is dropped: "ab\ncd" inserts "ab" and then ends
    // editing.
    const size_t lineFeed = inserted.find('\n');
    if (lineFeed != std::string::npos) inserted.erase(lineFeed);
    // A commit or a rejection both clear the composition, and the refresh removes it from view.
    m_sComposition.clear();
    if (!inserted.empty() && accepts(inserted)) {
        m_sText += inserted;
        textChanged();
    } else {
        refresh();
    }
    // Editing ends only after the text before the line feed has been added and reported.
    if (lineFeed != std::string::npos) closeKeyboard();
    m_pEditBox->release();
}

void CCEditBoxImplDesktop::setCompositionText(const char* text, int len) {
    m_sComposition.assign(text, (size_t)len);
    refresh();
}

void CCEditBoxImplDesktop::deleteBackward() {
    if (m_sText.empty()) return;
    m_pEditBox->retain();
    // Erases from the start of the last UTF-8 character, so a multi-byte character goes in one
    // step.
    m_sText.erase(cc_utf8_last_char_offset(m_sText.data(), m_sText.size()));
    textChanged();
    m_pEditBox->release();
}

void CCEditBoxImplDesktop::textChanged() {
    refresh();
    // The labels show the new text before the delegate and the script hear of it.
    if (m_pDelegate) m_pDelegate->editBoxTextChanged(m_pEditBox, m_sText);
    sendScriptEvent("changed");
}

void CCEditBoxImplDesktop::sendScriptEvent(const char* name) {
    const int handler = m_pEditBox->getScriptEditBoxHandler();
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    // A handler of 0 means none is registered, so no script event is sent.
    if (handler && engine) engine->executeEvent(handler, name, m_pEditBox, "CCEditBox");
}

const char* CCEditBoxImplDesktop::getShownText() { return m_pLabel->getString(); }

bool CCEditBoxImplDesktop::isPlaceholderShown() { return m_pLabelPlaceHolder->isVisible(); }

bool CCEditBoxImplDesktop::isCaretShown() { return m_bEditing && m_pCaret->isVisible(); }

bool CCEditBoxImplDesktop::isStrokeShown() { return m_pStroke && m_pStroke->isVisible() && m_pStroke->getParent(); }

void CCEditBoxImplDesktop::refresh() {
    if (!m_pLabel) return;
    std::string shown;
    if (m_traits.secure) {
        // One dot per UTF-8 character, not per byte: "héllo" is 6 bytes but 5 dots.
        for (long i = cc_utf8_strlen(m_sText.data(), (int)m_sText.size()); i > 0; --i) shown += kPasswordDot;
    } else {
        shown = m_sText;
    }
    // The composition is shown as typed, even in password mode.
    if (m_bEditing) shown += m_sComposition;
    m_pLabel->setString(shown.c_str());
    // Exactly one of the text label and the placeholder is visible.
    m_pLabel->setVisible(!shown.empty());
    m_pLabelPlaceHolder->setVisible(shown.empty());

    // Too wide: keep the head while idle, the tail (where the caret is)
    // while editing.
    float shownWidth = 0;
    if (CCTexture2D* texture = shown.empty() ? nullptr : m_pLabel->getTexture()) {
        const CCSize full = texture->getContentSize();
        const float room = std::max(0.f, m_tContentSize.width - 2 * kMargin);
        const float width = std::min(full.width, room);
        // The room is the width minus 2 * kMargin. In a 100-wide box (room 90) a 150-wide text
        // shows x 60 to 150 while editing and x 0 to 90 while idle.
        m_pLabel->setTextureRect(CCRect(m_bEditing ? full.width - width : 0, 0, width, full.height));
        shownWidth = width;
    }
    placeLabels(shownWidth);
    // The outline belongs to the idle text only.
    if (!m_bEditing && !shown.empty()) {
        updateShadowLabel();
    } else {
        removeShadowLabel();
    }

    m_pCaret->stopActionByTag(kCaretBlinkTag);
    m_pCaret->setVisible(m_bEditing);
    if (!m_bEditing) return;
    // The caret sits right after the shown text, here at 5 + 90 = 95, and is centred vertically in
    // the box.
    m_pCaret->setPosition(CCPoint(kMargin + shownWidth, (m_tContentSize.height - m_pCaret->getContentSize().height) / 2));
    // Shown at once after every change, then on and off each half second.
    CCAction* blink = CCRepeatForever::create(CCSequence::create(CCDelayTime::create(0.5f), CCHide::create(),
                                                                 CCDelayTime::create(0.5f), CCShow::create(), nullptr));
    blink->setTag(kCaretBlinkTag);
    m_pCaret->runAction(blink);
}


void CCEditBoxImplDesktop::placeLabels(float shownWidth) {
    static const float kAlign[] = {0.f, 0.5f, 1.f};
    const float room = std::max(0.f, m_tContentSize.width - 2 * kMargin);
    // Alignments outside 0 to 2 fall back to left. Editing always uses left and centre.
    const float h = m_bEditing ? 0.f : kAlign[m_eHAlignment >= 0 && m_eHAlignment <= 2 ? m_eHAlignment : 0];
    const int v = m_bEditing ? kCCVerticalTextAlignmentCenter : m_eVAlignment;
    for (CCLabelTTF* l : {m_pLabel, m_pLabelPlaceHolder}) {
        // The text label uses its cut width. The placeholder is not cut, so it uses its own width,
        // capped at the room.
        const float width = l == m_pLabel ? shownWidth : std::min(room, l->getContentSize().width);
        const float half = l->getContentSize().height / 2;
        // Top and bottom keep kMarginY between the label's edge and the box's edge. Otherwise the
        // label is centred.
        const float y = v == kCCVerticalTextAlignmentTop      ? m_tContentSize.height - kMarginY - half
                        : v == kCCVerticalTextAlignmentBottom ? kMarginY + half
                                                              : m_tContentSize.height / 2;
        // With room 90, a 40-wide placeholder centred (0.5) gets x = 5 + 50 * 0.5 = 30.
        l->setPosition(CCPoint(kMargin + (room - width) * h, y));
    }
}

// The old outline leaves the box before a new one is made from the label
// as it is now.
void CCEditBoxImplDesktop::updateShadowLabel() {
    removeShadowLabel();
    m_pStroke = _CreateStroke(m_pLabel, kStrokeRadius, ccc3(0, 0, 0));
    // The field keeps its own reference, so m_pStroke stays valid until removeShadowLabel drops
    // it.
    CC_SAFE_RETAIN(m_pStroke);
}

void CCEditBoxImplDesktop::removeShadowLabel() {
    if (!m_pStroke) return;
    // The texture leaves the box before the reference is released and the pointer is nulled.
    m_pStroke->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE_NULL(m_pStroke);
}

NS_CC_EXT_END
