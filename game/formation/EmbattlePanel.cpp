/*
 * Drives the formation screen. Init finds the layout widgets, wires the three buttons, creates the
 * LegionLayer grid with this panel as its event delegate and the player level's seat count as its
 * room, and then builds one card per hero. Cards move between the scroll list and the grid. The
 * grid reports a unit leaving through legionOffShow, which puts its card back at the list's bottom
 * and re-sorts the list by fight point. It reports a unit landing through legionOnShow, which
 * takes the card out and closes the gap. battlerCountChanged rebuilds the attack-order lines and
 * the total from the grid's slots. OnShow adds cards for new heroes and starts a per-frame
 * visibility check, which OnHide stops.
 */
#include "formation/EmbattlePanel.h"

#include <algorithm>
#include <cstdio>

#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "battle/Legion.h"
#include "city/MainScenePanel.h"
#include "core/services/MessageBox.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/cfg/SoundIds.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleObject.h"
#include "data/player/PlayerCore.h"
#include "formation/ChooseRolePanel.h"
#include "layout/LayoutWidgets.h"
#include "panels/Snd.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILabelAtlas.h"
#include "widgets/UIScrollView.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Counter picture used when no later level adds seats; kSeatsImage is used while one does.
const char* const kSeatsMaxImage = "uires/ui_3rd/common/font/embattle_people_max.png";
const char* const kSeatsImage = "uires/ui_3rd/common/font/embattle_people_num.png";
// Duration handed to each card's quickEmbattle by the quick-formation button.
const float kQuickSlideSeconds = 0.15f;
// Above the field picture, below the list, the lines and the buttons.
const int kLayerZOrder = 1;

// A level with no row in the level table gives 0 seats. Init passes this as the grid's room, so an
// unknown level leaves no room.
int seatsOfLevel(int level) {
    const SlevelCfg* row = CGameDataMgr::GetInst()->GetLevelData(level);
    return row ? row->roleSeats : 0;
}

// The lowest level above the given one whose row has more than seats
// seats; 0 when no row has (the table ends first).
int nextSeatLevel(int level, int seats) {
    const SlevelCfgContainer* table = CGameDataMgr::GetInst()->GetLevelCfgContainer();
    if (!table) return 0;
    // upper_bound starts strictly above the given level, and the map is ordered by level, so the
    // first match is the lowest. Example: rows 1→2, 5→3, 10→4 seats with level 3 and 2 seats
    // returns 5.
    for (auto it = table->m_map.upper_bound(level); it != table->m_map.end(); ++it)
        if (it->second->roleSeats > seats) return it->first;
    return 0;
}

// Returns a copy of the manager's sorted list, or an empty vector when the manager gives none.
std::vector<CGKRoleObject*> heroesInOrder() {
    std::vector<CGKRoleObject*>* list = CGKObjectManager::GetInst()->GetNewRoleObjectMapwithSort();
    return list ? *list : std::vector<CGKRoleObject*>();
}

// Null widgets are skipped, so a node missing from the layout does not stop the rest of the
// placement.
void setPos(UIWidget* w, float x, float y) {
    if (w) w->setPosition(CCPoint(x, y));
}

}  // namespace

const char* const CEmbattlePanelBG::kPanelName = "CEmbattlePanelBG";
const char* const CEmbattlePanelBG::kLayout = "panel/teamseting_bg_panel_1.json";

// The scheduler is only touched while ticking, because OnHide may already have unscheduled the
// check.
CEmbattlePanelBG::~CEmbattlePanelBG() {
    if (m_bTicking) CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(CEmbattlePanelBG::onCheckTicTac), this);
    // Cards out of the list hold their creation reference here; cards of a
    // list that is already gone only lose the panel's own reference.
    for (CChooseRolePanel* card : m_cards) {
        if (!card->getWidgetParent()) card->removeFromParentAndCleanup(true);
        // Drops the reference that addCard took for every card, whether or not the card is in the
        // list.
        card->release();
    }
}

// --- building ------------------------------------------------------------------------------

