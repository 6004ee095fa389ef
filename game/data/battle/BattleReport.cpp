#include "data/battle/BattleReport.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "data/battle/BattleTalkScripts.h"

namespace {

const int kMaxSlot = 8;

// Entries skipped because their name fits no list. The outermost parse
// call writes one log line for all of them.
int g_parseDepth = 0;
int g_skipped = 0;

class SkipLogScope {
public:
    SkipLogScope() {
        if (g_parseDepth++ == 0) g_skipped = 0;
    }
    ~SkipLogScope() {
        if (--g_parseDepth == 0 && g_skipped > 0) {
            cocos2d::CCLog("battle report: skipped %d entries whose name is no slot 0-8, round 1-n or line 1-m",
                           g_skipped);
        }
    }
};

// A member name read as atoi reads it: leading blanks, a sign, the decimal
// digits up to the first other character (0 when there are none), clamped
// to the int range. So "03" names slot 3 and "abc" names slot 0.
int nameToInt(const std::string& name) {
    long long value = std::strtoll(name.c_str(), nullptr, 10);
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

// The slot, round or line a member name stands for, when it lies within
// [lo, hi]; any other value has no place in its list and is counted as
// skipped.
bool parseIndexName(const std::string& name, int lo, int hi, int* out) {
    int value = nameToInt(name);
    if (value < lo || value > hi) {
        ++g_skipped;
        return false;
    }
    *out = value;
    return true;
}

std::string textOrEmpty(const cs::CSJsonDictionary& dict, const char* key) {
    const char* text = dict.getItemStringValue(key);
    return text ? text : "";
}

bool flag(const cs::CSJsonDictionary& dict, const char* key) { return dict.getItemIntValue(key, 0) != 0; }

// Status entries by slot; index 1 of an actor-side entry defaults to -1
// (no hit-back), every other index to 0.
void fillStatus(const cs::CSJsonDictionary& record, const char* key, int hitBackDefault,
                std::map<int, UnitStatus>& statuses) {
    cs::DictPtr status = cs::objectMember(&record, key);
    if (!status) return;
    for (const std::string& name : status->getAllMemberNames()) {
        int slot = 0;
        if (!parseIndexName(name, 0, kMaxSlot, &slot)) continue;
        auto it = statuses.find(slot);
        if (it == statuses.end()) {
            UnitStatus fresh{};
            fresh[1] = hitBackDefault;
            it = statuses.emplace(slot, fresh).first;
        }
        if (status->getItemType(name.c_str()) != cs::kJsonArray) continue;
        int count = std::min(status->getArrayItemCount(name.c_str()), static_cast<int>(UnitStatus().size()));
        for (int i = 0; i < count; ++i) {
            it->second[i] = status->getIntValueFromArray(name.c_str(), i, i == 1 ? hitBackDefault : 0);
        }
    }
}

// Lines of a record's "talk" object, whose members are "1" to "m".
void fillTalks(const cs::CSJsonDictionary& record, std::vector<STalks>& talks) {
    talks.clear();
    cs::DictPtr talk = cs::objectMember(&record, "talk");
    if (!talk) return;
    int m = talk->getItemCount();
    talks.resize(m);
    for (const std::string& name : talk->getAllMemberNames()) {
        int number = 0;
        if (!parseIndexName(name, 1, m, &number)) continue;
        cs::DictPtr line = cs::objectMember(talk.get(), name.c_str());
        if (!line) continue;
        STalks& out = talks[number - 1];
        out.direction = line->getItemIntValue("direction", 1);
        out.role_url = textOrEmpty(*line, "role_url");
        out.role_name = textOrEmpty(*line, "role_name");
        out.content = textOrEmpty(*line, "content");
        out.shown = 0;
    }
}

}  // namespace

void CBattleReport::FillData(cs::CSJsonDictionary* report, int origin, bool) {
    SkipLogScope skipLog;
    if (report == nullptr) return;
    over_rounds = flag(*report, "over_rounds");
    success = flag(*report, "success");
    guide = flag(*report, "guide");
    battleId = report->getItemIntValue("battleId", 0);
    atk_name = textOrEmpty(*report, "atk_name");
    atk_headpic = textOrEmpty(*report, "atk_headpic");
    atk_team_health = report->getItemIntValue("atk_team_health", 0);
    FillTeamMap(report, "atk_team", atk_team);
    def_headpic = report->getItemIntVar("def_headpic", 0);
    def_name = textOrEmpty(*report, "def_name");
    def_team_health = report->getItemIntValue("def_team_health", 0);
    boss_blood = report->getItemIntValue("boss_blood", 0);
    FillTeamMap(report, "def_team", def_team);
    FillRoundsData(report->getSubDictionary("rounds"), origin, false);
}

void CBattleReport::FillTeamMap(cs::CSJsonDictionary* report, const char* key, std::map<int, SBattleTeam>& team) {
    SkipLogScope skipLog;
    if (report == nullptr || key == nullptr) return;
    cs::DictPtr members(report->getSubDictionary(key));
    if (!members) return;
    for (const std::string& name : members->getAllMemberNames()) {
        int slot = 0;
        if (!parseIndexName(name, 0, kMaxSlot, &slot)) continue;
        cs::DictPtr unit = cs::objectMember(members.get(), name.c_str());
        if (!unit) continue;
        SBattleTeam& entry = team[slot];
        entry.id = unit->getItemIntValue("id", 0);
        entry.level = unit->getItemIntValue("level", 0);
        entry.soldier_level = unit->getItemIntValue("soldier_level", 0);
        entry.power = unit->getItemIntValue("power", 0);
        entry.health = unit->getItemIntValue("health", 0);
        entry.skill = unit->getItemIntValue("skill", 0);
        entry.awake = unit->getItemIntValue("awake", 0);
        entry.visible = unit->getItemIntValue("visible", 1);
    }
}

void CBattleReport::FillRoundsData(cs::CSJsonDictionary* roundsDict, int origin, bool side) {
    SkipLogScope skipLog;
    cs::DictPtr owned(roundsDict);
    if (!owned) return;
    int n = owned->getItemCount();
    rounds.resize(n);
    for (const std::string& name : owned->getAllMemberNames()) {
        int k = 0;
        if (!parseIndexName(name, 1, n, &k)) continue;  // no round to hold it
        std::vector<SSingleAtkInfo>& round = rounds[k - 1];
        int c = owned->getArrayItemCount(name.c_str());
        round.resize(c);
        cs::DictPtr records(owned->getItemType(name.c_str()) == cs::kJsonArray ? owned->getSubDictionary(name.c_str())
                                                                       : nullptr);
        for (int i = 0; records && i < c; ++i) {
            if (records->getItemType(i) != cs::kJsonObject) continue;  // stays all zero
            cs::CSJsonDictionary* raw = nullptr;
            if (!records->getDataFromArrayByIndex(i, &raw)) continue;
            cs::DictPtr record(raw);
            RetrieveSingleAtkInfo(record.get(), side ? 1 : 0, round[i]);
        }
        addScriptedLines(origin, k);
    }
    // Lines after the last action need a round to follow; without rounds
    // they are dropped.
    if (!rounds.empty()) addScriptedLines(origin, 0);
}

void CBattleReport::RetrieveSingleAtkInfo(cs::CSJsonDictionary* record, int side, SSingleAtkInfo& info) {
    SkipLogScope skipLog;
    if (record == nullptr) return;
    fillTalks(*record, info.talks);
    info.atk = record->getItemIntValue("atk", 0) == side;
    info.isself = record->getItemIntValue("isself", 0) == 1;
    info.atk_pos = record->getItemIntValue("atk_pos", 0);
    info.skill = record->getItemIntValue("skill", 0);
    info.bomb = record->getItemIntValue("bomb", 0);
    info.atk_succ = record->getItemIntValue("atk_succ", 0);
    info.def_succ = record->getItemIntValue("def_succ", 0);
    info.visible = record->getItemIntValue("visible", 1);
    if (record->getItemType("def_pos") == cs::kJsonArray) {
        int count = record->getArrayItemCount("def_pos");
        for (int i = 0; i < count; ++i) info.def_pos.push_back(record->getIntValueFromArray("def_pos", i, 0));
    }
    fillStatus(*record, "atk_status", -1, info.atk_status);
    fillStatus(*record, "def_status", 0, info.def_status);
}

// Each scripted line becomes a record of its own holding only that line.
// Round lines go in front of the round's records, in their array order;
// the lines after the battle (round 0) go at the end of the last round.
void CBattleReport::addScriptedLines(int origin, int round) {
    std::vector<STalks> lines = battletalk::ParseLines(battletalk::FetchLines(origin, battleId, round));
    if (lines.empty()) return;
    std::vector<SSingleAtkInfo> records(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) records[i].talks.push_back(lines[i]);
    std::vector<SSingleAtkInfo>& target = round >= 1 ? rounds[round - 1] : rounds.back();
    target.insert(round >= 1 ? target.begin() : target.end(), records.begin(), records.end());
}
