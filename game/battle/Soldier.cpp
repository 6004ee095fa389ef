/*
 * Builds the animation path of each soldier action from the soldier's god type, role id, rank and
 * soldier type, and plays it on the figure. Hurt and die run a flash-and-push sequence instead of
 * a named animation, and die then fades the figure out. Each sequence ends in
 * onAnimationFinishedCb. That callback returns the figure to stand (or removes a dead one), tells
 * the delegate of finished attacks and deaths, and then runs the extra callback set with
 * SetExtActionCallBack. SoldierOrder sorts figures by position.
 */
#include "battle/Soldier.h"

#include <algorithm>

#include "CCActionInterval.h"
#include "CCAutoreleased.h"
#include "CCSprite.h"
#include "animation/AnimationFiles.h"
#include "animation/BrightLightInterval.h"
#include "data/GameDataMgr.h"
#include "data/battle/BattleDatabase.h"
#include "data/battle/CoreBattle.h"
#include "data/player/PlayerCore.h"

using namespace cocos2d;

namespace {

// Role ids from here on are the player's own units, whose figures live
// under "animation/ours/".
const int kOwnUnitIds = 100001;

const float kFlashUnits = 5.f;
const float kFlashPeak = 0.8f;
const float kPushUnits = 0.6f;
const float kPushDistance = 30.f;
const float kDieFadeUnits = 3.f;

}  // namespace

// Higher y comes first. On equal y, the flag picks ascending x when set and descending x when not.
bool SoldierOrder::operator()(CSoldier* a, CSoldier* b) const {
    const CCPoint& pa = a->getPosition();
    const CCPoint& pb = b->getPosition();
    if (pa.y != pb.y) return pa.y > pb.y;
    return m_bFlag ? pa.x < pb.x : pa.x > pb.x;
}

// The three skill codes are mapped to 2 * code - 7 for the skill table. Attack has a fixed name,
// and every other code, hurt and die included, gives "stand".
const char* GetActionNameFromTable(int godType, int roleId, int rank, int soldierType, int code) {
    switch (code) {
    case SoldierAction::Skill1:
    case SoldierAction::Skill2:
    case SoldierAction::Skill3:
        return BattleDatabase::sharedDb()->GetSkillPathName(godType, roleId, rank, soldierType, 2 * code - 7);
    case SoldierAction::Attack:
        return "attack";
    default:
        return "stand";
    }
}

// There are three path forms: god figures, the player's own units, and models from the soldier
// table. A null god url or model gives an empty path part.
bool BuildActionPath(char* out, size_t size, int godType, int roleId, int rank, int soldierType, int code) {
    if (godType != 0) {
        const char* god = PlayerCore::getSoldierGodUrlByID(roleId);
        return FormatAnimationPath(out, size, "animation/%s/%s", god ? god : "",
                                   GetActionNameFromTable(godType, roleId, rank, soldierType, code));
    }
    if (roleId >= kOwnUnitIds)
        return FormatAnimationPath(out, size, "animation/ours/1%d/%d/%s", rank, soldierType,
                                   GetActionNameFromTable(0, roleId, rank, soldierType, code));
    const char* model = CGameDataMgr::GetInst()->getSoldierModelUrl(soldierType, rank);
    return FormatAnimationPath(out, size, "animation/%s/%s", model ? model : "",
                               GetActionNameFromTable(godType, roleId, rank, soldierType, code));
}

const char* GetActFullName(int godType, int roleId, int rank, int soldierType, int code) {
    // One static buffer is shared by all callers, so each call overwrites the path returned by the
    // one before.
    static char path[1024];
    BuildActionPath(path, sizeof path, godType, roleId, rank, soldierType, code);
    return path;
}

CSoldier* CSoldier::create() {
    CSoldier* soldier = new CSoldier();
    return autoreleased(soldier, soldier->init());
}

CSoldier* CSoldier::createWithPos(const CCPoint& pos, int roleId, int soldierType, int rank, int godType, bool flipped,
                                  ISoldierEventDelegate* delegate) {
    CSoldier* soldier = create();
    if (!soldier) return nullptr;
    soldier->m_nRoleId = roleId;
    soldier->m_nSoldierType = soldierType;
    // Ranks above kMaxSoldierRank are capped to it.
    soldier->m_nRank = std::min(rank, kMaxSoldierRank);
    soldier->m_nGodType = godType;
    soldier->m_pDelegate = delegate;
    soldier->setFlipX(flipped);
    soldier->setPosition(pos);
    soldier->m_nCurrentAction = SoldierAction::Stand;
    soldier->ChangeAnimation(soldier->GetAnimationKey(SoldierAction::Stand), true, true);
    return soldier;
}

