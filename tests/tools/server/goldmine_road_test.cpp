// The robbery road end to end, in process against the local server: a
// second player ("bob") holds a pit; the player enters the city, opens the
// gold mine's overview, goes to bob's page through the type's rob button,
// picks bob's pit and robs it from the pit's slate; the server fights the battle with its rules
// engine and moves the gold in one transaction; the client plays the
// battle through the battle entry to its result, shows the gold robbed in
// the result box, and holds the same gold as the server's database. Then
// bob signs in on a client of his own and sees the robbery.
//
// Frames are stepped by the test; replies through the HTTP worker are
// waited for with a bound on the wall time, never slept for.
#include "CCAutoreleasePool.h"
#include "CCHttpClient.h"
#include "DeviceClock.h"
#include "PlayerStore.h"
#include "battle/BattleMan.h"
#include "battle/SlayFieldPanel.h"
#include "core/services/MessageBox.h"
#include "core/util/SafeFormat.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "goldmine/GoldMan2.h"
#include "goldmine/GoldMasterBackground.h"
#include "goldmine/GoldMinePanelRules.h"
#include "goldmine/GoldMinePanelSet.h"
#include "goldmine/GoldMineViewPanel.h"
#include "goldmine/GoldmineApi.h"
#include "goldmine/GoldmineCard.h"
#include "goldmine/GoldmineData.h"
#include "net/MessageMgr.h"
#include "panels/CMessageBox.h"
#include "panels/CUIManager.h"
#include "script_stubs.h"
#include "server_kit.h"
#include "service_reset.h"
#include "widgets/UIImageView.h"

using namespace cocos2d;
using namespace cocos2d::extension;
namespace stubs = testsupport::scriptstubs;

namespace {

// Takes a game-login reply the way the client's login does.
class LoginSink : public CCObject {
public:
    bool done = false;
    void onLogin(cs::CSJsonDictionary* reply) {
        done = true;
        if (!reply || reply->getItemIntValue("code", -1) != 0) return;
        PlayerCore::markLoginDateDigital();
        CGKObjectManager::GetInst()->ClearAllObject();
        CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF);
        CUserdata::GetInst()->ParseJsonUserData(reply);
    }
};

class GoldMineRoad : public servertest::ClientRoad {
protected:
    void SetUp() override {
        services.insert(services.end(), {"battle entry and host", "city services", "gold mine"});
        ClientRoad::SetUp();
        pointAt(kit.url(), "farmer");
        // A VIP profile that counts fewer free tries (1 + VIP level) than
        // the server grants: the client must go by the server's count.
        stubs::setReturn("loadVipProfileInt",
                         "function(level, key) if key == 'OccupyMineFree' then return 1 + level end return 20 end");
    }

    // The player's gold as the server keeps it.
    long long storedGold(int uid) {
        Json::Value state;
        kit.server->store().transact([&] { return kit.server->store().loadPlayer(uid, state); });
        return state["status"]["gold"].asInt64();
    }
    static bool idle() { return CMessageMgr::GetInst()->isIdle(); }
    static std::string topMost() {
        std::string top;
        CUIManager::GetInstance()->getOrder()->getTopMost(top);
        return top;
    }
    static std::string boxText() {
        CMsgBox* box = CMessageBox::GetInst()->getPanel();
        return box ? box->getText() : "";
    }

    // Bob: one hero in his formation, holding a free pit of a type-5 page
    // (found on the server's own page list).
    void bobHoldsAPit() {
        kit.login("bob");
        bobUid = kit.session.uidValue;
        ASSERT_EQ(0, kit.request("save_team", "battle", R"({"team":{"0":1}})")->getItemIntValue("code", -1));
        for (int page = 5; page <= 10 && !bobPage; ++page) {
            cs::DictPtr reply = kit.request("get", "mine", "{\"id\":" + std::to_string(page) + "}");
            cs::DictPtr data(reply->getSubDictionary("data"));
            ASSERT_TRUE(data);
            cs::DictPtr pits(data->getSubDictionary("mines"));
            for (int pos = 1; pos <= 13 && !bobPage; ++pos) {
                cs::DictPtr pit(pits->getSubDictionary(std::to_string(pos).c_str()));
                if (pit && pit->getItemIntValue("owner", 0) == -1) bobPage = page, bobPos = pos;
            }
        }
        ASSERT_GT(bobPage, 0);
        cs::DictPtr taken = kit.request("occupy", "mine",
                                             "{\"id\":" + std::to_string(bobPage) + ",\"pos\":" +
                                                 std::to_string(bobPos) + ",\"cash\":0,\"occupy\":1}");
        ASSERT_EQ(0, taken->getItemIntValue("code", -1));
    }

