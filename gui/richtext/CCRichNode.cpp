/*
 * Implements the rich node. Markup is parsed into elements, each element is composited into the
 * layout, and the layout rect becomes the container's content size. A change of text or of a
 * default runs updateAll, which clears everything and lays out again from scratch, while appending
 * parses only the new part. At draw, elements render onto a canvas and obtain, through findAtlas,
 * one atlas per colour and texture, kept in a lazily made overlay that receives touches.
 */
#include "CCRichNode.h"

#include "CCDirector.h"
#include "CCRichAtlas.h"
#include "CCRichOverlay.h"
#include "CCTouchDispatcher.h"
#include "RCompositor.h"
#include "RSimpleHTMLParser.h"

NS_CC_EXT_BEGIN

CCRichNode::CCRichNode(CCNode* container) : m_pContainer(container) {}

CCRichNode::~CCRichNode() {
    // The overlay is reset first, before the atlases and elements are released and deleted.
    if (m_pOverlay) m_pOverlay->reset();
    // Each atlas holds two retains, one for the map and one for the list, and both are released
    // here.
    for (auto& byColour : m_rAtlasMap)
        for (auto& entry : byColour.second) entry.second->release();
    m_rAtlasMap.clear();
    for (CCRichAtlas* atlas : m_rAtlasList) atlas->release();
    m_rAtlasList.clear();
    for (IRichElement* e : m_rElements) delete e;
    m_rElements.clear();
    if (m_pOverlay) {
        // The dispatcher is still retained at this point, so the overlay can be unregistered
        // before both are released.
        if (m_pDispatcher) m_pDispatcher->removeDelegate(m_pOverlay);
        m_pOverlay->release();
    }
    if (m_pDispatcher) m_pDispatcher->release();
    delete m_rParser;
    delete m_rCompositor;
}

// ---------------------------------------------------------------------------
// Text and defaults

void CCRichNode::setStringUTF8(const char* utf8_str) {
    m_rText = utf8_str ? utf8_str : "";
    updateAll();
}

void CCRichNode::appendStringUTF8(const char* utf8_str) {
    if (!utf8_str) return;
    m_rText += utf8_str;
    // Only the appended part is parsed and composited onto the current layout; no full relayout
    // happens.
    processRichString(utf8_str);
    // Atlases made for the new text take the label's fade too.
    if (m_fontOpacity < 255) m_bOpacityPending = true;
}

void CCRichNode::setPreferredSize(RSize size) {
    if (size.w == m_rPreferredSize.w && size.h == m_rPreferredSize.h) return;
    m_rPreferredSize = size;
    updateAll();
}

RSize CCRichNode::getActualSize() {
    const RRect r = m_rCompositor->getRect();
    return RSize{r.w, r.h};
}

void CCRichNode::setPlainMode(bool on) {
    if (m_rParser->isPlainMode() == on) return;
    m_rParser->setPlainMode(on);
    updateAll();
}

bool CCRichNode::isPlainMode() { return m_rParser->isPlainMode(); }

void CCRichNode::setDefaultFontAlias(const char* alias) {
    // Null means "default". The alias is copied into m_rFontAlias, and the render state gets a
    // pointer into that copy.
    const std::string wanted = alias ? alias : "default";
    if (wanted == m_rFontAlias) return;
    m_rFontAlias = wanted;
    // The compositor's current state is copied and one field is changed, so the other defaults
    // carry over.
    RRenderState base = *m_rCompositor->getRenderState();
    base.font_alias = m_rFontAlias.c_str();
    m_rCompositor->initRenderState(&base);
    updateAll();
}

const char* CCRichNode::getDefaultFontAlias() { return m_rCompositor->getRenderState()->font_alias; }

void CCRichNode::setDefaultColor(uint32_t color) {
    if (m_rCompositor->getRenderState()->color == color) return;
    RRenderState base = *m_rCompositor->getRenderState();
    base.color = color;
    m_rCompositor->initRenderState(&base);
    updateAll();
}

