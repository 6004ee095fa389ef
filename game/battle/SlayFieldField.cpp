// The battle field as the units see it (slot positions, the current
// record's slots, living units, knock-backs) and what the panel draws
// around them: the team health bars (and the open unit tip's numbers), the
// dialogue screen, the button pictures, the optional-effects switch, the
// screen flash and shake. Heads, names, backgrounds, the round label, the
// skill cut-in and the unit tip itself are in SlayFieldShow.cpp.
#include <cmath>
#include <cstdio>

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "battle/BattleEvents.h"
#include "battle/BattleText.h"
#include "battle/HeroTip.h"
#include "battle/Legion.h"
#include "battle/SlayFieldPanel.h"
#include "data/battle/CoreBattle.h"
#include "richtext/CCHTMLLabel.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UINodeContainer.h"
#include "widgets/UITextArea.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Directory of the speed and effect button pictures.
const char* const kButtonDir = "uires/ui_3rd/common/function/battle_scene/";
const float kTeamBarSeconds = 1.f;

}  // namespace

// A full that is not above 0 (zero, negative or NaN) gives 0. Otherwise the value is clamped to
// 0..100 and truncated: 350 of 1000 gives 35, and 99.9 % gives 99.
int teamBarPercent(float total, float full) {
    if (!(full > 0.f)) return 0;
    const float percent = total / full * 100.f;
    return percent >= 100.f ? 100 : percent <= 0.f ? 0 : (int)percent;
}

// --- positions ------------------------------------------------------------------------

CCPoint SlayFieldPanel::GetPositionByIndex(int slot, bool left, bool front, bool unused) {
    // The fourth argument plays no part.
    CC_UNUSED_PARAM(unused);
    if (!m_pGrid) return CCPoint();
    char name[32];
    // Squares are looked up by name, for example slot 3 on the left is "squares_left_3_ico"; an
    // unknown slot gives the origin.
    snprintf(name, sizeof name, "squares_%s_%d_ico", left ? "left" : "right", slot);
    UIWidget* square = m_pGrid->getChildByName(name);
    if (!square) return CCPoint();
    // The grid's offset plus the square's own position gives the point in the grid's parent's
    // coordinates.
    CCPoint point = m_pGrid->getPosition() + square->getPosition();
    // The front point is one square width toward the other side: to the right for the left team,
    // to the left for the right team.
    if (front) point.x += left ? square->getContentSize().width : -square->getContentSize().width;
    return point;
}

void SlayFieldPanel::adjustPositions() {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    if (!m_pBackground) return;
    const CCSize background = m_pBackground->getContentSize();
    // Centres the background in the window; for example a 1136x640 window and a 1200x700
    // background give (-32, -30).
    m_pBackground->setPosition(
        CCPoint((window.width - background.width) * 0.5f, (window.height - background.height) * 0.5f));
    if (m_pNamePanel) {
        const CCSize panel = m_pNamePanel->getContentSize();
        // fabs keeps the offsets positive whether the background is wider or narrower than the
        // panel or the window. The name panel is centred across the background and placed near the
        // top.
        m_pNamePanel->setPosition(CCPoint(std::fabs(background.width - panel.width) * 0.5f,
                                          window.height + std::fabs(window.height - background.height) * 0.5f -
                                              panel.height));
    }
    // The grid is centred across the background, at y 0.
    if (m_pGrid)
        m_pGrid->setPosition(CCPoint(std::fabs(background.width - m_pGrid->getContentSize().width) * 0.5f, 0.f));
}

// --- the current record -------------------------------------------------------------------

int SlayFieldPanel::GetAttackerCount() {
    SSingleAtkInfo* record = currentRecord();
    // Counts the entries of atk_status; with no current record there are 0.
    return record ? (int)record->atk_status.size() : 0;
}

int SlayFieldPanel::GetDefenderCount() {
    SSingleAtkInfo* record = currentRecord();
    return record ? (int)record->def_pos.size() : 0;
}

void SlayFieldPanel::GetAttackerIndexSet(std::set<int>& slots) {
    // Cleared first, so the set holds only the current record's attacker slots.
    slots.clear();
    if (SSingleAtkInfo* record = currentRecord())
        for (const auto& entry : record->atk_status) slots.insert(entry.first);
}

