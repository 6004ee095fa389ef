#pragma once
// A battle unit on the field: one node for one hero or monster, drawn as a
// troop of five soldier figures (one for a god unit) with shadows, a health
// bar, a power bar, a name plate and the effects of what it does.
//
// During playback the turn activation fills the unit's command queue
// (battle/LegionCommand.h: what each command does and when it ends) and the
// panel starts it (startPump); with the queue run the unit reports done to
// the battle player. Its parts: the living figures (LegionTroop), the bars
// (LegionBars), the anger glow and shield (LegionAura) and its name plate
// (LegionNamePlate.h); how its figures are made, placed and ordered
// (LegionFigures.cpp) and the effects of what it does (LegionEffects.cpp)
// are its own members.
//
// Ownership: create() is autoreleased; the battle panel's effect layer (or
// the formation screen) holds the unit. The unit owns its command queue,
// its figures (as children of its effect node) and its aura; it holds the
// battle player without owning it (the panel outlives its units). onExit
// disposes of the figures, bars and queue.
// Main thread only.

#include <string>
#include <vector>

#include "CCNode.h"
#include "battle/BattlePlayer.h"
#include "battle/LegionAura.h"
#include "battle/LegionBars.h"
#include "battle/LegionCommand.h"
#include "battle/LegionTroop.h"
#include "battle/Soldier.h"
#include "data/battle/BattleReport.h"

namespace cocos2d {
class CCSprite;
namespace extension {
class UIImageView;
class UILoadingBar;
class UILayerRGBA;
}  // namespace extension
}  // namespace cocos2d

class CSkillEffect;
struct HitElement;

// Power from which a unit's skill is ready.
const int kAngerPower = 400;

class CLegion : public cocos2d::CCNodeRGBA, public ISoldierEventDelegate, public IPlayerElement {
public:
    // A unit of the attacking (left, home) side or the other; null when
    // init fails. Autoreleased.
    static CLegion* create(bool home);
    ~CLegion() override;

    // --- node ---------------------------------------------------------------
    bool init() override;
    // Drives the unit's own UI layer (its bar runs).
    void update(float dt) override;
    void onExit() override;

    // --- set-up ---------------------------------------------------------------
    void updateRoleId(int roleId) { m_nRoleId = roleId; }
    void updateInitStatus(int health, int power);
    void SetData(int soldierType, int godType, int reportSlot, const SBattleTeam& team);
    void SetSoliderType(int soldierType) { m_nSoldierType = soldierType; }
    void SetGodType(int godType) { m_nGodType = godType; }
    void setSlotIndex(int slot) { m_nSlotIndex = slot; }
    void setEmployId(std::string id) { m_strEmployId = id; }
    // Figures up to the unit's count (1 for a god unit, else 5), in draw
    // order. The battle panel passes flipped = not home.
    void InitSoldiers(int rank, bool flipped);
    // Creates the health and power bars (only when both backgrounds exist).
    void InitBar(bool home);
    // The anger effects under and over the figures (once).
    void putOnAnger();

    // --- getters ----------------------------------------------------------------
    int GetSoldierType() const { return m_nSoldierType; }
    int GetGodType() const { return m_nGodType; }
    int GetRoleId() const { return m_nRoleId; }
    int GetRank() const { return m_nRank; }
    bool GetIsDead() const { return m_bDead; }
    bool isHome() const { return m_bHome; }
    int getSlotIndex() const { return m_nSlotIndex; }
    int GetSoldierPos() const { return m_nReportSlot; }
    int GetCurrentHealthPoint() const { return m_status[2]; }
    int GetInitHealthPoint() const { return m_team.health; }
    int GetCurrentPowerPoint() const { return m_status[4]; }
    std::string getEmployId() const { return m_strEmployId; }
    cocos2d::extension::UIImageView* GetLegionBG() { return m_pBackground; }
    // The touch rectangle in the background's coordinates: origin (-60, 0),
    // 120 x 120; empty without the hit-area image.
    cocos2d::CCRect getBgRect();
    static int GetMaxNuByType(int godType, int /*soldierType*/) { return godType != 0 ? 1 : 5; }

    // --- playback -----------------------------------------------------------------
    void cleanCmdQueue() { m_commands.clear(); }
    // The unit owns the command from now on.
    void appendCmd(LegionCommand* command) { m_commands.append(command); }
    void copyStatus(bool actorSide, const UnitStatus& status, int outcome);
    void setHitInfo(int soldierType, int skill);
    // While set, attack effects take this z-order (the unit stands at its
    // target).
    void setMovingFlag(bool moving, int zOrder);
    // Re-times every figure and both anger effects to a new unit time.
    void SetAnimationUnitTime(float unitTime);
    void setBarVis(bool visible) { m_bars.setVisible(visible); }
    void updateLegionBar() { m_bars.update(m_status[2], m_team.health, m_status[4], kAngerPower); }
    void setAngerVisible(bool visible) { m_aura.setAngerVisible(visible); }

    // --- IPlayerElement ------------------------------------------------------------
    void startPump(IBattlePlayer* player) override;
    void firePlayerDone() override;
    void firePlayerStarted() override;
    // UpdateHealth(health, team-bar change, ...); the change is then spent.
    void fireHealthUpdated() override;
    void firePowerUpdated() override;

