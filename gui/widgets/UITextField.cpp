/*
 * Wraps an engine text field in a layout widget, adding a cap on how many characters can be typed
 * and a password mode that shows a repeated character in place of the text. UICCTextField is its
 * own delegate: its callbacks filter input and raise one-shot flags. UITextField owns one retained
 * UICCTextField under its render node and forwards setters to it. A touch on the widget attaches
 * the keyboard, and selecting another widget detaches it. Because init turns updates on, each
 * frame's update reads the flags, clears them and fires the matching listener.
 */
#include "widgets/UITextField.h"

#include <cstring>

#include "ccUTF8.h"

NS_CC_EXT_BEGIN

// --- UICCTextField ------------------------------------------------------------------------------

UICCTextField* UICCTextField::create(const char* placeholder, const char* fontName, float fontSize) {
    UICCTextField* field = new UICCTextField();
    // The field starts with an empty placeholder. The given one is set only after init succeeds,
    // and only when it is not null.
    if (!field->initWithPlaceHolder("", fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    if (placeholder) field->setPlaceHolder(placeholder);
    return field;
}

void UICCTextField::onEnter() {
    CCTextFieldTTF::onEnter();
    // The delegate is set on entering the scene, so none of the filtering and flags below take
    // effect before that.
    setDelegate(this);
}

void UICCTextField::updateShownText() {
    const std::string typed = m_sInputText + m_sComposition;
    // Plain text, or an empty one, goes through the engine's normal display, which shows the
    // placeholder when empty.
    if (!m_bPasswordEnable || typed.empty()) {
        CCTextFieldTTF::updateShownText();
        return;
    }
    std::string stars;
    // One style character per byte, so a two-byte UTF-8 character shows as two stars.
    for (size_t i = 0; i < typed.size(); ++i) stars += m_strPasswordStyleText;
    CCLabelTTF::setString(stars.c_str());
}

void UICCTextField::setPasswordEnable(bool enable) {
    m_bPasswordEnable = enable;
    updateShownText();
}

void UICCTextField::setPasswordStyleText(const char* styleText) {
    // Null, empty and multi-character strings are ignored and the previous style is kept.
    if (!styleText || strlen(styleText) != 1) return;
    const char c = styleText[0];
    // Control characters, the space and DEL are refused. Bytes above 127 are negative for a signed
    // char, so they are refused as well.
    if (c <= ' ' || c == 127) return;
    m_strPasswordStyleText = styleText;
    updateShownText();
}

bool UICCTextField::onTextFieldAttachWithIME(CCTextFieldTTF* sender) {
    CC_UNUSED_PARAM(sender);
    m_bAttachWithIME = true;
    // Returning false lets the attach go ahead, while the flag reports it to the next update.
    return false;
}

bool UICCTextField::onTextFieldDetachWithIME(CCTextFieldTTF* sender) {
    CC_UNUSED_PARAM(sender);
    m_bDetachWithIME = true;
    return false;
}

// The limit counts characters, those already typed included; a text that
// does not fit goes in cut between characters to what is left.
bool UICCTextField::onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int len) {
    CC_UNUSED_PARAM(sender);
    // A lone newline is left to the engine field and raises no insert flag.
    if (len == 1 && text[0] == '\n') return false;
    if (m_bMaxLengthEnable) {
        // For example, with a maximum of 5 and 3 characters already typed, 2 are left. A
        // 4-character text is cut to its first 2 characters.
        const int left = m_nMaxLength - getCharCount();
        if (left <= 0) return true;
        if (cc_utf8_strlen(text, len) > left) {
            const size_t cut = cc_utf8_cut_chars(text, (size_t)len, (size_t)left);
            // The shortened text goes back through the engine insert, which calls this delegate
            // again. This time it fits, so that nested call raises the insert flag.
            CCTextFieldTTF::insertText(text, (int)cut);
            // Returning true refuses the original, uncut text.
            return true;
        }
    }
    m_bInsertText = true;
    return false;
}

bool UICCTextField::onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int len) {
    CC_UNUSED_PARAM(sender);
    CC_UNUSED_PARAM(delText);
    CC_UNUSED_PARAM(len);
    // The flag is raised before the deletion is applied. Returning false lets it go through.
    m_bDeleteBackward = true;
    return false;
}

// --- UITextField --------------------------------------------------------------------------------

UITextField::UITextField() { m_WidgetName = WIDGET_TEXTFIELD; }

// Releases the reference that initNodes took. The base destructor releases the render node.
UITextField::~UITextField() { CC_SAFE_RELEASE(m_pRenderTextField); }

