// A unit's soldier figures (creation, placement, draw order, facing) and
// its name plate.
#include <algorithm>
#include <cstdlib>

#include "CCActionInterval.h"
#include "CCSprite.h"
#include "CCTextureCache.h"
#include "battle/Legion.h"
#include "core/script/ScriptCall.h"
#include "core/util/StringUtil.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/object/GKRoleCardObject.h"
#include "data/player/PlayerCore.h"
#include "richtext/CCHTMLLabel.h"
#include "widgets/UIImageView.h"
#include "widgets/UITextArea.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* const kShadow = "animation/ours/shadow.png";
const int kShadowZOrder = -10;
const float kShadowDx = -5.f, kShadowDy = -15.f;
const int kFirstFigureZOrder = 10;
const char* const kNamePlate = "uires/ui_3rd/common/function/battle_scene/name_bg.png";
// Ids above this are monsters; the others the player's hero cards.
const int kLastHeroCardId = 9999;
const float kPlateFadeSeconds = 0.6f;
// The name is a narrow column (one or two characters a line) in the
// plate's inside, which keeps this margin from the plate's edges.
const int kNameFontSize = 20;
const float kNameColumnWidth = 22.f;
const float kPlateMarginX = 4.f, kPlateMarginY = 6.f;
// A long name shrinks down to this scale before the plate grows for it.
const float kSmallestNameScale = 0.6f;
const float kNameScaleStep = 0.05f;
// The plate's rounded corners stay as drawn when it grows.
const float kPlateCorner = 12.f;

// The script's "x|y" offset of a god unit's one figure, or the default.
CCPoint godOffset(bool flipped, int roleId) {
    const std::string answer = executeStringFunc("getGodOffset", "bi", (int)flipped, roleId);
    const std::vector<std::string> parts = CStringUtil::split(answer, "|");
    if (parts.size() == 2) return CCPoint((float)atoi(parts[0].c_str()), (float)atoi(parts[1].c_str()));
    return flipped ? CCPoint(90.f, 100.f) : CCPoint(60.f, 100.f);
}

UIImageView* namePlate(CLegion* unit) {
    UIImageView* background = unit ? unit->GetLegionBG() : nullptr;
    if (!background) return nullptr;
    return dynamic_cast<UIImageView*>(background->getChildByTag(kLegionNameTag));
}

void fadePlate(CLegion* unit, bool in) {
    UIImageView* plate = namePlate(unit);
    if (!plate) return;
    plate->stopAllActions();
    plate->runAction(in ? (CCAction*)CCFadeIn::create(kPlateFadeSeconds) : (CCAction*)CCFadeOut::create(kPlateFadeSeconds));
}

CCSize plateArtSize() {
    CCTexture2D* art = CCTextureCache::sharedTextureCache()->addImage(kNamePlate);
    return art ? art->getContentSize() : CCSize(34.f, 140.f);
}

// The name's size on the plate at a scale: the column keeps its width on
// the screen, so a smaller name fits more characters a line.
CCSize nameSizeAt(UITextArea* text, float scale, float roomHeight) {
    text->setScale(scale);
    text->setTextAreaSize(CCSize(kNameColumnWidth / scale, roomHeight / scale));
    const CCSize size = text->getRichLabel()->getContentSize();
    return CCSize(size.width * scale, size.height * scale);
}

// Fits the name inside its plate. The text shrinks as a whole (one font
// size for every plate, so all names draw from one glyph texture) down to
// kSmallestNameScale; a name still too long makes the plate taller.
void fitNameToPlate(UIImageView* plate, UITextArea* text) {
    const CCSize art = plateArtSize();
    const CCSize room(art.width - 2 * kPlateMarginX, art.height - 2 * kPlateMarginY);
    float scale = 1.f;
    CCSize size = nameSizeAt(text, scale, room.height);
    auto fits = [&room](const CCSize& s) { return s.width <= room.width && s.height <= room.height; };
    while (!fits(size) && scale - kNameScaleStep >= kSmallestNameScale - 1e-3f) {
        scale -= kNameScaleStep;
        size = nameSizeAt(text, scale, room.height);
    }
    if (size.height <= room.height) {
        plate->setScale9Enable(false);
        return;
    }
    plate->setScale9Enable(true);
    plate->setCapInsets(
        CCRect(kPlateCorner, kPlateCorner, art.width - 2 * kPlateCorner, art.height - 2 * kPlateCorner));
    plate->setScale9Size(CCSize(art.width, size.height + 2 * kPlateMarginY));
    nameSizeAt(text, scale, size.height);
}

}  // namespace

