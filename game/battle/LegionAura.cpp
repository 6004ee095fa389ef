/*
 * Keeps the glow and shield effects of one unit. Each effect is made by newEffect, which adds it
 * to the unit's effect node and retains it. Each is dropped by release, which removes it, releases
 * it and nulls its pointer.
 */
#include "battle/LegionAura.h"

#include "battle/SkillEffect.h"

using namespace cocos2d;

// Only releases what dispose left; it does not remove the effects from their parent.
LegionAura::~LegionAura() {
    CC_SAFE_RELEASE(m_pAngerBottom);
    CC_SAFE_RELEASE(m_pAngerTop);
    CC_SAFE_RELEASE(m_pShield);
}

void LegionAura::putOnAnger(bool visible) {
    // The glow is made once; later calls only change its visibility.
    if (!m_pAngerBottom) {
        m_pAngerBottom = newEffect("power_bottom", -100);
        m_pAngerTop = newEffect("power_top", 100);
    }
    setAngerVisible(visible);
}

void LegionAura::setAngerVisible(bool visible) {
    if (m_pAngerBottom) m_pAngerBottom->setVisible(visible);
    if (m_pAngerTop) m_pAngerTop->setVisible(visible);
}

void LegionAura::endAnger() {
    release(m_pAngerBottom);
    release(m_pAngerTop);
}

void LegionAura::addShield() {
    // No shield is made while the glow exists.
    if (!m_pAngerBottom && !m_pShield) m_pShield = newEffect("shield", 100);
}

void LegionAura::removeShield() { release(m_pShield); }

void LegionAura::setUnitTime(float unitTime) {
    if (m_pAngerBottom) m_pAngerBottom->setUnitTime(unitTime);
    if (m_pAngerTop) m_pAngerTop->setUnitTime(unitTime);
}

void LegionAura::dispose() {
    release(m_pAngerBottom);
    release(m_pAngerTop);
    release(m_pShield);
}

CSkillEffect* LegionAura::newEffect(const char* name, int zOrder) {
    const float kUnitEffectDelay = 0.1f;  // plain seconds, not battle time
    CSkillEffect* effect = CSkillEffect::create();
    if (!effect) return nullptr;
    effect->show(name, false, kUnitEffectDelay);
    effect->setPosition(CCPoint(70.f, 100.f));
    effect->setScale(1.f);
    if (m_pNode) m_pNode->addChild(effect, zOrder);
    // The retain keeps the effect alive until release, whether or not a node was set.
    effect->retain();
    return effect;
}

void LegionAura::release(CSkillEffect*& effect) {
    if (!effect) return;
    // The pointer is nulled, so releasing the same effect again does nothing.
    effect->removeFromParentAndCleanup(true);
    effect->release();
    effect = nullptr;
}