void CEmbattlePanelBG::Init() {
    UIWidget* root = m_pRoot;
    m_pCloseBtn = findLayoutWidget<UIButton>(root, "close_btn", kLayout);
    m_pQuickBtn = findLayoutWidget<UIButton>(root, "teamseting_btn", kLayout);
    UIButton* tavern = findLayoutWidget<UIButton>(root, "go_tavern_btn", kLayout);
    // Pairs each button with its click sound and release handler. A button missing from the layout
    // gets neither.
    const struct {
        UIButton* button;
        int sound;
        SEL_ReleaseEvent release;
    } buttons[] = {
        {m_pCloseBtn, E_CLOSE_PANEL_EFFECT, coco_releaseselector(CEmbattlePanelBG::OnClickBack)},
        {m_pQuickBtn, E_CHICK_EFFECT, coco_releaseselector(CEmbattlePanelBG::OnClickQuickEmbattle)},
        {tavern, E_CHICK_EFFECT, coco_releaseselector(CEmbattlePanelBG::OnClickGoTaven)},
    };
    for (const auto& b : buttons) {
        if (!b.button) continue;
        b.button->addReleaseEvent(this, b.release);
        Snd::addSoundIdToButton(b.button, b.sound);
    }
    // Layout names are 1-based (zhan_num_1_tx and onward). The name label is looked up inside the
    // force label, so a missing force label leaves the name null as well.
    for (int i = 0; i < kLineCount; ++i) {
        char name[32];
        snprintf(name, sizeof name, "zhan_num_%d_tx", i + 1);
        m_lines[i].force = findLayoutWidget<UILabel>(root, name, kLayout);
        m_lines[i].name = m_lines[i].force ? findLayoutWidget<UILabel>(m_lines[i].force, "role_name_tx", kLayout) : nullptr;
    }
    // Blanks every line before any team data is shown.
    clearLinesFrom(0);
    m_pBackground = findLayoutWidget<UIImageView>(root, "teamseting_bg_img", kLayout);
    m_pTotalForce = findLayoutWidget<UILabelAtlas>(root, "zhan_num_tx", kLayout);
    m_pPeople = findLayoutWidget<UILabelAtlas>(root, "people_la", kLayout);
    m_pLevelLimit = findLayoutWidget<UILabelAtlas>(root, "lv_limit_la", kLayout);
    m_pMaxNum = findLayoutWidget<UILabelAtlas>(root, "maxnum_la", kLayout);
    m_pPeopleLine = findLayoutWidget<UIWidget>(root, "people_bg_line", kLayout);
    m_pPeopleImage = findLayoutWidget<UIImageView>(root, "people_bg_img", kLayout);
    m_pRoleList = findLayoutWidget<UIScrollView>(root, "role_sv", kLayout);
    if (m_pRoleList) {
        m_pRoleList->setClippingEnable(true);
        m_pRoleList->setTouchEnable(true);
        m_pRoleList->setDirection(SCROLLVIEW_DIR_VERTICAL);
        m_pRoleList->setBerthOrientation(SCROLLVIEW_BERTH_ORI_TOP);
    }

    // The grid must exist before createRoleListView, because every card is created against
    // m_pLayer. It sits in the root's container node at kLayerZOrder.
    m_pLayer = LegionLayer::create();
    m_pLayer->setEventDelegate(this);
    m_pLayer->setPosition(CCPoint(0, 0));
    m_pLayer->setAnchorPoint(CCPoint(0, 0));
    root->getContainerNode()->addChild(m_pLayer, kLayerZOrder);
    m_pLayer->setRoomMax(seatsOfLevel(PlayerCore::getPlayerLevel()));

    placeWidgets();
    createRoleListView();
    m_pLayer->openLegionOnEvent();
    // Overwrites the total with the player's fight force and fills the lines from the assigned
    // heroes.
    updateStatus();
}

// Lays widgets out against the real window. Example: a 1136 x 640 window with a 960 x 640
// background puts the background at (88, 0). Side panels are centred vertically, the name panel 45
// px higher. Both bottom buttons sit 50 px in from their corners, offset by half their size.
void CEmbattlePanelBG::placeWidgets() {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    const float W = win.width, H = win.height;
    auto size = [](UIWidget* w) { return w ? w->getContentSize() : CCSize(); };
    UIWidget* root = m_pRoot;
    UIWidget* rolePanel = root->getChildByName("role_pl");
    UIWidget* namePanel = root->getChildByName("name_pl");
    UIWidget* tavern = root->getChildByName("go_tavern_btn");
    setPos(m_pBackground, (W - size(m_pBackground).width) / 2, (H - size(m_pBackground).height) / 2);
    setPos(rolePanel, 0, (H - size(rolePanel).height) / 2);
    setPos(namePanel, W - size(namePanel).width, (H - size(namePanel).height) / 2 + 45);
    setPos(m_pPeopleLine, W / 2, H - 20);
    setPos(m_pCloseBtn, W, H);
    setPos(tavern, size(tavern).width / 2 + 50, size(tavern).height / 2);
    setPos(m_pQuickBtn, W - size(m_pQuickBtn).width / 2 - 50, size(m_pQuickBtn).height / 2);
}

