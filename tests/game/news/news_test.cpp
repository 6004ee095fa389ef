// The news manager (readers, the scripts' polling, its own request
// manager) and the notification times the scripts schedule from, on a
// level table of the test's own and a player made from a login reply.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "CCFileUtils.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "data/GameDataMgr.h"
#include "data/object/GKObjectManager.h"
#include "data/user/Userdata.h"
#include "net/MessageMgr.h"
#include "news/NewsMgr.h"
#include "news/NotificationPolicy.h"
#include "script_stubs.h"
#include "test_support.h"

namespace {

namespace stubs = testsupport::scriptstubs;

class Reader : public NewsMgrNotifyDelegate {
public:
    void onNewsUpdated(cs::CSJsonDictionary*) override { ++batches; }
    int batches = 0;
};

class NewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services());
        scripts.emplace();
        stubs::clear();
    }
    void TearDown() override {
        client.reset();
        scripts.reset();
    }

    std::optional<testsupport::ClientScope> client;
    testsupport::LogCapture log;
    std::optional<testsupport::ScriptStubScope> scripts;   // made after the client scope's reset
};

TEST_F(NewsTest, ReadersAreASetAndARepeatedRegistrationIsLoggedOnce) {
    testsupport::DebugLevel debug;   // the repeated registration is a debug line
    CNewsMgr* news = CNewsMgr::GetInst();
    Reader a, b;
    news->registerNewsReader(&a);
    news->registerNewsReader(&b);
    news->registerNewsReader(&a);
    EXPECT_EQ(news->newsReaderCount(), 2u);
    EXPECT_EQ(log.count("Already registered !!"), 1u);

    news->unregisterNewsReader(&a);
    news->unregisterNewsReader(&a);   // absent: nothing
    EXPECT_FALSE(news->isNewsReader(&a));
    EXPECT_TRUE(news->isNewsReader(&b));
    EXPECT_EQ(news->newsReaderCount(), 1u);
    // Nothing of the manager hands batches to its readers.
    news->resumeNews();
    news->StartRequest();
    news->haltNews();
    EXPECT_EQ(b.batches, 0);
}

TEST_F(NewsTest, ResumeStartsTheScriptsPollingAndTheNativeDataStaysNull) {
    CNewsMgr* news = CNewsMgr::GetInst();
    EXPECT_EQ(news->GetNewsData(), nullptr);
    news->resumeNews();
    EXPECT_EQ(stubs::count("NewsManager:launchNews"), 1u);
    // Its own request manager is a second, idle one.
    ASSERT_NE(news->requestManager(), nullptr);
    EXPECT_NE(news->requestManager(), CMessageMgr::GetInst());
    EXPECT_TRUE(news->requestManager()->isIdle());
    news->HideNewsPanel();   // no news panel shown: nothing to hide
    EXPECT_EQ(news->GetNewsData(), nullptr);
}

TEST(NewsData, JsonTextOfTheDictionaryHeld) {
    CNewsData data;
    EXPECT_EQ(data.getNewsJsonData(), "");
    EXPECT_TRUE(data.GetNewsData().empty());
    auto* news = new cs::CSJsonDictionary();
    news->initWithDescription("{\"ims\":[]}");
    data.setNewsJson(news);
    EXPECT_NE(data.getNewsJsonData().find("\"ims\""), std::string::npos);
}

// The items of a batch's "news" array: objects only, missing members read
// empty, a second batch replaces the first.
TEST(NewsData, ItemsReadFromABatch) {
    CNewsData data;
    data.GetNewsData().push_back(SNewsItem());
    cs::CSJsonDictionary batch;
    ASSERT_TRUE(batch.initWithDescription(
        R"({"news": [{"text": "Ann robbed you", "kind": "mine", "time": 4000000000, "id": 7, "material": 12},
                     3, "x", [1], {"kind": "rank"}]})"));
    data.readItems(batch);
    ASSERT_EQ(2u, data.GetNewsData().size());
    const SNewsItem& a = data.GetNewsData()[0];
    EXPECT_EQ("Ann robbed you", a.text);
    EXPECT_EQ("mine", a.kind);
    EXPECT_EQ(4000000000u, a.time);
    EXPECT_EQ(7, a.replayId);
    EXPECT_EQ(12, a.materialId);
    const SNewsItem& b = data.GetNewsData()[1];
    EXPECT_EQ("", b.text);
    EXPECT_EQ("rank", b.kind);
    EXPECT_EQ(0u, b.time);
    EXPECT_EQ(0, b.replayId);
    cs::CSJsonDictionary none;
    ASSERT_TRUE(none.initWithDescription("{\"news\": 5}"));
    data.readItems(none);
    EXPECT_TRUE(data.GetNewsData().empty());
}

