// The frames the running client draws, screen by screen, as the player
// reaches a robbery: the city; the gold mine's overview over it; the pit
// pages over both; a full-screen battle over all three. A frame is the
// scheduler's step and the director's draw (what a full-screen panel
// covers is not drawn), waited for (glFinish). The peer draws, as plain
// engine sprites in one scene, the same screen's visible sprites (their
// pictures, parts, sizes and places) moving a little every frame: the
// screen with nothing but its pictures. The two alternate in blocks of
// frames (client, peer, client, peer ...); a sample is the median frame
// of one block. Under the table: each screen's p50 and p99 of every frame
// against the 21.7 ms budget of 46 frames a second, the same screen drawn
// whole (nothing skipped) for comparison, and last the ratios.
// Run from a release build:
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy bench_client_frames
#include "Alternate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCGraphicsHooks.h"
#include "CCLayer.h"
#include "CCLuaEngine.h"
#include "CCMatrixStack.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCSprite.h"
#include "DeviceClock.h"
#include "LuaCocos2d.h"
#include "battle/SlayFieldPanel.h"
#include "ccGLStateCache.h"
#include "city/MainSceneMgr.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptEngine.h"
#include "data/battle/CoreBattle.h"
#include "data/object/GKObjectManager.h"
#include "data/user/Userdata.h"
#include "effects/EffectShaders.h"
#include "goldmine/GoldMan2.h"
#include "goldmine/GoldMinePanelSet.h"
#include "goldmine/GoldMineServices.h"
#include "panels/CUIManager.h"
#include "panels/PanelServices.h"
#include "panels/SceneObject.h"

USING_NS_CC;

namespace {

const float kDt = 1.f / 46;
const double kBudgetMs = 1e3 / 46;
const int kFramesPerBlock = 40;
const int kNow = 1700000000;

std::unique_ptr<cs::CSJsonDictionary> dict(const std::string& json) {
    std::unique_ptr<cs::CSJsonDictionary> d(new cs::CSJsonDictionary());
    d->initWithDescription(json.c_str());
    return d;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// What the peer draws for one visible sprite.
struct Drawn {
    CCTexture2D* texture;
    CCRect rect;
    float scaleX, scaleY;
    CCPoint position;
};

// The sprites a frame shows, in drawing order: those drawn before the
// cover are dropped, as the director skips them.
void collectSeen(CCNode* node, CCNode* cover, std::vector<Drawn>& out) {
    if (!node || !node->isVisible()) return;
    if (node == cover) out.clear();
    node->sortAllChildren();
    CCArray* children = node->getChildren();
    const unsigned count = children ? children->count() : 0;
    unsigned i = 0;
    for (; i < count; ++i) {
        CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (child->getZOrder() >= 0) break;
        collectSeen(child, cover, out);
    }
    auto* sprite = dynamic_cast<CCSprite*>(node);
    if (sprite && sprite->getTexture()) {
        const CCAffineTransform t = sprite->nodeToWorldTransform();
        out.push_back({sprite->getTexture(), sprite->getTextureRect(), t.a, t.d,
                       sprite->convertToWorldSpaceAR(CCPointZero)});
    }
    for (; i < count; ++i) collectSeen(static_cast<CCNode*>(children->objectAtIndex(i)), cover, out);
}

CCNode* coverNow() { return CCDirector::s_coverHook ? CCDirector::s_coverHook() : nullptr; }

// The director's draw of the scene, waited for.
void draw(CCNode* scene, bool skipCovered) {
    ccApplyDirectorProjection();
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLPushMatrix();
    CCDirector::visitCovered(scene, skipCovered ? coverNow() : nullptr);
    kmGLPopMatrix();
    ccGLFlushPending();
    glFinish();
}

double milliseconds(const std::function<void()>& frame) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Client {
    CCScene* scene = nullptr;
    CCLayer* host = nullptr;
    SceneObject<SlayFieldPanel>* battle = nullptr;
    std::string report;
    float stepped = 0;

    bool start() {
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        if (!view->isOpenGLReady()) return false;
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(view);
        view->setDesignResolutionSize(1136, 640, kResolutionExactFit);
        ccInstallGraphicsHooks();
        ccRegisterEffectShaders();
        DeviceClock::set(100.0, kNow);
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(CLIENT_SOURCE_DIR "/resources/");
        files->setSearchPaths({CLIENT_SOURCE_DIR "/resources/"});
        InstallScriptBindings();
        CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::defaultEngine());
        executeScriptChunk("require 'ceremony/launchers/startup'");
        InstallPanelServices();
        InstallGoldMine();
        std::ifstream in(CLIENT_SOURCE_DIR "/tests/fixtures/battle/reports/sample_nine.json");
        std::stringstream text;
        text << in.rdbuf();
        report = text.str();
        // A player of level 60 with a gold-mine record and no pit held.
        CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF);
        auto login = dict("{\"data\": {\"_id\": 7, \"status\": {\"level\": 60, \"gold\": 90000, \"cash\": 500, "
                          "\"vip\": 0}, \"mine\": {\"occupying\": {\"id\": 0, \"pos\": 0}}}}");
        CUserdata::GetInst()->ParseJsonUserData(login.get());
        CUserdata::GetInst()->setServerTime(kNow);
        scene = CCScene::create();
        scene->retain();
        host = CCLayer::create();
        scene->addChild(host);
        scene->onEnter();
        CUIManager::GetInstance()->Init(host, "");
        return !report.empty();
    }

    void step(float seconds) {
        for (float t = 0; t < seconds; t += kDt) frameStep();
        CCPoolManager::sharedPoolManager()->pop();
    }
    void frameStep() {
        DeviceClock::advance(kDt);
        stepped += kDt;
        CUserdata::GetInst()->setServerTime(kNow + static_cast<int>(stepped));
        CCDirector::sharedDirector()->getScheduler()->update(kDt);
    }

