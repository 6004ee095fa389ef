// Material, gem and hero-card stacks: count transitions and the exact bag
// calls they make, row getters, and the gem level cap by server age.
#include <algorithm>

#include "data/GKTools.h"
#include "data/object/GKGemObject.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKRoleCardObject.h"
#include "object_fixture.h"

namespace objtest {
namespace {

using Calls = std::vector<std::string>;

// Compares the three channels one by one, for checking name colours.
bool sameColour(const cocos2d::ccColor3B& a, const cocos2d::ccColor3B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Reuses the base fixture unchanged; it supplies the object manager and the script-call log these
// tests read.
class StackTest : public ObjectTest {};

// One stack kind driven through create, update, delete and the quiet
// transitions; the calls are the bag's exact ones.
TEST_F(StackTest, CountTransitionsTellTheBagExactly) {
    auto* gem = static_cast<CGKGemObject*>(mgr()->CreateGKObject(101, OBJECT_TYPE_GEM));
    auto* card = static_cast<CGKRoleCardObject*>(mgr()->CreateGKObject(102, OBJECT_TYPE_ROLE_CARD));
    auto* mat = static_cast<CGKMaterialObject*>(mgr()->CreateGKObject(501, OBJECT_TYPE_MATERIAL));
    ASSERT_TRUE(gem && card && mat);
    gem->InitWithIdCount(101, 0);
    card->Initial(102, 0);
    mat->InitWithIdCount(501, 0);
    EXPECT_TRUE(callLog().empty()) << "count 0 at binding tells nothing";

    // Each step applies Add, Dec or SetCount to the gem, then gives the count and the single bag
    // call expected afterwards.
    struct Step {
        const char* op;
        int n;
        int count;
        const char* call;  // the gem's call, "" for none
    } steps[] = {
        {"add", 3, 3, "createGemItemAPI(101)"},
        {"add", 2, 5, "updateGemItemAPI(count,101)"},
        {"dec", 1, 4, "updateGemItemAPI(count,101)"},
        {"add", -5, 0, "deleteGemItemAPI(101)"},
        {"add", -5, 0, ""},
        {"set", -2, 0, ""},
        {"set", 7, 7, "createGemItemAPI(101)"},
        {"set", 0, 0, "deleteGemItemAPI(101)"},
    };
    // The calls follow the count's move: 0 to above 0 creates, above 0 to above 0 updates, above 0
    // to 0 deletes, and 0 to 0 makes no call. A drop below 0, as with adding -5 to 4 or setting
    // -2, stops at 0.
    for (const Step& s : steps) {
        // Clearing the stubs on each step leaves only that step's calls in the log.
        stubs::clear();
        std::string op = s.op;
        // Add and Dec return true here even when the amount is negative or the count is clamped.
        if (op == "add") EXPECT_TRUE(gem->Add(s.n));
        else if (op == "dec") EXPECT_TRUE(gem->Dec(s.n));
        else gem->SetCount(s.n);
        EXPECT_EQ(gem->GetCount(), s.count) << op << " " << s.n;
        Calls want;
        if (*s.call) want.push_back(s.call);
        EXPECT_EQ(callLog(), want) << op << " " << s.n;
    }

    stubs::clear();
    // The card and the material follow the same rule under their own API names. For the card, 0 to
    // 2 creates, 2 to 1 updates, and Dec(4) from 1 stops at 0 and deletes. For the material, Add
    // with no amount adds 1, taking 1 to 2.
    card->Add(2);
    card->Dec(1);
    card->Dec(4);
    mat->Add(1);
    mat->Add();
    mat->Dec(9);
    EXPECT_EQ(callLog(), (Calls{"createCardItemAPI(102)", "updateCardItemAPI(count,102)", "deleteCardItemAPI(102)",
                                "createMaterialItemAPI(501)", "updateMaterialItemAPI(count,501)",
                                "deleteMaterialItemAPI(501)"}));
    // The bag calls come from a script module that the run has loaded under this name.
    const std::vector<std::string> modules = stubs::loadedModules();
    EXPECT_NE(std::find(modules.begin(), modules.end(), "ceremony/panel/bag/bag_item_pool"), modules.end());
}

// Binding with a count above 0 counts as the move up from 0, so one create call is made per stack;
// material 502 makes none.
TEST_F(StackTest, BindingWithACountAnnouncesTheStackOnce) {
    auto* gem = static_cast<CGKGemObject*>(mgr()->CreateGKObject(102, OBJECT_TYPE_GEM));
    auto* card = static_cast<CGKRoleCardObject*>(mgr()->CreateGKObject(101, OBJECT_TYPE_ROLE_CARD));
    auto* shown = static_cast<CGKMaterialObject*>(mgr()->CreateGKObject(501, OBJECT_TYPE_MATERIAL));
    auto* hidden = static_cast<CGKMaterialObject*>(mgr()->CreateGKObject(502, OBJECT_TYPE_MATERIAL));
    gem->InitWithIdCount(102, 4);
    card->Initial(101, 1);
    shown->InitWithIdCount(501, 2);
    hidden->InitWithIdCount(502, 2);
    EXPECT_EQ(callLog(), (Calls{"createGemItemAPI(102)", "createCardItemAPI(101)", "createMaterialItemAPI(501)"}));
}

TEST_F(StackTest, MaterialsHiddenFromTheBagOrWithoutARowCountSilently) {
    // Material 502 is not shown in the bag and material 999 has no row. For both, the count
    // changes but no bag call is made.
    auto* hidden = static_cast<CGKMaterialObject*>(mgr()->CreateGKObject(502, OBJECT_TYPE_MATERIAL));
    hidden->InitWithIdCount(502, 0);
    auto* rowless = static_cast<CGKMaterialObject*>(mgr()->CreateGKObject(999, OBJECT_TYPE_MATERIAL));
    rowless->InitWithIdCount(999, 0);
    hidden->Add(3);
    hidden->Dec(3);
    rowless->Add(4);
    EXPECT_EQ(hidden->GetCount(), 0);
    EXPECT_EQ(rowless->GetCount(), 4);
    EXPECT_TRUE(callLog().empty());

    // Gems and cards without a row still tell the bag, under their id.
    auto* gem = static_cast<CGKGemObject*>(mgr()->CreateGKObject(999, OBJECT_TYPE_GEM));
    // Unlike a material, a gem with no row still tells the bag when its count leaves 0.
    gem->InitWithIdCount(999, 0);
    gem->Add();
    EXPECT_EQ(callLog(), (Calls{"createGemItemAPI(999)"}));
    EXPECT_EQ(gem->GetCount(), 1);
}

// Checks that counts clamp at the int limits.
TEST_F(StackTest, CountsSaturateInsteadOfWrapping) {
    auto* gem = static_cast<CGKGemObject*>(mgr()->CreateGKObject(101, OBJECT_TYPE_GEM));
    gem->InitWithIdCount(101, 2147483600);
    // 2147483600 plus 1000 passes INT_MAX and stops there.
    gem->Add(1000);
    EXPECT_EQ(gem->GetCount(), 2147483647);
    // Subtracting INT_MIN would add 2^31, so the count stays at INT_MAX. Taking INT_MAX away then
    // gives exactly 0.
    gem->Dec(-2147483647 - 1);
    EXPECT_EQ(gem->GetCount(), 2147483647);
    gem->Dec(2147483647);
    EXPECT_EQ(gem->GetCount(), 0);
}

// Checks row fields read through a bound material, and the defaults for an unbound one.
TEST_F(StackTest, MaterialGetters) {
    auto* m = static_cast<CGKMaterialObject*>(mgr()->CreateGKObject(501, OBJECT_TYPE_MATERIAL));
    m->InitWithIdCount(501, 0);
    EXPECT_EQ(m->GetID(), 501);
    EXPECT_EQ(m->GetType(), OBJECT_TYPE_MATERIAL);
    EXPECT_EQ(m->GetMaterialName(), "Mat501");
    EXPECT_EQ(m->GetResource(), "uires/ui_3rd/icon/mat501.png");
    EXPECT_EQ(m->GetDesc(), "about");
    EXPECT_EQ(m->GetCategory(), "category501");
    EXPECT_EQ(m->GetSellPrice(), 12);
    EXPECT_TRUE(m->showInBag());
    EXPECT_TRUE(m->showUse());
    EXPECT_FALSE(m->showSell());
    EXPECT_TRUE(m->IsCombine());
    EXPECT_EQ(m->GetUseEffect(), 2);
    EXPECT_EQ(m->GetMergeNum(), 5);
    EXPECT_TRUE(sameColour(m->GetMaterialNameColor(), GK_BLUE));

    auto* pill = static_cast<CGKMaterialObject*>(mgr()->CreateGKObject(503, OBJECT_TYPE_MATERIAL));
    pill->InitWithIdCount(503, 0);
    EXPECT_TRUE(pill->IsCombine()) << "the kind cell is cut at its carriage return";
    EXPECT_TRUE(sameColour(pill->GetMaterialNameColor(), cocos2d::ccc3(0, 0, 0))) << "unknown word: black";

    auto* none = static_cast<CGKMaterialObject*>(mgr()->CreateGKObject(7, OBJECT_TYPE_MATERIAL));
    none->InitWithIdCount(0, 5);  // ids below 1 are ignored
    EXPECT_EQ(none->GetCount(), 0);
    // With the id ignored, the object stays unbound: its ID is -1, its row getters return empty or
    // zero, and its name colour is white.
    EXPECT_EQ(none->GetID(), -1);
    EXPECT_EQ(none->GetMaterialName(), "");
    EXPECT_EQ(none->GetCategory(), "");
    EXPECT_EQ(none->GetSellPrice(), 0);
    EXPECT_FALSE(none->showInBag());
    EXPECT_FALSE(none->IsCombine());
    EXPECT_TRUE(sameColour(none->GetMaterialNameColor(), GK_WHITE));
}

// Checks the name colour and attribute-name key of each gem row, then the remaining row getters.
TEST_F(StackTest, GemGettersAndColours) {
    struct Case {
        int id;
        cocos2d::ccColor3B colour;
        const char* attrName;
    } cases[] = {
        {101, GK_GREEN, "E_STR_ATTR_ATTACK_NAME"},
        {102, GK_BLUE, "E_STR_ATTR_MAGIC_DEFENSE_NAME"},
        {103, GK_WHITE, "E_STR_ATTR_SOLDIER_NAME"},  // "red" is white for gems
        {104, GK_PURPLE, "E_STR_ATTR_MAGIC_NAME"},
        {105, GK_ORANGE, ""},
    };
    // Each gem is created and bound before reading, since an unbound gem has no row to read.
    for (const Case& c : cases) {
        auto* g = static_cast<CGKGemObject*>(mgr()->CreateGKObject(c.id, OBJECT_TYPE_GEM));
        g->InitWithIdCount(c.id, 0);
        EXPECT_TRUE(sameColour(g->GetNameColor(), c.colour)) << c.id;
        EXPECT_EQ(g->GetAttrName(), c.attrName) << c.id;  // missing texts answer their key
    }
    auto* g = static_cast<CGKGemObject*>(mgr()->GetGKObject(102, OBJECT_TYPE_GEM));
    EXPECT_EQ(g->GetGemName(), "Gem102");
    EXPECT_EQ(g->GetResource(), "uires/ui_3rd/icon/gem102.png");
    // The attribute value comes both as text with a plus sign and as an int.
    EXPECT_EQ(g->GetAttrValue(), "+25");
    EXPECT_EQ(g->GetAttrValueInt(), 25);
    EXPECT_EQ(g->GetQualityLevel(), 3);
    EXPECT_EQ(g->GetSellPrice(), 40);
    EXPECT_EQ(g->GetGemType(), 0);
    EXPECT_EQ(g->GetGemLevel(), 2);

    // This gem is created but never bound, so it has no ID and its getters fall back to -1, "" or
    // false.
    auto* rowless = static_cast<CGKGemObject*>(mgr()->CreateGKObject(150, OBJECT_TYPE_GEM));
    EXPECT_EQ(rowless->GetID(), -1);
    EXPECT_EQ(rowless->GetGemName(), "");
    EXPECT_EQ(rowless->GetAttrValue(), "");
    EXPECT_FALSE(rowless->IsMax());
}

// Checks the card's names, images and frame after binding, and what an invalid id does.
TEST_F(StackTest, CardImagesNamesAndFrames) {
    auto* c = static_cast<CGKRoleCardObject*>(mgr()->CreateGKObject(101, OBJECT_TYPE_ROLE_CARD));
    EXPECT_EQ(c->GetID(), -1) << "unbound";
    c->Initial(101, 0);
    EXPECT_EQ(c->GetID(), 101);
    EXPECT_EQ(c->GetRoleName(), "Hero101");
    EXPECT_EQ(c->GetRoleQuality(), 2);
    EXPECT_TRUE(sameColour(c->GetRoleNameColor(), GK_PURPLE));
    // BIG and NORMAL give the same big image and ICON gives the small one. The COUNT value, which
    // names no image kind, gives "".
    EXPECT_EQ(c->GetRoleIcon(E_RESOURCE_TYPE_BIG), "uires/ui_3rd/icon/hero101_big.png");
    EXPECT_EQ(c->GetRoleIcon(E_RESOURCE_TYPE_NORMAL), "uires/ui_3rd/icon/hero101_big.png");
    EXPECT_EQ(c->GetRoleIcon(E_RESOURCE_TYPE_ICON), "uires/ui_3rd/icon/hero101_icon.png");
    EXPECT_EQ(c->GetRoleIcon(E_RESOURCE_TYPE_COUNT), "");
    // The card's frame table differs from the hero's: purple quality is the blue frame.
    EXPECT_EQ(c->GetIconFrame(), "uires/ui_3rd/common/bg/frame_blue.png");
    EXPECT_EQ(c->GetRoleIcoBgImg(), c->GetIconFrame());

    auto* red = static_cast<CGKRoleCardObject*>(mgr()->CreateGKObject(102, OBJECT_TYPE_ROLE_CARD));
    red->Initial(102, 0);
    EXPECT_EQ(red->GetIconFrame(), "uires/ui_3rd/common/bg/frame_red.png");
    EXPECT_TRUE(sameColour(red->GetRoleNameColor(), GK_RED));
    // Rebinding with -1 is ignored, so the count of 9 is never taken.
    red->Initial(-1, 9);
    EXPECT_EQ(red->GetCount(), 0) << "negative ids are ignored";
}

// Open days count calendar days, so the turn of a month is one day: a cap
// of day 3 is reached on 2 February for a server opened on 31 January.
TEST_F(StackTest, GemCapCountsCalendarDaysAcrossAMonthBoundary) {
    CUserdata* user = CUserdata::GetInst();
    // Both the opening time and each server time are set at local noon, well inside their calendar
    // day.
    user->setServerOpenTime(localNoon(2026, 1, 31));
    auto* g2 = static_cast<CGKGemObject*>(mgr()->CreateGKObject(102, OBJECT_TYPE_GEM));
    auto* g3 = static_cast<CGKGemObject*>(mgr()->CreateGKObject(103, OBJECT_TYPE_GEM));
    g2->InitWithIdCount(102, 0);
    g3->InitWithIdCount(103, 0);

    // The cap rises with the open day, counted from the server's opening: 2 on days 1 and 2, 4
    // from day 3, and 6 by day 30. Both gems count as at their cap only while the cap is 2.
    struct Case {
        int y, m, d;
        bool level2Max, level3Max;
    } cases[] = {
        {2026, 1, 31, true, true},    // day 1: cap 2
        {2026, 2, 1, true, true},     // day 2: cap 2
        {2026, 2, 2, false, false},   // day 3: cap 4
        {2026, 3, 1, false, false},   // day 30: cap 6
    };
    for (const Case& c : cases) {
        user->setServerTime(localNoon(c.y, c.m, c.d));
        EXPECT_EQ(g2->IsMax(), c.level2Max) << c.m << "/" << c.d;
        EXPECT_EQ(g3->IsMax(), c.level3Max) << c.m << "/" << c.d;
    }
    // Both end days count, so consecutive days give 2, across a month end and across a year end
    // alike. A leap February adds its 29th day, giving 3.
    EXPECT_EQ(OpenDaysBetween(20260131, 20260201), 2);
    EXPECT_EQ(OpenDaysBetween(20251231, 20260101), 2);
    EXPECT_EQ(OpenDaysBetween(20240228, 20240301), 3);  // leap year
    EXPECT_EQ(GemLevelCapForOpenDays(0), 0) << "before any cap row every gem is at its cap";
}

}  // namespace
}  // namespace objtest