// --- the card list ------------------------------------------------------------------------------

bool CEmbattlePanelBG::isInList(CChooseRolePanel* card) {
    // Membership is decided by the card's widget parent, not by m_cards, which also holds the
    // cards of units on the grid.
    return card && m_pRoleList && card->getWidgetParent() == m_pRoleList;
}

// Every child of the scroll view counts, including the empty card. Each child is cast to UIWidget
// without a check.
std::vector<UIWidget*> CEmbattlePanelBG::listCards() {
    std::vector<UIWidget*> out;
    if (!m_pRoleList || !m_pRoleList->getChildren()) return out;
    for (CCObject* child : m_pRoleList->getChildren()->items()) out.push_back(static_cast<UIWidget*>(child));
    return out;
}

void CEmbattlePanelBG::putInList(CChooseRolePanel* card) {
    if (m_pRoleList && card) m_pRoleList->addChild(card);
}

// The id is recorded before creation, so a hero whose card fails to be created is not retried by
// updateRoleListView. Cards of assigned heroes stay only in m_cards. The others go one card height
// below the lowest listed card.
void CEmbattlePanelBG::addCard(CGKRoleObject* hero) {
    m_ids.insert(hero->GetID());
    CChooseRolePanel* card = CChooseRolePanel::createInst(hero, m_pLayer);
    if (!card) return;
    card->retain();
    m_cards.push_back(card);
    if (!hero->IsAssigned()) {
        card->setPosition(CCPoint(0, findLowestInList(card->getHeight())));
        putInList(card);
    }
}

// Empties the list and drops every card's reference before rebuilding, so calling it again does
// not leak or duplicate cards.
void CEmbattlePanelBG::createRoleListView() {
    if (m_pRoleList) m_pRoleList->removeAllChildrenAndCleanUp(true);
    for (CChooseRolePanel* card : m_cards) {
        if (!card->getWidgetParent()) card->removeFromParentAndCleanup(true);
        card->release();
    }
    m_cards.clear();
    m_ids.clear();
    const std::vector<CGKRoleObject*> heroes = heroesInOrder();
    // With no heroes the count is still reported as 0, so the counters and lines reset.
    if (heroes.empty()) {
        battlerCountChanged(0);
        return;
    }
    int listed = 0;
    for (CGKRoleObject* hero : heroes) {
        addCard(hero);
        // Counts a hero only if its own card was just created and listed. The hero check matters
        // because when createInst fails, back() is the previous card. Example: 5 heroes with 3
        // listed reports 2 on the grid.
        listed += !m_cards.empty() && isInList(m_cards.back()) && m_cards.back()->getHero() == hero;
    }
    battlerCountChanged((int)heroes.size() - listed);
}

void CEmbattlePanelBG::updateRoleListView() {
    // The empty card is removed first so that new cards take the bottom place. OnShow then adds
    // the empty card back below them.
    if (m_pEmptyCard) {
        m_pEmptyCard->removeFromParentAndCleanup(true);
        m_pEmptyCard = nullptr;
    }
    for (CGKRoleObject* hero : heroesInOrder())
        if (!m_ids.count(hero->GetID())) addCard(hero);
}

void CEmbattlePanelBG::showGetRolePanel() {
    // No empty card is offered once the player holds the maximum number of heroes.
    if (PlayerCore::getRoleCount() >= GK_TOOLS::getMaxRoleSeatCount()) return;
    m_pEmptyCard = CChooseRolePanel::createEmpty();
    if (!m_pEmptyCard) return;
    m_pEmptyCard->setPosition(CCPoint(0, findLowestInList(m_pEmptyCard->getHeight())));
    putInList(m_pEmptyCard);
}

