// A card's replay button against a game server on a loopback port: the
// request names the card's item (kind as the place, its replay id), and
// the reply closes the news panel and opens the battle as a replay. Also
// the screenshot of the panel with its cards.
#include "NetworkDetector.h"
#include "battle/BattleMan.h"
#include "battle/SlayFieldPanel.h"
#include "canned_game_server.h"
#include "data/global/GlobalData.h"
#include "news/NewsPanel.h"
#include "news_panels_fixture.h"
#include "panels/CUIManager.h"
#include "panels/SceneObject.h"
#include "widgets/UIWidget.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace newstest {
namespace {

class NewsReplayTest : public NewsPanelsTest {
protected:
    void SetUp() override {
        // The replay plays through the battle entry.
        services.push_back("battle entry and host");
        NewsPanelsTest::SetUp();
        NetworkDetector::forceType(NetworkDetector::kWifi);
        CGlobalData::GetInst()->m_strGameServer = server.url();
    }
    static CNewsPanel* openWith(const std::vector<SNewsItem>& items) {
        CNewsData* data = new CNewsData();
        data->GetNewsData() = items;
        CNewsMgr::GetInst()->setNewsData(data);
        CNewsMgr::GetInst()->newsPanelObject()->ShowUi(0);
        return CNewsMgr::GetInst()->newsPanelObject()->getPanel();
    }
    static SNewsItem item(const char* kind, const char* text, int minutesAgo, int replayId) {
        SNewsItem i;
        i.kind = kind;
        i.text = text;
        i.time = static_cast<uint32_t>(kNow - 60 * minutesAgo);
        i.replayId = replayId;
        i.materialId = 101;
        return i;
    }

    testsupport::CannedGameServer server;
};

TEST_F(NewsReplayTest, AReplayButtonPlaysItsCardsBattle) {
    server.reply("get", "replay", "{\"code\": 0, \"data\": {\"battle\": \"{\\\"success\\\": 1}\"}}");
    CNewsPanel* panel = openWith({item("mine", "Ann robbed Bob", 3, 41), item("rank", "Cid beat Dee", 5, 42),
                                  item("mine", "Eve robbed Fay", 9, 43)});
    // The "mine" tab: the rank card is rejected, the third item is card 2.
    panel->SetNewsTag(NEWS_TAG_GOLDMINE);
    ASSERT_EQ(2u, panel->cards().size());
    UIWidget* replay = panel->cards()[1]->getChildByName("replay_btn");
    ASSERT_NE(nullptr, replay);
    panel->_OnClickPlayBack(replay);
    ASSERT_TRUE(server.pumpUntil([] { return BattleMan::GetInst()->GetPanel() != nullptr; }));

    ASSERT_EQ(1u, server.requests().size());
    EXPECT_EQ("{\"id\":43,\"place\":\"mine\"}", server.requests()[0].args);
    // The news panel closed before the battle opened, which plays as a replay.
    EXPECT_EQ(nullptr, CNewsMgr::GetInst()->newsPanelObject()->getPanel());
    SlayFieldPanel* battle = BattleMan::GetInst()->GetPanel();
    EXPECT_EQ(2, battle->getSkipMode());
    EXPECT_EQ(8, battle->getFromPlace());
    EXPECT_TRUE(CUIManager::GetInstance()->isShown(battle));
}

TEST_F(NewsReplayTest, PanelWithCardsScreenshot) {
    CNewsPanel* panel = openWith({item("mine", "Ann robbed your gold mine and took 1200 gold", 2, 1),
                                  item("fragment", "Bob plundered a fragment of <Sunblade> from you", 45, 2),
                                  item("rank", "Cid took your place 17 in the arena", 180, 3),
                                  item("mine", "You drove Dee out of gold mine 4", 1500, 4),
                                  item("rank", "Eve challenged you and lost", 4000, 5)});
    ASSERT_EQ(5u, panel->cards().size());
    step(0.5f);
    ASSERT_TRUE(shoot("news_panel_cards.png"));
    // The first card's text and replay button are drawn: not black there.
    UIWidget* card = panel->cards()[0];
    const CCPoint button = card->getChildByName("replay_btn")->getContainerNode()->convertToWorldSpace(CCPointZero);
    const guitest::Rgb p = guitest::programWindow()->at(static_cast<int>(button.x), static_cast<int>(button.y));
    EXPECT_GT(p.r + p.g + p.b, 60) << "replay button at " << button.x << "," << button.y;
    const CCPoint origin = card->getContainerNode()->convertToWorldSpace(CCPointZero);
    int lit = 0;
    for (int x = 40; x < 560; x += 2)
        for (int y = 40; y < 80; y += 2) {
            const guitest::Rgb q = guitest::programWindow()->at(static_cast<int>(origin.x) + x, static_cast<int>(origin.y) + y);
            lit += q.r > 180 && q.g > 180 && q.b > 180;
        }
    EXPECT_GT(lit, 30) << "the card's text";
}

}  // namespace
}  // namespace newstest
