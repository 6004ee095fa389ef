// The formation screen drawn into the offscreen window on the sample
// content: three heroes of the stored team on the grid and three cards in
// the list, then the grid after quick formation, saved to be looked at (in
// the folder named by FORMATION_SHOTS_DIR, else the working folder:
// formation_placed.png, formation_quick.png) and checked where the grid
// and the list must show.
//
// A program of its own: glyph textures are made once per font for the
// whole process, so they must be made while the GL context exists.
#include <cstdlib>
#include <optional>
#include <set>

#include "pixel_support.h"
#include "CCFileUtils.h"
#include "CCLayer.h"
#include "CCScheduler.h"
#include "core/json/CSJsonDictionary.h"
#include "data/GKTools.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKSelfObject.h"
#include "data/user/Userdata.h"
#include "formation/EmbattleMgr.h"
#include "formation/EmbattlePanel.h"
#include "formation/LegionGeometry.h"
#include "panels/CUIManager.h"
#include "client_scope.h"
#include "script_stubs.h"
#include "test_support.h"
#include "panel_stage.h"

using namespace cocos2d;
using guitest::Rgb;

namespace {

const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

std::string shotPath(const char* name) {
    const char* folder = getenv("FORMATION_SHOTS_DIR");
    return folder && *folder ? std::string(folder) + "/" + name : std::string(name);
}

// Distinct colours in a box of the window (GL points, origin bottom left).
size_t coloursIn(const guitest::OffscreenWindow& window, int x0, int y0, int x1, int y1) {
    std::set<int> colours;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            const Rgb c = window.at(x, 639 - y);
            colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
        }
    return colours.size();
}

// The middle row (GL points) of the bright pixels (text, digits) in a box
// of the window; -1 when there are none.
float brightMiddle(const guitest::OffscreenWindow& window, int x0, int x1, int y0, int y1) {
    int low = -1, high = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb c = window.at(x, y);
            if (c.r + c.g + c.b < 400) continue;
            if (low < 0) low = y;
            high = y;
        }
    return low < 0 ? -1.f : (low + high) / 2.f;
}

}  // namespace

TEST(FormationScreen, HeroesOnTheGridAndInTheList) {
    guitest::OffscreenWindow window;
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    // The window's director draws: it stays.
    std::optional<testsupport::ClientScope> client;
    client.emplace(testsupport::ClientScope::Services{"effect shaders"}, testsupport::ClientScope::Director::Kept);
    testsupport::ScriptStubScope scripts;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setSearchPaths({testsupport::scriptstubs::root() + "/", kResources});
    files->purgeCachedEntries();
    testsupport::scriptstubs::setReturn(
        "getRoleFightForceById", "function(id) return ({[1]=1820, [2]=2410, [3]=1675, [5]=990, [7]=2050, [9]=1433})[id] or 0 end");
    auto* self = static_cast<CGKSelfObject*>(CGKObjectManager::GetInst()->CreateGKObject(0, OBJECT_TYPE_SELF));
    auto* status = new cs::CSJsonDictionary();   // InitStatus deletes it
    status->initWithDescription("{\"level\": 24, \"vip\": 0}");
    self->InitStatus(status);
    for (int id : {1, 2, 3, 5, 7, 9})
        GK_TOOLS::createRoleByJson("{\"id\": " + std::to_string(id) + ", \"level\": 12, \"soldier_level\": 1}");
    CUserdata::GetInst()->GetTeamList() = {1, 3, 0, 0, 7, 0, 0, 0, 0};

    CCScene* scene = testsupport::enterPanelStage(nullptr);

    const float dt = 1.f / 46;
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += dt) {
            CCDirector::sharedDirector()->getScheduler()->update(dt);
            CCPoolManager::sharedPoolManager()->pop();
        }
    };
    OpenEmbattleUi();
    CEmbattlePanelBG* panel = CEmbattleMgr::GetInst()->getPanel();
    ASSERT_NE(nullptr, panel);
    run(0.5f);
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("formation_placed.png").c_str()));
    EXPECT_EQ(3, panel->getActiveCount());
    // Figures stand on the three squares: many colours around each.
    for (int slot : {0, 1, 4}) {
        const CCPoint p = calcLegionPosByIndex(slot);
        EXPECT_GT(coloursIn(window, (int)p.x - 40, (int)p.y + 10, (int)p.x + 40, (int)p.y + 90), 12u) << slot;
    }
    // The list shows its cards, the lines their names and forces.
    EXPECT_GT(coloursIn(window, 10, 300, 250, 600), 20u);
    // The header's counter "3 / 5": the digits stand on the line of the
    // slash between them (the counter's middle is at y 620).
    const float slash = brightMiddle(window, 606, 619, 602, 638);
    ASSERT_GT(slash, 0.f);
    EXPECT_NEAR(brightMiddle(window, 578, 599, 602, 638), slash, 2.f) << "placed heroes";
    EXPECT_NEAR(brightMiddle(window, 626, 647, 602, 638), slash, 2.f) << "seats";

    CEmbattleMgr::GetInst()->ClickQuickEmbattle();
    run(0.6f);
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("formation_quick.png").c_str()));
    EXPECT_EQ(6, panel->getActiveCount());

    // The panels close while the scene they stand on is still there.
    client.reset();
    testsupport::leavePanelStage(scene);
}
