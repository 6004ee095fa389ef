/*
 * Runs the gold-mine panel: Init binds the layout widgets, wires the buttons, builds one page per
 * mine field and parks the slate below the screen. Turning a page sets m_nCurrentPage and asks
 * GoldMan2 for that page's data. Picking a pit calls updateSelectSlot, which fills the slate from
 * CGoldmineData, chooses capture, rob or retreat, and starts the countdown and a once-a-second
 * gold refresh. The action button dispatches on m_nAction. Capture and rob pass page and position
 * to their confirmation handlers through a packed pointer. The refresh must be unscheduled on hide
 * and destruction.
 */
#include "goldmine/GoldMasterBackground.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "animation/UIEffect.h"
#include "core/services/Toast.h"
#include "core/util/SafeFormat.h"
#include "core/util/StringUtil.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/object/GKRoleCardObject.h"
#include "data/player/PlayerCore.h"
#include "data/player/PlayerData.h"
#include "goldmine/GoldMan2.h"
#include "goldmine/GoldmineApi.h"
#include "goldmine/GoldmineData.h"
#include "helpers/CCDTimeUtil.h"
#include "layout/LayoutWidgets.h"
#include "panels/CSoundMgr.h"
#include "panels/Snd.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UIPageView.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

const char* const kMineDir = "uires/ui_3rd/common/function/goldmine/";
// The picture shown for a pit with no holder, and for a holder whose head picture resolves to
// nothing.
const char* const kNobody = "uires//ui_3rd/common/function/goldmine/wuren.png";
const char* const kOrangeFrame = "uires/ui_3rd/common/bg/frame_orange.png";

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

// Both setters do nothing when the layout lacks the widget, so a missing widget leaves its part of
// the slate blank instead of crashing.
void setPicture(UIImageView* image, const std::string& path) {
    if (image) image->setTexture(path.c_str());
}

void setLabel(UILabel* label, const char* text) {
    if (label) label->setText(text);
}

// Reverses selectedArgument: an argument of 713 gives page 7 and position 13. This works only
// while positions stay below 100.
int pageOfArgument(void* arg) { return static_cast<int>(reinterpret_cast<intptr_t>(arg)) / 100; }
int posOfArgument(void* arg) { return static_cast<int>(reinterpret_cast<intptr_t>(arg)) % 100; }

// Shows the localized text for key as a white toast.
void refuse(const char* key) { GetToast()->show(getLocalStringValue(key), GK_WHITE); }

}  // namespace

const char* const GoldMasterBackground::kPanelName = "gold-masterbackground";
const char* const GoldMasterBackground::kLayout = "panel/goldmine_inside_button_panel.json";

// The scheduler would otherwise keep calling onOutputUpdate on a destroyed panel.
GoldMasterBackground::~GoldMasterBackground() { stopOutputUpdate(); }

// --- set-up ------------------------------------------------------------------------------------

void GoldMasterBackground::Init() {
    // Must run first, because the steps below use the widget pointers it fills.
    bindSlate();
    // The light goes under kLightTag in the photo's container, so updateSelectSlot can find it and
    // hide it once a pit with data is shown.
    if (m_pRolePhoto) {
        CUIEffect* light = CUIEffect::create();
        if (light) {
            light->setScale(0.8f);
            light->setPosition(CCPointZero);
            light->setAnchorPoint(CCPoint(0.5f, 0.5f));
            m_pRolePhoto->getContainerNode()->addChild(light, 100, kLightTag);
            light->Show("yellow_light", 0.f);
        }
    }
    // Only widgets that really are UIButton get the click sound. A null entry fails the cast and
    // is skipped.
    for (UIWidget* button : {m_pGoBack, m_pRobBtn}) {
        if (auto* sounding = dynamic_cast<UIButton*>(button)) Snd::addSoundIdToButton(sounding, E_CHICK_EFFECT);
    }
    if (m_pGoBack) m_pGoBack->addReleaseEvent(this, coco_releaseselector(GoldMasterBackground::onGoBack));
    if (m_pRobBtn) m_pRobBtn->addReleaseEvent(this, coco_releaseselector(GoldMasterBackground::onReleaseActionButton));
    buildPages();
    placeWidgets();
}

