/*
 * Drives the city screen: it binds the laid-out buildings, plates and plug-ins to fields, forwards
 * each building tap to the city script, harvests the farm and flies the decorative birds. Init
 * must run once the layout exists. It fills the widget fields, starts three scheduler timers and
 * asks the delegate for the first status; OnShow refreshes the frames and joins the chat. Hide and
 * destroy undo the timers and the chat registration, and destroy also clears every widget field so
 * nothing points at freed widgets. Lua checks in ceremony/checkStatus decide which plate lights
 * turn on, using the show/hide flag setters below.
 */
#include "city/MainScenePanel.h"

#include <cmath>

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCAnimate.h"
#include "CCAnimation.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "CCSprite.h"
#include "CCSpriteFrameCache.h"
#include "animation/UIEffect.h"
#include "chat/ChatMgr.h"
#include "city/CityPlugins.h"
#include "city/RightBottomFrame.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "layout/LayoutWidgets.h"
#include "news/LoudSpeakerPanel.h"
#include "news/NewsMgr.h"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "panels/Snd.h"
#include "panels/UiMgr.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UINodeContainer.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

// Set in bindPlates; it keeps the plates above the buildings, whose orders bindBuildings sets to 5
// at most.
const int kPlateZOrder = 200;
const int kBirdLayerZOrder = 999;
// The trailing space lets runCheck append a call, so "checkFood()" gives one chunk that loads the
// module and then calls it.
const char* const kCheckStatus = "require ('ceremony/checkStatus') ";

// bindPlates stores entry i in m_pPlates[i], and the flag setters index m_pPlates by Plate, so
// this order must match the Plate values, with the farm's plate first.
const char* const kPlateNames[] = {
    "farm_title_bg_ico",     "mine_title_bg_ico",  "rank_title_bg_ico",  "smelt_title_bg_ico",
    "tavern_title_bg_ico",   "training_title_bg_ico", "tower_title_bg_ico", "equip_title_bg_ico",
    "legion_title_bg_ico",   "shop_title_bg_ico",
};

// Plates greyed while the player is below a function's opening level. The
// "@@@@" rows name no widget and change nothing.
const struct {
    const char* plate;
    const char* key;
} kHintGrey[] = {
    {"mine_title_bg_ico", "MineOpenLevel"},         {"rank_title_bg_ico", "RankOpenLevel"},
    {"legion_title_bg_ico", "LegionOpenLevel"},     {"equip_title_bg_ico", "ActivitiesOpenLevel"},
    {"tavern_title_bg_ico", "GetGodRoleOpenLevel"}, {"@@@@", "@@@@"},
    {"@@@@", "@@@@"},                               {"tower_title_bg_ico", "TowerOpenLevel"},
    {"training_title_bg_ico", "TrainingOpenLevel"}, {"smelt_title_bg_ico", "ForgeOpenLevel"},
    {"shop_title_bg_ico", "StoreOpenLevel"},
};

// HideBuildsName hides the town square's plate too; ShowBuildsName never
// shows it again.
const char* const kHideList[] = {
    "legion_title_bg_ico", "shop_title_bg_ico",  "training_title_bg_ico", "tower_title_bg_ico",
    "town_title_bg_ico",   "farm_title_bg_ico",  "smelt_title_bg_ico",    "tavern_title_bg_ico",
    "equip_title_bg_ico",  "rank_title_bg_ico",  "mine_title_bg_ico",
};
// The same plates as kHideList without town_title_bg_ico.
const char* const kShowList[] = {
    "legion_title_bg_ico", "shop_title_bg_ico",  "training_title_bg_ico", "tower_title_bg_ico",
    "farm_title_bg_ico",   "smelt_title_bg_ico", "tavern_title_bg_ico",   "equip_title_bg_ico",
    "rank_title_bg_ico",   "mine_title_bg_ico",
};

const char* const kFullPoint = "uires/ui_3rd/common/image/full_point.png";
const char* const kNewPoint = "uires/ui_3rd/common/image/new_point.png";
const char* const kBirdSheet = "animation/npc/bird/fly.plist";
const char* const kBirdTexture = "animation/npc/bird/fly.png";

// A step gated by a level setting runs when the player's level reaches it;
// a missing setting reads -1 and never gates.
bool opened(const char* key) { return PlayerCore::getPlayerLevel() >= getGlobalIntValue(key, -1); }

// The same level gate is not applied here; OnTick decides which checks run.
void runCheck(const char* check) { executeScriptChunk((std::string(kCheckStatus) + check).c_str()); }

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

}  // namespace

