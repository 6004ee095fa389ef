// The battle panel, opened by the battle entry, drawn into the offscreen
// window while it plays a 9-against-9 report on the sample content as a
// dungeon stage: a frame in the middle of the battle, one during a skill
// cut-in, one with a unit's tip, one while a skill's skeleton effect plays
// and one at its result, and the field before the first move, saved to be
// looked at (in the folder named by BATTLE_SHOTS_DIR, else the working
// folder: battle_mid.png, battle_cutin.png, battle_tip.png,
// battle_skill.png, battle_result.png, battle_plates.png,
// battle_heads.png) and checked where the field must show: the names in
// their plates, one character a line, the buttons off the field, the
// right head's initials.
//
// A program of its own: glyph textures are made once per font for the
// whole process, so they must be made while the GL context exists.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pixel_support.h"
#include "rich_text_lines.h"
#include "CCFileUtils.h"
#include "CCImage.h"
#include "CCLayer.h"
#include "CCScheduler.h"
#include "battle/BattleEvents.h"
#include "battle/BattleMan.h"
#include "battle/HeroTip.h"
#include "battle/Legion.h"
#include "battle/LegionNamePlate.h"
#include "battle/SlayFieldPanel.h"
#include "ccGLStateCache.h"
#include "ccUTF8.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleCardObject.h"
#include "panels/CUIManager.h"
#include "panels/SceneObject.h"
#include "script_stubs.h"
#include "widgets/UIImageView.h"
#include "widgets/UITextArea.h"
#include "test_support.h"
#include "panel_stage.h"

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
        if (text.rfind("turn ", 0) == 0) ++turns;
    }
    std::string result;
    int hits = 0;
    bool spine = false;
    bool cutIn = false;
    int turns = 0;
};

// The battle panel playing the sample report, opened by the battle entry.
class BattleScreen : public ::testing::Test {
protected:
    void SetUp() override {
        CLIENT_REQUIRE_GL(window.ready(), window.failure());
        // The window's director draws: it stays.
        client.emplace(testsupport::ClientScope::Services{"battle entry and host", "effect shaders"},
                       testsupport::ClientScope::Director::Kept);
        files = CCFileUtils::sharedFileUtils();
        files->setSearchPaths({testsupport::scriptstubs::root() + "/", kResources});
        files->purgeCachedEntries();
        // The player's cards of the heroes, so their units carry name plates.
        for (int id = 1; id <= 9; ++id)
            static_cast<CGKRoleCardObject*>(CGKObjectManager::GetInst()->CreateGKObject(id, OBJECT_TYPE_ROLE_CARD))
                ->Initial(id, 1);
        SetBattleEventListener(&results);

        scene = testsupport::enterPanelStage(nullptr);

        cs::CSJsonDictionary dict;
        ASSERT_TRUE(dict.initWithDescription(
            testsupport::readFile(testsupport::fixture("battle/reports/sample_nine.json")).c_str()));
        // The first stage: its background and its star limits (3 and 5 rounds).
        dict.insertItem("battleId", 1);
        LoadBattleForPlay(&dict, 2, 0, false);
        panel = BattleMan::GetInst()->GetPanel();
        ASSERT_NE(nullptr, panel);
    }

    void TearDown() override {
        if (!files) return;
        // The panels close while the scene they stand on is still there.
        client.reset();
        testsupport::leavePanelStage(scene);
        SetBattleEventListener(nullptr);
    }

    void run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            CCDirector::sharedDirector()->getScheduler()->update(kDt);
            CCPoolManager::sharedPoolManager()->pop();
        }
    }

    static constexpr float kDt = 1.f / 46;
    guitest::OffscreenWindow window;
    std::optional<testsupport::ClientScope> client;
    CCFileUtils* files = nullptr;
    Results results;
    CCScene* scene = nullptr;
    SlayFieldPanel* panel = nullptr;
};

