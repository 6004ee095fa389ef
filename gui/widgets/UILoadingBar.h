// The progress bar widget: an image shown to a percent, either cut (fill
// type 0, a CCSprite showing the left part of its image) or stretched
// (fill type 1, a CCScale9Sprite sized to the percent, never thinner than
// the minimum percent unless it is empty), filling from the left or from
// the right, with an animated run to a target percent on the widget update.
//
// | call                   | running | shown percent                         |
// |------------------------|---------|---------------------------------------|
// | setPercent(p)          | stops   | clamp(p, 0, 100) at once              |
// | runToPercent(t, s)     | starts  | moves by (t - now) / s per second,    |
// |                        |         | ends on t (no start when t = now;     |
// |                        |         | s <= 0 shows t at once)               |
// | update(dt), running    | -       | + speed x dt, ending on the target    |
// | setFillType, texture   | -       | fill type change shows it again;      |
// |                        |         | a texture change does not             |
//
// Ownership and threads as for every widget (UIWidget.h).
#pragma once

#include <string>

#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

enum LoadingBarType {
    LoadingBarTypeLeft = 0,
    LoadingBarTypeRight = 1,
};

struct LoadingBarFillType {
    enum FillType {
        FillTypeClip = 0,
        FillTypeScale9 = 1,
    };
};
typedef LoadingBarFillType::FillType LbFillType;

class UILoadingBar : public UIWidget {
public:
    UILoadingBar();
    ~UILoadingBar() override;
    // With its update turned on.
    static UILoadingBar* create();

    void initNodes() override;
    void setDirection(int direction);
    int getDirection() { return m_nBarType; }
    // A null name is taken as empty. The shown percent is not re-applied.
    void setTexture(const char* texture, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setPercent(int percent);
    float getPercent() { return m_fPercent; }
    // n is ignored.
    void runToPercent(int percent, float seconds, int n = 0);
    void update(float dt) override;
    void setFillType(const LbFillType& type);
    int getFillType() const { return m_nFillType; }
    // For the nine-slice fill only.
    void setCapInsets(const CCRect& capInsets);
    // A fraction of 1 (0.06 is 6 percent); the nine-slice fill only.
    void setMinimumPercent(float minimum);
    float getTotalWidth() { return m_fTotalWidth; }
    float getTotalHeight() { return m_fTotalHeight; }
    bool isRunning() const { return m_bRunning; }

    CCNode* getValidNode() override;
    UIWidget* createCloneInstance() override;
    void copySpecialProperties(UIWidget* model) override;

protected:
    void showPercent(float percent);
    void applyDirection();
    void replaceRenderer(CCNode* renderer);

    int m_nBarType = LoadingBarTypeLeft;
    float m_fPercent = 100.f;
    float m_fTotalWidth = 0.f;
    float m_fTotalHeight = 0.f;
    CCNode* m_pRenderBar = nullptr;   // child of the render node, retained
    TextureResType m_eRenderBarTexType = UI_TEX_TYPE_LOCAL;
    std::string m_strTextureFile;
    bool m_bRunning = false;
    float m_fTargetPercent = 0.f;
    float m_fSpeed = 0.f;
    int m_nFillType = LoadingBarFillType::FillTypeClip;
    float m_fMinimumPercent = 0.06f;
};

NS_CC_EXT_END
