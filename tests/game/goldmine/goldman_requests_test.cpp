// What the controller sends and when: the argument texts of the four acts,
// the 2 s freshness throttle (a fresh page is answered from the store), the
// 5 s deferral timer (stepped scheduler, set device clock), the busy flag,
// and the panels opened by the fetches' callbacks. The canned server answers on a loopback port.
#include "CCDirector.h"
#include "CCScheduler.h"
#include "data/player/PlayerCore.h"
#include "goldman_fixture.h"
#include "goldmine/GoldmineApi.h"
#include "net/MessageMgr.h"

namespace goldminetest {
namespace {

class GoldManRequests : public GoldManTest {
protected:
    void SetUp() override {
        GoldManTest::SetUp();
        player(R"({"status":{"level":30,"gold":5000},"mine":{"occupied":0,"occupying":{"id":0,"pos":0}}})");
        for (int page = 1; page <= 10; ++page) pageReply(page);
    }
    // The "get" reply names the page it was asked for; the canned server
    // answers one text per act, so tests set it before each fetch.
    void pageReply(int page) {
        server.reply("get", "mine",
                     R"({"code":0,"act":"get","mod":"mine","data":{"page":)" + std::to_string(page) +
                         R"(,"lefts":{"1":13},"mines":{"1":{"owner":-1}}}})");
    }
    std::vector<std::string> argsOf(const std::string& act) {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.act == act) out.push_back(r.args);
        return out;
    }
};

TEST_F(GoldManRequests, ActsSendTheirArguments) {
    man()->takeGoldMine(3, 9, 1, 0);
    answered(1);
    man()->randomTakeGoldMine(5, 0);
    answered(2);
    man()->retreatGoldMine();
    answered(3);
    man()->retrieveGoldUserInfo(4, nullptr, nullptr);
    answered(4);
    const auto requests = server.requests();
    ASSERT_EQ(4u, requests.size());
    for (const auto& r : requests) EXPECT_EQ("mine", r.mod);
    EXPECT_EQ(R"({"cash":1,"id":3,"occupy":0,"pos":9})", requests[0].args);
    EXPECT_EQ("occupy", requests[0].act);
    EXPECT_EQ(R"({"cash":0,"quality":5})", requests[1].args);
    EXPECT_EQ("occupy_rand", requests[1].act);
    EXPECT_EQ("{}", requests[2].args);
    EXPECT_EQ("leave", requests[2].act);
    EXPECT_EQ(R"({"id":4})", requests[3].args);
    EXPECT_TRUE(log.contains("Starting requesting user info for goldmine"));
}

TEST_F(GoldManRequests, PagesOutsideTheMineAreNotFetched) {
    for (int page : {-1, 0, 11}) man()->retrieveGoldUserInfo(page, nullptr, nullptr);
    EXPECT_FALSE(man()->isBusy());
    EXPECT_FALSE(man()->isTimerRunning());
    EXPECT_EQ(0u, server.requests().size());
}

// A page asked for while its data are fresh is answered at once from the
// store (a tap is not left waiting for the timer); the timer refetches it.
TEST_F(GoldManRequests, FreshPageIsAnsweredAtOnceAndRefetchedByTheTimer) {
    CallbackSink sink;
    pageReply(2);
    man()->retrieveGoldUserInfo(2, nullptr, nullptr);
    answered(1);
    ASSERT_FALSE(man()->isBusy());
    pageReply(1);
    man()->retrieveGoldUserInfo(1, nullptr, nullptr);
    answered(2);
    EXPECT_EQ(1, man()->getCurrentPage());

    // 1.9 s later page 2 is still fresh: nothing sent, the caller answered,
    // then the open panels drawn from the store as after a reply.
    step(1.9f);
    rec.events.clear();
    man()->retrieveGoldUserInfo(2, &sink, callfunc_selector(CallbackSink::onPage));
    EXPECT_EQ(1, sink.calls);
    EXPECT_EQ((std::vector<std::string>{"refresh", "refresh:2"}), rec.events);
    EXPECT_EQ(2, man()->getCurrentPage());
    EXPECT_TRUE(man()->isPageFlagged(2));
    EXPECT_TRUE(man()->isTimerRunning());
    EXPECT_EQ(2u, argsOf("get").size());

    // The timer's first tick (5 s after the frame that follows the
    // deferral) finds the data 7.15 s old and fetches, calling no one.
    step(5.0f);
    EXPECT_EQ(2u, argsOf("get").size());
    step(0.25f);
    answered(3);
    EXPECT_EQ(3u, argsOf("get").size());
    EXPECT_FALSE(man()->isPageFlagged(2));
    EXPECT_EQ(1, sink.calls);

    // The next tick finds nothing flagged and stops the timer.
    step(5.0f);
    EXPECT_FALSE(man()->isTimerRunning());
    EXPECT_EQ(3u, argsOf("get").size());
}

// Only a reply that stored pits of the page makes it fresh: after one that
// named none, the inside panel is not opened from a store without its pits
// but after the fetch.
TEST_F(GoldManRequests, PageWithoutStoredPitsIsFetchedEvenWithinTwoSeconds) {
    for (const char* mines : {"{}", R"({"x":{"owner":5},"20":{"owner":5}})"}) {
        SCOPED_TRACE(mines);
        man()->stopFunction();
        const size_t before = argsOf("get").size();
        server.reply("get", "mine", std::string(R"({"code":0,"data":{"page":6,"mines":)") + mines + "}}");
        man()->retrieveGoldUserInfo(6, nullptr, nullptr);
        answered(before + 1);
        rec.events.clear();
        pageReply(6);
        man()->ShowGoldMasterPanel(6);
        EXPECT_TRUE(rec.events.empty());
        answered(before + 2);
        EXPECT_EQ(before + 2, argsOf("get").size());
        EXPECT_EQ((std::vector<std::string>{"inside:7,6", "refresh", "refresh:6"}), rec.events);
    }
}

TEST_F(GoldManRequests, PageOlderThanTwoSecondsIsFetchedAtOnce) {
    man()->retrieveGoldUserInfo(3, nullptr, nullptr);
    pageReply(3);
    answered(1);
    step(2.05f);
    man()->retrieveGoldUserInfo(3, nullptr, nullptr);
    answered(2);
    EXPECT_EQ(2u, argsOf("get").size());
    EXPECT_FALSE(man()->isTimerRunning());
}

TEST_F(GoldManRequests, BusyDefersEveryOtherPageUntilTheReply) {
    pageReply(1);
    man()->retrieveGoldUserInfo(1, nullptr, nullptr);
    ASSERT_TRUE(man()->isBusy());
    man()->retrieveGoldUserInfo(8, nullptr, nullptr);
    man()->retrieveGoldUserInfo(9, nullptr, nullptr);
    EXPECT_TRUE(man()->isPageFlagged(8));
    EXPECT_TRUE(man()->isPageFlagged(9));
    answered(1);
    EXPECT_FALSE(man()->isBusy());

    // One page per tick, in page order.
    pageReply(8);
    step(5.0f);
    answered(2);
    pageReply(9);
    step(5.0f);
    answered(3);
    EXPECT_EQ(std::vector<std::string>({R"({"id":1})", R"({"id":8})", R"({"id":9})"}), argsOf("get"));
    step(5.0f);
    EXPECT_FALSE(man()->isTimerRunning());
}

TEST_F(GoldManRequests, DroppedPageRequestDoesNotLeaveTheControllerBusy) {
    // Another foreground request holds the request layer: the page request
    // is dropped and answered locally with a failure.
    man()->retreatGoldMine();
    CallbackSink sink;
    man()->retrieveGoldUserInfo(5, &sink, callfunc_selector(CallbackSink::onPage));
    EXPECT_TRUE(man()->isBusy());
    answered(1);
    ASSERT_TRUE(server.pumpUntil([&] { return !man()->isBusy(); }));
    EXPECT_EQ(0u, argsOf("get").size());
    EXPECT_EQ(0, sink.calls);
    // The panel that fetch was for does not open on a later page reply.
    pageReply(5);
    man()->retrieveGoldUserInfo(5, nullptr, nullptr);
    answered(2);
    EXPECT_EQ(0, sink.calls);
    EXPECT_EQ(1u, argsOf("get").size());
}

TEST_F(GoldManRequests, OpenSvPanelFetchesTheHeldPageThenShowsTheOverview) {
    player(R"({"status":{"level":30},"mine":{"occupying":{"id":6,"pos":2}}})");
    pageReply(6);
    man()->OpenSvPanel();
    answered(1);
    EXPECT_EQ(std::vector<std::string>({R"({"id":6})"}), argsOf("get"));
    EXPECT_EQ(std::vector<std::string>({"overview:7"}), rec.only("overview"));

    // Again within 2 s: opened at once from the store; the timer refetches
    // the page later without opening it again.
    rec.events.clear();
    step(0.5f);
    man()->OpenSvPanel();
    EXPECT_EQ(std::vector<std::string>({"overview:7"}), rec.only("overview"));
    step(5.25f);
    answered(2);
    EXPECT_EQ(2u, argsOf("get").size());
    EXPECT_EQ(std::vector<std::string>({"overview:7"}), rec.only("overview"));
}

TEST_F(GoldManRequests, OpenSvPanelWithoutARecordDoesNothing) {
    player(R"({"status":{"level":30}})");
    man()->OpenSvPanel();
    EXPECT_FALSE(man()->isBusy());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(GoldManRequests, OpenSvPanelWhileAPageIsOutRunsOnThatReply) {
    pageReply(3);
    man()->ShowGoldMasterPanel(3);
    man()->OpenSvPanel();  // page 1, deferred; its callback replaces the inside panel's
    answered(1);
    EXPECT_EQ(std::vector<std::string>({"overview:7"}), rec.only("overview"));
    EXPECT_TRUE(rec.only("inside").empty());
}

TEST_F(GoldManRequests, ShowGoldMasterPanelPicksItsPage) {
    const struct {
        int asked;
        int current;
        int fetched;
    } rows[] = {{4, 0, 4}, {0, 0, 1}, {-2, 7, 7}, {0, 7, 7}};
    for (const auto& row : rows) {
        man()->stopFunction();
        if (row.current > 0) {
            pageReply(row.current);
            const size_t before = server.answered();
            man()->retrieveGoldUserInfo(row.current, nullptr, nullptr);
            answered(before + 1);
            step(2.05f);
        }
        rec.events.clear();
        pageReply(row.fetched);
        const size_t before = server.answered();
        man()->ShowGoldMasterPanel(row.asked);
        answered(before + 1);
        EXPECT_EQ(R"({"id":)" + std::to_string(row.fetched) + "}", argsOf("get").back()) << row.asked;
        EXPECT_EQ(std::vector<std::string>({"inside:7," + std::to_string(row.fetched)}), rec.only("inside"))
            << row.asked;
    }
    man()->CloseGoldMasterPanel();
    man()->CloseSvPanel();
    man()->CloseHelpPanel();
    EXPECT_EQ(std::vector<std::string>({"hide inside", "hide overview", "hide help"}), rec.only("hide"));
}

TEST_F(GoldManRequests, StopFunctionStopsTheTimerAndForgetsTheRequestState) {
    man()->retrieveGoldUserInfo(1, nullptr, nullptr);
    man()->retrieveGoldUserInfo(2, nullptr, nullptr);
    ASSERT_TRUE(man()->isTimerRunning());
    quitGoldmine();
    EXPECT_FALSE(man()->isTimerRunning());
    EXPECT_FALSE(man()->isBusy());
    EXPECT_FALSE(man()->isPageFlagged(2));
    EXPECT_EQ(0, man()->getCurrentPage());
    answered(1);
    step(10.0f);
    EXPECT_EQ(1u, argsOf("get").size());
}

}  // namespace
}  // namespace goldminetest
