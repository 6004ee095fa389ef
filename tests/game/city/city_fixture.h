// Shared by the city tests: one offscreen window for the program (the
// plates' grey look is a shader program), the sample content's layouts and
// pictures with a global table of the test's own in front, the stub
// scripts, the panel manager on a scene on stage, the city's services, a
// canned game server, a recording gold mine and sound output, and a player
// made from a login reply.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pixel_support.h"
#include "panel_stage.h"
#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLayer.h"
#include "CCScheduler.h"
#include "CCSpriteFrameCache.h"
#include "DeviceClock.h"
#include "NetworkDetector.h"
#include "canned_game_server.h"
#include "client_scope.h"
#include "chat/ChatMgr.h"
#include "city/CityGoldMine.h"
#include "city/CityServices.h"
#include "city/MainSceneMgr.h"
#include "core/json/CSJsonDictionary.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "effects/EffectShaders.h"
#include "layout/JsonLoader.h"
#include "net/MessageMgr.h"
#include "news/NewsMgr.h"
#include "sound_recorder.h"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "panels/PanelServices.h"
#include "script_stubs.h"
#include "test_support.h"

namespace citytest {

using namespace cocos2d;
using namespace cocos2d::extension;
namespace stubs = testsupport::scriptstubs;

class RecordingGoldMine : public CityGoldMine {
public:
    bool occupying = false;
    std::vector<int> harvestTimes;
    bool isNowOccupying() override { return occupying; }
    void setHarvestTime(int time) override { harvestTimes.push_back(time); }
};

// Counts background replies of the settling request.
class ReplySink : public CCObject {
public:
    int replies = 0;
    void onReply(cs::CSJsonDictionary*) { ++replies; }
};

class CityTest : public ::testing::Test {
protected:
    // The global table of these tests: "TrainingOpenLevel", "ForgeOpenLevel"
    // and "StoreOpenLevel" are missing (they never gate).
    static constexpr const char* kGlobals =
        "id\tname\tvalue\n-\t-\t-\n"
        "1\tTowerOpenLevel\t15\n2\tMineOpenLevel\t1\n3\tRankOpenLevel\t10\n4\tGetGodRoleOpenLevel\t8\n"
        "5\tVitilityOpenLevel\t5\n6\tLegionOpenLevel\t12\n7\tActivitiesOpenLevel\t3\n8\tBattleGuide\t6\n"
        "9\tCheckBuildingStatusInterval\t5\n10\tRequestBuildingStatusInterval\t60\n11\tDialogLimit\t30\n";
    static constexpr int kNow = 1700000000;

    void SetUp() override;
    void TearDown() override;

    // The player of a login reply's data members (level, mark, farm...).
    static void player(const std::string& data);
    // The player's level, up or down (the other status values reset).
    static void setLevel(int level);
    static CMainSceneMgr* city() { return CMainSceneMgr::GetInst(); }
    static CMainScenePanel* panel() { return city()->getPanel(); }
    // Shows the city and clears what its opening recorded.
    CMainScenePanel* open();
    // Frames of the main loop for the seconds given.
    static void step(float seconds, float dt = 1.f / 32);
    // Every request sent so far has been answered and its reply handled:
    // a last background request goes through the same worker after them.
    void settle();
    size_t sent(const std::string& act) { return server.count(act); }
    // The names of the recorded script calls, in order.
    static std::vector<std::string> callNames();
    static std::unique_ptr<cs::CSJsonDictionary> dict(const std::string& json);
    bool drawTo(const std::string& file);

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
    testsupport::CannedGameServer server;
    testsupport::SoundRecorder sound;
    RecordingGoldMine mine;
    ReplySink sink;
    CCScene* scene = nullptr;
    CCLayer* host = nullptr;
};

}  // namespace citytest