    // The screens in the order the player opens them; false when one did
    // not open.
    bool openCity() {
        CMainSceneMgr::GetInst()->LoadScene();
        step(2.f);
        return CMainSceneMgr::GetInst()->getPanel() != nullptr;
    }
    bool openOverview() {
        GoldMinePanelSet::GetInst()->showOverview(7);
        step(1.f);
        return GoldMinePanelSet::GetInst()->overview() != nullptr;
    }
    bool openPages() {
        GoldMinePanelSet::GetInst()->showInside(7, 1);
        std::string mines = "{";
        for (int pos = 1; pos <= 13; ++pos) {
            if (pos > 1) mines += ", ";
            mines += "\"" + std::to_string(pos) + "\": {\"owner\": " + std::to_string(100 + pos) +
                     ", \"owner_level\": 30, \"timer\": " + std::to_string(kNow - 600 * pos) +
                     ", \"output\": " + std::to_string(50 * pos) + ", \"name\": \"Holder " + std::to_string(pos) +
                     "\", \"headpic\": \"10001\"}";
        }
        mines += "}";
        auto reply = dict("{\"code\": 0, \"data\": {\"page\": 1, \"mines\": " + mines + ", \"lefts\": {}}}");
        GoldMan2::GetInst()->onGoldUserInfoCb(reply.get());
        step(1.f);
        return GoldMinePanelSet::GetInst()->inside() != nullptr;
    }
    bool openBattle() {
        CoreBattle::ResetForTests();
        cs::CSJsonDictionary data;
        data.initWithDescription(report.c_str());
        CBattleReport parsed;
        parsed.FillData(&data, 8, false);
        battle = new SceneObject<SlayFieldPanel>();
        SlayFieldPanel* panel = battle->GetOrCreatePanel();
        panel->GetSelf();
        battle->ShowUi(7);
        panel->PlayBattle(parsed, false);
        step(1.f);
        return true;
    }

    void stop() {
        delete battle;
        GoldMinePanelSet::GetInst()->closeAll();
        if (CMainSceneMgr::GetInst()->getPanel()) CMainSceneMgr::GetInst()->sceneObject()->HideUi(0, true);
        CUIManager::purgeInstance();
        scene->onExit();
        scene->release();
        CCPoolManager::sharedPoolManager()->pop();
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons run("client_frames", argc, argv);
    Client client;
    if (!client.start()) {
        std::fprintf(stderr, "bench_client_frames: no offscreen GLES2 context or no sample content\n");
        return 1;
    }
    struct Screen {
        const char* name;
        std::function<bool()> open;
    };
    const Screen screens[] = {
        {"city", [&] { return client.openCity(); }},
        {"gold-mine overview over the city", [&] { return client.openOverview(); }},
        {"pit pages over both", [&] { return client.openPages(); }},
        {"battle over all three", [&] { return client.openBattle(); }},
    };
    for (const Screen& screen : screens) {
        if (!screen.open()) {
            std::fprintf(stderr, "bench_client_frames: the %s did not open\n", screen.name);
            return 1;
        }
        std::vector<Drawn> seen;
        collectSeen(client.scene, coverNow(), seen);
        CCScene* peer = CCScene::create();
        peer->retain();
        for (const Drawn& d : seen) {
            CCSprite* sprite = CCSprite::createWithTexture(d.texture, d.rect);
            sprite->setScaleX(d.scaleX);
            sprite->setScaleY(d.scaleY);
            peer->addChild(sprite);
        }
        int peerFrame = 0;
        auto peerStep = [&] {
            CCArray* children = peer->getChildren();
            const float wobble = float(peerFrame % 20) - 10.f;
            for (unsigned i = 0; children && i < children->count(); ++i)
                static_cast<CCNode*>(children->objectAtIndex(i))->setPosition(seen[i].position + CCPoint(wobble, 0));
            ++peerFrame;
        };
        std::vector<double> clientTimes, peerTimes;
        auto block = [](std::vector<double>& all, const std::function<void()>& frame) {
            std::vector<double> times;
            for (int f = 0; f < kFramesPerBlock; ++f) times.push_back(milliseconds(frame));
            CCPoolManager::sharedPoolManager()->pop();
            all.insert(all.end(), times.begin(), times.end());
            return percentile(times, 0.5);
        };
        run.compare(std::string(screen.name) + ", frame p50", "ms/frame", bench::Lower,
                    [&] {
                        return block(clientTimes, [&] {
                            client.frameStep();
                            draw(client.scene, true);
                        });
                    },
                    [&] {
                        return block(peerTimes, [&] {
                            peerStep();
                            draw(peer, false);
                        });
                    });
        // The same screen with nothing skipped, as it was drawn before.
        std::vector<double> wholeTimes;
        for (int f = 0; f < kFramesPerBlock * 3; ++f)
            wholeTimes.push_back(milliseconds([&] {
                client.frameStep();
                draw(client.scene, false);
            }));
        CCPoolManager::sharedPoolManager()->pop();
        char line[320];
        std::snprintf(line, sizeof line,
                      "%s: client p50 %.2f ms p99 %.2f ms (budget %.1f ms); drawn whole p50 %.2f ms p99 %.2f ms; "
                      "%zu sprites seen, peer p50 %.2f ms p99 %.2f ms",
                      screen.name, percentile(clientTimes, 0.5), percentile(clientTimes, 0.99), kBudgetMs,
                      percentile(wholeTimes, 0.5), percentile(wholeTimes, 0.99), seen.size(),
                      percentile(peerTimes, 0.5), percentile(peerTimes, 0.99));
        run.note(line);
        peer->release();
    }
    client.stop();
    return run.finish();
}
