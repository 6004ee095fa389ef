// A countdown for native panels: a node that lives in a widget's drawing
// node (so it runs while the widget is on screen) and counts a label widget
// it put on that widget down once a second, calling the completion member
// function on the first full second after zero is shown.
//
// | event                 | counting | what happens                              |
// |-----------------------|----------|-------------------------------------------|
// | enters the scene      | on       | first step after 1 s, then every frame    |
// | step, < 1 s gathered  | on       | time gathered                             |
// | step, remaining > 0   | on       | one second off, shown                     |
// | step, remaining <= 0  | off      | completion called                         |
// | leaves the scene      | off      | -                                         |
// | SetCDTime(s)          | on       | shown at once; starts unless counting     |
//
// Ownership: CreateMe returns an autoreleased node; the widget's drawing
// node holds it and the widget holds the label. The completion target is
// not retained. Main thread only.
#pragma once

#include "CCNode.h"
#include "widgets/UILabel.h"

NS_CC_EXT_BEGIN

class CCDTimeUtil : public CCNode {
public:
    // Null for a null widget.
    static CCDTimeUtil* CreateMe(int seconds, UIWidget* widget, CCObject* target, SEL_CallFunc selector);
    ~CCDTimeUtil() override;

    void SetCDTime(int seconds);
    int getCDTime() const { return m_nRemaining; }
    bool isCounting() const { return m_bCounting; }
    void startCounting();
    void stopCounting();
    void onEnter() override;
    void onExit() override;
    void updateSelf(float dt);
    void updateTimeShow();
    // The label and the node leave their parents with clean-up.
    void destroy();
    void setUtilVisible(bool visible);
    void setUtilPos(const CCPoint& pos);
    void setFontSize(int size);
    void setColor(const ccColor3B& color);
    UILabel* getLabel() { return m_pLabel; }

protected:
    UILabel* m_pLabel = nullptr;   // retained; a child of the widget
    bool m_bCounting = false;
    float m_fAccumulated = 0.f;
    CCObject* m_pTarget = nullptr;
    SEL_CallFunc m_pSelector = nullptr;
    int m_nRemaining = 0;
};

NS_CC_EXT_END
