// Block and style elements of the markup: the wrapper root, unknown tags,
// paragraphs, line breaks, fonts, horizontal rules and node graphs.
#pragma once

#include "RCache.h"
#include "REleBase.h"

NS_CC_BEGIN
class CCNode;
NS_CC_END

NS_CC_EXT_BEGIN

// "root", "body", "node": the wrapper of every markup string and the holder
// of plain text. A block of its own in its own frame.
class REleHTMLRoot : public REleHTMLNode {
public:
    bool pushMetricsState() override { return true; }
    bool isCachedComposit() override { return true; }
    bool isNewlineBefore() override { return true; }
    bool isNewlineFollow() override { return true; }

protected:
    bool onCompositFinish(IRichCompositor*) override { return true; }
};

// Any other tag (and "tr"/"td" out of place): a transparent container.
class REleHTMLNotSupport : public REleHTMLNode {};

// "p": a block with its own line cache, colour and font, set by "style"
// (text-align, white-space, color, font, line-height, margin, padding).
// Without "style" its text is opaque white.
class REleHTMLP : public REleHTMLNode {
public:
    bool pushMetricsState() override { return true; }
    bool pushRenderState() override { return true; }
    bool isCachedComposit() override { return true; }
    bool isNewlineBefore() override { return true; }
    bool isNewlineFollow() override { return true; }
    RLineCache* getLineCache() { return &m_rLineCache; }

protected:
    bool onParseAttributes(IRichParser* parser, attrs_t& attrs) override;
    void onCompositStatePushed(IRichCompositor* compositor) override;
    void onCompositChildrenEnd(IRichCompositor* compositor) override;
    bool onCompositFinish(IRichCompositor*) override { return true; }

private:
    RLineCache m_rLineCache;
    std::string m_rFontAlias;
};

// "br": ends its line; as tall as the current font's characters.
class REleHTMLBR : public REleHTMLNode {
public:
    bool isCachedComposit() override { return true; }
    bool isNewlineFollow() override { return true; }
    bool needBaselineCorrect() override { return true; }

protected:
    bool onCompositFinish(IRichCompositor* compositor) override;
};

// "font": face (a glyph font alias) and colour for its content; empty or
// 0 inherit.
class REleHTMLFont : public REleHTMLNode {
public:
    REleHTMLFont() { m_rColor = 0; }
    bool pushRenderState() override { return true; }

protected:
    bool onParseAttributes(IRichParser* parser, attrs_t& attrs) override;
    void onCompositStatePushed(IRichCompositor* compositor) override;

private:
    std::string m_rFace;
};

// "hr": a filled rule on a line of its own, "size" high, "width" pixels or
// percent of the zone (less the padding), one spacing of room above and
// below.
class REleHTMLHR : public REleBase {
public:
    bool isCachedComposit() override { return true; }
    bool isNewlineBefore() override { return true; }
    bool isNewlineFollow() override { return true; }
    void onCachedCompositBegin(ICompositCache* cache, RPos& pen) override;
    void onCachedCompositEnd(ICompositCache* cache, RPos& pen) override;

protected:
    bool onParseAttributes(IRichParser* parser, attrs_t& attrs) override;
    void onCompositStart(IRichCompositor* compositor) override;
    bool onCompositFinish(IRichCompositor*) override { return true; }
    void onRenderPost(const RRichCanvas& canvas) override;

private:
    short m_rSize = 1;
    ROptSize m_rWidth;
};

// "ccb": a node graph loaded with the engine's reader, placed like a
// picture (its box's bottom on the baseline).
class REleCCBNode : public REleBase {
public:
    ~REleCCBNode() override;
    bool isCachedComposit() override { return true; }
    bool needBaselineCorrect() override { return true; }
    CCNode* getCCBNode() { return m_pCCBNode; }

protected:
    bool onParseAttributes(IRichParser* parser, attrs_t& attrs) override;
    bool onCompositFinish(IRichCompositor*) override { return true; }
    void onRenderPost(const RRichCanvas& canvas) override;

private:
    std::string m_rSrc;
    std::string m_rAnimation;
    CCNode* m_pCCBNode = nullptr;   // retained
    bool m_bNotAdded = false;
};

NS_CC_EXT_END