const char* CSoldier::GetAnimationKey(int code) {
    BuildActionPath(m_szAnimationKey, sizeof m_szAnimationKey, m_nGodType, m_nRoleId, m_nRank, m_nSoldierType, code);
    return m_szAnimationKey;
}

void CSoldier::DoAction(int code) {
    const int previous = m_nCurrentAction;
    m_nCurrentAction = code;
    if (code == SoldierAction::Hurt) {
        DoHurt();
    } else if (code == SoldierAction::Die) {
        DoDie();
    } else {
        // Only Stand loops. The third argument tells ChangeAnimation whether the action differs
        // from the previous one.
        ChangeAnimation(GetAnimationKey(code), code == SoldierAction::Stand, code != previous);
    }
}

CCArray* CSoldier::genHurtSeq() {
    const float t = GetUnitTime();
    // The push moves away from the facing: +30 when flipped, -30 otherwise. For example, with a
    // unit time of 0.1 the flash takes 0.5 s and the push 0.06 s.
    const CCPoint push(isFlipX() ? kPushDistance : -kPushDistance, 0.f);
    CCArray* steps = CCArray::create();
    steps->addObject(CCSpawn::createWithTwoActions(BrightLightInterval::create(kFlashUnits * t, kFlashPeak, true),
                                                   CCMoveBy::create(kPushUnits * t, push)));
    return steps;
}

void CSoldier::runHurtSteps(CCFiniteTimeAction* after) {
    CCArray* steps = genHurtSeq();
    // An extra step, such as the death fade, runs after the flash and push and before the
    // finishing callback.
    if (after) steps->addObject(after);
    steps->addObject(CallOnTarget::create(callfunc_selector(CSoldier::onAnimationFinishedCb)));
    runAction(CCSequence::create(steps));
}

void CSoldier::DoHurt() { runHurtSteps(nullptr); }

// A dying figure flashes, is pushed, and then fades out over 3 unit times before it is removed.
void CSoldier::DoDie() { runHurtSteps(CCFadeOut::create(kDieFadeUnits * GetUnitTime())); }

void CSoldier::goDelayAction(float unused) {
    CC_UNUSED_PARAM(unused);
    // Keeps standing without restarting the animation, then reaches the finishing callback through
    // a zero delay.
    ChangeAnimation(GetAnimationKey(SoldierAction::Stand), true, false);
    runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(0.f), CallOnTarget::create(callfunc_selector(CSoldier::onAnimationFinishedCb))));
}

void CSoldier::playOnce(const char* path) {
    // First tries to play the path without a restart, and restarts it when that fails.
    if (!ChangeAnimation(path, false, false)) ChangeAnimation(path, false, true);
}

void CSoldier::SetExtActionCallBack(CCObject* target, SEL_CallFunc selector) {
    m_pCallbackTarget = target;
    m_pCallback = selector;
}

// Keeps the figure alive through the callback: the Die branch removes it from its parent, and the
// fields are still read after that. Every retain here is matched by the release at the end.
void CSoldier::onAnimationFinishedCb() {
    // A dying figure leaves its parent here; it must live to the end of this
    // call, which reads its own fields after that.
    retain();
    switch (m_nCurrentAction) {
    case SoldierAction::Attack:
    case SoldierAction::Skill1:
    case SoldierAction::Skill2:
    case SoldierAction::Skill3:
        m_nCurrentAction = SoldierAction::Stand;
        ChangeAnimation(GetAnimationKey(SoldierAction::Stand), true, true);
        if (m_pDelegate) m_pDelegate->onAttackDone(this);
        break;
    case SoldierAction::Hurt:
        m_nCurrentAction = SoldierAction::Stand;
        ChangeAnimation(GetAnimationKey(SoldierAction::Stand), true, true);
        break;
    case SoldierAction::Die:
        if (m_pDelegate) m_pDelegate->onDemise(this);
        if (m_pShadow) m_pShadow->removeFromParentAndCleanup(true);
        m_pShadow = nullptr;
        removeFromParentAndCleanup(true);
        break;
    default: {
        // Restarts the stand animation only for a figure that was not already standing.
        const bool standing = m_nCurrentAction == SoldierAction::Stand;
        m_nCurrentAction = SoldierAction::Stand;
        ChangeAnimation(GetAnimationKey(SoldierAction::Stand), true, !standing);
        break;
    }
    }
    // The extra callback runs after every action, a death included, after the figure has left its
    // parent.
    if (m_pCallbackTarget && m_pCallback) (m_pCallbackTarget->*m_pCallback)();
    release();
}
