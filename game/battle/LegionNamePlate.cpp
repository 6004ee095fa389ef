#include "battle/LegionNamePlate.h"

#include <algorithm>
#include <string>

#include "CCActionInterval.h"
#include "CCTextureCache.h"
#include "battle/Legion.h"
#include "ccUTF8.h"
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

const char* const kNamePlate = "uires/ui_3rd/common/function/battle_scene/name_bg.png";
// Ids above this are monsters; the others the player's hero cards.
const int kLastHeroCardId = 9999;
const float kPlateFadeSeconds = 0.6f;
// The name is a narrow column, one character a line, in the plate's
// inside, which keeps this margin from the plate's edges.
const int kNameFontSize = 20;
const CCSize kNameColumn(22.f, 160.f);
const short kNameLineSpacing = 0;
const float kPlateMarginX = 4.f, kPlateMarginY = 6.f;
// A long name shrinks down to this scale before the plate grows for it
// (the sample's longest names, thirteen characters, fit the plate above it).
const float kSmallestNameScale = 0.4f;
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

// The name as the plate's text: one character (code point) a line, each
// shown as it stands, never read as markup. Every line ends with a break,
// the last one too, so every line is as tall as a line of the font and the
// characters stand evenly, short letters on the baseline. Control
// characters draw nothing and are left out, so the text is always
// well-formed.
std::string nameColumn(const std::string& name) {
    std::string column, character;
    for (unsigned int code : cc_utf8_to_codepoints(name)) {
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) continue;
        character.clear();
        cc_utf8_append(character, code);
        column += CStringUtil::escapeMarkup(character);
        column += "<br/>";
    }
    return column;
}

// Fits the name inside its plate. The column shrinks as a whole (one font
// size for every plate, so all names draw from one glyph texture) down to
// kSmallestNameScale; a name still too long makes the plate taller.
void fitNameToPlate(UIImageView* plate, UITextArea* text) {
    const CCSize art = plateArtSize();
    const CCSize room(art.width - 2 * kPlateMarginX, art.height - 2 * kPlateMarginY);
    const CCSize name = text->getRichLabel()->getContentSize();
    float scale = 1.f;
    if (name.width > room.width) scale = room.width / name.width;
    if (name.height * scale > room.height) scale = room.height / name.height;
    scale = std::max(scale, kSmallestNameScale);
    text->setScale(scale);
    if (name.height * scale <= room.height) {
        plate->setScale9Enable(false);
        return;
    }
    plate->setScale9Enable(true);
    plate->setCapInsets(
        CCRect(kPlateCorner, kPlateCorner, art.width - 2 * kPlateCorner, art.height - 2 * kPlateCorner));
    plate->setScale9Size(CCSize(art.width, name.height * scale + 2 * kPlateMarginY));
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
        text->setTextAreaSize(kNameColumn);
        text->setAnchorPoint(CCPoint(0.5f, 0.5f));
        text->setTextHorizontalAlignment(kCCTextAlignmentCenter);
        text->setTextVerticalAlignment(kCCVerticalTextAlignmentCenter);
        plate->addChild(text);
    }
    CCHTMLLabel* label = text->getRichLabel();
    if (!label) return;
    // Lines end only at the breaks: a character wider than the column (a
    // wide CJK one) still stands alone on its line. The lines keep a small
    // gap (text widgets set their lines closer, for lines of words).
    label->setDefaultWrapline(false);
    label->setDefaultSpacing(kNameLineSpacing);
    text->setTextColor(colour.r, colour.g, colour.b);
    text->setText(nameColumn(name).c_str());
    fitNameToPlate(plate, text);
}

void setLegionNameVisibilityOn(CLegion* unit) { fadePlate(unit, true); }

void setLegionNameVisibilityOff(CLegion* unit) { fadePlate(unit, false); }