// Times are read signed: one before 1970 or past the item's 32-bit field
// reads 0, as a missing one, with one log line for the batch; the item
// itself is kept.
TEST(NewsData, TimesOutsideTheFieldReadZero) {
    testsupport::LogCapture log;
    CNewsData data;
    cs::CSJsonDictionary batch;
    ASSERT_TRUE(batch.initWithDescription(
        R"({"news": [{"text": "a", "time": -1}, {"text": "b", "time": -4294967296}, {"text": "c", "time": 4294967296},
                     {"text": "d", "time": 4294967295}, {"text": "e", "time": 0}]})"));
    data.readItems(batch);
    const struct {
        const char* text;
        uint32_t time;
    } rows[] = {{"a", 0}, {"b", 0}, {"c", 0}, {"d", 4294967295u}, {"e", 0}};
    ASSERT_EQ(5u, data.GetNewsData().size());
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i].text, data.GetNewsData()[i].text);
        EXPECT_EQ(rows[i].time, data.GetNewsData()[i].time) << rows[i].text;
    }
    EXPECT_EQ(1u, log.count("news: 3 items with a time"));
}

// A runaway batch keeps its first (newest) items up to the bound, with one
// log line; a batch at the bound is read whole and logs nothing.
TEST(NewsData, ItemsPerBatchAreBounded) {
    testsupport::LogCapture log;
    const int max = CNewsData::kMaxNewsItemsPerBatch;
    for (int count : {max, max + 1, 200000}) {
        log.clear();
        std::string json = "{\"news\":[";
        for (int i = 0; i < count; ++i) json += std::string(i ? "," : "") + "{\"id\":" + std::to_string(i) + "}";
        cs::CSJsonDictionary batch;
        ASSERT_TRUE(batch.initWithDescription((json + "]}").c_str()));
        CNewsData data;
        data.readItems(batch);
        ASSERT_EQ(static_cast<size_t>(max), data.GetNewsData().size()) << count;
        EXPECT_EQ(0, data.GetNewsData().front().replayId);
        EXPECT_EQ(max - 1, data.GetNewsData().back().replayId);
        EXPECT_EQ(count > max ? 1u : 0u, log.count("the rest dropped")) << count;
    }
}

// --- notification times ----------------------------------------------------------------

class NotificationTimes : public ::testing::Test {
protected:
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services());
        // level exp fighters foodCap foodPerHour ...: 25 / 3 hours in float
        // arithmetic is 29999.998 s (30000 in double).
        tables.write("data/level.dat",
                     "h1\nh2\n"
                     "1\t100\t3\t600\t50\t0\t0\t1\t4\n"
                     "2\t500\t4\t100\t0\t0\t0\t1\t4\n"
                     "3\t900\t5\t25\t3\t0\t0\t1\t4\n");
        auto* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(tables.path() + "/");
        files->purgeCachedEntries();
    }
    void TearDown() override { client.reset(); }
    // A player from the data members of a login reply.
    static void player(const std::string& data) {
        CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF);
        std::unique_ptr<cs::CSJsonDictionary> reply(new cs::CSJsonDictionary());
        ASSERT_TRUE(reply->initWithDescription(("{\"data\":" + data + "}").c_str()));
        CUserdata::GetInst()->ParseJsonUserData(reply.get());
    }

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir tables;
    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
};

TEST_F(NotificationTimes, FoodIsFullAfterTheLevelsCapOverItsRate) {
    const struct {
        int level;
        int expected;   // seconds after the farm timer 1000, or 0
    } rows[] = {
        {0, 0},                   // below level 1: nothing to announce
        {1, 1000 + 43200},        // 600 / 50 hours
        {2, 0},                   // a rate of 0 fills never
        {3, 1000 + 29999},        // float arithmetic, truncated
        {4, 1000 + 29999},        // above the table: its last row
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        CGKObjectManager::GetInst()->ClearAllObject();
        player("{\"status\":{\"level\":" + std::to_string(row.level) + "},\"farm\":{\"timer\":1000}}");
        EXPECT_EQ(NotificationPolicy::getNextFoodReachedMaxTime(), row.expected);
    }
    // Without a self object the level reads as 0.
    CGKObjectManager::GetInst()->ClearAllObject();
    EXPECT_EQ(NotificationPolicy::getNextFoodReachedMaxTime(), 0);
}

TEST_F(NotificationTimes, TrainingCountsSlotsInUseOnly) {
    EXPECT_EQ(NotificationPolicy::getLongestTrainingCooldownTime(), 0);
    player("{\"role_train\":{\"1\":{\"timer\":500,\"level\":0},\"2\":{\"timer\":900,\"level\":3},"
           "\"3\":{\"timer\":2000000000,\"level\":-1}}}");
    EXPECT_EQ(NotificationPolicy::getLongestTrainingCooldownTime(), 900);
}

TEST_F(NotificationTimes, FreeRecruitOnlyWhileItLiesAhead) {
    EXPECT_EQ(NotificationPolicy::getFreeSolicitTime(), 0);
    player("{\"tavern\":{\"cash_free\":5000}}");
    const struct {
        int now;
        int expected;
    } rows[] = {{4999, 5000}, {5000, 0}, {6000, 0}};
    for (const auto& row : rows) {
        CUserdata::GetInst()->setServerTime(row.now);
        EXPECT_EQ(NotificationPolicy::getFreeSolicitTime(), row.expected) << row.now;
    }
    EXPECT_EQ(NotificationPolicy::getNextGoldReachedMaxTime(), 0);
    EXPECT_EQ(NotificationPolicy::getBusinessMaxTime(), 0);
}

}  // namespace