CCPoint SlayFieldPanel::GetPositionByPos(bool left, int slot) {
    // An unavailable slot gives the origin.
    if (!IsHitToPosAvailable(slot)) return CCPoint();
    return GetPositionByIndex(slot, left, false, false);
}

int SlayFieldPanel::GetTargetPosIndex(int i) {
    SSingleAtkInfo* record = currentRecord();
    // An index outside def_pos, or no record, gives slot 0.
    if (!record || i < 0 || i >= (int)record->def_pos.size()) return 0;
    return record->def_pos[i];
}

CCPoint SlayFieldPanel::GetTargetPosition(bool left, int i) {
    SSingleAtkInfo* record = currentRecord();
    // The same bounds as GetTargetPosIndex, but out of range gives the origin.
    if (!record || i < 0 || i >= (int)record->def_pos.size()) return CCPoint();
    return GetPositionByPos(left, record->def_pos[i]);
}

void SlayFieldPanel::getAliveIndexSet(bool left, std::set<int>& slots) {
    slots.clear();
    // Dead units are left out of the set.
    for (const auto& entry : sideUnits(left))
        if (!entry.second->GetIsDead()) slots.insert(entry.first);
}

void SlayFieldPanel::UpdateLegionPosition(CLegion* unit, bool left, int newSlot) {
    std::map<int, CLegion*>& side = sideUnits(left);
    // Finds the unit by value and removes at most one old entry; the assignment below then
    // replaces any unit that held newSlot.
    for (auto it = side.begin(); it != side.end(); ++it) {
        if (it->second != unit) continue;
        side.erase(it);
        break;
    }
    side[newSlot] = unit;
    BattleEvent("moved %s%d to %d", left ? "L" : "R", unit->GetSoldierPos(), newSlot);
}

// --- team bars ------------------------------------------------------------------------------

void SlayFieldPanel::updateTeamBar(bool left) {
    UILoadingBar* bar = left ? m_pLeftBar : m_pRightBar;
    if (!bar) return;
    bar->runToPercent(teamBarPercent(left ? m_fLeftTotal : m_fRightTotal, left ? m_fLeftFull : m_fRightFull),
                      kTeamBarSeconds);
}

void SlayFieldPanel::UpdateHealth(int health, int barChange, bool left, int unitId, int slot) {
    // A change of 0 leaves the team total and bar as they are; the open tip is still updated.
    if (barChange != 0) {
        (left ? m_fLeftTotal : m_fRightTotal) += (float)barChange;
        updateTeamBar(left);
    }
    HeroTip* tip = openTip();
    // Only a tip that matches this side, unit id and slot shows the new health.
    if (tip && tip->match(left, unitId, slot)) tip->updateHealth(health, true);
}

void SlayFieldPanel::UpdatePower(int power, bool left, int unitId, int slot) {
    HeroTip* tip = openTip();
    if (tip && tip->match(left, unitId, slot)) tip->updatePower(power, true);
}

// --- dialogue ---------------------------------------------------------------------------------

void SlayFieldPanel::showDialogue(const STalks& line) {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    // Set first and cleared again when there is no dialogue screen, so the flag is true only while
    // a line is on screen.
    m_bDialogueShown = true;
    if (!m_pDialogue) {
        // Nothing to tap: the line is passed over.
        CCLog("SlayFieldPanel: no dialogue screen in %s; a line is passed over", GetPanelResPath());
        m_bDialogueShown = false;
        // With no screen to tap, the playback goes on without waiting.
        continueNextFrame();
        return;
    }
    m_pDialogue->setVisible(true);
    UIWidget* role = GetChilderByName("role_img");
    if (auto* picture = dynamic_cast<UIImageView*>(role)) picture->setTexture(line.role_url.c_str());
    SetBattlePlainText(GetChilderByName("talk_name_label"), line.role_name);
    UIWidget* arrow = GetChilderByName("down_arrow_img");
    UIWidget* text = GetChilderByName("dialog_label");
    // The previous line's bobbing is stopped first; otherwise RepeatForever actions would stack.
    if (arrow) arrow->stopAllActions();
    // Direction 1 puts the speaker on the left; any other value puts them on the right.
    const bool speakerLeft = line.direction == 1;
    // Mirrored layout: the role stands 224 in from the speaker's side, and the arrow sits 42 in
    // from the other side.
    if (role) role->setPosition(CCPoint(speakerLeft ? 224.f : window.width - 224.f, 174.f));
    if (text) text->setPosition(CCPoint(speakerLeft ? 420.f : 100.f, 110.f));
    if (arrow) {
        arrow->setPosition(CCPoint(speakerLeft ? window.width - 42.f : 42.f, 62.f));
        // The arrow bobs 20 down and back up, 0.4 s a cycle.
        arrow->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(
            CCMoveBy::create(0.2f, CCPoint(0.f, -20.f)), CCMoveBy::create(0.2f, CCPoint(0.f, 20.f)))));
    }
    SetBattlePlainText(text, line.content);
}

