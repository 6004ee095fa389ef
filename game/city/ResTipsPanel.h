#pragma once
// The city's resource tip: a box with an icon, a text and a bar, centred
// on the window when shown. Nothing fills its widgets; the city closes it
// on the next farm press when it is flagged (CMainScenePanel).
//
// Ownership: made by the city manager's handle (SceneObject.h); widget
// pointers are borrowed from the panel's tree and forgotten when it is
// destroyed. Main thread only.

#include "panels/IBasePanel.h"

namespace cocos2d {
namespace extension {
class UIImageView;
class UILabel;
class UILoadingBar;
}  // namespace extension
}  // namespace cocos2d

class CResTipsPanel : public IBasePanel {
public:
    static const char* const kPanelName;   // "CResTipsPanel"
    static const char* const kLayout;      // "panel/mainscene_res_tips_panel.json"

    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    void OnShow() override;
    void onPanelDestroyed(cocos2d::CCObject* sender) override;

    cocos2d::extension::UILabel* infoLabel() { return m_pInfo; }

private:
    cocos2d::extension::UILabel* m_pInfo = nullptr;
    cocos2d::extension::UIImageView* m_pIcon = nullptr;
    cocos2d::extension::UILabel* m_pPercent = nullptr;
    cocos2d::extension::UILoadingBar* m_pBar = nullptr;
};
