/*
 * Implements the chat drawer and its message lines. CChatCellPanel builds a line from its layout,
 * fills it from one record and sends its award button either to the gold tree script or to the
 * delegate's red bag. CChatMainPanel binds its widgets in Init, starts on the world channel and
 * schedules a per-frame update that refreshes every line's time label once a minute. A tab switch
 * clears the list and rebuilds it through updateChat, which pulls history and waiting messages
 * from the delegate, but only while m_bOpen is set. The close button toggles, drags and snaps the
 * drawer, and every slide ends by re-applying the active channel, which refreshes the lines.
 */
#include "chat/ChatMainPanel.h"

#include <climits>

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "ccUTF8.h"
#include "chat/ChatData.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "core/services/MessageBox.h"
#include "core/util/SafeFormat.h"
#include "core/util/StringUtil.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/cfg/SoundIds.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKObjectManager.h"
#include "data/player/PlayerCore.h"
#include "data/player/PlayerData.h"
#include "core/json/CSJsonDictionary.h"
#include "layout/LayoutWidget.h"
#include "layout/LayoutWidgets.h"
#include "panels/Snd.h"
#include "panels/UISvr.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UIScrollView.h"
#include "widgets/UITextArea.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

const int kRootZOrder = 999999;
// Indexed by channel code: Init gives each tab its index as action tag, and _onClickChannels
// passes that tag on as the channel.
const char* const kTabNames[3] = {"world_btn", "legion_btn", "say_btn"};
const ccColor3B kEditedColour = {144, 238, 144};   // light green: the text after the word filter

// 0 when the looked-up object is not a material stack, so the speaker label then reads "0/1".
int speakerCount(int materialId) {
    auto* stack =
        dynamic_cast<CGKMaterialObject*>(CGKObjectManager::GetInst()->GetGKObject(materialId, OBJECT_TYPE_MATERIAL));
    return stack ? stack->GetCount() : 0;
}

// "id" of the scripts' legion data; -1 without a legion.
int legionId() {
    // The scripts' legion data arrives as JSON text; without an "id" item the default -1 is
    // returned, which _setActiveChannel reads as no legion.
    std::string json;
    executeStringFunc(json, "getLegionDataAPI", "");
    cs::CSJsonDictionary legion;
    legion.initWithDescription(json.c_str());
    return legion.getItemIntValue("id", -1);
}

void showWidget(UIWidget* widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

}  // namespace

// --- one message line --------------------------------------------------------------------

const char* const CChatCellPanel::kLayout = "panel/chat_info_panel.json";

CChatCellPanel* CChatCellPanel::create() { return createLayoutWidget<CChatCellPanel>(); }

CChatCellPanel* CChatCellPanel::createInst() {
    // bind runs only once the layout's children exist, so its lookups can find them.
    CChatCellPanel* line = buildLayoutWidget<CChatCellPanel>(kLayout);
    if (line) line->bind();
    return line;
}

// A missing widget stays null, and every later use checks for it.
void CChatCellPanel::bind() {
    m_pName = findLayoutWidget<UILabel>(this, "player_name_tx", kLayout);
    m_pContent = findLayoutWidget<UITextArea>(this, "chat_info_tx", kLayout);
    m_pTime = findLayoutWidget<UILabel>(this, "time_tx", kLayout);
    m_pAward = findLayoutWidget<UIWidget>(this, "get_award_btn", kLayout);
    if (m_pAward) m_pAward->addReleaseEvent(this, coco_releaseselector(CChatCellPanel::_onClickGetRedBag));
}

void CChatCellPanel::setData(ST_ChatData* message) {
    if (!message) return;
    // Names and messages come from other players: shown as text.
    const std::string name = CStringUtil::escapeMarkup(message->name);
    std::string content;
    bool award = false;
    // Reset first so a line filled again never keeps an earlier bag id.
    m_nRedBagId = 0;
    if (message->kind == kChatGoldTree) {
        // The name is escaped before it is formatted in, so a gold tree line carries no markup
        // from the sender.
        content = SafeFormat(getLocalStringValue("E_STR_CHAT_INFO"), name);
        award = true;
    } else if (message->kind == kChatRedBag) {
        content = getLocalStringValue("E_STR_RED_BAG_CHAT");
        // A red bag sent by the player shows no button and keeps id 0; any other sender's bag
        // shows the button and stores its id for the click.
        if (message->uid != PlayerCore::getPlayerUID()) {
            award = true;
            m_nRedBagId = message->redBagId;
        }
    } else {
        content = CStringUtil::escapeMarkup(message->content);
    }
    if (m_pContent) m_pContent->setText(content.c_str());
    showWidget(m_pAward, award);
    if (m_pName) m_pName->setText((name + ": ").c_str());
    // Kind and time are kept for the award click and for the minute refresh.
    m_nKind = message->kind;
    m_nTime = message->time;
    updateTime();
}