uint32_t CCRichNode::getDefaultColor() { return m_rCompositor->getRenderState()->color; }

void CCRichNode::setDefaultAlignment(EAlignment align) {
    if (m_rCompositor->getRootCache()->getHAlign() == align) return;
    m_rCompositor->getRootCache()->setHAlign(align);
    updateAll();
}

EAlignment CCRichNode::getDefaultAlignment() { return m_rCompositor->getRootCache()->getHAlign(); }

void CCRichNode::setVerticalAlignment(EAlignment align) {
    if (m_rCompositor->getRootCache()->getVAlign() == align) return;
    m_rCompositor->getRootCache()->setVAlign(align);
    updateAll();
}

EAlignment CCRichNode::getVerticalAlignment() { return m_rCompositor->getRootCache()->getVAlign(); }

bool CCRichNode::isDefaultWrapline() { return m_rCompositor->getRootCache()->isWrapline(); }

void CCRichNode::setDefaultWrapline(bool on) {
    if (isDefaultWrapline() == on) return;
    m_rCompositor->getRootCache()->setWrapline(on);
    updateAll();
}

short CCRichNode::getDefaultSpacing() { return m_rCompositor->getRootCache()->getSpacing(); }

void CCRichNode::setDefaultSpacing(short spacing) {
    if (getDefaultSpacing() == spacing) return;
    m_rCompositor->getRootCache()->setSpacing(spacing);
    updateAll();
}

short CCRichNode::getDefaultPadding() { return m_rCompositor->getRootCache()->getPadding(); }

void CCRichNode::setDefaultPadding(short padding) {
    if (getDefaultPadding() == padding) return;
    m_rCompositor->getRootCache()->setPadding(padding);
    updateAll();
}

void CCRichNode::setFontOpacity(int opacity) {
    // No relayout happens; the flag makes the next draw apply the opacity to the existing atlases.
    if (opacity == m_fontOpacity) return;
    m_fontOpacity = opacity;
    m_bOpacityPending = true;
}

// ---------------------------------------------------------------------------
// Layout

void CCRichNode::updateAll() {
    ++m_layoutCount;
    clearStates();
    if (!m_rText.empty()) processRichString(m_rText.c_str());
    // New atlases take their colour's own alpha, so a faded label must reapply its opacity at the
    // next draw.
    if (m_fontOpacity < 255) m_bOpacityPending = true;
}

void CCRichNode::clearStates() {
    // The layout is reset before the elements are deleted. Atlases are then detached, and the
    // content size falls to the empty compositor rect.
    m_rCompositor->reset();
    for (IRichElement* e : m_rElements) delete e;
    m_rElements.clear();
    for (auto& byColour : m_rAtlasMap)
        for (auto& entry : byColour.second) entry.second->release();
    m_rAtlasMap.clear();
    for (CCRichAtlas* atlas : m_rAtlasList) {
        atlas->removeFromParent();
        atlas->release();
    }
    m_rAtlasList.clear();
    if (m_pOverlay) m_pOverlay->reset();
    updateContentSize();
}

void CCRichNode::processRichString(const char* utf8_str) {
    if (!utf8_str) return;
    element_list_t* list = m_rParser->parseString(utf8_str);
    if (!list) return;
    // The elements move into m_rElements, which owns them from here, and only the parser's list
    // object is deleted.
    for (IRichElement* e : *list) {
        m_rCompositor->composit(e);
        m_rElements.push_back(e);
    }
    delete list;
    updateContentSize();
}

void CCRichNode::updateContentSize() {
    const RRect r = m_rCompositor->getRect();
    if (m_pContainer) m_pContainer->setContentSize(CCSize(r.w, r.h));
    // The node sits at y equal to the text height so downward layout starts at the container's
    // top; a text 40 high puts it at y 40.
    setPositionY(r.h);
}

