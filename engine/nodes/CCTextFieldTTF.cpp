/*
 * Turns IME events into edits of the field's text. insertText, setCompositionText and
 * deleteBackward change either the typed text or the pending composition, and each change ends in
 * updateShownText, which gives the label either the text followed by the composition or the
 * placeholder. When a delegate is set, it is asked before attaching, detaching, inserting,
 * deleting and drawing, and a true answer skips the field's own step. Attaching and detaching
 * through the base class also open and close the dispatcher's keyboard, and the destructor closes
 * it if this field is still the attached receiver.
 */
#include "CCTextFieldTTF.h"

#include "CCIMEDispatcher.h"
#include "ccUTF8.h"

NS_CC_BEGIN

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                         CCTextAlignment alignment, const char* fontName,
                                                         float fontSize) {
    // Two-step creation: a failed init deletes the object at once, while a successful one hands it
    // to the autorelease pool.
    CCTextFieldTTF* field = new CCTextFieldTTF();
    if (field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

CCTextFieldTTF* CCTextFieldTTF::textFieldWithPlaceHolder(const char* placeholder, const char* fontName,
                                                         float fontSize) {
    CCTextFieldTTF* field = new CCTextFieldTTF();
    if (field->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

CCTextFieldTTF::CCTextFieldTTF() = default;

// Destroyed while typing: the view's text input closes with it.
CCTextFieldTTF::~CCTextFieldTTF() {
    if (CCIMEDispatcher::sharedDispatcher()->getAttachedDelegate() == this) CCIMEDispatcher::setKeyboardOpen(false);
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                         CCTextAlignment alignment, const char* fontName, float fontSize) {
    // A null placeholder becomes empty, so the c_str() passed to the label always points at a
    // string.
    m_sPlaceHolder = placeholder ? placeholder : "";
    return CCLabelTTF::initWithString(m_sPlaceHolder.c_str(), fontName, fontSize, dimensions, alignment);
}

bool CCTextFieldTTF::initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize) {
    m_sPlaceHolder = placeholder ? placeholder : "";
    return CCLabelTTF::initWithString(m_sPlaceHolder.c_str(), fontName, fontSize);
}

bool CCTextFieldTTF::attachWithIME() {
    // The keyboard opens only when the base class reports a successful attach; a refused attach
    // leaves it as it was.
    if (!CCIMEDelegate::attachWithIME()) return false;
    CCIMEDispatcher::setKeyboardOpen(true);
    return true;
}

bool CCTextFieldTTF::detachWithIME() {
    if (!CCIMEDelegate::detachWithIME()) return false;
    CCIMEDispatcher::setKeyboardOpen(false);
    return true;
}

// The delegate's answer is inverted: true from onTextFieldAttachWithIME means the delegate has
// taken the step, so the field refuses. With no delegate, the answer is yes.
bool CCTextFieldTTF::canAttachWithIME() { return m_pDelegate ? !m_pDelegate->onTextFieldAttachWithIME(this) : true; }

bool CCTextFieldTTF::canDetachWithIME() { return m_pDelegate ? !m_pDelegate->onTextFieldDetachWithIME(this) : true; }

void CCTextFieldTTF::insertText(const char* text, int len) {
    // Exactly len bytes are copied, so the text need not be null-terminated. Everything from the
    // first line feed on is dropped: typing "ab\ncd" inserts "ab", treats the line feed as the end
    // of input, and loses "cd".
    std::string inserted(text, (size_t)len);
    const size_t lineFeed = inserted.find('\n');
    if (lineFeed != std::string::npos) inserted.erase(lineFeed);
    // A committed insert replaces any pending composition, so the composition is cleared before
    // the label is updated on either branch.
    m_sComposition.clear();
    if (!inserted.empty() &&
        !(m_pDelegate && m_pDelegate->onTextFieldInsertText(this, inserted.c_str(), (int)inserted.size()))) {
        setString((m_sInputText + inserted).c_str());
    } else {
        // When nothing is appended (an empty insert, or one the delegate took), the label is still
        // refreshed, because the composition was just cleared.
        updateShownText();
    }
    // The line feed is offered to the delegate on its own. Unless the delegate takes it, the field
    // detaches, which closes the keyboard.
    if (lineFeed == std::string::npos) return;
    if (m_pDelegate && m_pDelegate->onTextFieldInsertText(this, "\n", 1)) return;
    detachWithIME();
}

void CCTextFieldTTF::setCompositionText(const char* text, int len) {
    m_sComposition.assign(text, (size_t)len);
    updateShownText();
}

void CCTextFieldTTF::deleteBackward() {
    if (m_sInputText.empty()) return;
    // cut is the byte offset where the last UTF-8 character starts, so a two-byte "é" is removed
    // whole. The delegate sees those bytes and may keep them.
    const size_t cut = cc_utf8_last_char_offset(m_sInputText.data(), m_sInputText.size());
    if (m_pDelegate &&
        m_pDelegate->onTextFieldDeleteBackward(this, m_sInputText.c_str() + cut, (int)(m_sInputText.size() - cut))) {
        return;
    }
    setString(m_sInputText.substr(0, cut).c_str());
}

void CCTextFieldTTF::setString(const char* text) {
    m_sInputText = text ? text : "";
    // The count is in UTF-8 characters, not bytes.
    m_nCharCount = (int)cc_utf8_strlen(m_sInputText.data(), (int)m_sInputText.size());
    updateShownText();
}

void CCTextFieldTTF::setPlaceHolder(const char* text) {
    m_sPlaceHolder = text ? text : "";
    updateShownText();
}

void CCTextFieldTTF::updateShownText() {
    const bool empty = m_sInputText.empty() && m_sComposition.empty();
    // If either part is non-empty, text is shown, so a composition alone hides the placeholder.
    CCLabelTTF::setString(empty ? m_sPlaceHolder.c_str() : (m_sInputText + m_sComposition).c_str());
}

void CCTextFieldTTF::draw() {
    if (m_pDelegate && m_pDelegate->onDraw(this)) return;
    if (!m_sInputText.empty() || !m_sComposition.empty()) {
        CCLabelTTF::draw();
        return;
    }
    // The placeholder in its own colour; the label keeps the text colour.
    const ccColor3B color = getColor();
    // The colour is swapped only for this one draw and then restored, so getColor keeps returning
    // the text colour.
    setColor(m_ColorSpaceHolder);
    CCLabelTTF::draw();
    setColor(color);
}

NS_CC_END