// Gives the y for a new card one height below the lowest child. Example: in a list 400 high, cards
// 100 high go to 300, then 200, and so on. The result can be negative once the list overflows.
float CEmbattlePanelBG::findLowestInList(float height) {
    const std::vector<UIWidget*> cards = listCards();
    if (cards.empty()) return (m_pRoleList ? m_pRoleList->getHeight() : 0.f) - height;
    float lowest = cards.front()->getPosition().y;
    for (UIWidget* card : cards) lowest = std::min(lowest, card->getPosition().y);
    return lowest - height;
}

void CEmbattlePanelBG::shiftRoleCardList(float dy) {
    for (UIWidget* card : listCards()) card->setPosition(card->getPosition() + CCPoint(0, dy));
}

// When the topmost card reaches above the content height, every card moves down by the excess.
// Example: highest 350, height 100, content 400 gives a shift of -50.
void CEmbattlePanelBG::ensureUpperBound(float height) {
    const std::vector<UIWidget*> cards = listCards();
    if (cards.empty()) return;
    float highest = cards.front()->getPosition().y;
    for (UIWidget* card : cards) highest = std::max(highest, card->getPosition().y);
    const float top = highest + height, content = m_pRoleList->getHeight();
    if (highest >= 0 && top > content) shiftRoleCardList(content - top);
}

// Keeps the current set of y positions and hands them out again, the highest to the strongest
// card. The stable sort keeps list order among equal fight points. Children that are not
// CChooseRolePanel score 0.
void CEmbattlePanelBG::sortSwitchingPositions() {
    const std::vector<UIWidget*> cards = listCards();
    std::vector<float> ys;
    std::vector<std::pair<UIWidget*, int>> forces;
    for (UIWidget* card : cards) {
        ys.push_back(card->getPosition().y);
        CChooseRolePanel* hero = dynamic_cast<CChooseRolePanel*>(card);
        forces.push_back(std::make_pair(card, hero ? hero->getFightPoint() : 0));
    }
    std::sort(ys.begin(), ys.end(), [](float a, float b) { return a > b; });
    std::stable_sort(forces.begin(), forces.end(),
                     [](const std::pair<UIWidget*, int>& a, const std::pair<UIWidget*, int>& b) { return a.second > b.second; });
    for (size_t i = 0; i < forces.size(); ++i)
        forces[i].first->setPosition(CCPoint(forces[i].first->getPosition().x, ys[i]));
}

// Runs every frame while scheduled and hides list children that lie outside the scroll view's
// visible area.
void CEmbattlePanelBG::onCheckTicTac(float) {
    for (UIWidget* card : listCards()) card->setVisible(card->checkBeVisibleInParent());
}

// --- the grid's events ----------------------------------------------------------------------------

CGKRoleObject* CEmbattlePanelBG::locateRole(CLegion* unit, CChooseRolePanel** found) {
    // Returns the first card that answers for the unit. found is left untouched when no card does.
    for (CChooseRolePanel* card : m_cards) {
        CGKRoleObject* hero = card->peekRoleByLegion(unit);
        if (!hero) continue;
        if (found) *found = card;
        return hero;
    }
    return nullptr;
}

// The unit is hidden and its card's shadow cleared. A card already in the list stays where it is.
// Otherwise it is appended at the bottom, re-sorted by fight point and scrolled. Example: a new y
// of -100 moves every card up 100, so the bottom sits at 0.
void CEmbattlePanelBG::legionOffShow(CLegion* unit) {
    if (!unit) return;
    unit->setVisible(false);
    CChooseRolePanel* card = nullptr;
    if (!locateRole(unit, &card)) return;
    card->setShadowOn(false);
    if (isInList(card) || !m_pRoleList) return;
    const float height = card->getHeight();
    const float y = findLowestInList(height);
    card->setPosition(CCPoint(0, y));
    putInList(card);
    sortSwitchingPositions();
    m_pRoleList->relocateBoundaryWidgets();
    if (y < 0)
        shiftRoleCardList(-y);
    else
        ensureUpperBound(height);
}

// The card leaves the list without being cleaned up, since m_cards still retains it. Every card at
// or below its y moves up by its height, closing the gap.
void CEmbattlePanelBG::legionOnShow(CLegion* unit) {
    CChooseRolePanel* card = nullptr;
    if (!locateRole(unit, &card) || !isInList(card)) return;
    const float y = card->getPosition().y, height = card->getHeight();
    m_pRoleList->removeChildReferenceOnly(card);
    for (UIWidget* other : listCards())
        if (other->getPosition().y <= y) other->setPosition(other->getPosition() + CCPoint(0, height));
    m_pRoleList->relocateBoundaryWidgets();
    ensureUpperBound(height);
}

