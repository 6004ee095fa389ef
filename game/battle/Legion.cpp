// The unit node: construction, set-up, bars, reports to the battle player
// and disposal. The command queue is in LegionCommands.cpp, the figures in
// LegionFigures.cpp, the effects in LegionEffects.cpp.
#include "battle/Legion.h"

#include "CCActionInterval.h"
#include "CCAutoreleased.h"
#include "battle/HeroTip.h"
#include "battle/SkillEffect.h"
#include "data/battle/CoreBattle.h"
#include "widgets/UIImageView.h"
#include "widgets/UILayer.h"
#include "widgets/UILoadingBar.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* const kBarBackground = "uires/ui_3rd/common/bar/role_anger_bg.png";
const char* const kHealthBar[3] = {"uires/ui_3rd/common/bar/role_health_1.png",
                                   "uires/ui_3rd/common/bar/role_health_2.png",
                                   "uires/ui_3rd/common/bar/role_health_3.png"};
const char* const kPowerBar = "uires/ui_3rd/common/bar/role_anger.png";
const float kBarRunSeconds = 0.4f;
const float kBarFadeSeconds = 0.2f;
const int kUiLayerZOrder = 20;
const int kBarBackgroundZOrder = 9999;
const float kHitAreaSide = 120.f;

}  // namespace

CLegion* CLegion::create(bool home) {
    CLegion* unit = new CLegion(home);
    unit = autoreleased(unit, unit->init());
    if (unit) unit->setAnchorPoint(CCPoint(0.5f, 0.5f));
    return unit;
}

CLegion::CLegion(bool home) : m_bHome(home), m_bFlipped(!home) {}

CLegion::~CLegion() {
    cleanCmdQueue();
    CC_SAFE_RELEASE(m_pAngerBottom);
    CC_SAFE_RELEASE(m_pAngerTop);
    CC_SAFE_RELEASE(m_pShield);
}

bool CLegion::init() {
    if (!CCNodeRGBA::init()) return false;
    m_pUILayer = UILayerRGBA::create();
    if (!m_pUILayer) return false;
    addChild(m_pUILayer, kUiLayerZOrder);
    m_pUILayer->setTouchEnabled(false);

    m_pBackground = UIImageView::create();
    m_pUILayer->addWidget(m_pBackground);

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

    const float x = m_bHome ? -10.f : 10.f;
    m_pHealthBarBg = UIImageView::create();
    m_pPowerBarBg = UIImageView::create();
    m_pHealthBarBg->setTexture(kBarBackground);
    m_pPowerBarBg->setTexture(kBarBackground);
    m_pHealthBarBg->setWidgetZOrder(kBarBackgroundZOrder);
    m_pPowerBarBg->setWidgetZOrder(kBarBackgroundZOrder);
    m_pHealthBarBg->setPosition(CCPoint(x, 17.f));
    m_pPowerBarBg->setPosition(CCPoint(x, 6.f));
    m_pBackground->addChild(m_pHealthBarBg);
    m_pBackground->addChild(m_pPowerBarBg);

    scheduleUpdate();
    setBarVis(false);
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(true);
    return true;
}

void CLegion::update(float dt) {
    if (m_pUILayer) m_pUILayer->update(dt);
}

void CLegion::onExit() {
    unscheduleUpdate();
    dispose();
    CCNodeRGBA::onExit();
}

void CLegion::dispose() {
    releaseEffect(m_pAngerBottom);
    releaseEffect(m_pAngerTop);
    releaseEffect(m_pShield);
    if (m_pHealthBar && m_pPowerBar) {
        m_pHealthBar->removeFromParentAndCleanup(true);
        m_pPowerBar->removeFromParentAndCleanup(true);
        m_pHealthBar = m_pPowerBar = nullptr;
    }
    if (m_pHealthBarBg) m_pHealthBarBg->removeFromParentAndCleanup(true);
    if (m_pPowerBarBg) m_pPowerBarBg->removeFromParentAndCleanup(true);
    m_pHealthBarBg = m_pPowerBarBg = nullptr;
    cleanCmdQueue();
    const std::vector<CSoldier*> soldiers = m_soldiers;
    m_soldiers.clear();
    for (CSoldier* soldier : soldiers) soldier->removeFromParentAndCleanup(true);
}

void CLegion::releaseEffect(CSkillEffect*& effect) {
    if (!effect) return;
    effect->removeFromParentAndCleanup(true);
    effect->release();
    effect = nullptr;
}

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

