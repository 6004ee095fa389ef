// The panel: a container with a background image (plain or nine-slice) over
// an optional solid or gradient background colour. Layout files are made of
// panels, and the game's own panel widgets derive from it.
// Ownership and threads as for every widget (UIWidget.h).
#pragma once

#include "CCScale9Sprite.h"
#include "widgets/UIContainerWidget.h"

NS_CC_EXT_BEGIN

class UIPanel : public UIContainerWidget {
public:
    UIPanel();
    ~UIPanel() override;
    static UIPanel* create();

    // The render node's colour and opacity, then the background image's.
    void setColor(const ccColor3B& color) override;
    void setOpacity(int opacity) override;
    UIWidget* createCloneInstance() override;
    void copyClonedWidgetChildren(UIWidget* model) override;
    void copySpecialProperties(UIWidget* model) override;
    void initNodes() override;
    // Sizes the container, then a nine-slice background, and centres it.
    void setSize(const CCSize& size) override;
    virtual void setBackGroundColorType(PanelColorType type);

    // An empty name is ignored.
    void setBackGroundImage(const char* fileName, TextureResType texType = UI_TEX_TYPE_LOCAL);
    // Swaps the background between a sprite and a nine-slice sprite,
    // keeping its image and cap insets.
    void setBackGroundImageScale9Enable(bool able);
    void setBackGroundImageCapInsets(const CCRect& capInsets);
    void removeBackGroundImage();
    void setBackGroundColor(const ccColor3B& color);
    void setBackGroundColor(const ccColor3B& startColor, const ccColor3B& endColor);
    void setBackGroundColorOpacity(int opacity);
    void setBackGroundColorVector(const CCPoint& vector);

    // The background image node (a CCSprite or a CCScale9Sprite), or null.
    CCNode* getBackGroundImage() { return m_pBackGroundImage; }
    const std::string& getBackGroundImageFileName() const { return m_strBackGroundImageFileName; }
    const CCRect& getBackGroundImageCapInsets() const { return m_backGroundImageCapInsets; }
    bool isBackGroundImageScale9Enabled() const { return m_bBackGroundScale9Enable; }

protected:
    void loadBackGroundImage();
    void centreBackGroundImage();

    bool m_bBackGroundScale9Enable = false;
    CCNode* m_pBackGroundImage = nullptr;   // child of the render node at z-order -1
    std::string m_strBackGroundImageFileName;
    CCRect m_backGroundImageCapInsets;
    TextureResType m_eBGImageTexType = UI_TEX_TYPE_LOCAL;
};

NS_CC_EXT_END
