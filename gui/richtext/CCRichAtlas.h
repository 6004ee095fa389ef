// One engine atlas node per (texture, colour) of a rich node: draws its
// glyphs and pictures as one batch of textured quads, tinted by the
// atlas's colour and opacity. Quads are rebuilt only after the element
// list changed. The elements are not owned. Main thread only.
#pragma once

#include "CCAtlasNode.h"
#include "RichTypes.h"

NS_CC_EXT_BEGIN

class CCRichAtlas : public CCAtlasNode, public IRichAtlas {
public:
    // Autoreleased; null without a texture.
    static CCRichAtlas* create(IRichNode* container, CCTexture2D* texture, unsigned int capacity);

    void appendRichElement(IRichElement* element) override;
    void resetRichElements() override;
    void updateRichRenderData() override { updateAtlasValues(); }
    void updateAtlasValues() override;
    void draw() override;

    const element_list_t& getElements() const { return m_rElements; }

private:
    IRichNode* m_rContainer = nullptr;
    bool m_bUpdatePending = true;
    element_list_t m_rElements;
};

NS_CC_EXT_END