void GoldMasterBackground::bindSlate() {
    // Any lookup may return null. Every later use of these members checks for that.
    m_pSlate = findLayoutWidget<UIWidget>(m_pRoot, "goldmine_di_img", kLayout);
    m_pNameIco = findLayoutWidget<UIImageView>(m_pRoot, "goldmine_name_ico", kLayout);
    m_pRoleIco = findLayoutWidget<UIImageView>(m_pRoot, "role_ico", kLayout);
    m_pRolePhoto = findLayoutWidget<UIImageView>(m_pRoot, "role_photo_ico", kLayout);
    m_pRoleName = findLayoutWidget<UILabel>(m_pRoot, "role_name_tx", kLayout);
    m_pTimesGold = findLayoutWidget<UILabel>(m_pRoot, "times_gold_tx", kLayout);
    m_pAddupGold = findLayoutWidget<UILabel>(m_pRoot, "addup_gold_tx", kLayout);
    m_pAddupLabel = findLayoutWidget<UILabel>(m_pRoot, "addup_label", kLayout);
    m_pTimeLabel = findLayoutWidget<UIWidget>(m_pRoot, "time_label", kLayout);
    m_pRobBtn = findLayoutWidget<UIWidget>(m_pRoot, "rob_btn", kLayout);
    m_pRobImg = findLayoutWidget<UIImageView>(m_pRoot, "rob_img", kLayout);
    m_pGoBack = findLayoutWidget<UIWidget>(m_pRoot, "go_back_btn", kLayout);
    m_pLeftArrow = findLayoutWidget<UIWidget>(m_pRoot, "leftArrow_btn", kLayout);
    m_pRightArrow = findLayoutWidget<UIWidget>(m_pRoot, "rightArrow_btn", kLayout);
}

void GoldMasterBackground::buildPages() {
    // The page view covers the whole window, so each page fills the screen.
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    m_pPageView = UIPageView::create();
    if (!m_pPageView) return;
    m_pPageView->setSize(win);
    m_pPageView->setPosition(CCPointZero);
    m_pPageView->setAnchorPoint(CCPointZero);
    // A page scroll drives onScrollToPage. A press on the view or on any page container slides the
    // slate out.
    m_pPageView->addScroll2PageEvent(this, coco_scrolltopageselector(GoldMasterBackground::onScrollToPage));
    m_pPageView->addPushDownEvent(this, coco_pushselector(GoldMasterBackground::onReleasePage));
    m_pRoot->addChild(m_pPageView);
    // A field that fails to build adds no page and leaves its m_pFields entry null. View indices
    // can then shift, but each container's action tag still gives its true page.
    for (int page = 1; page <= kGoldMinePageCount; ++page) {
        GoldMineField* field = GoldMineField::createInst(page);
        if (!field) continue;
        UIPanel* container = UIPanel::create();
        // onScrollToPage reads this tag back, so page = tag + 1 no matter where the page sits in
        // the view.
        container->setActionTag(page - 1);
        container->addChild(field);
        m_pPageView->addPage(container);
        container->setTouchEnable(true);
        container->addPushDownEvent(this, coco_pushselector(GoldMasterBackground::onReleasePage));
        // The field forwards the 0-based pit index of a click to onSelectSlot.
        field->addClickChain(this, goldmineslot_selector(GoldMasterBackground::onSelectSlot));
        m_pFields[page - 1] = field;
    }
    m_pPageView->setClippingEnable(false);
}

