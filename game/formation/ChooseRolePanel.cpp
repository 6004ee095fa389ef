/*
 * Builds the formation screen's hero cards and moves each card's unit between the list and the
 * grid layer. A hero card finds its layout widgets and creates a retained dimming shadow. It adds
 * a unit to the layer with a name-and-order plate on the unit's background and fills the texts
 * from the hero. When the stored team lists the hero in one of the first nine slots, the unit goes
 * onto that slot at once. The empty card hides the hero widgets and offers a button to the bag.
 * The drag handlers share m_bInGrid and m_bDraggedOut: press records whether the unit already
 * stands on the grid, and move and release then act only on a unit that did not.
 */
#include "formation/ChooseRolePanel.h"

#include <cstdio>

#include "CCAutoreleased.h"
#include "CCDirector.h"
#include "CCDrawNode.h"
#include "CCLog.h"
#include "battle/Legion.h"
#include "core/script/ScriptEngine.h"
#include "core/services/Toast.h"
#include "data/GameDataMgr.h"
#include "data/object/GKRoleObject.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "formation/LegionGeometry.h"
#include "formation/LegionLayer.h"
#include "layout/JsonLoader.h"
#include "layout/LayoutWidget.h"
#include "layout/LayoutWidgets.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// The shadow hangs from its top-left corner, 6 units below the card's top edge, and covers 237 by
// 122.
const float kShadowWidth = 237.f, kShadowHeight = 122.f, kShadowTopInset = 6.f;
const int kShadowZOrder = 1000;
const int kPlateZOrder = 1000;
const CCPoint kPlatePos(-105.f, 0.f);
const int kDragZOrder = 100;
// Run through the script engine when the empty card's button is pressed and role cards exist.
const char* const kBagChunk = "local ui = require('ceremony/panel/bag/bag') ui.open(2)";
const ccColor3B kPureRed = {255, 0, 0};

}  // namespace

// --- the shadow ----------------------------------------------------------------------------

ColorShadow* ColorShadow::create() {
    ColorShadow* shadow = new ColorShadow();
    return autoreleased(shadow, shadow->init());
}

