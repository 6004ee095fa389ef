// The gold mine drawn in the offscreen window from the sample content: the
// overview with a held card, a page of pits with the slate of a rival's
// pit, and a robbery played by the battle entry whose result box shows
// over the pages when the battle panel closes. Each frame is saved in the
// working folder (goldmine_overview.png, goldmine_overview_held.png,
// goldmine_page.png, goldmine_battle.png, goldmine_robbery.png) to be
// looked at, and checked where the art must show.
#include <cstdlib>

#include <GLES2/gl2.h>
#include "battle/BattleMan.h"
#include "battle/SlayFieldPanel.h"
#include "data/object/GKObjectManager.h"
#include "panels/CMessageBox.h"
#include "panels/CUIManager.h"
#include "panels_fixture.h"
#include "script_stubs.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UIScrollView.h"

namespace goldminepanels {
namespace {

namespace stubs = testsupport::scriptstubs;
using guitest::Rgb;

// Pixels near the colour around (x, y) (GL points, origin at the bottom left).
bool shows(int x, int y, Rgb expected, int tolerance = 24) {
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const Rgb got = guitest::programWindow()->at(x + dx, y + dy);
            if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
                std::abs(got.b - expected.b) <= tolerance)
                return true;
        }
    return false;
}

// Share of the frame's pixels that are not black.
double litShare() {
    int lit = 0, all = 0;
    for (int y = 0; y < 640; y += 8)
        for (int x = 0; x < 1136; x += 8, ++all) {
            const Rgb p = guitest::programWindow()->at(x, y);
            if (p.r + p.g + p.b > 30) ++lit;
        }
    return static_cast<double>(lit) / all;
}

std::string pit(int owner, int timer, int output, const std::string& name, const std::string& head) {
    return "{\"owner\": " + std::to_string(owner) + ", \"owner_level\": 20, \"timer\": " + std::to_string(timer) +
           ", \"output\": " + std::to_string(output) + ", \"name\": \"" + name + "\", \"headpic\": \"" + head + "\"}";
}

// One round: the left monster strikes the right one, which falls.
std::string robberyBattle() {
    return "{\"success\": 1, \"atk_name\": \"Player\", \"def_name\": \"Garrick\", \"atk_team_health\": 700,"
           " \"def_team_health\": 650,"
           " \"atk_team\": {\"4\": {\"id\": 10001, \"soldier_level\": 1, \"health\": 700}},"
           " \"def_team\": {\"1\": {\"id\": 10002, \"soldier_level\": 1, \"health\": 650}},"
           " \"rounds\": {\"1\": [{\"atk\": 0, \"atk_pos\": 4, \"skill\": 0, \"def_pos\": [1],"
           " \"atk_status\": {\"4\": [0, -1, 700, 0, 100]}, \"def_status\": {\"1\": [0, -1, 0, -650, 50, 0, -650]}}]}}";
}

class ScreensTest : public GoldMinePanelsTest {
protected:
    // Draws, saves and checks that GL reported nothing.
    void shootChecked(const std::string& file) {
        while (glGetError() != GL_NO_ERROR) {
        }
        ASSERT_TRUE(shoot(file)) << file;
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError()) << file;
        EXPECT_GT(litShare(), 0.5) << file << " is mostly black";
    }
};

