/*
 * Parses BMFont text descriptions into shared configurations and lays out a label as one sprite
 * per glyph in a sprite batch. FNTConfigLoadFile parses each .fnt file once and keeps the result
 * in a process-wide cache until FNTConfigRemoveCache; each label retains the configuration it
 * uses. Changing the text, width, alignment, line breaking or font rebuilds through
 * createFontChars. It wraps the codepoints with wrappedChars, hides the existing sprites, and
 * reuses or creates one sprite per glyph, keyed by its index in the wrapped text. It then shifts
 * each line for alignment and sets the content size. Colour and opacity changes are pushed down to
 * the glyph sprites.
 */
#include "CCLabelBMFont.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCSprite.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "ccUTF8.h"

NS_CC_BEGIN

namespace {

// A function-local static, so the cache exists on first use. Keys are the names exactly as passed,
// so two spellings of one path are loaded twice.
std::map<std::string, CCBMFontConfiguration*>& configs() {
    static std::map<std::string, CCBMFontConfiguration*> cache;
    return cache;
}

// key=value pairs of one .fnt line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    // Parsing starts after the first space, which skips the leading tag word; a line with no space
    // yields no fields.
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        size_t v = eq + 1;
        std::string value;
        // A quoted value may hold spaces, and an unclosed quote runs to the end of the line.
        if (v < line.size() && line[v] == '"') {
            size_t close = line.find('"', v + 1);
            if (close == std::string::npos) close = line.size();
            value = line.substr(v + 1, close - v - 1);
            i = close + 1;
        } else {
            size_t end = line.find(' ', v);
            value = line.substr(v, end == std::string::npos ? std::string::npos : end - v);
            // With no later space, end is npos, which ends the loop.
            i = end;
        }
        // A repeated key keeps its last value.
        out[key] = value;
    }
    return out;
}

int num(const std::map<std::string, std::string>& f, const char* key) {
    auto it = f.find(key);
    // Missing keys and non-numeric text both read as 0.
    return it == f.end() ? 0 : atoi(it->second.c_str());
}

}  // namespace

void ccPurgeBMFontConfigs() { FNTConfigRemoveCache(); }

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile) {
    CCBMFontConfiguration* c = new CCBMFontConfiguration();
    if (c->initWithFNTfile(fntFile)) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

bool CCBMFontConfiguration::initWithFNTfile(const char* fntFile) {
    if (!fntFile) return false;
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    std::string full = fu->fullPathForFilename(fntFile);
    std::string text = fu->getFileString(full);
    if (text.empty()) {
        CCLog("CCBMFontConfiguration: font %s not found or empty", fntFile);
        return false;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Strips the carriage return of CRLF files, so the tag comparisons below match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto f = fields(line);
        if (line.compare(0, 5, "char ") == 0) {
            ccBMFontDef d;
            d.charID = (unsigned int)num(f, "id");
            d.rect = CCRect((float)num(f, "x"), (float)num(f, "y"), (float)num(f, "width"), (float)num(f, "height"));
            // Glyphs with a negative size are skipped; a later char line with the same id replaces
            // an earlier one.
            if (d.rect.size.width < 0 || d.rect.size.height < 0) continue;
            d.xOffset = (short)num(f, "xoffset");
            d.yOffset = (short)num(f, "yoffset");
            d.xAdvance = (short)num(f, "xadvance");
            m_defs[d.charID] = d;
        } else if (line.compare(0, 8, "kerning ") == 0) {
            // The key is the ordered pair (first, second), and the amount is added to the advance
            // between them.
            m_kerning[{(unsigned int)num(f, "first"), (unsigned int)num(f, "second")}] = num(f, "amount");
        } else if (line.compare(0, 7, "common ") == 0) {
            m_nCommonHeight = num(f, "lineHeight");
        } else if (line.compare(0, 5, "page ") == 0) {
            // Only page 0 is used, and its file is resolved relative to the .fnt file.
            if (num(f, "id") == 0 && f.count("file")) m_sAtlasName = fu->fullPathFromRelativeFile(f["file"].c_str(), full.c_str());
        }
    }
    // A font without a page 0 or with a non-positive line height fails; a font with no char lines
    // still succeeds.
    if (m_sAtlasName.empty() || m_nCommonHeight <= 0) {
        CCLog("CCBMFontConfiguration: font %s has no page file or line height", fntFile);
        return false;
    }
    return true;
}

// Points into m_defs and stays valid as long as the configuration lives.
const ccBMFontDef* CCBMFontConfiguration::definitionFor(unsigned int charID) const {
    auto it = m_defs.find(charID);
    return it == m_defs.end() ? nullptr : &it->second;
}

int CCBMFontConfiguration::kerningAmount(unsigned int first, unsigned int second) const {
    auto it = m_kerning.find({first, second});
    return it == m_kerning.end() ? 0 : it->second;
}

CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile) {
    if (!fntFile) return nullptr;
    auto& cache = configs();
    // A cache hit returns the cached configuration without changing its reference count, so
    // callers that keep it retain it themselves.
    auto it = cache.find(fntFile);
    if (it != cache.end()) return it->second;
    CCBMFontConfiguration* c = CCBMFontConfiguration::create(fntFile);
    if (!c) return nullptr;
    // This is the cache's own reference, dropped in FNTConfigRemoveCache. Failed loads are not
    // cached, so they are retried on every call.
    c->retain();
    cache[fntFile] = c;
    return c;
}