// line is a 0-based index that callers keep below kLineCount.
void CEmbattlePanelBG::showLine(int line, const std::string& name, const ccColor3B& colour, int force) {
    if (m_lines[line].name) {
        m_lines[line].name->setText(name.c_str());
        m_lines[line].name->setColor(colour);
    }
    if (m_lines[line].force) m_lines[line].force->setTextFromInt(force);
}

void CEmbattlePanelBG::clearLinesFrom(int line) {
    for (int i = line; i < kLineCount; ++i) {
        if (m_lines[i].name) m_lines[i].name->setText("");
        if (m_lines[i].force) m_lines[i].force->setText("");
    }
}

// These accessors are 1-based, unlike showLine. Out-of-range lines give null.
UILabel* CEmbattlePanelBG::getLineName(int line) { return line >= 1 && line <= kLineCount ? m_lines[line - 1].name : nullptr; }
UILabel* CEmbattlePanelBG::getLineForce(int line) {
    return line >= 1 && line <= kLineCount ? m_lines[line - 1].force : nullptr;
}

// order counts every occupied slot from 0 to 8, including units without a card. Example: slots 0,
// 4 and 7 held gives attack orders 1, 2 and 3. Only the first seven units with heroes make lines
// and add to the total. Lines are sorted by force, highest first, with ties broken by name.
// clearLinesFrom blanks the lines beyond them.
void CEmbattlePanelBG::battlerCountChanged(int count) {
    updateRoleNumInfo(count);
    std::vector<NameColorFightForce> entries;
    int total = 0, order = 0;
    CLegion* slots[9] = {};
    if (m_pLayer) m_pLayer->getLegionsMapping(slots);
    for (CLegion* unit : slots) {
        if (!unit) continue;
        ++order;
        CChooseRolePanel* card = nullptr;
        CGKRoleObject* hero = locateRole(unit, &card);
        if (!hero) continue;
        card->updateLegionAttackOrder(order);
        if ((int)entries.size() >= kLineCount) continue;
        const int force = hero->GetFightForce();
        entries.push_back(NameColorFightForce{hero->GetRoleName(), hero->GetRoleNameColor(), force});
        total += force;
    }
    clearLinesFrom((int)entries.size());
    std::stable_sort(entries.begin(), entries.end(), [](const NameColorFightForce& a, const NameColorFightForce& b) {
        return a.force != b.force ? a.force > b.force : a.name < b.name;
    });
    for (size_t i = 0; i < entries.size(); ++i) showLine((int)i, entries[i].name, entries[i].colour, entries[i].force);
    if (m_pTotalForce) m_pTotalForce->setStringValue(std::to_string(total).c_str());
}

// Unlike battlerCountChanged, the total here is the player's fight force and the lines follow
// heroesInOrder unsorted. team counts every assigned hero, even past seven.
void CEmbattlePanelBG::updateStatus() {
    if (m_pTotalForce) m_pTotalForce->setStringValue(std::to_string(PlayerCore::getPlayerFightForce()).c_str());
    int team = 0;
    for (CGKRoleObject* hero : heroesInOrder()) {
        if (!hero->IsAssigned()) continue;
        if (team < kLineCount) showLine(team, hero->GetRoleName(), hero->GetRoleNameColor(), hero->GetFightForce());
        ++team;
    }
    updateRoleNumInfo(team);
}

// Example: 3 seats with a level 10 that gives more shows "10" and the counter picture. At
// kMostSeats, or when no later row adds seats, the level label hides and the max picture shows.
// The anchor is set again after each texture change.
void CEmbattlePanelBG::updateRoleNumInfo(int count) {
    const int level = PlayerCore::getPlayerLevel();
    const int seats = seatsOfLevel(level);
    if (m_pPeople) m_pPeople->setStringValue(std::to_string(count).c_str());
    if (m_pMaxNum) m_pMaxNum->setStringValue(std::to_string(seats).c_str());
    // A table whose seats stop growing below the most there are has no
    // next level to show: it reads as the full count.
    const int next = seats == kMostSeats ? 0 : nextSeatLevel(level, seats);
    if (m_pLevelLimit) {
        m_pLevelLimit->setVisible(next > 0);
        if (next > 0) m_pLevelLimit->setStringValue(std::to_string(next).c_str());
    }
    if (m_pPeopleImage) {
        m_pPeopleImage->setTexture(next > 0 ? kSeatsImage : kSeatsMaxImage);
        m_pPeopleImage->setAnchorPoint(CCPoint(0, 1));
    }
}

