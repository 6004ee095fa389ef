#pragma once
// The native battle news panel: four tabs that filter the news items of the
// news manager's data by kind, a list of cards (the item's text, how long
// ago it happened, a rob button on "fragment" items and a replay button),
// filled five cards at a time: when the list is filled and each time it is
// scrolled to its bottom.
//
//   | tab tag | tab button     | filter word |
//   |---------|----------------|-------------|
//   | 100     | "all_btn"      | "all"       |
//   | 101     | "goldmine_btn" | "mine"      |
//   | 102     | "arena_btn"    | "rank"      |
//   | 103     | none           | "prison"    |
//   | 104     | "plunder_btn"  | "fragment"  |
//   any other tag: "all", the tabs left as they are.
//
// The list keeps its own cursor into the items: an item the filter rejects
// is stepped over, so it never holds back the items after it. A card's rob
// button (action tag) and replay button (widget tag - 1000) carry the
// number of the item they stand for. Item texts come from the server and
// are shown as text, never as markup.
//
// The panel reads its items and closes through what its owner gives it (the
// news manager's handle sets both before every show), so it knows nothing
// of the manager.
//
// Ownership: made by the news manager's handle (SceneObject.h); the cards
// belong to the list; widget pointers are borrowed from the panel's tree
// and forgotten when it is destroyed. Threads: main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "news/NewsItem.h"
#include "panels/IBasePanel.h"

namespace cocos2d {
namespace extension {
class UIScrollView;
}
}  // namespace cocos2d

enum NEWS_TAG : int {
    NEWS_TAG_ALL = 100,
    NEWS_TAG_GOLDMINE = 101,
    NEWS_TAG_ARENA = 102,
    NEWS_TAG_PRISON = 103,
    NEWS_TAG_PLUNDER = 104,
};

class CNewsPanel : public IBasePanel {
public:
    static const char* const kPanelName;   // "new_panel_1"
    static const char* const kLayout;      // "panel/news_panel.json"
    static const char* const kCardLayout;  // "panel/news_card_panel_1.json"
    static constexpr int kCardsPerFill = 5;
    static constexpr int kReplayTagBase = 1000;

    const char* GetPanelName() override { return kPanelName; }
    const char* GetPanelResPath() override { return kLayout; }
    void Init() override;
    void onPanelDestroyed(cocos2d::CCObject* sender) override;

    // The items to show; the source gives null while there are none (as
    // having no source does). Borrowed for the call.
    typedef std::function<std::vector<SNewsItem>*()> ItemSource;
    void setItemSource(ItemSource source) { m_itemSource = std::move(source); }
    // What the close button does; without one it does nothing.
    typedef std::function<void()> CloseHandler;
    void setCloseHandler(CloseHandler handler) { m_onClose = std::move(handler); }

    // The tab looks and filter word of the tag, then the list filled again.
    void SetNewsTag(NEWS_TAG tag);

    void _OnClickBtn(cocos2d::CCObject* sender);
    void _OnClickClose(cocos2d::CCObject* sender);
    void _OnClickRob(cocos2d::CCObject* sender);
    void _OnClickPlayBack(cocos2d::CCObject* sender);
    // The list's scroll-to-bottom event: five more cards.
    void _toEndBerth(cocos2d::CCObject* sender);
    void _UpdateContent();
    // At most one card: the next item the filter takes.
    void _genNewsItem();

    const std::string& filterWord() const { return m_strFilter; }
    const std::vector<cocos2d::extension::UIWidget*>& cards() const { return m_cards; }
    cocos2d::extension::UIScrollView* newsList() { return m_pList; }
    cocos2d::extension::UIWidget* tab(int i) { return i >= 0 && i < 4 ? m_pTabs[i] : nullptr; }
    cocos2d::extension::UIWidget* lastRobButton() { return m_pRobBtn; }

private:
    // The news items; null while the source has none.
    std::vector<SNewsItem>* items();
    SNewsItem* itemAt(int i);
    cocos2d::extension::UIWidget* makeCard(const SNewsItem& item, int number);
    void forgetWidgets();

    // "all_btn", "goldmine_btn", "arena_btn", "plunder_btn".
    cocos2d::extension::UIWidget* m_pTabs[4] = {nullptr, nullptr, nullptr, nullptr};
    cocos2d::extension::UIScrollView* m_pList = nullptr;
    cocos2d::extension::UIWidget* m_pRobBtn = nullptr;
    std::string m_strFilter = "all";
    std::vector<cocos2d::extension::UIWidget*> m_cards;
    // The next item a card may be made of.
    size_t m_nNextItem = 0;
    ItemSource m_itemSource;
    CloseHandler m_onClose;
};