CCPoint CLegion::CalcPos(int godType, int roleId, int soldierType, int index, bool flipped) {
    CC_UNUSED_PARAM(soldierType);
    if (godType != 0) return godOffset(flipped, roleId);
    static const int kFlippedRow[3] = {1, 0, 2};
    const int q = index / 3, col = index % 3;
    const int row = flipped ? (q >= 0 && q <= 2 ? kFlippedRow[q] : q) : q;
    const float x = 50.f + 50.f * row + col * (flipped ? -5.f : 5.f) - 8.f;
    const bool raised = (row == 0 && flipped) || (row == 1 && !flipped);
    const float y = 25.f * col + (raised ? 85.f : 70.f) - 15.f;
    return CCPoint(x, y);
}

void CLegion::InitSoldiers(int rank, bool flipped) {
    m_nRank = rank;
    populateSoldiers(GetMaxNuByType(m_nGodType, m_nSoldierType), flipped);
    sortSoldiersByWhy(m_soldiers, flipped);
}

void CLegion::populateSoldiers(int n, bool flipped) {
    for (int index = (int)m_soldiers.size(); index < n; ++index) {
        const CCPoint position = CalcPos(m_nGodType, m_nRoleId, m_nSoldierType, index, flipped);
        CSoldier* soldier =
            CSoldier::createWithPos(position, m_nRoleId, m_nSoldierType, m_nRank, m_nGodType, flipped, this);
        if (!soldier) return;
        soldier->SetExtActionCallBack(this, callfunc_selector(CLegion::onCheckActionCompleted));
        m_pEffectNode->addChild(soldier);
        m_soldiers.push_back(soldier);
        CCSprite* shadow = CCSprite::create(kShadow);
        if (!shadow) continue;
        shadow->setPosition(CCPoint(position.x + kShadowDx, position.y + kShadowDy));
        m_pEffectNode->addChild(shadow, kShadowZOrder);
        soldier->setShadow(shadow);
    }
}

void CLegion::sortSoldiersByWhy(const std::vector<CSoldier*>& soldiers, bool flag) {
    std::vector<CSoldier*> order = soldiers;
    std::stable_sort(order.begin(), order.end(), [flag](CSoldier* a, CSoldier* b) {
        const CCPoint& pa = a->getPosition();
        const CCPoint& pb = b->getPosition();
        if (pa.y != pb.y) return pa.y > pb.y;
        return flag ? pa.x < pb.x : pa.x > pb.x;
    });
    int z = kFirstFigureZOrder;
    for (CSoldier* soldier : order) {
        if (soldier->getParent())
            soldier->getParent()->reorderChild(soldier, z);
        else
            soldier->setZOrder(z);
        ++z;
    }
}

void CLegion::flipSoldiers(bool flipped) {
    if (flipped == m_bFlipped) return;
    m_bFlipped = flipped;
    for (CSoldier* soldier : m_soldiers) soldier->setFlipX(flipped);
    sortSoldiersByWhy(m_soldiers, flipped);
}

void decorateLegionWithName(CLegion* unit, bool home, int id) {
    UIImageView* background = unit ? unit->GetLegionBG() : nullptr;
    if (!background) return;
    std::string name;
    ccColor3B colour = ccBLACK;
    if (id > kLastHeroCardId) {
        SmonsterCfg* monster = CGameDataMgr::GetInst()->GetMonsterData(id);
        if (!monster) return;
        name = monster->name;
        colour = GK_TOOLS::GetColorRGB(monster->quality);
    } else {
        CGKRoleCardObject* card = PlayerCore::getRoleCardObjectByID(id);
        if (!card) return;
        name = card->GetRoleName();
        colour = card->GetRoleNameColor();
    }
    UIImageView* plate = namePlate(unit);
    if (!plate) {
        plate = UIImageView::create();
        plate->setTexture(kNamePlate);
        plate->setWidgetTag(kLegionNameTag);
        plate->setPosition(CCPoint(home ? -65.f : 65.f, 80.f));
        background->addChild(plate);
    }
    UITextArea* text = dynamic_cast<UITextArea*>(plate->getChildByTag(kLegionNameTextTag));
    if (!text) {
        text = UITextArea::create();
        text->setWidgetTag(kLegionNameTextTag);
        text->setFontName("font/main.ttf");
        text->setFontSize(kNameFontSize);
        text->setAnchorPoint(CCPoint(0.5f, 0.5f));
        text->setTextHorizontalAlignment(kCCTextAlignmentCenter);
        text->setTextVerticalAlignment(kCCVerticalTextAlignmentCenter);
        plate->addChild(text);
    }
    // Names come from other players and the server: shown as they stand.
    if (text->getRichLabel()) text->getRichLabel()->setPlainMode(true);
    text->setTextColor(colour.r, colour.g, colour.b);
    text->setText(name.c_str());
    fitNameToPlate(plate, text);
}

void setLegionNameVisibilityOn(CLegion* unit) { fadePlate(unit, true); }

void setLegionNameVisibilityOff(CLegion* unit) { fadePlate(unit, false); }
