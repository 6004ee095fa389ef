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
// It is the units' battle player: the units it starts are handed the
// panel (IPlayerElement::startPump), and it passes each of their reports
// and questions to the field. Its round loop, turn activation, grid and
// cut-in operations hand over in one line to the playback, the field, the
// unit tip and the cut-in, where the work lives.
//
// Ownership: a panel is made with one reference by its scene object and
// released by the panel manager at its hide (panels/IBasePanel.h). The
// units and every effect node live in the effect layer. The scheduler
// retains the playback while one of its timers waits; OnHide and the
// destructor cancel them. Main thread only.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CCGeometry.h"
#include "battle/BattleDialogue.h"
#include "battle/BattleField.h"
#include "battle/BattlePlayer.h"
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

class SlayFieldPanel : public IBasePanel,
                       public IBattlePlayer,
                       public PlaybackStage,
                       public FieldWatcher,
                       public HostedBattle {
public:
    SlayFieldPanel();
    ~SlayFieldPanel() override;

    // --- the battle entry's calls ------------------------------------------------
    void SetSkippable(int skipMode) { m_nSkipMode = skipMode; }
    void SetFromPlace(int origin) { m_nOrigin = origin; }
    // Stores the guide flag, shows or hides the buttons, loads the report
    // and prepares the field.
    void PlayBattle(const CBattleReport& report, bool guide);
    // Copies the report the panel plays.
    void LoadBattle(const CBattleReport& report) { m_pPlayback->load(report); }
    // Heads, bars, background and a new field from the report; the
    // playback ready again.
    void PlayAgain();
    // Removes every node of the effect layer (the units and their effects)
    // and forgets the units.
    void ClearField();
    // The units of a team on their squares (BattleField::populate).
    void InitiateField(const std::map<int, SBattleTeam>& team, bool left) { m_field.populate(team, left); }
    // The field point of a slot on a side; front moves it one square width
    // toward the middle. The last flag is not used.
    cocos2d::CCPoint GetPositionByIndex(int slot, bool left, bool front, bool) {
        return m_field.grid().point(slot, left, front);
    }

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

    // --- IBattlePlayer: the units' player; the field answers ------------------------------
    void onElementDone() override { m_field.onElementDone(); }
    void onElementStarted() override { m_field.onElementStarted(); }
    int GetAttackerCount() override { return m_field.GetAttackerCount(); }
    int GetDefenderCount() override { return m_field.GetDefenderCount(); }
    void GetAttackerIndexSet(std::set<int>& slots) override { m_field.GetAttackerIndexSet(slots); }
    cocos2d::CCPoint GetPositionByPos(bool left, int slot) override { return m_field.GetPositionByPos(left, slot); }
    int GetTargetPosIndex(int i) override { return m_field.GetTargetPosIndex(i); }
    cocos2d::CCPoint GetTargetPosition(bool left, int i) override { return m_field.GetTargetPosition(left, i); }
    int CalcZOrderByPosIndex(int slot) override { return m_field.CalcZOrderByPosIndex(slot); }
    void GetAtkStatusSet(std::set<int>& slots) override { m_field.GetAtkStatusSet(slots); }
    void getAliveIndexSet(bool left, std::set<int>& slots) override { m_field.getAliveIndexSet(left, slots); }
    void UpdateHealth(int health, int barChange, bool left, int unitId, int slot) override {
        m_field.UpdateHealth(health, barChange, left, unitId, slot);
    }
    void UpdateLegionPosition(CLegion* unit, bool left, int newSlot) override {
        m_field.UpdateLegionPosition(unit, left, newSlot);
    }
    void UpdatePower(int power, bool left, int unitId, int slot) override {
        m_field.UpdatePower(power, left, unitId, slot);
    }
    void UpdateBuffState(int roleId, bool left, int slot, int bit, bool on) override {
        m_field.UpdateBuffState(roleId, left, slot, bit, on);
    }

    // --- the round loop (the playback walks the report) ------------------------------------
    // The start and result timer's work: in state ready the battle starts
    // at round 0; once finished, the result (or the guide's end).
    void onTimesUp(float dt) { m_pPlayback->onTimesUp(dt); }
    bool playNextRound() { return m_pPlayback->playNextRound(); }
    // Plays a round of the loaded report from its first record, only
    // while the battle plays.
    void PlayRound(std::vector<SSingleAtkInfo>& round) { m_pPlayback->PlayRound(round); }
    bool playNextTurn() { return m_pPlayback->playNextTurn(); }
    // Plays one record (a line, a fade or an action), only while the
    // battle plays; false otherwise.
    bool PlayTurn(SSingleAtkInfo& record) { return m_pPlayback->PlayTurn(record); }

    // --- turn activation (the field queues the units' commands) -----------------------------
    void activateAttackers(SSingleAtkInfo& record, float& delay, int& soldierType, std::set<IPlayerElement*>& units,
                           float startDelay) {
        m_field.activateAttackers(record, delay, soldierType, units, startDelay);
    }
    void activateDefenders(SSingleAtkInfo& record, float& delay, int soldierType, std::set<IPlayerElement*>& units,
                           float startDelay) {
        m_field.activateDefenders(record, delay, soldierType, units, startDelay);
    }
    void activateOneDefender(std::set<IPlayerElement*>& units, CLegion* unit, bool left, const UnitStatus& status,
                             int soldierType, int skill, float delay, int outcome, bool actorSide) {
        m_field.activateOneDefender(units, unit, left, status, soldierType, skill, delay, outcome, actorSide);
    }

    // --- buttons and touches ---------------------------------------------------------------
    void onClickPlaySpeed(cocos2d::CCObject* sender);
    void onClickEffectOn(cocos2d::CCObject* sender);
    void OnClickIgnore(cocos2d::CCObject* sender);
    // The tap on the dialogue screen: the line goes and the battle goes on.
    void _OnDialogTouch(cocos2d::CCObject* sender) {
        if (m_pDialogue) m_pDialogue->onTouch(sender);
    }
    // A press on a grid square opens the unit tip; a release closes it.
    void onPushGrid(cocos2d::CCObject* sender) {
        if (m_pTip) m_pTip->onPushGrid(sender);
    }
    void onReleaseGrid(cocos2d::CCObject* sender) {
        if (m_pTip) m_pTip->onReleaseGrid(sender);
    }
    // The report slot of the unit standing at a grid position of a side;
    // the position itself when none stands there.
    int locateLegionByGirdIndex(int position, bool right) {
        return m_field.locateLegionByGirdIndex(position, right);
    }

    // --- PlaybackStage --------------------------------------------------------------------
    // Asked before each record: true when a skill cut-in starts, and the
    // record then plays when it ends (hideScreenEffect).
    bool playScreenEffect(const SSingleAtkInfo& record) override {
        return m_pCutIn && m_pCutIn->startFor(record, m_field.unitAt(true, record.atk_pos));
    }
    bool showDialogue(const STalks& line) override { return m_pDialogue && m_pDialogue->show(line); }
    CLegion* unitAt(bool left, int slot) override { return m_field.unitAt(left, slot); }
    void showLegion(CLegion* unit) override;
    void hideLegion(CLegion* unit) override;
    void activateTurn(SSingleAtkInfo& record, std::set<IPlayerElement*>& units) override {
        m_field.activateTurn(record, units);
    }
    IBattlePlayer* unitPlayer() override { return this; }
    // The round label and its stars (SlayFieldShow.cpp).
    void updateRoundNum(bool atStart) override;
    void battleOver() override;

    // --- the skill cut-in ------------------------------------------------------------------
    // The band with the flash, the skill's name and the role's picture.
    void showScreenEffect(const std::string& image, const std::string& name, bool left) {
        if (m_pCutIn) m_pCutIn->show(image, name, left);
    }
    // 1.1 s into the cut-in: the band hides and its pictures reset.
    void onEffectFinishCb() {
        if (m_pCutIn) m_pCutIn->resetBand();
    }
    // 0.1 s later: the held record plays.
    void hideScreenEffect() {
        if (m_pCutIn) m_pCutIn->onOver();
    }

    // --- FieldWatcher (bars, flash and shake in SlayFieldShow.cpp) ---------------------------
    void teamHealthChanged(bool left) override;
    void unitHealthChanged(int health, bool left, int unitId, int slot) override {
        if (m_pTip) m_pTip->healthChanged(health, left, unitId, slot);
    }
    void unitPowerChanged(int power, bool left, int unitId, int slot) override {
        if (m_pTip) m_pTip->powerChanged(power, left, unitId, slot);
    }
    void whiteScreen(float delay) override;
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
    // The grid squares' touches: a press opens the unit tip (onPushGrid).
    void setupGridClickEvent() {
        if (m_pTip) m_pTip->setupGridClickEvent(m_pGrid);
    }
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
