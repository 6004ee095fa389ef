// What a frame of battle playback costs: the battle panel playing a
// 9-against-9 report on the sample content (figures, shadows, bars, name
// plates, effects and numbers on), stepped and drawn frame by frame at
// both play speeds, against the same count of plain moving sprites from
// one atlas (the peer), in the same run, one frame of each in turn (ABAB).
// Work per frame is the scheduler step plus the draw, waited for
// (glFinish); printed are the medians (and, under the table, the 99th
// percentiles, the battle's step alone and the GL work of a battle frame:
// draw calls, program switches and blend changes, median and most), with
// the ratios to the peer last. Offscreen driver, Mesa llvmpipe without a
// GPU.
// Run from a release build:
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy bench_battle
#include "Alternate.h"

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
#include "data/battle/BattleModes.h"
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

// One whole battle at the speed mode, a frame of battle and a frame of the
// peer in turn; the per-frame figures of both sides.
struct Figures {
    std::vector<double> battle, peer, steps;
    std::vector<double> draws, programs, blends;   // per battle frame
    int frames = 0, peerSprites = 0;
};

Figures playOnce(int speedMode) {
    Rig& r = rig();
    Figures f;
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
    report.FillData(&dict, kBattleFromDefault, false);
    SlayFieldPanel::setRememberedSpeedMode(speedMode);
    auto* handle = new SceneObject<SlayFieldPanel>();
    SlayFieldPanel* panel = handle->GetOrCreatePanel();
    panel->GetSelf();
    handle->ShowUi(0);
    panel->PlayBattle(report, false);

    // The peer: as many plain sprites as the battle draws, moving.
    CCNode* field = CCNode::create();
    field->retain();
    f.peerSprites = countSprites(scene);
    const CCSize tile(64, 72);
    for (int i = 0; i < f.peerSprites; ++i) {
        CCSprite* s = CCSprite::createWithTexture(r.atlas, CCRect((float)(i % 4) * tile.width, 0, tile.width, tile.height));
        field->addChild(s);
    }
    field->onEnter();
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    while (!watch.done && f.frames < 46 * 600) {
        ccGLFlushPending();
        ccGLResetDrawCallCount();
        ccGLResetStateChangeCounts();
        f.battle.push_back(drawSeconds(scene, [&] {
            const auto start = std::chrono::steady_clock::now();
            scheduler->update(kDt);
            f.steps.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }));
        f.draws.push_back(ccGLDrawCallCount());
        f.programs.push_back(ccGLProgramSwitchCount());
        f.blends.push_back(ccGLBlendChangeCount());
        const int frame = f.frames;
        f.peer.push_back(drawSeconds(field, [&] {
            CCArray* children = field->getChildren();
            for (unsigned i = 0; i < children->count(); ++i)
                static_cast<CCNode*>(children->objectAtIndex(i))
                    ->setPosition((float)((i * 37 + frame * 3) % (kW - 64)) + 32,
                                  (float)((i * 53 + frame * 2) % (kH - 72)) + 36);
        }));
        ++f.frames;
    }
    field->onExit();
    field->release();
    delete handle;
    CUIManager::purgeInstance();
    scene->onExit();
    scene->release();
    SetBattleEventListener(nullptr);
    CCPoolManager::sharedPoolManager()->pop();
    return f;
}

double median(std::vector<double> v) { return percentile(std::move(v), 0.5); }

}  // namespace

// Each round plays one whole battle with its peer frames interleaved; the
// project's sample is the battle's median frame, the peer's the median of
// its own frames from that same battle (so both come from one stretch of
// machine load). The 99th percentiles and the battle's step alone are
// printed under the table.
int main(int argc, char** argv) {
    bench::Comparisons run("battle", argc, argv);
    if (!rig().ok) {
        std::fprintf(stderr, "bench_battle: no offscreen GLES2 context or no sample content\n");
        return 1;
    }
    const double ms = 1e3;
    for (int speedMode : {0, 1}) {
        const char* speed = speedMode ? "fast" : "normal";
        Figures last;
        std::vector<double> battleP99, peerP99, stepP50, stepP99;
        auto project = [&] {
            last = playOnce(speedMode);
            battleP99.push_back(percentile(last.battle, 0.99) * ms);
            peerP99.push_back(percentile(last.peer, 0.99) * ms);
            stepP50.push_back(percentile(last.steps, 0.5) * ms);
            stepP99.push_back(percentile(last.steps, 0.99) * ms);
            return median(last.battle) * ms;
        };
        auto peer = [&] { return median(last.peer) * ms; };
        run.compare(std::string("9 against 9, ") + speed + ", frame p50", "ms/frame", bench::Lower, project, peer);
        char line[256];
        std::snprintf(line, sizeof line,
                      "%s: p99 battle %.2f ms, sprites %.2f ms (ratio %.3f); battle step alone p50 %.3f / p99 %.3f ms;"
                      " %d frames, %d sprites",
                      speed, median(battleP99), median(peerP99),
                      median(battleP99) > 0 ? median(peerP99) / median(battleP99) : 0.0, median(stepP50),
                      median(stepP99), last.frames, last.peerSprites);
        run.note(line);
        std::snprintf(line, sizeof line,
                      "%s: a battle frame draws %.0f times (at most %.0f), switches program %.0f times (%.0f),"
                      " changes blending %.0f times (%.0f)",
                      speed, median(last.draws), percentile(last.draws, 1.0), median(last.programs),
                      percentile(last.programs, 1.0), median(last.blends), percentile(last.blends, 1.0));
        run.note(line);
    }
    return run.finish();
}