const char* const CMainScenePanel::kLayout = "panel/city_panel.json";
const char* const CMainScenePanel::kCityChunk = "require 'ceremony/panel/mainscene/city' ";
// The tab characters only separate the four calls in one chunk.
const char* const CMainScenePanel::kOnShowChecks =
    "require ('ceremony/checkStatus') \t\tcheckBag() \t\tcheckHero() \t\tcheckDragonBall()\t\tcheckShopRole()";

// Runs the city script chunk on every tap, so the named global handler is defined before it is
// called.
void CMainScenePanel::runBuildingHandler(const char* handler) {
    executeScriptChunk(kCityChunk);
    executeVoidFunc(handler, "");
}

// Birds draw their numbers from GK_TOOLS::Rand unless m_random is replaced.
CMainScenePanel::CMainScenePanel() : m_random(&GK_TOOLS::Rand) {}

CMainScenePanel::~CMainScenePanel() {
    // The timers target this object, so they are removed before it goes away; otherwise the
    // scheduler would call into a destroyed panel.
    unscheduleTimers();
    // Balances the retain in birdFrames; it does nothing when no bird was ever launched.
    CC_SAFE_RELEASE(m_pBirdFrames);
}

const char* CMainScenePanel::GetPanelName() { return kMainScenePanelName; }

UIWidget* CMainScenePanel::GetScrollFocus(bool* scaleToMinimum) {
    // The background is the focus and the panel never asks for it to be scaled to the minimum at
    // that point; OnShow rescales it instead.
    if (scaleToMinimum) *scaleToMinimum = false;
    return m_pBackground;
}

// --- Init ------------------------------------------------------------------------------

void CMainScenePanel::Init() {
    // The plug-in host found here is needed by steps 3 and 4, so this runs first.
    installPlugins();       // 1
    bindBackground();       // 2
    addRightBottomFrame();  // 3
    installLoudSpeaker();   // 4
    // Buttons must be bound before addEffects, which reads the same fields.
    bindBuildings();        // 5
    addEffects();
    // Needs m_pBackground from step 2; without it there is no bird layer and OnTickBirds stays
    // idle.
    addBirdLayer();         // 6
    // Plates are bound before the first status request, so flag setters called from its replies
    // can find them.
    bindPlates();           // 7
    if (m_pDelegate) m_pDelegate->requestFirstStatus();
    scheduleTimers();       // 8
    if (m_pBackground) {    // 9
        const CCRect rect = m_pBackground->getRect();
        // Puts the background's position at half its size, e.g. 2048x1536 gives (1024, 768).
        m_pBackground->setPosition(CCPoint(rect.size.width / 2, rect.size.height / 2));
    }
    // Greys the plates of functions the player has not yet reached.
    updateFunctionViewOpen();
}

void CMainScenePanel::installPlugins() {
    m_pPluginHost = findLayoutWidget<UIWidget>(m_pRoot, "city_img", kLayout);
    _callPlayerInfoInstall(m_pPluginHost, kPlayerInfoPlugin, true);
    _callPlugInInstall(m_pPluginHost, kCurrencyPlugin, true);
    _callLeftBottomInstall(m_pPluginHost, kLeftBottomPlugin);
}

void CMainScenePanel::bindBackground() {
    m_pBackground = findLayoutWidget<UIWidget>(m_pRoot, "city_bg_img", kLayout);
    if (!m_pBackground) return;
    m_pBackground->addReleaseEvent(this, coco_releaseselector(CMainScenePanel::onBackgroundReleased));
    m_pBackground->setWidgetZOrder(-1);
}

void CMainScenePanel::addRightBottomFrame() {
    // A frame kept from an earlier Init is reused; onPanelDestroyed clears the pointer so the next
    // Init creates one.
    if (!m_pRightBottom) m_pRightBottom = CRightBottomFrame::createInst();
    if (!m_pRightBottom || !m_pPluginHost) return;
    // The campaign button goes through the same script path as the buildings.
    m_pRightBottom->setDuplicateHandler([]() { runBuildingHandler("onClickDuplicate"); });
    m_pRightBottom->setPosition(CCPointZero);
    // A failed addChild is only logged; the frame stays in m_pRightBottom.
    if (!m_pPluginHost->addChild(m_pRightBottom)) CCLog("%s: the right-bottom frame could not join the plug-in host", kLayout);
}

