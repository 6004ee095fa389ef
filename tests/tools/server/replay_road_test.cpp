// A replay end to end: a robbery on the local server stores its battle;
// the client's replay fetcher asks for it over HTTPS through the request
// layer, the battle entry opens the battle panel on the sample content and
// plays the report to its result, which reaches the result scripts with
// the replay's origin. The HTTP worker is waited for, never slept on.

#include "playback_support.h"
#include "CCHttpClient.h"
#include "NetworkDetector.h"
#include "battle/BattleMan.h"
#include "battle/CopySceneMgr.h"
#include "core/config/DeployConfig.h"
#include "core/config/TransferTrust.h"
#include "data/global/GlobalData.h"
#include "net/MessageMgr.h"
#include "news/NewsMgr.h"
#include "news/NewsPanel.h"
#include "battle_road.h"
#include "server_kit.h"

using namespace battletest;
using cocos2d::extension::CCHttpClient;
namespace stubs = testsupport::scriptstubs;

namespace {

using ReplayRoad = servertest::BattleRoad;

TEST_F(ReplayRoad, AStoredBattleIsFetchedAndPlayedToItsResult) {
    int id = 0;
    bool won = false;
    ASSERT_NO_FATAL_FAILURE(kit.robAPit(id, won));

    CCopySceneMgr::getInst()->doReplay("mine", id);
    ASSERT_TRUE(CCHttpClient::getInstance()->waitForResponses(1, 30.0));
    CCHttpClient::getInstance()->dispatchResponses();
    SlayFieldPanel* panel = BattleMan::GetInst()->GetPanel();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(2, panel->getSkipMode());
    EXPECT_EQ(8, panel->getFromPlace());
    EXPECT_EQ("alice", panel->getReport().atk_name);
    EXPECT_FALSE(panel->getReport().rounds.empty());

    const char* const hook = won ? "showBattleVictoryAPI" : "BattleFailedPanel:show";
    float t = 0;
    for (; t < 600.f && stubs::count(hook) == 0; t += 1.f / 64) stepOnce();
    ASSERT_EQ(1u, stubs::count(hook)) << "no result after " << t << " s";
    if (won) {
        EXPECT_EQ(std::vector<std::string>{"8"}, stubs::callsTo(hook)[0].args);
    }
    EXPECT_FALSE(events.has("overdue"));
    EXPECT_TRUE(events.has("round 1"));
    EXPECT_EQ(BattlePlayback::kFinished, panel->getState());
}

// The robbery reaches the news of both sides; the robber's card replays it
// from the news panel, which closes before the battle opens.
TEST_F(ReplayRoad, TheNewsListsTheRobberyAndItsCardReplaysIt) {
    int id = 0;
    bool won = false;
    ASSERT_NO_FATAL_FAILURE(kit.robAPit(id, won));

    cs::DictPtr reply = kit.request("news", "message", "{\"since\": 0}");
    ASSERT_EQ(0, reply->getItemIntValue("code", -1));
    cs::DictPtr batch(reply->getSubDictionary("data"));
    ASSERT_TRUE(batch);
    CNewsData* news = new CNewsData();
    news->readItems(*batch);
    ASSERT_EQ(1u, news->GetNewsData().size());
    const SNewsItem item = news->GetNewsData()[0];
    EXPECT_EQ("mine", item.kind);
    EXPECT_EQ(id, item.replayId);
    EXPECT_EQ(kit.clock.load(), static_cast<long long>(item.time));
    EXPECT_EQ(0u, item.text.find(won ? "You robbed " : ""));
    EXPECT_NE(std::string::npos, item.text.find(won ? "'s gold mine" : " held off your robbery")) << item.text;

    InstallNewsPanel();
    CNewsMgr::GetInst()->setNewsData(news);
    CNewsMgr::GetInst()->newsPanelObject()->ShowUi(0);
    CNewsPanel* panel = CNewsMgr::GetInst()->newsPanelObject()->getPanel();
    ASSERT_NE(nullptr, panel);
    ASSERT_EQ(1u, panel->cards().size());
    panel->_OnClickPlayBack(panel->cards()[0]->getChildByName("replay_btn"));
    ASSERT_TRUE(CCHttpClient::getInstance()->waitForResponses(1, 30.0));
    CCHttpClient::getInstance()->dispatchResponses();
    EXPECT_EQ(nullptr, CNewsMgr::GetInst()->newsPanelObject()->getPanel());
    SlayFieldPanel* battle = BattleMan::GetInst()->GetPanel();
    ASSERT_NE(nullptr, battle);
    EXPECT_EQ("alice", battle->getReport().atk_name);
    EXPECT_EQ(8, battle->getFromPlace());
}

}  // namespace