void CChatCellPanel::updateTime() {
    // Recomputed from the stored send time on each call, so the label keeps aging while the text
    // stays put.
    if (m_pTime) m_pTime->setText(GK_TOOLS::IntToTimeAgo(m_nTime).c_str());
}

void CChatCellPanel::_onClickGetRedBag(CCObject*) {
    if (m_nKind == kChatGoldTree) {
        executeScriptChunk("require 'ceremony/panel/legion/goldtree_panel' openGoldTreePanel()");
    } else if (m_nKind == kChatRedBag) {
        // The id is 0 only for the player's own bag, whose button setData hides.
        if (m_pDelegate) m_pDelegate->openChatRedBag(m_nRedBagId);
    }
}

// --- the drawer ----------------------------------------------------------------------------

const char* const CChatMainPanel::kPanelName = "CChatMainPanel";
const char* const CChatMainPanel::kLayout = "panel/chat_bg_panel.json";

CChatMainPanel::~CChatMainPanel() {
    // onPanelDestroyed clears the flag, so the scheduler is never asked twice.
    if (m_bScheduled) CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
}

void CChatMainPanel::Init() {
    m_pRoot->setWidgetZOrder(kRootZOrder);
    m_nLimit = getGlobalIntValue("DialogLimit", -1);
    m_pDrawer = findLayoutWidget<UIWidget>(m_pRoot, "chat_bg_img", kLayout);
    // The drawer starts off screen at x = -width, matching m_bOpen's initial false.
    if (m_pDrawer) m_pDrawer->setPosition(CCPoint(-drawerWidth(), 0.f));
    m_pCloseBtn = findLayoutWidget<UIWidget>(m_pDrawer, "close_btn", kLayout);
    if (m_pCloseBtn) {
        m_pCloseBtn->addReleaseEvent(this, coco_releaseselector(CChatMainPanel::_onClickClose));
        m_pCloseBtn->addMoveEvent(this, coco_moveselector(CChatMainPanel::_onMoveCloseBtn));
        m_pCloseBtn->addCancelEvent(this, coco_cancelselector(CChatMainPanel::_onMoveCancelCloseBtn));
        if (auto* button = dynamic_cast<UIButton*>(m_pCloseBtn)) Snd::addSoundIdToButton(button, E_CLOSE_PANEL_EFFECT);
    }
    m_pSendBtn = findLayoutWidget<UIWidget>(m_pRoot, "send_btn", kLayout);
    if (m_pSendBtn) {
        m_pSendBtn->addReleaseEvent(this, coco_releaseselector(CChatMainPanel::_onClickSend));
        if (auto* button = dynamic_cast<UIButton*>(m_pSendBtn)) Snd::addSoundIdToButton(button, E_CHICK_EFFECT);
    }
    m_pList = findLayoutWidget<UIScrollView>(m_pRoot, "chat_info_sv", kLayout);
    if (m_pList) {
        m_pList->setDirection(SCROLLVIEW_DIR_VERTICAL);
        m_pList->setClippingEnable(true);
    }
    if (auto* field = findLayoutWidget<UIImageView>(m_pRoot, "chat_info_bg_ico", kLayout))
        m_pEditBox = UISvr::replaceUIImageViewByCCEditBox(field);
    if (m_pEditBox) {
        m_pEditBox->setInputMode(kEditBoxInputModeEmailAddr);
        m_pEditBox->setReturnType(kKeyboardReturnTypeDone);
        // Characters in UTF-8 bytes with room to spare; no limit without one.
        m_pEditBox->setMaxLength(m_nLimit > 0 ? m_nLimit * 2 + 10 : -1);
        m_pEditBox->setFontSize(24);
        m_pEditBox->setFontColor(ccBLACK);
        m_pEditBox->setDelegate(this);
    }
    m_pNameTx = findLayoutWidget<UILabel>(m_pRoot, "name_tx", kLayout);
    m_pNumberTx = findLayoutWidget<UILabel>(m_pRoot, "number_tx", kLayout);
    for (int i = 0; i < 3; ++i) {
        m_pTabs[i] = findLayoutWidget<UIWidget>(m_pRoot, kTabNames[i], kLayout);
        if (!m_pTabs[i]) continue;
        m_pTabs[i]->setActionTag(i);
        m_pTabs[i]->addReleaseEvent(this, coco_releaseselector(CChatMainPanel::_onClickChannels));
        if (auto* button = dynamic_cast<UIButton*>(m_pTabs[i])) Snd::addSoundIdToButton(button, E_CHICK_EFFECT);
    }
    // m_bOpen is still false here, so updateChat returns at once and the list stays empty until
    // the drawer first opens.
    _setActiveChannel(kChatWorld);
    // INT_MIN makes this update run before the other scheduled per-frame updates.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, INT_MIN, false);
    m_bScheduled = true;
}

