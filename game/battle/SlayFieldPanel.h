#pragma once
// The battle panel: plays a finished battle report back. It owns the units
// of both sides, walks the report round by round and record by record,
// shows dialogue lines, hands each action to the units that take part (the
// turn activation fills their command queues, SlayFieldTurns.cpp) and waits
// until all of them are done before it goes on. It owns the skip, speed and
// effect buttons and the battle's unit-time entry, and tells the battle
// entry (BattleHost) when the battle is over.
//
// States and what moves between them:
//
// | state       | entered by                          | timer fires           | a turn ends        |
// |-------------|-------------------------------------|-----------------------|--------------------|
// | 3 stopped   | creation; EndPlay (skip)            | nothing               | ignored            |
// | 1 ready     | PlayAgain (also while playing: the  | -> 2, round 0 plays   | ignored            |
// |             | turn in hand is dropped, the timer  | (no round: -> 4)      |                    |
// |             | set again)                          |                       |                    |
// | 2 playing   | the timer in state 1                | nothing               | next record, next  |
// |             |                                     |                       | round, or -> 4     |
// | 4 finished  | no record and no round left         | result (guide: the    | ignored            |
// |             |                                     | guide's end), once    |                    |
//
// The timer fires 0.5 s after each OnShow (the panel has finished
// appearing, or is top-most again) and 1.0 s after the last turn.
//
// A turn is one record. It ends when:
// | what the record holds                        | the turn ends                       |
// |----------------------------------------------|-------------------------------------|
// | a dialogue line not shown yet                | at the tap on the dialogue screen   |
// | an actor to hide or show                     | when its 0.6 s fade ends            |
// | an action                                    | when every started unit reports done|
// | no actor, no actor status, no unit to start, | on the next frame                   |
// | or nothing at all (an empty round too)       |                                     |
// A turn still running after kTurnLimit seconds is given up (logged) so a
// report always reaches its result.
//
// Ownership: a panel is made with one reference by its scene object and
// released by the panel manager at its hide (panels/IBasePanel.h). The
// units and every effect node live in the effect layer; the panel holds
// its report copy. The scheduler retains the panel while one of its timers
// waits; OnHide cancels them. Main thread only.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CCGeometry.h"
#include "battle/BattlePlayer.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleReport.h"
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

namespace cocos2d {
class CCAnimation;
}

class CLegion;
class HeroTip;

class SlayFieldPanel : public IBasePanel, public IBattlePlayer {
public:
    enum State { kReady = 1, kPlaying = 2, kStopped = 3, kFinished = 4 };
    static const float kTurnLimit;  // seconds

    SlayFieldPanel();
    ~SlayFieldPanel() override;

    // --- the battle entry's calls ------------------------------------------------
    void SetSkippable(int skipMode) { m_nSkipMode = skipMode; }
    void SetFromPlace(int origin) { m_nOrigin = origin; }
    // Stores the guide flag, shows or hides the buttons, loads the report
    // and prepares the field.
    void PlayBattle(const CBattleReport& report, bool guide);
    void LoadBattle(const CBattleReport& report);
    void PlayAgain();
    void EndPlay();
    bool isVictory() const { return m_report.success; }
    // Removes every node of the effect layer (units and effects).
    void ClearField();
    void InitiateField(const std::map<int, SBattleTeam>& team, bool left);
    // The field point of a slot: "grid_pl"'s position plus the square's;
    // front moves it one square width toward the middle.
    cocos2d::CCPoint GetPositionByIndex(int slot, bool left, bool front, bool unused);

    // --- IBasePanel ------------------------------------------------------------------
    const char* GetPanelName() override { return "SlayFieldPanel"; }
    const char* GetPanelResPath() override { return "panel/battle_scene_panel.json"; }
    void Init() override;
    void OnHide() override;
    void OnShow() override;
    void OnOverlapped() override {}
    void onPanelDestroyed(cocos2d::CCObject* sender) override;