void GoldMasterBackground::placeWidgets() {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    const struct {
        UIWidget* arrow;
        float x;
        int tag;
    } arrows[] = {{m_pLeftArrow, 0.f, 1}, {m_pRightArrow, win.width, 2}};
    for (const auto& a : arrows) {
        if (!a.arrow) continue;
        a.arrow->setPosition(CCPoint(a.x, win.height / 2));
        a.arrow->setWidgetTag(a.tag);
        if (auto* sounding = dynamic_cast<UIButton*>(a.arrow)) Snd::addSoundIdToButton(sounding, E_CHICK_EFFECT);
        a.arrow->addReleaseEvent(this, coco_releaseselector(GoldMasterBackground::onReleaseArrow));
    }
    if (m_pGoBack) {
        const CCPoint at = m_pGoBack->getPosition();
        // Pins the back button 10 px in from the right edge and raises it 10 px from its layout
        // height.
        m_pGoBack->setPosition(CCPoint(win.width - m_pGoBack->getContentSize().width / 2 - 10.f, at.y + 10.f));
    }
    if (m_pSlate) {
        // The shown spot keeps the layout's y and is centred horizontally. The slate then starts
        // hidden, a full height below the bottom.
        m_slateShown = CCPoint(win.width / 2, m_pSlate->getPosition().y);
        m_pSlate->setPosition(CCPoint(m_slateShown.x, -m_pSlate->getContentSize().height));
    }
}

// --- pages ---------------------------------------------------------------------------------------

void GoldMasterBackground::scrollToPage(int page) {
    // Pages are 1-based here; the view counts from 0.
    if (page < 1 || page > kGoldMinePageCount || !m_pPageView) return;
    m_pPageView->scrollToPage(page - 1);
}

// getField already returns null out of range. The check below exists so the bad page is logged.
void GoldMasterBackground::updateFieldStatus(int page) {
    GoldMineField* field = getField(page);
    if (page < 1 || page > kGoldMinePageCount) {
        CCLog("Impossible !");
        return;
    }
    if (field) field->updateFieldStatus();
    // The slate shows the current page's pit, whichever page the reply brought.
    updateSelectSlot(m_nCurrentPage, m_nSelectedPos, false);
}

void GoldMasterBackground::onScrollToPage(CCObject* sender) {
    auto* container = dynamic_cast<UIWidget*>(sender);
    if (!container) return;
    const int tag = container->getActionTag();
    // Only containers tagged in buildPages, tags 0 to kGoldMinePageCount - 1, count as pages.
    if (tag < 0 || tag >= kGoldMinePageCount) return;
    const int page = tag + 1;
    const bool changed = page != m_nCurrentPage;
    if (changed) m_nCurrentPage = page;
    GoldMan2* mine = GoldMan2::GetInst();
    // The page's data is requested whenever GoldMan2 is not already on it, even when the page did
    // not change. The reply is not awaited.
    if (!mine->isCurrentPageFor(page)) mine->retrieveGoldUserInfo(page, nullptr, nullptr);
    // Only a real page change hides the slate and clears the pit highlight on every field.
    // m_nSelectedPos keeps its old value.
    if (!changed) return;
    moveInfoSlate(false);
    for (GoldMineField* field : m_pFields)
        if (field) field->deselectAll();
}

void GoldMasterBackground::onReleasePage(CCObject*) { moveInfoSlate(false); }

void GoldMasterBackground::onReleaseArrow(CCObject* sender) {
    auto* arrow = dynamic_cast<UIWidget*>(sender);
    if (!arrow || !m_pPageView) return;
    // Tag 1 is the left arrow. Any other tag scrolls right.
    if (arrow->getWidgetTag() == 1) {
        m_pPageView->scrollToLeft();
    } else {
        m_pPageView->scrollToRight();
    }
}

void GoldMasterBackground::onGoBack(CCObject*) {
    CSoundMgr::GetInst()->PlayGameSound(E_OPENFUN_EFFECT);
    // The panel does not close itself; GoldMan2 does it.
    GoldMan2::GetInst()->CloseGoldMasterPanel();
}

// --- the slate -------------------------------------------------------------------------------------

// The slate slides in from below the screen to its place at the bottom
// edge, and back out below. The sample pages keep every pit's countdown
// above the slate's shown top.
void GoldMasterBackground::moveInfoSlate(bool show) {
    if (!m_pSlate) return;
    // Stopping first lets a new slide replace one still running, so two moves never fight over the
    // position.
    m_pSlate->stopAllActions();
    // The hidden spot is one slate height below the bottom edge, the same place placeWidgets parks
    // it.
    const CCPoint to = show ? m_slateShown : CCPoint(m_slateShown.x, -m_pSlate->getContentSize().height);
    m_pSlate->runAction(CCMoveTo::create(kSlateSeconds, to));
}