void CMainScenePanel::installLoudSpeaker() {
    executeScriptChunk("require 'ceremony/mcplugin/loudspeakpanel'");
    // The script builds the loudspeaker panel inside the plug-in host, passed as the one "x"
    // argument.
    executeVoidFunc("createLoudSpeakPanel", "x", m_pPluginHost);
    executeScriptChunk("ChatMainPanel:show()");
}

void CMainScenePanel::bindBuildings() {
    struct Building {
        const char* name;
        UIButton* CMainScenePanel::*field;
        int actionTag;   // -1: none
        int zOrder;      // -1: as laid out
        SEL_ReleaseEvent release;
    };
    const Building buildings[] = {
        {"sogo_icon_btn", &CMainScenePanel::m_pGoldMineBtn, 3, 5, coco_releaseselector(CMainScenePanel::onClickGoldMine)},
        {"ring_icon_btn", &CMainScenePanel::m_pRingBtn, 12, 4, coco_releaseselector(CMainScenePanel::onClickRank)},
        {"legion_btn", &CMainScenePanel::m_pLegionBtn, -1, -1, coco_releaseselector(CMainScenePanel::onClickLegion)},
        {"activity_icon_btn", &CMainScenePanel::m_pActivityBtn, 7, 1,
         coco_releaseselector(CMainScenePanel::onClickActivity)},
        {"pavilion_icon_btn", &CMainScenePanel::m_pPavilionBtn, 5, 1,
         coco_releaseselector(CMainScenePanel::onClickTavern)},
        {"mill_icon_btn", &CMainScenePanel::m_pFarmBtn, -1, 1, coco_releaseselector(CMainScenePanel::OnClickMill)},
        {"heavy_icon_btn", &CMainScenePanel::m_pTowerBtn, 6, 5, coco_releaseselector(CMainScenePanel::onClickTower)},
        {"training_icon_btn", &CMainScenePanel::m_pTrainingBtn, 8, 5,
         coco_releaseselector(CMainScenePanel::onClickTrain)},
        {"smelt_btn", &CMainScenePanel::m_pSmeltBtn, 9, 5, coco_releaseselector(CMainScenePanel::onClickRongLian)},
        {"shop_btn", &CMainScenePanel::m_pShopBtn, 2, 5, coco_releaseselector(CMainScenePanel::onClickShop)},
        // The town square: a tap says what the scripts make of it.
        {"town_btn", &CMainScenePanel::m_pTownBtn, -1, -1, coco_releaseselector(CMainScenePanel::onClickTown)},
    };
    for (const Building& b : buildings) {
        UIButton* button = findLayoutWidget<UIButton>(m_pRoot, b.name, kLayout);
        // The field is written even when the lookup fails, so a missing button leaves null, not an
        // old pointer.
        this->*b.field = button;
        if (!button) continue;
        Snd::addSoundIdToButton(button, E_CHICK_EFFECT);
        // Entries with -1 keep the layout's tag or z order.
        if (b.actionTag >= 0) button->setActionTag(b.actionTag);
        if (b.zOrder >= 0) button->setWidgetZOrder(b.zOrder);
        button->addReleaseEvent(this, b.release);
    }
    // The farm is harvested however the touch ends.
    if (m_pFarmBtn) {
        // Release, cancel and the end of a long press all call OnClickMill; only the start of a
        // long press goes elsewhere.
        m_pFarmBtn->addCancelEvent(this, coco_cancelselector(CMainScenePanel::OnClickMill));
        m_pFarmBtn->addLongPressedEvent(this, coco_pushselector(CMainScenePanel::onFarmLongPressed));
        m_pFarmBtn->addLongPressEndEvent(this, coco_pushselector(CMainScenePanel::OnClickMill));
    }
}

void CMainScenePanel::addEffects() {
    const struct {
        UIButton* CMainScenePanel::*building;
        const char* name;
        float scale, x, y;
    } effects[] = {
        {&CMainScenePanel::m_pShopBtn, "gold", 1.77f, 145.5f, 226.f},
        {&CMainScenePanel::m_pPavilionBtn, "tavern", 1.77f, 136.f, 190.f},
        {&CMainScenePanel::m_pSmeltBtn, "smelt_fire", 1.77f, 68.f, 102.f},
        {&CMainScenePanel::m_pSmeltBtn, "smelt_smoke", 1.77f, 170.f, 334.f},
        {&CMainScenePanel::m_pRingBtn, "sakura", 1.5f, 200.f, 170.f},
    };
    // Each effect is added to its building's node, so it moves with the building; a building
    // missing from the layout gets none. The smelter gets two.
    for (const auto& e : effects) {
        UIButton* building = this->*e.building;
        if (!building) continue;
        CUIEffect* effect = CUIEffect::create();
        effect->setScale(e.scale);
        effect->setPosition(CCPoint(e.x, e.y));
        building->getContainerNode()->addChild(effect);
        effect->Show(e.name, 0);
    }
}

