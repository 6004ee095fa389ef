// The unit node: construction, set-up, reports to the battle player and
// disposal. What its commands do is in LegionCommands.cpp.
#include "battle/Legion.h"

#include "CCAutoreleased.h"
#include "data/battle/CoreBattle.h"
#include "widgets/UIImageView.h"
#include "widgets/UILayer.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// The UI layer holding the background and bars gets z-order 20, so it draws over the effect node
// with the figures, which is added without a z-order.
const int kUiLayerZOrder = 20;
// Side of the square, invisible hit area; getBgRect also falls back to this size when the hit area
// has no sprite.
const float kHitAreaSide = 120.f;

}  // namespace

CLegion* CLegion::create(bool home) {
    CLegion* unit = new CLegion(home);
    // When init fails the unit comes back null, so the anchor is only set on a built unit.
    unit = autoreleased(unit, unit->init());
    if (unit) unit->setAnchorPoint(CCPoint(0.5f, 0.5f));
    return unit;
}

// The troop is built from !home, the same value the battle panel passes as flipped to
// InitSoldiers.
CLegion::CLegion(bool home) : m_troop(!home), m_bHome(home) {}

CLegion::~CLegion() = default;

bool CLegion::init() {
    if (!CCNodeRGBA::init()) return false;
    m_pUILayer = UILayerRGBA::create();
    if (!m_pUILayer) return false;
    addChild(m_pUILayer, kUiLayerZOrder);
    m_pUILayer->setTouchEnabled(false);

    m_pBackground = UIImageView::create();
    m_pUILayer->addWidget(m_pBackground);

    // An invisible 120 x 120 square centred on the background; getBgRect measures touches from it.
    m_pHitArea = UIImageView::create();
    m_pHitArea->setTextureRect(CCRect(0, 0, kHitAreaSide, kHitAreaSide));
    m_pHitArea->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pHitArea->setCascadeOpacityEnabled(true);
    m_pHitArea->setOpacity(0);
    m_pHitArea->setTouchEnable(false);
    m_pBackground->addChild(m_pHitArea);

    m_pEffectNode = CCNodeRGBA::create();
    m_pEffectNode->setPosition(CCPoint(-75.f, -20.f));
    m_pEffectNode->setCascadeOpacityEnabled(true);
    addChild(m_pEffectNode);

    // The aura needs its node before any glow or shield is made. setBarVis only acts once both bar
    // backgrounds exist, so it must follow m_bars.attach.
    m_aura.setNode(m_pEffectNode);
    m_bars.attach(m_pBackground, m_bHome);
    scheduleUpdate();
    setBarVis(false);
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(true);
    return true;
}

void CLegion::update(float dt) {
    if (m_pUILayer) m_pUILayer->update(dt);
}

// Updates stop before the parts are disposed, so update never drives a layer that is being torn
// down.
void CLegion::onExit() {
    unscheduleUpdate();
    dispose();
    CCNodeRGBA::onExit();
}

void CLegion::dispose() {
    m_aura.dispose();
    m_bars.dispose();
    cleanCmdQueue();
    m_troop.dispose();
}

// Index 2 of the status holds health and index 4 holds power; the getters and the bars read the
// same slots.
void CLegion::updateInitStatus(int health, int power) {
    m_status[2] = health;
    m_status[4] = power;
}

void CLegion::SetData(int soldierType, int godType, int reportSlot, const SBattleTeam& team) {
    m_nSoldierType = soldierType;
    m_nGodType = godType;
    m_nReportSlot = reportSlot;
    m_team = team;
}

// The rectangle is shifted left by the anchor's share of its width. With the 120-wide default and
// anchor 0.5, the origin x is -60, giving (-60, 0, 120, 120).
CCRect CLegion::getBgRect() {
    if (!m_pHitArea) return CCRect();
    CCSprite* picture = dynamic_cast<CCSprite*>(m_pHitArea->getImage());
    CCRect rect = picture ? picture->getTextureRect() : CCRect(0, 0, kHitAreaSide, kHitAreaSide);
    rect.origin.x -= rect.size.width * m_pHitArea->getAnchorPoint().x;
    return rect;
}

void CLegion::InitBar(bool home) {
    // When the backgrounds are missing, create makes no bars; the early return then leaves the
    // bars neither filled nor shown.
    m_bars.create(home);
    if (!m_bars.health()) return;
    updateLegionBar();
    setBarVis(true);
}

void CLegion::copyStatus(bool actorSide, const UnitStatus& status, int outcome) {
    m_bActorSide = actorSide;
    m_status = status;
    m_nOutcome = outcome;
}

void CLegion::setHitInfo(int soldierType, int skill) {
    m_nHitBySoldierType = soldierType;
    m_nHitBySkill = skill;
}

void CLegion::setMovingFlag(bool moving, int zOrder) {
    m_bMoving = moving;
    m_nMovingZOrder = zOrder;
}

void CLegion::SetAnimationUnitTime(float unitTime) {
    m_troop.setUnitTime(unitTime);
    m_aura.setUnitTime(unitTime);
}

// The started report comes before the first pump, so the player sees the start before any done
// report the pump may cause.
void CLegion::startPump(IBattlePlayer* player) {
    m_nPendingActions = 0;
    m_pPlayer = player;
    firePlayerStarted();
    pump();
}

void CLegion::firePlayerStarted() {
    if (m_pPlayer) m_pPlayer->onElementStarted();
}

void CLegion::firePlayerDone() {
    if (m_pPlayer) m_pPlayer->onElementDone();
}

void CLegion::fireHealthUpdated() {
    if (!m_pPlayer) return;
    m_pPlayer->UpdateHealth(m_status[2], m_status[6], m_bHome, m_nRoleId, m_nReportSlot);
    // Slot 6 holds the team-bar change; it is zeroed after reporting, so a later health report
    // does not count it again.
    m_status[6] = 0;
}

void CLegion::firePowerUpdated() {
    if (m_pPlayer) m_pPlayer->UpdatePower(m_status[4], m_bHome, m_nRoleId, m_nReportSlot);
}

void CLegion::putOnAnger() { m_aura.putOnAnger(IsFightEffectOn()); }

// With keepIfAngry set and power at 400 or more, for example 450, the glow stays and nothing is
// reported. At 380 the power is reported and the glow removed.
void CLegion::endAnger(bool keepIfAngry) {
    if (keepIfAngry && IsPowerReachingAnger(m_status[4])) return;
    firePowerUpdated();
    m_aura.endAnger();
}
