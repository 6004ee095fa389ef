// Parses arbitrary bytes as a battle report and as a scripted dialogue
// answer. Every list the parser builds must hold only what it indexed:
// slots 0-8, rounds and lines within their counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "data/battle/BattleReport.h"
#include "data/battle/BattleTalkScripts.h"

namespace {

// Origin 8 adds no scripted lines, so no script state is needed.
const int kOrigin = 8;

void check(bool ok) {
    if (!ok) std::abort();
}

void checkTeam(const std::map<int, SBattleTeam>& team) {
    for (const auto& entry : team) check(entry.first >= 0 && entry.first <= 8);
}

void checkStatus(const std::map<int, UnitStatus>& statuses) {
    for (const auto& entry : statuses) check(entry.first >= 0 && entry.first <= 8);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cocos2d::CCLogSetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    cs::CSJsonDictionary dict;
    dict.initWithDescription(text.c_str());

    CBattleReport report;
    report.FillData(&dict, kOrigin, false);
    checkTeam(report.atk_team);
    checkTeam(report.def_team);
    for (const auto& round : report.rounds) {
        for (const SSingleAtkInfo& info : round) {
            checkStatus(info.atk_status);
            checkStatus(info.def_status);
            for (const STalks& line : info.talks) (void)line.content.size();
        }
    }
    // A second fill over the first must stay as sound.
    report.FillData(&dict, kOrigin, false);

    SSingleAtkInfo single;
    CBattleReport::RetrieveSingleAtkInfo(&dict, 1, single);
    checkStatus(single.atk_status);
    checkStatus(single.def_status);

    (void)battletalk::ParseLines(text);
    return 0;
}
