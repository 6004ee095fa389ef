#pragma once
// The line-up's fight force tip: a nine-patch box near the top left with
// the total, and below it one row per hero of the line-up (name and fight
// force in the hero's name colour). The box grows 40 points per row; row i
// of the hero list (line-up heroes first) sits at
// (0, total label y - 80 - 40 * i) and carries widget tag i.
//
// Ownership: made by the city manager's handle (SceneObject.h); the rows
// belong to the box; widget pointers are borrowed from the panel's tree
// and forgotten when it is destroyed. Main thread only.

#include "panels/IBasePanel.h"

namespace cocos2d {
namespace extension {
class UIImageView;
class UILabel;
}  // namespace extension
}  // namespace cocos2d

class CFightForce : public IBasePanel {
public:
    static const char* const kPanelName;   // "CFightForcePanel"
    static const char* const kLayout;      // "panel/zhan_tips_panel.json"
    static const char* const kRowLayout;   // "panel/zhan_tips_name_panel.json"
    static constexpr float kBoxHeight = 120.f;
    static constexpr float kRowHeight = 40.f;
    static constexpr float kFirstRowBelowTotal = 80.f;

    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    void onPanelDestroyed(cocos2d::CCObject* sender) override;

    void InitRoleFightForce();

    cocos2d::extension::UIImageView* box() { return m_pBox; }
    cocos2d::extension::UILabel* totalLabel() { return m_pTotal; }

private:
    cocos2d::extension::UIImageView* m_pBox = nullptr;
    cocos2d::extension::UILabel* m_pTotal = nullptr;
};
