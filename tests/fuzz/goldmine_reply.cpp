// Gold-mine replies read by the controller: the page reply, the occupy,
// random-occupy and leave replies (with the common part, the pit parse and
// the page store). The first byte picks the handler; the rest is the reply.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "data/object/GKObjectManager.h"
#include "goldmine/GoldMan2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A negative gold total writes the debug log file "Log.txt" into the
    // working folder; one that was not there before the run is removed after
    // each input, so the fuzzer leaves nothing in the tree.
    static bool removeLogFile = [] {
        cocos2d::CCLogSetQuiet(true);
        return access("Log.txt", F_OK) != 0;
    }();
    if (size == 0) return 0;
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    if (!objects->GetGKObject(0, OBJECT_TYPE_SELF)) objects->CreateGKObject(0, OBJECT_TYPE_SELF);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    cs::CSJsonDictionary reply;
    reply.initWithDescription(text.c_str());
    GoldMan2* man = GoldMan2::GetInst();
    switch (data[0] % 4) {
    case 0: man->onGoldUserInfoCb(&reply); break;
    case 1: man->onTakeGoldMineCb(&reply); break;
    case 2: man->onRandomTakeGoldMineCb(&reply); break;
    default: man->onLeaveCb(&reply); break;
    }
    man->popDespoilDetails();
    if (removeLogFile) unlink("Log.txt");
    return 0;
}
