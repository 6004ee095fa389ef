// The city panel and its manager on the sample content's city layout: the
// opening sequence with its exact chunks, the tick's level gates, the farm
// harvest against a canned game server, the status polls, the plates
// (grey table, names, hint lights), the scripts' widget lookup, the
// badges, building taps and the timers' end with the panel.
#include <algorithm>

#include "city/RightBottomFrame.h"
#include "core/services/CityBadges.h"
#include "core/services/Toast.h"
#include "data/GKTools.h"
#include "data/player/PlayerData.h"
#include "CCShaderCache.h"
#include "loopback_server.h"
#include "panels/CMessageBox.h"
#include "city_fixture.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UINodeContainer.h"

namespace citytest {
namespace {

// The ten plates that start hidden; the town's plate is kept apart because it starts shown and
// does not come back with ShowBuildsName.
const char* const kPlates[] = {"farm_title_bg_ico",     "mine_title_bg_ico",  "rank_title_bg_ico",
                               "smelt_title_bg_ico",    "tavern_title_bg_ico", "training_title_bg_ico",
                               "tower_title_bg_ico",    "equip_title_bg_ico", "legion_title_bg_ico",
                               "shop_title_bg_ico"};

// Builds a login reply's data member; playerAt(10, 119) gives level 10, daily_task 119 and a farm
// timer 10000 s before kNow.
std::string playerAt(int level, int dailyTask = 0, int farmTimer = 1699990000) {
    return "{\"status\":{\"level\":" + std::to_string(level) + "},\"mark\":{\"daily_task\":" +
           std::to_string(dailyTask) + "},\"farm\":{\"timer\":" + std::to_string(farmTimer) + "}}";
}

// Reads from the current city panel, so the city must be open when this is called.
UIWidget* widget(const char* name) { return CMainSceneMgr::GetInst()->getPanel()->GetChilderByName(name); }

TEST_F(CityTest, OpeningRunsInitThenShowWithTheirExactChunks) {
    player(playerAt(10));
    // LoadScene and settle are used instead of open() so the opening's script calls stay recorded
    // for the comparison.
    city()->LoadScene();
    settle();
    CMainScenePanel* city = panel();
    ASSERT_NE(city, nullptr);
    // The panel manager's own calls (guide panel, chat hiding) are in
    // between, where the manager makes them.
    const std::vector<std::string> expected = {
        "closePlayerGuidePanelAPI",
        // Init: the plug-ins, the loudspeaker strip, the chat, the ranking's request.
        "installPlayerInfo", "installPlugIns", "installLeftBottom", "createLoudSpeakPanel", "ChatMainPanel:show",
        "RankMgr:sendMainRequest",
        "ChatMainPanel_closePanelAndHide",
        // OnShow.
        "updateState_CurrencyFrame", "updateState_PlayerInfoFrame", "checkFood", "checkGold", "checkMine",
        "checkRank", "checkRongLian", "checkFreeSolicit", "checkTrain", "checkBag", "checkHero", "checkDragonBall",
        "checkShopRole", "ChatMainPanel_updateCloseBtnVis", "updateVisibilityByLevelRestrict_CurrencyFrame",
        "mainsceneOnShowAPI"};
    // The whole list is compared, so an added, dropped or reordered call fails the test.
    EXPECT_EQ(callNames(), expected);

    const auto calls = stubs::calls();
    // Gives the first recorded call of that name, or a default call when none was made.
    auto call = [&](const std::string& name) {
        for (const auto& c : calls)
            if (c.name == name) return c;
        return testsupport::ScriptCall();
    };
    using Args = std::vector<std::string>;
    EXPECT_EQ(call("installPlayerInfo").args, (Args{"userdata:UIWidget", "_mainCityPlayerInfo", "true", "1"}));
    EXPECT_EQ(call("installPlayerInfo").objects[0], city->pluginHost());
    EXPECT_EQ(call("installPlugIns").args, (Args{"userdata:UIWidget", "_mainCityPlugin1", "true"}));
    EXPECT_EQ(call("installLeftBottom").args, (Args{"userdata:UIWidget", "_mainCityLeftBottom"}));
    EXPECT_EQ(call("createLoudSpeakPanel").objects[0], city->pluginHost());
    EXPECT_EQ(call("ChatMainPanel:show").chunk, "ChatMainPanel:show()");
    EXPECT_EQ(call("RankMgr:sendMainRequest").chunk,
              "require ('ceremony/panel/rank/rank_mgr') RankMgr:sendMainRequest()");
    EXPECT_EQ(call("updateState_CurrencyFrame").args, (Args{"_mainCityPlugin1", "false", "false", "false", "true"}));
    EXPECT_EQ(call("updateState_PlayerInfoFrame").args, (Args{"_mainCityPlayerInfo", "false", "false", "false"}));
    EXPECT_EQ(call("checkFood").chunk, "require ('ceremony/checkStatus') checkFood()");
    for (const char* check : {"checkBag", "checkHero", "checkDragonBall", "checkShopRole"}) {
        // The four checks share one chunk, so each of their names is recorded with the same text.
        EXPECT_EQ(call(check).chunk, "require ('ceremony/checkStatus') \t\tcheckBag() \t\tcheckHero() "
                                     "\t\tcheckDragonBall()\t\tcheckShopRole()")
            << check;
    }
    EXPECT_EQ(call("ChatMainPanel_updateCloseBtnVis").chunk, "ChatMainPanel_updateCloseBtnVis()");
    EXPECT_EQ(call("updateVisibilityByLevelRestrict_CurrencyFrame").args, Args{"_mainCityPlugin1"});
    EXPECT_EQ(call("mainsceneOnShowAPI").chunk, "");
    const auto modules = stubs::loadedModules();
    EXPECT_NE(std::find(modules.begin(), modules.end(), "ceremony/data/player_guide_data"), modules.end());

    // The panel's own answers to the panel manager.
    bool toMinimum = true;
    EXPECT_EQ(city->GetScrollFocus(&toMinimum), widget("city_bg_img"));
    EXPECT_FALSE(toMinimum);
    EXPECT_STREQ(city->GetPanelName(), "CMainScenePanel");
    EXPECT_TRUE(city->isMultipleTouchEnabled());
    EXPECT_FALSE(city->GetExclusiveFlag());
    EXPECT_TRUE(city->isOrdered());
    // The right-bottom frame joins the plug-in host; the birds fly over the picture.
    ASSERT_NE(city->rightBottomFrame(), nullptr);
    EXPECT_EQ(city->rightBottomFrame()->getWidgetParent(), city->pluginHost());
    EXPECT_EQ(city->rightBottomFrame()->getName(), std::string("RightBottomFrame"));
    ASSERT_NE(city->birdLayer(), nullptr);
    // 999 keeps the birds above the other children, and -1 keeps the background picture below
    // them.
    EXPECT_EQ(city->birdLayer()->getWidgetZOrder(), 999);
    EXPECT_EQ(widget("city_bg_img")->getWidgetZOrder(), -1);

    // The chat hooks: news reader and view while shown; showing again keeps one entry.
    CChatMgr* chat = CChatMgr::getInst();
    EXPECT_TRUE(CNewsMgr::GetInst()->isNewsReader(chat));
    EXPECT_EQ(chat->getViewDelegate(), city);
    // Cleared so the count below sees only the second OnShow's message.
    log.clear();
    {
        testsupport::DebugLevel debug;   // the repeated registration is a debug line
        city->OnShow();
    }
    EXPECT_EQ(log.count("Already registered !!"), 1u);
    // Still one reader after two OnShow calls, which agrees with the single "Already registered"
    // line.
    EXPECT_EQ(CNewsMgr::GetInst()->newsReaderCount(), 1u);
    // The daily-task poll went out once (level 10, score 0); no pit is held.
    EXPECT_EQ(sent("get_dailytask"), 1u);
    EXPECT_EQ(sent("get_prompt"), 0u);
}

TEST_F(CityTest, TickChecksAreGatedByLevelAndThePendingHarvest) {
    player(playerAt(15));
    ASSERT_NE(open(), nullptr);
    // With the globals' levels, each row drops the checks whose level is above the player's, and a
    // pending harvest drops food and gold. For example, 14 loses tower (15); 1 loses rank (10) and
    // free recruit (8); 0 also loses mine (1).
    const struct {
        int level;
        bool pending;
        std::vector<std::string> checks;
    } rows[] = {
        // Tower 15, mine 1, rank 10, free recruit 8; training has no setting.
        {15, false, {"checkFood", "checkGold", "checkTower", "checkMine", "checkRank", "checkRongLian",
                     "checkFreeSolicit", "checkTrain"}},
        {14, true, {"checkMine", "checkRank", "checkRongLian", "checkFreeSolicit", "checkTrain"}},
        {10, false, {"checkFood", "checkGold", "checkMine", "checkRank", "checkRongLian", "checkFreeSolicit",
                     "checkTrain"}},
        {1, true, {"checkMine", "checkRongLian", "checkTrain"}},
        {0, false, {"checkFood", "checkGold", "checkRongLian", "checkTrain"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        setLevel(row.level);
        panel()->SetHarvestFlag(row.pending);
        // Cleared after the setters so that only OnTick's calls are compared.
        stubs::clear();
        panel()->OnTick(0.f);
        EXPECT_EQ(callNames(), row.checks);
    }
}

TEST_F(CityTest, TimersRunUntilTheCityIsHiddenAndTheHooksGoWithIt) {
    // A daily score of 119 is below the 120 that stops the daily-task poll, so polling stays on
    // for this test.
    player(playerAt(10, 119));
    ASSERT_NE(open(), nullptr);
    step(5.02f);   // "CheckBuildingStatusInterval" 5
    EXPECT_EQ(stubs::count("checkRongLian"), 1u);
    // Adding the 5.03125 s already run makes 60.03125 s, past the 60 s interval; the opening's
    // poll was the first request.
    step(55.f);    // "RequestBuildingStatusInterval" 60
    // Settled so the server has counted the timed poll before it is checked.
    settle();
    EXPECT_EQ(sent("get_dailytask"), 2u);

    // After this call the panel is gone, as the null panel below shows, along with its chat and
    // news hooks.
    city()->sceneObject()->HideUi(0, true);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(CChatMgr::getInst()->getViewDelegate(), nullptr);
    EXPECT_EQ(CNewsMgr::GetInst()->newsReaderCount(), 0u);
    stubs::clear();
    // 65 s is longer than both intervals, so any timer still running would have fired.
    step(65.f);
    settle();
    EXPECT_EQ(stubs::count("checkRongLian"), 0u);
    EXPECT_EQ(sent("get_dailytask"), 2u);
    // Without the city panel the setters, lookups and refreshes do nothing.
    city()->SetLeftBottomGiftBtnNew(true);
    city()->showMineFlag();
    city()->UpDateStatus(true, true, true, true);
    city()->updateLoudSpeaker("a", "b");
    EXPECT_EQ(city()->GetWidget("sogo_icon_btn"), nullptr);
    EXPECT_TRUE(stubs::calls().empty());
}

TEST_F(CityTest, FarmHarvestNeedsMoreThan360Seconds) {
    // The farm timer is exactly 360 s before the clock, which is the first refused case.
    player(playerAt(10, 120, kNow - 360));
    ASSERT_NE(open(), nullptr);
    // The reply's timer 1700000100 is 100 s after kNow; the last press of the test depends on it.
    server.reply("harvest", "farm", R"({"code":0,"data":{"food":120,"timer":1700000100}})");
    CMainScenePanel* city = panel();
    UIButton* farm = city->GetFarmBtn();
    ASSERT_NE(farm, nullptr);
    // 360 s, and a farm timer later than the clock: nothing is sent.
    for (int timer : {kNow - 360, kNow + 10}) {
        CUserdata::GetInst()->setFarmTime(timer);
        city->OnClickMill(farm);
        EXPECT_FALSE(city->isHarvestPending()) << timer;
    }
    // Settling first ensures nothing was queued before the harvest count is read.
    settle();
    EXPECT_EQ(sent("harvest"), 0u);

    // 361 s: sent, the farm's plate and light go, the food sound plays.
    widget("farm_title_bg_ico")->setVisible(true);
    city->showFoodFlag(false);
    CUserdata::GetInst()->setFarmTime(kNow - 361);
    // Read before the reply so that the +120 can be checked afterwards.
    const int food = PlayerCore::getFoodValue();
    sound.effects.clear();
    city->OnClickMill(farm);
    EXPECT_TRUE(city->isHarvestPending());
    EXPECT_FALSE(widget("farm_title_bg_ico")->isVisible());
    EXPECT_FALSE(widget("farm_title_bg_ico")->getChildByName("light_ico")->isVisible());
    ASSERT_EQ(sound.effects.size(), 1u);
    EXPECT_NE(sound.effects[0].find("food.wav"), std::string::npos);
    EXPECT_EQ(stubs::callsTo("updateState_CurrencyFrame").size(), 1u);
    EXPECT_EQ(stubs::callsTo("updateState_PlayerInfoFrame").size(), 1u);
    // This press comes while the harvest is pending, so sent("harvest") below stays at 1.
    city->OnClickMill(farm);   // pending: one harvest at a time

    // Waits until the message manager has nothing in flight, which covers handling the harvest
    // reply.
    ASSERT_TRUE(server.pumpUntil([] { return CMessageMgr::GetInst()->isIdle(); }));
    EXPECT_EQ(sent("harvest"), 1u);
    EXPECT_FALSE(city->isHarvestPending());
    EXPECT_EQ(CUserdata::GetInst()->getFarmTime(), 1700000100);
    EXPECT_EQ(PlayerCore::getFoodValue(), food + 120);
    // The toast says how much; the scripts fly the food from the touch.
    std::vector<std::string> toasts;
    // Toasts are found as children of the top view that hold a prompt_txt_tx label.
    for (CCObject* o : CUIManager::GetInstance()->getTopView()->getChildren()->items()) {
        auto* label = dynamic_cast<UILabel*>(static_cast<UIWidget*>(o)->getChildByName("prompt_txt_tx"));
        if (label) toasts.push_back(label->getStringValue());
    }
    EXPECT_EQ(toasts, std::vector<std::string>{"The farm yielded 120 food."});
    const auto fly = stubs::callsTo("playCollectFlyAni");
    ASSERT_EQ(fly.size(), 1u);
    EXPECT_EQ(fly[0].args, (std::vector<std::string>{"nil", "food", "0", "0"}));
    // The next press waits for the new timer.
    city->OnClickMill(farm);
    EXPECT_FALSE(city->isHarvestPending());
}

// The harvest's toast goes through the toast seam, as every toast does.
TEST_F(CityTest, TheHarvestToastGoesThroughTheToastSeam) {
    struct Toasts : Toast {
        std::vector<std::string> texts;
        void show(const char* text, const ccColor3B&) override { texts.push_back(text); }
    } toasts;
    SetToast(&toasts);
    player(playerAt(10, 0, kNow - 1000));
    // Called directly, with no city opened, so the toast can only come from the callback.
    city()->OnClickMillCallBack(dict(R"({"code":0,"data":{"food":120,"timer":1700000100}})").get());
    EXPECT_EQ(toasts.texts, std::vector<std::string>{"The farm yielded 120 food."});
    SetToast(nullptr);   // the recorder goes with the test
}

TEST_F(CityTest, AFailedHarvestNeverLeavesItPending) {
    player(playerAt(10, 120, kNow - 1000));
    ASSERT_NE(open(), nullptr);
    CMainScenePanel* city = panel();
    const int food = PlayerCore::getFoodValue();
    // Refused by the server: no food, no toast; the scripts still fly.
    server.reply("harvest", "farm", R"({"code":1,"desc":"not ready"})");
    city->OnClickMill(city->GetFarmBtn());
    ASSERT_TRUE(server.pumpUntil([] { return CMessageMgr::GetInst()->isIdle(); }));
    EXPECT_FALSE(city->isHarvestPending());
    EXPECT_EQ(PlayerCore::getFoodValue(), food);
    EXPECT_EQ(CUserdata::GetInst()->getFarmTime(), kNow - 1000);
    // The fly animation still plays after a refusal, so it does not depend on the reply's success.
    EXPECT_EQ(stubs::count("playCollectFlyAni"), 1u);
    // A refusal that still carries data, a reply without a code and data
    // that is no object change nothing either.
    for (const char* text : {R"({"code":1,"data":{"food":50,"timer":5}})", R"({"data":{"food":50,"timer":5}})",
                             R"({"code":0,"data":null})"}) {
        // The three replies go straight to the callback: a refusing code with data, no code, and
        // null data.
        CMainSceneMgr::GetInst()->OnClickMillCallBack(dict(text).get());
        EXPECT_EQ(PlayerCore::getFoodValue(), food) << text;
        EXPECT_EQ(CUserdata::GetInst()->getFarmTime(), kNow - 1000) << text;
    }

    // The transfer fails: the request layer's message is the only one.
    testsupport::RefusingPort refusing;
    // Pointing the game server at the refusing port makes the harvest request fail in transfer
    // rather than get a reply.
    CGlobalData::GetInst()->m_strGameServer = refusing.url() + "/game";
    stubs::clear();
    city->OnClickMill(city->GetFarmBtn());
    EXPECT_TRUE(city->isHarvestPending());
    ASSERT_TRUE(server.pumpUntil([] { return CMessageMgr::GetInst()->isIdle(); }));
    EXPECT_FALSE(city->isHarvestPending());
    // Unlike a refusal, a failed transfer plays no fly animation.
    EXPECT_EQ(stubs::count("playCollectFlyAni"), 0u);
    EXPECT_NE(CMessageBox::GetInst()->getPanel(), nullptr);
    // The canned server is restored before the message box is dismissed, so the rest of the test
    // and TearDown run against it again.
    CGlobalData::GetInst()->m_strGameServer = server.url();
    CMessageBox::GetInst()->getPanel()->_OnClickOK(nullptr);
}

TEST_F(CityTest, PollsFollowTheDailyScoreAndTheHeldPit) {
    // Set before open so that the opening's poll asks for the pit prompt as well.
    mine.occupying = true;
    server.reply("get_dailytask", "task", R"({"code":0,"data":{"got_score":120}})");
    server.reply("get_prompt", "mine", R"({"code":0,"data":{"harvest":true,"occopy_time":5}})");
    player(playerAt(10, 119));
    ASSERT_NE(open(), nullptr);
    SPlayerMark* mark = PlayerCore::getSelfObject()->GetPlayerMark();
    EXPECT_EQ(sent("get_dailytask"), 1u);
    EXPECT_EQ(sent("get_prompt"), 1u);
    EXPECT_EQ(mark->daily_task, 120);
    // A harvestable pit records -1 rather than its occopy_time of 5; a non-harvestable one records
    // the time, as the next poll shows.
    EXPECT_EQ(mine.harvestTimes, std::vector<int>{-1});

    // At 120 the daily task is no longer asked for.
    server.reply("get_prompt", "mine", R"({"code":0,"data":{"harvest":false,"occopy_time":1699990000}})");
    // Called by hand instead of waiting out the 60 s interval.
    city()->requestBuildingStausSchedul();
    settle();
    // The first reply's score of 120 stopped the daily-task request, where 119 had not.
    EXPECT_EQ(sent("get_dailytask"), 1u);
    EXPECT_EQ(sent("get_prompt"), 2u);
    EXPECT_EQ(mine.harvestTimes, (std::vector<int>{-1, 1699990000}));

    // Failed replies and a missing score change nothing; a lower score
    // brings the poll back.
    city()->OnDailyTaskCallBack(dict(R"({"code":1,"data":{"got_score":3}})").get());
    city()->OnDailyTaskCallBack(dict(R"({"code":0,"data":{}})").get());
    EXPECT_EQ(mark->daily_task, 120);
    city()->OnDailyTaskCallBack(dict(R"({"code":0,"data":{"got_score":50}})").get());
    EXPECT_EQ(mark->daily_task, 50);
    city()->OnMinePromptCallBack(dict(R"({"code":2,"data":{"harvest":true}})").get());
    city()->OnMinePromptCallBack(dict(R"({"code":0,"data":{}})").get());
    // The code 2 reply records nothing, and the empty data records 0.
    EXPECT_EQ(mine.harvestTimes, (std::vector<int>{-1, 1699990000, 0}));
    mine.occupying = false;
    // Score 50 brings the daily poll back; with no pit held, no prompt request is sent.
    city()->requestBuildingStausSchedul();
    settle();
    EXPECT_EQ(sent("get_dailytask"), 2u);
    EXPECT_EQ(sent("get_prompt"), 2u);

    // Below "VitilityOpenLevel" 5 no daily task; below "MineOpenLevel" 1 no pit.
    city()->OnDailyTaskCallBack(dict(R"({"code":0,"data":{"got_score":10}})").get());
    setLevel(0);
    mine.occupying = true;
    city()->requestBuildingStausSchedul();
    settle();
    EXPECT_EQ(sent("get_dailytask"), 2u);
    EXPECT_EQ(sent("get_prompt"), 2u);
}

TEST_F(CityTest, PlatesGreyWhileTheirFunctionIsClosed) {
    player(playerAt(5));
    ASSERT_NE(open(), nullptr);
    // A plate counts as grey when its image uses this cached shader program.
    CCGLProgram* grey = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_MakeGrayTexture);
    ASSERT_NE(grey, nullptr);
    auto isGrey = [&](const char* plate) {
        auto* image = static_cast<UIImageView*>(widget(plate));
        auto* title = static_cast<UIImageView*>(image->getChildByName("title_ico"));
        const bool plateGrey = image->getImage()->getShaderProgram() == grey;
        // Plate and name image must agree, so a mismatch is reported even when the plate's state
        // is right.
        EXPECT_EQ(plateGrey, title->getImage()->getShaderProgram() == grey) << plate << ": plate and name alike";
        return plateGrey;
    };
    const struct {
        const char* plate;
        bool greyAt5;   // opening levels: mine 1, rank 10, legion 12, activities 3, recruit 8, tower 15
    } rows[] = {
        {"mine_title_bg_ico", false},  {"rank_title_bg_ico", true},      {"legion_title_bg_ico", true},
        {"equip_title_bg_ico", false}, {"tavern_title_bg_ico", true},    {"tower_title_bg_ico", true},
        {"training_title_bg_ico", false}, {"smelt_title_bg_ico", false}, {"shop_title_bg_ico", false},
        {"farm_title_bg_ico", false},  {"town_title_bg_ico", false},
    };
    for (const auto& row : rows) EXPECT_EQ(isGrey(row.plate), row.greyAt5) << row.plate;
    setLevel(12);
    // Called after setLevel so the plates are checked against level 12, where only the tower (15)
    // stays closed.
    UpdateMainCityFunctionOpened();
    for (const auto& row : rows) {
        const bool greyAt12 = std::string(row.plate) == "tower_title_bg_ico";
        EXPECT_EQ(isGrey(row.plate), greyAt12) << row.plate;
    }
}

TEST_F(CityTest, BuildingNamesHideAndShowButTheTownStaysHidden) {
    player(playerAt(10));
    ASSERT_NE(open(), nullptr);
    for (const char* plate : kPlates) {
        EXPECT_FALSE(widget(plate)->isVisible()) << plate;
        // Each plate sits at z order 200, above the buildings it labels.
        EXPECT_EQ(widget(plate)->getWidgetZOrder(), 200) << plate;
    }
    EXPECT_TRUE(widget("town_title_bg_ico")->isVisible());
    // HideBuildsName hides the town plate too, and ShowBuildsName leaves it hidden.
    city()->HideBuildsName();
    EXPECT_FALSE(widget("town_title_bg_ico")->isVisible());
    city()->ShowBuildsName();
    for (const char* plate : kPlates) EXPECT_TRUE(widget(plate)->isVisible()) << plate;
    EXPECT_FALSE(widget("town_title_bg_ico")->isVisible());
}

TEST_F(CityTest, HintLightsTurnOnlyThePlatesChildren) {
    player(playerAt(10));
    ASSERT_NE(open(), nullptr);
    UIWidget* farm = widget("farm_title_bg_ico");
    auto* badge = static_cast<UIImageView*>(farm->getChildByName("new_ico"));
    UIWidget* light = farm->getChildByName("light_ico");
    city()->showFoodFlag(true);
    // True shows the full_point picture, and false the new_point picture, as the later check
    // shows.
    EXPECT_STREQ(badge->getTextureFile(), "uires/ui_3rd/common/image/full_point.png");
    EXPECT_TRUE(badge->isVisible());
    EXPECT_TRUE(light->isVisible());
    // The light's one running action is its spin; after 0.5 s it has turned about 90 degrees, and
    // fmod removes whole turns.
    EXPECT_EQ(light->getContainerNode()->numberOfRunningActions(), 1u);
    // The plate was hidden by the opening, and showing its hint leaves it hidden.
    EXPECT_FALSE(farm->isVisible()) << "the plate stays as it was";
    step(0.5f);
    EXPECT_NEAR(std::fmod(light->getRotation(), 360.f), 90.f, 1.f);
    city()->showFoodFlag(false);
    EXPECT_STREQ(badge->getTextureFile(), "uires/ui_3rd/common/image/new_point.png");
    city()->hideFoodFlag();
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(light->isVisible());
    EXPECT_EQ(light->getContainerNode()->numberOfRunningActions(), 0u);

    // Member pointers pair each building's show and hide, so one loop checks all seven.
    typedef void (CMainSceneMgr::*Hint)();
    const struct {
        Hint show, hide;
        const char* plate;
    } hints[] = {
        {&CMainSceneMgr::showMineFlag, &CMainSceneMgr::hideMineFlag, "mine_title_bg_ico"},
        {&CMainSceneMgr::showRankFlag, &CMainSceneMgr::hideRankFlag, "rank_title_bg_ico"},
        {&CMainSceneMgr::showSemltFlag, &CMainSceneMgr::hideSemltFlag, "smelt_title_bg_ico"},
        {&CMainSceneMgr::showFreeSolicitFlag, &CMainSceneMgr::hideFreeSolicitFlag, "tavern_title_bg_ico"},
        {&CMainSceneMgr::showTrainingFlag, &CMainSceneMgr::hideTrainingFlag, "training_title_bg_ico"},
        {&CMainSceneMgr::showTowerFlag, &CMainSceneMgr::hideTowerFlag, "tower_title_bg_ico"},
        {&CMainSceneMgr::showEquipFlag, &CMainSceneMgr::hideEquipFlag, "equip_title_bg_ico"},
    };
    for (const auto& h : hints) {
        (city()->*h.show)();
        EXPECT_TRUE(widget(h.plate)->getChildByName("light_ico")->isVisible()) << h.plate;
        (city()->*h.hide)();
        EXPECT_FALSE(widget(h.plate)->getChildByName("light_ico")->isVisible()) << h.plate;
    }
    // Gold and hero hints show nothing anywhere.
    auto visibleChildren = [] {
        std::vector<bool> out;
        for (const char* plate : kPlates)
            for (const char* child : {"light_ico", "new_ico"}) out.push_back(widget(plate)->getChildByName(child)->isVisible());
        return out;
    };
    const std::vector<bool> before = visibleChildren();
    city()->showGoldFlag();
    city()->showHeroFlag();
    EXPECT_EQ(visibleChildren(), before);
}

TEST_F(CityTest, BadgesAndRefreshesReachTheScriptsThroughTheSeam) {
    player(playerAt(10));
    // Before open there is no city panel, so the badge reaches no script.
    GetCityBadges()->setGiftBadge(true);   // no city yet: nothing
    EXPECT_TRUE(stubs::calls().empty());
    ASSERT_NE(open(), nullptr);
    CityBadges* badges = GetCityBadges();
    badges->setGiftBadge(true);
    badges->setHookBadge(false);
    badges->setSevenDaysBadge(true);
    badges->setDailyTaskBadge(false);
    badges->updatePlayerInfo();
    badges->updateStatus(true, false, true, false);
    // updatePlayerInfo gives the first PlayerInfoFrame call; updateStatus gives the CurrencyFrame
    // call and the second PlayerInfoFrame call.
    EXPECT_EQ(callNames(), (std::vector<std::string>{"showGiftFlag", "hideHookFlag", "showSevenDaysFlag",
                                                     "hideDailyTaskFlag", "updateState_PlayerInfoFrame",
                                                     "updateState_CurrencyFrame", "updateState_PlayerInfoFrame"}));
    // UpDateStatus: the fourth flag is not used, the currencies get true.
    EXPECT_EQ(stubs::callsTo("updateState_CurrencyFrame")[0].args,
              (std::vector<std::string>{"_mainCityPlugin1", "true", "false", "true", "true"}));
    // Index 1 is the call made by updateStatus, not the one made by updatePlayerInfo.
    EXPECT_EQ(stubs::callsTo("updateState_PlayerInfoFrame")[1].args,
              (std::vector<std::string>{"_mainCityPlayerInfo", "true", "false", "true"}));
}

TEST_F(CityTest, ScriptsFindBuildingsByName) {
    player(playerAt(10));
    EXPECT_EQ(city()->GetWidget("sogo_icon_btn"), nullptr) << "no city yet";
    ASSERT_NE(open(), nullptr);
    for (const char* name : {"sogo_icon_btn", "ring_icon_btn", "legion_btn", "activity_icon_btn", "pavilion_icon_btn",
                             "mill_icon_btn", "heavy_icon_btn", "training_icon_btn", "smelt_btn", "shop_btn"}) {
        EXPECT_EQ(city()->GetWidget(name), widget(name)) << name;
        EXPECT_NE(city()->GetWidget(name), nullptr) << name;
    }
    // Two names are aliases: farm_btn gives mill_icon_btn and duplicate gives zhandou_btn.
    EXPECT_EQ(city()->GetWidget("farm_btn"), widget("mill_icon_btn"));
    EXPECT_EQ(city()->GetWidget("duplicate"), widget("zhandou_btn"));
    // Names outside the lookup give null, even city_bg_img, which exists on the panel.
    for (const char* none : {"embattle", "city_icon_btn", "conmmanders_icon_btn", "city_bg_img", ""})
        EXPECT_EQ(city()->GetWidget(none), nullptr) << none;
}

TEST_F(CityTest, BuildingTapsRunTheirHandlersAfterTheCityModule) {
    player(playerAt(10));
    ASSERT_NE(open(), nullptr);
    const struct {
        const char* button;
        const char* handler;
        int actionTag, zOrder;
    } rows[] = {
        {"sogo_icon_btn", "onClickGoldMine", 3, 5},   {"ring_icon_btn", "onClickRank", 12, 4},
        {"legion_btn", "onClickLegion", -1, 3},       {"activity_icon_btn", "onClickActivity", 7, 1},
        {"pavilion_icon_btn", "onClickTavern", 5, 1}, {"heavy_icon_btn", "onClickTower", 6, 5},
        {"training_icon_btn", "onClickTrain", 8, 5},  {"smelt_btn", "onClickRongLian", 9, 5},
        {"shop_btn", "onClickShop", 2, 5},            {"zhandou_btn", "onClickDuplicate", -1, -1},
        {"town_btn", "onClickTown", -1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        stubs::clear();
        UIWidget* button = widget(row.button);
        ASSERT_NE(button, nullptr);
        // A tag or z order of -1 in a row means that value is not checked for that button.
        if (row.actionTag >= 0) {
            EXPECT_EQ(button->getActionTag(), row.actionTag);
        }
        if (row.zOrder >= 0) {
            EXPECT_EQ(button->getWidgetZOrder(), row.zOrder);
        }
        // Acts as a finished tap; each tap should run exactly its own handler.
        button->releaseUpEvent();
        EXPECT_EQ(callNames(), std::vector<std::string>{row.handler});
    }
    const auto modules = stubs::loadedModules();
    EXPECT_NE(std::find(modules.begin(), modules.end(), "ceremony/panel/mainscene/city"), modules.end());
    stubs::clear();
    // ClickOpenPavilion runs the same handler as tapping the pavilion.
    city()->ClickOpenPavilion();
    EXPECT_EQ(callNames(), std::vector<std::string>{"onClickTavern"});
}

TEST_F(CityTest, TheCampaignArrowBouncesForNewPlayers) {
    player(playerAt(6));   // "BattleGuide" 6: at most that level gets the arrow
    ASSERT_NE(open(), nullptr);
    CRightBottomFrame* frame = panel()->rightBottomFrame();
    ASSERT_NE(frame, nullptr);
    UIWidget* arrow = frame->arrow();
    ASSERT_NE(arrow, nullptr);
    // The rest height is read right after open, before any bounce frame has run.
    const float restY = arrow->getPosition().y;
    // Up 100 in 0.3 s, held 1 s, back at once, then a pause of 1 s; twice;
    // then a pause of 3 to 5 s.
    step(0.35f);
    // At 0.35 s the 0.3 s rise is done and the 1 s hold has begun.
    EXPECT_NEAR(arrow->getPosition().y, restY + 100.f, 0.5f);
    step(1.1f);
    // By 1.45 s the hold that ended at 1.3 s has dropped the arrow back to rest.
    EXPECT_NEAR(arrow->getPosition().y, restY, 0.5f);
    EXPECT_EQ(frame->bounceCount(), 2);
    step(1.f);
    EXPECT_EQ(frame->bounceCount(), 3);
    step(2.4f);
    // At about 4.85 s the count has gone back to 1, because the longer pause has begun.
    EXPECT_EQ(frame->bounceCount(), 1) << "the third bounce waits 3 to 5 s";
    step(2.5f);
    EXPECT_NEAR(arrow->getPosition().y, restY, 0.5f) << "still pausing";

    // An older player gets no arrow.
    city()->sceneObject()->HideUi(0, true);
    // The city is hidden and reopened so the frame is built again for level 7, one above
    // BattleGuide's 6.
    setLevel(7);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(panel()->rightBottomFrame()->arrow()->getContainerNode()->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace citytest