UITextField* UITextField::create() {
    UITextField* widget = new UITextField();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

bool UITextField::init() {
    if (!UIWidget::init()) return false;
    setUpdateEnable(true);
    return true;
}

void UITextField::initNodes() {
    UIWidget::initNodes();
    // Runs from UIWidget::init. The default render node already exists here, and the text field is
    // added as its child.
    m_pRenderTextField = UICCTextField::create("input words here", "Thonburi", 20);
    CC_SAFE_RETAIN(m_pRenderTextField);
    // The null check covers a failed create: no child is added, and m_pRenderTextField stays null.
    if (m_pRenderTextField) m_pRender->addChild(m_pRenderTextField);
}

void UITextField::setTouchSize(const CCSize& size) {
    m_bUseTouchArea = true;
    m_touchSize = size;
}

void UITextField::setText(const char* text) {
    if (text) m_pRenderTextField->setString(text);
}

void UITextField::setSize(const CCSize& size) { m_pRenderTextField->setDimensions(size); }

void UITextField::setPlaceHolder(const char* placeholder) { m_pRenderTextField->setPlaceHolder(placeholder); }

void UITextField::setFontSize(int size) { m_pRenderTextField->setFontSize((float)size); }

void UITextField::setFontName(const char* name) { m_pRenderTextField->setFontName(name); }

// Returns the typed text, never the stars shown in password mode.
const char* UITextField::getStringValue() { return m_pRenderTextField->getString(); }

void UITextField::setMaxLengthEnable(bool enable) { m_pRenderTextField->setMaxLengthEnable(enable); }
bool UITextField::isMaxLengthEnable() { return m_pRenderTextField->isMaxLengthEnable(); }
void UITextField::setMaxLength(int length) { m_pRenderTextField->setMaxLength(length); }
int UITextField::getMaxLength() { return m_pRenderTextField->getMaxLength(); }
void UITextField::setPasswordEnable(bool enable) { m_pRenderTextField->setPasswordEnable(enable); }
bool UITextField::isPasswordEnable() { return m_pRenderTextField->isPasswordEnable(); }
void UITextField::setPasswordStyleText(const char* styleText) { m_pRenderTextField->setPasswordStyleText(styleText); }

void UITextField::onTouchBegan(const CCPoint& touchPoint) {
    UIWidget::onTouchBegan(touchPoint);
    // A touch begins typing. The attach callback then raises the flag that update turns into the
    // attach event.
    m_pRenderTextField->attachWithIME();
}

bool UITextField::pointAtSelfBody(const CCPoint& pt) {
    // Without a touch size, hits use the text field's own bounds through the base test.
    if (!m_bUseTouchArea) return UIWidget::pointAtSelfBody(pt);
    if (!getAbsoluteVisible()) return false;
    const CCSize& size = m_pRenderTextField->getContentSize();
    // The rectangle is centred on the field's world centre. For example, a 100x40 touch size
    // around a centre of (200,300) covers x from 150 to 250 and y from 280 to 320.
    const CCPoint centre = m_pRenderTextField->convertToWorldSpace(CCPoint(size.width / 2, size.height / 2));
    return CCRect(centre.x - m_touchSize.width / 2, centre.y - m_touchSize.height / 2, m_touchSize.width,
                  m_touchSize.height)
        .containsPoint(pt);
}

// Called when a touch selects another widget; typing ends there.
void UITextField::didNotSelectSelf() { m_pRenderTextField->detachWithIME(); }

// Each flag once: cleared before its listener runs, so a listener that
// types or detaches raises it again for the next frame.
void UITextField::update(float dt) {
    UIWidget::update(dt);
    if (getAttachWithIME()) {
        setAttachWithIME(false);
        fire(m_attachListener);
    }
    if (getDetachWithIME()) {
        setDetachWithIME(false);
        fire(m_detachListener);
    }
    if (getInsertText()) {
        setInsertText(false);
        fire(m_insertListener);
    }
    if (getDeleteBackward()) {
        setDeleteBackward(false);
        fire(m_deleteListener);
    }
}

bool UITextField::getAttachWithIME() { return m_pRenderTextField->getAttachWithIME(); }
void UITextField::setAttachWithIME(bool attach) { m_pRenderTextField->setAttachWithIME(attach); }
bool UITextField::getDetachWithIME() { return m_pRenderTextField->getDetachWithIME(); }
void UITextField::setDetachWithIME(bool detach) { m_pRenderTextField->setDetachWithIME(detach); }
bool UITextField::getInsertText() { return m_pRenderTextField->getInsertText(); }
void UITextField::setInsertText(bool insert) { m_pRenderTextField->setInsertText(insert); }
bool UITextField::getDeleteBackward() { return m_pRenderTextField->getDeleteBackward(); }
void UITextField::setDeleteBackward(bool deleteBackward) { m_pRenderTextField->setDeleteBackward(deleteBackward); }

void UITextField::setAnchorPoint(const CCPoint& pt) {
    UIWidget::setAnchorPoint(pt);
    m_pRenderTextField->setAnchorPoint(pt);
}

void UITextField::setColor(const ccColor3B& color) { m_pRenderTextField->setColor(color); }

// The int is narrowed to a byte, so 300 becomes 44.
void UITextField::setOpacity(int opacity) { m_pRenderTextField->setOpacity((GLubyte)opacity); }

// Size, hit tests and geometry in the base class use the text field instead of the plain render
// node.
CCNode* UITextField::getValidNode() { return m_pRenderTextField; }

NS_CC_EXT_END