// --- buttons and optional effects ---------------------------------------------------------------

void SlayFieldPanel::updateSpeedButton(int mode) {
    // Only modes 0 and 1 change the picture: 1 shows normal_play and 0 shows quick_play.
    if (!m_pSpeedButton || (mode != 0 && mode != 1)) return;
    const std::string picture = std::string(kButtonDir) + (mode == 1 ? "normal_play.png" : "quick_play.png");
    m_pSpeedButton->setTextures(picture.c_str(), "", "");
}

void SlayFieldPanel::updateEffectButton() {
    if (!m_pEffectButton) return;
    // The picture shows what a tap will do: hide_effect while effects are on.
    const std::string picture = std::string(kButtonDir) + (IsFightEffectOn() ? "hide_effect.png" : "show_effect.png");
    m_pEffectButton->setTextures(picture.c_str(), "", "");
}

void SlayFieldPanel::updateEffectVisibility(bool on) {
    // Only direct children of the layer's container tagged kOptionalEffectTag are switched;
    // effects with other tags keep their visibility.
    if (m_pEffectLayer && m_pEffectLayer->getContainerNode()->getChildren())
        for (CCObject* child : m_pEffectLayer->getContainerNode()->getChildren()->items()) {
            CCNode* node = static_cast<CCNode*>(child);
            if (node->getTag() == kOptionalEffectTag) node->setVisible(on);
        }
    for (bool left : {true, false})
        for (auto& entry : sideUnits(left)) entry.second->setAngerVisible(on);
    BattleEvent("effects %s", on ? "on" : "off");
}

// --- screen flash and shake --------------------------------------------------------------------

void SlayFieldPanel::whiteScreen(float delay) {
    if (!m_pWhite) return;
    // Reset to transparent, so the fade-in starts from 0 even if an earlier flash was cut short.
    m_pWhite->setOpacity(0);
    // The layer covers the window: shown only while a flash runs, as even
    // fully transparent it would be filled every frame.
    m_pWhite->setVisible(true);
    // Counts overlapping flashes. With two flashes the first end leaves 1 and the layer stays up;
    // the second end reaches 0 and hides it.
    ++m_nWhiteFlashes;
    CCArray* steps = CCArray::create();
    // The delay step is added only when it is positive.
    if (delay > 0.f) steps->addObject(CCDelayTime::create(delay));
    steps->addObject(CCFadeIn::create(0.06f));
    steps->addObject(CCFadeOut::create(0.06f));
    steps->addObject(CCCallFunc::create(this, callfunc_selector(SlayFieldPanel::onWhiteFlashEnd)));
    m_pWhite->runAction(CCSequence::create(steps));
}

void SlayFieldPanel::onWhiteFlashEnd() {
    // The counter never goes below 0.
    if (m_nWhiteFlashes > 0) --m_nWhiteFlashes;
    if (m_nWhiteFlashes == 0 && m_pWhite) m_pWhite->setVisible(false);
}

void SlayFieldPanel::shakeScreen(float delay) {
    if (!m_pBackground) return;
    CCArray* steps = CCArray::create();
    if (delay > 0.f) steps->addObject(CCDelayTime::create(delay));
    // Up 15, five alternate moves of 30 (-30, +30, -30, +30, -30), then up 15: they add up to 0,
    // so the background ends where it started, after 0.09 s.
    steps->addObject(CCMoveBy::create(0.0075f, CCPoint(0.f, 15.f)));
    for (int i = 0; i < 5; ++i) steps->addObject(CCMoveBy::create(0.015f, CCPoint(0.f, i % 2 == 0 ? -30.f : 30.f)));
    steps->addObject(CCMoveBy::create(0.0075f, CCPoint(0.f, 15.f)));
    m_pBackground->runAction(CCSequence::create(steps));
}