    // --- IBattlePlayer ---------------------------------------------------------------
    void onElementDone() override;
    void onElementStarted() override;
    int GetAttackerCount() override;
    int GetDefenderCount() override;
    void GetAttackerIndexSet(std::set<int>& slots) override;
    cocos2d::CCPoint GetPositionByPos(bool left, int slot) override;
    int GetTargetPosIndex(int i) override;
    cocos2d::CCPoint GetTargetPosition(bool left, int i) override;
    int CalcZOrderByPosIndex(int slot) override { return BattleSlotZOrder(slot); }
    void GetAtkStatusSet(std::set<int>& slots) override { GetAttackerIndexSet(slots); }
    void getAliveIndexSet(bool left, std::set<int>& slots) override;
    void UpdateHealth(int health, int barChange, bool left, int unitId, int slot) override;
    void UpdateLegionPosition(CLegion* unit, bool left, int newSlot) override;
    void UpdatePower(int power, bool left, int unitId, int slot) override;
    void UpdateBuffState(int, bool, int, int, bool) override {}

    // --- turn activation (SlayFieldTurns.cpp) ------------------------------------------
    // Queues the actor's commands; soldierType gets the actor's soldier
    // type (1 without an actor), delay the time the targets wait.
    void activateAttackers(SSingleAtkInfo& record, float& delay, int& soldierType, std::set<IPlayerElement*>& units,
                           float startDelay);
    void activateDefenders(SSingleAtkInfo& record, float& delay, int soldierType, std::set<IPlayerElement*>& units,
                           float startDelay);
    void activateOneDefender(std::set<IPlayerElement*>& units, CLegion* unit, bool left, const UnitStatus& status,
                             int soldierType, int skill, float delay, int outcome, bool actorSide);

    // --- the round loop ------------------------------------------------------------------
    bool playNextRound();
    void PlayRound(int round);
    bool playNextTurn();
    bool PlayTurn(SSingleAtkInfo& record);
    void onTimesUp(float dt);

    // --- buttons and touches ---------------------------------------------------------------
    void onClickPlaySpeed(cocos2d::CCObject* sender);
    void onClickEffectOn(cocos2d::CCObject* sender);
    void OnClickIgnore(cocos2d::CCObject* sender);
    void _OnDialogTouch(cocos2d::CCObject* sender);

    // --- presentation (SlayFieldShow.cpp) ---------------------------------------------------
    // Asked before each record: true when a skill cut-in starts, and the
    // record then plays when it ends.
    bool playScreenEffect(SSingleAtkInfo& record);
    void showScreenEffect(const std::string& image, const std::string& name, bool left);
    void onEffectFinishCb();
    void hideScreenEffect();
    void onPushGrid(cocos2d::CCObject* sender);
    void onReleaseGrid(cocos2d::CCObject* sender);
    // The report slot of the unit standing at a grid position of a side;
    // the position itself when none stands there.
    int locateLegionByGirdIndex(int position, bool right);
    // The unit tip while a square is pressed (null otherwise).
    HeroTip* openTip();

    // --- what tests and tools read -----------------------------------------------------------
    int getState() const { return m_nState; }
    int getSkipMode() const { return m_nSkipMode; }
    int getFromPlace() const { return m_nOrigin; }
    bool isGuide() const { return m_bGuide; }
    int getPendingUnits() const { return m_nPendingUnits; }
    int getCurrentRound() const { return m_nCurRound; }
    int getCurrentRecordIndex() const { return m_nCurRecord; }
    const std::map<int, CLegion*>& getUnits(bool left) const { return left ? m_leftUnits : m_rightUnits; }
    const CBattleReport& getReport() const { return m_report; }
    cocos2d::extension::UINodeContainer* getEffectLayer() { return m_pEffectLayer; }
    float getTeamTotal(bool left) const { return left ? m_fLeftTotal : m_fRightTotal; }
    float getTeamFull(bool left) const { return left ? m_fLeftFull : m_fRightFull; }
    bool isDialogueShown() const { return m_bDialogueShown; }
    // The speed mode carried from one battle panel to the next.
    static int getRememberedSpeedMode();
    static void setRememberedSpeedMode(int mode);

private:
    SSingleAtkInfo* currentRecord();
    std::map<int, CLegion*>& sideUnits(bool left) { return left ? m_leftUnits : m_rightUnits; }
    void bindWidgets();
    void adjustPositions();
    void scheduleTimer(float delay);
    // A turn has ended: the next record, round, or the finish.
    void continuePlay();
    // The same on the next frame (a turn that started nothing).
    void continueNextFrame();
    void onContinue(float dt);
    void startTurnWatch();
    void stopTurnWatch();
    void onTurnOverdue(float dt);
    void finish();
    void showResult();
    void skip();
    void showLegion(CLegion* unit);
    void hideLegion(CLegion* unit);
    void onLegionFaded();
    void startUnits(const std::set<IPlayerElement*>& units);
    bool isSpeedUnlocked();
    void updateSpeedButtonAccessible();
    void updateSkipButtonVisibility();
    void redToast(const char* key, int value, bool withValue);
    // Presentation around the units.
    void showDialogue(const STalks& line);
    void updateTeamBar(bool left);
    void updateSpeedButton(int mode);
    void updateEffectButton();
    void updateEffectVisibility(bool on);
    void updateRoundNum(bool atStart);
    void updateHeads();
    void updateBackground();
    void buildFlashAnimation();
    void setupGridClickEvent();
    // Drops a cut-in whose record has not played yet.
    void cancelScreenEffect();
    void whiteScreen(float delay);
    void onWhiteFlashEnd();
    void shakeScreen(float delay);

