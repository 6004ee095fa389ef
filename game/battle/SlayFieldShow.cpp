// What the battle panel shows while the battle plays: the heads and names
// of both sides, the background chosen by the battle's origin, the round
// label with its stars, the dialogue screen, the team bars, the button
// pictures and the optional-effects switch, the screen flash and shake, the
// skill cut-in before a left unit's special skill, and the unit tip while a
// grid square is pressed.
//
// The cut-in, as the playback sees it:
// | step                     | when            | what happens                          |
// |--------------------------|-----------------|---------------------------------------|
// | startCutIn answers true  | before a record | the record waits (not played yet)     |
// | onEffectFinishCb         | 1.1 s later     | the band hides, pictures reset        |
// | hideScreenEffect         | 0.1 s after     | the record plays (cutInEnded)         |
// A replay (PlayAgain) or a skip (EndPlay) in between drops the waiting
// record: the band's actions stop and nothing is played.
#include <cstdio>
#include <cstdlib>

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCAnimate.h"
#include "CCAnimation.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCSprite.h"
#include "CCSpriteFrame.h"
#include "CCTextureCache.h"
#include "battle/BattleEvents.h"
#include "battle/BattleScreen.h"
#include "battle/BattleText.h"
#include "battle/HeroTip.h"
#include "battle/Legion.h"
#include "battle/SlayFieldPanel.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/battle/CoreBattle.h"
#include "data/object/GKRoleCardObject.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/player/PlayerData.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UINodeContainer.h"
#include "widgets/UITextArea.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* const kStarOn = "uires/ui_3rd/common/image/star_1.png";
const char* const kStarOff = "uires/ui_3rd/common/image/star_2.png";
const char* const kRankingBackground = "uires/ui_3rd/common/function/battle_scene/battle_bg_rank.jpg";
const char* const kGuideBackground = "uires/ui_3rd/common/function/battle_scene/battle_bg_2.jpg";
const char* const kIconDir = "uires/ui_3rd/icon/";
const char* const kButtonDir = "uires/ui_3rd/common/function/battle_scene/";
const int kFlashFrames = 14;
const int kLeftSquareTag = 2000, kRightSquareTag = 2100;
const int kTipZOrder = 2000;
const int kTipTag = 31000;
const float kTeamBarSeconds = 1.f;

// The head picture of a unit id: the player's hero card's icon, else the
// monster's.
std::string headIcon(int id) {
    if (CGKRoleCardObject* card = PlayerCore::getRoleCardObjectByID(id)) return card->GetRoleIcon(E_RESOURCE_TYPE_ICON);
    return getMonsterRes(id, 0);
}

void setPicture(UIWidget* widget, const std::string& picture) {
    if (auto* image = dynamic_cast<UIImageView*>(widget)) image->setTexture(picture.c_str());
}

CCFiniteTimeAction* both(CCFiniteTimeAction* a, CCFiniteTimeAction* b) { return CCSpawn::createWithTwoActions(a, b); }

}  // namespace

// --- heads, names and background ------------------------------------------------------

void SlayFieldPanel::updateHeads() {
    std::string left;
    if (!getReport().atk_headpic.empty()) {
        left = headIcon(std::atoi(getReport().atk_headpic.c_str()));
    } else if (CGKSelfObject* self = PlayerCore::getSelfObject()) {
        left = self->GetBattleRoleIco();
    }
    setPicture(widget<UIWidget>("head_left_img"), left);
    // The right head faces the left head. A picture drawn that way is shown
    // as it is; mirroring one would turn whatever is written on it.
    UIWidget* right = widget<UIWidget>("head_right_img");
    const std::string picture = headIcon(getReport().def_headpic);
    const std::string facing = rightFacingPicture(picture);
    setPicture(right, facing.empty() ? picture : facing);
    if (right) right->setFlipX(facing.empty());
    SetBattlePlainText(widget<UIWidget>("name_left_tx"), getReport().atk_name);
    SetBattlePlainText(widget<UIWidget>("name_right_tx"), GK_TOOLS::GetTextForCfg(getReport().def_name));
}

