#pragma once
// The native chat drawer: three channel tabs (world, legion, loudspeaker),
// a list of message lines (newest at the top), an edit box with its send
// button, the speaker count of the channel, and a handle that slides the
// drawer out from the left edge (a tap toggles it, a drag moves it).
// CChatCellPanel is one message line.
//
// Texts from other players (names, messages) are shown as text, never read
// as markup.
//
// The drawer and its lines reach the messages, the sends and the red bags
// through their delegate (ChatDrawerDelegate.h), which the chat manager's
// handle sets before every show; without one the lists stay empty and the
// buttons do nothing.
//
// Ownership: made by the chat manager's persistent handle; widgets are
// borrowed from the panel's tree; the edit box lives in the tree's render
// nodes. Threads: main thread only.

#include <string>

#include "CCEditBox.h"
#include "chat/ChatDrawerDelegate.h"
#include "panels/IBasePanel.h"
#include "widgets/UIPanel.h"

namespace cocos2d {
namespace extension {
class UIButton;
class UILabel;
class UIScrollView;
class UITextArea;
}  // namespace extension
}  // namespace cocos2d

struct ST_ChatData;

class CChatCellPanel : public cocos2d::extension::UIPanel {
public:
    static const char* const kLayout;   // "panel/chat_info_panel.json"

    // The line built from its layout and bound; null when the layout
    // cannot be built.
    static CChatCellPanel* createInst();
    // The bare widget the layout builder makes the root of.
    static CChatCellPanel* create();

    // The record is read, not kept.
    void setData(ST_ChatData* message);
    // Who opens the line's red bag (borrowed).
    void setDelegate(ChatDrawerDelegate* delegate) { m_pDelegate = delegate; }
    // "time_tx" to how long ago the message came.
    void updateTime();
    void _onClickGetRedBag(cocos2d::CCObject* sender);
    void update(float) override {}

    int getKind() const { return m_nKind; }
    int getRedBagId() const { return m_nRedBagId; }
    cocos2d::extension::UILabel* nameLabel() { return m_pName; }
    cocos2d::extension::UITextArea* contentText() { return m_pContent; }
    cocos2d::extension::UILabel* timeLabel() { return m_pTime; }
    cocos2d::extension::UIWidget* awardButton() { return m_pAward; }

private:
    void bind();

    cocos2d::extension::UILabel* m_pName = nullptr;
    cocos2d::extension::UITextArea* m_pContent = nullptr;
    cocos2d::extension::UILabel* m_pTime = nullptr;
    cocos2d::extension::UIWidget* m_pAward = nullptr;
    ChatDrawerDelegate* m_pDelegate = nullptr;
    int m_nTime = 0;
    int m_nRedBagId = 0;
    int m_nKind = 0;
};

class CChatMainPanel : public IBasePanel, public cocos2d::extension::CCEditBoxDelegate {
public:
    static const char* const kPanelName;   // "CChatMainPanel"
    static const char* const kLayout;      // "panel/chat_bg_panel.json"
    static constexpr float kTapSlideSeconds = 0.15f;
    static constexpr float kDragSlideSeconds = 0.2f;
    static constexpr float kTimeRefreshSeconds = 60.f;

    ~CChatMainPanel() override;
    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    bool isOrdered() override { return false; }
    // Who keeps the messages (borrowed); its lines get it too.
    void setDelegate(ChatDrawerDelegate* delegate) { m_pDelegate = delegate; }
    void onPanelDestroyed(cocos2d::CCObject* sender) override;

    // Lines for the active channel's history (when the list is empty) and
    // its incoming messages; only while the drawer is open. The history and
    // the list keep the newest kChatHistoryLines (oldest dropped).
    void updateChat();
    // The speaker count of the active channel.
    void updateLittlePanelState();
    void clearInputWords();
    // The edit box's touch switch.
    void setInputEnabled(bool enabled);
    // Slides the drawer closed.
    void slowClosePanel();

    void _onClickClose(cocos2d::CCObject* sender);
    void _onMoveCloseBtn(cocos2d::CCObject* sender);
    void _onMoveCancelCloseBtn(cocos2d::CCObject* sender);
    void _onClickSend(cocos2d::CCObject* sender);
    void _onClickChannels(cocos2d::CCObject* sender);

    void editBoxEditingDidBegin(cocos2d::extension::CCEditBox*) override {}
    void editBoxEditingDidEnd(cocos2d::extension::CCEditBox* box) override;
    void editBoxTextChanged(cocos2d::extension::CCEditBox* box, const std::string& text) override;
    void editBoxReturn(cocos2d::extension::CCEditBox*) override {}

    // Per frame: the lines' time labels every 60 s.
    void update(float dt) override;

    int getActiveChannel() const { return m_nChannel; }
    bool isOpen() const { return m_bOpen; }
    // The message limit ("DialogLimit"); not above 0 means none.
    int getLimit() const { return m_nLimit; }
    void _setActiveChannel(int channel);
    cocos2d::extension::UIScrollView* chatList() { return m_pList; }
    cocos2d::extension::UIWidget* drawer() { return m_pDrawer; }
    cocos2d::extension::UIWidget* tab(int channel) { return channel >= 0 && channel < 3 ? m_pTabs[channel] : nullptr; }
    cocos2d::extension::CCEditBox* editBox() { return m_pEditBox; }
    cocos2d::extension::UILabel* nameLabel() { return m_pNameTx; }
    cocos2d::extension::UILabel* numberLabel() { return m_pNumberTx; }

private:
    // Moves the drawer to x in the given time, the close button untouchable
    // meanwhile, then onSlideEnded.
    void slideTo(float x, float seconds);
    void onSlideEnded();
    void addLine(ST_ChatData* message);
    float drawerWidth();
    void forgetWidgets();

    cocos2d::extension::UIWidget* m_pTabs[3] = {nullptr, nullptr, nullptr};
    cocos2d::extension::UIWidget* m_pDrawer = nullptr;
    cocos2d::extension::UIWidget* m_pSendBtn = nullptr;
    cocos2d::extension::UIScrollView* m_pList = nullptr;
    cocos2d::extension::CCEditBox* m_pEditBox = nullptr;
    cocos2d::extension::UILabel* m_pNameTx = nullptr;
    cocos2d::extension::UILabel* m_pNumberTx = nullptr;
    cocos2d::extension::UIWidget* m_pCloseBtn = nullptr;
    ChatDrawerDelegate* m_pDelegate = nullptr;
    int m_nChannel = 0;
    bool m_bOpen = false;
    int m_nLimit = -1;
    float m_fSinceRefresh = 0.f;
    bool m_bScheduled = false;
    // The drag of the close button: its touch start and the drawer's x then.
    cocos2d::CCPoint m_dragStart = cocos2d::CCPoint(-1.f, -1.f);
    float m_fDragOriginX = 0.f;
};
