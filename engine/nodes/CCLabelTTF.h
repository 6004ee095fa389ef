// A text label rendered with FreeType into its own texture (white glyphs,
// premultiplied; the sprite colour tints them). The font name is a font
// file found through the search paths, or any other name for the default
// font; setFontName always selects the game's font. With dimensions the
// text wraps at the width and is aligned in the box; without them the
// label is as large as its text. Main thread only.
#pragma once

#include <string>

#include "CCSprite.h"

NS_CC_BEGIN

// The font that setFontName always selects.
#define kCCLabelFixedFont "font/main.ttf"

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    static CCLabelTTF* create();
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);
    CCLabelTTF();
    ~CCLabelTTF() override;

    bool init() override;
    bool initWithString(const char* string, const char* fontName, float fontSize);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    void setString(const char* label) override;
    const char* getString() override { return m_string.c_str(); }
    CCTextAlignment getHorizontalAlignment() { return m_hAlignment; }
    void setHorizontalAlignment(CCTextAlignment alignment);
    CCVerticalTextAlignment getVerticalAlignment() { return m_vAlignment; }
    void setVerticalAlignment(CCVerticalTextAlignment alignment);
    CCSize getDimensions() { return m_tDimensions; }
    void setDimensions(const CCSize& dim);
    float getFontSize() { return m_fFontSize; }
    void setFontSize(float fontSize);
    const char* getFontName() { return m_pFontName.c_str(); }
    // The argument is ignored: the font becomes kCCLabelFixedFont.
    void setFontName(const char* fontName);
    // Glyph colour; kept as the sprite colour.
    void setFontFillColor(const ccColor3B& color, bool mustUpdateTexture = true);

    const char* description();

protected:
    // Re-renders the texture; an empty text leaves an empty label.
    bool updateTexture();

    CCSize m_tDimensions;
    CCTextAlignment m_hAlignment = kCCTextAlignmentCenter;
    CCVerticalTextAlignment m_vAlignment = kCCVerticalTextAlignmentTop;
    std::string m_pFontName;
    float m_fFontSize = 0.f;
    std::string m_string;
};

NS_CC_END
