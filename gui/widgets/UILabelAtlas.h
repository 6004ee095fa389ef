// Label widgets over the engine's own labels: UILabelAtlas shows digits (or
// any run of characters) from a character-map image, UILabelBMFont shows
// bitmap-font text. Their drawing node is the render node's only child.
// Ownership and threads as for every widget (UIWidget.h).
#pragma once

#include <string>

#include "CCLabelAtlas.h"
#include "CCLabelBMFont.h"
#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

// A character-map label that draws nothing until it has a texture atlas.
class UICCLabelAtlas : public CCLabelAtlas {
public:
    static UICCLabelAtlas* create();
    // initWithString with the first character of the map.
    void setProperty(const char* string, const char* charMapFile, unsigned int itemWidth, unsigned int itemHeight,
                     const char* startCharMap);
    void draw() override;
};

class UILabelAtlas : public UIWidget {
public:
    UILabelAtlas();
    ~UILabelAtlas() override;
    static UILabelAtlas* create();

    void initNodes() override;
    // All six are kept for cloning.
    void setProperty(const char* stringValue, const char* charMapFile, int itemWidth, int itemHeight,
                     const char* startCharMap, bool useSpriteFrame = false);
    void setStringValue(const char* value);
    const char* getStringValue();
    // The char map's anchor sits a quarter lower than the widget's.
    void setAnchorPoint(const CCPoint& pt) override;
    CCNode* getValidNode() override;
    UIWidget* createCloneInstance() override;
    void copySpecialProperties(UIWidget* model) override;

protected:
    UICCLabelAtlas* m_pRenderLaberAtlas = nullptr;   // child of the render node, retained
    std::string m_strStringValue;
    std::string m_strCharMapFile;
    int m_nItemWidth = 33;
    int m_nItemHeight = 33;
    std::string m_strStartCharMap = "0";
    bool m_bUseSpriteFrame = true;
};

class UILabelBMFont : public UIWidget {
public:
    UILabelBMFont();
    ~UILabelBMFont() override;
    static UILabelBMFont* create();

    void initNodes() override;
    void setFntFile(const char* fileName);
    // A null text is ignored.
    void setText(const char* text);
    const char* getStringValue();
    void setAnchorPoint(const CCPoint& pt) override;
    CCNode* getValidNode() override;

protected:
    CCLabelBMFont* m_pBMFontRender = nullptr;   // child of the render node, retained
};

NS_CC_EXT_END
