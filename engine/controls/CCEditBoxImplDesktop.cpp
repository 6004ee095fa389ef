#include "CCEditBoxImplDesktop.h"

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCIMEDispatcher.h"
#include "CCLabelTTF.h"
#include "CCLayer.h"
#include "CCScriptSupport.h"
#include "CCTexture2D.h"
#include "ccUTF8.h"

USING_NS_CC;

NS_CC_EXT_BEGIN

namespace {
const int kFieldZOrder = 9999;
const float kMargin = 5.f;
const int kCaretBlinkTag = 0xCCEB0001;
const char kPasswordDot[] = "\xE2\x97\x8F";   // U+25CF
}  // namespace

CCEditBoxImpl* ccCreateEditBoxImpl(CCEditBox* editBox) { return new CCEditBoxImplDesktop(editBox); }

CCEditBoxImplDesktop::CCEditBoxImplDesktop(CCEditBox* editBox) : CCEditBoxImpl(editBox) {}

// The nodes are the box's children and go with it.
CCEditBoxImplDesktop::~CCEditBoxImplDesktop() {
    if (m_bEditing) CCIMEDispatcher::setKeyboardOpen(false);
}

bool CCEditBoxImplDesktop::initWithSize(const CCSize& size) {
    if (!m_pLabel) {
        m_nFontSize = (int)(size.height * 2 / 3);
        m_pLabel = CCLabelTTF::create("", "", (float)m_nFontSize);
        m_pLabelPlaceHolder = CCLabelTTF::create("", "", (float)m_nFontSize);
        m_pLabelPlaceHolder->setColor(ccc3(166, 166, 166));
        m_pCaret = CCLayerColor::create(ccc4(255, 255, 255, 255), 2, (GLfloat)m_nFontSize);
        for (CCNode* n : {static_cast<CCNode*>(m_pLabel), static_cast<CCNode*>(m_pLabelPlaceHolder)}) {
            n->setAnchorPoint(CCPoint(0, 0.5f));
            m_pEditBox->addChild(n, kFieldZOrder);
        }
        m_pEditBox->addChild(m_pCaret, kFieldZOrder);
    }
    setContentSize(size);
    return true;
}

void CCEditBoxImplDesktop::setFont(const char* fontName, int fontSize) {
    if (fontSize > 0) m_nFontSize = fontSize;
    for (CCLabelTTF* l : {m_pLabel, m_pLabelPlaceHolder}) {
        l->setFontName(fontName);
        l->setFontSize((float)m_nFontSize);
    }
    m_pCaret->changeHeight((GLfloat)m_nFontSize);
    refresh();
}

void CCEditBoxImplDesktop::setFontColor(const ccColor3B& color) {
    m_colText = color;
    m_pLabel->setColor(color);
    m_pCaret->setColor(color);
}

// The placeholder keeps the text's font and size, as the phone's field has
// one font for both.
void CCEditBoxImplDesktop::setPlaceholderFont(const char* fontName, int fontSize) {
    CC_UNUSED_PARAM(fontName);
    CC_UNUSED_PARAM(fontSize);
}

void CCEditBoxImplDesktop::setPlaceholderFontColor(const ccColor3B& color) { m_pLabelPlaceHolder->setColor(color); }

void CCEditBoxImplDesktop::setInputMode(EditBoxInputMode inputMode) { m_eInputMode = inputMode; }

void CCEditBoxImplDesktop::setInputFlag(EditBoxInputFlag inputFlag) {
    m_eInputFlag = inputFlag;
    refresh();
}

void CCEditBoxImplDesktop::setText(const char* text) {
    m_sText = text ? text : "";
    refresh();
}

void CCEditBoxImplDesktop::setPlaceHolder(const char* text) {
    m_pLabelPlaceHolder->setString(text);
    refresh();
}

void CCEditBoxImplDesktop::doAnimationWhenKeyboardMove(float duration, float distance) {
    CC_UNUSED_PARAM(duration);
    CC_UNUSED_PARAM(distance);
}

void CCEditBoxImplDesktop::openKeyboard() {
    if (!m_bEditing) attachWithIME();
}

void CCEditBoxImplDesktop::closeKeyboard() {
    if (m_bEditing) detachWithIME();
}

void CCEditBoxImplDesktop::setPosition(const CCPoint& pos) { CC_UNUSED_PARAM(pos); }

void CCEditBoxImplDesktop::setVisible(bool visible) { CC_UNUSED_PARAM(visible); }

void CCEditBoxImplDesktop::setAnchorPoint(const CCPoint& anchorPoint) { CC_UNUSED_PARAM(anchorPoint); }

void CCEditBoxImplDesktop::setContentSize(const CCSize& size) {
    m_tContentSize = size;
    m_pLabel->setPosition(CCPoint(kMargin, size.height / 2));
    m_pLabelPlaceHolder->setPosition(CCPoint(kMargin, size.height / 2));
    refresh();
}

