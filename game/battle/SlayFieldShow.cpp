// What the battle panel shows while the battle plays, besides the heads and
// background (BattleScenery.cpp), the dialogue (BattleDialogue.cpp), the
// skill cut-in (SkillCutIn.cpp) and the unit tip (FieldTip.cpp): the round
// label, the team bars, the button pictures and the optional-effects
// switch, the screen flash and shake.
#include <cstdio>

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "battle/BattleEvents.h"
#include "battle/BattleScenery.h"
#include "data/battle/CoreBattle.h"
#include "battle/Legion.h"
#include "battle/LegionEffects.h"
#include "battle/SlayFieldPanel.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UINodeContainer.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* const kButtonDir = "uires/ui_3rd/common/function/battle_scene/";
const float kTeamBarSeconds = 1.f;

}  // namespace

// --- round label ---------------------------------------------------

void SlayFieldPanel::updateRoundNum(bool atStart) {
    // At the start the label shows round 0 with the stars of the first round.
    showBattleRound(m_pRoundPanel, GetPanelResPath(), m_nOrigin, getReport(),
                    atStart ? 0 : m_pPlayback->getCurrentRound(), atStart);
}

// --- team bars ---------------------------------------------------

void SlayFieldPanel::teamHealthChanged(bool left) {
    UILoadingBar* bar = left ? m_pLeftBar : m_pRightBar;
    if (bar) bar->runToPercent(teamBarPercent(m_field.teamTotal(left), m_field.teamFull(left)), kTeamBarSeconds);
}

// --- buttons and optional effects ---------------------------------------------------------------

void SlayFieldPanel::updateSpeedButton(int mode) {
    if (!m_pSpeedButton || (mode != 0 && mode != 1)) return;
    const std::string picture = std::string(kButtonDir) + (mode == 1 ? "normal_play.png" : "quick_play.png");
    m_pSpeedButton->setTextures(picture.c_str(), "", "");
}

void SlayFieldPanel::updateEffectButton() {
    if (!m_pEffectButton) return;
    const std::string picture = std::string(kButtonDir) + (IsFightEffectOn() ? "hide_effect.png" : "show_effect.png");
    m_pEffectButton->setTextures(picture.c_str(), "", "");
}

void SlayFieldPanel::updateEffectVisibility(bool on) {
    if (m_pEffectLayer && m_pEffectLayer->getContainerNode()->getChildren())
        for (CCObject* child : m_pEffectLayer->getContainerNode()->getChildren()->items()) {
            CCNode* node = static_cast<CCNode*>(child);
            if (node->getTag() == kOptionalEffectTag) node->setVisible(on);
        }
    for (bool left : {true, false})
        for (auto& entry : m_field.units(left)) entry.second->setAngerVisible(on);
    BattleEvent("effects %s", on ? "on" : "off");
}

// --- screen flash and shake --------------------------------------------------------------------

void SlayFieldPanel::whiteScreen(float delay) {
    if (!m_pWhite) return;
    m_pWhite->setOpacity(0);
    // The layer covers the window: shown only while a flash runs, as even
    // fully transparent it would be filled every frame.
    m_pWhite->setVisible(true);
    ++m_nWhiteFlashes;
    CCArray* steps = CCArray::create();
    if (delay > 0.f) steps->addObject(CCDelayTime::create(delay));
    steps->addObject(CCFadeIn::create(0.06f));
    steps->addObject(CCFadeOut::create(0.06f));
    steps->addObject(CCCallFunc::create(this, callfunc_selector(SlayFieldPanel::onWhiteFlashEnd)));
    m_pWhite->runAction(CCSequence::create(steps));
}

void SlayFieldPanel::onWhiteFlashEnd() {
    if (m_nWhiteFlashes > 0) --m_nWhiteFlashes;
    if (m_nWhiteFlashes == 0 && m_pWhite) m_pWhite->setVisible(false);
}

void SlayFieldPanel::shakeScreen(float delay) {
    if (!m_pBackground) return;
    CCArray* steps = CCArray::create();
    if (delay > 0.f) steps->addObject(CCDelayTime::create(delay));
    steps->addObject(CCMoveBy::create(0.0075f, CCPoint(0.f, 15.f)));
    for (int i = 0; i < 5; ++i) steps->addObject(CCMoveBy::create(0.015f, CCPoint(0.f, i % 2 == 0 ? -30.f : 30.f)));
    steps->addObject(CCMoveBy::create(0.0075f, CCPoint(0.f, 15.f)));
    m_pBackground->runAction(CCSequence::create(steps));
}
