#pragma once
// One soldier figure of a battle unit: a position-animation sprite that
// plays the unit's actions and reports every finished action back to its
// unit (the completion callback), which is how a unit knows a command is
// done. A figure lives until it dies (it then removes itself and its
// shadow) or until its unit disposes of it.
//
// Actions (DoAction) and what the end of each does (onAnimationFinishedCb):
//
// | code | action        | plays                  | at its end                            |
// |------|---------------|------------------------|---------------------------------------|
// | 0    | stand         | "stand", looping       | never ends                            |
// | 1    | attack        | "attack" once          | stand (restarted), onAttackDone       |
// | 2    | hurt          | flash 5t + push 0.6t   | stand (restarted)                     |
// | 3    | die           | hurt steps, fade 3t    | onDemise, figure and shadow removed   |
// | 4-6  | skills 1,3,5  | the timing table's     | stand (restarted), onAttackDone       |
// |      |               | skill path, once       |                                       |
// | 0/-1 | (a skill the  | the unit's skill path  | stand (restarted unless standing)     |
// |      | unit plays)   |                        |                                       |
//
// In every case the completion callback, when set, is called last. t is the
// battle unit time when the action starts.
//
// The delegate and the callback target (the unit) are not retained; the
// unit outlives its figures. The shadow is a sibling, not retained. Main
// thread only.

#include <cstddef>

#include "animation/PosAnimationSpr.h"

namespace cocos2d {
class CCArray;
class CCSprite;
}

class CSoldier;

class ISoldierEventDelegate {
public:
    // A figure has died and is going.
    virtual void onDemise(CSoldier* soldier) = 0;
    // A figure finished an attack or a skill animation.
    virtual void onAttackDone(CSoldier* soldier) = 0;

protected:
    ~ISoldierEventDelegate() = default;
};

namespace SoldierAction {
enum Code { Stand = 0, Attack = 1, Hurt = 2, Die = 3, Skill1 = 4, Skill2 = 5, Skill3 = 6 };
}

// Soldier levels above this pick the figures of this level.
const int kMaxSoldierRank = 15;
// Animation paths of a unit's own skills (its skill command).
const size_t kSkillPathSize = 256;

class CSoldier : public PosAnimationSpr {
public:
    // An empty figure. Autoreleased; null on failure.
    static CSoldier* create();
    // A standing figure at pos, mirrored when flipped; rank capped at 15.
    static CSoldier* createWithPos(const cocos2d::CCPoint& pos, int roleId, int soldierType, int rank, int godType,
                                   bool flipped, ISoldierEventDelegate* delegate);

    void DoAction(int code);
    // One step: at the same time a flash of 5t and a push of 0.6t by 30
    // points backwards (toward the figure's own side). Autoreleased.
    cocos2d::CCArray* genHurtSeq();
    void DoHurt();
    void DoDie();
    // Stands (without restarting) and reports on the next frame; the
    // argument is not used.
    void goDelayAction(float unused);
    // Plays a path once for the unit's skill; a path equal to the one
    // playing restarts it, so the figure always reports its end.
    void playOnce(const char* path);

    void SetExtActionCallBack(cocos2d::CCObject* target, cocos2d::SEL_CallFunc selector);
    void setShadow(cocos2d::CCSprite* shadow) { m_pShadow = shadow; }
    cocos2d::CCSprite* getShadow() { return m_pShadow; }
    // The animation path of an action, kept in the figure ("" when it does
    // not fit in 128 bytes).
    const char* GetAnimationKey(int code);

    void onAnimationFinishedCb() override;

    int getCurrentAction() const { return m_nCurrentAction; }
    int getRank() const { return m_nRank; }
    int getSoldierType() const { return m_nSoldierType; }
    int getGodType() const { return m_nGodType; }
    int getRoleId() const { return m_nRoleId; }

private:
    CSoldier() = default;
    // The hurt steps, then what comes after them, then the end of the action.
    void runHurtSteps(cocos2d::CCFiniteTimeAction* after);

    int m_nCurrentAction = -1;
    int m_nRank = -1;
    int m_nSoldierType = -1;
    int m_nGodType = 0;
    int m_nRoleId = -1;
    char m_szAnimationKey[128] = {};
    cocos2d::CCObject* m_pCallbackTarget = nullptr;
    cocos2d::SEL_CallFunc m_pCallback = nullptr;
    ISoldierEventDelegate* m_pDelegate = nullptr;
    cocos2d::CCSprite* m_pShadow = nullptr;
};

// The draw order of a unit's figures: a figure with greater y (higher on
// the screen) comes first; at equal y the smaller x first when the flag is
// set, the greater x first when not.
class SoldierOrder {
public:
    explicit SoldierOrder(bool flag) : m_bFlag(flag) {}
    bool operator()(CSoldier* a, CSoldier* b) const;

private:
    bool m_bFlag;
};

// The action folder name of an action: the timing table's skill path for
// codes 4, 5 and 6 (skills 1, 3 and 5), "attack" for 1, "stand" otherwise.
// The text is the table's or a literal.
const char* GetActionNameFromTable(int godType, int roleId, int rank, int soldierType, int code);

// The animation path of an action into out[size] (false and "" when it
// does not fit):
// | unit                   | path                                      |
// |------------------------|-------------------------------------------|
// | god type non-zero      | "animation/<god resource of the role>/<name>" |
// | role id 100001 or more | "animation/ours/1<rank>/<type>/<name>"    |
// | any other              | "animation/<soldier model>/<name>"        |
// A missing god resource or soldier model is taken as "".
bool BuildActionPath(char* out, size_t size, int godType, int roleId, int rank, int soldierType, int code);

// The same path in one shared 1024-byte buffer that the next call
// overwrites.
const char* GetActFullName(int godType, int roleId, int rank, int soldierType, int code);
