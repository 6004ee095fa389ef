// The news panel on a hand-built news data set: tabs and filter words, the
// cards and their buttons, five cards per fill and per scroll to the
// bottom, items the filter rejects stepped over, the rob check and the
// close button through the news manager.
#include "core/services/NewsPanel.h"
#include "core/util/TimeFormatUtil.h"
#include "data/GameDataMgr.h"
#include "data/object/GKMaterialObject.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "news/NewsPanel.h"
#include "news_panels_fixture.h"
#include "panels/CUIManager.h"
#include "panels/SceneObject.h"
#include "widgets/UILabel.h"
#include "widgets/UIScrollView.h"
#include "widgets/UITextArea.h"

using namespace cocos2d::extension;

namespace newstest {
namespace {

const int kMaterial = 4;   // "Scroll Fragment" of the sample material table

struct Item {
    const char* kind;
    const char* text;
};

class NewsPanelTest : public NewsPanelsTest {
protected:
    // Items numbered in order; item i happened i minutes before now, has
    // replay id 500 + i and the material kMaterial.
    static void news(const std::vector<Item>& items) {
        CNewsData* data = new CNewsData();
        for (size_t i = 0; i < items.size(); ++i) {
            SNewsItem item;
            item.text = items[i].text;
            item.kind = items[i].kind;
            item.time = static_cast<uint32_t>(kNow - 60 * static_cast<int>(i));
            item.replayId = 500 + static_cast<int>(i);
            item.materialId = kMaterial;
            data->GetNewsData().push_back(item);
        }
        CNewsMgr::GetInst()->setNewsData(data);
    }
    static CNewsPanel* open() {
        CUserdata::GetInst()->setServerTime(kNow);
        CNewsMgr::GetInst()->newsPanelObject()->ShowUi(0);
        return CNewsMgr::GetInst()->newsPanelObject()->getPanel();
    }
    static UIWidget* child(UIWidget* card, const char* name) { return card->getChildByName(name); }
    static std::string text(UIWidget* card) {
        return static_cast<UITextArea*>(child(card, "news_info_tx"))->getStringValue();
    }
    static std::vector<std::string> texts(CNewsPanel* panel) {
        std::vector<std::string> out;
        for (UIWidget* card : panel->cards()) out.push_back(text(card));
        return out;
    }
    // The item number a card stands for, read from its replay button.
    static int itemOf(UIWidget* card) { return child(card, "replay_btn")->getWidgetTag() - 1000; }
};

TEST_F(NewsPanelTest, WithoutNewsDataTheListStaysEmpty) {
    CNewsPanel* panel = open();
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(CUIManager::GetInstance()->isShown(panel));
    EXPECT_EQ("all", panel->filterWord());
    EXPECT_TRUE(panel->cards().empty());
    EXPECT_EQ(0u, panel->newsList()->getChildren()->count());
    panel->SetNewsTag(NEWS_TAG_GOLDMINE);
    panel->_toEndBerth(nullptr);
    EXPECT_EQ("mine", panel->filterWord());
    EXPECT_TRUE(panel->cards().empty());
}

// Tags, filter words, tab looks and the cards of one data set in which a
// rejected item sits between taken ones.
TEST_F(NewsPanelTest, TabsFilterTheCardsAndShowTheirLooks) {
    news({{"mine", "m0"}, {"rank", "r1"}, {"fragment", "f2"}, {"mine", "m3"}, {"prison", "p4"},
          {"rank", "r5"}, {"mine", "m6"}, {"fragment", "f7"}, {"mine", "m8"}, {"mine", "m9"}, {"mine", "m10"}});
    CNewsPanel* panel = open();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ((std::vector<std::string>{"m0", "r1", "f2", "m3", "p4"}), texts(panel));

    const WidgetState N = WidgetStateNormal, D = WidgetStateDisabled;
    const struct {
        int tag;
        const char* word;
        std::vector<std::string> cards;
        std::vector<WidgetState> tabs;   // all, goldmine, arena, plunder
    } cases[] = {
        {NEWS_TAG_GOLDMINE, "mine", {"m0", "m3", "m6", "m8", "m9"}, {N, D, N, N}},
        {NEWS_TAG_ARENA, "rank", {"r1", "r5"}, {N, N, D, N}},
        {NEWS_TAG_PLUNDER, "fragment", {"f2", "f7"}, {N, N, N, D}},
        {NEWS_TAG_PRISON, "prison", {"p4"}, {N, N, N, N}},
        {NEWS_TAG_ALL, "all", {"m0", "r1", "f2", "m3", "p4"}, {D, N, N, N}},
        // An unknown tag shows everything and leaves the tabs as they were.
        {7, "all", {"m0", "r1", "f2", "m3", "p4"}, {D, N, N, N}},
    };
    for (const auto& c : cases) {
        panel->SetNewsTag(static_cast<NEWS_TAG>(c.tag));
        EXPECT_EQ(c.word, panel->filterWord()) << c.tag;
        EXPECT_EQ(c.cards, texts(panel)) << c.tag;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(c.tabs[i], panel->tab(i)->getPressState()) << c.tag << " tab " << i;
            EXPECT_EQ(c.tabs[i] == N, panel->tab(i)->isActive()) << c.tag << " tab " << i;
        }
    }

