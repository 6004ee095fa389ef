/*
 * Builds and fills the native news panel. Init binds the tabs, the list and the close button,
 * fills the first cards and hooks the list's scroll-to-bottom event. SetNewsTag sets the filter
 * word and refills through _UpdateContent, which clears the cards and resets the cursor.
 * _genNewsItem advances that cursor through the item vector. Each card's buttons carry their
 * item's index, and the click handlers look the item up again through itemAt when pressed.
 */
#include "news/NewsPanel.h"

#include "battle/CopySceneMgr.h"
#include "core/services/MessageBox.h"
#include "core/util/StringUtil.h"
#include "core/util/TimeFormatUtil.h"
#include "data/GKTools.h"
#include "data/cfg/SoundIds.h"
#include "data/player/PlayerCore.h"
#include "data/GameDataMgr.h"
#include "data/user/Userdata.h"
#include "layout/JsonLoader.h"
#include "layout/LayoutWidgets.h"
#include "panels/Snd.h"
#include "widgets/UIButton.h"
#include "widgets/UILabel.h"
#include "widgets/UIScrollView.h"
#include "widgets/UITextArea.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

const char* const kFragment = "fragment";

// Entries are in the order of m_pTabs; NEWS_TAG_PRISON has a filter word but no button here.
const struct {
    const char* button;
    int tag;
} kTabs[4] = {{"all_btn", NEWS_TAG_ALL},
              {"goldmine_btn", NEWS_TAG_GOLDMINE},
              {"arena_btn", NEWS_TAG_ARENA},
              {"plunder_btn", NEWS_TAG_PLUNDER}};

// The default case covers NEWS_TAG_ALL and any unknown tag.
const char* filterOf(int tag) {
    switch (tag) {
    case NEWS_TAG_GOLDMINE: return "mine";
    case NEWS_TAG_ARENA: return "rank";
    case NEWS_TAG_PRISON: return "prison";
    case NEWS_TAG_PLUNDER: return kFragment;
    default: return "all";
    }
}

void withSound(UIWidget* widget, int sound) {
    // Widgets that are not buttons get no sound.
    if (auto* button = dynamic_cast<UIButton*>(widget)) Snd::addSoundIdToButton(button, sound);
}

}  // namespace

const char* const CNewsPanel::kPanelName = "new_panel_1";
const char* const CNewsPanel::kLayout = "panel/news_panel.json";
const char* const CNewsPanel::kCardLayout = "panel/news_card_panel_1.json";

void CNewsPanel::Init() {
    for (int i = 0; i < 4; ++i) {
        m_pTabs[i] = findLayoutWidget<UIWidget>(m_pRoot, kTabs[i].button, kLayout);
        if (!m_pTabs[i]) continue;
        m_pTabs[i]->setWidgetTag(kTabs[i].tag);
        m_pTabs[i]->addReleaseEvent(this, coco_releaseselector(CNewsPanel::_OnClickBtn));
        withSound(m_pTabs[i], E_CHICK_EFFECT);
    }
    m_pList = findLayoutWidget<UIScrollView>(m_pRoot, "news_sv", kLayout);
    if (m_pList) m_pList->setClippingEnable(true);
    if (UIWidget* close = findLayoutWidget<UIWidget>(m_pRoot, "close_btn", kLayout)) {
        close->addReleaseEvent(this, coco_releaseselector(CNewsPanel::_OnClickClose));
        withSound(close, E_CLOSE_PANEL_EFFECT);
    }
    GK_TOOLS::AdaptWindowForFullScreen(this, "message_bg_img", "message_img");
    _UpdateContent();
    if (m_pList) m_pList->addScrollToBottomEvent(this, coco_scrollviewselector(CNewsPanel::_toEndBerth));
}

void CNewsPanel::onPanelDestroyed(CCObject* sender) {
    IBasePanel::onPanelDestroyed(sender);
    // The widget pointers are cleared once the base teardown has run, so none still points into
    // the destroyed tree.
    forgetWidgets();
}

void CNewsPanel::forgetWidgets() {
    for (UIWidget*& tab : m_pTabs) tab = nullptr;
    m_pList = nullptr;
    m_pRobBtn = nullptr;
    m_cards.clear();
}

// --- tabs ------------------------------------------------------------------------------

void CNewsPanel::SetNewsTag(NEWS_TAG tag) {
    // For an unknown tag the tab looks stay as they are, but the filter still becomes "all" and
    // the list is refilled.
    const bool known = tag == NEWS_TAG_ALL || tag == NEWS_TAG_GOLDMINE || tag == NEWS_TAG_ARENA ||
                       tag == NEWS_TAG_PRISON || tag == NEWS_TAG_PLUNDER;
    if (known) {
        for (UIWidget* t : m_pTabs) {
            if (!t) continue;
            // The chosen tab is disabled and shown pressed so it cannot be clicked again; every
            // other tab is made active and normal.
            if (t->getWidgetTag() == tag) {
                t->disable(false);
                t->setPressState(WidgetStateDisabled);
            } else {
                t->active(false);
                t->setPressState(WidgetStateNormal);
            }
        }
    }
    m_strFilter = filterOf(tag);
    _UpdateContent();
}

