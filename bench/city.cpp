// The city's work per frame: the scheduler's step (the buildings' looping
// effects, a flock of birds always in the air, the hint light turning, the
// timers) and the drawing of the whole city panel, against the plain engine
// moving and drawing the same sprites (the same pictures at the same sizes
// and places, one scene, no widgets) in the same run. The two
// alternate in blocks of frames (city, peer, city, peer ...) so both see
// the machine in the same state; each frame is timed to glFinish. A
// sample is the median frame of one block; under the table stand the p50
// and p99 of every frame of each side, and last the ratio.
// Run from a release build:  SDL_VIDEODRIVER=offscreen bench_city
#include "Alternate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCGraphicsHooks.h"
#include "CCLayer.h"
#include "CCScene.h"
#include "CCScheduler.h"
#include "CCSprite.h"
#include "CCTextureCache.h"
#include "LuaCocos2d.h"
#include "city/MainSceneMgr.h"
#include "cocos2d.h"
#include "core/script/ScriptEngine.h"
#include "data/GameDataMgr.h"
#include "effects/EffectShaders.h"
#include "panels/CUIManager.h"
#include "panels/PanelServices.h"
#include "ccGLStateCache.h"
#include "CCLuaEngine.h"

USING_NS_CC;

namespace {

const float kDt = 1.f / 46;
const int kFramesPerBlock = 40;

// What the peer draws for one of the city's sprites: its picture, its
// part of it, its size on the screen and where it stands.
struct Drawn {
    CCTexture2D* texture;
    CCRect rect;
    float scaleX, scaleY;
    CCPoint position;
};

// Every visible sprite of the city with a picture.
void collectSprites(CCNode* node, std::vector<Drawn>& out) {
    if (!node || !node->isVisible()) return;
    if (auto* sprite = dynamic_cast<CCSprite*>(node)) {
        if (sprite->getTexture()) {
            const CCAffineTransform t = sprite->nodeToWorldTransform();
            out.push_back({sprite->getTexture(), sprite->getTextureRect(), t.a, t.d,
                           sprite->convertToWorldSpaceAR(CCPointZero)});
        }
    }
    if (CCArray* children = node->getChildren())
        for (unsigned i = 0; i < children->count(); ++i) collectSprites(static_cast<CCNode*>(children->objectAtIndex(i)), out);
}

void draw(CCNode* scene) {
    ccApplyDirectorProjection();
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLPushMatrix();
    scene->visit();
    kmGLPopMatrix();
    ccGLFlushPending();
    glFinish();
}

double microseconds(const std::function<void()>& frame) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons run("city", argc, argv);
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->isOpenGLReady()) {
        std::fprintf(stderr, "bench_city: no offscreen GL context\n");
        return 1;
    }
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1136, 640, kResolutionExactFit);
    ccInstallGraphicsHooks();
    ccRegisterEffectShaders();
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setDefaultResourceRootPath(CLIENT_SOURCE_DIR "/resources/");
    files->setSearchPaths({CLIENT_SOURCE_DIR "/resources/"});
    InstallScriptBindings();
    CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::defaultEngine());
    executeScriptChunk("require 'ceremony/launchers/startup'");
    InstallPanelServices();

    CCScene* city = CCScene::create();
    city->retain();
    CCLayer* host = CCLayer::create();
    city->addChild(host);
    city->onEnter();
    CUIManager::GetInstance()->Init(host, "");
    CMainSceneMgr::GetInst()->LoadScene();
    CMainScenePanel* panel = CMainSceneMgr::GetInst()->getPanel();
    if (!panel) {
        std::fprintf(stderr, "bench_city: the city panel did not open\n");
        return 1;
    }
    // A flock whenever none flies, from alternating edges; a light turning.
    int draws = 0;
    panel->setRandomSource([&draws](int low, int high) { return ++draws % 2 ? high : low + (high - low) / 2; });
    panel->ShowBuildsName();
    panel->showFoodFlag(false);
    CCScheduler* scheduler = director->getScheduler();
    for (int i = 0; i < 46 * 6; ++i) scheduler->update(kDt);   // birds and effects in their stride
    std::vector<Drawn> drawn;
    collectSprites(city, drawn);
    const int sprites = static_cast<int>(drawn.size());

    // The peer: the same sprites (pictures, parts, sizes, places) as plain
    // engine sprites under one scene, each moving every frame.
    CCScene* peer = CCScene::create();
    peer->retain();
    for (const Drawn& d : drawn) {
        CCSprite* sprite = CCSprite::createWithTexture(d.texture, d.rect);
        sprite->setScaleX(d.scaleX);
        sprite->setScaleY(d.scaleY);
        peer->addChild(sprite);
    }
    int peerFrame = 0;
    auto peerStep = [&] {
        CCArray* children = peer->getChildren();
        const float wobble = float(peerFrame % 20) - 10.f;
        for (unsigned i = 0; i < children->count(); ++i)
            static_cast<CCNode*>(children->objectAtIndex(i))->setPosition(drawn[i].position + CCPoint(wobble, -wobble));
        ++peerFrame;
    };

    std::vector<double> cityTimes, peerTimes;
    auto block = [](std::vector<double>& all, const std::function<void()>& frame) {
        std::vector<double> times;
        for (int f = 0; f < kFramesPerBlock; ++f) times.push_back(microseconds(frame));
        CCPoolManager::sharedPoolManager()->pop();
        all.insert(all.end(), times.begin(), times.end());
        return percentile(times, 0.5);
    };
    run.compare("city frame against its sprites moving, block p50", "us/frame", bench::Lower,
                [&] {
                    return block(cityTimes, [&] {
                        scheduler->update(kDt);
                        draw(city);
                    });
                },
                [&] {
                    return block(peerTimes, [&] {
                        peerStep();
                        draw(peer);
                    });
                });
    char line[200];
    std::snprintf(line, sizeof line, "%d sprites; every frame: city p50 %.0f us, p99 %.0f us; peer p50 %.0f us, p99 %.0f us",
                  sprites, percentile(cityTimes, 0.5), percentile(cityTimes, 0.99), percentile(peerTimes, 0.5),
                  percentile(peerTimes, 0.99));
    run.note(line);

    CMainSceneMgr::GetInst()->sceneObject()->HideUi(0, true);
    CUIManager::purgeInstance();
    city->onExit();
    city->release();
    peer->release();
    CCPoolManager::sharedPoolManager()->pop();
    return run.finish();
}
