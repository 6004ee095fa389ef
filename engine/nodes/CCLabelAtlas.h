// A label from a character map image: equal-sized glyph tiles in rows,
// starting at a first character. Characters outside the map show nothing.
// Main thread only.
#pragma once

#include <string>

#include "CCAtlasNode.h"

NS_CC_BEGIN

class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol {
public:
    static CCLabelAtlas* create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    // A plist with "textureFilename", "itemWidth", "itemHeight", "firstChar".
    static CCLabelAtlas* create(const char* string, const char* fntFile);
    bool initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                        unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);
    bool initWithString(const char* string, const char* fntFile);

    void updateAtlasValues() override;
    void setString(const char* label) override;
    const char* getString() override { return m_sString.c_str(); }

protected:
    std::string m_sString;
    unsigned int m_uMapStartChar = 0;
};

NS_CC_END
