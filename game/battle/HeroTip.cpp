/*
 * Builds the unit tip panel from its layout and fills it in. createTip loads the layout as a
 * HeroTip, binds its named child widgets in initFields, and writes the unit's fixed details
 * through updateTipFixed and setInfo. It also stores the side, id, full health and slot that later
 * updateHealth and updatePower calls and FieldTip's match use. Every widget pointer may be null,
 * and each setter skips a missing widget.
 */
#include "battle/HeroTip.h"

#include <algorithm>
#include <cstdio>

#include "CCLog.h"
#include "animation/UIEffect.h"
#include "battle/BattleText.h"
#include "core/util/StringUtil.h"
#include "data/GameDataMgr.h"
#include "data/object/GKRoleCardObject.h"
#include "data/player/PlayerCore.h"
#include "data/player/PlayerData.h"
#include "layout/JsonLoader.h"
#include "layout/XNode.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILoadingBar.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const float kBarSeconds = 0.3f;
const int kLightZOrder = 100;

// Null when the child is missing or is not of type T.
template <class T>
T* bound(UIWidget* root, const char* name) {
    return dynamic_cast<T*>(root->getChildByName(name));
}

// An animated bar runs to the new percent over 0.3 s; otherwise it jumps there.
void showBar(UILoadingBar* bar, int percent, bool animate) {
    if (!bar) return;
    if (animate)
        bar->runToPercent(percent, kBarSeconds);
    else
        bar->setPercent(percent);
}

}  // namespace

const char* const HeroTip::kLayout = "panel/battle_tips_panel.json";

// The value is clamped to 0..full and the percent is truncated: 150 of 400 gives 37, anything
// above full gives 100 and full at 0 or below gives 0.
int tipBarPercent(int value, int full) {
    if (full <= 0) return 0;
    const int clamped = std::max(0, std::min(value, full));
    return (int)((float)clamped / (float)full * 100.f);
}

// This tip is deleted when init fails and is not autoreleased here.
HeroTip* HeroTip::create() {
    HeroTip* tip = new HeroTip();
    if (tip->init()) return tip;
    delete tip;
    return nullptr;
}

HeroTip* HeroTip::createTip(bool side, int id, int soldierType, int soldierLevel, int skill, int fullHealth, int level,
                            int reportSlot) {
    // A layout that does not build a HeroTip is removed and gives null, with one log line.
    XNode* node = JsonLoader::sharedLoader()->getXNodeFromPath(kLayout);
    UIWidget* root = node ? static_cast<UIWidget*>(node->genWidgetMeta<HeroTip>()) : nullptr;
    HeroTip* tip = dynamic_cast<HeroTip*>(root);
    if (!tip) {
        CCLog("HeroTip: %s did not build a tip; none is shown", kLayout);
        if (root) root->removeFromParentAndCleanup(true);
        return nullptr;
    }
    // initFields has to run before updateTipFixed, because setInfo writes through the bound
    // pointers. The full health is stored only afterwards, so updateHealth is called after
    // createTip returns.
    tip->initFields();
    tip->updateTipFixed(id, soldierType, soldierLevel, skill, level);
    tip->m_bSide = side;
    tip->m_nId = id;
    tip->m_nFullHealth = fullHealth;
    tip->m_nReportSlot = reportSlot;
    return tip;
}