void SlayFieldPanel::updateBackground() {
    CGameDataMgr* data = CGameDataMgr::GetInst();
    const int id = getReport().battleId;
    std::string picture;
    switch (m_nOrigin) {
    case kBattleFromDungeon:
        if (SbattlesCfg* row = data->getBattlesData(id)) picture = row->background;
        break;
    case kBattleFromRanking:
        picture = kRankingBackground;
        break;
    case kBattleFromActivity:
    case kBattleFromProtect:
    case kBattleFromActivity2:
        if (SactivityBattlesCfg* row = data->getActivityBattleData(id)) picture = row->background;
        break;
    case kBattleFromTower:
        if (StowerCfg* row = data->getTowerData(id)) picture = row->background;
        break;
    case kBattleFromDefault:
        if (m_bGuide) picture = kGuideBackground;
        break;
    default:
        break;
    }
    if (picture.empty() || !m_pBackground) return;
    m_pBackground->setTexture(picture.c_str());
    m_pBackground->setAnchorPoint(CCPoint(0.f, 0.f));
}

// --- round label and stars ----------------------------------------------------------------

void SlayFieldPanel::updateRoundNum(bool atStart) {
    const int shown = atStart ? 0 : m_pPlayback->getCurrentRound() + 1;
    int total = kBattleRoundLimit;
    if (getReport().battleId >= 1) {
        int limit1 = 0, limit2 = 0;
        CGameDataMgr* data = CGameDataMgr::GetInst();
        if (m_nOrigin == kBattleFromActivity || m_nOrigin == kBattleFromProtect || m_nOrigin == kBattleFromActivity2) {
            if (SactivityBattlesCfg* row = data->getActivityBattleData(getReport().battleId))
                limit1 = row->starRounds1, limit2 = row->starRounds2;
        } else if (m_nOrigin == kBattleFromDungeon) {
            if (SbattlesCfg* row = data->getBattlesData(getReport().battleId))
                limit1 = row->starRounds1, limit2 = row->starRounds2;
        }
        int stars = 3;
        if (limit1 >= 1 && limit2 >= 1) battleStarsAndTotal(m_pPlayback->getCurrentRound(), limit1, limit2, stars, total);
        for (int i = 1; i <= 3; ++i) {
            char name[32];
            snprintf(name, sizeof name, "star_%d_ico", i);
            UIWidget* star = m_pRoundPanel ? m_pRoundPanel->getChildByName(name) : nullptr;
            if (!star) continue;
            star->setVisible(true);
            setPicture(star, i <= stars ? kStarOn : kStarOff);
        }
    }
    char text[32];
    snprintf(text, sizeof text, "%d/%d", shown, total);
    if (m_pRoundPanel) SetBattlePlainText(m_pRoundPanel->getChildByName("round_tx"), text);
}

// --- dialogue ---------------------------------------------------------------------------------

bool SlayFieldPanel::showDialogue(const STalks& line) {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    m_bDialogueShown = true;
    if (!m_pDialogue) {
        // Nothing to tap: the line is passed over.
        CCLog("SlayFieldPanel: no dialogue screen in %s; a line is passed over", GetPanelResPath());
        m_bDialogueShown = false;
        return false;
    }
    m_pDialogue->setVisible(true);
    UIWidget* role = widget<UIWidget>("role_img");
    if (auto* picture = dynamic_cast<UIImageView*>(role)) picture->setTexture(line.role_url.c_str());
    SetBattlePlainText(widget<UIWidget>("talk_name_label"), line.role_name);
    UIWidget* arrow = widget<UIWidget>("down_arrow_img");
    UIWidget* text = widget<UIWidget>("dialog_label");
    if (arrow) arrow->stopAllActions();
    const bool speakerLeft = line.direction == 1;
    if (role) role->setPosition(CCPoint(speakerLeft ? 224.f : window.width - 224.f, 174.f));
    if (text) text->setPosition(CCPoint(speakerLeft ? 420.f : 100.f, 110.f));
    if (arrow) {
        arrow->setPosition(CCPoint(speakerLeft ? window.width - 42.f : 42.f, 62.f));
        arrow->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(
            CCMoveBy::create(0.2f, CCPoint(0.f, -20.f)), CCMoveBy::create(0.2f, CCPoint(0.f, 20.f)))));
    }
    SetBattlePlainText(text, line.content);
    return true;
}

// --- the skill cut-in ------------------------------------------------------------------------

void SlayFieldPanel::buildFlashAnimation() {
    CCArray* frames = CCArray::create();
    for (int i = 0; i < kFlashFrames; ++i) {
        char file[40];
        snprintf(file, sizeof file, "animation/effect/%d.png", i);
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
        if (!texture) {
            CCLog("SlayFieldPanel: flash frame %s is missing; the cut-in flashes without it", file);
            continue;
        }
        const CCSize size = texture->getContentSize();
        frames->addObject(CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, size.width, size.height)));
    }
    m_pFlashAnimation = CCAnimation::createWithSpriteFrames(frames, 1.f / kFlashFrames);
    m_pFlashAnimation->retain();
}

