// The base of every rich-text element and the value parsers of the markup.
//
// An element owns its children (deleting it deletes them) and the texture
// reference in its texture record (a glyph excepted: see RTexture).
// Layout (composit) and drawing (render) walk the tree and call the hooks
// below; elements override the hooks, not the walks.
#pragma once

#include "RichTypes.h"

NS_CC_BEGIN
class CCDrawNode;
NS_CC_END

NS_CC_EXT_BEGIN

class REleBase : public IRichElement {
public:
    REleBase() = default;
    ~REleBase() override;
    REleBase(const REleBase&) = delete;
    REleBase& operator=(const REleBase&) = delete;

    // Builds the attribute map, reads "id", then onParseAttributes().
    bool parse(IRichParser* parser, const char** attributes) override;
    // The generic layout step (see the layout caches for the line rules).
    void composit(IRichCompositor* compositor) override;
    size_t compositRun(IRichCompositor* compositor, IRichElement* const*, size_t) override {
        composit(compositor);
        return 1;
    }
    void render(const RRichCanvas& canvas) override;

    bool pushMetricsState() override { return false; }
    bool pushRenderState() override { return false; }
    RPos getLocalPosition() override { return m_rPos; }
    void setLocalPosition(RPos pos) override { m_rPos = pos; }
    void setLocalPositionX(short x) override { m_rPos.x = x; }
    void setLocalPositionY(short y) override { m_rPos.y = y; }
    RPos getGlobalPosition() override { return m_rGlobalPos; }
    RMetrics* getMetrics() override { return &m_rMetrics; }
    bool scaleToElementSize() override { return false; }
    RTexture* getTexture() override { return &m_rTexture; }
    bool isBatchedDrawable() override { return false; }
    uint32_t getColor() override { return m_rColor; }
    const char* getFontAlias() override { return nullptr; }
    bool isCachedComposit() override { return false; }
    bool canLinewrap() override { return true; }
    RLayoutTraits getLayoutTraits() override {
        return RLayoutTraits{-1, (isNewlineBefore() ? RLayoutTraits::newline_before : 0u) |
                                     (isNewlineFollow() ? RLayoutTraits::newline_follow : 0u) |
                                     (canLinewrap() ? RLayoutTraits::can_linewrap : 0u) |
                                     (needBaselineCorrect() ? RLayoutTraits::baseline_correct : 0u) |
                                     RLayoutTraits::cached_hooks};
    }
    bool isNewlineBefore() override { return false; }
    bool isNewlineFollow() override { return false; }
    short getBaseline() override { return 0; }
    bool needBaselineCorrect() override { return false; }
    void onCachedCompositBegin(ICompositCache*, RPos&) override {}
    void onCachedCompositEnd(ICompositCache*, RPos&) override {}
    void addChildren(IRichElement* child) override;
    // For an element whose addChildren() is the one above.
    void addChildRun(IRichElement* const* children, size_t count) override;
    element_list_t* getChildren() override { return m_rChildren; }
    void removeAllChildren() override;
    void setParent(IRichElement* parent) override { m_rParent = parent; }
    IRichElement* getParent() override { return m_rParent; }
    int getID() override { return m_rID; }
    IRichElement* findChildByID(int id) override;
    void setRColor(uint32_t color) override { m_rColor = color; }

    bool isRenderPending() const { return m_bRenderPending; }

    // name, value, ... up to the first missing name or value; of two
    // attributes with one name the first counts.
    static void parseAttributes(const char** attributes, attrs_t& out);
    static bool hasAttribute(const attrs_t& attrs, const char* name);
    // A filled rectangle over this element's global rectangle in its
    // colour (autoreleased, z-order 0; callers set theirs).
    CCDrawNode* createDrawSolidPolygonNode(const RRichCanvas& canvas);

protected:
    virtual bool onParseAttributes(IRichParser*, attrs_t&) { return true; }
    virtual void onCompositStart(IRichCompositor*) {}
    virtual void onCompositStatePushed(IRichCompositor*) {}
    virtual void onCompositChildrenEnd(IRichCompositor*) {}
    virtual bool onCompositFinish(IRichCompositor*) { return false; }
    virtual void onRenderPrev(const RRichCanvas&) {}
    virtual void onRenderPost(const RRichCanvas&) {}
    // Keeps a retained reference to the texture (null lets go).
    void setTextureRef(CCTexture2D* texture);

    // Pointers first: an element of text is made for every character, and
    // this order leaves no holes.
    IRichElement* m_rParent = nullptr;
    element_list_t* m_rChildren = nullptr;
    RTexture m_rTexture;
    int m_rID = 0;
    RPos m_rPos;
    RPos m_rGlobalPos;
    RMetrics m_rMetrics;
    uint32_t m_rColor = 0xFFFFFFFF;
    bool m_bRenderPending = false;
};

// The markup's value syntax. Bad values never fail: colours give 0, sizes
// 0, and alignment words leave the target alone.
class REleHTMLNode : public REleBase {
public:
    // "key: value; ..." (a later key replaces an earlier one; a
    // declaration without ":" or with an empty value is ignored).
    static void parseStyle(const std::string& text, attrs_t& out);
    // Up to four blank-separated pixel values; the missing ones are 0.
    static RMargin parseMargin(const std::string& text);
    // "12px", "12 p", "12": 12; trailing blanks, "p" and "x" are cut and
    // the rest read as a decimal integer, saturated to 16 bits.
    static short parsePixel(const std::string& text);
    // "#RRGGBB" (alpha FF) or "#RRGGBBAA"; anything else 0. A character
    // that is not a hex digit counts as -1 in the sum.
    static uint32_t parseColor(const std::string& text);
    // A non-zero percent as ratio, else pixels.
    static ROptSize parseOptSize(const std::string& text);
    // "50%" gives 0.5; anything not ending in "%" gives 0.
    static float parsePercent(const std::string& text);
    // left/bottom 0, right/top 1, center/middle 2; false (target left
    // alone) for another word.
    static bool parseAlignment(const std::string& text, EAlignment& out);
};

NS_CC_EXT_END