void HeroTip::initFields() {
    m_pHealthText = bound<UILabel>(this, "shibing_pt_tx");
    m_pPowerText = bound<UILabel>(this, "shiqi_pt_tx");
    m_pHealthBar = bound<UILoadingBar>(this, "shibing_exp_bar");
    m_pPowerBar = bound<UILoadingBar>(this, "shiqi_exp_bar");
    m_pIcon = bound<UIImageView>(this, "role_ico");
    m_pFrame = bound<UIImageView>(this, "role_photo_ico");
    m_pName = bound<UILabel>(this, "role_name_tx");
    m_pSkillName = bound<UILabel>(this, "skill_name_tx");
    m_pLevel = bound<UILabel>(this, "lv_tx");
    // The yellow light is made only when the frame exists; it starts hidden, centred in the frame
    // at z 100.
    if (!m_pFrame) return;
    m_pLight = CUIEffect::create();
    m_pLight->Show("yellow_light", 0.f);
    m_pLight->setScale(0.8f);
    const CCSize frame = m_pFrame->getContentSize();
    m_pLight->setPosition(CCPoint(frame.width * 0.5f, frame.height * 0.5f));
    m_pLight->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pFrame->getContainerNode()->addChild(m_pLight, kLightZOrder);
    m_pLight->setVisible(false);
}

// A hero card wins over a monster with the same id. An id that is neither keeps the layout's texts
// and sets only the soldier type icon.
void HeroTip::updateTipFixed(int id, int soldierType, int soldierLevel, int skill, int level) {
    CC_UNUSED_PARAM(soldierLevel);
    if (CGKRoleCardObject* card = PlayerCore::getRoleCardObjectByID(id)) {
        SskillCfg* record = CGameDataMgr::GetInst()->GetSkillData(soldierType, skill);
        const std::string icon = card->GetRoleIcon(E_RESOURCE_TYPE_ICON);
        const std::string frame = card->GetRoleIcoBgImg();
        setInfo(icon.c_str(), frame.c_str(), card->GetRoleName().c_str(), card->GetRoleNameColor(), "",
                record ? record->name.c_str() : "", level, 0);
    } else if (SmonsterCfg* monster = getMonsterCfgByID(id)) {
        const std::string icon = getMonsterRes(id, 0);
        // A monster takes its table level when it is above 0, otherwise the level passed in. It
        // keeps the frame's current texture and gets a white name.
        setInfo(icon.c_str(), nullptr, monster->name.c_str(), ccc3(255, 255, 255), "",
                getMonsterSkillName(id).c_str(), monster->level > 0 ? monster->level : level, 0);
    }
    if (auto* type = bound<UIImageView>(this, "soldiers_type_ico")) {
        type->setTexture(PlayerCore::getSoldierTypeIcon(soldierType).c_str());
        type->setAnchorPoint(CCPoint(0.5f, 0.5f));
    }
}

void HeroTip::setInfo(const char* icon, const char* frame, const char* name, const ccColor3B& colour,
                      const char* soldierTitle, const char* skillName, int level, int quality) {
    CC_UNUSED_PARAM(soldierTitle);
    CC_UNUSED_PARAM(quality);
    // A null icon or frame name keeps the widget's current texture.
    if (m_pIcon && icon) m_pIcon->setTexture(icon);
    if (m_pFrame) {
        if (frame) m_pFrame->setTexture(frame);
        m_pFrame->setAnchorPoint(CCPoint(0.f, 0.f));
    }
    if (m_pName) {
        SetBattlePlainText(m_pName, name ? name : "");
        m_pName->setColor(colour);
    }
    // A null label fails both casts in SetBattlePlainText, so no text is written.
    SetBattlePlainText(m_pSkillName, skillName ? skillName : "");
    SetBattlePlainText(m_pLevel, std::to_string(level));
}

void HeroTip::updateHealth(int health, bool animate) {
    if (m_pHealthText)
        SetBattlePlainText(m_pHealthText, CStringUtil::numToStr(health) + "/" + CStringUtil::numToStr(m_nFullHealth));
    showBar(m_pHealthBar, tipBarPercent(health, m_nFullHealth), animate);
}

void HeroTip::updatePower(int power, bool animate) {
    char text[32];
    // Power is always shown against kMaxPower, not against a value that belongs to the unit.
    snprintf(text, sizeof text, "%d/%d", power, kMaxPower);
    SetBattlePlainText(m_pPowerText, text);
    showBar(m_pPowerBar, tipBarPercent(power, kMaxPower), animate);
}
