/*
 * Sets up the news panel tests: SetUp needs a ready offscreen window, pins the device clock, loads
 * sample content, records message boxes and puts a scene on stage. step runs frames on that clock,
 * and shoot draws the staged scene and saves it.
 */
#include "news_panels_fixture.h"

#include <cstdlib>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCScheduler.h"
#include "CCSpriteFrameCache.h"
#include "DeviceClock.h"
#include "data/GameDataMgr.h"
#include "data/object/GKObjectManager.h"
#include "data/user/Userdata.h"
#include "core/util/TextLookup.h"
#include "effects/EffectShaders.h"
#include "layout/JsonLoader.h"
#include "panels/CUIManager.h"
#include "panels/PanelServices.h"

namespace newstest {

using namespace cocos2d;

namespace {

// Runs during static initialisation, before any SetUp asks for programWindow().
const bool s_programWindow = guitest::useProgramWindow();

}  // namespace

void NewsPanelsTest::SetUp() {
    client.emplace(services, testsupport::ClientScope::Director::Kept);
    guitest::OffscreenWindow* window = guitest::programWindow();
    // With no window the message is "no window"; otherwise it is the window's own failure text.
    CLIENT_REQUIRE_GL(window && window->ready(), window ? window->failure() : "no window");
    DeviceClock::set(100.0, kNow);
    testsupport::useSampleContent();
    SetMessageBox(&box);
    scene = testsupport::enterPanelStage(&host);
    testsupport::scriptstubs::clear();
}

void NewsPanelsTest::TearDown() {
    client.reset();
    testsupport::leavePanelStage(scene);
}

void NewsPanelsTest::player(const std::string& data) {
    CGKObjectManager::GetInst()->ClearAllObject();
    CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF);
    auto reply = dict("{\"data\":" + data + "}");
    CUserdata::GetInst()->ParseJsonUserData(reply.get());
    // Cleared after the parse, so the stubs' counts start from the player being made.
    CUserdata::GetInst()->setServerTime(kNow);
    testsupport::scriptstubs::clear();
}

void NewsPanelsTest::step(float seconds, float dt) {
    // The dt/2 margin absorbs float drift: step(1.f, 0.02f) runs 50 frames, not 51 when the summed
    // t lands just under 1.
    for (float t = 0; t < seconds - dt / 2; t += dt) {
        DeviceClock::advance(dt);
        CCDirector::sharedDirector()->getScheduler()->update(dt);
        CCPoolManager::sharedPoolManager()->pop();
    }
}

std::unique_ptr<cs::CSJsonDictionary> NewsPanelsTest::dict(const std::string& json) {
    std::unique_ptr<cs::CSJsonDictionary> d(new cs::CSJsonDictionary());
    EXPECT_TRUE(d->initWithDescription(json.c_str())) << json;
    return d;
}

bool NewsPanelsTest::shoot(const std::string& name) {
    const char* folder = std::getenv("NEWS_SHOTS_DIR");
    // An empty NEWS_SHOTS_DIR counts as unset and falls back to the test's own folder.
    const std::string path = (folder && *folder ? std::string(folder) : dir.path()) + "/" + name;
    return guitest::programWindow()->draw(scene) && guitest::programWindow()->save(path.c_str());
}

}  // namespace newstest