void CChatMainPanel::onPanelDestroyed(CCObject* sender) {
    IBasePanel::onPanelDestroyed(sender);
    // After the base handling, updates stop and the widget pointers are nulled, so later calls
    // such as updateChat, slideTo and update find null and return.
    if (m_bScheduled) CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    m_bScheduled = false;
    forgetWidgets();
}

void CChatMainPanel::forgetWidgets() {
    for (UIWidget*& tab : m_pTabs) tab = nullptr;
    m_pDrawer = m_pSendBtn = m_pCloseBtn = nullptr;
    m_pList = nullptr;
    m_pEditBox = nullptr;
    m_pNameTx = m_pNumberTx = nullptr;
}

float CChatMainPanel::drawerWidth() { return m_pDrawer ? m_pDrawer->getContentSize().width : 0.f; }

// Tabs: the active one pressed and untouchable on top; the legion tab
// disabled when the player has no legion; the others usable.
void CChatMainPanel::_setActiveChannel(int channel) {
    // Runs the legion script on every switch, so the legion tab follows joining or leaving.
    const bool noLegion = legionId() == -1;
    for (int i = 0; i < 3; ++i) {
        UIWidget* tab = m_pTabs[i];
        if (!tab) continue;
        if (i == channel) {
            tab->setPressState(WidgetStateSelected);
            tab->setTouchEnable(false);
            tab->setWidgetZOrder(3);
        } else if (i == kChatLegion && noLegion) {
            tab->setPressState(WidgetStateDisabled);
            tab->setTouchEnable(false);
            tab->setWidgetZOrder(1);
        } else {
            tab->setPressState(WidgetStateNormal);
            tab->setTouchEnable(true);
            tab->setWidgetZOrder(1);
        }
    }
    m_nChannel = channel;
    // The list is cleared so that updateChat, finding it empty, reloads the channel's whole
    // history.
    if (m_pList) m_pList->removeAllChildrenAndCleanUp(true);
    updateChat();
    updateLittlePanelState();
    if (m_pDelegate) m_pDelegate->setLastChannel(channel);
}

void CChatMainPanel::updateLittlePanelState() {
    UIWidget* icon = m_pRoot ? m_pRoot->getChildByName("xiaolaba_ico") : nullptr;
    const char* key = nullptr;
    int materialId = 0;
    // World shows the little speaker, loudspeaker the loud one; legion hides the name, the count
    // and the icon, since it costs no speaker.
    if (m_nChannel == kChatWorld) {
        key = "E_STR_CHAT_XIAOLABA_NAME", materialId = kLittleSpeakerId;
    } else if (m_nChannel == kChatLoudSpeaker) {
        key = "E_STR_CHAT_DALABA_NAME", materialId = kLoudSpeakerId;
    }
    showWidget(m_pNameTx, key != nullptr);
    showWidget(m_pNumberTx, key != nullptr);
    showWidget(icon, key != nullptr);
    if (!key) return;
    if (m_pNameTx) m_pNameTx->setText(getLocalStringValue(key));
    // With three speakers in stock this reads "3/1": the stock against the one a message costs.
    if (m_pNumberTx) m_pNumberTx->setText((std::to_string(speakerCount(materialId)) + "/1").c_str());
}