void CMainScenePanel::addBirdLayer() {
    if (!m_pBackground) return;
    const CCSize size = m_pBackground->getContentSize();
    m_pBirdLayer = UINodeContainer::create();
    m_pBirdLayer->setAnchorPoint(CCPointZero);
    // Offset by half the background's size, e.g. 2048x1536 gives (-1024, -768), which puts the
    // layer's corner at the picture's lower-left when the background is anchored at its centre.
    m_pBirdLayer->setPosition(CCPoint(-size.width / 2, -size.height / 2));
    m_pBirdLayer->getContainerNode()->setContentSize(size);
    m_pBirdLayer->setWidgetZOrder(kBirdLayerZOrder);
    // A layer that could not be attached is forgotten, so birds are never launched into it.
    if (!m_pBackground->addChild(m_pBirdLayer)) m_pBirdLayer = nullptr;
}

void CMainScenePanel::bindPlates() {
    for (int i = 0; i < kPlateCount; ++i) {
        m_pPlates[i] = findLayoutWidget<UIWidget>(m_pRoot, kPlateNames[i], kLayout);
        if (!m_pPlates[i]) continue;
        // Every plate starts hidden; ShowBuildsName reveals them.
        m_pPlates[i]->setVisible(false);
        m_pPlates[i]->setWidgetZOrder(kPlateZOrder);
    }
}

void CMainScenePanel::scheduleTimers() {
    float tick = getGlobalFloatValue("CheckBuildingStatusInterval", 0.f);
    float poll = getGlobalFloatValue("RequestBuildingStatusInterval", 0.f);
    // The negated test also replaces a NaN setting, not only zero or a missing value, which read
    // as 0.
    if (!(tick > 0.f)) tick = 30.f;
    if (!(poll > 0.f)) poll = 60.f;
    // Clears any earlier registration first, so all three selectors run with the fresh intervals.
    unscheduleTimers();
    scheduler()->scheduleSelector(schedule_selector(CMainScenePanel::OnTick), this, tick, false);
    scheduler()->scheduleSelector(schedule_selector(CMainScenePanel::requestBuildingStatus), this, poll, false);
    scheduler()->scheduleSelector(schedule_selector(CMainScenePanel::OnTickBirds), this, kBirdsInterval, false);
    // Lets unscheduleTimers skip the scheduler when nothing is registered.
    m_bScheduled = true;
}

void CMainScenePanel::unscheduleTimers() {
    if (!m_bScheduled) return;
    scheduler()->unscheduleSelector(schedule_selector(CMainScenePanel::OnTick), this);
    scheduler()->unscheduleSelector(schedule_selector(CMainScenePanel::requestBuildingStatus), this);
    scheduler()->unscheduleSelector(schedule_selector(CMainScenePanel::OnTickBirds), this);
    m_bScheduled = false;
}

// --- show, hide, destroy ------------------------------------------------------------------

void CMainScenePanel::refreshCurrencyAndPlayerInfo() {
    // Only the currency frame gets the fourth flag set; the player info frame is refreshed with
    // all flags off.
    executeVoidFunc("updateState_CurrencyFrame", "sbbbb", kCurrencyPlugin, 0, 0, 0, 1);
    UpdatePlayerInfo();
}

void CMainScenePanel::OnShow() {
    refreshCurrencyAndPlayerInfo();                              // 1
    // Runs the status checks now rather than waiting for the first tick.
    OnTick(0.f);                                                 // 2
    executeScriptChunk(kOnShowChecks);                           // 3
    executeScriptChunk("ChatMainPanel_updateCloseBtnVis()");
    CChatMgr* chat = CChatMgr::getInst();                        // 4
    CNewsMgr::GetInst()->registerNewsReader(chat);
    chat->registerViewDelegate(this);
    chat->viewActivated();
    chat->SetInputEnabled(true);
    updateButtonVisibility();                                    // 5
    if (m_pBackground && m_pBackground->getScale() != UiMgr::GetCurrentMinScale())   // 6
        UiMgr::ScaleFocusToMinimum();
    executeScriptChunk("require ('ceremony/data/player_guide_data')");   // 7
    executeVoidFunc("mainsceneOnShowAPI", "");
}

