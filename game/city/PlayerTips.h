#pragma once
// The player information tip: server name, player name, level (followed by
// the global text "level") and experience "E/N" with the experience still
// needed, N - E. At the highest level with full experience the level shown
// is the highest one and both E and N are that level's experience span.
//
// Ownership: made by the city manager's handle (SceneObject.h); label
// pointers are looked up at each show. Main thread only.

#include "panels/IBasePanel.h"

class CPlayerTips : public IBasePanel {
public:
    static const char* const kPanelName;   // "CPlayerTips"
    static const char* const kLayout;      // "panel/player_info_tips_panel.json"

    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override {}
    void OnShow() override;
};
