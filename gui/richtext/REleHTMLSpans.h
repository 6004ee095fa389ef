// Spans: underlined text ("u") and the touchable links and buttons ("a",
// "button"). When drawn, a span walks its content into runs (glyphs on one
// line with one font and colour) and keeps, per run, an underline, a
// background and a hit rectangle (other content with a size gets a
// background and a hit rectangle over its box). Hit rectangles are in the
// coordinates of the frame the span's content is laid out in, so taps work
// wherever that frame sits.
#pragma once

#include "REleBase.h"

NS_CC_BEGIN
class CCTouch;
class CCEvent;
NS_CC_END

NS_CC_EXT_BEGIN

// An underline or background rectangle: its local position is the
// rectangle's top-left, its rect size the rectangle's size.
class REleSolidPolygon : public REleBase {};

class REleHTMLSpans : public REleHTMLNode {
public:
    ~REleHTMLSpans() override;
    bool pushRenderState() override { return true; }

    bool isDrawUnderline() const { return m_bUnderline; }
    void setDrawUnderline(bool on) { m_bUnderline = on; }
    bool isDrawBackground() const { return m_bBackground; }
    void setDrawBackground(bool on) { m_bBackground = on; }
    uint32_t getBGColor() const { return m_rBGColor; }
    const std::vector<RRect>& getHitRects() const { return m_rHitRects; }
    const std::vector<REleSolidPolygon*>& getUnderlines() const { return m_rUnderlines; }
    const std::vector<REleSolidPolygon*>& getBackgrounds() const { return m_rBackgrounds; }

protected:
    void onRenderPost(const RRichCanvas& canvas) override;

    bool m_bUnderline = false;
    bool m_bBackground = false;
    uint32_t m_rBGColor = 0xFFFFFFFF;
    std::vector<RRect> m_rHitRects;

private:
    struct Run;
    void clearAllSpans();
    void travesalChildrenSpans(element_list_t* children, Run& run);
    void closeRun(Run& run);
    void addBox(long x, long top, long w, long h);

    std::vector<REleSolidPolygon*> m_rUnderlines;
    std::vector<REleSolidPolygon*> m_rBackgrounds;
};

class REleHTMLU : public REleHTMLSpans {
public:
    REleHTMLU() {
        m_bUnderline = true;
        m_bRenderPending = true;
    }
};

// Links and buttons: registered with the rich node's overlay when laid
// out; the overlay tests taps against their hit rectangles. Both read
// "name", their value attribute ("href" or "value") and "bgcolor" (a
// background behind the span); both are underlined and enabled.
class REleHTMLTouchable : public REleHTMLSpans {
public:
    void setEnabled(bool on) { m_bEnabled = on; }
    bool isEnabled() const { return m_bEnabled; }
    virtual std::string getName() { return m_rName; }
    virtual std::string getValue() { return m_rValue; }
    void setName(const std::string& name) { m_rName = name; }
    // p in the rich node's space; false before the first draw.
    bool isLocationInside(const CCPoint& p);
    virtual bool onTouchBegan(CCNode*, CCTouch*, CCEvent*) { return false; }
    virtual void onTouchMoved(CCNode*, CCTouch*, CCEvent*) {}
    virtual void onTouchEnded(CCNode*, CCTouch*, CCEvent*) {}
    virtual void onTouchCancelled(CCNode*, CCTouch*, CCEvent*) {}

protected:
    explicit REleHTMLTouchable(const char* valueAttribute) : m_valueAttribute(valueAttribute) {
        m_bRenderPending = true;
    }
    bool onParseAttributes(IRichParser* parser, attrs_t& attrs) override;
    void onCompositStart(IRichCompositor* compositor) override;

    bool m_bEnabled = false;
    std::string m_rName;
    std::string m_rValue;

private:
    const char* m_valueAttribute = "value";
};

class REleHTMLAnchor : public REleHTMLTouchable {
public:
    REleHTMLAnchor() : REleHTMLTouchable("href") {}
    const std::string& getHref() const { return m_rValue; }
    void setHerf(const std::string& href) { m_rValue = href; }
};

class REleHTMLButton : public REleHTMLTouchable {
public:
    REleHTMLButton() : REleHTMLTouchable("value") {}
    void setValue(const std::string& value) { m_rValue = value; }
};

NS_CC_EXT_END
