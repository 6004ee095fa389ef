// The quads of one texture, kept for an atlas node to draw: a capacity
// that grows on request, and quads set by index (the count of quads is one
// past the highest index set). Holds no GL objects; the node that owns it
// queues the quads for drawing. The texture is retained. Main thread only.
#pragma once

#include <vector>

#include "CCObject.h"
#include "ccTypes.h"

NS_CC_BEGIN

class CCTexture2D;

class CCTextureAtlas : public CCObject {
public:
    // Null for a null texture or a file that does not load.
    static CCTextureAtlas* create(const char* file, unsigned int capacity);
    static CCTextureAtlas* createWithTexture(CCTexture2D* texture, unsigned int capacity);
    ~CCTextureAtlas() override;
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    CCTexture2D* getTexture() { return m_pTexture; }
    void setTexture(CCTexture2D* texture);
    unsigned int getCapacity() const { return m_uCapacity; }
    unsigned int getTotalQuads() const { return (unsigned int)m_quads.size(); }
    ccV3F_C4B_T2F_Quad* getQuads() { return m_quads.data(); }

    // Sets quad `index`; an index at or past the capacity is refused (log
    // line). Quads between the old count and the index are zero.
    void updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    // A capacity below the count drops the quads past it.
    bool resizeCapacity(unsigned int capacity);
    void removeAllQuads() { m_quads.clear(); }

private:
    CCTexture2D* m_pTexture = nullptr;
    unsigned int m_uCapacity = 0;
    std::vector<ccV3F_C4B_T2F_Quad> m_quads;
};

NS_CC_END
