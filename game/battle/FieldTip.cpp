/*
 * Shows a unit's tip while its square is pressed. setupGridClickEvent tags each square and routes
 * press, release and cancel here. onPushGrid maps the tag to a grid position and looks up both the
 * field unit and the report's team entry, then opens a HeroTip on the root under one fixed tag.
 * Release closes it, and healthChanged and powerChanged update it while it is open. The tag is the
 * only link between these calls, so at most one tip exists at a time.
 */
#include "battle/FieldTip.h"

#include <cstdio>
#include <map>

#include "CCAutoreleased.h"
#include "battle/BattleEvents.h"
#include "battle/BattleField.h"
#include "battle/BattlePlayback.h"
#include "battle/BattleScreen.h"
#include "battle/HeroTip.h"
#include "battle/Legion.h"
#include "data/player/PlayerCore.h"
#include "widgets/UIWidget.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Square tags are a base plus the slot: 2000 to 2008 on the left and 2100 to 2108 on the right.
const int kLeftSquareTag = 2000, kRightSquareTag = 2100;
const int kTipZOrder = 2000;
const int kTipTag = 31000;

}  // namespace

FieldTip* FieldTip::create(UIWidget* root, const BattleField* field, const BattlePlayback* playback) {
    // The object is autoreleased.
    return autoreleased(new FieldTip(root, field, playback), true);
}

FieldTip::FieldTip(UIWidget* root, const BattleField* field, const BattlePlayback* playback)
    : m_pRoot(root), m_pField(field), m_pPlayback(playback) {}

// Only an open tip that matches this unit's side, id and slot changes, and the bar animates.
void FieldTip::healthChanged(int health, bool left, int unitId, int slot) {
    HeroTip* tip = openTip();
    if (tip && tip->match(left, unitId, slot)) tip->updateHealth(health, true);
}

void FieldTip::powerChanged(int power, bool left, int unitId, int slot) {
    HeroTip* tip = openTip();
    if (tip && tip->match(left, unitId, slot)) tip->updatePower(power, true);
}

void FieldTip::setupGridClickEvent(UIWidget* grid) {
    if (!grid) return;
    for (int i = 0; i < 9; ++i) {
        for (bool left : {true, false}) {
            char name[32];
            snprintf(name, sizeof name, "squares_%s_%d_ico", left ? "left" : "right", i);
            UIWidget* square = grid->getChildByName(name);
            if (!square) continue;
            square->setActionTag((left ? kLeftSquareTag : kRightSquareTag) + i);
            square->setTouchEnable(true);
            square->addPushDownEvent(this, coco_pushselector(FieldTip::onPushGrid));
            square->addReleaseEvent(this, coco_releaseselector(FieldTip::onReleaseGrid));
            square->addCancelEvent(this, coco_cancelselector(FieldTip::onReleaseGrid));
        }
    }
}

// A child with the tip tag that is not a HeroTip counts as no open tip.
HeroTip* FieldTip::openTip() { return m_pRoot ? dynamic_cast<HeroTip*>(m_pRoot->getChildByTag(kTipTag)) : nullptr; }

void FieldTip::onPushGrid(CCObject* sender) {
    // In a guide battle nothing opens. Any old tip is removed first, so a second press replaces
    // it.
    if (m_bGuide || !m_pRoot) return;
    if (UIWidget* old = m_pRoot->getChildByTag(kTipTag)) old->removeFromParentAndCleanup(true);
    auto* square = dynamic_cast<UIWidget*>(sender);
    if (!square) return;
    const int tag = square->getActionTag();
    // The tag decodes as follows: 2104 gives position 4 and (2104 - 2000) / 100 = 1, which is the
    // right side; 2004 gives position 4 on the left.
    const int position = tag % 10;
    const bool right = (tag - kLeftSquareTag) / 100 == 1;
    // The report's team map is keyed by the slot that locateLegionByGirdIndex returns, while the
    // field unit is looked up by grid position, with left being the opposite of right.
    const int slot = m_pField->locateLegionByGirdIndex(position, right);
    CLegion* unit = m_pField->unitAt(!right, position);
    const std::map<int, SBattleTeam>& team =
        right ? m_pPlayback->getReport().def_team : m_pPlayback->getReport().atk_team;
    auto record = team.find(slot);
    if (record == team.end() || !unit) return;
    const SBattleTeam& u = record->second;
    // No tip opens for a negative id, or for a unit that is dead, hidden or fully transparent.
    if (u.id < 0 || unit->GetIsDead() || !unit->isVisible() || unit->getOpacity() == 0) return;
    HeroTip* tip = HeroTip::createTip(unit->isHome(), u.id, PlayerCore::getSoldierTypeByID(u.id), u.soldier_level,
                                      u.skill, u.health, u.level, unit->GetSoldierPos());
    if (!tip) return;
    tip->setWidgetZOrder(kTipZOrder);
    tip->setWidgetTag(kTipTag);
    m_pRoot->addChild(tip);
    // The current numbers are set without animation when the tip opens; later changes animate.
    tip->updateHealth(unit->GetCurrentHealthPoint(), false);
    tip->updatePower(unit->GetCurrentPowerPoint(), false);
    tip->setPosition(battleTipPosition(square->getPosition(), square->getContentSize().width,
                                       square->getAnchorPoint().x, tip->getContentSize()));
    BattleEvent("tip %s%d", right ? "R" : "L", slot);
}

void FieldTip::onReleaseGrid(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    if (!m_pRoot) return;
    // A release or a cancel on any square closes whatever tip is open.
    if (UIWidget* tip = m_pRoot->getChildByTag(kTipTag)) tip->removeFromParentAndCleanup(true);
}