void CMainScenePanel::deactivateThis() {
    // Hide and destroy both stop the timers; OnShow does not start them again.
    unscheduleTimers();
    CChatMgr* chat = CChatMgr::getInst();
    CNewsMgr::GetInst()->unregisterNewsReader(chat);
    // Undoes OnShow's step 4 apart from the input and view activation.
    chat->unregisterViewDelegate();
}

void CMainScenePanel::OnHide() { deactivateThis(); }

void CMainScenePanel::onPanelDestroyed(CCObject* sender) {
    deactivateThis();
    m_pRightBottom = nullptr;
    m_pLoudSpeaker = nullptr;
    // The base class runs after the chat is detached and before the widget fields are cleared.
    IBasePanel::onPanelDestroyed(sender);
    CChatMgr::getInst()->resetPanels();
    forgetWidgets();
}

void CMainScenePanel::forgetWidgets() {
    for (UIButton** b : {&m_pGoldMineBtn, &m_pRingBtn, &m_pActivityBtn, &m_pPavilionBtn, &m_pFarmBtn, &m_pCityBtn,
                         &m_pCommandersBtn, &m_pTowerBtn, &m_pTrainingBtn, &m_pSmeltBtn, &m_pShopBtn, &m_pLegionBtn,
                         &m_pTownBtn})
        *b = nullptr;
    for (UIWidget*& plate : m_pPlates) plate = nullptr;
    m_pBackground = m_pPluginHost = nullptr;
    m_pBirdLayer = nullptr;
    m_birds.clear();
}

void CMainScenePanel::updateLoudSpeaker(const char* name, const char* content) {
    // A record arriving while m_pLoudSpeaker is null is dropped.
    if (m_pLoudSpeaker) m_pLoudSpeaker->addRecord(name, content);
}

// --- refreshes ---------------------------------------------------------------------------

void CMainScenePanel::UpdateStatus(bool a, bool b, bool c, bool d) {
    // The player info frame takes only the first three flags, so d reaches the currency frame
    // alone.
    executeVoidFunc("updateState_CurrencyFrame", "sbbbb", kCurrencyPlugin, a, b, c, d);
    executeVoidFunc("updateState_PlayerInfoFrame", "sbbb", kPlayerInfoPlugin, a, b, c);
}

void CMainScenePanel::UpdatePlayerInfo() {
    executeVoidFunc("updateState_PlayerInfoFrame", "sbbb", kPlayerInfoPlugin, 0, 0, 0);
}

void CMainScenePanel::updateButtonVisibility() {
    if (m_pRightBottom) m_pRightBottom->SetLimitBylv();
    executeVoidFunc("updateVisibilityByLevelRestrict_CurrencyFrame", "s", kCurrencyPlugin);
}

void CMainScenePanel::updateFunctionViewOpen() {
    const int level = PlayerCore::getPlayerLevel();
    for (const auto& row : kHintGrey) {
        // A key missing from the settings reads -1, so that plate is never greyed.
        const int openLevel = getGlobalIntValue(row.key, -1);
        // Looks the plate up by name rather than through m_pPlates, so rows whose name matches no
        // widget, such as the "@@@@" rows, are skipped here.
        auto* plate = dynamic_cast<UIImageView*>(GetChilderByName(row.plate));
        if (!plate) continue;
        auto* title = dynamic_cast<UIImageView*>(plate->getChildByName("title_ico"));
        for (UIImageView* image : {plate, title}) {
            if (!image) continue;
            // E.g. at level 12 with MineOpenLevel 15 the mine plate and its title are greyed; from
            // level 15 both are drawn normally.
            if (level < openLevel)
                image->setGray();
            else
                image->setNormal();
        }
    }
}

// --- hint plates ---------------------------------------------------------------------------

// On: the light turns forever, a quarter turn every 0.5 s, with the badge
// beside it. Only the children change; the plate keeps its own visibility.
void CMainScenePanel::setLight(Plate plate, bool on) {
    UIWidget* p = m_pPlates[plate];
    UIWidget* light = p ? p->getChildByName("light_ico") : nullptr;
    UIWidget* badge = p ? p->getChildByName("new_ico") : nullptr;
    // Both children must exist, or nothing changes.
    if (!light || !badge) return;
    // Stopping first keeps a second "on" from stacking two rotations on the light.
    light->stopAllActions();
    light->setVisible(on);
    badge->setVisible(on);
    if (on) light->runAction(CCRepeatForever::create(CCSequence::create(CCRotateBy::create(0.5f, 90.f), nullptr)));
}

