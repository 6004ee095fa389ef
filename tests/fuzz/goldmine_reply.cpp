// Gold-mine replies read by the controller: the page reply, the occupy,
// random-occupy and leave replies (with the common part, the pit parse and
// the page store). The first byte picks the handler; the rest is the reply.
#include <cstddef>
#include <cstdint>
#include <string>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "data/object/GKObjectManager.h"
#include "goldmine/GoldMan2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        cocos2d::CCLogSetQuiet(true);
        return true;
    }();
    (void)quiet;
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
    return 0;
}