    // Plays the open battle to its result; the result hook's name.
    std::string playToResult() {
        for (int frames = 0; frames < 46 * 600; ++frames) {
            for (const char* hook : {"showBattleVictoryAPI", "BattleFailedPanel:show"})
                if (stubs::count(hook) > 0) return hook;
            frame();
        }
        return "";
    }

    int bobUid = 0;
    int bobPage = 0;
    int bobPos = 0;
};

TEST_F(GoldMineRoad, RobbingAPitPlaysTheBattleAndMovesTheGoldOnBothSides) {
    ASSERT_NO_FATAL_FAILURE(bobHoldsAPit());
    // An hour later bob's pit has gathered gold worth robbing.
    kit.clock += 3600;
    DeviceClock::advance(3600);
    ASSERT_NO_FATAL_FAILURE(enterCity());
    ASSERT_TRUE(until(idle)) << tail();
    const int uid = PlayerCore::getPlayerUID();
    ASSERT_GT(uid, 0);
    ASSERT_NE(uid, bobUid);

    // The gold mine opens from the city on the page the player holds (none:
    // page 1): the overview stands on top.
    GoldMan2* man = GoldMan2::GetInst();
    GoldMinePanelSet* panels = GoldMinePanelSet::GetInst();
    man->OpenSvPanel();
    ASSERT_TRUE(until([&] { return panels->overview() && idle(); })) << tail();
    EXPECT_EQ(1, man->getCurrentPage());
    EXPECT_EQ("GoldMineViewPanel", topMost());

    // The type-5 card's rob button opens the mine's first page; the page
    // view turns to bob's page and bob sits on his pit.
    GoldmineCard* card = panels->overview()->getCard(4);
    ASSERT_NE(nullptr, card);
    card->onDespoil(card->widget("despoil_btn"));
    ASSERT_TRUE(until([&] { return panels->inside() && !man->isBusy() && idle(); })) << tail();
    GoldMasterBackground* inside = panels->inside();
    EXPECT_EQ("gold-masterbackground", topMost());
    inside->scrollToPage(bobPage);
    // As a player would, the test acts once the page stands (its show
    // transition over, touches on).
    ASSERT_TRUE(until([&] { return inside->getCurrentPage() == bobPage && !man->isBusy() && idle() && touchOn(); }))
        << tail();
    const ST_OccupyInfo* pit = CGoldmineData::GetInst()->getOccupyInfo(bobPage, bobPos);
    ASSERT_NE(nullptr, pit);
    EXPECT_EQ(bobUid, pit->owner);
    EXPECT_EQ("bob", pit->name);
    EXPECT_EQ("1", pit->headpic) << "a player's head picture: the first hero of the roster";

    // The pit's slate offers the robbery; its button sends it.
    inside->onSelectSlot(bobPos - 1);
    ASSERT_EQ(GoldMasterBackground::kRob, inside->getAction());
    const int gold = PlayerCore::getGoldValue();
    const long long stored = storedGold(uid);
    ASSERT_EQ(stored, gold);
    inside->onReleaseActionButton(nullptr);
    ASSERT_TRUE(until([&] { return BattleMan::GetInst()->GetPanel() != nullptr; })) << boxText() << tail();
    SlayFieldPanel* battle = BattleMan::GetInst()->GetPanel();
    EXPECT_EQ(4, battle->getSkipMode());
    EXPECT_EQ(8, battle->getFromPlace());
    EXPECT_EQ("bob", battle->getReport().def_name);
    ASSERT_TRUE(man->hasPendingDespoil());

    // The gold moved at once, by the same amount on both sides.
    const int robbed = PlayerCore::getGoldValue() - gold;
    EXPECT_EQ(robbed, man->getPendingDespoilGold());
    EXPECT_EQ(storedGold(uid), stored + robbed);
    const bool won = battle->getReport().success;
    EXPECT_EQ(won, robbed > 0);

    // The battle plays to its result; when the result closes the battle,
    // the page is on top again and its result box tells the gold robbed.
    const std::string hook = playToResult();
    ASSERT_EQ(won ? "showBattleVictoryAPI" : "BattleFailedPanel:show", hook) << tail();
    EXPECT_EQ(BattlePlayback::kFinished, battle->getState());
    EXPECT_TRUE(boxText().empty()) << boxText();
    BattleMan::GetInst()->HideBattleFieldPanel();
    ASSERT_TRUE(until([&] { return !boxText().empty(); })) << tail();
    EXPECT_FALSE(man->hasPendingDespoil());
    ASSERT_TRUE(won) << "bob's one hero held the pit; the road needs a won robbery";
    EXPECT_EQ(SafeFormat(getLocalStringValue("E_STR_DESPOIL_SUCCESS"), robbed), boxText());
    EXPECT_TRUE(isNowOccupying());
    EXPECT_EQ(uid, CGoldmineData::GetInst()->getOccupyInfo(bobPage, bobPos)->owner);
    // The pit is the player's own now: its slate offers the retreat and
    // shows the player's head picture (the hero card of its id).
    inside->onSelectSlot(bobPos - 1);
    EXPECT_EQ(GoldMasterBackground::kRetreat, inside->getAction());
    auto* head = dynamic_cast<UIImageView*>(inside->widget("role_ico"));
    ASSERT_NE(nullptr, head);
    EXPECT_EQ(std::string("uires/ui_3rd/icon/hero1_icon.png"), head->getTextureFile());

    // Bob signs in on a client of his own and sees that he was robbed.
    CMessageBox::GetInst()->Hide();
    kit.login("bob");
    kit.actAsSession();
    testsupport::resetService("gold-mine controller");
    LoginSink login;
    CMessageMgr::GetInst()->RequestPost(CGlobalData::GetInst()->m_strGameServer.c_str(), "login", "user", "{}", &login,
                                        msgcallback_selector(LoginSink::onLogin));
    ASSERT_TRUE(until([&] { return login.done && idle(); })) << tail();
    ASSERT_EQ(bobUid, PlayerCore::getPlayerUID());
    EXPECT_FALSE(isNowOccupying());
    const int bobGold = PlayerCore::getGoldValue();
    const long long bobStored = storedGold(bobUid);
    EXPECT_EQ(bobStored, bobGold);

    GoldMan2::GetInst()->OpenSvPanel();
    ASSERT_TRUE(until([&] { return !GoldMan2::GetInst()->isBusy() && idle(); })) << boxText() << tail();
    const int kept = PlayerCore::getGoldValue() - bobGold;
    EXPECT_GT(kept, 0);
    EXPECT_EQ(storedGold(bobUid), bobStored + kept);
    EXPECT_NE(std::string::npos, boxText().find(std::to_string(kept))) << boxText();
    EXPECT_NE(std::string::npos, boxText().find("farmer")) << boxText();
    EXPECT_TRUE(exits.empty());
}