void CMainScenePanel::showFoodFlag(bool full) {
    UIWidget* plate = m_pPlates[kFarmPlate];
    // The farm badge picks the full or the new picture before the light turns on.
    if (auto* badge = dynamic_cast<UIImageView*>(plate ? plate->getChildByName("new_ico") : nullptr))
        badge->setTexture(full ? kFullPoint : kNewPoint);
    setLight(kFarmPlate, true);
}
void CMainScenePanel::hideFoodFlag() { setLight(kFarmPlate, false); }
void CMainScenePanel::showMineFlag() { setLight(kMinePlate, true); }
void CMainScenePanel::hideMineFlag() { setLight(kMinePlate, false); }
void CMainScenePanel::showRankFlag() { setLight(kRankPlate, true); }
void CMainScenePanel::hideRankFlag() { setLight(kRankPlate, false); }
void CMainScenePanel::showSemltFlag() { setLight(kSmeltPlate, true); }
void CMainScenePanel::hideSemltFlag() { setLight(kSmeltPlate, false); }
void CMainScenePanel::showFreeSolicitFlag() { setLight(kTavernPlate, true); }
void CMainScenePanel::hideFreeSolicitFlag() { setLight(kTavernPlate, false); }
void CMainScenePanel::showTrainingFlag() { setLight(kTrainingPlate, true); }
void CMainScenePanel::hideTrainingFlag() { setLight(kTrainingPlate, false); }
void CMainScenePanel::showTowerFlag() { setLight(kTowerPlate, true); }
void CMainScenePanel::hideTowerFlag() { setLight(kTowerPlate, false); }
void CMainScenePanel::showEquipFlag() { setLight(kEquipPlate, true); }
void CMainScenePanel::hideEquipFlag() { setLight(kEquipPlate, false); }

void CMainScenePanel::HideBuildsName() {
    for (const char* name : kHideList) {
        UIWidget* plate = GetChilderByName(name);
        // Already hidden plates are left alone.
        if (plate && plate->isVisible()) plate->setVisible(false);
    }
}

void CMainScenePanel::ShowBuildsName() {
    for (const char* name : kShowList) {
        UIWidget* plate = GetChilderByName(name);
        if (plate && !plate->isVisible()) plate->setVisible(true);
    }
}

// --- widgets ---------------------------------------------------------------------------------

UIWidget* CMainScenePanel::getCurrencyFrame() {
    // Null before the layout root exists or when no child has that name.
    return m_pRoot ? m_pRoot->getChildByName("currency-frame-x13") : nullptr;
}

UIButton* CMainScenePanel::GetDuplicateBtn() { return m_pRightBottom ? m_pRightBottom->GetDuplicateBtn() : nullptr; }

UIButton* CMainScenePanel::GetEmbattleBtn() { return m_pRightBottom ? m_pRightBottom->GetEmbattleBtn() : nullptr; }

// A linear search by layout name; "farm_btn" is a second name for the farm button. Unknown names
// give null.
UIButton* CMainScenePanel::buildingButton(const std::string& name) {
    const struct {
        const char* name;
        UIButton* CMainScenePanel::*field;
    } buttons[] = {
        {"sogo_icon_btn", &CMainScenePanel::m_pGoldMineBtn},  {"ring_icon_btn", &CMainScenePanel::m_pRingBtn},
        {"legion_btn", &CMainScenePanel::m_pLegionBtn},       {"activity_icon_btn", &CMainScenePanel::m_pActivityBtn},
        {"pavilion_icon_btn", &CMainScenePanel::m_pPavilionBtn}, {"mill_icon_btn", &CMainScenePanel::m_pFarmBtn},
        {"city_icon_btn", &CMainScenePanel::m_pCityBtn},      {"conmmanders_icon_btn", &CMainScenePanel::m_pCommandersBtn},
        {"heavy_icon_btn", &CMainScenePanel::m_pTowerBtn},    {"training_icon_btn", &CMainScenePanel::m_pTrainingBtn},
        {"smelt_btn", &CMainScenePanel::m_pSmeltBtn},         {"shop_btn", &CMainScenePanel::m_pShopBtn},
        {"farm_btn", &CMainScenePanel::m_pFarmBtn},
    };
    for (const auto& b : buttons) {
        if (name == b.name) return this->*b.field;
    }
    return nullptr;
}

// --- building taps ---------------------------------------------------------------------------

