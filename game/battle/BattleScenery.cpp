/*
 * Fills the battle screen's surroundings from a report: the two heads and names, the stage
 * background picked by the battle's origin, and the round label with its stars. Every function
 * finds its widgets by name in the given layout and goes on without any that come back null. The
 * star count and round total come from battleStarsAndTotal and the right head's picture from
 * rightFacingPicture, both in BattleScreen. Nothing is kept between calls.
 */
#include "battle/BattleScenery.h"

#include <cstdio>
#include <cstdlib>

#include "battle/BattleScreen.h"
#include "battle/BattleText.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/battle/BattleModes.h"
#include "data/object/GKRoleCardObject.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/player/PlayerData.h"
#include "layout/LayoutWidgets.h"
#include "widgets/UIImageView.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* const kStarOn = "uires/ui_3rd/common/image/star_1.png";
const char* const kStarOff = "uires/ui_3rd/common/image/star_2.png";
const char* const kRankingBackground = "uires/ui_3rd/common/function/battle_scene/battle_bg_rank.jpg";
const char* const kGuideBackground = "uires/ui_3rd/common/function/battle_scene/battle_bg_2.jpg";

// The head picture of a unit id: the player's hero card's icon, else the
// monster's.
std::string headIcon(int id) {
    // A player's hero card wins over a monster with the same id; only when no card exists is the
    // monster picture used.
    if (CGKRoleCardObject* card = PlayerCore::getRoleCardObjectByID(id)) return card->GetRoleIcon(E_RESOURCE_TYPE_ICON);
    return getMonsterRes(id, 0);
}

void setPicture(UIImageView* image, const std::string& picture) {
    if (image) image->setTexture(picture.c_str());
}

}  // namespace

void showBattleHeads(UIWidget* root, const char* layout, const CBattleReport& report) {
    std::string left;
    // The attacker's head is a number held as text; atoi gives 0 for text that does not start with
    // digits. Without that text the player's own battle icon is used, and with no self object the
    // left head gets an empty picture name.
    if (!report.atk_headpic.empty()) {
        left = headIcon(std::atoi(report.atk_headpic.c_str()));
    } else if (CGKSelfObject* self = PlayerCore::getSelfObject()) {
        left = self->GetBattleRoleIco();
    }
    setPicture(findLayoutWidget<UIImageView>(root, "head_left_img", layout), left);
    // The right head faces the left head. A picture drawn that way is shown
    // as it is; mirroring one would turn whatever is written on it.
    UIImageView* right = findLayoutWidget<UIImageView>(root, "head_right_img", layout);
    // The right head is never mirrored twice: when "<name>_r.<ext>" exists, that file is shown
    // unflipped; otherwise the plain picture is shown with flip x. For example, "hero.png" becomes
    // "hero_r.png" when that file is present.
    const std::string picture = headIcon(report.def_headpic);
    const std::string facing = rightFacingPicture(picture);
    setPicture(right, facing.empty() ? picture : facing);
    if (right) right->setFlipX(facing.empty());
    // The left name is shown as the report has it; the right name goes through GetTextForCfg
    // first.
    SetBattlePlainText(findLayoutWidget<UIWidget>(root, "name_left_tx", layout), report.atk_name);
    SetBattlePlainText(findLayoutWidget<UIWidget>(root, "name_right_tx", layout),
                       GK_TOOLS::GetTextForCfg(report.def_name));
}

void showBattleBackground(UIImageView* background, int origin, bool guide, const CBattleReport& report) {
    CGameDataMgr* data = CGameDataMgr::GetInst();
    const int id = report.battleId;
    std::string picture;
    // The three activity origins share the activity table, ranking uses one fixed picture, and the
    // default origin has a picture only in a guide battle. Any other origin leaves the name empty.
    switch (origin) {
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
        if (guide) picture = kGuideBackground;
        break;
    default:
        break;
    }
    // An empty name or a null widget keeps the current texture; the anchor moves to bottom-left
    // only when a new texture is set.
    if (picture.empty() || !background) return;
    background->setTexture(picture.c_str());
    background->setAnchorPoint(CCPoint(0.f, 0.f));
}

void showBattleRound(UIWidget* roundPanel, const char* layout, int origin, const CBattleReport& report, int round,
                     bool atStart) {
    // The label shows the 1-based round: round index 4 shows 5, and the start shows 0.
    const int shown = atStart ? 0 : round + 1;
    int total = kBattleRoundLimit;
    // A report without a battle id above 0 gets no stars and a total of kBattleRoundLimit.
    if (report.battleId >= 1) {
        int limit1 = 0, limit2 = 0;
        CGameDataMgr* data = CGameDataMgr::GetInst();
        if (origin == kBattleFromActivity || origin == kBattleFromProtect || origin == kBattleFromActivity2) {
            if (SactivityBattlesCfg* row = data->getActivityBattleData(report.battleId))
                limit1 = row->starRounds1, limit2 = row->starRounds2;
        } else if (origin == kBattleFromDungeon) {
            if (SbattlesCfg* row = data->getBattlesData(report.battleId))
                limit1 = row->starRounds1, limit2 = row->starRounds2;
        }
        // A stage without both limits at 1 or more keeps three stars and the total of
        // kBattleRoundLimit. With limits 3 and 6, round 4 has passed one limit, which leaves 2
        // stars and a total of 6, shown as "5/6".
        int stars = 3;
        if (limit1 >= 1 && limit2 >= 1) battleStarsAndTotal(round, limit1, limit2, stars, total);
        for (int i = 1; i <= 3; ++i) {
            char name[32];
            snprintf(name, sizeof name, "star_%d_ico", i);
            UIImageView* star = roundPanel ? findLayoutWidget<UIImageView>(roundPanel, name, layout) : nullptr;
            if (!star) continue;
            star->setVisible(true);
            setPicture(star, i <= stars ? kStarOn : kStarOff);
        }
    }
    char text[32];
    snprintf(text, sizeof text, "%d/%d", shown, total);
    if (roundPanel) SetBattlePlainText(findLayoutWidget<UIWidget>(roundPanel, "round_tx", layout), text);
}