void CNewsPanel::_OnClickBtn(CCObject* sender) {
    // The widget tag is the NEWS_TAG that Init gave the tab.
    if (auto* widget = dynamic_cast<UIWidget*>(sender)) SetNewsTag(static_cast<NEWS_TAG>(widget->getWidgetTag()));
}

void CNewsPanel::_OnClickClose(CCObject*) {
    if (m_onClose) m_onClose();
}

// --- the list --------------------------------------------------------------------------------

std::vector<SNewsItem>* CNewsPanel::items() {
    return m_itemSource ? m_itemSource() : nullptr;
}

SNewsItem* CNewsPanel::itemAt(int i) {
    std::vector<SNewsItem>* list = items();
    // A button's stored index can outlast a change of the items, so it is checked against the
    // current size.
    if (!list || i < 0 || static_cast<size_t>(i) >= list->size()) return nullptr;
    return &(*list)[i];
}

void CNewsPanel::_UpdateContent() {
    // Without items the existing cards stay on the list.
    if (!items()) return;
    if (m_pList) m_pList->removeAllChildrenAndCleanUp(true);
    m_cards.clear();
    m_pRobBtn = nullptr;
    m_nNextItem = 0;
    // Each call adds at most one card, so this makes up to five; fewer once the filter has no more
    // matching items.
    for (int i = 0; i < kCardsPerFill; ++i) _genNewsItem();
    if (!m_cards.empty() && m_pList) m_pList->scrollToTop();
}

void CNewsPanel::_toEndBerth(CCObject*) {
    for (int i = 0; i < kCardsPerFill; ++i) _genNewsItem();
}

void CNewsPanel::_genNewsItem() {
    std::vector<SNewsItem>* list = items();
    if (!list || !m_pList) return;
    // With item kinds [mine, rank, mine] and filter "mine", the first call makes a card of item 0
    // (cursor 1), the second steps over 1 and makes item 2 (cursor 3), and the third finds
    // nothing.
    while (m_nNextItem < list->size()) {
        const size_t n = m_nNextItem++;
        const SNewsItem& item = (*list)[n];
        if (m_strFilter != "all" && m_strFilter != item.kind) continue;
        UIWidget* card = makeCard(item, static_cast<int>(n));
        // The cursor has already moved past this item, so an item whose card cannot be built is
        // not tried again.
        if (!card) return;
        m_pList->addChildToBottom(card);
        m_cards.push_back(card);
        return;
    }
}

UIWidget* CNewsPanel::makeCard(const SNewsItem& item, int number) {
    UIWidget* card = createWidgetByName(kCardLayout);
    if (!card) return nullptr;
    // The item's text is the server's: shown as it is written.
    if (auto* text = findLayoutWidget<UITextArea>(card, "news_info_tx", kCardLayout))
        text->setText(CStringUtil::escapeMarkup(item.text).c_str());
    if (auto* time = findLayoutWidget<UILabel>(card, "time_tx", kCardLayout)) {
        // The server time is cut to 32 bits, the same width as item.time, before the two are
        // formatted into an elapsed time.
        const unsigned int now = static_cast<unsigned int>(CUserdata::GetInst()->getServerTime());
        time->setText(CTimeFormatUtil::TimeFormat(now, item.time).c_str());
    }
    if (UIWidget* rob = findLayoutWidget<UIWidget>(card, "rob_btn", kCardLayout)) {
        rob->setVisible(item.kind == kFragment);
        rob->addReleaseEvent(this, coco_releaseselector(CNewsPanel::_OnClickRob));
        // The rob button carries the index in its action tag, and the replay button carries it in
        // its widget tag plus 1000: item 7 gets replay tag 1007, and the click handler reads back
        // 1007 - 1000 = 7.
        rob->setActionTag(number);
        withSound(rob, E_CHICK_EFFECT);
        // Every card overwrites this, so it keeps the rob button of the newest card.
        m_pRobBtn = rob;
    }
    if (UIWidget* replay = findLayoutWidget<UIWidget>(card, "replay_btn", kCardLayout)) {
        replay->setWidgetTag(number + kReplayTagBase);
        replay->addReleaseEvent(this, coco_releaseselector(CNewsPanel::_OnClickPlayBack));
        withSound(replay, E_CHICK_EFFECT);
    }
    return card;
}

// --- card buttons ------------------------------------------------------------------------------

void CNewsPanel::_OnClickRob(CCObject* sender) {
    auto* button = dynamic_cast<UIWidget*>(sender);
    SNewsItem* item = button ? itemAt(button->getActionTag()) : nullptr;
    if (!item) return;
    // The message box opens only when the player already holds at least one of the item's
    // material; otherwise the click does nothing.
    if (PlayerCore::getMaterialCount(item->materialId) >= 1)
        GetMessageBox()->open(0, getLocalStringValue("E_STR_NOT_ROB"), nullptr, nullptr, nullptr);
}

void CNewsPanel::_OnClickPlayBack(CCObject* sender) {
    auto* button = dynamic_cast<UIWidget*>(sender);
    SNewsItem* item = button ? itemAt(button->getWidgetTag() - kReplayTagBase) : nullptr;
    if (!item) return;
    // The item's kind serves as the replay place.
    CCopySceneMgr::getInst()->doReplay(item->kind.c_str(), item->replayId);
}
