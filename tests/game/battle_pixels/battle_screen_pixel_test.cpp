// The battle panel, opened by the battle entry, drawn into the offscreen
// window while it plays a 9-against-9 report on the sample content as a
// dungeon stage: a frame in the middle of the battle, one during a skill
// cut-in, one with a unit's tip, one while a skill's skeleton effect plays
// and one at its result, saved to be looked at (in the folder named by
// BATTLE_SHOTS_DIR, else the working folder: battle_mid.png,
// battle_cutin.png, battle_tip.png, battle_skill.png, battle_result.png)
// and checked where the field must show.
//
// A program of its own: glyph textures are made once per font for the
// whole process, so they must be made while the GL context exists.
#include <cstdlib>
#include <set>

#include "../../gui/widgets/pixel_support.h"
#include "CCFileUtils.h"
#include "CCLayer.h"
#include "CCScheduler.h"
#include "CCSpriteFrameCache.h"
#include "animation/AnimationMgr.h"
#include "animation/PosAniMgr.h"
#include "battle/BattleEvents.h"
#include "battle/BattleMan.h"
#include "battle/HeroTip.h"
#include "battle/Legion.h"
#include "battle/SlayFieldPanel.h"
#include "core/json/CSJsonDictionary.h"
#include "data/GameDataMgr.h"
#include "data/battle/BattleDatabase.h"
#include "data/battle/CoreBattle.h"
#include "data/battle/EffectDatabase.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleCardObject.h"
#include "effects/EffectShaders.h"
#include "layout/JsonLoader.h"
#include "panels/CUIManager.h"
#include "panels/SceneObject.h"
#include "script_stubs.h"
#include "test_support.h"

using namespace cocos2d;
using cocos2d::extension::UIWidget;
using guitest::Rgb;

namespace {

const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

std::string shotPath(const char* name) {
    const char* folder = getenv("BATTLE_SHOTS_DIR");
    return folder && *folder ? std::string(folder) + "/" + name : std::string(name);
}

size_t distinctColours(const guitest::OffscreenWindow& window) {
    std::set<int> colours;
    for (int y = 0; y < 640; y += 4)
        for (int x = 0; x < 1136; x += 4) {
            const Rgb c = window.at(x, y);
            colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
        }
    return colours.size();
}

class Results : public BattleEventListener {
public:
    void onBattleEvent(const std::string& text) override {
        if (text.rfind("result", 0) == 0) result = text;
        if (text.rfind("effect hit_", 0) == 0) ++hits;
        if (text.rfind("spine ", 0) == 0) spine = true;
        if (text.rfind("cut-in ", 0) == 0) cutIn = true;
    }
    std::string result;
    int hits = 0;
    bool spine = false;
    bool cutIn = false;
};

}  // namespace

TEST(BattleScreen, MidBattleAndResult) {
    guitest::OffscreenWindow window;
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    testsupport::ScriptStubScope scripts;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setSearchPaths({testsupport::scriptstubs::root() + "/", kResources});
    files->purgeCachedEntries();
    ccRegisterEffectShaders();
    CoreBattle::ResetForTests();
    CGameDataMgr::purge();
    BattleDatabase::purge();
    EffectDatabase::purge();
    // The player's cards of the heroes, so their units carry name plates.
    for (int id = 1; id <= 9; ++id)
        static_cast<CGKRoleCardObject*>(CGKObjectManager::GetInst()->CreateGKObject(id, OBJECT_TYPE_ROLE_CARD))
            ->Initial(id, 1);
    Results results;
    SetBattleEventListener(&results);

    CCScene* scene = CCScene::create();
    scene->retain();
    CCLayer* host = CCLayer::create();
    scene->addChild(host);
    CUIManager::GetInstance()->Init(host, "");
    scene->onEnter();

    cs::CSJsonDictionary dict;
    ASSERT_TRUE(dict.initWithDescription(
        testsupport::readFile(testsupport::fixture("battle/reports/sample_nine.json")).c_str()));
    // The first stage: its background and its star limits (3 and 5 rounds).
    dict.insertItem("battleId", 1);
    InstallBattleEntry();
    LoadBattleForPlay(&dict, 2, 0, false);
    SlayFieldPanel* panel = BattleMan::GetInst()->GetPanel();
    ASSERT_NE(nullptr, panel);

    const float dt = 1.f / 46;
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += dt) {
            CCDirector::sharedDirector()->getScheduler()->update(dt);
            CCPoolManager::sharedPoolManager()->pop();
        }
    };
    // The third turn is under way: units move, hit effects and numbers fly.
    for (int frame = 0; frame < 46 * 20 && results.hits < 3; ++frame) run(dt);
    run(0.35f);
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("battle_mid.png").c_str()));
    EXPECT_GT(distinctColours(window), 200u);
    EXPECT_EQ(18u, panel->getUnits(true).size() + panel->getUnits(false).size());

    // A left hero's third skill: the cut-in with the hero and the skill name.
    for (int frame = 0; frame < 46 * 240 && !results.cutIn; ++frame) run(dt);
    ASSERT_TRUE(results.cutIn);
    run(0.5f);
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("battle_cutin.png").c_str()));
    EXPECT_TRUE(panel->GetChilderByName("black_img")->isVisible());

    // A press on a living unit's square shows its tip beside the square.
    run(1.f);
    UIWidget* grid = panel->GetChilderByName("grid_pl");
    for (const auto& entry : panel->getUnits(false)) {
        if (entry.second->GetIsDead()) continue;
        panel->onPushGrid(grid->getChildByName(("squares_right_" + std::to_string(entry.first) + "_ico").c_str()));
        break;
    }
    ASSERT_NE(nullptr, panel->openTip());
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("battle_tip.png").c_str()));
    panel->onReleaseGrid(nullptr);

    // A fifth-level skill: its skeleton buff effect over the units it hit.
    for (int frame = 0; frame < 46 * 240 && !results.spine; ++frame) run(dt);
    EXPECT_TRUE(results.spine);
    run(0.4f);
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("battle_skill.png").c_str()));

    for (int frame = 0; frame < 46 * 240 && results.result.empty(); ++frame) run(dt);
    EXPECT_EQ("result victory", results.result);
    run(0.5f);
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("battle_result.png").c_str()));
    size_t standing = 0;
    for (const auto& entry : panel->getUnits(false)) standing += !entry.second->GetIsDead();
    EXPECT_EQ(0u, standing);

    BattleMan::purgeInstance();
    CUIManager::purgeInstance();
    scene->onExit();
    scene->release();
    SetBattleEventListener(nullptr);
    CGKObjectManager::GetInst()->ClearAllObject();
    JsonLoader::purgeSharedLoader();
    PosAniMgr::ResetForTests();
    CAnimationMgr::ResetForTests();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CGameDataMgr::purge();
    CoreBattle::ResetForTests();
    files->setSearchPaths({});
    CCFileUtils::purgeFileUtils();
}