void GoldMasterBackground::onSelectSlot(int index) {
    CCLog("master with index = %d", index);
    // Indices come from the field as 0 to kGoldMinePitCount - 1. Stored positions are 1-based, so
    // index 4 becomes position 5.
    if (index < 0 || index >= kGoldMinePitCount) {
        CCLog("Error slot index");
        return;
    }
    updateSelectSlot(m_nCurrentPage, index + 1, true);
}

// The type always follows the current page, even when updateSelectSlot is given another page.
EN_Goldmine_type GoldMasterBackground::currentType() const { return getGoldMineTypeFromPageID(m_nCurrentPage); }

void GoldMasterBackground::updateSelectSlot(int page, int pos, bool move) {
    // m_nSelectedPos and the name icon change before the info lookup, so a pit without data still
    // becomes the selection.
    if (pos < 1 || pos > kGoldMinePitCount) return;
    m_nSelectedPos = pos;
    setPicture(m_pNameIco, "uires/ui_3rd/common/font/goldmine" + std::to_string(currentType()) + "_name.png");
    const ST_OccupyInfo* info = CGoldmineData::GetInst()->getOccupyInfo(page, pos);
    if (!info) return;
    if (m_pRolePhoto) {
        // The light only goes away once the pit has data. A later empty pit does not bring it
        // back.
        if (CCNode* light = m_pRolePhoto->getContainerNode()->getChildByTag(kLightTag)) light->setVisible(false);
    }
    // An owner below 1 marks an empty pit. The rate uses the player's own level, the action
    // becomes capture, the countdown and refresh stop, and the gold and time lines are hidden.
    if (info->owner < 1) {
        setLabel(m_pAddupLabel, getLocalStringValue("E_STR_GOLDMINE_LEIJI_GOLD_NAME"));
        updateGoldOutput(PlayerCore::getPlayerLevel(), false);
        setPicture(m_pRoleIco, kNobody);
        setPicture(m_pRolePhoto, kOrangeFrame);
        setLabel(m_pRoleName, getLocalStringValue("E_STR_EMPTY_GOLDMINE"));
        setPicture(m_pRobImg, std::string(kMineDir) + "occupy.png");
        m_nAction = kCapture;
        startCdTime(0, 0, false);
        if (move) moveInfoSlate(true);
        for (UIWidget* w : {static_cast<UIWidget*>(m_pAddupLabel), static_cast<UIWidget*>(m_pAddupGold), m_pTimeLabel})
            goldmineShow(w, false);
        return;
    }
    // Names come from other players: shown as text.
    setLabel(m_pRoleName, CStringUtil::escapeMarkup(info->name).c_str());
    // The player's own pit offers retreat and shows the gold gathered. Another player's pit offers
    // a robbery and shows what it would bring.
    if (info->owner == PlayerCore::getPlayerUID()) {
        updateGoldOutput(info->owner_level, false);
        setPicture(m_pRobImg, std::string(kMineDir) + "retreat.png");
        m_nAction = kRetreat;
        setLabel(m_pAddupLabel, getLocalStringValue("E_STR_GOLDMINE_LEIJI_GOLD_NAME"));
    } else {
        updateGoldOutput(info->owner_level, true);
        setPicture(m_pRobImg, std::string(kMineDir) + "plunder.png");
        m_nAction = kRob;
        setLabel(m_pAddupLabel, getLocalStringValue("E_STR_GOLDMINE_ROB_GOLD_NAME"));
    }
    showHolderPicture(*info);
    // The holding's start time and output feed both the countdown and the per-second figure in
    // onOutputUpdate.
    startCdTime(info->timer, info->output, true);
    if (move) moveInfoSlate(true);
    for (UIWidget* w : {static_cast<UIWidget*>(m_pAddupLabel), static_cast<UIWidget*>(m_pAddupGold), m_pTimeLabel})
        goldmineShow(w, true);
}