// The free tries as the server grants them (3 a day and one more per VIP
// level), counted by the client from the server's replies even where the
// VIP profile counts otherwise (the fixture's 1 + VIP): after 0, 1, 3 and
// 3 + VIP tries the client says as many are left as the server then
// grants, and it asks for gems only once the server would grant none.
TEST_F(GoldMineRoad, TheClientCountsTheFreeTriesTheServerGrants) {
    // The boxes' texts, without the city's panels behind them.
    struct Boxes : MessageBox {
        MessageBox* before = GetMessageBox();
        std::vector<std::string> texts;
        Boxes() { SetMessageBox(this); }
        ~Boxes() override { SetMessageBox(before); }
        void open(int, const char* text, CCObject*, SEL_MessageBoxOk, void*) override { texts.push_back(text); }
    } boxes;
    kit.login("dora");
    localserver::PlayerStore& store = kit.server->store();
    ASSERT_TRUE(store.transact([&] {
        Json::Value state;
        if (!store.loadPlayer(kit.session.uidValue, state)) return false;
        state["status"]["vip"] = 1;
        return store.savePlayer(kit.session.uidValue, state);
    }));
    kit.actAsSession();
    LoginSink login;
    CMessageMgr::GetInst()->RequestPost(CGlobalData::GetInst()->m_strGameServer.c_str(), "login", "user", "{}", &login,
                                        msgcallback_selector(LoginSink::onLogin));
    ASSERT_TRUE(until([&] { return login.done && idle(); })) << tail();
    ASSERT_EQ(1, PlayerCore::getPlayerVIP());
    GoldMan2* man = GoldMan2::GetInst();
    man->retrieveGoldUserInfo(2, nullptr, nullptr);
    ASSERT_TRUE(until([&] { return !man->isBusy() && idle(); })) << tail();
    int pos = 0;
    for (int p = 13; p >= 1 && !pos; --p) {
        const ST_OccupyInfo* pit = CGoldmineData::GetInst()->getOccupyInfo(2, p);
        if (pit && pit->owner < 1) pos = p;
    }
    ASSERT_GT(pos, 0);

    const int granted = 3 + 1;
    for (int used = 0; used <= granted; ++used) {
        SCOPED_TRACE(std::to_string(used) + " tries used");
        EXPECT_EQ(granted - used, getOccFreeLeftTime());
        const OccupationTry attempt = goldmineOccupationTry();
        man->takeGoldMine(2, pos, 0, 1);
        if (used < granted) {
            EXPECT_EQ(OccupationTry::kFree, attempt.kind);
            ASSERT_TRUE(until([&] { return idle() && isNowOccupying(); })) << tail();
            man->retreatGoldMine();
            ASSERT_TRUE(until([&] { return idle() && !isNowOccupying(); })) << tail();
        } else {
            // Now a try costs gems, and the server refuses a free one.
            EXPECT_EQ(OccupationTry::kBuy, attempt.kind);
            EXPECT_EQ(10, attempt.price);
            ASSERT_TRUE(until([&] { return idle() && !boxes.texts.empty(); })) << tail();
            EXPECT_EQ(std::vector<std::string>{getLocalStringValue("E_STR_OCCUPY_ACTION_FAILED")}, boxes.texts);
            EXPECT_FALSE(isNowOccupying());
        }
    }
    EXPECT_EQ(200, PlayerCore::getCashValue());
    Json::Value state;
    store.transact([&] { return store.loadPlayer(kit.session.uidValue, state); });
    EXPECT_EQ(200, state["status"]["cash"].asInt());
}

