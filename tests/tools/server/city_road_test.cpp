// The login road goes on into the city, in process against the local
// server: after the enter button and the login bar the city panel stands
// with its buildings, and a tap on the farm (once the farm's time has
// come) harvests food on the server and on the client alike. The news
// act hands chat lines back in the shape the client's news readers take.
//
// The director is stepped by the test. Where a reply travels through a
// worker thread the test steps frames until it arrives, with a bound on the
// wall time so a lost reply fails instead of hanging.
#include "city_road_fixture.h"

using namespace cityroad;

namespace {

TEST_F(CityRoad, EnterLeadsIntoTheCityAndTheFarmHarvestsOnBothSides) {
    // Enter: past the login bar the city stands in the login screen's place.
    ASSERT_NO_FATAL_FAILURE(enterTheCity());
    CMainScenePanel* city = CMainSceneMgr::GetInst()->getPanel();
    ASSERT_NE(city, nullptr) << tail();
    EXPECT_FALSE(log.contains("open main city (not connected yet)"));
    std::string top;
    CUIManager::GetInstance()->getOrder()->getTopMost(top);
    EXPECT_EQ(top, "CMainScenePanel");
    EXPECT_NE(city->GetFarmBtn(), nullptr);
    EXPECT_EQ(testsupport::scriptstubs::count("NewsManager:launchNews"), 1u);
    EXPECT_EQ(testsupport::scriptstubs::count("DuplicateMgr:loginGetReward"), 1u);
    EXPECT_TRUE(exits.empty());

    // The farm is not ready yet: a tap sends nothing.
    const int uid = PlayerCore::getPlayerUID();
    ASSERT_GT(uid, 0);
    const int food = PlayerCore::getFoodValue();
    const long long stored = storedFood(uid);
    EXPECT_EQ(stored, food);
    tap(city->GetFarmBtn());
    EXPECT_FALSE(city->isHarvestPending());

    // Seven minutes later on both clocks the tap harvests.
    kit.clock += 420;
    CUserdata::GetInst()->setServerTime(static_cast<int>(kit.clock.load()));
    tap(city->GetFarmBtn());
    EXPECT_TRUE(city->isHarvestPending());
    ASSERT_TRUE(until([&] { return !city->isHarvestPending(); })) << tail();
    const int harvested = PlayerCore::getFoodValue() - food;
    EXPECT_GT(harvested, 0);
    EXPECT_EQ(storedFood(uid), stored + harvested);
    EXPECT_EQ(CUserdata::GetInst()->getFarmTime(), static_cast<int>(kit.clock.load()));
    EXPECT_EQ(testsupport::scriptstubs::count("playCollectFlyAni"), 1u);
    EXPECT_TRUE(exits.empty());
}

TEST_F(CityRoad, NewsHandsChatLinesToTheReadersShape) {
    kit.login("reader");
    using servertest::Dict;
    ASSERT_EQ(kit.request("legiontalk", "message", R"({"name":"reader","content":"hold the gate"})")
                  ->getItemIntValue("code", -1),
              0);
    ASSERT_EQ(kit.request("headline", "message", R"({"name":"reader","content":"<b>loud</b>"})")
                  ->getItemIntValue("code", -1),
              0);
    Dict news = kit.request("news", "message", "{}");
    ASSERT_EQ(news->getItemIntValue("code", -1), 0);
    Dict data(news->getSubDictionary("data"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getArrayItemCount("ims"), 0);
    EXPECT_EQ(data->getArrayItemCount("legiontalks"), 1);
    EXPECT_EQ(data->getArrayItemCount("headlines"), 1);
    const int last = data->getItemIntValue("last", 0);
    EXPECT_GT(last, 0);

    // The client's chat takes the batch into its channels as it comes.
    CChatMgr* chat = CChatMgr::getInst();
    chat->clearMessages();
    chat->onNewsUpdated(data.get());
    ASSERT_EQ(chat->incoming(kChatLegion).size(), 1u);
    EXPECT_EQ(chat->incoming(kChatLegion).front()->content, "hold the gate");
    ASSERT_EQ(chat->incoming(kChatLoudSpeaker).size(), 1u);
    EXPECT_EQ(chat->incoming(kChatLoudSpeaker).front()->content, "<b>loud</b>");
    EXPECT_GT(chat->incoming(kChatLoudSpeaker).front()->uid, 0);
    chat->clearMessages();

    // Asked again from the last line: nothing new; a bad "since" is refused.
    Dict again = kit.request("news", "message", "{\"since\":" + std::to_string(last) + "}");
    Dict rest(again->getSubDictionary("data"));
    EXPECT_EQ(rest->getArrayItemCount("legiontalks") + rest->getArrayItemCount("headlines"), 0);
    EXPECT_EQ(rest->getItemIntValue("last", 0), last);
    EXPECT_EQ(kit.request("news", "message", "{\"since\":\"x\"}")->getItemIntValue("code", -1), 3);
}

}  // namespace