    std::map<int, CLegion*> m_leftUnits;
    std::map<int, CLegion*> m_rightUnits;
    int m_nNextRound = 0;
    int m_nNextRecord = 0;
    int m_nCurRound = -1;
    int m_nCurRecord = -1;
    int m_nPendingUnits = 0;
    CBattleReport m_report;
    int m_nState = kStopped;
    float m_fLeftTotal = 0.f;
    float m_fRightTotal = 0.f;
    float m_fLeftFull = 1.f;
    float m_fRightFull = 1.f;
    int m_nSkipMode = kSkipAllowed;
    bool m_bSpeedUnlocked = false;
    int m_nOrigin = kBattleFromDefault;
    bool m_bGuide = false;
    // While the units of a turn are being started: a done report then does
    // not end the turn before every unit has started.
    bool m_bStartingUnits = false;
    bool m_bDialogueShown = false;
    // The finish waits for its result (or guide end), shown once.
    bool m_bResultDue = false;
    // Init pushed the battle's unit-time entry (the stack had room).
    bool m_bPushedUnitTime = false;

    cocos2d::extension::UINodeContainer* m_pEffectLayer = nullptr;
    cocos2d::extension::UIImageView* m_pBackground = nullptr;
    cocos2d::extension::UIWidget* m_pGrid = nullptr;
    cocos2d::extension::UIWidget* m_pNamePanel = nullptr;
    cocos2d::extension::UILoadingBar* m_pLeftBar = nullptr;
    cocos2d::extension::UILoadingBar* m_pRightBar = nullptr;
    cocos2d::extension::UIButton* m_pSpeedButton = nullptr;
    cocos2d::extension::UIButton* m_pEffectButton = nullptr;
    cocos2d::extension::UIButton* m_pSkipButton = nullptr;
    cocos2d::extension::UIWidget* m_pWhite = nullptr;
    cocos2d::extension::UIWidget* m_pDialogue = nullptr;
    cocos2d::extension::UIWidget* m_pBlack = nullptr;
    cocos2d::extension::UIWidget* m_pRoundPanel = nullptr;
    cocos2d::CCAnimation* m_pFlashAnimation = nullptr;  // retained
    // A cut-in runs and its record waits.
    bool m_bCutInPending = false;
    // White flashes under way; the flash layer shows only while there are.
    int m_nWhiteFlashes = 0;
};

// The whole percentage a team bar shows (total over full, 0 to 100); 0 for
// a side without full health.
int teamBarPercent(float total, float full);

// Where the unit tip stands beside a pressed square (its position, width
// and anchor x): to the square's left, moved right in steps of 10 (five at
// most) while it would start left of x = 5, else at the square's edge.
cocos2d::CCPoint battleTipPosition(const cocos2d::CCPoint& square, float squareWidth, float anchorX,
                                   const cocos2d::CCSize& tip);
// The stars left and the round count shown after a 0-based round index,
// with the two star round limits of a stage.
void battleStarsAndTotal(int round, int limit1, int limit2, int& stars, int& total);

// Queues what a unit does after an action: (9 "rehurt", 5 "die") when bit
// 0 of the status says it is dead, else (4 "hurt", 10 "remove debuf"). The
// int is not used.
void checkStatusAfter(CLegion* unit, const UnitStatus& status, int unused);