void CChatMainPanel::addLine(ST_ChatData* message) {
    // Called only from updateChat after it has checked the list; addChildToTop keeps the newest
    // line uppermost, and the delegate goes along for red bag clicks.
    CChatCellPanel* line = CChatCellPanel::createInst();
    if (!line) return;
    line->setData(message);
    line->setDelegate(m_pDelegate);
    m_pList->addChildToTop(line);
}

// The history and the list keep the channel's newest kChatHistoryLines
// messages on every add: lines for records that would be trimmed at once
// are never made, and the oldest lines (lowest in the list) go first.
void CChatMainPanel::updateChat() {
    if (!m_bOpen || !m_pList || !m_pDelegate) return;
    ChatDrawerDelegate* chat = m_pDelegate;
    const size_t keep = kChatHistoryLines;
    std::list<ST_ChatData*> fresh;
    // A copy of the history comes first only when the list is empty; the waiting messages are
    // appended after it. Example: empty list, 25 history and 10 waiting records make 35, skip is 5
    // and 30 lines are made.
    if (m_pList->getChildren()->count() == 0) fresh = chat->history(m_nChannel);
    chat->takeIncoming(m_nChannel, &fresh);
    size_t skip = fresh.size() > keep ? fresh.size() - keep : 0;
    for (ST_ChatData* message : fresh) {
        if (skip > 0) {
            --skip;
            continue;
        }
        addLine(message);
    }
    // The records behind the lines are only read while a line is made.
    chat->trimHistory(m_nChannel, keep);
    // Example: a full list of 30 plus 4 new lines is 34, so the 4 bottom (oldest) lines are
    // removed.
    while (m_pList->getChildren()->count() > keep && m_pList->getBottomChild())
        m_pList->removeChild(m_pList->getBottomChild(), true);
    // The newest lines are at the top, so this shows them.
    m_pList->scrollToTop();
}

void CChatMainPanel::clearInputWords() {
    if (m_pEditBox) m_pEditBox->setText("");
}

void CChatMainPanel::setInputEnabled(bool enabled) {
    if (m_pEditBox) m_pEditBox->setTouchEnabled(enabled);
}

// --- sliding -------------------------------------------------------------------------------

void CChatMainPanel::slideTo(float x, float seconds) {
    if (!m_pDrawer) return;
    if (m_pCloseBtn) m_pCloseBtn->setTouchEnable(false);
    // A new slide replaces a running one, whose pending onSlideEnded then never fires.
    m_pDrawer->stopAllActions();
    m_pDrawer->runAction(CCSequence::create(CCMoveTo::create(seconds, CCPoint(x, m_pDrawer->getPosition().y)),
                                            CCCallFunc::create(this, callfunc_selector(CChatMainPanel::onSlideEnded)),
                                            nullptr));
}

void CChatMainPanel::onSlideEnded() {
    if (m_pCloseBtn) m_pCloseBtn->setTouchEnable(true);
    // The edit box goes back over its field (the keyboard may have moved it).
    UIWidget* field = m_pRoot ? m_pRoot->getChildByName("chat_info_bg_ico") : nullptr;
    if (m_pEditBox && field) m_pEditBox->setPosition(field->getPosition());
    // After opening, this fills the list; after closing, the list is cleared and updateChat
    // returns early, so a closed drawer holds no lines.
    _setActiveChannel(m_nChannel);
}

void CChatMainPanel::_onClickClose(CCObject*) {
    m_bOpen = !m_bOpen;
    // A tap on a closed drawer slides it to x 0 in 0.15 s; on an open one, back to -width.
    slideTo(m_bOpen ? 0.f : -drawerWidth(), kTapSlideSeconds);
}

void CChatMainPanel::slowClosePanel() {
    m_bOpen = false;
    slideTo(-drawerWidth(), kDragSlideSeconds);
}

