/*
 * Implements the gold-mine test fixture. Recorder turns each message-box, battle-entry and panel
 * call into a string in one events list, so tests can compare both content and order. SetUp builds
 * the client scope, fixes the device clock at kNow, writes the tests' global table into the temp
 * folder, points file lookups and the game server at the test material, and installs the Recorder
 * behind the three interfaces. Tests then call player() to build the self object, and feed
 * handlers through reply() or real requests answered by the canned server. TearDown lets pending
 * replies finish before the client scope goes.
 */
#include "goldman_fixture.h"

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCScheduler.h"
#include "DeviceClock.h"
#include "NetworkDetector.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/object/GKObjectManager.h"
#include "data/user/Userdata.h"
#include "net/MessageMgr.h"
#include "script_stubs.h"

namespace goldminetest {

using namespace cocos2d;
namespace stubs = testsupport::scriptstubs;

namespace {

const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

}  // namespace

void Recorder::open(int, const char* text, CCObject*, SEL_MessageBoxOk, void*) {
    // A null text is recorded as "box:" with nothing after it.
    events.push_back(std::string("box:") + (text ? text : ""));
}

void Recorder::loadBattleForPlay(cs::CSJsonDictionary* report, int skipMode, int origin, bool guide) {
    // A null report records id -1, and guide is written as 1 or 0. For example, skip 4, origin 8,
    // no guide and report id 77 give "battle:4,8,0,77".
    events.push_back("battle:" + std::to_string(skipMode) + "," + std::to_string(origin) + "," +
                     (guide ? "1" : "0") + "," + std::to_string(report ? report->getItemIntValue("id", -1) : -1));
}

void Recorder::showInside(int kind, int page) {
    events.push_back("inside:" + std::to_string(kind) + "," + std::to_string(page));
}

std::vector<std::string> Recorder::only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& e : events)
        if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
    return out;
}

void GoldManTest::SetUp() {
    client.emplace(testsupport::ClientScope::Services());
    DeviceClock::set(100.0, kNow);
    dir.write("data/global.dat", kGlobals);
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setDefaultResourceRootPath(kResources);
    // Lookup order puts the stubs first, the temp folder second and the sample resources last. A
    // table a test writes into dir, such as data/global.dat or data/mine.dat, therefore shadows
    // the sample one; the purge drops lookups cached by earlier tests.
    files->setSearchPaths({stubs::root() + "/", dir.path() + "/", kResources});
    files->purgeCachedEntries();
    NetworkDetector::forceType(NetworkDetector::kWifi);
    CGlobalData::GetInst()->m_strGameServer = server.url();
    SetMessageBox(&rec);
    SetBattleEntry(&rec);
    SetGoldMinePanels(&rec);
    // The stubs are cleared and the VIP rule is registered: 3 + level free occupations, and 2 for
    // any other key.
    stubs::clear();
    stubs::setReturn("loadVipProfileInt",
                     "function(level, key) if key == 'OccupyMineFree' then return 3 + level end return 2 end");
}

void GoldManTest::TearDown() {
    // Replies still on their way are delivered before the seams go.
    testsupport::CannedGameServer::pumpUntil([&] { return CMessageMgr::GetInst()->isIdle(); });
    client.reset();
}

void GoldManTest::player(const std::string& data) {
    // The old objects are dropped and a fresh self object is created before the login data is
    // parsed into it. The data is wrapped as {"data": …} to match a login reply.
    CGKObjectManager::GetInst()->ClearAllObject();
    CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF);
    auto login = dict("{\"data\":" + data + "}");
    CUserdata::GetInst()->ParseJsonUserData(login.get());
    CUserdata::GetInst()->setServerTime(kNow);
    // player() clears the stubs again, so a stub a test set before calling it is lost and only the
    // VIP rule is put back.
    stubs::clear();
    stubs::setReturn("loadVipProfileInt",
                     "function(level, key) if key == 'OccupyMineFree' then return 3 + level end return 2 end");
}

std::unique_ptr<cs::CSJsonDictionary> GoldManTest::dict(const std::string& json) {
    std::unique_ptr<cs::CSJsonDictionary> d(new cs::CSJsonDictionary());
    // A parse failure is a non-fatal failure carrying the json; the dictionary is still returned.
    EXPECT_TRUE(d->initWithDescription(json.c_str())) << json;
    return d;
}

void GoldManTest::reply(void (GoldMan2::*handler)(cs::CSJsonDictionary*), const std::string& json) {
    auto d = dict(json);
    (man()->*handler)(d.get());
}

void GoldManTest::step(float seconds, float dt) {
    // Frames run until less than 1e-4 s is left, so float rounding adds no tiny extra frame. The
    // last frame takes the remainder: step(0.6) runs 0.25, 0.25 and 0.1.
    for (float left = seconds; left > 1e-4f; left -= dt) {
        const float frame = left < dt ? left : dt;
        DeviceClock::advance(frame);
        CCDirector::sharedDirector()->getScheduler()->update(frame);
        // Popping the pool each frame releases autoreleased objects the way a running main loop
        // would.
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void GoldManTest::answered(size_t n) {
    // A fatal assertion here returns only from this helper; the calling test goes on.
    ASSERT_TRUE(server.pumpUntil([&] { return server.answered() >= n && CMessageMgr::GetInst()->isIdle(); }))
        << "a reply was lost";
}

std::vector<std::string> GoldManTest::boxes() const {
    std::vector<std::string> out;
    // substr(4) drops the "box:" prefix.
    for (const std::string& e : rec.only("box:")) out.push_back(e.substr(4));
    return out;
}

}  // namespace goldminetest