CCRect CLegion::getBgRect() {
    if (!m_pHitArea) return CCRect();
    CCSprite* picture = dynamic_cast<CCSprite*>(m_pHitArea->getImage());
    CCRect rect = picture ? picture->getTextureRect() : CCRect(0, 0, kHitAreaSide, kHitAreaSide);
    rect.origin.x -= rect.size.width * m_pHitArea->getAnchorPoint().x;
    return rect;
}

void CLegion::InitBar(bool home) {
    if (!m_pHealthBarBg || !m_pPowerBarBg) return;
    const int direction = home ? LoadingBarTypeLeft : LoadingBarTypeRight;
    m_pHealthBar = UILoadingBar::create();
    m_pHealthBar->setTexture(kHealthBar[0]);
    m_pHealthBar->setName("legion_health_bar");
    m_pHealthBar->setDirection(direction);
    m_pHealthBar->setPercent(0);
    m_pHealthBarBg->addChild(m_pHealthBar);
    m_pPowerBar = UILoadingBar::create();
    m_pPowerBar->setTexture(kPowerBar);
    m_pPowerBar->setName("legion_power_bar");
    m_pPowerBar->setDirection(direction);
    m_pPowerBar->setPercent(0);
    m_pPowerBarBg->addChild(m_pPowerBar);
    updateLegionBar();
    setBarVis(true);
}

void CLegion::updateLegionBar() {
    if (!m_pHealthBarBg || !m_pPowerBarBg) return;
    if (m_pHealthBar) {
        // A unit with no full health shows an empty bar.
        const int health = tipBarPercent(m_status[2], m_team.health);
        if ((int)m_pHealthBar->getPercent() != health) {
            m_pHealthBar->setTexture(health >= 61 ? kHealthBar[0] : health >= 31 ? kHealthBar[1] : kHealthBar[2]);
            m_pHealthBar->runToPercent(health, kBarRunSeconds);
        }
    }
    if (m_pPowerBar) {
        const int power = tipBarPercent(m_status[4], kAngerPower);
        if ((int)m_pPowerBar->getPercent() != power) m_pPowerBar->runToPercent(power, kBarRunSeconds);
    }
}

void CLegion::setBarVis(bool visible) {
    if (!m_pHealthBarBg || !m_pPowerBarBg) return;
    for (UIImageView* background : {m_pHealthBarBg, m_pPowerBarBg}) {
        background->setOpacity(visible ? 0 : 255);
        background->stopAllActions();
        background->runAction(visible ? (CCAction*)CCFadeIn::create(kBarFadeSeconds)
                                      : (CCAction*)CCFadeOut::create(kBarFadeSeconds));
    }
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
    for (CSoldier* soldier : m_soldiers) soldier->setAniUnitTime(unitTime);
    if (m_pAngerBottom) m_pAngerBottom->setUnitTime(unitTime);
    if (m_pAngerTop) m_pAngerTop->setUnitTime(unitTime);
}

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
    m_status[6] = 0;
}

void CLegion::firePowerUpdated() {
    if (m_pPlayer) m_pPlayer->UpdatePower(m_status[4], m_bHome, m_nRoleId, m_nReportSlot);
}

void CLegion::putOnAnger() {
    if (!m_pAngerBottom) {
        m_pAngerBottom = newUnitEffect("power_bottom", -100);
        m_pAngerTop = newUnitEffect("power_top", 100);
    }
    setAngerVisible(IsFightEffectOn());
}

CSkillEffect* CLegion::newUnitEffect(const char* name, int zOrder) {
    const float kUnitEffectDelay = 0.1f;  // plain seconds, not battle time
    CSkillEffect* effect = CSkillEffect::create();
    if (!effect) return nullptr;
    effect->show(name, false, kUnitEffectDelay);
    effect->setPosition(CCPoint(70.f, 100.f));
    effect->setScale(1.f);
    m_pEffectNode->addChild(effect, zOrder);
    effect->retain();
    return effect;
}

void CLegion::endAnger(bool keepIfAngry) {
    if (keepIfAngry && IsPowerReachingAnger(m_status[4])) return;
    firePowerUpdated();
    releaseEffect(m_pAngerBottom);
    releaseEffect(m_pAngerTop);
}

void CLegion::setAngerVisible(bool visible) {
    if (m_pAngerBottom) m_pAngerBottom->setVisible(visible);
    if (m_pAngerTop) m_pAngerTop->setVisible(visible);
}
