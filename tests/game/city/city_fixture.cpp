/*
 * Builds each city test's world and takes it down again. SetUp starts the client scope with the
 * panel, city and effect services and a kept director, then requires the shared offscreen window.
 * It pins the device clock to kNow and puts the test's global table in front of the sample
 * content. It plugs in the recording sound and gold mine, puts a scene on the panel stage and
 * points the game server at the canned one. Tests then build a player, open the city, drive frames
 * with step and wait on replies with settle.
 */
#include "city_fixture.h"

namespace citytest {

namespace {

// Evaluated when the file loads, before any SetUp, so the call runs once per program rather than
// once per test.
const bool s_programWindow = guitest::useProgramWindow();

}  // namespace

void CityTest::SetUp() {
    client.emplace(testsupport::ClientScope::Services{"panel services", "city services", "effect shaders"},
                   testsupport::ClientScope::Director::Kept);
    guitest::OffscreenWindow* window = guitest::programWindow();
    CLIENT_REQUIRE_GL(window && window->ready(), window ? window->failure() : "no window");
    DeviceClock::set(100.0, kNow);
    dir.write("data/global.dat", kGlobals);
    testsupport::useSampleContent({dir.path()});
    NetworkDetector::forceType(NetworkDetector::kWifi);
    SetSoundOutput(&sound);
    SetCityGoldMine(&mine);
    scene = testsupport::enterPanelStage(&host);
    CGlobalData::GetInst()->m_strGameServer = server.url();
    // Script calls made while the fixture was built are dropped, so each test records only its
    // own.
    stubs::clear();
}

void CityTest::TearDown() {
    if (scene) {
        // Replies still on their way are handled while their panels exist.
        city()->sceneObject()->HideUi(0, true);
        settle();
    }
    client.reset();
    testsupport::leavePanelStage(scene);
}

void CityTest::player(const std::string& data) {
    CGKObjectManager::GetInst()->ClearAllObject();
    CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF);
    auto reply = dict("{\"data\":" + data + "}");
    CUserdata::GetInst()->ParseJsonUserData(reply.get());
    CUserdata::GetInst()->setServerTime(kNow);
    stubs::clear();
}

void CityTest::setLevel(int level) {
    PlayerCore::getSelfObject()->InitStatus(dict("{\"level\":" + std::to_string(level) + "}").release());
}

CMainScenePanel* CityTest::open() {
    city()->LoadScene();
    settle();
    stubs::clear();
    return panel();
}

void CityTest::step(float seconds, float dt) {
    // With the default dt of 1/32 s, step(5.02f) runs 161 frames, which is 5.03125 s, because the
    // loop runs until t reaches the limit.
    for (float t = 0; t < seconds; t += dt) {
        DeviceClock::advance(dt);
        CCDirector::sharedDirector()->getScheduler()->update(dt);
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void CityTest::settle() {
    const int before = sink.replies;
    CMessageMgr::GetInst()->RequestPostBackground(server.url().c_str(), "settle", "test", "{}", &sink,
                                                  msgcallback_selector(ReplySink::onReply));
    // An ASSERT in a void helper only leaves settle; the calling test goes on, marked failed.
    ASSERT_TRUE(server.pumpUntil([&] { return sink.replies > before; })) << "a reply was lost";
}

std::vector<std::string> CityTest::callNames() {
    std::vector<std::string> names;
    for (const auto& call : stubs::calls()) names.push_back(call.name);
    return names;
}

std::unique_ptr<cs::CSJsonDictionary> CityTest::dict(const std::string& json) {
    std::unique_ptr<cs::CSJsonDictionary> d(new cs::CSJsonDictionary());
    // A parse failure is recorded with the text, but the empty dictionary is still returned.
    EXPECT_TRUE(d->initWithDescription(json.c_str())) << json;
    return d;
}

bool CityTest::drawTo(const std::string& file) { return guitest::programWindow()->draw(scene) && guitest::programWindow()->save(file.c_str()); }

}  // namespace citytest
