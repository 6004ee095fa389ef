/*
 * Fills the player tip's five labels from the player core at each show, then moves the panel root
 * to a fixed point. A label missing from the layout is skipped, and the root is moved only when it
 * exists.
 */
#include "city/PlayerTips.h"

#include <string>

#include "core/util/StringUtil.h"
#include "data/GameDataMgr.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "layout/LayoutWidgets.h"
#include "widgets/UILabel.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

const CCPoint kRootPosition(150.f, 300.f);

}  // namespace

const char* const CPlayerTips::kPanelName = "CPlayerTips";
const char* const CPlayerTips::kLayout = "panel/player_info_tips_panel.json";

void CPlayerTips::OnShow() {
    int level = PlayerCore::getPlayerLevel();
    PlayerCore::JudegeIsReachMaxLevel(level, 0);
    CGKSelfObject* self = PlayerCore::getSelfObject();
    int exp = PlayerCore::getPlayerExp();
    // Without a self object N reads 0, so the needed-experience label shows 0 - E.
    int next = self ? self->GetPlayerLevelUpExp() : 0;
    // At the top level E and N are set equal, so the needed-experience label reads 0.
    if (self && self->IsReachMaxLevelAndFullExp()) {
        level = self->GetMaxLevel();
        exp = next = self->GetMaxLevelUpExp();
    }
    // The names come from the server: shown as text.
    const struct {
        const char* label;
        std::string text;
    } fields[] = {
        {"server_name_tx", CStringUtil::escapeMarkup(PlayerCore::getServerName())},
        {"player_name_tx", CStringUtil::escapeMarkup(PlayerCore::getPlayerName())},
        {"lv_num_tx", std::to_string(level) + getGlobalStrValue("level")},
        {"exp_num_tx", std::to_string(exp) + "/" + std::to_string(next)},
        {"exp_num_1_tx", std::to_string(next - exp)},
    };
    // Each label is looked up again at every show; a missing one leaves the other labels filled.
    for (const auto& field : fields)
        if (auto* label = findLayoutWidget<UILabel>(m_pRoot, field.label, kLayout)) label->setText(field.text.c_str());
    // The root goes to (150, 300) in its parent's space.
    if (m_pRoot) m_pRoot->setPosition(kRootPosition);
}
