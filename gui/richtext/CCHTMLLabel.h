// The rich-text label that widgets and scripts create: an engine node with
// the label protocol that owns one rich node (its only child) with fixed
// defaults (wrapping on, spacing 1, padding 0, left aligned). Its content
// size follows the text; opacity cascading into it fades all its text.
//
// Links and buttons in the text report taps to listeners registered here
// (the label's overlay owns them; see CCRichOverlay.h). Main thread only.
#pragma once

#include "CCNode.h"
#include "CCProtocols.h"
#include "CCRichNode.h"

#include <vector>

NS_CC_EXT_BEGIN

class CCHTMLLabel : public CCNodeRGBA, public CCLabelProtocol {
public:
    // Autoreleased: an empty label with the "default" font.
    static CCHTMLLabel* create();
    // Autoreleased; null on failure. size is the preferred (wrapping) size.
    static CCHTMLLabel* createWithString(const char* utf8_str, const CCSize& preferred_size,
                                         const char* font_alias = "default");
    ~CCHTMLLabel() override;
    bool initWithString(const char* utf8_str, const CCSize& preferred_size, const char* font_alias);

    void setString(const char* utf8_str) override;
    const char* getString() override;
    virtual void appendString(const char* utf8_str);
    virtual void setPreferredSize(RSize size);
    virtual void setPlainMode(bool on);
    virtual void setDefaultFontAlias(const char* alias);
    virtual void setDefaultColor(uint32_t color);
    virtual void setDefaultAlignment(EAlignment align);
    virtual void setHorizontalAlignment(EAlignment align);
    virtual void setVerticalAlignment(EAlignment align);
    virtual void setDefaultWrapline(bool on);
    virtual void setDefaultSpacing(short spacing);
    virtual void setDefaultPadding(short padding);
    virtual RSize getPreferredSize();
    virtual bool isPlainMode();
    virtual const char* getDefaultFontAlias();
    virtual uint32_t getDefaultColor();
    virtual EAlignment getDefaultAlignment();
    virtual bool isDefaultWrapline();
    virtual short getDefaultSpacing();
    virtual short getDefaultPadding();

    void updateDisplayedOpacity(GLubyte parentOpacity) override;

    // The handler is the label's from now on (see CCRichOverlay.h).
    void registerListener(void* key, IRichEventHandler* handler);
    void removeListener(void* key);

    // Script listeners, keyed by their handler id: a new REvLuaHandler
    // with the id as its click (moved) handler; nothing for 0.
    void registerLuaClickListener(int handler);
    void registerLuaMovedListener(int handler);
    // Removes every script listener registered with the same function as
    // handler, and releases handler itself.
    void removeLuaListener(int handler);

    CCHTMLNode* getRichNode() { return m_rRichNode; }

private:
    CCHTMLNode* m_rRichNode = nullptr;   // retained, a child
    std::vector<int> m_luaKeys;          // the keys of the script listeners
};

NS_CC_EXT_END
