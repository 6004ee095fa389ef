// The rich-text label's shared records and interfaces: elements (parsed
// from markup), the parser, the compositor that lays elements out, the
// layout caches that break blocks into lines, the rich node that owns it
// all and draws it, its atlases and its touch listeners.
//
// Coordinates are points of the rich node, y up; a block is laid out from
// its top (y 0) downward. Records store 16-bit values; every computation is
// done in int and saturated where a record stores it (rsat16), so a long
// text piles up at the limit instead of wrapping around.
//
// Colours are 32-bit values with red in the low byte (0xAABBGGRR); 0 means
// "not given" everywhere.
//
// Everything here runs on the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CCGeometry.h"
#include "ccMacros.h"

namespace dfont {
class FontCatalog;
}

NS_CC_BEGIN
class CCNode;
class CCTexture2D;
NS_CC_END

NS_CC_EXT_BEGIN

struct RPos {
    short x = 0, y = 0;
};

struct RSize {
    short w = 0, h = 0;
};

// y is the top edge: the rectangle covers y - h .. y and x .. x + w.
struct RRect {
    short x = 0, y = 0, w = 0, h = 0;
};

struct RMetrics {
    RRect rect;      // relative to the element's origin
    RPos advance;    // how far the element moves the pen
};

// rect is in texture pixels from the top-left, y down. The texture is
// retained while stored (a glyph's instead lives as long as the glyph's
// slot reference: font textures are kept for the process).
struct RTexture {
    RRect rect;
    CCTexture2D* texture = nullptr;
};

// absolute wins when greater than 0; otherwise ratio (0.5 for fifty percent).
struct ROptSize {
    short absolute = 0;
    float ratio = 0.f;
};

// Four values in the order written (top, right, bottom, left where a
// rectangle is meant).
struct RMargin {
    short top = 0, right = 0, bottom = 0, left = 0;
};

// One enum for both axes.
enum EAlignment {
    e_align_left = 0,
    e_align_bottom = 0,
    e_align_right = 1,
    e_align_top = 1,
    e_align_center = 2,
    e_align_middle = 2,
};