    // A tab's release sets its own tag.
    panel->_OnClickBtn(panel->tab(1));
    EXPECT_EQ("mine", panel->filterWord());
    // Each card's buttons carry the number of its item, not its place in
    // the list; only fragment cards show the rob button.
    panel->SetNewsTag(NEWS_TAG_PLUNDER);
    ASSERT_EQ(2u, panel->cards().size());
    EXPECT_EQ(2, itemOf(panel->cards()[0]));
    EXPECT_EQ(7, itemOf(panel->cards()[1]));
    EXPECT_EQ(7, panel->lastRobButton()->getActionTag());
    panel->SetNewsTag(NEWS_TAG_ALL);
    for (UIWidget* card : panel->cards()) {
        const bool fragment = text(card)[0] == 'f';
        EXPECT_EQ(fragment, child(card, "rob_btn")->isVisible()) << text(card);
        EXPECT_EQ(itemOf(card), child(card, "rob_btn")->getActionTag()) << text(card);
    }
}

TEST_F(NewsPanelTest, FiveCardsPerFillAndPerScrollToTheBottom) {
    std::vector<Item> items;
    const char* const names[] = {"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11"};
    for (int i = 0; i < 12; ++i) items.push_back({i == 6 ? "rank" : "mine", names[i]});
    news(items);
    CNewsPanel* panel = open();
    ASSERT_EQ(5u, panel->cards().size());
    // The list's own bottom event fills it on.
    panel->newsList()->scrollToBottom();
    EXPECT_EQ(10u, panel->cards().size());
    panel->_toEndBerth(nullptr);
    EXPECT_EQ(12u, panel->cards().size());
    panel->_toEndBerth(nullptr);
    EXPECT_EQ(12u, panel->cards().size());
    EXPECT_EQ(12u, panel->newsList()->getChildren()->count());
    // Cards go below each other, the first at the top.
    EXPECT_GT(panel->cards()[0]->getPosition().y, panel->cards()[1]->getPosition().y);

    // Filtered: the rejected item 6 holds nothing back.
    panel->SetNewsTag(NEWS_TAG_GOLDMINE);
    EXPECT_EQ((std::vector<std::string>{"a0", "a1", "a2", "a3", "a4"}), texts(panel));
    panel->_toEndBerth(nullptr);
    EXPECT_EQ((std::vector<std::string>{"a0", "a1", "a2", "a3", "a4", "a5", "a7", "a8", "a9", "a10"}), texts(panel));
    panel->_toEndBerth(nullptr);
    EXPECT_EQ(11u, panel->cards().size());
    EXPECT_EQ("a11", text(panel->cards().back()));
}

TEST_F(NewsPanelTest, CardTextsAreShownAsTextWithTheirTimes) {
    news({{"mine", "<font color='#ff0000'>Bob</font> & co robbed you"}, {"rank", "plain"}});
    CNewsPanel* panel = open();
    ASSERT_EQ(2u, panel->cards().size());
    EXPECT_EQ("&lt;font color=&apos;#ff0000&apos;&gt;Bob&lt;/font&gt; &amp; co robbed you", text(panel->cards()[0]));
    for (int i = 0; i < 2; ++i) {
        auto* time = static_cast<UILabel*>(child(panel->cards()[i], "time_tx"));
        EXPECT_EQ(CTimeFormatUtil::TimeFormat(kNow, kNow - 60 * i), time->getStringValue());
    }
    EXPECT_NE(std::string(static_cast<UILabel*>(child(panel->cards()[0], "time_tx"))->getStringValue()),
              static_cast<UILabel*>(child(panel->cards()[1], "time_tx"))->getStringValue());
}

TEST_F(NewsPanelTest, RobSaysNoWhileThePlayerHoldsTheItemsMaterial) {
    player("{\"status\": {\"level\": 5}}");
    news({{"fragment", "f0"}, {"fragment", "f1"}});
    CNewsPanel* panel = open();
    UIWidget* rob = child(panel->cards()[1], "rob_btn");
    panel->_OnClickRob(rob);
    EXPECT_TRUE(box.log.empty());
    PlayerCore::addMaterialDelta(kMaterial, 1);
    panel->_OnClickRob(rob);
    ASSERT_EQ(1u, box.log.size());
    EXPECT_EQ("0 " + std::string(getLocalStringValue("E_STR_NOT_ROB")), box.log[0]);
    // Tags outside the items do nothing.
    for (int tag : {-1, 2, 99}) {
        rob->setActionTag(tag);
        panel->_OnClickRob(rob);
        panel->_OnClickPlayBack(rob);
    }
    EXPECT_EQ(1u, box.log.size());
}

// The close button and the news panel seam (what a replay calls) both hide
// the panel through the news manager with the automatic hide.
TEST_F(NewsPanelTest, CloseAndTheSeamHideThePanel) {
    UninstallNewsPanel();
    CNewsMgr::GetInst()->newsPanelObject()->ShowUi(0);
    GetNewsPanel()->HideNewsPanel();   // the logging default
    EXPECT_EQ(1u, log.count("news panel: hide the news panel"));
    ASSERT_NE(nullptr, CNewsMgr::GetInst()->newsPanelObject()->getPanel());

    InstallNewsPanel();
    GetNewsPanel()->HideNewsPanel();
    EXPECT_EQ(nullptr, CNewsMgr::GetInst()->newsPanelObject()->getPanel());
    step(3.f);
    EXPECT_EQ(nullptr, CUIManager::GetInstance()->shownWidget(CNewsPanel::kPanelName));
    GetNewsPanel()->HideNewsPanel();   // not shown: nothing

    CNewsPanel* panel = open();
    panel->_OnClickClose(nullptr);
    step(3.f);
    EXPECT_EQ(nullptr, CUIManager::GetInstance()->shownWidget(CNewsPanel::kPanelName));
}

}  // namespace
}  // namespace newstest