// A node's rectangle on the screen (its content, through every transform
// above it).
CCRect screenRect(CCNode* node) {
    const CCSize size = node->getContentSize();
    const CCPoint a = node->convertToWorldSpace(CCPointZero);
    const CCPoint b = node->convertToWorldSpace(CCPoint(size.width, size.height));
    return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool inside(const CCRect& inner, const CCRect& outer, float margin) {
    return inner.getMinX() >= outer.getMinX() + margin && inner.getMaxX() <= outer.getMaxX() - margin &&
           inner.getMinY() >= outer.getMinY() + margin && inner.getMaxY() <= outer.getMaxY() - margin;
}

struct Plate {
    std::string name;                 // as laid out, its lines joined
    std::vector<std::string> lines;   // the name's lines, from the top
    CCRect plate, text;
    UIWidget* textWidget;
};

std::vector<Plate> plates(SlayFieldPanel* panel) {
    std::vector<Plate> out;
    for (bool left : {true, false})
        for (const auto& entry : panel->getUnits(left)) {
            UIWidget* plate = entry.second->GetLegionBG()->getChildByTag(kLegionNameTag);
            if (!plate) continue;
            auto* text = static_cast<cocos2d::extension::UITextArea*>(plate->getChildByTag(kLegionNameTextTag));
            const std::vector<std::string> lines = testsupport::richTextLines(text->getRichLabel());
            std::string name;
            for (const std::string& line : lines) name += line;
            out.push_back(Plate{name, lines, screenRect(plate->getValidNode()), screenRect(text->getValidNode()), text});
        }
    return out;
}

// Where the frame with a name differs from the frame without it, inside
// the plate: the name's ink, as runs of inked screen rows (first, last),
// counted from the top.
std::vector<std::pair<int, int>> inkBands(CCImage* with, const guitest::OffscreenWindow& without,
                                          const CCRect& plate) {
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    const int left = (int)std::ceil(plate.getMinX()), right = (int)std::floor(plate.getMaxX());
    for (int row = 639 - (int)std::floor(plate.getMaxY()); row <= 639 - (int)std::ceil(plate.getMinY()); ++row) {
        bool inked = false;
        for (int x = left; x < right && !inked; ++x) {
            const unsigned char* a = with->getData() + ((size_t)row * 1136 + x) * 4;
            const Rgb b = without.at(x, 639 - row);
            inked = a[0] != b.r || a[1] != b.g || a[2] != b.b;
        }
        if (inked && !inBand) bands.push_back({row, row});
        if (inked) bands.back().second = row;
        inBand = inked;
    }
    return bands;
}

}  // namespace

TEST_F(BattleScreen, MidBattleAndResult) {
    // The third turn is under way: units move, hit effects and numbers fly.
    for (int frame = 0; frame < 46 * 20 && results.hits < 3; ++frame) run(kDt);
    run(0.35f);
    ccGLFlushPending();
    ccGLResetDrawCallCount();
    ccGLResetStateChangeCounts();
    ASSERT_TRUE(window.draw(scene));
    // Eighteen troops with their shadows, bars, plates and names, the
    // field and the panel: pictures shared across troops draw together
    // (this frame took 168 calls when every troop drew on its own).
    EXPECT_LE(ccGLDrawCallCount(), 60u);
    EXPECT_LE(ccGLBlendChangeCount(), 16u);
    EXPECT_LE(ccGLProgramSwitchCount(), 6u);
    EXPECT_TRUE(window.save(shotPath("battle_mid.png").c_str()));
    EXPECT_GT(distinctColours(window), 200u);
    EXPECT_EQ(18u, panel->getUnits(true).size() + panel->getUnits(false).size());

    // A left hero's third skill: the cut-in with the hero and the skill name.
    for (int frame = 0; frame < 46 * 240 && !results.cutIn; ++frame) run(kDt);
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
        panel->tip().onPushGrid(grid->getChildByName(("squares_right_" + std::to_string(entry.first) + "_ico").c_str()));
        break;
    }
    ASSERT_NE(nullptr, panel->tip().openTip());
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("battle_tip.png").c_str()));
    panel->tip().onReleaseGrid(nullptr);

    // A fifth-level skill: its skeleton buff effect over the units it hit.
    for (int frame = 0; frame < 46 * 240 && !results.spine; ++frame) run(kDt);
    EXPECT_TRUE(results.spine);
    run(0.4f);
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("battle_skill.png").c_str()));

    for (int frame = 0; frame < 46 * 240 && results.result.empty(); ++frame) run(kDt);
    EXPECT_EQ("result victory", results.result);
    run(0.5f);
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("battle_result.png").c_str()));
    size_t standing = 0;
    for (const auto& entry : panel->getUnits(false)) standing += !entry.second->GetIsDead();
    EXPECT_EQ(0u, standing);
}

TEST_F(BattleScreen, NamesStayInsideTheirPlatesAndTheButtonsOffTheField) {
    // Every unit stands on its square, its plate shown, before the first
    // unit moves.
    for (int frame = 0; frame < 46 * 20 && results.turns == 0; ++frame) run(kDt);
    ASSERT_GT(results.turns, 0);
    const std::vector<Plate> all = plates(panel);
    ASSERT_EQ(18u, all.size());
    std::set<std::string> names;
    for (const Plate& p : all) names.insert(p.name);
    for (const char* longest : {"Pike Deserter", "Raider Chief", "Stone Golem", "Marsh Archer"})
        EXPECT_EQ(1u, names.count(longest)) << longest;

    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name);
        EXPECT_TRUE(inside(all[i].text, all[i].plate, 2.f));
        // No plate covers part of another's name.
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(all[i].plate.intersectsRect(all[j].plate)) << all[j].name;
    }
    UIWidget* grid = panel->GetChilderByName("grid_pl");
    for (const char* button : {"play_btn", "display_btn", "jump_btn"}) {
        SCOPED_TRACE(button);
        UIWidget* widget = panel->GetChilderByName(button);
        ASSERT_NE(nullptr, widget);
        const CCRect r = screenRect(widget->getValidNode());
        for (const Plate& p : all) EXPECT_FALSE(r.intersectsRect(p.plate)) << p.name;
        for (const char* side : {"left", "right"})
            for (int slot = 0; slot < 9; ++slot) {
                const std::string name = std::string("squares_") + side + "_" + std::to_string(slot) + "_ico";
                EXPECT_FALSE(r.intersectsRect(screenRect(grid->getChildByName(name.c_str())->getValidNode()))) << name;
            }
    }

    // What the names themselves draw: the frame with them against the
    // frame without them. Every pixel they change lies in their plates.
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("battle_plates.png").c_str()));
    CCImage* with = window.frame();
    with->retain();
    for (const Plate& p : all) p.textWidget->setVisible(false);
    ASSERT_TRUE(window.draw(scene));
    for (const Plate& p : all) p.textWidget->setVisible(true);
    std::vector<int> inPlate(all.size(), 0);
    int outside = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 1136; ++x) {
            const unsigned char* a = with->getData() + ((size_t)(639 - y) * 1136 + x) * 4;
            const Rgb b = window.at(x, y);
            if (a[0] == b.r && a[1] == b.g && a[2] == b.b) continue;
            size_t owner = all.size();
            for (size_t i = 0; i < all.size() && owner == all.size(); ++i)
                if (all[i].plate.containsPoint(CCPoint(x + 0.5f, y + 0.5f))) owner = i;
            if (owner == all.size())
                ++outside;
            else
                ++inPlate[owner];
        }
    with->release();
    EXPECT_EQ(0, outside);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_GT(inPlate[i], 40) << all[i].name;   // each name shows
}