// Each entry from the IME keeps the box (and so this field) alive until it
// returns: a delegate or script may let the box go while it is told.
void CCEditBoxImplDesktop::didAttachWithIME() {
    m_pEditBox->retain();
    m_bEditing = true;
    CCIMEDispatcher::setKeyboardOpen(true);
    refresh();
    if (m_pDelegate) m_pDelegate->editBoxEditingDidBegin(m_pEditBox);
    sendScriptEvent("began");
    m_pEditBox->release();
}

void CCEditBoxImplDesktop::didDetachWithIME() {
    m_bEditing = false;
    m_sComposition.clear();
    CCIMEDispatcher::setKeyboardOpen(false);
    m_pEditBox->retain();
    m_pEditBox->setText(m_sText.c_str());
    if (m_pDelegate) {
        m_pDelegate->editBoxEditingDidEnd(m_pEditBox);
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
    const char* allowed = m_eInputMode == kEditBoxInputModePhoneNumber ? "0123456789+*#"
                          : m_eInputMode == kEditBoxInputModeDecimal   ? "0123456789."
                                                                       : nullptr;
    if (allowed && text.find_first_not_of(allowed) != std::string::npos) return false;
    if (m_nMaxLength < 0) return true;
    const long chars = cc_utf8_strlen(m_sText.data(), (int)m_sText.size()) +
                       cc_utf8_strlen(text.data(), (int)text.size());
    return chars <= m_nMaxLength;
}

void CCEditBoxImplDesktop::insertText(const char* text, int len) {
    m_pEditBox->retain();
    std::string inserted(text, (size_t)len);
    const size_t lineFeed = inserted.find('\n');
    if (lineFeed != std::string::npos) inserted.erase(lineFeed);
    m_sComposition.clear();
    if (!inserted.empty() && accepts(inserted)) {
        m_sText += inserted;
        textChanged();
    } else {
        refresh();
    }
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
    m_sText.erase(cc_utf8_last_char_offset(m_sText.data(), m_sText.size()));
    textChanged();
    m_pEditBox->release();
}

void CCEditBoxImplDesktop::textChanged() {
    refresh();
    if (m_pDelegate) m_pDelegate->editBoxTextChanged(m_pEditBox, m_sText);
    sendScriptEvent("changed");
}

void CCEditBoxImplDesktop::sendScriptEvent(const char* name) {
    const int handler = m_pEditBox->getScriptEditBoxHandler();
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (handler && engine) engine->executeEvent(handler, name, m_pEditBox, "CCEditBox");
}

const char* CCEditBoxImplDesktop::getShownText() { return m_pLabel->getString(); }

bool CCEditBoxImplDesktop::isPlaceholderShown() { return m_pLabelPlaceHolder->isVisible(); }

bool CCEditBoxImplDesktop::isCaretShown() { return m_bEditing && m_pCaret->isVisible(); }

void CCEditBoxImplDesktop::refresh() {
    if (!m_pLabel) return;
    std::string shown;
    if (m_eInputFlag == kEditBoxInputFlagPassword) {
        for (long i = cc_utf8_strlen(m_sText.data(), (int)m_sText.size()); i > 0; --i) shown += kPasswordDot;
    } else {
        shown = m_sText;
    }
    if (m_bEditing) shown += m_sComposition;
    m_pLabel->setString(shown.c_str());
    m_pLabel->setVisible(!shown.empty());
    m_pLabelPlaceHolder->setVisible(shown.empty());

    // Too wide: keep the head while idle, the tail (where the caret is)
    // while editing.
    float shownWidth = 0;
    if (CCTexture2D* texture = shown.empty() ? nullptr : m_pLabel->getTexture()) {
        const CCSize full = texture->getContentSize();
        const float room = std::max(0.f, m_tContentSize.width - 2 * kMargin);
        const float width = std::min(full.width, room);
        m_pLabel->setTextureRect(CCRect(m_bEditing ? full.width - width : 0, 0, width, full.height));
        shownWidth = width;
    }

    m_pCaret->stopActionByTag(kCaretBlinkTag);
    m_pCaret->setVisible(m_bEditing);
    if (!m_bEditing) return;
    m_pCaret->setPosition(CCPoint(kMargin + shownWidth, (m_tContentSize.height - m_pCaret->getContentSize().height) / 2));
    // Shown at once after every change, then on and off each half second.
    CCAction* blink = CCRepeatForever::create(CCSequence::create(CCDelayTime::create(0.5f), CCHide::create(),
                                                                 CCDelayTime::create(0.5f), CCShow::create(), nullptr));
    blink->setTag(kCaretBlinkTag);
    m_pCaret->runAction(blink);
}

NS_CC_EXT_END
