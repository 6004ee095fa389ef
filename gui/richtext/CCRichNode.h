// The rich-text node: holds a markup text, its element tree, its atlases
// and its overlay, lays the text out again whenever the text or a default
// changes, and hands the laid-out elements to the renderer on the first
// frame after each layout.
//
// The container (usually the label that owns this node) gets the text's
// size as its content size; this node sits at the container's top-left
// (y = the text's height) and lays text downward from there.
//
// Setters do nothing when the value is the current one. The default font
// alias is copied, so the caller's text may change or go away.
//
// Ownership: elements, parser and compositor are owned; atlases and the
// overlay are retained. The overlay is registered with the director's
// touch dispatcher from its creation until this node is destroyed.
// Main thread only.
#pragma once

#include <map>
#include <string>

#include "CCNode.h"
#include "RichTypes.h"

NS_CC_BEGIN
class CCTouchDispatcher;
NS_CC_END

NS_CC_EXT_BEGIN

class CCRichAtlas;
class CCRichOverlay;

class CCRichNode : public CCNode, public IRichNode {
public:
    ~CCRichNode() override;

    IRichParser* getParser() override { return m_rParser; }
    IRichCompositor* getCompositor() override { return m_rCompositor; }
    RSize getActualSize() override;
    RSize getPreferredSize() override { return m_rPreferredSize; }
    void setPreferredSize(RSize size) override;
    void setStringUTF8(const char* utf8_str) override;
    void appendStringUTF8(const char* utf8_str) override;
    const char* getStringUTF8() override { return m_rText.c_str(); }
    IRichAtlas* findAtlas(CCTexture2D* texture, uint32_t color, int zorder) override;
    void addOverlay(IRichElement* element) override;
    void addCCNode(CCNode* node) override;
    void removeCCNode(CCNode* node) override;

    virtual void setPlainMode(bool on);
    virtual bool isPlainMode();
    virtual void setDefaultFontAlias(const char* alias);
    virtual const char* getDefaultFontAlias();
    virtual void setDefaultColor(uint32_t color);
    virtual uint32_t getDefaultColor();
    virtual void setDefaultAlignment(EAlignment align);
    virtual EAlignment getDefaultAlignment();
    virtual void setVerticalAlignment(EAlignment align);
    virtual EAlignment getVerticalAlignment();
    virtual bool isDefaultWrapline();
    virtual void setDefaultWrapline(bool on);
    virtual short getDefaultSpacing();
    virtual void setDefaultSpacing(short spacing);
    virtual short getDefaultPadding();
    virtual void setDefaultPadding(short padding);
    virtual bool initialize() = 0;

    void draw() override;

    // The opacity every atlas takes at the next draw (the label's cascade).
    void setFontOpacity(int opacity);
    int getFontOpacity() const { return m_fontOpacity; }
    // Created on first call.
    CCRichOverlay* getOverlay();
    const element_list_t& getElements() const { return m_rElements; }
    const std::vector<CCRichAtlas*>& getAtlases() const { return m_rAtlasList; }
    // Layouts done since creation (tests and benchmarks).
    unsigned int getLayoutCount() const { return m_layoutCount; }

protected:
    explicit CCRichNode(CCNode* container);
    void updateAll();
    void clearStates();
    void processRichString(const char* utf8_str);
    void updateContentSize();
    CCRichAtlas* findColoredTextureAtlas(CCTexture2D* texture, uint32_t color, int zorder);

    CCNode* m_pContainer;
    IRichParser* m_rParser = nullptr;
    IRichCompositor* m_rCompositor = nullptr;
    std::string m_rText;
    element_list_t m_rElements;
    RSize m_rPreferredSize;
    std::string m_rFontAlias = "default";
    std::map<uint32_t, std::map<CCTexture2D*, CCRichAtlas*>> m_rAtlasMap;
    std::vector<CCRichAtlas*> m_rAtlasList;
    CCRichOverlay* m_pOverlay = nullptr;
    CCTouchDispatcher* m_pDispatcher = nullptr;   // retained while the overlay is registered
    int m_fontOpacity = 255;
    bool m_bOpacityPending = false;
    unsigned int m_layoutCount = 0;
};

class CCHTMLNode : public CCRichNode {
public:
    // Autoreleased; null when initialisation fails.
    static CCHTMLNode* createWithContainer(CCNode* container);
    bool initialize() override;

protected:
    explicit CCHTMLNode(CCNode* container) : CCRichNode(container) {}
};

NS_CC_EXT_END
