/*
 * Builds the fight force tip. Init finds the box and the total label, places and sizes the box,
 * and writes the player's total. InitRoleFightForce then grows the box and adds one row per
 * assigned hero. onPanelDestroyed forgets both widget pointers, so a later InitRoleFightForce
 * finds no box and returns at once.
 */
#include "city/FightForce.h"

#include <string>

#include "CCDirector.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleObject.h"
#include "data/player/PlayerCore.h"
#include "layout/JsonLoader.h"
#include "layout/LayoutWidgets.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"

USING_NS_CC;
using namespace cocos2d::extension;

const char* const CFightForce::kPanelName = "CFightForcePanel";
const char* const CFightForce::kLayout = "panel/zhan_tips_panel.json";
const char* const CFightForce::kRowLayout = "panel/zhan_tips_name_panel.json";

void CFightForce::Init() {
    m_pBox = findLayoutWidget<UIImageView>(m_pRoot, "zhan_tips_img", kLayout);
    m_pTotal = findLayoutWidget<UILabel>(m_pBox, "player_num_tx", kLayout);
    if (m_pBox) {
        const CCSize window = CCDirector::sharedDirector()->getWinSize();
        m_pBox->setScale9Enable(true);
        // The y is seven eighths of the window height; for example, a window 640 high puts the box
        // at (150, 560).
        m_pBox->setPosition(CCPoint(150.f, window.height * 7 / 8));
        m_pBox->setScale9Size(CCSize(m_pBox->getContentSize().width, kBoxHeight));
    }
    if (m_pTotal) m_pTotal->setText(std::to_string(PlayerCore::getPlayerFightForce()).c_str());
    InitRoleFightForce();
}

void CFightForce::InitRoleFightForce() {
    if (!m_pBox) return;
    const std::vector<CGKRoleObject*>& heroes = *CGKObjectManager::GetInst()->GetNewRoleObjectMapwithSort();
    int assigned = 0;
    for (CGKRoleObject* hero : heroes) assigned += hero->IsAssigned();
    const CCSize size = m_pBox->getContentSize();
    // Adds kRowHeight per assigned hero to the box's current content height, which is why the
    // heroes are counted first; for example, 3 assigned heroes add 120 points.
    m_pBox->setScale9Size(CCSize(size.width, size.height + kRowHeight * assigned));
    const float totalY = m_pTotal ? m_pTotal->getPosition().y : 0.f;
    for (size_t i = 0; i < heroes.size(); ++i) {
        CGKRoleObject* hero = heroes[i];
        if (!hero->IsAssigned()) continue;
        UIWidget* row = createWidgetByName(kRowLayout);
        // A row layout that fails to load ends the loop, leaving the rows already added in place.
        if (!row) return;
        row->setCascadeColorEnabled(false);
        const ccColor3B colour = hero->GetRoleNameColor();
        if (auto* name = findLayoutWidget<UILabel>(row, "role_name_tx", kRowLayout)) {
            name->setText(hero->GetRoleName().c_str());
            name->setColor(colour);
        }
        if (auto* force = findLayoutWidget<UILabel>(row, "role_num_tx", kRowLayout)) {
            force->setText(std::to_string(hero->GetFightForce()).c_str());
            force->setColor(colour);
        }
        // Uses the index in the full hero list, not among assigned heroes, so with heroes 0 and 2
        // assigned the rows sit at total y - 80 and total y - 160.
        row->setPosition(CCPoint(0.f, totalY - kFirstRowBelowTotal - kRowHeight * static_cast<float>(i)));
        row->setWidgetTag(static_cast<int>(i));
        m_pBox->addChild(row);
    }
}

void CFightForce::onPanelDestroyed(CCObject* sender) {
    IBasePanel::onPanelDestroyed(sender);
    m_pBox = nullptr;
    m_pTotal = nullptr;
}
