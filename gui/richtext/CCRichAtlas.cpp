/*
 * Gathers the rich elements that share one texture and colour and writes them as quads into the
 * engine texture atlas. Appending or clearing elements only sets m_bUpdatePending. The next draw
 * or updateRichRenderData then rewrites every quad in element order, with quad i taken from
 * element i.
 */
#include "CCRichAtlas.h"

#include "CCTexture2D.h"
#include "CCTextureAtlas.h"

NS_CC_EXT_BEGIN

CCRichAtlas* CCRichAtlas::create(IRichNode* container, CCTexture2D* texture, unsigned int capacity) {
    CCRichAtlas* atlas = new CCRichAtlas();
    // The engine atlas is created with this capacity, and 0 is raised to 1.
    if (!atlas->initWithTexture(texture, 0, 0, capacity > 0 ? capacity : 1)) {
        delete atlas;
        return nullptr;
    }
    atlas->m_rContainer = container;
    atlas->m_uQuadsToDraw = 0;
    atlas->autorelease();
    return atlas;
}

void CCRichAtlas::appendRichElement(IRichElement* element) {
    m_rElements.push_back(element);
    m_uQuadsToDraw = (unsigned int)m_rElements.size();
    m_bUpdatePending = true;
}

void CCRichAtlas::resetRichElements() {
    m_rElements.clear();
    m_uQuadsToDraw = 0;
    m_bUpdatePending = true;
    // The quads go at once, but the pending flag still forces a rebuild on the next draw.
    if (m_pTextureAtlas) m_pTextureAtlas->removeAllQuads();
}

void CCRichAtlas::draw() {
    if (m_bUpdatePending) updateAtlasValues();
    CCAtlasNode::draw();
}

void CCRichAtlas::updateAtlasValues() {
    if (!m_bUpdatePending || !m_pTextureAtlas) return;
    m_bUpdatePending = false;
    // Capacity grows to the element count before any quad is written; for example, 12 elements in
    // a capacity-8 atlas resize it to 12.
    if (m_pTextureAtlas->getCapacity() < m_uQuadsToDraw) m_pTextureAtlas->resizeCapacity(m_uQuadsToDraw);
    CCTexture2D* texture = getTexture();
    const float tw = texture ? (float)texture->getPixelsWide() : 1.f;
    const float th = texture ? (float)texture->getPixelsHigh() : 1.f;
    const ccColor4B colour = {_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity};
    for (unsigned int i = 0; i < m_rElements.size(); ++i) {
        IRichElement* e = m_rElements[i];
        const RRect& t = e->getTexture()->rect;
        const RPos g = e->getGlobalPosition();
        const RRect& r = e->getMetrics()->rect;
        const float w = e->scaleToElementSize() ? r.w : t.w;
        const float h = e->scaleToElementSize() ? r.h : t.h;
        const float x = g.x, y = g.y;
        // Texture coordinates are divided by the texture's pixel size, so a rect 16 wide at x 32
        // in a 256-wide texture spans u 0.125 to 0.1875.
        const float left = t.x / tw, right = (t.x + t.w) / tw, top = t.y / th, bottom = (t.y + t.h) / th;
        ccV3F_C4B_T2F_Quad quad;
        quad.tl = {{x, y, 0}, colour, {left, top}};
        // Quads hang down from the element's global position: the top edge is at y and the bottom
        // at y - h.
        quad.bl = {{x, y - h, 0}, colour, {left, bottom}};
        quad.tr = {{x + w, y, 0}, colour, {right, top}};
        quad.br = {{x + w, y - h, 0}, colour, {right, bottom}};
        m_pTextureAtlas->updateQuad(&quad, i);
    }
    applyColorToQuads();
}

NS_CC_EXT_END
