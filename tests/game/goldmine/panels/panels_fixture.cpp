/*
 * A fixture for the gold-mine panel tests. SetUp starts the client services and an offscreen
 * window, sets both clocks to kNow, and routes message boxes and toasts to a Recorder. player()
 * rebuilds the player from a login record and stubs the VIP script for free and bought tries.
 * page() hands a page reply straight to the controller callback. step() moves the device clock,
 * the server time and the scheduler together, and settle() pumps the canned server until every
 * request has been answered.
 */
#include "panels_fixture.h"

#include <cmath>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCScheduler.h"
#include "CCSpriteFrameCache.h"
#include "DeviceClock.h"
#include "NetworkDetector.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/object/GKObjectManager.h"
#include "data/user/Userdata.h"
#include "effects/EffectShaders.h"
#include "layout/JsonLoader.h"
#include "net/MessageMgr.h"
#include "panels/CSoundMgr.h"
#include "panels/CUIManager.h"
#include "panels/PanelServices.h"
#include "script_stubs.h"
#include "widgets/UIPageView.h"

namespace goldminepanels {

namespace stubs = testsupport::scriptstubs;

namespace {

const bool s_programWindow = guitest::useProgramWindow();

// Seconds of stepped time since the fixture began, for the server clock.
double s_stepped = 0.0;

}  // namespace

// Each box is logged as "box<mode>:<text>", and only the latest OK target is kept, so ok() answers
// the box opened last.
void Recorder::open(int mode, const char* text, CCObject* target, SEL_MessageBoxOk onOk, void* arg) {
    events.push_back("box" + std::to_string(mode) + ":" + (text ? text : ""));
    m_target = target;
    m_onOk = onOk;
    m_arg = arg;
}

void Recorder::show(const char* text, const ccColor3B&) { events.push_back(std::string("toast:") + (text ? text : "")); }

// The target is cleared before the call, so a second ok() returns false unless the callback itself
// opened a new box.
bool Recorder::ok() {
    if (!m_target || !m_onOk) return false;
    CCObject* target = m_target;
    m_target = nullptr;
    (target->*m_onOk)(m_arg);
    return true;
}

void GoldMinePanelsTest::SetUp() {
    client.emplace(testsupport::ClientScope::Services{"panel services", "effect shaders"},
                   testsupport::ClientScope::Director::Kept);
    guitest::OffscreenWindow* window = guitest::programWindow();
    CLIENT_REQUIRE_GL(s_programWindow && window && window->ready(), window ? window->failure() : "no window");
    // s_stepped is reset as well, so each test's server time starts again from kNow.
    DeviceClock::set(100.0, kNow);
    s_stepped = 0.0;
    dir.write("data/global.dat", kGlobals);
    testsupport::useSampleContent({dir.path()});
    NetworkDetector::forceType(NetworkDetector::kWifi);
    SetMessageBox(&rec);
    SetToast(&rec);
    SetGoldMinePanels(panels());
    scene = testsupport::enterPanelStage(&host);
    CGlobalData::GetInst()->m_strGameServer = server.url();
    stubs::clear();
}

void GoldMinePanelsTest::TearDown() {
    if (scene) {
        // Replies still on their way are handled while their panels exist.
        panels()->closeAll();
        settle();
    }
    client.reset();
    testsupport::leavePanelStage(scene);
}

void GoldMinePanelsTest::player(int level, int gold, int cash, const std::string& mine, int freeTries,
                                int boughtTries) {
    // The object store is cleared and the player object created again, so nothing from an earlier
    // player() call carries over within a test.
    CGKObjectManager::GetInst()->ClearAllObject();
    CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF);
    std::string data = "{\"_id\": " + std::to_string(kUid) + ", \"status\": {\"level\": " + std::to_string(level) +
                       ", \"gold\": " + std::to_string(gold) + ", \"cash\": " + std::to_string(cash) +
                       ", \"vip\": 0}";
    // An empty mine string leaves the "mine" key out of the record altogether.
    if (!mine.empty()) data += ", \"mine\": " + mine;
    data += "}";
    auto login = dict("{\"data\":" + data + "}");
    CUserdata::GetInst()->ParseJsonUserData(login.get());
    // Server time counts the seconds already stepped, truncated, so a player set up mid-test
    // matches the clock.
    CUserdata::GetInst()->setServerTime(kNow + static_cast<int>(s_stepped));
    stubs::clear();
    // The stub answers freeTries for the key 'OccupyMineFree' and boughtTries for every other key.
    stubs::setReturn("loadVipProfileInt", "function(level, key) if key == 'OccupyMineFree' then return " +
                                              std::to_string(freeTries) + " end return " +
                                              std::to_string(boughtTries) + " end");
}

void GoldMinePanelsTest::page(int page, const std::string& mines, const std::string& lefts) {
    auto reply = dict("{\"code\": 0, \"data\": {\"page\": " + std::to_string(page) + ", \"mines\": " + mines +
                      ", \"lefts\": " + lefts + "}}");
    man()->onGoldUserInfoCb(reply.get());
}

GoldMineViewPanel* GoldMinePanelsTest::openOverview() {
    panels()->showOverview(0);
    return panels()->overview();
}

GoldMasterBackground* GoldMinePanelsTest::openInside(int page, const std::string& mines) {
    panels()->showInside(0, page);
    step(0.5f);
    settle();
    // The mines are fed after the fetch has settled, so they replace whatever the canned server
    // returned for that page.
    if (!mines.empty()) this->page(page, mines);
    return panels()->inside();
}

void GoldMinePanelsTest::step(float seconds, float dt) {
    // The small tolerance keeps rounding in t from adding one extra dt step past the requested
    // seconds.
    for (float t = 0; t < seconds - 1e-4f; t += dt) {
        DeviceClock::advance(dt);
        s_stepped += dt;
        // Server time moves in whole seconds; the 1e-6 lets a sum that falls just short of a
        // second by rounding still count as that second.
        CUserdata::GetInst()->setServerTime(kNow + static_cast<int>(std::floor(s_stepped + 1e-6)));
        CCDirector::sharedDirector()->getScheduler()->update(dt);
        // The autorelease pool is drained after each frame, as the director's main loop does.
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void GoldMinePanelsTest::settle() {
    // Settling is done once the answered count reaches the number of requests and the message
    // manager is idle; a timeout fails with "a reply was lost".
    ASSERT_TRUE(testsupport::CannedGameServer::pumpUntil([&] {
        return server.answered() >= server.requests().size() && CMessageMgr::GetInst()->isIdle();
    })) << "a reply was lost";
}

std::vector<std::string> GoldMinePanelsTest::sent(const std::string& act) {
    std::vector<std::string> out;
    for (const auto& r : server.requests())
        if (r.act == act) out.push_back(r.args);
    return out;
}

std::unique_ptr<cs::CSJsonDictionary> GoldMinePanelsTest::dict(const std::string& json) {
    std::unique_ptr<cs::CSJsonDictionary> d(new cs::CSJsonDictionary());
    // A parse failure is reported, but the dictionary is still returned to the caller.
    EXPECT_TRUE(d->initWithDescription(json.c_str())) << json;
    return d;
}

bool GoldMinePanelsTest::shoot(const std::string& name) {
    guitest::OffscreenWindow* window = guitest::programWindow();
    // The result is false if either drawing the scene or saving the image fails.
    return window->draw(scene) && window->save(name.c_str());
}

}  // namespace goldminepanels