// The server's side of a bought try: once the day's free tries are used,
// a capture with cash spends the first buy.dat price, and the reply says
// so in "cash" (the client adds it to the player's cash).
TEST(GoldMineServer, ABoughtTryReportsTheCashSpent) {
    servertest::ServerKit kit;
    kit.start();
    kit.login("carol");
    auto code = [](const cs::DictPtr& reply) { return reply->getItemIntValue("code", -1); };
    for (int i = 0; i < 3; ++i) {
        cs::DictPtr taken = kit.request("occupy", "mine", R"({"id":2,"pos":12,"cash":0,"occupy":1})");
        ASSERT_EQ(0, code(taken)) << i;
        cs::DictPtr data(taken->getSubDictionary("data"));
        EXPECT_EQ(0, data->getItemIntValue("cash", 0));
        ASSERT_EQ(0, code(kit.request("leave", "mine", "{}")));
    }
    EXPECT_EQ(1, code(kit.request("occupy", "mine", R"({"id":2,"pos":12,"cash":0,"occupy":1})")));
    cs::DictPtr bought = kit.request("occupy", "mine", R"({"id":2,"pos":12,"cash":1,"occupy":1})");
    ASSERT_EQ(0, code(bought));
    cs::DictPtr data(bought->getSubDictionary("data"));
    EXPECT_EQ(-10, data->getItemIntValue("cash", 0));
    EXPECT_EQ(1, data->getItemIntValue("cash_occ", 0));
}

}  // namespace
