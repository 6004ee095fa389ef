// A label drawn from a bitmap font (.fnt text format: info, common, page,
// char and kerning lines) with one sprite per glyph in a batch node.
// Glyph sprites are the label's children, tagged by character index.
// Characters the font lacks are skipped (logged once per label text).
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CCSpriteBatchNode.h"

NS_CC_BEGIN

enum { kCCLabelAutomaticWidth = -1 };

struct ccBMFontDef {
    unsigned int charID;
    CCRect rect;
    short xOffset;
    short yOffset;
    short xAdvance;
};

class CCBMFontConfiguration : public CCObject {
public:
    // Null (one log line) when the file is missing or has no page/common.
    static CCBMFontConfiguration* create(const char* fntFile);
    bool initWithFNTfile(const char* fntFile);
    const std::string& getAtlasName() const { return m_sAtlasName; }
    int getCommonHeight() const { return m_nCommonHeight; }
    const ccBMFontDef* definitionFor(unsigned int charID) const;
    int kerningAmount(unsigned int first, unsigned int second) const;

private:
    std::map<unsigned int, ccBMFontDef> m_defs;
    std::map<std::pair<unsigned int, unsigned int>, int> m_kerning;
    std::string m_sAtlasName;
    int m_nCommonHeight = 0;
};

// The shared configuration of a font file (cached until purged).
CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile);
void FNTConfigRemoveCache();

class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    static CCLabelBMFont* create();
    // Null when the font cannot be loaded.
    static CCLabelBMFont* create(const char* str, const char* fntFile, float width = kCCLabelAutomaticWidth,
                                 CCTextAlignment alignment = kCCTextAlignmentLeft,
                                 CCPoint imageOffset = CCPointZero);
    static void purgeCachedData();

    CCLabelBMFont();
    ~CCLabelBMFont() override;
    bool init() override;
    bool initWithString(const char* str, const char* fntFile, float width = kCCLabelAutomaticWidth,
                        CCTextAlignment alignment = kCCTextAlignmentLeft, CCPoint imageOffset = CCPointZero);

    void setString(const char* label) override;
    const char* getString() override { return m_sString.c_str(); }
    void setAlignment(CCTextAlignment alignment);
    void setWidth(float width);
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setFntFile(const char* fntFile);
    const char* getFntFile() { return m_sFntFile.c_str(); }

    // CCRGBAProtocol: applied to every glyph.
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override { return m_tRealColor; }
    const ccColor3B& getDisplayedColor() override { return m_tDisplayedColor; }
    GLubyte getDisplayedOpacity() override { return m_cDisplayedOpacity; }
    GLubyte getOpacity() override { return m_cRealOpacity; }
    void setOpacity(GLubyte opacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    bool isCascadeColorEnabled() override { return m_bCascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { m_bCascadeColorEnabled = enabled; }
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeOpacityEnabled() override { return m_bCascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { m_bCascadeOpacityEnabled = enabled; }
    void updateDisplayedOpacity(GLubyte parentOpacity) override;

protected:
    void createFontChars();
    // The text's characters with the line breaks of the width inserted.
    std::vector<unsigned int> wrappedChars() const;
    float advanceOf(unsigned int prev, unsigned int c) const;

    std::string m_sString;
    std::string m_sFntFile;
    CCBMFontConfiguration* m_pConfiguration = nullptr;
    CCTextAlignment m_pAlignment = kCCTextAlignmentLeft;
    float m_fWidth = -1.f;
    bool m_bLineBreakWithoutSpaces = false;
    CCPoint m_tImageOffset;
    ccColor3B m_tDisplayedColor = {255, 255, 255};
    ccColor3B m_tRealColor = {255, 255, 255};
    GLubyte m_cDisplayedOpacity = 255;
    GLubyte m_cRealOpacity = 255;
    bool m_bIsOpacityModifyRGB = false;
    bool m_bCascadeColorEnabled = true;
    bool m_bCascadeOpacityEnabled = true;
};

NS_CC_END
