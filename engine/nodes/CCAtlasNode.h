// A grid-texture node: a texture cut into equal tiles and a list of quads
// showing tiles, drawn in one queued call. Subclasses fill the quads in
// updateAtlasValues(). Main thread only.
#pragma once

#include <vector>

#include "CCNode.h"
#include "CCProtocols.h"

NS_CC_BEGIN

class CCTexture2D;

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

    CCTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    unsigned int getQuadsToDraw() const { return (unsigned int)m_quads.size(); }

protected:
    void applyColorToQuads();
    void updateBlendFunc();

    unsigned int m_uItemsPerRow = 0;
    unsigned int m_uItemsPerColumn = 0;
    unsigned int m_uItemWidth = 0;
    unsigned int m_uItemHeight = 0;
    std::vector<ccV3F_C4B_T2F_Quad> m_quads;
    CCTexture2D* m_pTexture = nullptr;
    ccBlendFunc m_tBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
    bool m_bIsOpacityModifyRGB = false;
};

NS_CC_END