TEST_F(BattleScreen, ALatinNameStandsOneCharacterALineOnItsPlate) {
    for (int frame = 0; frame < 46 * 20 && results.turns == 0; ++frame) run(kDt);
    ASSERT_GT(results.turns, 0);
    const std::vector<Plate> all = plates(panel);
    ASSERT_EQ(18u, all.size());
    // The name as laid out: every character (a blank too) a line of its own.
    for (const Plate& p : all) {
        SCOPED_TRACE(p.name);
        ASSERT_FALSE(p.lines.empty());
        for (const std::string& line : p.lines) EXPECT_EQ(1, cc_utf8_strlen(line.c_str())) << line;
    }

    // As drawn: each letter's ink a band of rows of its own, one under the
    // other, the blank between two words a line without ink. Two letters
    // sharing a line ("Ro / wan") would draw fewer bands. Letters with a
    // descender may touch the letter below, so those names are left out.
    ASSERT_TRUE(window.draw(scene));
    CCImage* with = window.frame();
    with->retain();
    for (const Plate& p : all) p.textWidget->setVisible(false);
    ASSERT_TRUE(window.draw(scene));
    for (const Plate& p : all) p.textWidget->setVisible(true);
    size_t checked = 0;
    for (const Plate& p : all) {
        SCOPED_TRACE(p.name);
        if (p.name.find_first_of("gjpqy") != std::string::npos) continue;
        const size_t letters = p.name.size() - std::count(p.name.begin(), p.name.end(), ' ');
        const auto bands = inkBands(with, window, p.plate);
        EXPECT_EQ(letters, bands.size());
        ++checked;
    }
    with->release();
    // Short names at full size ("Rowan", "Oriel") and long ones drawn
    // smaller ("Raider Chief", "Pike Deserter").
    EXPECT_GE(checked, 12u);
}

TEST_F(BattleScreen, TheRightHeadFacesLeftAndItsInitialsReadForward) {
    // Past the panel's opening wipe.
    for (int frame = 0; frame < 46 * 20 && results.turns == 0; ++frame) run(kDt);
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save(shotPath("battle_heads.png").c_str()));
    UIWidget* head = panel->GetChilderByName("head_right_img");
    ASSERT_NE(nullptr, head);
    const CCRect r = screenRect(head->getValidNode());
    ASSERT_EQ(96.f, std::round(r.size.width));
    // The sample defender is monster 10001 ("Road Bandit"); its portrait
    // as drawn for the left side, read from the file.
    CCImage picture;
    ASSERT_TRUE(picture.initWithImageFile((kResources + "uires/ui_3rd/icon/monster1001_icon.png").c_str()));
    ASSERT_EQ(96, (int)picture.getWidth());
    const int left = (int)std::round(r.origin.x), top = (int)std::round(r.getMaxY()) - 1;
    // Pixel (u, v) of the picture (v downward) against the screen, straight
    // and mirrored, over the opaque pixels of a band of rows.
    auto distance = [&](int v0, int v1, bool mirrored) {
        long sum = 0;
        for (int v = v0; v < v1; ++v)
            for (int u = 6; u < 90; ++u) {
                const unsigned char* p = picture.getData() + ((size_t)v * 96 + (mirrored ? 95 - u : u)) * 4;
                if (p[3] != 255) continue;
                const Rgb s = window.at(left + u, top - v);
                sum += std::abs(s.r - p[0]) + std::abs(s.g - p[1]) + std::abs(s.b - p[2]);
            }
        return sum;
    };
    // The band with the initials reads as drawn; the face looks the other
    // way (toward the left head).
    EXPECT_LT(distance(72, 90, false) * 4, distance(72, 90, true));
    EXPECT_LT(distance(20, 50, true) * 4, distance(20, 50, false));
}
