// A unit's figures and plate: where the figures stand and in which order
// they draw, how they turn, the animation paths of their actions, the name
// plate and the touch rectangle.
#include <algorithm>

#include "battle/LegionNamePlate.h"
#include "battle_support.h"
#include "data/object/GKRoleCardObject.h"
#include "richtext/CCHTMLLabel.h"
#include "rich_text_lines.h"
#include "widgets/UIImageView.h"
#include "widgets/UITextArea.h"

using namespace battletest;
using namespace cocos2d::extension;
namespace stubs = testsupport::scriptstubs;

namespace {

using LegionDecorationTest = BattleTest;

TEST_F(LegionDecorationTest, FiguresStandInTwoRowsWithShadowsBelow) {
    const CCPoint home[5] = {{42, 55}, {47, 80}, {52, 105}, {92, 70}, {97, 95}};
    const CCPoint other[5] = {{92, 55}, {87, 80}, {82, 105}, {42, 70}, {37, 95}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(home[i], CLegion::CalcPos(0, 1, 1, i, false)) << i;
        EXPECT_EQ(other[i], CLegion::CalcPos(0, 1, 1, i, true)) << i;
    }
    CLegion* u = unit(false);
    ASSERT_EQ(5u, u->getSoldiers().size());
    for (int i = 0; i < 5; ++i) {
        CSoldier* s = u->getSoldiers()[i];
        EXPECT_EQ(other[i], s->getPosition());
        EXPECT_TRUE(s->isFlipX());
        ASSERT_NE(nullptr, s->getShadow());
        EXPECT_EQ(other[i] + CCPoint(-5, -15), s->getShadow()->getPosition());
        EXPECT_EQ(-10, s->getShadow()->getZOrder());
    }
}

TEST_F(LegionDecorationTest, AGodUnitStandsWhereTheScriptSays) {
    const struct {
        const char* answer;
        bool flipped;
        CCPoint expected;
    } cases[] = {{"'12|34'", false, {12, 34}}, {"''", false, {60, 100}}, {"''", true, {90, 100}},
                 {"'1|2|3'", true, {90, 100}}, {"'75'", false, {60, 100}}};
    for (const auto& c : cases) {
        stubs::setReturn("getGodOffset", c.answer);
        EXPECT_EQ(c.expected, CLegion::CalcPos(1, 10007, 1, 0, c.flipped)) << c.answer;
    }
    const auto calls = stubs::callsTo("getGodOffset");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ((std::vector<std::string>{"false", "10007"}), calls.front().args);
    stubs::setReturn("getGodOffset", "''");
    EXPECT_EQ(1u, unit(true, 1000, 1, 1, 10007)->getSoldiers().size());
}

TEST_F(LegionDecorationTest, LowerFiguresDrawOverHigherOnes) {
    CLegion* u = unit(true);
    // Greater y first: figures 2, 4, 1, 3, 0 get 10..14.
    const int order[5] = {14, 12, 10, 13, 11};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(order[i], u->getSoldiers()[i]->getZOrder()) << i;

    // Equal y: by x, ascending with the flag set, descending without.
    CSoldier* a = CSoldier::create();
    CSoldier* b = CSoldier::create();
    a->setPosition(CCPoint(30, 50));
    b->setPosition(CCPoint(10, 50));
    CLegion::sortSoldiersByWhy({a, b}, true);
    EXPECT_LT(b->getZOrder(), a->getZOrder());
    CLegion::sortSoldiersByWhy({a, b}, false);
    EXPECT_LT(a->getZOrder(), b->getZOrder());
}

TEST_F(LegionDecorationTest, TurningMirrorsWithoutMovingAndOnlyOnChange) {
    CLegion* u = unit(true);
    std::vector<int> zOrders;
    for (CSoldier* s : u->getSoldiers()) zOrders.push_back(s->getZOrder());
    // Already facing that way: nothing changes, not even the draw order.
    u->getSoldiers()[0]->setZOrder(99);
    u->flipSoldiers(false);
    EXPECT_EQ(99, u->getSoldiers()[0]->getZOrder());

    u->flipSoldiers(true);
    for (size_t i = 0; i < 5; ++i) {
        CSoldier* s = u->getSoldiers()[i];
        EXPECT_TRUE(s->isFlipX());
        EXPECT_EQ(CLegion::CalcPos(0, 10001, 1, (int)i, false), s->getPosition());
    }
    // Flipped draw order: among equal y the greater x goes first.
    EXPECT_NE(99, u->getSoldiers()[0]->getZOrder());
}

TEST_F(LegionDecorationTest, ActionPathsFollowTheUnitsIdentity) {
    const struct {
        int god, roleId, rank, type, code;
        const char* path;
    } cases[] = {
        {0, 10001, 1, 1, SoldierAction::Stand, "animation/fig1_1/stand"},
        {0, 10001, 1, 1, SoldierAction::Attack, "animation/fig1_1/attack"},
        {0, 10001, 1, 1, SoldierAction::Skill1, "animation/fig1_1/skill1"},
        {0, 10001, 1, 1, SoldierAction::Skill2, "animation/fig1_1/skill2"},
        {0, 10001, 1, 1, SoldierAction::Skill3, "animation/fig1_1/skill3"},
        {0, 100000, 1, 2, SoldierAction::Attack, "animation/fig2_1/attack"},
        {0, 100001, 3, 2, SoldierAction::Attack, "animation/ours/13/2/attack"},
        {1, 10007, 1, 1, SoldierAction::Stand, "animation/god_titan/stand"},
        {0, 10001, 9, 3, SoldierAction::Stand, "animation//stand"},  // no soldier model: an empty name
    };
    for (const auto& c : cases) EXPECT_STREQ(c.path, GetActFullName(c.god, c.roleId, c.rank, c.type, c.code));

    // A figure caps its rank at 15; the unit's own skill paths do not.
    CSoldier* s = CSoldier::createWithPos(CCPoint(), 10001, 1, 17, 0, false, nullptr);
    EXPECT_EQ(15, s->getRank());
    EXPECT_STREQ("animation/fig1_15/stand", s->GetAnimationKey(SoldierAction::Stand));
    EXPECT_EQ("animation/fig1_15/stand", s->getAnimationName());
}

TEST_F(LegionDecorationTest, AFigureHurtTwiceEndsSixtyPointsBack) {
    CLegion* u = unit(true);
    CSoldier* s = u->getSoldiers()[0];
    const CCPoint start = s->getPosition();
    s->DoAction(SoldierAction::Hurt);
    step(1.f);
    s->DoAction(SoldierAction::Hurt);
    step(1.f);
    EXPECT_EQ(start + CCPoint(-60, 0), s->getPosition());
    EXPECT_EQ(SoldierAction::Stand, s->getCurrentAction());
}

UITextArea* plateText(CLegion* u) {
    UIWidget* plate = u->GetLegionBG()->getChildByTag(kLegionNameTag);
    return plate ? dynamic_cast<UITextArea*>(plate->getChildByTag(kLegionNameTextTag)) : nullptr;
}

// The plate's name as drawn, its lines joined by "|"; "" when the unit has no
// plate.
std::string plateName(CLegion* u) {
    UITextArea* text = plateText(u);
    return text ? testsupport::richTextLinesJoined(text->getRichLabel()) : "";
}

TEST_F(LegionDecorationTest, NamePlatesComeFromMonstersAndHeroCards) {
    auto* card = static_cast<CGKRoleCardObject*>(
        CGKObjectManager::GetInst()->CreateGKObject(1, OBJECT_TYPE_ROLE_CARD));
    card->Initial(1, 1);
    const struct {
        int id;
        bool home;
        const char* drawn;
    } cases[] = {
        {10001, true, "B|a|n|d|i|t| |<|b|>|C|h|i|e|f|<|/|b|>"},  // shown as it stands, never as markup
        {10000, true, ""},                                       // no such monster
        {1, false, "R|o|w|a|n"},                                 // the player's hero card
        {9999, false, ""},                                       // no such card
    };
    for (const auto& c : cases) {
        CLegion* u = unit(c.home, 1000, 0, 1, c.id);
        decorateLegionWithName(u, c.home, c.id);
        EXPECT_EQ(c.drawn, plateName(u)) << c.id;
        UIWidget* plate = u->GetLegionBG()->getChildByTag(kLegionNameTag);
        if (!plate) continue;
        EXPECT_EQ(CCPoint(c.home ? -65.f : 65.f, 80.f), plate->getPosition());
        // A second decoration refreshes the same plate.
        decorateLegionWithName(u, c.home, c.id);
        EXPECT_EQ(plate, u->GetLegionBG()->getChildByTag(kLegionNameTag));
        EXPECT_EQ(c.drawn, plateName(u)) << c.id;
    }
}

// The name on its plate, in the plate's coordinates (both centred there).
CCSize nameOnPlate(UITextArea* text) {
    const CCSize size = text->getRichLabel()->getContentSize();
    return CCSize(size.width * text->getScale(), size.height * text->getScale());
}

TEST_F(LegionDecorationTest, OneCharacterALineAndALongNameShrinksBeforeThePlateGrows) {
    SmonsterCfg* monster = CGameDataMgr::GetInst()->GetMonsterData(10001);
    ASSERT_NE(nullptr, monster);
    const struct {
        const char* name;
        const char* drawn;
        bool shrinks;
        bool plateGrows;
    } cases[] = {
        {"Rowan", "R|o|w|a|n", false, false},
        {"Oriel", "O|r|i|e|l", false, false},
        {"Pike Deserter", "P|i|k|e| |D|e|s|e|r|t|e|r", true, false},
        {"Marshwarden of the Hollow Fen Road",
         "M|a|r|s|h|w|a|r|d|e|n| |o|f| |t|h|e| |H|o|l|l|o|w| |F|e|n| |R|o|a|d", true, true},
        // Four wide characters, and one beyond the basic plane (a pair of
        // UTF-16 units that stays on one line).
        {"\xE9\xAC\xBC\xE9\x9D\xA2\xE5\xB0\x86\xE5\x86\x9B", "\xE9\xAC\xBC|\xE9\x9D\xA2|\xE5\xB0\x86|\xE5\x86\x9B",
         false, false},
        {"A\xF0\xA0\x80\x80" "B", "A|\xF0\xA0\x80\x80|B", false, false},
        // Control characters draw nothing; a bad byte is one replacement.
        {"Ab\x01\tc\xFF", "A|b|c|\xEF\xBF\xBD", false, false},
        {"", "", false, false},
        {"Rowan", "R|o|w|a|n", false, false},  // a short name again: the plate is back to its picture
    };
    CLegion* u = unit(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        monster->name = c.name;
        decorateLegionWithName(u, false, 10001);
        auto* plate = dynamic_cast<UIImageView*>(u->GetLegionBG()->getChildByTag(kLegionNameTag));
        ASSERT_NE(nullptr, plate);
        EXPECT_EQ(c.drawn, plateName(u));
        UITextArea* text = plateText(u);
        const CCSize name = nameOnPlate(text);
        const CCSize room = plate->getContentSize();
        EXPECT_EQ(c.shrinks, text->getScale() < 1.f) << text->getScale();
        EXPECT_GE(text->getScale(), 0.4f - 1e-3f);
        EXPECT_EQ(c.plateGrows, plate->isScale9Enabled());
        EXPECT_EQ(34.f, room.width);
        EXPECT_EQ(c.plateGrows, room.height > 140.f) << room.height;
        // Inside the plate with its margins, centred on it.
        EXPECT_LE(name.width, room.width - 8.f) << name.width;
        EXPECT_LE(name.height, room.height - 12.f + 1e-3f) << name.height;
        EXPECT_EQ(CCPointZero, text->getPosition());
        EXPECT_EQ(*c.name != '\0', name.height > 0.f);
    }
}

TEST_F(LegionDecorationTest, ThePlateFadesAndTheTouchRectangleStaysPut) {
    CLegion* u = unit(true);
    setLegionNameVisibilityOff(u);  // no plate: nothing happens
    decorateLegionWithName(u, true, 10001);
    UIWidget* plate = u->GetLegionBG()->getChildByTag(kLegionNameTag);
    ASSERT_NE(nullptr, plate);
    setLegionNameVisibilityOff(u);
    step(0.7f);
    EXPECT_EQ(0, plate->getOpacity());
    setLegionNameVisibilityOn(u);
    step(0.7f);
    EXPECT_EQ(255, plate->getOpacity());
    EXPECT_EQ(CCRect(-60, 0, 120, 120), u->getBgRect());
}

}  // namespace
