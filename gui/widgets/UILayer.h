// The engine layer that shows and touches widget trees: it owns a root
// widget, an input manager and the list of widgets that want an update.
// While entered it takes every touch the targeted handlers leave (all at
// once, never swallowing) and runs the input manager every 0.01 s.
// Ownership: create() is autoreleased like every engine node. The root and
// its tree are owned by the layer and destroyed with it (each widget
// releasing its resources); the update list retains its widgets.
// Main thread only.
#pragma once

#include "CCLayer.h"
#include "widgets/UIContainerWidget.h"
#include "widgets/UIInputManager.h"

NS_CC_EXT_BEGIN

class UILayer : public CCLayer {
public:
    static constexpr float kUpdateInterval = 0.01f;

    UILayer();
    ~UILayer() override;
    static UILayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    // The layer's and the root widget's.
    void setVisible(bool visible) override;
    // Updates every widget in the update list, in list order; the layer's
    // owner schedules it.
    void update(float dt) override;

    void ccTouchesBegan(CCSet* touches, CCEvent* event) override;
    void ccTouchesMoved(CCSet* touches, CCEvent* event) override;
    void ccTouchesEnded(CCSet* touches, CCEvent* event) override;
    void ccTouchesCancelled(CCSet* touches, CCEvent* event) override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    // The input manager's step, scheduled every 0.01 s while entered.
    void doUpdate(float dt);

    void addWidget(UIWidget* widget);
    void removeWidgetAndCleanUp(UIWidget* widget, bool cleanup);
    // Removes every widget of the root with clean-up.
    void clear();
    // Removes the layer from its parent with clean-up.
    void dispose();
    // Null and duplicates are ignored.
    void addUpdateEnableWidget(UIWidget* widget);
    void removeUpdateEnableWidget(UIWidget* widget);
    UIInputManager* getInputManager() { return m_pInputManager; }
    UIRootWidget* getRootWidget() { return m_pRootWidget; }

    void setScrollOnWidget(UIWidget* widget);
    void scaleScrollWidgetToMinimum();
    // 0 without an input manager.
    float getMinScale();
    void resetTouches();
    // Navigates the scroll-on widget; while it runs, touch dispatch is off
    // (the plain switch) and comes back on when it ends, is abandoned, or
    // the layer leaves the screen.
    void moveToTargetBy(float x, float y, float scale, float duration, int mode);

protected:
    UIRootWidget* m_pRootWidget = nullptr;
    UIInputManager* m_pInputManager = nullptr;
    CCArray* m_updateEnableWidget = nullptr;
};

// A UI layer with colour and opacity for its widgets to follow. It starts
// white, fully opaque and cascading both, so fading the layer fades its
// widgets and a colour tints them.
class UILayerRGBA : public UILayer, public CCRGBAProtocol {
public:
    static UILayerRGBA* create();
    bool init() override;

    GLubyte getOpacity() override { return _realOpacity; }
    GLubyte getDisplayedOpacity() override { return _displayedOpacity; }
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return _cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { _cascadeOpacityEnabled = enabled; }
    const ccColor3B& getColor() override { return _realColor; }
    const ccColor3B& getDisplayedColor() override { return _displayedColor; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override { return _cascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { _cascadeColorEnabled = enabled; }
    void setOpacityModifyRGB(bool value) override { CC_UNUSED_PARAM(value); }
    bool isOpacityModifyRGB() override { return false; }

protected:
    GLubyte _displayedOpacity = 255;
    GLubyte _realOpacity = 255;
    ccColor3B _displayedColor = {255, 255, 255};
    ccColor3B _realColor = {255, 255, 255};
    bool _cascadeOpacityEnabled = true;
    bool _cascadeColorEnabled = true;
};

NS_CC_EXT_END
