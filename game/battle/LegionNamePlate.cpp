#include "battle/LegionNamePlate.h"

#include "CCActionInterval.h"
#include "CCTextureCache.h"
#include "battle/Legion.h"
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

UIImageView* namePlate(CLegion* unit) {
    UIImageView* background = unit ? unit->GetLegionBG() : nullptr;
    if (!background) return nullptr;
    return dynamic_cast<UIImageView*>(background->getChildByTag(kLegionNameTag));
}

void fadePlate(CLegion* unit, bool in) {
    UIImageView* plate = namePlate(unit);
    if (!plate) return;
    plate->stopAllActions();
    plate->runAction(in ? (CCAction*)CCFadeIn::create(kPlateFadeSeconds)
                        : (CCAction*)CCFadeOut::create(kPlateFadeSeconds));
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
