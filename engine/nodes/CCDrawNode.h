// Filled shapes kept until clear(): dots, thick segments with round ends
// and polygons with an optional border. Colours are straight alpha; they
// are premultiplied in the shader. Main thread only.
#pragma once

#include <vector>

#include "CCNode.h"

NS_CC_BEGIN

class CCDrawNode : public CCNode {
public:
    static CCDrawNode* create();
    CCDrawNode();
    bool init() override;

    void drawDot(const CCPoint& pos, float radius, const ccColor4F& color);
    void drawSegment(const CCPoint& from, const CCPoint& to, float radius, const ccColor4F& color);
    // Fills the (convex) polygon and strokes its edges when borderWidth > 0.
    // Fewer than 3 points draw nothing.
    void drawPolygon(CCPoint* verts, unsigned int count, const ccColor4F& fillColor, float borderWidth,
                     const ccColor4F& borderColor);
    void clear();

    ccBlendFunc getBlendFunc() const { return m_sBlendFunc; }
    void setBlendFunc(const ccBlendFunc& blendFunc) { m_sBlendFunc = blendFunc; }
    unsigned int getTriangleCount() const { return (unsigned int)(m_buffer.size() / 3); }
    // Three vertices per triangle, in node space.
    const std::vector<ccV2F_C4B_T2F>& getVertices() const { return m_buffer; }

    void draw() override;

protected:
    void addTriangle(const CCPoint& a, const CCPoint& b, const CCPoint& c, const ccColor4F& color,
                     const ccTex2F& ta, const ccTex2F& tb, const ccTex2F& tc);

    std::vector<ccV2F_C4B_T2F> m_buffer;
    ccBlendFunc m_sBlendFunc = {CC_BLEND_SRC, CC_BLEND_DST};
};

NS_CC_END
