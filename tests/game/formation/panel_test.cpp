// The formation panel: the save request and its reply, the seat counter,
// the attack-order lines, quick formation and the card list's order.
#include <algorithm>
#include <memory>

#include "formation_fixture.h"
#include "service_reset.h"

using namespace formationtest;

namespace {

// Adds helpers to FormationTest that read the save requests the canned server recorded, the stored
// team list and a few of the panel's widgets.
class FormationPanel : public FormationTest {
protected:
    // The save requests' "team" objects, as slot -> id.
    std::vector<std::map<std::string, int>> savedTeams() {
        // Each matching request adds one map. A test that compares against a one-element vector
        // therefore also checks that exactly one save was sent.
        std::vector<std::map<std::string, int>> out;
        for (const auto& request : server.requests()) {
            // Only requests with act "save_team" and mod "battle" count, so any other traffic the
            // panel sends is skipped.
            if (request.act != "save_team" || request.mod != "battle") continue;
            cs::CSJsonDictionary args;
            // A body that does not parse is reported as a non-fatal failure showing the raw text,
            // and the loop goes on with whatever the dictionary holds.
            EXPECT_TRUE(args.initWithDescription(request.args.c_str())) << request.args;
            // The unique_ptr owns the sub-dictionary. It is checked for null below, so a request
            // without a "team" object still adds an empty map.
            std::unique_ptr<cs::CSJsonDictionary> team(args.getSubDictionary("team"));
            std::map<std::string, int> slots;
            if (team)
                for (const std::string& name : team->getAllMemberNames()) slots[name] = team->getItemIntValue(name.c_str(), -1);
            out.push_back(slots);
        }
        return out;
    }
    bool replied() {
        // Both conditions are needed: the server must have answered, and the message manager must
        // have gone idle, so the reply has been handled before the test checks the stored team.
        return testsupport::CannedGameServer::pumpUntil([&] { return server.answered() > 0 && !saveOpen(); });
    }
    // The manager still waits for a reply (a further foreground request
    // would be dropped).
    static bool saveOpen() { return !CMessageMgr::GetInst()->isIdle(); }
    std::vector<unsigned int> stored() { return CUserdata::GetInst()->GetTeamList(); }
    std::string seatImage() {
        // dynamic_cast gives null when the child is absent or is not an image view. Returning "?"
        // then makes the comparison fail with a readable value.
        auto* image = dynamic_cast<UIImageView*>(CEmbattleMgr::GetInst()->getPanel()->GetChilderByName("people_bg_img"));
        return image ? image->getTextureFile() : "?";
    }
    // Unlike seatImage, this dereferences the child directly, so the panel must contain
    // "lv_limit_la".
    bool limitShown() { return CEmbattleMgr::GetInst()->getPanel()->GetChilderByName("lv_limit_la")->isVisible(); }
};

// A single hero goes from slot 0 to slot 4. Closing hides the panel at once, then sends one save
// whose team carries all nine slot keys, stores the new list, shows the success toast and turns
// touches back on.
TEST_F(FormationPanel, MovingTheOnlyHeroFromSlot0To4SavesThatTeam) {
    heroes({{3, 500}}, {3, 0, 0, 0, 0, 0, 0, 0, 0});
    open();
    dragUnit(unitOf(3), calcLegionPosByIndex(4));
    ASSERT_EQ((std::vector<int>{0, 0, 0, 0, 3, 0, 0, 0, 0}), slots());
    CEmbattleMgr::GetInst()->ClickClose();
    EXPECT_EQ(nullptr, CEmbattleMgr::GetInst()->getPanel());   // hidden at once
    ASSERT_TRUE(replied());
    const std::map<std::string, int> expected = {{"0", 0}, {"1", 0}, {"2", 0}, {"3", 0}, {"4", 3},
                                                 {"5", 0}, {"6", 0}, {"7", 0}, {"8", 0}};
    // A vector holding one map means exactly one save_team request went out.
    const std::vector<std::map<std::string, int>> teams = {expected};
    EXPECT_EQ(teams, savedTeams());
    EXPECT_EQ((std::vector<unsigned int>{0, 0, 0, 0, 3, 0, 0, 0, 0}), stored());
    EXPECT_EQ(Log{getLocalStringValue("E_STR_EMBATTLE_SUCCESS")}, toast.log);
    EXPECT_TRUE(touchesOn());
}

// The stored team holds one entry, yet both the saved slot "4" and the stored list come out nine
// long after the move.
TEST_F(FormationPanel, AStoredTeamShorterThanTheGridStillSavesAMoveBeyondIt) {
    heroes({{3, 500}}, {3});
    open();
    dragUnit(unitOf(3), calcLegionPosByIndex(4));
    CEmbattleMgr::GetInst()->ClickClose();
    ASSERT_TRUE(replied());
    ASSERT_EQ(1u, savedTeams().size());
    // operator[] on the copied map would insert 0 for a missing "4", so an absent key fails the
    // check.
    EXPECT_EQ(3, savedTeams()[0]["4"]);
    EXPECT_EQ((std::vector<unsigned int>{0, 0, 0, 0, 3, 0, 0, 0, 0}), stored());
}

// Dropping hero 2 on the square it already holds leaves the formation unchanged, so closing sends
// no request and shows no toast.
TEST_F(FormationPanel, BackWithoutAChangeSendsNothing) {
    heroes({{1, 100}, {2, 200}}, {1, 0, 2, 0, 0, 0, 0, 0, 0});
    open();
    dragUnit(unitOf(2), calcLegionPosByIndex(2));   // back onto its own square
    CEmbattleMgr::GetInst()->ClickClose();
    EXPECT_EQ(nullptr, CEmbattleMgr::GetInst()->getPanel());
    EXPECT_FALSE(saveOpen());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(toast.log.empty());
}

// With the only hero taken off the grid, close is refused with a box. The panel stays open, and
// nothing is sent or left pending.
TEST_F(FormationPanel, BackWithAnEmptyGridIsRefusedAndTheScreenStays) {
    heroes({{1, 100}}, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    open();
    grid()->checkLegionOut(unitOf(1));
    // Advances the scheduler so the removal has been applied before ClickClose looks at the grid.
    step(0.2f);
    CEmbattleMgr::GetInst()->ClickClose();
    // The box recorder logs the mode and the text separated by a space; mode 0 here.
    EXPECT_EQ(Log{"0 " + std::string(getLocalStringValue("E_STR_LEAVE_AT_LEAST_ONE_ROLE"))}, box.log);
    EXPECT_NE(nullptr, CEmbattleMgr::GetInst()->getPanel());
    EXPECT_FALSE(saveOpen());
    EXPECT_TRUE(server.requests().empty());
}

// Three ways a save can fail: code 1, a reply with no code, and no network (no canned reply at
// all). In each, the player's stored list keeps the server's {1, 2} order, the panel closes,
// touches return and no success toast appears.
TEST_F(FormationPanel, ARefusedOrLostSaveKeepsTheServersFormation) {
    struct Case {
        const char* what;
        bool network;
        std::string reply;
    } cases[] = {{"refused", true, "{\"code\": 1}"}, {"no code", true, "{\"data\": {}}"}, {"no network", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toast.log.clear();
        // Clearing the objects lets each iteration's heroes() call build its heroes from nothing.
        CGKObjectManager::GetInst()->ClearAllObject();   // each case with heroes of its own
        playerLevel(5);
        heroes({{1, 100}, {2, 200}}, {1, 2, 0, 0, 0, 0, 0, 0, 0});
        // The no-network case has an empty reply string, so no canned reply is registered.
        if (!c.reply.empty()) server.reply("save_team", "battle", c.reply);
        NetworkDetector::forceType(c.network ? NetworkDetector::kWifi : NetworkDetector::kNone);
        open();
        // Hero 1 is dropped on slot 1, where hero 2 stands, so the two swap to {2, 1, ...}
        // locally; that swap is what must not be stored.
        dragUnit(unitOf(1), calcLegionPosByIndex(1));   // swap
        CEmbattleMgr::GetInst()->ClickClose();
        // This waits only for the manager to go idle, because in the no-network case the server
        // answers nothing.
        ASSERT_TRUE(testsupport::CannedGameServer::pumpUntil([] { return !saveOpen(); }));
        step(0.1f);
        EXPECT_EQ((std::vector<unsigned int>{1, 2, 0, 0, 0, 0, 0, 0, 0}), stored());
        EXPECT_EQ(nullptr, CEmbattleMgr::GetInst()->getPanel());
        EXPECT_TRUE(touchesOn());
        // Only the success text must be absent; other toasts, such as a failure message, may be in
        // the log.
        EXPECT_FALSE(std::count(toast.log.begin(), toast.log.end(), getLocalStringValue("E_STR_EMBATTLE_SUCCESS")));
        // The screen opens again with the stored formation.
        open();
        EXPECT_EQ((std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0, 0}), slots());
        CEmbattleMgr::GetInst()->resetForTests();   // the screen under test, closed for the next case
    }
}

// The header shows the placed count over the seats for the current level, the next level that
// brings more seats, and a different counter image once no later level adds one.
TEST_F(FormationPanel, SeatCounterNamesTheNextLevelWithMoreSeats) {
    heroes({{1, 100}}, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    open();   // level 5: 3 seats, 4 from level 20
    EXPECT_EQ("1", atlas("people_la"));
    EXPECT_EQ("3", atlas("maxnum_la"));
    EXPECT_TRUE(limitShown());
    EXPECT_EQ("20", atlas("lv_limit_la"));
    EXPECT_EQ("uires/ui_3rd/common/font/embattle_people_num.png", seatImage());
    // The grid's own seat limit matches the counter's maximum.
    EXPECT_EQ(3, grid()->getRoomMax());
    CEmbattleMgr::GetInst()->resetForTests();   // the screen under test, closed to open it at another level

    playerLevel(30);   // 7 seats, the most there are
    open();
    EXPECT_EQ("1", atlas("people_la"));
    EXPECT_EQ("7", atlas("maxnum_la"));
    EXPECT_FALSE(limitShown());
    EXPECT_EQ("uires/ui_3rd/common/font/embattle_people_max.png", seatImage());
    CEmbattleMgr::GetInst()->resetForTests();

    // A table that never reaches 7 seats: the search ends with the table.
    dir.write("data/level.dat",
              "level\texp\tmax_fighters\tfood_cap\tfood_per_hour\tc5\tc6\tgold_factor\trole_seats\n-\t-\t-\t-\t-\t-\t-\t-\t-\n"
              "1\t100\t2\t500\t50\t0\t0\t1\t2\n2\t100\t3\t500\t50\t0\t0\t1\t3\n");
    testsupport::resetService("tables");   // the table written again is read anew
    // In the rewritten table the role_seats column gives 3 seats at level 2 and has no later row.
    // The search therefore finds no higher level: the limit label is hidden and the "max" image is
    // used.
    playerLevel(2);
    open();
    EXPECT_EQ("3", atlas("maxnum_la"));
    EXPECT_FALSE(limitShown());
    EXPECT_EQ("uires/ui_3rd/common/font/embattle_people_max.png", seatImage());
}

// Lines sort by force descending and break ties by name. The total is 300 + 500 + 300 = 1100.
TEST_F(FormationPanel, LinesListTheStrongestFirstAndEqualForcesByName) {
    // Rowan and Corvin have equal forces: Corvin comes first.
    heroes({{1, 300}, {2, 500}, {3, 300}}, {1, 2, 3, 0, 0, 0, 0, 0, 0});
    CEmbattlePanelBG* panel = open();
    // battlerCountChanged is called by hand to rebuild the lines from the grid's current count.
    panel->battlerCountChanged(grid()->getCurrentActiveCount());
    EXPECT_EQ("Tamsin", text(1));
    EXPECT_EQ("500", force(1));
    EXPECT_EQ("Corvin", text(2));
    EXPECT_EQ("Rowan", text(3));
    EXPECT_EQ("300", force(3));
    // With three heroes placed, the fourth line stays empty.
    EXPECT_EQ("", text(4));
    EXPECT_EQ("1100", atlas("zhan_num_tx"));
}

// Nine placed heroes get forces of 10 to 90, but the panel has only seven attack-order lines.
TEST_F(FormationPanel, NinePlacedHeroesFillOnlySevenLines) {
    std::map<int, int> forces;
    for (int id = 1; id <= 9; ++id) forces[id] = id * 10;
    heroes(forces, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    CEmbattlePanelBG* panel = open();
    EXPECT_EQ(nullptr, panel->getLineName(8));   // there is no eighth line
    EXPECT_EQ("Rowan", text(1));   // the start lists the team in the hero list's order
    EXPECT_EQ("Fenn", text(7));
    // After the change only slots 0 to 6 (ids 1 to 7) are listed, strongest first: id 7 with 70 on
    // top and id 1 last. The total is 10 + 20 + … + 70 = 280, not the nine-hero 450.
    panel->battlerCountChanged(9);
    EXPECT_EQ("Fenn", text(1));    // the first seven slots: ids 1-7, strongest first
    EXPECT_EQ("70", force(1));
    EXPECT_EQ("Rowan", text(7));
    EXPECT_EQ("280", atlas("zhan_num_tx"));
    EXPECT_EQ("9", atlas("people_la"));
    // Card 9's order label shows the localized text for nine.
    EXPECT_EQ(getLocalStringValue("E_STR_NINE"), std::string(card(9)->getOrderLabel()->getStringValue()));
}

// Six heroes with forces 100 to 600 and four seats. Quick formation puts ids 2 (600), 4 (500), 6
// (400) and 3 (300) in slots 0 to 3, and ids 1 and 5 stay in the list.
TEST_F(FormationPanel, QuickFormationPlacesTheStrongestOnTheLowestFreeSlots) {
    playerLevel(20);   // 4 seats
    // No team is given, so the grid starts empty.
    heroes({{1, 100}, {2, 600}, {3, 300}, {4, 500}, {5, 200}, {6, 400}});
    CEmbattlePanelBG* panel = open();
    EXPECT_EQ(0, grid()->getCurrentActiveCount());
    CEmbattleMgr::GetInst()->ClickQuickEmbattle();
    step(0.5f);
    EXPECT_EQ((std::vector<int>{2, 4, 6, 3, 0, 0, 0, 0, 0}), slots());
    EXPECT_TRUE(panel->isInList(card(1)));
    EXPECT_TRUE(panel->isInList(card(5)));
    for (int id : {2, 3, 4, 6}) EXPECT_FALSE(panel->isInList(card(id))) << id;
    EXPECT_TRUE(unitOf(2)->getPosition().equals(calcLegionPosByIndex(0)));
    EXPECT_TRUE(touchesOn());
    // Busy: nothing.
    grid()->checkLegionOut(unitOf(6));
    step(0.2f);
    panel->setInAction(1);
    CEmbattleMgr::GetInst()->ClickQuickEmbattle();
    step(0.5f);
    EXPECT_EQ(3, grid()->getCurrentActiveCount());
    panel->setInAction(0);
}

// After hero 2 leaves the grid the list re-sorts by force, top to bottom: 2 (400), 3 (300), 4
// (200), 1 (100). Because cocos2d's y grows upward, a higher card has the larger y.
TEST_F(FormationPanel, AUnitBackFromTheGridResortsTheListByForce) {
    heroes({{1, 100}, {2, 400}, {3, 300}, {4, 200}}, {2, 0, 0, 0, 0, 0, 0, 0, 0});
    CEmbattlePanelBG* panel = open();
    grid()->checkLegionOut(unitOf(2));
    step(0.2f);
    ASSERT_TRUE(panel->isInList(card(2)));
    // Strongest at the top, the empty card (fewer heroes than seats? no:
    // 4 heroes, 3 seats) absent.
    const float y2 = card(2)->getPosition().y, y3 = card(3)->getPosition().y;
    const float y4 = card(4)->getPosition().y, y1 = card(1)->getPosition().y;
    EXPECT_GT(y2, y3);
    EXPECT_GT(y3, y4);
    EXPECT_GT(y4, y1);
    // Four heroes are at least as many as the three seats, so no empty card is added.
    EXPECT_EQ(nullptr, panel->getEmptyCard());
    // The gap between neighbouring cards equals one card's height, so the cards are stacked
    // without spacing.
    EXPECT_FLOAT_EQ(card(1)->getHeight(), y3 - y4);
}

// One hero against three seats adds the empty card with its get-role button. Tapping the button
// only toasts that the bag lacks role cards.
TEST_F(FormationPanel, FewerHeroesThanSeatsShowTheEmptyCardThatLeadsToTheBag) {
    heroes({{1, 100}}, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    CEmbattlePanelBG* panel = open();
    CChooseRolePanel* empty = panel->getEmptyCard();
    ASSERT_NE(nullptr, empty);
    EXPECT_TRUE(panel->isInList(empty));
    EXPECT_TRUE(empty->getGetRoleButton()->isVisible());
    empty->onTapGetRole(nullptr);
    EXPECT_EQ(Log{getLocalStringValue("E_STR_NOT_ENOUGH_ROLE_CARD_IN_BAG")}, toast.log);
}

// The tavern button does what the city's tavern does (the scripts' tavern
// handler after the city module), and the grid still takes drags after it.
TEST_F(FormationPanel, TheTavernButtonRunsTheCitysTavernAndTheGridStaysTouchable) {
    heroes({{3, 500}}, {3, 0, 0, 0, 0, 0, 0, 0, 0});
    CEmbattlePanelBG* panel = open();
    auto* tavern = dynamic_cast<UIButton*>(panel->GetChilderByName("go_tavern_btn"));
    ASSERT_NE(nullptr, tavern);
    // The stub calls are cleared so that the button's press is the only recorded script call.
    stubs::clear();
    tavern->releaseUpEvent();
    ASSERT_EQ(1u, stubs::calls().size());
    EXPECT_EQ("onClickTavern", stubs::calls()[0].name);
    const auto modules = stubs::loadedModules();
    // The city module must be among the loaded script modules, next to the onClickTavern call.
    EXPECT_NE(std::find(modules.begin(), modules.end(), "ceremony/panel/mainscene/city"), modules.end());
    EXPECT_TRUE(grid()->isTouchEnabled());
    // A drag after the tavern press still moves hero 3 to slot 4, so the grid kept taking touches.
    dragUnit(unitOf(3), calcLegionPosByIndex(4));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 3, 0, 0, 0, 0}), slots());
}

}  // namespace
