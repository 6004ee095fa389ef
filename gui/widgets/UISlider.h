// The slider widget: a bar (a CCSprite, or a CCScale9Sprite of a set
// length) with a ball (a UIButton) that the finger places and drags, an optional
// progress bar filled to the ball, and a percent (0-100, whole numbers).
//
// Touch, one finger (the slider must be touch-enabled):
//
// | step                  | ball                               | percent, events                  |
// |-----------------------|------------------------------------|----------------------------------|
// | press on bar or ball  | under the finger, kept on the bar; | from the ball; changed event     |
// |                       | pressed look                       |                                  |
// | move                  | follows the finger, kept on the bar| from the ball; changed event     |
// | release, cancel       | normal look                        | the widget's release or cancel   |
//
// percent = (int)((ball x + length / 2) / length x 100); a bar of length 0
// gives 0. The changed event calls the listener first, then the script
// handler (no arguments; it reads getPercent).
//
// Ownership and threads as for every widget (UIWidget.h); the script
// handler is released when replaced, removed, or with the slider.
#pragma once

#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

class CCScale9Sprite;
class UIButton;

class UISlider : public UIWidget {
public:
    UISlider();
    ~UISlider() override;
    static UISlider* create();

    bool init() override;
    void initNodes() override;

    void setBarTextureScale9Enable(bool able);
    // While nine-slice is off: the bar's length becomes the image's width.
    void setBarTexture(const char* fileName, TextureResType texType = UI_TEX_TYPE_LOCAL);
    // While nine-slice is on: the image at the kept length (the inset
    // values are not used).
    void setBarTextureScale9(const char* fileName, float x, float y, float width, float height,
                             TextureResType texType = UI_TEX_TYPE_LOCAL);
    // While nine-slice is on.
    void setBarLength(float length);
    float getBarLength() const { return m_fBarLength; }
    void setSlidBallTextures(const char* normal, const char* pressed, const char* disabled,
                             TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setSlidBallNormalTexture(const char* normal, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setSlidBallPressedTexture(const char* pressed, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setSlidBallDisabledTexture(const char* disabled, TextureResType texType = UI_TEX_TYPE_LOCAL);
    // Stores the percent and places the ball for it.
    void setSlidBallPercent(int percent);
    int getPercent() { return m_nBarPercent; }

    void setShowProgressBar(bool show);
    // (x, y, width, height) are the nine-slice cap insets.
    void setProgressBarTextureScale9(const char* fileName, float x, float y, float width, float height,
                                     TextureResType texType = UI_TEX_TYPE_LOCAL);
    // Fills the progress bar to the current percent.
    void setProgressBarScale();

    void addPercentChangedEvent(CCObject* target, SEL_PushEvent selector);
    void addPercentChangedScriptHandler(int handler);
    void removePercentChangedScriptHandler();

    void onTouchBegan(const CCPoint& touchPoint) override;
    void onTouchMoved(const CCPoint& touchPoint) override;
    void onTouchEnded(const CCPoint& touchPoint) override;
    void onTouchCancelled(const CCPoint& touchPoint) override;
    // On the bar or on the ball, while visible.
    bool pointAtSelfBody(const CCPoint& pt) override;
    CCNode* getValidNode() override;

    UIButton* getSlidBall() { return m_pSlidBall; }
    CCNode* getProgressBar();

protected:
    void percentChangedEvent();
    // The ball to the finger's x on the bar, then the percent from it.
    void followFinger(const CCPoint& touchPoint);
    void checkSlidBoundary();
    int percentFromBall();
    void replaceBar(CCNode* bar);

    CCNode* m_pBarNode = nullptr;   // child of the render node, retained
    float m_fBarLength = 0.f;
    int m_nBarPercent = 0;
    UIButton* m_pSlidBall = nullptr;   // a child widget
    bool m_bBarScale9Enable = false;
    bool m_bShowProgressBar = false;
    CCScale9Sprite* m_pProgressBarNode = nullptr;   // child of the render node, retained
    Listener m_percentListener;
    int m_nPercentChangedHandler = 0;
    TextureResType m_eBarTexType = UI_TEX_TYPE_LOCAL;
    TextureResType m_eProgressBarTexType = UI_TEX_TYPE_LOCAL;
};

NS_CC_EXT_END