bool SlayFieldPanel::startCutIn(const SSingleAtkInfo& record) {
    if (!IsFightEffectOn() || !record.atk || !m_pBlack) return false;
    CLegion* unit = m_field.unitAt(true, record.atk_pos);
    if (!unit || !unit->isVisible()) return false;
    CGameDataMgr* data = CGameDataMgr::GetInst();
    SskillCfg* skill = data->GetSkillData(unit->GetSoldierType(), record.skill);
    if (!skill || skill->screenEffect == 0) return false;
    SroleCfg* role = data->GetRoleData(unit->GetRoleId());
    if (!role) return false;
    BattleEvent("cut-in L%d %s", record.atk_pos, skill->name.c_str());
    showScreenEffect(std::string(kIconDir) + role->image, skill->name, true);
    return true;
}

void SlayFieldPanel::showScreenEffect(const std::string& image, const std::string& name, bool left) {
    if (!m_pBlack) return;
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    m_bCutInPending = true;
    m_pBlack->setVisible(true);
    CCSprite* flash = CCSprite::create();
    flash->setAnchorPoint(CCPoint(0.f, 0.f));
    flash->setPosition(left ? CCPoint(0.f, 0.f) : CCPoint(window.width, 0.f));
    if (!left) flash->setScaleX(-1.f);
    m_pBlack->getContainerNode()->addChild(flash);
    // Each cut-in plays its own animate of the one shared animation.
    CCFiniteTimeAction* play = m_pFlashAnimation ? static_cast<CCFiniteTimeAction*>(CCAnimate::create(m_pFlashAnimation))
                                                 : CCDelayTime::create(1.f);
    flash->runAction(CCSequence::createWithTwoActions(play, CCRemoveSelf::create(true)));

    if (UIWidget* plate = widget<UIWidget>("skill_name_bg_img"))
        plate->runAction(CCSequence::create(both(CCScaleTo::create(0.15f, 1.f), CCFadeIn::create(0.15f)),
                                            CCDelayTime::create(0.6f),
                                            both(CCScaleTo::create(0.25f, 3.f), CCFadeOut::create(0.25f)), nullptr));
    SetBattlePlainText(widget<UIWidget>("skill_name_label"), name);

    const struct {
        const char* name;
        float startX, move, fade;
    } roles[] = {{"role_1_img", 240.f, 0.15f, 0.15f}, {"role_2_img", 280.f, 0.2f, 0.2f},
                 {"role_3_img", 320.f, 0.25f, 0.3f}};
    for (const auto& r : roles) {
        UIWidget* picture = GetChilderByName(r.name);
        if (!picture) continue;
        setPicture(picture, image);
        if (!left) picture->setPosition(CCPoint(window.width + r.startX, 0.f));
        picture->runAction(CCSequence::create(
            both(CCMoveTo::create(r.move, CCPoint(window.width * 0.5f, 0.f)), CCFadeIn::create(r.fade)),
            CCDelayTime::create(0.6f), both(CCScaleTo::create(0.25f, 5.f), CCFadeOut::create(0.25f)), nullptr));
    }
    m_pBlack->runAction(CCSequence::create(
        CCDelayTime::create(1.1f), CCCallFunc::create(this, callfunc_selector(SlayFieldPanel::onEffectFinishCb)),
        CCDelayTime::create(0.1f), CCCallFunc::create(this, callfunc_selector(SlayFieldPanel::hideScreenEffect)),
        nullptr));
}

void SlayFieldPanel::onEffectFinishCb() {
    if (m_pBlack) m_pBlack->setVisible(false);
    if (UIWidget* plate = widget<UIWidget>("skill_name_bg_img")) {
        plate->stopAllActions();
        plate->setScale(4.f);
        plate->setOpacity(0);
    }
    const struct {
        const char* name;
        float x;
        int opacity;
    } roles[] = {{"role_1_img", -240.f, 200}, {"role_2_img", -280.f, 100}, {"role_3_img", -320.f, 0}};
    for (const auto& r : roles) {
        UIWidget* picture = GetChilderByName(r.name);
        if (!picture) continue;
        picture->stopAllActions();
        picture->setPosition(CCPoint(r.x, 0.f));
        picture->setOpacity(r.opacity);
        picture->setScale(1.f);
    }
}