void FNTConfigRemoveCache() {
    // Only the cache's references are dropped; labels that retained a configuration keep it alive.
    for (auto& e : configs()) e.second->release();
    configs().clear();
}

CCLabelBMFont* CCLabelBMFont::create() {
    CCLabelBMFont* l = new CCLabelBMFont();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile, float width, CCTextAlignment alignment,
                                     CCPoint imageOffset) {
    CCLabelBMFont* l = new CCLabelBMFont();
    if (l->initWithString(str, fntFile, width, alignment, imageOffset)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

void CCLabelBMFont::purgeCachedData() { FNTConfigRemoveCache(); }

CCLabelBMFont::CCLabelBMFont() = default;

CCLabelBMFont::~CCLabelBMFont() { CC_SAFE_RELEASE(m_pConfiguration); }

// With null text and font, the label has no texture or configuration and shows nothing until
// setFntFile succeeds.
bool CCLabelBMFont::init() { return initWithString(nullptr, nullptr); }

bool CCLabelBMFont::initWithString(const char* str, const char* fntFile, float width, CCTextAlignment alignment,
                                   CCPoint imageOffset) {
    CCTexture2D* texture = nullptr;
    CCBMFontConfiguration* config = nullptr;
    // An empty font name is treated the same as none.
    if (fntFile && *fntFile) {
        config = FNTConfigLoadFile(fntFile);
        if (!config) return false;
        texture = CCTextureCache::sharedTextureCache()->addImage(config->getAtlasName().c_str());
        if (!texture) return false;
    }
    // The batch capacity starts at the byte length of the string, which is at least its codepoint
    // count.
    if (!CCSpriteBatchNode::initWithTexture(texture, str ? (unsigned int)strlen(str) : 0)) return false;
    CC_SAFE_RETAIN(config);
    CC_SAFE_RELEASE(m_pConfiguration);
    m_pConfiguration = config;
    m_sFntFile = fntFile ? fntFile : "";
    m_fWidth = width;
    m_pAlignment = alignment;
    m_tImageOffset = imageOffset;
    m_bIsOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Clearing first makes setString rebuild even when str equals the old text.
    m_sString.clear();
    setString(str ? str : "");
    return true;
}

void CCLabelBMFont::setFntFile(const char* fntFile) {
    // A null or unchanged name is ignored, and any load failure leaves the label on its old font.
    if (!fntFile || m_sFntFile == fntFile) return;
    CCBMFontConfiguration* config = FNTConfigLoadFile(fntFile);
    if (!config) return;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(config->getAtlasName().c_str());
    if (!texture) return;
    config->retain();
    CC_SAFE_RELEASE(m_pConfiguration);
    m_pConfiguration = config;
    m_sFntFile = fntFile;
    setTexture(texture);
    createFontChars();
}

void CCLabelBMFont::setString(const char* label) {
    std::string text = label ? label : "";
    // Unchanged text skips the rebuild only when sprites already exist.
    if (text == m_sString && getChildrenCount() > 0) return;
    m_sString = text;
    createFontChars();
}

void CCLabelBMFont::setAlignment(CCTextAlignment alignment) {
    m_pAlignment = alignment;
    createFontChars();
}

void CCLabelBMFont::setWidth(float width) {
    m_fWidth = width;
    createFontChars();
}

void CCLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    m_bLineBreakWithoutSpaces = breakWithoutSpace;
    createFontChars();
}

// Advance of c after prev, kerning included. An unknown glyph counts as 0, matching
// createFontChars, which skips it.
float CCLabelBMFont::advanceOf(unsigned int prev, unsigned int c) const {
    const ccBMFontDef* d = m_pConfiguration->definitionFor(c);
    return d ? (float)(d->xAdvance + m_pConfiguration->kerningAmount(prev, c)) : 0.f;
}

// Greedy wrap measured with the same advances and kerning as the layout.
// A line breaks after a blank, before or after a CJK character, or (with
// breaks without spaces) between any two characters; a word wider than
// the line is cut between two of its characters. The blanks at a break are
// dropped.
std::vector<unsigned int> CCLabelBMFont::wrappedChars() const {
    std::vector<unsigned int> text = cc_utf8_to_codepoints(m_sString);
    // With no width limit (0 or below) or no font, the text comes back unwrapped.
    if (m_fWidth <= 0 || !m_pConfiguration) return text;
    std::vector<unsigned int> out;
    out.reserve(text.size() + 8);
    size_t lineStart = 0;
    size_t breakAt = 0;   // the line may break before out[breakAt]; 0: nowhere yet
    float lineWidth = 0;
    // Moves everything from index from onward onto a new line. It drops the blanks before the
    // break and inserts a newline, then re-adds the carried characters. Blanks at the start of the
    // new line are skipped, and the kept characters are measured again with fresh kerning.
    auto startLine = [&](size_t from) {
        std::vector<unsigned int> carry(out.begin() + (long)from, out.end());
        out.resize(from);
        while (out.size() > lineStart && out.back() == ' ') out.pop_back();
        out.push_back('\n');
        lineStart = out.size();
        breakAt = 0;
        lineWidth = 0;
        unsigned int prev = 0;
        for (unsigned int c : carry) {
            if (c == ' ' && out.size() == lineStart) continue;
            lineWidth += advanceOf(prev, c);
            out.push_back(c);
            prev = c;
        }
    };
    for (unsigned int c : text) {
        if (c == '\n') {
            out.push_back(c);
            lineStart = out.size();
            breakAt = 0;
            lineWidth = 0;
            continue;
        }
        const bool cjk = cc_unicode_is_cjk(c);
        // Marks a break opportunity before this character.
        if (cjk || m_bLineBreakWithoutSpaces) breakAt = out.size();
        unsigned int prev = out.size() > lineStart ? out.back() : 0;
        float w = advanceOf(prev, c);
        // A blank never starts a wrap, and the first character of a line always stays, even if it
        // is wider than the limit.
        if (c != ' ' && out.size() > lineStart && lineWidth + w > m_fWidth) {
            startLine(breakAt > lineStart ? breakAt : out.size());
            // Kerning is recomputed against the new previous character after the carry.
            prev = out.size() > lineStart ? out.back() : 0;
            w = advanceOf(prev, c);
        }
        out.push_back(c);
        lineWidth += w;
        // Marks a break opportunity after a blank or a CJK character.
        if (c == ' ' || cjk) breakAt = out.size();
    }
    return out;
}

void CCLabelBMFont::createFontChars() {
    CCObject* child = nullptr;
    // Every sprite is hidden first, so glyphs beyond the new text stay hidden but remain children
    // for reuse.
    CCARRAY_FOREACH(m_pChildren, child) { static_cast<CCNode*>(child)->setVisible(false); }
    if (!m_pConfiguration || !m_pobTexture) {
        setContentSize(CCSizeZero);
        return;
    }
    std::vector<unsigned int> chars = wrappedChars();
    int lineHeight = m_pConfiguration->getCommonHeight();
    int lines = 1;
    for (unsigned int c : chars)
        if (c == '\n') ++lines;
    float totalHeight = (float)(lineHeight * lines);

    struct Placed {
        CCSprite* sprite;
        int line;
    };
    std::vector<Placed> placed;
    std::vector<float> lineWidths((size_t)lines, 0.f);
    float penX = 0;
    int line = 0;
    unsigned int prev = 0;
    bool missingLogged = false;
    float longest = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        unsigned int c = chars[i];
        if (c == '\n') {
            lineWidths[(size_t)line] = penX;
            longest = std::max(longest, penX);
            penX = 0;
            ++line;
            prev = 0;
            continue;
        }
        const ccBMFontDef* def = m_pConfiguration->definitionFor(c);
        // A missing glyph is logged once per rebuild and takes no space.
        if (!def) {
            if (!missingLogged) CCLog("CCLabelBMFont: font %s has no glyph %u", m_sFntFile.c_str(), c);
            missingLogged = true;
            continue;
        }
        penX += (float)m_pConfiguration->kerningAmount(prev, c);
        CCRect rect = def->rect;
        rect.origin.x += m_tImageOffset.x;
        rect.origin.y += m_tImageOffset.y;
        // Tags are indexes into the wrapped text, newlines included, so a sprite is reused by
        // whichever glyph lands at its index.
        CCSprite* sprite = static_cast<CCSprite*>(getChildByTag((int)i));
        if (!sprite) {
            sprite = new CCSprite();
            sprite->initWithTexture(m_pobTexture, rect, false);
            addChild(sprite, 0, (int)i);
            // The batch's child reference now keeps the sprite, so the one from new is dropped.
            sprite->release();
        } else {
            sprite->setTexture(m_pobTexture);
            sprite->setTextureRect(rect, false, rect.size);
            sprite->setVisible(true);
        }
        sprite->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
        sprite->updateDisplayedColor(m_tDisplayedColor);
        sprite->updateDisplayedOpacity(m_cDisplayedOpacity);
        // Sprites are centred, so half the rect is added to the glyph's top-left corner.
        float x = penX + def->xOffset + rect.size.width / 2;
        float y = totalHeight - ((float)(line * lineHeight) + def->yOffset + rect.size.height / 2);
        sprite->setPosition(CCPoint(x, y));
        placed.push_back({sprite, line});
        penX += def->xAdvance;
        prev = c;
    }
    lineWidths[(size_t)line] = penX;
    longest = std::max(longest, penX);
    // With a width limit the box is that wide even if every line is shorter; otherwise it is as
    // wide as the longest line.
    float width = m_fWidth > 0 ? m_fWidth : longest;
    if (m_pAlignment != kCCTextAlignmentLeft) {
        for (Placed& p : placed) {
            // Centre alignment shifts by half the line's slack and right alignment by all of it;
            // width 100 and a 60-wide line give +20 or +40.
            float slack = width - lineWidths[(size_t)p.line];
            float shift = m_pAlignment == kCCTextAlignmentCenter ? slack / 2 : slack;
            p.sprite->setPositionX(p.sprite->getPositionX() + shift);
        }
    }
    // Empty text gets zero height but keeps the width.
    setContentSize(CCSize(width, chars.empty() ? 0.f : totalHeight));
}