// --- buttons ---------------------------------------------------------------------------------------

void CEmbattlePanelBG::OnClickBack(CCObject*) {
    // Leaves only when a back handler exists and returns true. Otherwise the message box tells the
    // player that one hero must stay.
    if (m_onBack && m_onBack()) return;
    GetMessageBox()->open(0, getLocalStringValue("E_STR_LEAVE_AT_LEAST_ONE_ROLE"), nullptr, nullptr, nullptr);
}

void CEmbattlePanelBG::OnClickQuickEmbattle(CCObject*) {
    // Ignored while the field is in action.
    if (isInAction()) return;
    doQuickEmbattle(kQuickSlideSeconds);
}

// The tavern is the city's: its tap does what the city's tavern does. The
// grid's touches are left alone; a panel that opens over this one switches
// them off through OnOverlapped and its closing gives them back through
// OnShow, while a tap that opens nothing must not leave the grid dead.
void CEmbattlePanelBG::OnClickGoTaven(CCObject*) { CMainScenePanel::runBuildingHandler("onClickTavern"); }

// Sorts the cards by fight point, strongest first, with the stable sort keeping m_cards order
// among ties. It then calls each card's quickEmbattle in that order and relocates the list's
// boundary widgets afterwards.
void CEmbattlePanelBG::doQuickEmbattle(float duration) {
    std::vector<std::pair<CChooseRolePanel*, int>> cards;
    for (CChooseRolePanel* card : m_cards) {
        const int force = card->getFightPoint();
        CCLog("One is %d", force);
        cards.push_back(std::make_pair(card, force));
    }
    std::stable_sort(cards.begin(), cards.end(),
                     [](const std::pair<CChooseRolePanel*, int>& a, const std::pair<CChooseRolePanel*, int>& b) {
                         return a.second > b.second;
                     });
    for (const auto& entry : cards) entry.first->quickEmbattle(duration);
    if (m_pRoleList) m_pRoleList->relocateBoundaryWidgets();
}

// --- the line-up ---------------------------------------------------------------------------------

int CEmbattlePanelBG::getRoleMap(int* ids) {
    CLegion* slots[9] = {};
    if (m_pLayer) m_pLayer->getLegionsMapping(slots);
    int n = 0;
    for (int slot = 0; slot < 9; ++slot) {
        CGKRoleObject* hero = slots[slot] ? locateRole(slots[slot], nullptr) : nullptr;
        ids[slot] = hero ? hero->GetID() : 0;
        n += hero != nullptr;
    }
    return n;
}

// 0 before Init has created the grid.
int CEmbattlePanelBG::getActiveCount() { return m_pLayer ? m_pLayer->getCurrentActiveCount() : 0; }

// --- life cycle -------------------------------------------------------------------------------------

void CEmbattlePanelBG::OnShow() {
    // The list is updated before the empty card is added, so the empty card ends up at the bottom.
    // The delegate is attached again because OnHide cleared it.
    updateRoleListView();
    showGetRolePanel();
    if (m_pLayer) {
        m_pLayer->setEventDelegate(this);
        m_pLayer->setTouchEnabled(true);
    }
    if (!m_bTicking) {
        // An interval of 0 runs the visibility check every frame. m_bTicking keeps it from being
        // scheduled twice.
        CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(CEmbattlePanelBG::onCheckTicTac),
                                                                       this, 0, false);
        m_bTicking = true;
    }
}

// Detaching the delegate stops grid events from reaching a hidden panel until OnShow attaches it
// again.
void CEmbattlePanelBG::OnHide() {
    if (m_pLayer) {
        m_pLayer->setEventDelegate(nullptr);
        m_pLayer->setTouchEnabled(false);
    }
    if (m_bTicking) {
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(CEmbattlePanelBG::onCheckTicTac),
                                                                         this);
        m_bTicking = false;
    }
}

// Only the grid's touches go off. The delegate stays attached, and OnShow turns touches back on.
void CEmbattlePanelBG::OnOverlapped() {
    if (m_pLayer) m_pLayer->setTouchEnabled(false);
}
