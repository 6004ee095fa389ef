// Turn activation: the exact command lists a record gives the units that
// take part, the wait of the targets and who is left out.
#include <cmath>

#include "CCActionInterval.h"
#include "playback_support.h"

using namespace battletest;

namespace {

// Left: slot 4 and slot 0 infantry (type 1), slot 7 archers (type 4, no
// move). Right: slots 1 and 2 cavalry (type 2), slot 5 archers. Rank 1.
const char* const kField =
    "{\"atk_team\": {\"4\": {\"id\": 10001, \"soldier_level\": 1, \"health\": 1000},"
    " \"0\": {\"id\": 10001, \"soldier_level\": 1, \"health\": 1000},"
    " \"7\": {\"id\": 10004, \"soldier_level\": 1, \"health\": 1000}},"
    " \"def_team\": {\"1\": {\"id\": 10002, \"soldier_level\": 1, \"health\": 1000},"
    " \"2\": {\"id\": 10002, \"soldier_level\": 1, \"health\": 1000},"
    " \"5\": {\"id\": 10004, \"soldier_level\": 1, \"health\": 1000}}}";

// A unit's queue as "type name" entries joined by "|"; a delay's length in
// milliseconds follows its name.
std::string queueOf(CLegion* unit) {
    // Entries are joined in queue order with "|" only between them, so a unit with an empty queue
    // gives an empty string, which is what the checks below compare against for units that take no
    // part.
    std::string out;
    for (LegionCommand* c : unit->getQueue()) {
        if (!out.empty()) out += "|";
        out += std::to_string(c->getType()) + " " + c->getName();
        // Only a delay that carries an action shows its length: the duration in seconds is rounded
        // to whole milliseconds, so a 0.85 s wait is written "850".
        if (c->getType() == LegionCmdType::Delay && c->getAction())
            out += " " + std::to_string((int)std::lround(c->getAction()->getDuration() * 1000));
    }
    return out;
}

// One record to activate and its expected result: the queue of every unit that takes part, plus
// the delay and soldier type left in the out-parameters after both activation calls.
struct ActivationCase {
    const char* what;
    const char* record;
    std::map<std::string, std::string> queues;  // "L4" -> queue; units not named queue nothing
    float delay;
    int soldierType;
};

class TurnActivationTest : public PlaybackTest {
protected:
    // Reads a two-character name: a first letter 'L' picks the left side, any other letter the
    // right, and the second character is taken as a single-digit slot, so "R5" is right slot 5;
    // null when no unit stands there.
    CLegion* at(const std::string& name) {
        const auto& side = panel()->getUnits(name[0] == 'L');
        auto it = side.find(name[1] - '0');
        return it == side.end() ? nullptr : it->second;
    }
    // Activates the record on a fresh field; the units that took part.
    std::set<IPlayerElement*> activate(const std::string& recordJson, float& delay, int& soldierType) {
        SSingleAtkInfo record;
        cs::CSJsonDictionary dict;
        // EXPECT rather than ASSERT, since this method returns a value: a record that fails to
        // parse marks the case failed but activation still runs.
        EXPECT_TRUE(dict.initWithDescription(recordJson.c_str()));
        CBattleReport::RetrieveSingleAtkInfo(&dict, 0, record);
        std::set<IPlayerElement*> units;
        // Both out-values are reset here whatever the caller passed, so a case that activates
        // nothing still reads delay 0 and soldier type -1.
        delay = 0.f;
        soldierType = -1;
        // Attackers go first and defenders second, and both calls share delay, soldierType and the
        // unit set by reference, so the defenders activate with the values the attackers left.
        panel()->activateAttackers(record, delay, soldierType, units, 0.f);
        panel()->activateDefenders(record, delay, soldierType, units, 0.f);
        return units;
    }
};

// The expected waits show how the delay is derived: a plain attack by slot 4 reports 0.85 and its
// target waits 850 ms, while with skill 1 the reported delay is still 0.85 but the target waits
// 1050 ms.
TEST_F(TurnActivationTest, CommandListsOfARecord) {
    const ActivationCase cases[] = {
        {"a plain attack with a move",
         "{\"atk\": 0, \"atk_pos\": 4, \"def_pos\": [1], \"atk_status\": {\"4\": [0, -1, 1000, 0, 100]},"
         " \"def_status\": {\"1\": [0, -1, 900, -100]}}",
         {{"L4", "9 rehurt|1 moving|3 skill0,0|0 post-atk-delay 300|4 hurt|10 remove debuf|1 moving"},
          {"R1", "0 delay 850|4 hurt|10 remove debuf"}},
         0.85f, 1},
        {"anger, a death and a knock-back",
         "{\"atk\": 0, \"atk_pos\": 4, \"def_pos\": [1, 2], \"atk_status\": {\"4\": [0, -1, 1000, 0, 450]},"
         " \"def_status\": {\"1\": [1, -1, 0, -1000], \"2\": [0, 5, 700, -300, 400]}}",
         {{"L4", "9 rehurt|1 moving|3 skill0,0|0 post-atk-delay 300|4 hurt|10 remove debuf|6 anger|1 moving"},
          {"R1", "0 delay 850|9 rehurt|5 die"},
          {"R2", "0 delay 850|4 hurt|10 remove debuf|2 hitback:5|6 anger"}},
         0.85f, 1},
        {"no targets and no self action",
         "{\"atk\": 0, \"atk_pos\": 4, \"atk_status\": {\"4\": [0, -1, 1000]}, \"def_status\": {\"1\": [0, -1, 10, 0, 20]}}",
         {{"L4", "9 rehurt|0 post-atk-delay 300|4 hurt|10 remove debuf"}}, 0.f, 1},
        {"an archer attacks in place",
         "{\"atk\": 0, \"atk_pos\": 7, \"def_pos\": [5], \"atk_status\": {\"7\": [0, -1, 1000]},"
         " \"def_status\": {\"5\": [0, 9, 990, -10]}}",
         {{"L7", "9 rehurt|3 skill0,0|0 post-atk-delay 300|4 hurt|10 remove debuf"},
          {"R5", "0 delay 550|4 hurt|10 remove debuf"}},
         0.55f, 4},
        {"a skill with a buff-activator delay, no knock-back at -1",
         "{\"atk\": 0, \"atk_pos\": 4, \"skill\": 1, \"def_pos\": [2], \"atk_status\": {\"4\": [0, -1, 1000]},"
         " \"def_status\": {\"2\": [0, -1, 990, -10]}}",
         {{"L4", "9 rehurt|1 moving|3 skill1,0|0 post-atk-delay 300|4 hurt|10 remove debuf|1 moving"},
          {"R2", "0 delay 1050|4 hurt|10 remove debuf"}},
         0.85f, 1},
        {"a self buff names its actor once",
         "{\"atk\": 0, \"atk_pos\": 4, \"isself\": 1, \"def_pos\": [0], \"atk_status\": {\"4\": [0, -1, 1000], \"0\":"
         " [0, -1, 1000, 100]}}",
         {{"L4", "9 rehurt|1 moving|3 skill0,1|0 post-atk-delay 300|4 hurt|10 remove debuf|1 moving"},
          {"L0", "0 delay 850|4 hurt|10 remove debuf"}},
         0.85f, 1},
        {"a bomb activates the actor a second time",
         "{\"atk\": 0, \"atk_pos\": 4, \"bomb\": 1, \"def_pos\": [1], \"atk_status\": {\"4\": [0, -1, 800, -200]},"
         " \"def_status\": {\"1\": [0, -1, 900]}}",
         {{"L4", "9 rehurt|1 moving|3 skill0,0|0 post-atk-delay 300|4 hurt|10 remove debuf|1 moving|0 delay "
                 "850|4 hurt|10 remove debuf"},
          {"R1", "0 delay 850|4 hurt|10 remove debuf"}},
         0.85f, 1},
        {"a skill whose effect is a shield adds it last",
         "{\"atk\": 1, \"atk_pos\": 1, \"skill\": 1, \"def_pos\": [4], \"atk_status\": {\"1\": [0, -1, 1000]},"
         " \"def_status\": {\"4\": [0, -1, 900]}}",
         {{"R1", "9 rehurt|1 moving|3 skill1,0|0 post-atk-delay 300|4 hurt|10 remove debuf|1 moving|8 rehurt"},
          {"L4", "0 delay 850|4 hurt|10 remove debuf"}},
         0.85f, 2},
    };
    for (const ActivationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a new field from kField and closes it at the end of the loop, so no
        // queue or casualty carries into the next case.
        open(parseReport(kField));
        float delay = 0.f;
        int soldierType = 0;
        const std::set<IPlayerElement*> units = activate(c.record, delay, soldierType);
        EXPECT_NEAR(c.delay, delay, 1e-5f);
        EXPECT_EQ(c.soldierType, soldierType);
        std::set<IPlayerElement*> expectedUnits;
        // All six units are checked, not only the named ones: a unit missing from the case's map
        // must have an empty queue and must not be in the returned set.
        for (const char* name : {"L4", "L0", "L7", "R1", "R2", "R5"}) {
            CLegion* unit = at(name);
            // ASSERT ends the whole test, not just this case, if a slot in kField has no unit.
            ASSERT_NE(nullptr, unit) << name;
            auto q = c.queues.find(name);
            EXPECT_EQ(q == c.queues.end() ? "" : q->second, queueOf(unit)) << name;
            if (q != c.queues.end()) expectedUnits.insert(unit);
        }
        EXPECT_EQ(expectedUnits, units);
        close();
    }
}

TEST_F(TurnActivationTest, ADeadActorQueuesNothingButItsTargetsStillReact) {
    open(parseReport(kField));
    CLegion* actor = at("L4");
    // Each figure is sent to onDemise from a copy of the list, so the loop does not walk the
    // unit's own list while figures leave it.
    for (CSoldier* s : std::vector<CSoldier*>(actor->getSoldiers())) actor->onDemise(s);
    ASSERT_TRUE(actor->GetIsDead());
    float delay = 0.f;
    int soldierType = 0;
    const auto units = activate(
        "{\"atk\": 0, \"atk_pos\": 4, \"skill\": 1, \"def_pos\": [1], \"atk_status\": {\"4\": [0, -1, 0]},"
        " \"def_status\": {\"1\": [0, -1, 900]}}",
        delay, soldierType);
    // The soldier type is still set from the dead actor's type 1, but the delay stays 0 and the
    // actor queues nothing.
    EXPECT_EQ(1, soldierType);
    EXPECT_EQ(0.f, delay);
    EXPECT_EQ("", queueOf(actor));
    // The buff-activator delay of (1, 1) is 2 units.
    EXPECT_EQ("0 delay 200|4 hurt|10 remove debuf", queueOf(at("R1")));
    // Only the target counts as taking part; the dead actor is left out of the set.
    EXPECT_EQ(std::set<IPlayerElement*>{at("R1")}, units);
}

TEST_F(TurnActivationTest, OnlyTargetsReactOthersChangeSilently) {
    open(parseReport(kField));
    float delay = 0.f;
    int soldierType = 0;
    activate("{\"atk\": 0, \"atk_pos\": 4, \"def_pos\": [1], \"atk_status\": {\"4\": [0, -1, 1000]},"
             " \"def_status\": {\"1\": [0, -1, 900], \"5\": [0, -1, 333, -667, 123]}}",
             delay, soldierType);
    // R5 has a status in the record but is not in def_pos, so its health 333 and power 123 are
    // taken over while its queue stays empty.
    CLegion* bystander = at("R5");
    EXPECT_EQ("", queueOf(bystander));
    EXPECT_EQ(333, bystander->GetCurrentHealthPoint());
    EXPECT_EQ(123, bystander->GetCurrentPowerPoint());
}

TEST_F(TurnActivationTest, TheActorGoesToTheFrontOfItsFirstTargetAndBack) {
    open(parseReport(kField));
    float delay = 0.f;
    int soldierType = 0;
    // def_pos lists slot 2 before slot 1, so the first target is R2 and the actor must go to slot
    // 2's point, not slot 1's.
    activate("{\"atk\": 0, \"atk_pos\": 4, \"def_pos\": [2, 1], \"atk_status\": {\"4\": [0, -1, 1000]},"
             " \"def_status\": {\"1\": [0, -1, 900], \"2\": [0, -1, 900]}}",
             delay, soldierType);
    CLegion* actor = at("L4");
    // Home is read after activation but before the pump starts, so it is the place the queued
    // return move must reach.
    const CCPoint home = actor->getPosition();
    actor->startPump(panel());
    // At 0.45 s the forward move is checked at slot 2's point; after 3 more seconds the whole
    // queue has had time to run and the actor must be home again.
    step(0.45f);
    EXPECT_EQ(panel()->GetPositionByIndex(2, false, true, false), actor->getPosition());
    step(3.f);
    EXPECT_EQ(home, actor->getPosition());
}

}  // namespace