void CCLabelBMFont::setColor(const ccColor3B& color) {
    m_tRealColor = m_tDisplayedColor = color;
    // With cascading on, the displayed colour is recomputed from a cascading parent's displayed
    // colour, or from white.
    if (m_bCascadeColorEnabled) {
        CCRGBAProtocol* parent = dynamic_cast<CCRGBAProtocol*>(m_pParent);
        ccColor3B parentColor = (parent && parent->isCascadeColorEnabled()) ? parent->getDisplayedColor() : ccWHITE;
        updateDisplayedColor(parentColor);
    }
}

void CCLabelBMFont::updateDisplayedColor(const ccColor3B& parentColor) {
    // Each channel is the product scaled back to 0..255: a real 200 with a parent 128 gives 200 *
    // 128 / 255 = 100.
    m_tDisplayedColor.r = (GLubyte)(m_tRealColor.r * parentColor.r / 255);
    m_tDisplayedColor.g = (GLubyte)(m_tRealColor.g * parentColor.g / 255);
    m_tDisplayedColor.b = (GLubyte)(m_tRealColor.b * parentColor.b / 255);
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) { static_cast<CCSprite*>(child)->updateDisplayedColor(m_tDisplayedColor); }
}

void CCLabelBMFont::setOpacity(GLubyte opacity) {
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    if (m_bCascadeOpacityEnabled) {
        CCRGBAProtocol* parent = dynamic_cast<CCRGBAProtocol*>(m_pParent);
        GLubyte parentOpacity = (parent && parent->isCascadeOpacityEnabled()) ? parent->getDisplayedOpacity() : 255;
        updateDisplayedOpacity(parentOpacity);
    }
}

void CCLabelBMFont::updateDisplayedOpacity(GLubyte parentOpacity) {
    // Same scaling as for colour: 255 from the parent keeps the real opacity.
    m_cDisplayedOpacity = (GLubyte)(m_cRealOpacity * parentOpacity / 255);
    CCObject* child = nullptr;
    CCARRAY_FOREACH(m_pChildren, child) { static_cast<CCSprite*>(child)->updateDisplayedOpacity(m_cDisplayedOpacity); }
}

void CCLabelBMFont::setOpacityModifyRGB(bool value) {
    m_bIsOpacityModifyRGB = value;
    CCObject* child = nullptr;
    // Every glyph sprite takes the same setting, so it matches the label's own.
    CCARRAY_FOREACH(m_pChildren, child) { static_cast<CCSprite*>(child)->setOpacityModifyRGB(value); }
}

NS_CC_END