void CMainScenePanel::onClickGoldMine(CCObject*) { runBuildingHandler("onClickGoldMine"); }
void CMainScenePanel::onClickRank(CCObject*) { runBuildingHandler("onClickRank"); }
void CMainScenePanel::onClickLegion(CCObject*) { runBuildingHandler("onClickLegion"); }
void CMainScenePanel::onClickActivity(CCObject*) { runBuildingHandler("onClickActivity"); }
void CMainScenePanel::onClickTavern(CCObject*) { runBuildingHandler("onClickTavern"); }
void CMainScenePanel::onClickTower(CCObject*) { runBuildingHandler("onClickTower"); }
void CMainScenePanel::onClickTrain(CCObject*) { runBuildingHandler("onClickTrain"); }
void CMainScenePanel::onClickRongLian(CCObject*) { runBuildingHandler("onClickRongLian"); }
void CMainScenePanel::onClickShop(CCObject*) { runBuildingHandler("onClickShop"); }
void CMainScenePanel::onClickTown(CCObject*) { runBuildingHandler("onClickTown"); }
void CMainScenePanel::ClickOpenPavilion() { onClickTavern(nullptr); }

// --- the farm ----------------------------------------------------------------------------------

void CMainScenePanel::OnClickMill(CCObject* sender) {
    // While the resource tips are up, the end of a touch only asks the delegate to hide them and
    // clears the flag, without harvesting.
    if (m_bResTips) {   // 1
        if (m_pDelegate) m_pDelegate->hideResTips();
        m_bResTips = false;
        return;
    }
    // One harvest at a time: the request layer would drop a second one.
    if (m_bHarvestPending) return;
    auto* widget = dynamic_cast<UIWidget*>(sender);   // 2
    // Saved before the time check, so a touch that is too early still records where it began.
    m_touchStart = widget ? widget->getTouchStartPos() : CCPointZero;
    // 3: a signed difference, so a farm timer later than the clock waits too.
    const long long since = static_cast<long long>(CUserdata::GetInst()->getServerTime()) -
                            CUserdata::GetInst()->getFarmTime();
    // Worked case: with the farm time 1000 and the server time 1000 + kFarmSeconds, since equals
    // kFarmSeconds and nothing happens; one second later the harvest goes out.
    if (since <= kFarmSeconds) return;
    // Set before the request, so OnTick stops checking food and gold while it is pending.
    m_bHarvestPending = true;   // 4
    if (m_pDelegate) m_pDelegate->requestHarvest();
    // Hides the whole farm plate, which setLight would leave visible, and then turns off its light
    // and badge.
    if (m_pPlates[kFarmPlate]) m_pPlates[kFarmPlate]->setVisible(false);   // 5
    setLight(kFarmPlate, false);
    CSoundMgr::GetInst()->PlayGameSound(E_FOOD_EFFECT);
    // If the scheduler paused this panel's timers, they start again.
    if (scheduler()->isTargetPaused(this)) scheduler()->resumeTarget(this);
    refreshCurrencyAndPlayerInfo();   // 6
}

// --- ticks -------------------------------------------------------------------------------------

void CMainScenePanel::OnTick(float) {
    // Food and gold are not checked while a harvest reply is outstanding.
    if (!m_bHarvestPending) runCheck("checkFood()");
    if (!m_bHarvestPending) runCheck("checkGold()");
    // Each gated check runs when opened is true; the smelter check runs every tick.
    if (opened("TowerOpenLevel")) runCheck("checkTower()");
    if (opened("MineOpenLevel")) runCheck("checkMine()");
    if (opened("RankOpenLevel")) runCheck("checkRank()");
    runCheck("checkRongLian()");
    if (opened("GetGodRoleOpenLevel")) runCheck("checkFreeSolicit()");
    if (opened("TrainingOpenLevel")) runCheck("checkTrain()");
}

void CMainScenePanel::requestBuildingStatus(float) {
    // The poll timer only hands over to the delegate, which sends the requests.
    if (m_pDelegate) m_pDelegate->requestTimedStatus();
}

// --- birds -------------------------------------------------------------------------------------

int CMainScenePanel::random(int low, int high) { return m_random ? m_random(low, high) : GK_TOOLS::Rand(low, high); }

