/*
 * Asks the Lua scripts for the dialogue lines of one battle round and parses the JSON array they
 * answer into STalks values. FetchLines handles only the protect, one-ride and dungeon origins.
 * For each of these it first asks the origin's gate, then loads the talk module and calls the
 * origin's line function, so a closed gate leaves the answer empty. ParseLines reads the text that
 * FetchLines returns.
 */
#include "data/battle/BattleTalkScripts.h"

#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "data/battle/BattleModes.h"

namespace battletalk {
namespace {


std::string textOrEmpty(const cs::CSJsonDictionary& dict, const char* key) {
    const char* text = dict.getItemStringValue(key);
    return text ? text : "";
}

bool protectFirstGateOpen() {
    // The gate function lives in the user-data module, so that module is required before the call.
    executeScriptChunk("require ('ceremony/data/user_data')");
    return executeIntegerFunc("isUserDataProtectFirstAPI", "") != 0;
}

// The one-ride data is a JSON text whose "progress" (number or decimal
// text) must be 0.
bool oneRideGateOpen() {
    executeScriptChunk("require ('ceremony/data/user_data')");
    std::string answer;
    executeStringFunc(answer, "getUserDataOneRideAPI", "");
    cs::CSJsonDictionary data;
    data.initWithDescription(answer.c_str());
    // A missing "progress" reads as -1 and keeps the gate closed; {"progress":0} opens it.
    return data.getItemIntVar("progress", -1) == 0;
}

bool firstKillGateOpen() {
    executeScriptChunk("require ('ceremony/data/battle_data')");
    return executeIntegerFunc("isDuplicateFirstKill", "") != 0;
}

}  // namespace

std::string FetchLines(int origin, int battleId, int round) {
    std::string lines;
    switch (origin) {
    case kBattleFromProtect:
        if (!protectFirstGateOpen()) break;
        executeScriptChunk("require ('ceremony/data/battle_talk')");
        executeStringFunc(lines, "getBattleTalkProtectData", "d", round);
        break;
    case kBattleFromOneRide:
        if (!oneRideGateOpen()) break;
        executeScriptChunk("require ('ceremony/data/battle_talk')");
        executeStringFunc(lines, "getBattleTalkOneRideData", "d", round);
        break;
    case kBattleFromDungeon:
        if (!firstKillGateOpen()) break;
        executeScriptChunk("require ('ceremony/data/battle_talk')");
        // Dungeon lines also depend on the battle id, which is passed before the round.
        executeStringFunc(lines, "getBattleTalkDuplicateData", "dd", battleId, round);
        break;
    default:
        break;
    }
    return lines;
}

std::vector<STalks> ParseLines(const std::string& answer) {
    std::vector<STalks> lines;
    // An empty answer, as from a closed gate or an origin without lines, returns before any JSON
    // parsing.
    if (answer.empty()) return lines;
    cs::CSJsonDictionary list;
    if (!list.initWithDescription(answer.c_str())) return lines;
    int count = list.getItemCount();
    for (int i = 0; i < count; ++i) {
        if (list.getItemType(i) != cs::kJsonObject) continue;  // null unless list is an array
        cs::CSJsonDictionary* raw = nullptr;
        if (!list.getDataFromArrayByIndex(i, &raw)) continue;
        cs::DictPtr element(raw);
        STalks line;
        line.direction = element->getItemIntValue("direction", 1);
        // The script answer names its keys "url" and "name", unlike the report's "role_url" and
        // "role_name".
        line.role_url = textOrEmpty(*element, "url");
        line.role_name = textOrEmpty(*element, "name");
        line.content = textOrEmpty(*element, "content");
        lines.push_back(line);
    }
    return lines;
}

}  // namespace battletalk
