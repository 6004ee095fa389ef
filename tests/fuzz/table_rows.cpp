// Feeds arbitrary table text to every table container and to the cell
// parsers. The first byte picks the table; the rest is the file text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "data/GameDataMgr.h"
#include "data/GirlDb.h"

namespace {

// Each input gets a fresh container, destroyed on return, so no rows carry over between inputs.
template <typename T>
void feed(const std::string& text) {
    std::unique_ptr<T> table(new T());
    table->InitData(text);
}

}  // namespace

// Runs once before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cocos2d::CCLogSetQuiet(true);
    // The display-text hook loads the registry once; give it nothing to read.
    cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath("/nonexistent-fuzz-root");
    CGameDataMgr::GetInst();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no selector byte.
    if (size == 0) return 0;
    // The selector byte is dropped; the rest is the table text.
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The remainder picks one of 30 cases: 0 to 28 by name, 29 the default. Example: first byte 65
    // gives 5, the skill-effect table; 59 gives 29, the soldier-type flags.
    switch (data[0] % 30) {
    case 0: feed<SroleCfgContainer>(text); break;
    case 1: feed<SrolelevelCfgContainer>(text); break;
    case 2: feed<SmonsterCfgContainer>(text); break;
    case 3: {
        // Built on the stack here so find(1, 1) can run on the parsed rows.
        SsoldierCfgContainer t;
        t.InitData(text);
        t.find(1, 1);
        break;
    }
    case 4: feed<SskillCfgContainer>(text); break;
    case 5: feed<SskilleffectCfgContainer>(text); break;
    case 6: feed<SequipsCfgContainer>(text); break;
    case 7: feed<SequipextrastatCfgContainer>(text); break;
    case 8: feed<SgemCfgContainer>(text); break;
    case 9: feed<SgemOpenCfgContainer>(text); break;
    case 10: feed<SmaterialCfgContainer>(text); break;
    case 11: feed<SnewBattlesCfgContainer>(text); break;
    case 12: feed<SActivityBattlesCfgContainer>(text); break;
    case 13: feed<STowerCfgContainer>(text); break;
    case 14: feed<SmineCfgContainer>(text); break;
    case 15: feed<SGoldminePosDataContainer>(text); break;
    case 16: feed<SlevelCfgContainer>(text); break;
    case 17: {
        SglobalCfgContainer t;
        t.InitData(text);
        // Both lookups run with the same key, whether it occurs once, many times or not at all.
        t.findFirst("Embattle");
        t.findLast("Embattle");
        break;
    }
    case 18: feed<SbuyCfgContainer>(text); break;
    case 19: feed<SsoundCfgContainer>(text); break;
    case 20: feed<SopenCfgContainer>(text); break;
    case 21: feed<SActivityCfgContainer>(text); break;
    case 22: feed<SlocaltextDataContainer>(text); break;
    case 23: feed<SmultiLanguageCfgContainer>(text); break;
    case 24: feed<SresourceCfgContainer>(text); break;
    case 25: feed<SserverListPaltformContainer>(text); break;
    // The shared instance outlives the input, unlike the containers above.
    case 26: GirlDb::sharedDb()->loadText(text); break;
    case 27: parseRoleStatCell(text); break;
    case 28: parseEquipStatCell(text); break;
    default: {
        // Five zeroed flags for the parser to write into.
        int flags[5] = {0, 0, 0, 0, 0};
        parseEquipSoldierTypes(text, flags);
        break;
    }
    }
    return 0;
}
