// Server replies read by the data model: the login-reply walk, the server
// list and verify reply, award lists, equipment lists and award texts.
// The first byte picks the reader; the rest is the reply text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "data/GKTools.h"
#include "data/object/GKObjectManager.h"
#include "data/player/PlayerData.h"
#include "data/user/ServerList.h"
#include "data/user/Userdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A negative currency total writes the debug log file "Log.txt" into the
    // working folder; one that was not there before the run is removed after
    // each input, so the fuzzer leaves nothing in the tree.
    static bool removeLogFile = [] {
        cocos2d::CCLogSetQuiet(true);
        return access("Log.txt", F_OK) != 0;
    }();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CGKObjectManager* objects = CGKObjectManager::GetInst();
    switch (data[0] % 5) {
    case 0: {
        cs::CSJsonDictionary reply;
        reply.initWithDescription(text.c_str());
        objects->ClearAllObject();
        CUserdata::GetInst()->ReLoadClearData();
        objects->CreateGKObject(0, OBJECT_TYPE_SELF);
        CUserdata::GetInst()->ParseJsonUserData(&reply);
        break;
    }
    case 1: {
        CServerList list;
        list.parseServerListData(text);
        break;
    }
    case 2:
        if (!objects->GetGKObject(0, OBJECT_TYPE_SELF)) objects->CreateGKObject(0, OBJECT_TYPE_SELF);
        GK_TOOLS::ParseAwardJson(text.c_str());
        break;
    case 3:
        GK_TOOLS::ParseEquipsJson(text.c_str(), false);
        break;
    default: {
        cs::CSJsonDictionary award;
        award.initWithDescription(text.c_str());
        std::string out;
        GK_TOOLS::makeAwardString(&award, out);
        ST_Award shown;
        getAward(text, &shown);
        GK_TOOLS::getNameLen(text.c_str());
        break;
    }
    }
    if (removeLogFile) unlink("Log.txt");
    return 0;
}
