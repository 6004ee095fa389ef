// The formation end to end: the player's login data from the local server
// fills the formation screen; a new formation saved through the screen's
// own request reaches the server over HTTPS, and the next robbery the
// server decides (sent directly through the signed request layer, as the
// gold mine does) puts that team on the left of the battle the client
// plays through the battle entry. The HTTP worker is waited for, never
// slept on.
#include <cstdlib>

#include "playback_support.h"
#include "CCHttpClient.h"
#include "CCTouchDispatcher.h"
#include "NetworkDetector.h"
#include "battle/BattleMan.h"
#include "core/config/DeployConfig.h"
#include "core/config/TransferTrust.h"
#include "core/services/BattleEntry.h"
#include "data/global/GlobalData.h"
#include "data/user/Userdata.h"
#include "formation/EmbattleMgr.h"
#include "formation/EmbattlePanel.h"
#include "formation/LegionGeometry.h"
#include "net/MessageMgr.h"
#include "battle_road.h"
#include "server_kit.h"

using namespace battletest;
using cocos2d::extension::CCHttpClient;

namespace {

class FormationRoad : public servertest::BattleRoad {
protected:
    // The game login's reply applied as the login road applies it.
    void enterGame() {
        CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF);
        cs::DictPtr reply = kit.request("login", "user", "{}");
        ASSERT_EQ(0, reply->getItemIntValue("code", -1));
        CUserdata::GetInst()->ParseJsonUserData(reply.get());
    }
    // A pit a guard captain holds: its page and position.
    void guardPit(int& page, int& pos) {
        page = pos = 0;
        for (int p = 1; p <= 10 && !page; ++p) {
            cs::DictPtr data(kit.request("get", "mine", "{\"id\": " + std::to_string(p) + "}")->getSubDictionary("data"));
            ASSERT_TRUE(data);
            cs::DictPtr pits(data->getSubDictionary("mines"));
            for (const std::string& name : pits->getAllMemberNames()) {
                cs::DictPtr pit(pits->getSubDictionary(name.c_str()));
                if (pit->getItemIntValue("owner", -1) > 0) page = p, pos = std::atoi(name.c_str());
            }
        }
        ASSERT_GT(page, 0);
    }
    static std::map<int, int> leftUnits(SlayFieldPanel* panel) {
        std::map<int, int> out;
        for (const auto& entry : panel->getUnits(true)) out[entry.first] = entry.second->GetRoleId();
        return out;
    }
};

TEST_F(FormationRoad, ASavedFormationFightsTheNextRobbery) {
    ASSERT_NO_FATAL_FAILURE(enterGame());
    // The new player's heroes 1, 3, 7 and 9 stand on slots 0, 1, 6 and 7.
    ASSERT_EQ((std::vector<unsigned int>{1, 3, 0, 0, 0, 0, 7, 9, 0}), CUserdata::GetInst()->GetTeamList());

    CEmbattleMgr::GetInst()->ShowPanel();
    CEmbattlePanelBG* screen = CEmbattleMgr::GetInst()->getPanel();
    ASSERT_NE(nullptr, screen);
    step(0.25f);
    LegionLayer* grid = screen->getLegionLayer();
    ASSERT_EQ(4, grid->getCurrentActiveCount());
    // Hero 9 moves to the middle square; hero 1 is dropped on hero 3's.
    CLegion* nine = grid->getSlot(7);
    CLegion* one = grid->getSlot(0);
    ASSERT_TRUE(grid->checkLegionInPreset(nine, 4));
    one->setPosition(calcLegionPosByIndex(1));
    ASSERT_TRUE(grid->arrangeLegion(one, 0, -1, false, 0.1f));
    step(0.5f);
    int ids[9] = {};
    screen->getRoleMap(ids);
    const std::vector<int> formation(ids, ids + 9);
    ASSERT_EQ((std::vector<int>{3, 1, 0, 0, 9, 0, 7, 0, 0}), formation);

    CEmbattleMgr::GetInst()->ClickClose();
    EXPECT_EQ(nullptr, CEmbattleMgr::GetInst()->getPanel());
    ASSERT_TRUE(CCHttpClient::getInstance()->waitForResponses(1, 30.0));
    CCHttpClient::getInstance()->dispatchResponses();
    EXPECT_EQ((std::vector<unsigned int>{3, 1, 0, 0, 9, 0, 7, 0, 0}), CUserdata::GetInst()->GetTeamList());
    EXPECT_EQ(Log{getLocalStringValue("E_STR_EMBATTLE_SUCCESS")}, toast.log);

    // The robbery, decided by the server with the saved team.
    int page = 0, pos = 0;
    ASSERT_NO_FATAL_FAILURE(guardPit(page, pos));
    kit.clock += 3600;
    cs::DictPtr reply = kit.request(
        "occupy", "mine",
        "{\"id\": " + std::to_string(page) + ", \"pos\": " + std::to_string(pos) + ", \"cash\": 0, \"occupy\": 0}");
    ASSERT_EQ(0, reply->getItemIntValue("code", -1));
    cs::DictPtr data(reply->getSubDictionary("data"));
    cs::DictPtr battle(data->getSubDictionary("battle"));
    ASSERT_TRUE(battle);
    GetBattleEntry()->loadBattleForPlay(battle.get(), 4, 8, false);
    SlayFieldPanel* field = BattleMan::GetInst()->GetPanel();
    ASSERT_NE(nullptr, field);
    const std::map<int, int> expected = {{0, 3}, {1, 1}, {4, 9}, {6, 7}};
    EXPECT_EQ(expected, leftUnits(field));
    step(1.f);
    EXPECT_EQ(expected, leftUnits(field));
}

TEST_F(FormationRoad, TheServerRefusesATeamItCannotField) {
    ASSERT_NO_FATAL_FAILURE(enterGame());
    auto code = [&](const std::string& args) { return kit.request("save_team", "battle", args)->getItemIntValue("code", -1); };
    EXPECT_EQ(3, code("{\"team\": {\"0\": 1, \"9\": 3}}"));      // no slot 9
    EXPECT_EQ(3, code("{\"team\": {\"0\": 1, \"x\": 3}}"));
    EXPECT_EQ(3, code("{\"team\": {\"0\": \"1\"}}"));             // not a number
    EXPECT_EQ(1, code("{\"team\": {\"0\": 1, \"1\": 1}}"));       // twice
    EXPECT_EQ(1, code("{\"team\": {\"0\": 5}}"));                 // not the player's
    EXPECT_EQ(1, code("{\"team\": {\"0\": 0}}"));                 // nobody
    // Level 5 fields four heroes.
    EXPECT_EQ(0, code("{\"team\": {\"2\": 1, \"3\": 3, \"4\": 7, \"5\": 9}}"));
    // What was refused changed nothing.
    cs::DictPtr state = servertest::parse(kit.storedState());
    cs::DictPtr team(state->getSubDictionary("team"));
    ASSERT_TRUE(team);
    EXPECT_EQ(1, team->getItemIntValue("2", -1));
    EXPECT_EQ(9, team->getItemIntValue("5", -1));
    EXPECT_EQ(0, team->getItemIntValue("0", -1));
}

}  // namespace
