#pragma once
// The city's right-bottom button frame: the campaign button (its tap calls
// the handler the city panel gives: the scripts' onClickDuplicate) and, for players still new to battles, an
// arrow that bounces over it: twice with 1 s pauses, then a pause of 3 to
// 5 s, and so on while the frame lives.
//
// Ownership and threads as for every widget (UIWidget.h); the buttons are
// borrowed from the frame's own tree.

#include <functional>
#include <utility>

#include "widgets/UIPanel.h"

namespace cocos2d {
namespace extension {
class UIButton;
}
}  // namespace cocos2d

class CRightBottomFrame : public cocos2d::extension::UIPanel {
public:
    static const char* const kLayout;       // "panel/mainscene_right_btn_panel.json"
    static const char* const kWidgetName;   // "RightBottomFrame"

    // Built from its layout, bound and named; null when the layout cannot
    // be built.
    static CRightBottomFrame* createInst();
    // The bare widget the layout builder makes the root of.
    static CRightBottomFrame* create();

    void SetLimitBylv() {}
    cocos2d::extension::UIButton* GetDuplicateBtn() { return m_pDuplicateBtn; }
    cocos2d::extension::UIButton* GetEmbattleBtn() { return nullptr; }
    cocos2d::extension::UIWidget* arrow() { return m_pArrow; }
    int bounceCount() const { return m_nBounce; }

    // One bounce of the arrow, then the next.
    void _ShowEffect();
    // What a tap on the campaign button does; nothing without one.
    void setDuplicateHandler(std::function<void()> handler) { m_onDuplicate = std::move(handler); }
    void onClickDuplicate(cocos2d::CCObject* sender);
    // Stops the bounce, whose last step holds the frame.
    void releaseResoures() override;

private:
    void bind();

    cocos2d::extension::UIButton* m_pDuplicateBtn = nullptr;
    cocos2d::extension::UIWidget* m_pArrow = nullptr;
    int m_nBounce = 1;
    std::function<void()> m_onDuplicate;
};
