// What the battle panel shows around the units besides bars and dialogue
// (SlayFieldField.cpp): the heads and names of both sides, the background
// chosen by the battle's origin, the round label with its stars, the skill
// cut-in before a left unit's special skill, and the unit tip while a grid
// square is pressed.
//
// The cut-in, as the playback sees it:
// | step                          | when            | what happens                          |
// |-------------------------------|-----------------|---------------------------------------|
// | playScreenEffect answers true | before a record | the record waits (not played yet)     |
// | onEffectFinishCb              | 1.1 s later     | the band hides, pictures reset        |
// | hideScreenEffect              | 0.1 s after     | the record plays (PlayTurn)           |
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
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const int kRoundLimit = 15;
const char* const kStarOn = "uires/ui_3rd/common/image/star_1.png";
const char* const kStarOff = "uires/ui_3rd/common/image/star_2.png";
const char* const kRankingBackground = "uires/ui_3rd/common/function/battle_scene/battle_bg_rank.jpg";
const char* const kGuideBackground = "uires/ui_3rd/common/function/battle_scene/battle_bg_2.jpg";
const char* const kIconDir = "uires/ui_3rd/icon/";
const int kFlashFrames = 14;
const int kLeftSquareTag = 2000, kRightSquareTag = 2100;
const int kTipZOrder = 2000;
const int kTipTag = 31000;

// The head picture of a unit id: the player's hero card's icon, else the
// monster's.
std::string headIcon(int id) {
    if (CGKRoleCardObject* card = PlayerCore::getRoleCardObjectByID(id)) return card->GetRoleIcon(E_RESOURCE_TYPE_ICON);
    return getMonsterRes(id, 0);
}

// The picture of a head made for the right side ("<name>_r.png" beside
// "<name>.png"), or "" when the content has none.
std::string rightFacingPicture(const std::string& picture) {
    const size_t dot = picture.rfind('.');
    if (picture.empty() || dot == std::string::npos || picture.find('/', dot) != std::string::npos) return "";
    const std::string facing = picture.substr(0, dot) + "_r" + picture.substr(dot);
    return CCFileUtils::sharedFileUtils()->isFileExist(facing) ? facing : "";
}

void setPicture(UIWidget* widget, const std::string& picture) {
    if (auto* image = dynamic_cast<UIImageView*>(widget)) image->setTexture(picture.c_str());
}

CCFiniteTimeAction* both(CCFiniteTimeAction* a, CCFiniteTimeAction* b) { return CCSpawn::createWithTwoActions(a, b); }

}  // namespace

CCPoint battleTipPosition(const CCPoint& square, float squareWidth, float anchorX, const CCSize& tip) {
    const float edge = square.x + squareWidth * anchorX;
    float left = edge - tip.width;
    for (int i = 0; i < 5 && left < 5.f; ++i) left += 10.f;
    if (left < 5.f) left = edge;
    return CCPoint(left, square.y + tip.height * 0.5f);
}

void battleStarsAndTotal(int round, int limit1, int limit2, int& stars, int& total) {
    const int passed = (round >= limit1) + (round >= limit2) + (round >= kRoundLimit);
    stars = 3 - passed;
    total = passed == 0 ? limit1 : passed == 1 ? limit2 : kRoundLimit;
}

// --- heads, names and background ------------------------------------------------------

void SlayFieldPanel::updateHeads() {
    std::string left;
    if (!m_report.atk_headpic.empty()) {
        left = headIcon(std::atoi(m_report.atk_headpic.c_str()));
    } else if (CGKSelfObject* self = PlayerCore::getSelfObject()) {
        left = self->GetBattleRoleIco();
    }
    setPicture(GetChilderByName("head_left_img"), left);
    // The right head faces the left head. A picture drawn that way is shown
    // as it is; mirroring one would turn whatever is written on it.
    UIWidget* right = GetChilderByName("head_right_img");
    const std::string picture = headIcon(m_report.def_headpic);
    const std::string facing = rightFacingPicture(picture);
    setPicture(right, facing.empty() ? picture : facing);
    if (right) right->setFlipX(facing.empty());
    SetBattlePlainText(GetChilderByName("name_left_tx"), m_report.atk_name);
    SetBattlePlainText(GetChilderByName("name_right_tx"), GK_TOOLS::GetTextForCfg(m_report.def_name));
}

void SlayFieldPanel::updateBackground() {
    CGameDataMgr* data = CGameDataMgr::GetInst();
    const int id = m_report.battleId;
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
    const int shown = atStart ? 0 : m_nCurRound + 1;
    int total = kRoundLimit;
    if (m_report.battleId >= 1) {
        int limit1 = 0, limit2 = 0;
        CGameDataMgr* data = CGameDataMgr::GetInst();
        if (m_nOrigin == kBattleFromActivity || m_nOrigin == kBattleFromProtect || m_nOrigin == kBattleFromActivity2) {
            if (SactivityBattlesCfg* row = data->getActivityBattleData(m_report.battleId))
                limit1 = row->starRounds1, limit2 = row->starRounds2;
        } else if (m_nOrigin == kBattleFromDungeon) {
            if (SbattlesCfg* row = data->getBattlesData(m_report.battleId))
                limit1 = row->starRounds1, limit2 = row->starRounds2;
        }
        int stars = 3;
        if (limit1 >= 1 && limit2 >= 1) battleStarsAndTotal(m_nCurRound, limit1, limit2, stars, total);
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

bool SlayFieldPanel::playScreenEffect(SSingleAtkInfo& record) {
    if (!IsFightEffectOn() || !record.atk || !m_pBlack) return false;
    auto at = m_leftUnits.find(record.atk_pos);
    if (at == m_leftUnits.end() || !at->second->isVisible()) return false;
    CLegion* unit = at->second;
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

    if (UIWidget* plate = GetChilderByName("skill_name_bg_img"))
        plate->runAction(CCSequence::create(both(CCScaleTo::create(0.15f, 1.f), CCFadeIn::create(0.15f)),
                                            CCDelayTime::create(0.6f),
                                            both(CCScaleTo::create(0.25f, 3.f), CCFadeOut::create(0.25f)), nullptr));
    SetBattlePlainText(GetChilderByName("skill_name_label"), name);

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
    if (UIWidget* plate = GetChilderByName("skill_name_bg_img")) {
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
    SSingleAtkInfo* record = currentRecord();
    if (record && PlayTurn(*record)) ++m_nNextRecord;
}

void SlayFieldPanel::cancelScreenEffect() {
    if (!m_bCutInPending) return;
    m_bCutInPending = false;
    if (m_pBlack) m_pBlack->stopAllActions();
    onEffectFinishCb();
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

int SlayFieldPanel::locateLegionByGirdIndex(int position, bool right) {
    const std::map<int, CLegion*>& units = sideUnits(!right);
    auto at = units.find(position);
    return at == units.end() ? position : at->second->getSlotIndex();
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
    const int slot = locateLegionByGirdIndex(position, right);
    const std::map<int, SBattleTeam>& team = right ? m_report.def_team : m_report.atk_team;
    auto record = team.find(slot);
    auto at = sideUnits(!right).find(position);
    if (record == team.end() || at == sideUnits(!right).end()) return;
    CLegion* unit = at->second;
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
