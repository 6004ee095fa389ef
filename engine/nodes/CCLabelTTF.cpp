/*
 * Builds labels whose text is rendered into a single texture that the sprite shows. Each create
 * overload allocates, runs the matching initWithString and autoreleases the label, or deletes it
 * if init fails. initWithString stores the text and layout settings and renders once through
 * updateTexture. Each setter compares the new value with the stored one and re-renders only on a
 * change, and only while there is text. updateTexture replaces the sprite texture and sets the
 * texture rect to the rendered size, so the label's size follows its text.
 */
#include "CCLabelTTF.h"

#include <cstdio>

#include "CCTexture2D.h"

NS_CC_BEGIN

CCLabelTTF* CCLabelTTF::create() {
    // A failed init deletes the label and returns null. On success the label is autoreleased, so a
    // caller that keeps it must retain it or add it to a parent.
    CCLabelTTF* l = new CCLabelTTF();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize) {
    // This three-argument create centres the text horizontally, while the three-argument
    // initWithString aligns it left. Zero dimensions let the label take the size of its text.
    return create(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment) {
    return create(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    CCLabelTTF* l = new CCLabelTTF();
    if (l->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

CCLabelTTF::CCLabelTTF() = default;
CCLabelTTF::~CCLabelTTF() = default;

// An empty text with zero dimensions makes updateTexture leave the label with no texture and a
// zero rect.
bool CCLabelTTF::init() { return initWithString("", "Helvetica", 12); }

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize) {
    return initWithString(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    if (!CCSprite::init()) return false;
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    // Null font names and null strings are stored as empty strings, so the c_str() getters never
    // return null.
    m_pFontName = fontName ? fontName : "";
    m_fFontSize = fontSize;
    m_string = string ? string : "";
    updateTexture();
    return true;
}

void CCLabelTTF::setString(const char* label) {
    std::string text = label ? label : "";
    // Setting the same text again returns without rendering. A null label counts as the empty
    // string.
    if (text == m_string) return;
    m_string = text;
    updateTexture();
}

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment) {
    if (alignment == m_hAlignment) return;
    m_hAlignment = alignment;
    // While the text is empty only the value is stored. It is used at the next render, which
    // setString triggers when it receives different text.
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment alignment) {
    if (alignment == m_vAlignment) return;
    m_vAlignment = alignment;
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setDimensions(const CCSize& dim) {
    if (dim.equals(m_tDimensions)) return;
    m_tDimensions = dim;
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setFontSize(float fontSize) {
    if (fontSize == m_fFontSize) return;
    m_fFontSize = fontSize;
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setFontName(const char* fontName) {
    // Every label that has its font set afterwards (text fields, edit
    // boxes, scene files, scripts) draws in the game's own font.
    CC_UNUSED_PARAM(fontName);
    // When the fixed font is already selected, nothing is re-rendered.
    if (m_pFontName == kCCLabelFixedFont) return;
    m_pFontName = kCCLabelFixedFont;
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setFontFillColor(const ccColor3B& color, bool mustUpdateTexture) {
    CC_UNUSED_PARAM(mustUpdateTexture);
    setColor(color);
}

bool CCLabelTTF::updateTexture() {
    // Text that is empty with no positive width clears the texture and sets a zero rect. An empty
    // text with a positive width still renders, giving a blank box.
    if (m_string.empty() && m_tDimensions.width <= 0) {
        setTexture(nullptr);
        setTextureRect(CCRectZero);
        return true;
    }
    CCTexture2D* texture = new CCTexture2D();
    // If rendering fails, the label is left with no texture and a zero rect. initWithString
    // returns true even in this case.
    if (!texture->initWithString(m_string.c_str(), m_pFontName.c_str(), m_fFontSize, m_tDimensions, m_hAlignment,
                                 m_vAlignment)) {
        texture->release();
        setTexture(nullptr);
        setTextureRect(CCRectZero);
        return false;
    }
    setTexture(texture);
    texture->release();
    // The rect spans the whole rendered texture. For example, a 120 by 30 render gives the rect
    // (0, 0, 120, 30).
    CCRect rect(0, 0, texture->getContentSize().width, texture->getContentSize().height);
    setTextureRect(rect);
    return true;
}

const char* CCLabelTTF::description() {
    // The returned text lives in one static buffer, so each call overwrites the previous result.
    // snprintf cuts the text off at 159 characters.
    static char text[160];
    snprintf(text, sizeof(text), "<CCLabelTTF | FontName = %s, FontSize = %.1f>", m_pFontName.c_str(), m_fFontSize);
    return text;
}

NS_CC_END
