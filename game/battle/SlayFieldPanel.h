#pragma once
// The battle panel: the screen a finished battle report plays on. It owns
// the playback (battle/BattlePlayback.h: the report, its cursor and its
// timers) and the field (battle/BattleField.h: the units, the grid and the
// turn activation), and is the stage of the one and the watcher of the
// other: it shows dialogue lines, the skill cut-in, the round label, heads,
// names, background, team bars and the unit tip; it owns the skip, speed
// and effect buttons and the battle's unit-time entry, and tells the battle
// entry (BattleHost) when the battle is over.
//
// Ownership: a panel is made with one reference by its scene object and
// released by the panel manager at its hide (panels/IBasePanel.h). The
// units and every effect node live in the effect layer. The scheduler
// retains the playback while one of its timers waits; OnHide and the
// destructor cancel them. Main thread only.

#include <map>
#include <string>

#include "CCGeometry.h"
#include "battle/BattleDialogue.h"
#include "battle/BattleField.h"
#include "battle/BattlePlayback.h"
#include "battle/BattleScreen.h"
#include "battle/FieldTip.h"
#include "battle/HostedBattle.h"
#include "battle/SkillCutIn.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleReport.h"
#include "layout/LayoutWidgets.h"
#include "panels/IBasePanel.h"

namespace cocos2d {
namespace extension {
class UIButton;
class UIImageView;
class UILoadingBar;
class UINodeContainer;
class UIWidget;
}  // namespace extension
}  // namespace cocos2d

class CLegion;

class SlayFieldPanel : public IBasePanel, public PlaybackStage, public FieldWatcher, public HostedBattle {
public:
    SlayFieldPanel();
    ~SlayFieldPanel() override;

    // --- the battle entry's calls ------------------------------------------------
    void SetSkippable(int skipMode) { m_nSkipMode = skipMode; }
    void SetFromPlace(int origin) { m_nOrigin = origin; }
    // Stores the guide flag, shows or hides the buttons, loads the report
    // and prepares the field.
    void PlayBattle(const CBattleReport& report, bool guide);
    // Heads, bars, background and a new field from the report; the
    // playback ready again.
    void PlayAgain();

    // --- HostedBattle: the battle host's calls -----------------------------------
    void EndPlay() override;
    bool isVictory() const override { return getReport().success; }

    // --- IBasePanel ------------------------------------------------------------------
    const char* GetPanelName() override { return "SlayFieldPanel"; }
    const char* GetPanelResPath() override { return "panel/battle_scene_panel.json"; }
    void Init() override;
    void OnHide() override;
    void OnShow() override;
    void onPanelDestroyed(cocos2d::CCObject* sender) override;

    // --- buttons and touches ---------------------------------------------------------------
    void onClickPlaySpeed(cocos2d::CCObject* sender);
    void onClickEffectOn(cocos2d::CCObject* sender);
    void OnClickIgnore(cocos2d::CCObject* sender);

    // --- PlaybackStage --------------------------------------------------------------------
    bool startCutIn(const SSingleAtkInfo& record) override;
    bool showDialogue(const STalks& line) override { return m_pDialogue && m_pDialogue->show(line); }
    CLegion* unitAt(bool left, int slot) override { return m_field.unitAt(left, slot); }
    void fadeUnit(CLegion* unit, bool in) override;
    void activateTurn(SSingleAtkInfo& record, std::set<IPlayerElement*>& units) override {
        m_field.activateTurn(record, units);
    }
    IBattlePlayer* unitPlayer() override { return &m_field; }
    void roundStarted(int round) override;
    void battleOver() override;

    // --- FieldWatcher (bars, flash and shake in SlayFieldShow.cpp) ---------------------------
    void teamHealthChanged(bool left) override;
    void unitHealthChanged(int health, bool left, int unitId, int slot) override {
        if (m_pTip) m_pTip->healthChanged(health, left, unitId, slot);
    }
    void unitPowerChanged(int power, bool left, int unitId, int slot) override {
        if (m_pTip) m_pTip->powerChanged(power, left, unitId, slot);
    }
    void flashScreen(float delay) override;
    void shakeScreen(float delay) override;

    // --- what tests and tools read -----------------------------------------------------------
    BattlePlayback& playback() { return *m_pPlayback; }
    BattleField& field() { return m_field; }
    int getState() const { return m_pPlayback->getState(); }
    const CBattleReport& getReport() const { return m_pPlayback->getReport(); }
    const std::map<int, CLegion*>& getUnits(bool left) const { return m_field.units(left); }
    int getSkipMode() const { return m_nSkipMode; }
    int getFromPlace() const { return m_nOrigin; }
    bool isGuide() const { return m_bGuide; }
    BattleDialogue& dialogue() { return *m_pDialogue; }
    FieldTip& tip() { return *m_pTip; }
    cocos2d::extension::UINodeContainer* getEffectLayer() { return m_pEffectLayer; }
    // The speed mode carried from one battle panel to the next.
    static int getRememberedSpeedMode();
    static void setRememberedSpeedMode(int mode);

private:
    // The named widget of the layout, or null (logged).
    template <class T>
    T* widget(const char* name) {
        return findLayoutWidget<T>(m_pRoot, name, GetPanelResPath());
    }
    void bindWidgets();
    void bindButtons();
    void adjustPositions();
    void clearField();
    void showResult();
    void skip();
    bool isSpeedUnlocked();
    void updateSpeedButtonAccessible();
    void updateSkipButtonVisibility();
    void redToast(const char* key, int value, bool withValue);
    void updateTeamBar(bool left);
    void updateSpeedButton(int mode);
    void updateEffectButton();
    void updateEffectVisibility(bool on);
    void cancelCutIn() {
        if (m_pCutIn) m_pCutIn->cancel();
    }
    void onWhiteFlashEnd();

    BattlePlayback* m_pPlayback;  // retained
    BattleField m_field;
    // Retained, from Init on.
    SkillCutIn* m_pCutIn = nullptr;
    BattleDialogue* m_pDialogue = nullptr;
    FieldTip* m_pTip = nullptr;
    int m_nSkipMode = kSkipAllowed;
    int m_nOrigin = kBattleFromDefault;
    bool m_bSpeedUnlocked = false;
    bool m_bGuide = false;
    // Init pushed the battle's unit-time entry (the stack had room).
    bool m_bPushedUnitTime = false;
    // White flashes under way; the flash layer shows only while there are.
    int m_nWhiteFlashes = 0;

    cocos2d::extension::UINodeContainer* m_pEffectLayer = nullptr;
    cocos2d::extension::UIImageView* m_pBackground = nullptr;
    cocos2d::extension::UIWidget* m_pGrid = nullptr;
    cocos2d::extension::UIWidget* m_pNamePanel = nullptr;
    cocos2d::extension::UILoadingBar* m_pLeftBar = nullptr;
    cocos2d::extension::UILoadingBar* m_pRightBar = nullptr;
    cocos2d::extension::UIButton* m_pSpeedButton = nullptr;
    cocos2d::extension::UIButton* m_pEffectButton = nullptr;
    cocos2d::extension::UIButton* m_pSkipButton = nullptr;
    cocos2d::extension::UIImageView* m_pWhite = nullptr;
    cocos2d::extension::UIWidget* m_pRoundPanel = nullptr;
};
