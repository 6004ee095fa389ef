#pragma once
// The gold mine's help: the rules and the free occupations of the player's
// VIP level ("number_tx", which the layout may leave out). Nothing opens
// it; its close and "got it" buttons close it.
//
// Ownership: made and released by the gold-mine panels' handles
// (GoldMinePanelSet). Main thread only.

#include "panels/IBasePanel.h"

namespace cocos2d {
namespace extension {
class UILabel;
}
}  // namespace cocos2d

class CGoldmineHelperPanel : public IBasePanel {
public:
    static const char* const kPanelName;   // "CGoldmineHelperPanel"
    static const char* const kLayout;      // "panel/goldmine_help_panel.json"

    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    void onClose(cocos2d::CCObject* sender);

    cocos2d::extension::UILabel* getNumberLabel() { return m_pNumber; }

private:
    cocos2d::extension::UILabel* m_pNumber = nullptr;
};
