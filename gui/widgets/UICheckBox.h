// The check box widget: five images (background, background selected,
// front cross, background disabled, front cross disabled) and a selected
// state that a tap flips.
//
// | press state | background | bg selected | bg disabled | front cross | cross disabled |
// |-------------|------------|-------------|-------------|-------------|----------------|
// | normal      | shown      | -           | -           | if selected | -              |
// | pressed     | -          | shown       | -           | if selected | -              |
// | disabled    | -          | -           | shown       | -           | if selected    |
//
// A tap (release with focus) runs the release event, flips the state and
// then fires select or unselect: the script handler of that event when one
// is set, else its listener, never both.
//
// Ownership and threads as for every widget (UIWidget.h); listeners are
// not retained, script handlers are released when replaced and with the box.
#pragma once

#include "CCSprite.h"
#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

typedef SEL_PushEvent SEL_SelectEvent;
typedef SEL_PushEvent SEL_UnSelectEvent;
#define coco_selectselector(_SELECTOR) (cocos2d::extension::SEL_SelectEvent)(&_SELECTOR)
#define coco_unselectselector(_SELECTOR) (cocos2d::extension::SEL_UnSelectEvent)(&_SELECTOR)

class UICheckBox : public UIWidget {
public:
    UICheckBox();
    ~UICheckBox() override;
    static UICheckBox* create();

    bool init() override;
    void initNodes() override;

    // Each setter ignores a null or empty name.
    void setTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                     const char* backGroundDisabled, const char* frontCrossDisabled,
                     TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setBackGroundTexture(const char* backGround, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setBackGroundSelectedTexture(const char* backGroundSelected, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setFrontCrossTexture(const char* cross, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setBackGroundDisabledTexture(const char* backGroundDisabled, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setFrontCrossDisabledTexture(const char* frontCrossDisabled, TextureResType texType = UI_TEX_TYPE_LOCAL);

    void setSelectedState(bool selected);
    bool getSelectedState() { return m_bIsSelected; }

    void addSelectEvent(CCObject* target, SEL_SelectEvent selector);
    void addUnSelectEvent(CCObject* target, SEL_UnSelectEvent selector);
    void addSelectEventHandler(int handler);
    void addUnSelectEventHandler(int handler);

    void onTouchEnded(const CCPoint& touchPoint) override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    void setFlipX(bool flipX) override;
    void setFlipY(bool flipY) override;
    bool isFlipX() override { return m_renderers[kBackGround]->isFlipX(); }
    bool isFlipY() override { return m_renderers[kBackGround]->isFlipY(); }
    void setAnchorPoint(const CCPoint& pt) override;
    CCNode* getValidNode() override;
    UIWidget* createCloneInstance() override;
    void copySpecialProperties(UIWidget* model) override { CC_UNUSED_PARAM(model); }

    // The five images in drawing order.
    CCSprite* getRenderer(int index) { return m_renderers[index]; }

protected:
    void selectedEvent();
    void unSelectedEvent();
    void loadImage(int index, const char* name, TextureResType texType);
    // Which of the five are shown: background, bg selected, bg disabled,
    // cross disabled; the front cross follows the selected state.
    void show(bool bg, bool bgSelected, bool bgDisabled, bool crossDisabled);

    enum { kBackGround, kBackGroundSelected, kFrontCross, kBackGroundDisabled, kFrontCrossDisabled, kImages };
    CCSprite* m_renderers[kImages] = {};   // children of the render node, retained
    TextureResType m_texTypes[kImages] = {};
    bool m_bIsSelected = false;
    Listener m_selectListener;
    Listener m_unSelectListener;
    int m_nSelectHandler = 0;
    int m_nUnSelectHandler = 0;
};

NS_CC_EXT_END