// ---------------------------------------------------------------------------
// Drawing

void CCRichNode::draw() {
    const RRect r = m_rCompositor->getRect();
    RRichCanvas canvas;
    canvas.rnode = this;
    canvas.root_pos = RPos{r.x, r.y};
    canvas.root_size = RSize{r.w, r.h};
    for (IRichElement* e : m_rElements) e->render(canvas);
    // Runs after the elements have rendered, so atlases created during this draw are included; the
    // mask keeps the value within 0–255.
    if (m_bOpacityPending) {
        for (CCRichAtlas* atlas : m_rAtlasList) atlas->setOpacity((GLubyte)(m_fontOpacity & 0xFF));
        m_bOpacityPending = false;
    }
}

IRichAtlas* CCRichNode::findAtlas(CCTexture2D* texture, uint32_t color, int zorder) {
    return findColoredTextureAtlas(texture, color, zorder);
}

CCRichAtlas* CCRichNode::findColoredTextureAtlas(CCTexture2D* texture, uint32_t color, int zorder) {
    // Returns null for a null texture or colour 0.
    if (!texture || color == 0) return nullptr;
    std::map<CCTexture2D*, CCRichAtlas*>& byTexture = m_rAtlasMap[color];
    auto found = byTexture.find(texture);
    if (found != byTexture.end()) return found->second;
    // The initial capacity is the node's element count; CCRichAtlas grows it when needed.
    CCRichAtlas* atlas = CCRichAtlas::create(this, texture, (unsigned int)m_rElements.size());
    if (!atlas) return nullptr;
    // The colour is read as 0xAABBGGRR: 0xFF0000FF gives red 255, green 0, blue 0 and opacity 255.
    atlas->setColor(ccc3(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    atlas->setOpacity((GLubyte)(color >> 24));
    atlas->retain();
    byTexture[texture] = atlas;
    atlas->retain();
    m_rAtlasList.push_back(atlas);
    // Atlases are children of the overlay at the caller's z-order, not children of this node.
    getOverlay()->addChild(atlas, zorder);
    return atlas;
}

CCRichOverlay* CCRichNode::getOverlay() {
    if (m_pOverlay) return m_pOverlay;
    m_pOverlay = CCRichOverlay::create();
    m_pOverlay->retain();
    // The overlay is registered with priority 0 and swallows the touches it claims; the dispatcher
    // is retained so the destructor can unregister it.
    m_pDispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (m_pDispatcher) {
        m_pDispatcher->retain();
        m_pDispatcher->addTargetedDelegate(m_pOverlay, 0, true);
    }
    addChild(m_pOverlay);
    return m_pOverlay;
}

void CCRichNode::addOverlay(IRichElement* element) { getOverlay()->append(element); }

void CCRichNode::addCCNode(CCNode* node) {
    if (node) getOverlay()->addChild(node);
}

void CCRichNode::removeCCNode(CCNode* node) {
    // Does not create the overlay; with no overlay there is nothing to remove.
    if (node && m_pOverlay) m_pOverlay->removeChild(node);
}

// ---------------------------------------------------------------------------

CCHTMLNode* CCHTMLNode::createWithContainer(CCNode* container) {
    CCHTMLNode* node = new CCHTMLNode(container);
    // init runs before initialize, which builds the parser and compositor; on failure the node is
    // deleted directly.
    if (!node->init() || !node->initialize()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CCHTMLNode::initialize() {
    m_rParser = new RSimpleHTMLParser(this);
    RSimpleHTMLCompositor* compositor = new RSimpleHTMLCompositor(this);
    m_rCompositor = compositor;
    // The compositor's base state starts with the alias held in m_rFontAlias ("default").
    RRenderState base = *compositor->getRenderState();
    base.font_alias = m_rFontAlias.c_str();
    compositor->initRenderState(&base);
    return true;
}

NS_CC_EXT_END