void GoldMasterBackground::showHolderPicture(const ST_OccupyInfo& info) {
    // atoi turns a non-numeric head picture into 0.
    const int id = atoi(info.headpic.c_str());
    // A role card for the id wins, giving icon and frame. Otherwise the id is tried as a monster
    // with the orange frame.
    if (CGKRoleCardObject* card = PlayerCore::getRoleCardObjectByID(id)) {
        setPicture(m_pRoleIco, card->GetRoleIcon(E_RESOURCE_TYPE_ICON));
        setPicture(m_pRolePhoto, card->GetIconFrame());
        return;
    }
    // A head picture that names no monster (guards have none) shows the
    // nobody picture, not the last holder's face.
    const std::string monster = getMonsterRes(id, 0);
    setPicture(m_pRoleIco, monster.empty() ? kNobody : monster);
    setPicture(m_pRolePhoto, kOrangeFrame);
}

void GoldMasterBackground::updateGoldOutput(int level, bool rob) {
    // Keeps the rate for onOutputUpdate's sums; m_bRob chooses which sum it makes.
    m_rate = goldmineRate(currentType(), level);
    m_bRob = rob;
    if (m_pTimesGold) {
        m_pTimesGold->setTextFromInt(m_rate.hourly);
        m_pTimesGold->setColor(GK_ORANGE);
    }
}

void GoldMasterBackground::startCdTime(int start, int output, bool on) {
    // Turning off destroys the countdown and stops the refresh, so a later call with on rebuilds
    // both.
    if (!on) {
        if (m_pCountdown) {
            m_pCountdown->destroy();
            m_pCountdown = nullptr;
        }
        stopOutputUpdate();
        return;
    }
    // goldmineCountdown reuses an existing countdown. The offset is set only when a new one was
    // made.
    const bool made = !m_pCountdown;
    m_pCountdown = goldmineCountdown(m_pCountdown, m_pTimeLabel, goldmineHoldingLeft(start), 18, nullptr, nullptr);
    if (made && m_pCountdown) m_pCountdown->setUtilPos(CCPoint(86.f, -1.f));
    m_nOutput = output;
    m_nStart = start;
    // Refresh once now, so the gold label is correct before the first tick a second later.
    onOutputUpdate(0.f);
    // The flag keeps the selector from being scheduled twice when another pit is picked while it
    // runs.
    if (!m_bOutputUpdating) {
        scheduler()->scheduleSelector(schedule_selector(GoldMasterBackground::onOutputUpdate), this, 1.0f, false);
        m_bOutputUpdating = true;
    }
}

// Another player's pit shows what robbing it would bring (the server's
// rule); the player's own what it gathered, which leaving it pays.
void GoldMasterBackground::onOutputUpdate(float) {
    // m_nRobbable is kept for distributeDespoil's gold check and is zeroed for the player's own
    // pit.
    if (m_bRob) {
        const GoldMineRobbery robbery = goldmineRobbery(currentType(), m_rate, m_nStart, m_nOutput);
        m_nRobbable = robbery.robbable;
        m_nShownGold = robbery.gain;
    } else {
        m_nRobbable = 0;
        m_nShownGold = goldmineGathered(m_rate, m_nStart, m_nOutput);
    }
    if (m_pAddupGold) {
        m_pAddupGold->setTextFromInt(m_nShownGold);
        m_pAddupGold->setColor(GK_ORANGE);
    }
}

void GoldMasterBackground::stopOutputUpdate() {
    // The flag makes repeated calls, such as OnHide followed by the destructor, unschedule only
    // once.
    if (!m_bOutputUpdating) return;
    scheduler()->unscheduleSelector(schedule_selector(GoldMasterBackground::onOutputUpdate), this);
    m_bOutputUpdating = false;
}

// --- life cycle -------------------------------------------------------------------------------------

void GoldMasterBackground::OnShow() { GoldMan2::GetInst()->popDespoilDetails(); }

// Only the next startCdTime with an occupied pit starts the refresh again.
void GoldMasterBackground::OnHide() { stopOutputUpdate(); }

// --- the action button --------------------------------------------------------------------------------

void GoldMasterBackground::onReleaseActionButton(CCObject*) {
    CSoundMgr::GetInst()->PlayGameSound(E_OPENFUN_EFFECT);
    // No page has been turned yet while m_nCurrentPage is 0, so the press only plays the sound.
    // kNone falls to default and does nothing.
    if (m_nCurrentPage < 1 || m_nCurrentPage > kGoldMinePageCount) return;
    switch (m_nAction) {
    case kCapture:
        distributeCapture();
        break;
    case kRob:
        distributeDespoil();
        break;
    case kRetreat:
        distributeRetreat();
        break;
    default:
        break;
    }
}