void CChatMainPanel::_onMoveCloseBtn(CCObject*) {
    if (!m_pDrawer || !m_pCloseBtn) return;
    const CCPoint start = m_pCloseBtn->getTouchStartPos();
    // A touch start unlike the stored one marks a new drag, whose origin is the drawer's x at that
    // moment.
    if (!start.equals(m_dragStart)) {
        m_dragStart = start;
        m_fDragOriginX = m_pDrawer->getPosition().x;
    }
    // Example: width 400, origin -400 and a finger moved 150 right give -250; the next line clamps
    // the result into [-width, 0].
    float x = m_fDragOriginX + (m_pCloseBtn->getTouchMovePos().x - start.x);
    const float width = drawerWidth();
    x = x < -width ? -width : (x > 0.f ? 0.f : x);
    m_pDrawer->setPosition(CCPoint(x, m_pDrawer->getPosition().y));
}

void CChatMainPanel::_onMoveCancelCloseBtn(CCObject*) {
    if (!m_pDrawer) return;
    // Forgets the drag, so the next one records a fresh origin.
    m_dragStart = CCPoint(-1.f, -1.f);
    // Snaps to the nearer end: with width 400, x -250 closes the drawer and x -150 opens it.
    m_bOpen = m_pDrawer->getPosition().x >= -drawerWidth() / 2;
    slideTo(m_bOpen ? 0.f : -drawerWidth(), kDragSlideSeconds);
}

// --- input ---------------------------------------------------------------------------------

void CChatMainPanel::_onClickSend(CCObject*) {
    // A null text from the box counts as empty.
    const std::string text = m_pEditBox && m_pEditBox->getText() ? m_pEditBox->getText() : "";
    if (text.empty()) {
        GetMessageBox()->open(0, getLocalStringValue("E_STR_CHATINPUTISEMPTY"), nullptr, nullptr, nullptr);
        return;
    }
    ChatDrawerDelegate* chat = m_pDelegate;
    if (!chat) return;
    const std::string name = PlayerCore::getPlayerName();
    switch (m_nChannel) {
        case kChatWorld: chat->sendWorldChat(name, text); break;
        case kChatLegion: chat->sendLegion(name, text); break;
        case kChatLoudSpeaker: chat->sendLoudSpeaker(name, text); break;
        default: CCLog("=== Invalid chat channel: %d ===", m_nChannel);
    }
}

void CChatMainPanel::_onClickChannels(CCObject* sender) {
    // The action tag is the channel code that Init gave the tab.
    if (auto* tab = dynamic_cast<UIWidget*>(sender)) _setActiveChannel(tab->getActionTag());
}

void CChatMainPanel::editBoxTextChanged(CCEditBox* box, const std::string& text) {
    // Example: with limit 30, text over it is cut to its first 90 bytes and a notice names the
    // limit.
    if (m_nLimit > 0 && GK_TOOLS::getNameLen(text.c_str()) > m_nLimit) {
        // The first limit × 3 bytes, never half a character.
        const size_t keep = static_cast<size_t>(m_nLimit) * 3;
        const std::string cut =
            text.size() > keep ? text.substr(0, cc_utf8_cut_bytes(text.data(), text.size(), keep)) : text;
        box->setText(cut.c_str());
        GetMessageBox()->open(0, SafeFormat(getLocalStringValue("E_STR_CHAT_LEGION_CHAT_NOT_30_WORD"), m_nLimit).c_str(),
                              nullptr, nullptr, nullptr);
    }
    // Black marks unfiltered text again after editBoxEditingDidEnd turned it green.
    box->setFontColor(ccBLACK);
}

void CChatMainPanel::editBoxEditingDidEnd(CCEditBox* box) {
    // The word filter runs once, when editing ends, and its result replaces the typed text.
    box->setText(getFilteredName(box->getText()).c_str());
    box->setFontColor(kEditedColour);
}

void CChatMainPanel::update(float dt) {
    m_fSinceRefresh += dt;
    if (m_fSinceRefresh < kTimeRefreshSeconds) return;
    // Resetting to zero drops the time beyond 60 s, so refreshes come at least 60 s apart.
    m_fSinceRefresh = 0.f;
    CCArray* lines = m_pList ? m_pList->getChildren() : nullptr;
    for (unsigned int i = 0; lines && i < lines->count(); ++i) {
        // Children that are not message lines are skipped.
        if (auto* line = dynamic_cast<CChatCellPanel*>(lines->objectAtIndex(i))) line->updateTime();
    }
}