inline short rsat16(long v) { return (short)(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
inline RRect rrect(long x, long y, long w, long h) { return RRect{rsat16(x), rsat16(y), rsat16(w), rsat16(h)}; }
// The smallest rectangle holding both.
inline RRect rmerge(const RRect& a, const RRect& b) {
    const long x = a.x < b.x ? a.x : b.x;
    const long top = a.y > b.y ? a.y : b.y;
    const long ar = (long)a.x + a.w, br = (long)b.x + b.w;
    const long ab = (long)a.y - a.h, bb = (long)b.y - b.h;
    const long right = ar > br ? ar : br;
    const long bottom = ab < bb ? ab : bb;
    return rrect(x, top, right - x, top - bottom);
}
// (integer) ratio x width, truncated toward zero.
inline long rscale(float ratio, long width) { return (long)(ratio * (float)width); }

class IRichElement;
class IRichParser;
class IRichCompositor;
class ICompositCache;
class IRichNode;
class IRichAtlas;

typedef std::vector<IRichElement*> element_list_t;
typedef std::map<std::string, std::string> attrs_t;

// What a render pass hands every element: the rich node, and the position
// and size of the frame the element's local position is relative to.
struct RRichCanvas {
    IRichNode* rnode = nullptr;
    RPos root_pos;
    RSize root_size;
};

// What a line cache reads of each element it places (small enough to
// come back in a register).
struct RLayoutTraits {
    enum : unsigned {
        newline_before = 1,     // isNewlineBefore()
        newline_follow = 2,     // isNewlineFollow()
        can_linewrap = 4,       // canLinewrap()
        baseline_correct = 8,   // needBaselineCorrect()
        cached_hooks = 16,      // onCachedCompositBegin/End may do something
    };
    int textCode;     // the UTF-16 unit shown, or -1 for anything else
    unsigned flags;
    bool has(unsigned flag) const { return (flags & flag) != 0; }
};

// One layout frame (copied on push).
struct RMetricsState {
    RSize zone;                       // width 0: no wrapping width
    RPos pen;                         // where the next block starts
    ICompositCache* cache = nullptr;  // not owning
};

// Copied on push. The alias is borrowed: it points into an element of the
// tree being laid out, into the rich node's copy of its default, or to a
// constant.
struct RRenderState {
    uint32_t color = 0xFFFFFFFF;
    const char* font_alias = "default";
};

class IRichElement {
public:
    virtual ~IRichElement() = default;
    // Reads the tag's attributes (name, value, ..., null; or null).
    virtual bool parse(IRichParser* parser, const char** attributes) = 0;
    virtual void composit(IRichCompositor* compositor) = 0;
    // Lays out this element and, with it, the siblings after it that
    // belong to it (the rest of a run of text), as composit() would one by
    // one. siblings[0] is this element; returns how many of the count it
    // laid out (at least 1). Siblings laid out together have joined their
    // cache: they add nothing to the parent's box.
    virtual size_t compositRun(IRichCompositor* compositor, IRichElement* const* siblings, size_t count) = 0;
    virtual void render(const RRichCanvas& canvas) = 0;
    virtual bool pushMetricsState() = 0;
    virtual bool pushRenderState() = 0;
    virtual RPos getLocalPosition() = 0;
    virtual void setLocalPosition(RPos pos) = 0;
    virtual void setLocalPositionX(short x) = 0;
    virtual void setLocalPositionY(short y) = 0;
    virtual RPos getGlobalPosition() = 0;
    virtual RMetrics* getMetrics() = 0;
    virtual bool scaleToElementSize() = 0;
    virtual RTexture* getTexture() = 0;
    virtual bool isBatchedDrawable() = 0;
    virtual uint32_t getColor() = 0;
    virtual const char* getFontAlias() = 0;
    virtual bool isCachedComposit() = 0;
    virtual bool canLinewrap() = 0;
    // What the line caches read of an element, in one call.
    virtual RLayoutTraits getLayoutTraits() = 0;
    virtual bool isNewlineBefore() = 0;
    virtual bool isNewlineFollow() = 0;
    virtual short getBaseline() = 0;
    virtual bool needBaselineCorrect() = 0;
    virtual void onCachedCompositBegin(ICompositCache* cache, RPos& pen) = 0;
    virtual void onCachedCompositEnd(ICompositCache* cache, RPos& pen) = 0;
    // Takes ownership of the child.
    virtual void addChildren(IRichElement* child) = 0;
    // Takes ownership of the children, in order, as addChildren() one by
    // one would (in one step: a run of text adds a child per character).
    virtual void addChildRun(IRichElement* const* children, size_t count) = 0;
    // Null until the first child is added.
    virtual element_list_t* getChildren() = 0;
    virtual void removeAllChildren() = 0;
    virtual void setParent(IRichElement* parent) = 0;
    virtual IRichElement* getParent() = 0;
    virtual int getID() = 0;
    virtual IRichElement* findChildByID(int id) = 0;
    virtual void setRColor(uint32_t color) = 0;
};

class IRichParser {
public:
    virtual ~IRichParser() = default;
    // A new list of top-level elements the caller owns (and deletes, with
    // its elements), or null.
    virtual element_list_t* parseString(const char* utf8_str) = 0;
    virtual element_list_t* parseFile(const char* filename) = 0;
    virtual IRichNode* getContainer() = 0;
    virtual bool isPlainMode() = 0;
    virtual void setPlainMode(bool on) = 0;
};

class IRichCompositor {
public:
    virtual ~IRichCompositor() = default;
    virtual bool composit(IRichElement* element) = 0;
    virtual RRect getRect() = 0;
    virtual void reset() = 0;
    // The top of the stack (or the base state); callers write into it.
    virtual RMetricsState* getMetricsState() = 0;
    virtual RMetricsState* pushMetricsState() = 0;
    virtual void popMetricsState() = 0;
    virtual void initMetricsState(const RMetricsState* state) = 0;
    virtual RRenderState* getRenderState() = 0;
    virtual RRenderState* pushRenderState() = 0;
    virtual void popRenderState() = 0;
    virtual void initRenderState(const RRenderState* state) = 0;
    virtual dfont::FontCatalog* getFont() = 0;
    virtual IRichNode* getContainer() = 0;
    virtual ICompositCache* getRootCache() = 0;
};

class ICompositCache {
public:
    virtual ~ICompositCache() = default;
    virtual void appendElement(IRichElement* element) = 0;
    // Lays the collected elements out as one block at the current metrics
    // state's pen, moves the pen below it, empties the cache and returns
    // the block's rectangle.
    virtual RRect flush(IRichCompositor* compositor) = 0;
    virtual void clear() = 0;
    virtual EAlignment getHAlign() = 0;
    virtual EAlignment getVAlign() = 0;
    virtual void setHAlign(EAlignment a) = 0;
    virtual void setVAlign(EAlignment a) = 0;
    virtual void setWrapline(bool on) = 0;
    virtual bool isWrapline() = 0;
    virtual short getSpacing() = 0;
    virtual short getPadding() = 0;
    virtual void setSpacing(short s) = 0;
    virtual void setPadding(short p) = 0;
    virtual short getLineHeight() = 0;
    virtual void setLineHeight(short h) = 0;
    virtual element_list_t& getCachedElements() = 0;
};

class IRichAtlas {
public:
    virtual ~IRichAtlas() = default;
    virtual void appendRichElement(IRichElement* element) = 0;
    virtual void resetRichElements() = 0;
    virtual void updateRichRenderData() = 0;
};

class IRichNode {
public:
    virtual ~IRichNode() = default;
    virtual IRichParser* getParser() = 0;
    virtual IRichCompositor* getCompositor() = 0;
    virtual RSize getActualSize() = 0;
    virtual RSize getPreferredSize() = 0;
    virtual void setPreferredSize(RSize size) = 0;
    virtual void setStringUTF8(const char* utf8_str) = 0;
    virtual void appendStringUTF8(const char* utf8_str) = 0;
    virtual const char* getStringUTF8() = 0;
    virtual void addOverlay(IRichElement* element) = 0;
    virtual void addCCNode(CCNode* node) = 0;
    virtual void removeCCNode(CCNode* node) = 0;
    // The atlas that draws (texture, colour), or null for no texture or
    // colour 0.
    virtual IRichAtlas* findAtlas(CCTexture2D* texture, uint32_t color, int zorder) = 0;
};

// Taps on links and buttons. The overlay that holds a handler deletes it.
class IRichEventHandler {
public:
    virtual ~IRichEventHandler() = default;
    virtual void onClick(IRichNode* root, IRichElement* element, int id) = 0;
    // World-space touch location and delta.
    virtual void onMoved(IRichNode* root, IRichElement* element, int id, const CCPoint& location,
                         const CCPoint& delta) = 0;
};

NS_CC_EXT_END