bool ColorShadow::init() {
    // Cascading makes a fade of the card reach getDisplayedOpacity, which draw() turns into the
    // fill's alpha.
    if (!CCNodeRGBA::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    m_pFill = CCDrawNode::create();
    addChild(m_pFill);
    return true;
}

void ColorShadow::draw() {
    // The rectangle is rebuilt on every draw so that it follows the node's
    // size, scale and (cascaded) opacity.
    m_pFill->clear();
    const CCPoint pos = getPosition(), anchor = getAnchorPoint();
    const CCSize size = getContentSize();
    const float w = size.width * getScaleX(), h = size.height * getScaleY();
    // With position (0, H - 6), anchor (0, 1), size 237x122 and scale 1, origin is (0, H - 128),
    // so the rectangle spans up to H - 6.
    const CCPoint origin(pos.x - anchor.x * w, pos.y - anchor.y * h);
    CCPoint corners[4] = {origin, CCPoint(origin.x + w, origin.y), CCPoint(origin.x + w, origin.y + h),
                          CCPoint(origin.x, origin.y + h)};
    // At full opacity the alpha is 0.5; at opacity 128 it is about 0.25.
    const ccColor4F black = {0.f, 0.f, 0.f, getDisplayedOpacity() / 255.f * 0.5f};
    // Fill and border share the colour, and the border has zero width.
    m_pFill->drawPolygon(corners, 4, black, 0.f, black);
}

// --- the card ---------------------------------------------------------------------------------

const char* const CChooseRolePanel::kLayout = "panel/teamseting_role_1_panel_1.json";
const char* const CChooseRolePanel::kPlateLayout = "panel/teamseting_role_3_panel_1.json";

CChooseRolePanel* CChooseRolePanel::create() { return createLayoutWidget<CChooseRolePanel>(); }

CChooseRolePanel* CChooseRolePanel::createInst(CGKRoleObject* hero, LegionLayer* layer) {
    // A failed build returns null without touching the hero or layer.
    CChooseRolePanel* card = buildLayoutWidget<CChooseRolePanel>(kLayout);
    if (card) card->initWith(hero, layer);
    return card;
}

CChooseRolePanel* CChooseRolePanel::createEmpty() {
    CChooseRolePanel* card = buildLayoutWidget<CChooseRolePanel>(kLayout);
    if (card) card->initEmptyLegion();
    return card;
}

// Only the shadow is released; the unit belongs to the layer and the plate to the unit's
// background.
CChooseRolePanel::~CChooseRolePanel() { CC_SAFE_RELEASE(m_pShadow); }

void CChooseRolePanel::initAttrs() {
    m_pIcon = findLayoutWidget<UIImageView>(this, "role_ico", kLayout);
    m_pSoldierIcon = findLayoutWidget<UIImageView>(this, "dao_ico", kLayout);
    m_pIconFrame = findLayoutWidget<UIImageView>(this, "role_bg_img", kLayout);
    m_pForceIcon = findLayoutWidget<UIImageView>(this, "zhan_ico", kLayout);
    m_pForce = findLayoutWidget<UILabel>(this, "zhan_num_tx", kLayout);
    m_pName = findLayoutWidget<UILabel>(this, "role_name_tx", kLayout);
    // The card's background receives all four drag events.
    m_pTouchImage = findLayoutWidget<UIWidget>(this, "teamseting_role_bg_img", kLayout);
    m_pGetRole = findLayoutWidget<UIButton>(this, "get_role_btn", kLayout);
    if (m_pTouchImage) {
        m_pTouchImage->setTouchEnable(true);
        m_pTouchImage->setIgnoreFocusOnBody(true);
        m_pTouchImage->addPushDownEvent(this, coco_pushselector(CChooseRolePanel::onPressImage));
        m_pTouchImage->addMoveEvent(this, coco_moveselector(CChooseRolePanel::onMoveImage));
        m_pTouchImage->addReleaseEvent(this, coco_releaseselector(CChooseRolePanel::onReleaseImage));
        m_pTouchImage->addCancelEvent(this, coco_cancelselector(CChooseRolePanel::onCancelImage));
    }
    // Z order 100 keeps the soldier icon above the other card widgets.
    if (m_pSoldierIcon) m_pSoldierIcon->setWidgetZOrder(100);
}

void CChooseRolePanel::initWith(CGKRoleObject* hero, LegionLayer* layer) {
    m_pHero = hero;
    m_pLayer = layer;
    initAttrs();
    m_pShadow = ColorShadow::create();
    // The retain keeps the shadow alive beyond the autorelease pool; the destructor drops it.
    m_pShadow->retain();
    m_pShadow->setAnchorPoint(CCPoint(0, 1));
    m_pShadow->setPosition(CCPoint(0, getHeight() - kShadowTopInset));
    m_pShadow->setContentSize(CCSize(kShadowWidth, kShadowHeight));
    setCascadeOpacityEnabled(true);
    getContainerNode()->addChild(m_pShadow, kShadowZOrder);
    // Order matters: createLegion hides the shadow, so the shadow must exist first, and
    // setLegionPos writes into the plate labels that createLegion finds.
    createLegion(layer);
    updateFromRole();
    setLegionPos();
}

void CChooseRolePanel::initEmptyLegion() {
    initAttrs();
    m_bEmpty = true;
    // The icon frame and the touch background stay visible on the empty card.
    UIWidget* hidden[] = {m_pIcon, m_pSoldierIcon, m_pForceIcon, m_pForce, m_pName};
    for (UIWidget* w : hidden)
        if (w) w->setVisible(false);
    if (m_pGetRole) {
        m_pGetRole->setVisible(true);
        m_pGetRole->setTouchEnable(true);
        m_pGetRole->addReleaseEvent(this, coco_releaseselector(CChooseRolePanel::onTapGetRole));
    }
}

void CChooseRolePanel::createLegion(LegionLayer* layer) {
    // Without a unit, every drag handler and quickEmbattle returns early.
    if (!m_pHero || !layer) return;
    m_pLegion = CLegion::create(true);
    if (!m_pLegion) return;
    m_pLegion->updateRoleId(m_pHero->GetID());
    m_pLegion->SetSoliderType(m_pHero->GetSoldierType());
    m_pLegion->SetGodType(m_pHero->GetGodLevel());
    m_pLegion->InitSoldiers(m_pHero->GetRoleSoldierLevel(), false);
    // The unit stays hidden with the shadow off until setLegionPos finds it in the team, a drag
    // shows it, or quickEmbattle slides it in.
    m_pLegion->setVisible(false);
    m_pShadow->setVisible(false);
    layer->addSub(m_pLegion);

    m_pPlate = createWidgetByName(kPlateLayout);
    if (!m_pPlate) return;
    m_pPlate->setAnchorPoint(CCPoint(0, 1));
    m_pPlate->setPosition(kPlatePos);
    m_pPlate->setWidgetZOrder(kPlateZOrder);
    // Without a background the plate is discarded, so m_pPlateName and m_pOrder stay null and the
    // unit shows no name or order.
    if (UIImageView* background = m_pLegion->GetLegionBG()) {
        background->addChild(m_pPlate);
    } else {
        m_pPlate->removeFromParentAndCleanup(true);
        m_pPlate = nullptr;
        return;
    }
    m_pPlateName = findLayoutWidget<UILabel>(m_pPlate, "name_tx", kPlateLayout);
    m_pOrder = findLayoutWidget<UILabel>(m_pPlate, "num_tx", kPlateLayout);
}

void CChooseRolePanel::updateFromRole() {
    if (!m_pHero) return;
    if (m_pName) {
        m_pName->setText(m_pHero->GetRoleName().c_str());
        m_pName->setColor(m_pHero->GetRoleNameColor());
    }
    if (m_pIcon) m_pIcon->setTexture(m_pHero->GetRoleIcon(E_RESOURCE_TYPE_ICON).c_str());
    if (m_pIconFrame) m_pIconFrame->setTexture(m_pHero->GetRoleIcoBgImg().c_str());
    if (m_pForce) m_pForce->setTextFromInt(m_pHero->GetFightForce());
    if (m_pSoldierIcon) m_pSoldierIcon->setTexture(m_pHero->GetRoleSoldierIco().c_str());
}

void CChooseRolePanel::setLegionPos() {
    if (!m_pHero) return;
    if (m_pPlateName) {
        m_pPlateName->setText(m_pHero->GetRoleName().c_str());
        m_pPlateName->setColor(m_pHero->GetRoleNameColor());
    }
    if (!m_pLegion || !m_pLayer) return;
    const std::vector<unsigned int>& team = CUserdata::GetInst()->GetTeamList();
    const int id = m_pHero->GetID();
    // Only the nine grid slots of the stored team place a unit.
    for (int slot = 0; slot < (int)team.size() && slot < 9; ++slot) {
        // Ids below 1 never match, so empty slots (0) never place a hero; e.g. team {5, 0, 12} and
        // hero 12 give slot 2 and order text "E_STR_THREE".
        if (id < 1 || (long long)team[slot] != id) continue;
        m_pLegion->setPosition(calcLegionPosByIndex(slot));
        m_pLegion->setVisible(true);
        setShadowOn(true);
        updateLegionAttackOrder(slot + 1);
        // Lets the layer record that this unit occupies the slot.
        m_pLayer->checkLegionInPreset(m_pLegion, slot);
        return;
    }
}

// --- dragging ------------------------------------------------------------------------------------

void CChooseRolePanel::putLegionUnder(const CCPoint& p) {
    // A point (400, 300) and a background 80 high give the unit position (400, 260).
    if (m_pLegion) m_pLegion->setPosition(CCPoint(p.x, p.y - m_pLegion->getBgRect().size.height * 0.5f));
}

void CChooseRolePanel::onPressImage(CCObject*) {
    if (m_bEmpty || !m_pLegion || m_pLayer->isBusy()) return;
    // Propagation lets the same touch keep scrolling the list until the unit leaves the card.
    m_pTouchImage->setPropagationEnabled(true);
    // A unit already on the grid makes move and release ignore the rest of this touch.
    m_bInGrid = m_pLayer->checkSlot(m_pLegion) >= 0;
    if (!m_bInGrid) {
        putLegionUnder(m_pTouchImage->getTouchStartPos());
        m_pLegion->setVisible(false);
        setShadowOn(false);
        // Stops any running action, such as a slide from quickEmbattle, before the unit follows
        // the finger.
        m_pLegion->stopAllActions();
    }
    m_bDraggedOut = false;
}

void CChooseRolePanel::onMoveImage(CCObject*) {
    if (m_bEmpty || !m_pLegion || m_pLayer->isBusy() || m_bInGrid) return;
    const CCPoint p = m_pTouchImage->getTouchMovePos();
    putLegionUnder(p);
    const CCPoint local = getContainerNode()->convertToNodeSpace(p);
    // In container space, with a card width of 240, a finger at local x 250 shows the unit and one
    // at x 240 keeps it hidden.
    if (local.x <= getWidth()) return;
    m_pLegion->setVisible(true);
    // Only the first crossing raises the unit and stops the list; later moves just follow.
    if (m_bDraggedOut) return;
    m_pLayer->reorderChild(m_pLegion, kDragZOrder);
    // The order text is cleared until the grid assigns a slot.
    updateLegionAttackOrder(0);
    m_bDraggedOut = true;
    m_pTouchImage->setPropagationEnabled(false);
}

void CChooseRolePanel::onReleaseImage(CCObject*) {
    if (m_bEmpty || !m_pLegion || m_pLayer->isBusy() || m_bInGrid) return;
    putLegionUnder(m_pTouchImage->getTouchEndPos());
    // The grid gets the unit with a 0.15 duration; the shadow comes on only when checkLegionIn
    // accepts it.
    if (m_bDraggedOut && m_pLayer->checkLegionIn(m_pLegion, false, 0.15f)) setShadowOn(true);
    // The next press starts a fresh touch for the list again.
    m_pTouchImage->setPropagationEnabled(true);
}

void CChooseRolePanel::onCancelImage(CCObject*) {
    if (m_bEmpty || !m_pLegion || m_pLayer->isBusy()) return;
    // A unit that crossed right of the card is handed back off the grid before the flags reset.
    if (m_bDraggedOut) m_pLayer->checkLegionOut(m_pLegion);
    m_bDraggedOut = false;
    m_pTouchImage->setPropagationEnabled(true);
}

void CChooseRolePanel::onTapGetRole(CCObject*) {
    // With no role card in the bag, a red toast replaces the bag panel.
    if (PlayerCore::getRoleCardCount() > 0) {
        executeScriptChunk(kBagChunk);
        return;
    }
    GetToast()->show(getLocalStringValue("E_STR_NOT_ENOUGH_ROLE_CARD_IN_BAG"), kPureRed);
}

// --- order, quick placement, shadow ------------------------------------------------------------

void CChooseRolePanel::updateLegionAttackOrder(int order) {
    if (m_pOrder) m_pOrder->setText(order == 0 ? "" : getOrderName(order).c_str());
}

std::string CChooseRolePanel::getOrderName(int order) {
    static const char* const kKeys[9] = {"E_STR_ONE", "E_STR_TWO",   "E_STR_THREE", "E_STR_FOUR", "E_STR_FIVE",
                                         "E_STR_SIX", "E_STR_SEVEN", "E_STR_EIGHT", "E_STR_NINE"};
    // The range check guards the table index: 0, 10 and negative orders give "".
    if (order < 1 || order > 9) return "";
    return getLocalStringValue(kKeys[order - 1]);
}

void CChooseRolePanel::quickEmbattle(float duration) {
    // Quick placement skips units already on the grid and stops when the layer reports no room.
    if (!m_pLegion || !m_pLayer || m_pLayer->checkSlot(m_pLegion) >= 0 || !m_pLayer->isRoomFreeFor(m_pLegion)) return;
    // The unit starts 200 units left of the screen edge at half the window height, then the layer
    // moves it in over the given duration.
    m_pLegion->setPosition(CCPoint(-200.f, CCDirector::sharedDirector()->getWinSize().height * 0.5f));
    m_pLegion->setVisible(true);
    setShadowOn(true);
    m_pLayer->checkLegionIn(m_pLegion, true, duration);
}

void CChooseRolePanel::setShadowOn(bool on) {
    if (m_pShadow) m_pShadow->setVisible(on);
}

// The empty card and a card without a hero add 0 to the formation's total.
int CChooseRolePanel::getFightPoint() { return m_bEmpty || !m_pHero ? 0 : m_pHero->GetFightForce(); }