    // --- figures -------------------------------------------------------------------
    void onDemise(CSoldier* soldier) override;
    void onAttackDone(CSoldier* soldier) override;
    // Every figure calls it when it finishes an action.
    virtual void onCheckActionCompleted();
    // Adds figures until there are n (nothing when there are n or more).
    void populateSoldiers(int n, bool flipped);
    // The position of figure index inside the effect node: rows of three,
    // mirrored when flipped; a god unit's one figure where its script says
    // (or the default).
    static cocos2d::CCPoint CalcPos(int godType, int roleId, int soldierType, int index, bool flipped);
    // Draw order (SoldierOrder): z-orders 10, 11, ... from the figure lowest
    // on the screen, so lower figures draw over higher ones.
    static void sortSoldiersByWhy(const std::vector<CSoldier*>& soldiers, bool flag);
    // Turns every figure (and redoes the draw order); nothing when they
    // already face that way.
    void flipSoldiers(bool flipped);
    const std::vector<CSoldier*>& getSoldiers() const { return m_troop.figures(); }
    bool isFlipped() const { return m_troop.isFlipped(); }

    // --- effects (LegionEffects.cpp) ------------------------------------------------
    // Which effect, where and when comes from the effect and timing tables
    // for the acting unit's soldier type and skill; slot positions and draw
    // orders from the battle player. Effects go beside the unit (its parent)
    // or on it.

    // The acting unit's own effect (once per actor-status slot), its foot
    // effect and its effect texts over the slots it acts on, with the attack
    // sound.
    void manifestAgressiveAttackEffect();
    // The hit effects on the targets, with their sound.
    void deployHitEffect();
    // The life-steal number over the unit; showSuckBlookEffectDone removes
    // the label when it has risen and faded.
    void checkSuckBlookEffect();
    void showSuckBlookEffectDone(cocos2d::CCNode* sender, void* label);
    // The flying number of the unit's last change.
    void genDamageFly();
    // The foot effect under a hurt unit of the skill it was hit by.
    void demonstrateHurtEffect();
    // Debuff effects of the set status bits (or the battle player told).
    void demonstrateDebuff();
    // Debuff effects of cleared bits go; removeDebuff takes those of bit n.
    void removeDebuffs();
    void removeDebuff(int bit);
    // The skeleton buff effect of the skill the unit was hit by, and
    // "FAILED" when the skill's outcome was a failure.
    void demonstrateBuffActivator();
    // The entry's sound after delay plus its own delay (none for "NA").
    void scheduleEffectSound(const HitElement* entry, float delay);
    // An effect sprite beside the unit, mirrored when flipped, shown after
    // the delay.
    void genHitEffect(int z, const cocos2d::CCPoint& pos, bool flipped, const char* name, bool descr, float delay);
    // Beside the unit, tagged optional (shown while effects are on) or
    // always shown.
    void addEffect(cocos2d::CCNode* effect, bool always);
    // A text effect at z + 10 that rises after the delay; always shown.
    void genEffectText(int z, const cocos2d::CCPoint& pos, const char* name, float delay);

    // --- for the panel and tests -----------------------------------------------------
    const UnitStatus& getStatus() const { return m_status; }
    size_t getQueuedCount() const { return m_commands.size(); }
    const std::list<LegionCommand*>& getQueue() const { return m_commands.items(); }
    int getPendingActions() const { return m_nPendingActions; }
    cocos2d::CCNode* getEffectNode() { return m_pEffectNode; }
    cocos2d::extension::UILoadingBar* getHealthBar() { return m_bars.health(); }
    cocos2d::extension::UILoadingBar* getPowerBar() { return m_bars.power(); }
    CSkillEffect* getAngerBottom() { return m_aura.angerBottom(); }
    CSkillEffect* getShield() { return m_aura.shield(); }

private:
    explicit CLegion(bool home);

    void pump();
    void execute(LegionCommand* command);
    // Runs the action, then the pump (or the after step, then the pump).
    void runThenPump(cocos2d::CCFiniteTimeAction* action, cocos2d::SEL_CallFunc after = nullptr);
    // The pump on the next frame (a behaviour command with no figure busy).
    void pumpNextFrame();
    void continueWhenIdle();
    void afterHitBack();
    void doSkill(const std::string& name);
    void doHurt();
    void doDie();
    void doAnger();
    void doAddBuff(const std::string& name);
    void doRemoveBuff(const std::string& name);
    void endAnger(bool keepIfAngry);
    void dispose();
    // The health change turned into figures: figures back on a heal, the
    // last ones dying on damage.
    void applyHealthToFigures();
    // A dead unit that gets figures back by a heal is alive again: it keeps
    // acting and its bars show.
    void revive();

    int m_nSoldierType = 1;
    int m_nGodType = 0;
    LegionTroop m_troop;
    int m_nSlotIndex = 0;
    UnitStatus m_status = {};
    bool m_bDead = false;
    int m_nReportSlot = 0;
    int m_nPendingActions = 0;
    SBattleTeam m_team;
    LegionAura m_aura;
    LegionBars m_bars;
    cocos2d::CCNodeRGBA* m_pEffectNode = nullptr;
    cocos2d::extension::UIImageView* m_pBackground = nullptr;
    cocos2d::extension::UIImageView* m_pHitArea = nullptr;
    cocos2d::extension::UILayerRGBA* m_pUILayer = nullptr;
    int m_nRank = 0;
    IBattlePlayer* m_pPlayer = nullptr;
    int m_nCurSkill = 0;
    bool m_bSelfAct = false;
    bool m_bForOpposite = true;
    float m_fForwardTime = 0.f;
    int m_nCurCmdType = 0;
    bool m_bActorSide = true;
    bool m_bMoving = false;
    int m_nMovingZOrder = 0;
    bool m_bHome;
    int m_nHitBySoldierType = 0;
    int m_nHitBySkill = 0;
    int m_nRoleId = -1;
    std::string m_strEmployId;
    int m_nOutcome = 0;
    int m_nHitBackSlot = -1;
    LegionCommandQueue m_commands;
};

// True from 400 power on: the skill is ready.
inline bool IsPowerReachingAnger(int power) { return power >= kAngerPower; }