TEST_F(ScreensTest, OverviewPageAndRobberyResultDraw) {
    player(20, 100000, 0, "{\"occupied\": 1, \"occupying\": {\"id\": 7, \"pos\": 3, \"level\": 20}}");
    page(7, "{\"3\": " + pit(kUid, kNow - 1800, 120, "Me", "1") + "}",
         "{\"1\": 6, \"2\": 4, \"3\": 3, \"4\": 2, \"5\": 1, \"6\": 2, \"7\": 0}");

    // The overview: three of the five cards in the strip's window, then
    // the strip at its right end with the held card.
    GoldMineViewPanel* overview = openOverview();
    ASSERT_NE(nullptr, overview);
    step(0.5f);
    shootChecked("goldmine_overview.png");
    EXPECT_TRUE(shows(130, 110, {76, 168, 96})) << "the first card's green capture button";
    EXPECT_TRUE(shows(290, 110, {200, 64, 56}, 40)) << "the first card's red rob button";
    overview->getStrip()->scrollToRight();
    step(0.5f);
    shootChecked("goldmine_overview_held.png");
    EXPECT_FALSE(overview->getCard(4)->widget("capture_btn")->isVisible());
    panels()->hideOverview(0);

    // Page 2 with free pits, rivals (one still under truce) and the slate
    // of a rival's pit.
    player(20, 100000, 0, "{\"occupied\": 0}");
    const std::string mines = "{\"1\": {\"owner\": -1}, \"2\": " + pit(42, kNow - 5000, 100, "Garrick", "10002") +
                              ", \"4\": " + pit(43, kNow - 300, 0, "Odile", "10003") +
                              ", \"6\": {\"owner\": -1}, \"9\": " + pit(44, kNow - 9000, 900, "Bram", "10004") +
                              ", \"12\": {\"owner\": -1}}";
    GoldMasterBackground* inside = openInside(2, mines);
    ASSERT_NE(nullptr, inside);
    inside->getField(2)->onClickSlot(1);
    step(0.5f);
    shootChecked("goldmine_page.png");
    // The orange plunder button on the slate, the page's sandy ground.
    EXPECT_TRUE(shows(785, 53, {236, 140, 50}, 40));
    EXPECT_TRUE(shows(60, 230, {130, 115, 95}, 30));
    EXPECT_TRUE(shows(560, 630, {150, 132, 108}, 30)) << "the ground reaches the top edge";
    EXPECT_EQ(GoldMasterBackground::kRob, inside->getAction());

    // The robbery: the battle entry plays the report over the pages.
    SetMessageBox(CMessageBox::GetInst());
    InstallBattleEntry();
    auto reply = dict("{\"code\": 0, \"data\": {\"battle\": " + robberyBattle() +
                      ", \"gold\": 104, \"page\": 2, \"mines\": {\"2\": " + pit(kUid, kNow, 0, "Me", "1") + "}}}");
    man()->onTakeGoldMineCb(reply.get());
    SlayFieldPanel* battle = BattleMan::GetInst()->GetPanel();
    ASSERT_NE(nullptr, battle);
    bool ended = false;
    for (float t = 0; t < 60.f && !ended; t += 0.25f) {
        step(0.25f, 1.f / 32);
        ended = stubs::count("showBattleVictoryAPI") > 0;
    }
    ASSERT_TRUE(ended) << "the robbery never reached its result";
    shootChecked("goldmine_battle.png");
    EXPECT_EQ(nullptr, CMessageBox::GetInst()->getPanel());

    // The result scripts close the battle: the pages are on top again and
    // show the result once.
    BattleMan::GetInst()->HideBattleFieldPanel();
    step(0.5f);
    CMsgBox* box = CMessageBox::GetInst()->getPanel();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Robbery won: 104 gold.", box->getText());
    shootChecked("goldmine_robbery.png");
    EXPECT_TRUE(inside->getField(2)->getSlot(1)->widget("zhan_ico")->isVisible());
    CMessageBox::GetInst()->Hide();
}

// The player's own pit in the lowest row, selected: the slate comes up at
// the bottom edge with the mine's title inside it and the player's head
// picture (hero card 1), and the pit's countdown shows above it.
TEST_F(ScreensTest, TheOwnLowPitSelectedKeepsItsCountdownInSight) {
    player(20, 100000, 0, "{\"occupied\": 1, \"occupying\": {\"id\": 2, \"pos\": 11, \"level\": 20}}");
    CGKObjectManager::GetInst()->CreateEmptyStacks();   // a hero card of every row, as at the login
    GoldMasterBackground* inside =
        openInside(2, "{\"2\": " + pit(42, kNow - 5000, 100, "Garrick", "10002") +
                          ", \"11\": " + pit(kUid, kNow - 1800, 0, "Me", "1") + ", \"12\": {\"owner\": -1}}");
    ASSERT_NE(nullptr, inside);
    inside->getField(2)->onClickSlot(10);
    step(0.5f);
    shootChecked("goldmine_page_held.png");
    EXPECT_EQ(GoldMasterBackground::kRetreat, inside->getAction());
    const CCRect slate = inside->getSlate()->getRect();
    EXPECT_LT(slate.getMaxY(), 120.f) << "at the bottom edge";
    // The countdown's red digits at the pit's time plate; the orange
    // retreat button on the slate near the bottom edge (GL points, from the
    // bottom left).
    const CCRect plate = inside->getField(2)->getSlot(10)->widget("time_bg_ico")->getRect();
    EXPECT_GT(plate.getMinY(), slate.getMaxY());
    EXPECT_TRUE(shows(static_cast<int>(plate.getMidX()) - 30, static_cast<int>(plate.getMidY()), {230, 45, 40}, 60));
    EXPECT_TRUE(shows(785, 53, {236, 140, 50}, 40));
    const CCRect title = inside->widget("goldmine_name_ico")->getRect();
    EXPECT_TRUE(slate.containsPoint(title.origin) && slate.containsPoint(CCPoint(title.getMaxX(), title.getMaxY())))
        << "the title inside the slate";
    auto* head = dynamic_cast<UIImageView*>(inside->widget("role_ico"));
    ASSERT_NE(nullptr, head);
    EXPECT_EQ(std::string("uires/ui_3rd/icon/hero1_icon.png"), head->getTextureFile());
}

}  // namespace
}  // namespace goldminepanels