// A flock of one to three birds, now and then, never while one still flies:
// from the bottom edge to the left edge (d = 1) or from the right edge to
// the top edge (d = 2), at 60 points a second.
void CMainScenePanel::OnTickBirds(float) {
    // At most one flock at a time: m_birds empties only as onAnimationFinishedCb removes each
    // bird.
    if (!m_birds.empty() || !m_pBirdLayer) return;
    // A roll below 40 skips this tick.
    if (random(1, 100) < 40) return;
    const CCSize size = m_pBirdLayer->getContainerNode()->getContentSize();
    const float w = size.width, h = size.height;
    const int d = random(1, 2);
    // The start ranges need a picture at least 600 (d = 1) or 800 (d = 2)
    // points high; a lower one gets no flock.
    const int low = d == 1 ? 400 : 200;
    const int high = static_cast<int>(d == 1 ? h - 200 : h - 600);
    if (high < low) return;
    // E.g. h = 1000 with d = 1 gives the range 400 to 800; r = 500 starts the lead at (500, 0) and
    // ends it at (0, 500), about 707 points away.
    const int r = random(low, high);
    const CCPoint lead = d == 1 ? CCPoint(float(r), 0.f) : CCPoint(w, float(r));
    // For d = 2 the end is r + w - h across, so the path rises as far as it moves left: w = 2000,
    // h = 1000, r = 300 goes from (2000, 300) to (1300, 1000).
    const CCPoint leadEnd = d == 1 ? CCPoint(0.f, float(r)) : CCPoint(r + w - h, h);
    launchBird(lead, leadEnd, 1.5f);
    // Followers keep the lead's slope: for d = 1 a start at (x, y) ends at (0, x), for d = 2 at (y
    // + w - h, h).
    auto endOf = [&](const CCPoint& p) { return d == 1 ? CCPoint(0.f, p.x) : CCPoint(p.y + w - h, h); };
    // The second bird flies on a roll of 40 or more and the third on 60 or more, each rolled on
    // its own.
    if (random(1, 100) >= 40) {
        const CCPoint p(lead.x + 24.f, lead.y - 30.f);
        launchBird(p, endOf(p), 1.2f);
    }
    if (random(1, 100) >= 60) {
        const CCPoint p(lead.x + 50.f, lead.y - 14.f);
        launchBird(p, endOf(p), 1.2f);
    }
}

// The birds keep their flapping frames to themselves: their sheet names its
// frames "@_0.png" ... as the soldier sheets do, and through the shared
// frame cache one sheet's pictures would stand in for the other's. Read
// once per panel; a sheet that cannot be read gives birds without frames.
CCArray* CMainScenePanel::birdFrames() {
    // Cached for the panel's life; an empty array also stays cached, so a sheet is only read once.
    if (m_pBirdFrames) return m_pBirdFrames;
    m_pBirdFrames = CCArray::create();
    // CCArray::create gives an autoreleased array; the retain keeps it until the destructor.
    m_pBirdFrames->retain();
    CCDictionary* sheet = CCSpriteFrameCache::sharedSpriteFrameCache()->readSpriteFramesWithFile(kBirdSheet, kBirdTexture);
    // Up to seven frames, numbered from 1; any frame the sheet lacks is left out and the rest keep
    // their order.
    for (int i = 1; i <= 7 && sheet; ++i) {
        if (CCObject* frame = sheet->objectForKey("@_" + std::to_string(i) + ".png")) m_pBirdFrames->addObject(frame);
    }
    return m_pBirdFrames;
}

void CMainScenePanel::launchBird(const CCPoint& start, const CCPoint& end, float scale) {
    CCArray* frames = birdFrames();
    // Without frames the bird is a plain sprite with no flapping.
    CCSprite* bird = frames->count() ? CCSprite::createWithSpriteFrame(static_cast<CCSpriteFrame*>(frames->objectAtIndex(0)))
                                     : CCSprite::create();
    bird->setPosition(start);
    bird->setScale(scale);
    m_pBirdLayer->getContainerNode()->addChild(bird);
    if (frames->count())
        bird->runAction(CCRepeatForever::create(CCAnimate::create(CCAnimation::createWithSpriteFrames(frames, 0.1f))));
    const float distance = std::hypot(end.x - start.x, end.y - start.y);
    // Flight time is distance / kBirdSpeed, so every bird moves at the same speed whatever its
    // path length; the callback fires on arrival.
    bird->runAction(CCSequence::create(CCMoveTo::create(distance / kBirdSpeed, end),
                                       CCCallFuncN::create(this, callfuncN_selector(CMainScenePanel::onAnimationFinishedCb)),
                                       nullptr));
    // Tracked so OnTickBirds waits for the whole flock to land.
    m_birds.push_back(bird);
}

void CMainScenePanel::onAnimationFinishedCb(CCNode* node) {
    for (auto it = m_birds.begin(); it != m_birds.end(); ++it) {
        if (*it == node) {
            // Only the first matching entry is removed.
            m_birds.erase(it);
            break;
        }
    }
    if (!node) return;
    node->stopAllActions();
    // Removal with cleanup also stops the repeating flap action.
    node->removeFromParentAndCleanup(true);
}