void* GoldMasterBackground::selectedArgument() const {
    // Packs page and position into the pointer a message box carries: page 7, position 13 gives
    // 713.
    return reinterpret_cast<void*>(static_cast<intptr_t>(m_nCurrentPage * 100 + m_nSelectedPos));
}

bool GoldMasterBackground::mayTakeSelected() {
    // A pit already held by the player blocks taking another one.
    if (isNowOccupying()) {
        refuse("E_STR_HAS_OCCUPIED_GOLDMINE");
        return false;
    }
    GoldMineField* field = getField(m_nCurrentPage);
    // Position 0 (nothing picked) becomes index -1, which isSlotNoWar treats as no-war, so the
    // press is refused with the truce toast.
    if (!field || field->isSlotNoWar(m_nSelectedPos - 1)) {
        refuse("E_STR_THIS_GOLDMINE_IS_WARFREE");
        return false;
    }
    return true;
}

void GoldMasterBackground::distributeCapture() {
    if (!mayTakeSelected()) return;
    // When offerOccupationTry returns true the capture is sent at once with 0 as third argument.
    // Its OK handler sends the same pit with 1. The last argument is 1 for a capture and 0 for a
    // robbery.
    if (offerOccupationTry("E_STR_SPEND_CASH_FOR_CAPTURE", "E_STR_SPEND_NO_CASH_FOR_CAPTURE", this,
                           static_cast<MessageBox::SEL_MessageBoxOk>(&GoldMasterBackground::onConfirmBoughtCapture),
                           selectedArgument()))
        GoldMan2::GetInst()->takeGoldMine(m_nCurrentPage, m_nSelectedPos, 0, 1);
}

void GoldMasterBackground::distributeDespoil() {
    if (!mayTakeSelected()) return;
    onOutputUpdate(0.f);   // the figures of this second, as the server will count them
    int cost = 0;
    // The check fills cost, which the refusal text shows. A robbery never goes ahead without
    // enough gold.
    if (!GoldMan2::GetInst()->isThereEnoughGoldToDespoil(m_nRobbable, currentType(), &cost)) {
        const std::string text = SafeFormat(getLocalStringValue("E_STR_YOU_HAVE_NOT_ENOUGH_GOLD_TO_DESPOIL"), cost);
        GetMessageBox()->open(0, text.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    if (offerOccupationTry("E_STR_SPEND_CASH_FOR_DESPOIL", "E_STR_SPEND_NO_CASH_FOR_DESPOIL", this,
                           static_cast<MessageBox::SEL_MessageBoxOk>(&GoldMasterBackground::onConfirmBoughtDespoil),
                           selectedArgument()))
        GoldMan2::GetInst()->takeGoldMine(m_nCurrentPage, m_nSelectedPos, 0, 0);
}

void GoldMasterBackground::distributeRetreat() {
    // Retreat needs a held pit. Otherwise it only logs.
    if (!isNowOccupying()) {
        CCLog("No occupying !");
        return;
    }
    // The confirmation carries no argument, because the retreat names no pit.
    GetMessageBox()->open(2, getLocalStringValue("E_STR_CHE_JUN"), this,
                          static_cast<MessageBox::SEL_MessageBoxOk>(&GoldMasterBackground::onConfirmRetreat), nullptr);
}

void GoldMasterBackground::onConfirmBoughtCapture(void* arg) {
    // Page and position come from the argument, not the members, so a page turn while the box is
    // open does not change which pit is bought.
    GoldMan2::GetInst()->takeGoldMine(pageOfArgument(arg), posOfArgument(arg), 1, 1);
}

void GoldMasterBackground::onConfirmBoughtDespoil(void* arg) {
    GoldMan2::GetInst()->takeGoldMine(pageOfArgument(arg), posOfArgument(arg), 1, 0);
}

void GoldMasterBackground::onConfirmRetreat(void*) { GoldMan2::GetInst()->retreatGoldMine(); }
