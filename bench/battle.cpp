// What a frame of battle playback costs: the battle panel playing a
// 9-against-9 report on the sample content (figures, shadows, bars, name
// plates, effects and numbers on), stepped and drawn frame by frame at
// both play speeds, against the same count of plain moving sprites from
// one atlas (the peer), in the same run, one frame of each in turn (ABAB).
// Work per frame is the scheduler step plus the draw, waited for
// (glFinish); the counters are its median and 99th percentile (and the
// battle's step alone), with the ratios to the peer last. Offscreen driver, Mesa llvmpipe without a GPU.
// Run from a release build:
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy bench_battle
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCGraphicsHooks.h"
#include "CCImage.h"
#include "CCLayer.h"
#include "CCMatrixStack.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCSprite.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "battle/BattleEvents.h"
#include "battle/SlayFieldPanel.h"
#include "ccGLStateCache.h"
#include "core/json/CSJsonDictionary.h"
#include "data/battle/CoreBattle.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKSelfObject.h"
#include "effects/EffectShaders.h"
#include "panels/CUIManager.h"
#include "panels/SceneObject.h"

USING_NS_CC;

namespace {

const int kW = 1136, kH = 640;
const float kDt = 1.f / 46;

class ResultWatch : public BattleEventListener {
public:
    void onBattleEvent(const std::string& text) override {
        if (text.rfind("result", 0) == 0) done = true;
    }
    bool done = false;
};

int countSprites(CCNode* node) {
    int n = dynamic_cast<CCSprite*>(node) && node->isVisible() ? 1 : 0;
    if (CCArray* children = node->getChildren())
        for (CCObject* child : children->items()) n += countSprites(static_cast<CCNode*>(child));
    return n;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, (size_t)(p * (v.size() - 1) + 0.5))];
}

struct Rig {
    bool ok = false;
    CCTexture2D* atlas = nullptr;
    std::string report;

    Rig() {
        CCFileUtils::sharedFileUtils()->setSearchPaths({CLIENT_SOURCE_DIR "/resources/"});
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        if (!view->isOpenGLReady()) return;
        CCDirector::sharedDirector()->setOpenGLView(view);
        view->setDesignResolutionSize(kW, kH, kResolutionExactFit);
        ccInstallGraphicsHooks();
        ccRegisterEffectShaders();
        std::ifstream in(CLIENT_SOURCE_DIR "/tests/fixtures/battle/reports/sample_nine.json");
        std::stringstream text;
        text << in.rdbuf();
        report = text.str();
        // A player whose level opens the fast speed.
        auto* self = static_cast<CGKSelfObject*>(CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF));
        auto* status = new cs::CSJsonDictionary();
        status->initWithDescription("{\"level\": 60}");
        if (self)
            self->InitStatus(status);
        else
            delete status;
        // The peer's atlas: a sheet of the sample figures.
        atlas = CCTextureCache::sharedTextureCache()->addImage("animation/soldier1_1/stand.png");
        ok = atlas != nullptr && !report.empty();
    }
};

Rig& rig() {
    static Rig r;
    return r;
}

double drawSeconds(CCNode* root, const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    ccApplyDirectorProjection();
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLPushMatrix();
    root->visit();
    kmGLPopMatrix();
    ccGLFlushPending();
    glFinish();
    CCPoolManager::sharedPoolManager()->pop();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BattleFrame(benchmark::State& state) {
    Rig& r = rig();
    if (!r.ok) {
        state.SkipWithError("no offscreen GLES2 context or no sample content");
        return;
    }
    const int speedMode = (int)state.range(0);
    std::vector<double> battle, peer, steps;
    int peerSprites = 0;
    for (auto _ : state) {
        CoreBattle::ResetForTests();
        ResultWatch watch;
        SetBattleEventListener(&watch);
        CCScene* scene = CCScene::create();
        scene->retain();
        CCLayer* host = CCLayer::create();
        scene->addChild(host);
        CUIManager::GetInstance()->Init(host, "");
        scene->onEnter();
        cs::CSJsonDictionary dict;
        dict.initWithDescription(r.report.c_str());
        CBattleReport report;
        report.FillData(&dict, 8, false);
        SlayFieldPanel::setRememberedSpeedMode(speedMode);
        auto* handle = new SceneObject<SlayFieldPanel>();
        SlayFieldPanel* panel = handle->GetOrCreatePanel();
        panel->GetSelf();
        handle->ShowUi(0);
        panel->PlayBattle(report, false);
        state.counters["speed_mode"] = GetBattlePlaySpeedMode();

        // The peer: as many plain sprites as the battle draws, moving.
        CCNode* field = CCNode::create();
        field->retain();
        peerSprites = countSprites(scene);
        const CCSize tile(64, 72);
        for (int i = 0; i < peerSprites; ++i) {
            CCSprite* s = CCSprite::createWithTexture(r.atlas, CCRect((float)(i % 4) * tile.width, 0, tile.width, tile.height));
            field->addChild(s);
        }
        field->onEnter();
        int frame = 0;
        CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
        while (!watch.done && frame < 46 * 600) {
            battle.push_back(drawSeconds(scene, [&] {
                const auto start = std::chrono::steady_clock::now();
                scheduler->update(kDt);
                steps.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }));
            peer.push_back(drawSeconds(field, [&] {
                CCArray* children = field->getChildren();
                for (unsigned i = 0; i < children->count(); ++i)
                    static_cast<CCNode*>(children->objectAtIndex(i))
                        ->setPosition((float)((i * 37 + frame * 3) % (kW - 64)) + 32,
                                      (float)((i * 53 + frame * 2) % (kH - 72)) + 36);
            }));
            ++frame;
        }
        field->onExit();
        field->release();
        delete handle;
        CUIManager::purgeInstance();
        scene->onExit();
        scene->release();
        SetBattleEventListener(nullptr);
        CCPoolManager::sharedPoolManager()->pop();
        state.counters["frames"] = frame;
    }
    const double us = 1e6;
    state.counters["battle_p50_us"] = percentile(battle, 0.5) * us;
    state.counters["battle_p99_us"] = percentile(battle, 0.99) * us;
    state.counters["battle_step_p50_us"] = percentile(steps, 0.5) * us;
    state.counters["battle_step_p99_us"] = percentile(steps, 0.99) * us;
    state.counters["sprites_counted"] = peerSprites;
    state.counters["sprites_p50_us"] = percentile(peer, 0.5) * us;
    state.counters["sprites_p99_us"] = percentile(peer, 0.99) * us;
    state.counters["vs_sprites_p50"] = percentile(peer, 0.5) > 0 ? percentile(battle, 0.5) / percentile(peer, 0.5) : 0;
    state.counters["vs_sprites_p99"] =
        percentile(peer, 0.99) > 0 ? percentile(battle, 0.99) / percentile(peer, 0.99) : 0;
}
BENCHMARK(BM_BattleFrame)->ArgName("fast")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