void SlayFieldPanel::hideScreenEffect() {
    if (!m_bCutInPending) return;
    m_bCutInPending = false;
    m_pPlayback->cutInEnded();
}

void SlayFieldPanel::cancelScreenEffect() {
    if (!m_bCutInPending) return;
    m_bCutInPending = false;
    if (m_pBlack) m_pBlack->stopAllActions();
    onEffectFinishCb();
}

// --- team bars and the unit tip's numbers ---------------------------------------------------

void SlayFieldPanel::teamHealthChanged(bool left) {
    UILoadingBar* bar = left ? m_pLeftBar : m_pRightBar;
    if (bar) bar->runToPercent(teamBarPercent(m_field.teamTotal(left), m_field.teamFull(left)), kTeamBarSeconds);
}

void SlayFieldPanel::unitHealthChanged(int health, bool left, int unitId, int slot) {
    HeroTip* tip = openTip();
    if (tip && tip->match(left, unitId, slot)) tip->updateHealth(health, true);
}

void SlayFieldPanel::unitPowerChanged(int power, bool left, int unitId, int slot) {
    HeroTip* tip = openTip();
    if (tip && tip->match(left, unitId, slot)) tip->updatePower(power, true);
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

void SlayFieldPanel::flashScreen(float delay) {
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
// --- the unit tip -----------------------------------------------------------------------------

void SlayFieldPanel::setupGridClickEvent() {
    if (!m_pGrid) return;
    for (int i = 0; i < 9; ++i) {
        for (bool left : {true, false}) {
            char name[32];
            snprintf(name, sizeof name, "squares_%s_%d_ico", left ? "left" : "right", i);
            UIWidget* square = m_pGrid->getChildByName(name);
            if (!square) continue;
            square->setActionTag((left ? kLeftSquareTag : kRightSquareTag) + i);
            square->setTouchEnable(true);
            square->addPushDownEvent(this, coco_pushselector(SlayFieldPanel::onPushGrid));
            square->addReleaseEvent(this, coco_releaseselector(SlayFieldPanel::onReleaseGrid));
            square->addCancelEvent(this, coco_cancelselector(SlayFieldPanel::onReleaseGrid));
        }
    }
}

HeroTip* SlayFieldPanel::openTip() {
    return m_pRoot ? dynamic_cast<HeroTip*>(m_pRoot->getChildByTag(kTipTag)) : nullptr;
}

void SlayFieldPanel::onPushGrid(CCObject* sender) {
    if (m_bGuide || !m_pRoot) return;
    if (UIWidget* old = m_pRoot->getChildByTag(kTipTag)) old->removeFromParentAndCleanup(true);
    auto* square = dynamic_cast<UIWidget*>(sender);
    if (!square) return;
    const int tag = square->getActionTag();
    const int position = tag % 10;
    const bool right = (tag - kLeftSquareTag) / 100 == 1;
    CLegion* unit = m_field.unitAt(!right, position);
    // The report slot of the unit standing at the grid position.
    const int slot = unit ? unit->getSlotIndex() : position;
    const std::map<int, SBattleTeam>& team = right ? getReport().def_team : getReport().atk_team;
    auto record = team.find(slot);
    if (record == team.end() || !unit) return;
    const SBattleTeam& u = record->second;
    if (u.id < 0 || unit->GetIsDead() || !unit->isVisible() || unit->getOpacity() == 0) return;
    HeroTip* tip = HeroTip::createTip(unit->isHome(), u.id, PlayerCore::getSoldierTypeByID(u.id), u.soldier_level,
                                      u.skill, u.health, u.level, unit->GetSoldierPos());
    if (!tip) return;
    tip->setWidgetZOrder(kTipZOrder);
    tip->setWidgetTag(kTipTag);
    m_pRoot->addChild(tip);
    tip->updateHealth(unit->GetCurrentHealthPoint(), false);
    tip->updatePower(unit->GetCurrentPowerPoint(), false);
    tip->setPosition(battleTipPosition(square->getPosition(), square->getContentSize().width,
                                       square->getAnchorPoint().x, tip->getContentSize()));
    BattleEvent("tip %s%d", right ? "R" : "L", slot);
}

void SlayFieldPanel::onReleaseGrid(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    if (!m_pRoot) return;
    if (UIWidget* tip = m_pRoot->getChildByTag(kTipTag)) tip->removeFromParentAndCleanup(true);
}
