// A grid-texture node: a texture cut into equal tiles (a tile size of 0
// leaves the cutting to the subclass) and a texture atlas of quads, of
// which the first quads-to-draw are drawn in one queued call. Subclasses
// fill the quads in updateAtlasValues(). Every quad is tinted by the
// node's displayed colour and opacity, whatever colour it was given.
// Main thread only.
#pragma once

#include "CCNode.h"
#include "CCProtocols.h"

NS_CC_BEGIN

class CCTexture2D;
class CCTextureAtlas;

class CCAtlasNode : public CCNodeRGBA, public CCTextureProtocol {
public:
    static CCAtlasNode* create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                               unsigned int itemsToRender);
    CCAtlasNode();
    ~CCAtlasNode() override;
    bool initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                          unsigned int itemsToRender);
    bool initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                         unsigned int itemsToRender);

    virtual void updateAtlasValues() {}
    void draw() override;

    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    unsigned int getQuadsToDraw() const { return m_uQuadsToDraw; }
    void setQuadsToDraw(unsigned int quads) { m_uQuadsToDraw = quads; }
    // Retained; never null after a successful init.
    CCTextureAtlas* getTextureAtlas() { return m_pTextureAtlas; }
    void setTextureAtlas(CCTextureAtlas* atlas);

protected:
    // Gives the atlas's quads the displayed colour and opacity; subclasses
    // call it after filling quads.
    void applyColorToQuads();
    void updateBlendFunc();

    unsigned int m_uItemsPerRow = 0;
    unsigned int m_uItemsPerColumn = 0;
    unsigned int m_uItemWidth = 0;
    unsigned int m_uItemHeight = 0;
    CCTextureAtlas* m_pTextureAtlas = nullptr;
    unsigned int m_uQuadsToDraw = 0;
    ccBlendFunc m_tBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
    bool m_bIsOpacityModifyRGB = false;
};

NS_CC_END
