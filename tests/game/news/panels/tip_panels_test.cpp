// The city's three tip panels, shown through the city manager's handles:
// player information (levels and experience, the highest level with full
// experience), the fight force rows of the line-up, and the resource tip's
// place and hide.
#include "city/MainSceneMgr.h"
#include "data/object/GKObjectManager.h"
#include "data/object/GKRoleObject.h"
#include "city/FightForce.h"
#include "city/PlayerTips.h"
#include "city/ResTipsPanel.h"
#include "news_panels_fixture.h"
#include "panels/CUIManager.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"

using namespace cocos2d;
using namespace cocos2d::extension;
namespace stubs = testsupport::scriptstubs;

namespace newstest {
namespace {

// The box's row of the widget tag (the layout's own widgets carry tag 0
// too, so rows are told by their name).
UIWidget* rowOf(UIWidget* box, int tag) {
    for (CCObject* o : box->getChildren()->items()) {
        auto* w = static_cast<UIWidget*>(o);
        if (std::string(w->getName()) == "zhan_tips_name_panel" && w->getWidgetTag() == tag) return w;
    }
    return nullptr;
}

std::string labelText(IBasePanel* panel, const char* name) {
    auto* label = dynamic_cast<UILabel*>(panel->GetChilderByName(name));
    return label ? label->getStringValue() : "(none)";
}

class TipPanelsTest : public NewsPanelsTest {
protected:
    void TearDown() override {
        CMainSceneMgr* city = CMainSceneMgr::GetInst();
        city->playerTipsObject()->HideUi(0, true);
        city->fightForceObject()->HideUi(0, true);
        city->resTipsObject()->HideUi(0, true);
        NewsPanelsTest::TearDown();
    }
};

// Levels and experience in the sample level table: level 5 spans 1600 to
// 2500, level 60 (the highest) 348100 to 360000.
TEST_F(TipPanelsTest, PlayerTipsShowLevelAndExperienceUpToTheHighestLevel) {
    const struct {
        int level, xp;
        const char* shownLevel;
        const char* exp;
        const char* toNext;
    } rows[] = {
        {5, 1700, "5Lv", "100/900", "800"},
        {60, 350000, "60Lv", "1900/11900", "10000"},
        {60, 359999, "60Lv", "11900/11900", "0"},   // full experience
        {61, 0, "60Lv", "11900/11900", "0"},        // beyond the table
    };
    SceneObject<CPlayerTips>* tips = CMainSceneMgr::GetInst()->playerTipsObject();
    for (const auto& row : rows) {
        player("{\"status\": {\"level\": " + std::to_string(row.level) + ", \"xp\": " + std::to_string(row.xp) +
               "}, \"info\": {\"un\": \"<i>Ann</i>\"}}");
        tips->ShowUi(0);
        CPlayerTips* panel = tips->getPanel();
        ASSERT_NE(nullptr, panel);
        EXPECT_EQ(row.shownLevel, labelText(panel, "lv_num_tx")) << row.level << " " << row.xp;
        EXPECT_EQ(row.exp, labelText(panel, "exp_num_tx")) << row.level << " " << row.xp;
        EXPECT_EQ(row.toNext, labelText(panel, "exp_num_1_tx")) << row.level << " " << row.xp;
        EXPECT_EQ("&lt;i&gt;Ann&lt;/i&gt;", labelText(panel, "player_name_tx"));
        EXPECT_EQ(CCPoint(150.f, 300.f), panel->GetRawPanel()->getPosition());
        tips->HideUi(0, true);
    }
}

TEST_F(TipPanelsTest, FightForceRowsStandBelowTheTotalForTheLineUpOnly) {
    player("{\"status\": {\"level\": 5}, \"role\": {\"1\": {\"id\": 1}, \"2\": {\"id\": 2}, \"3\": {\"id\": 3}},"
           " \"team\": {\"0\": 3, \"1\": 0, \"2\": 1}}");
    stubs::setReturn("getRoleFightForceById", "function(id) return id * 100 + 0.7 end");
    SceneObject<CFightForce>* handle = CMainSceneMgr::GetInst()->fightForceObject();
    handle->ShowUi(0);
    CFightForce* panel = handle->getPanel();
    ASSERT_NE(nullptr, panel);
    UIImageView* box = panel->box();
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(box->isScale9Enabled());
    EXPECT_EQ(CCPoint(150.f, 640.f * 7 / 8), box->getPosition());
    EXPECT_FLOAT_EQ(120.f + 2 * 40.f, box->getContentSize().height);
    EXPECT_EQ("400", labelText(panel, "player_num_tx"));

    const std::vector<CGKRoleObject*>& heroes = *CGKObjectManager::GetInst()->GetNewRoleObjectMapwithSort();
    ASSERT_EQ(3u, heroes.size());
    const float totalY = panel->totalLabel()->getPosition().y;
    int rows = 0;
    for (size_t i = 0; i < heroes.size(); ++i) {
        UIWidget* row = rowOf(box, static_cast<int>(i));
        if (!heroes[i]->IsAssigned()) {
            EXPECT_EQ(nullptr, row) << i;
            continue;
        }
        ++rows;
        ASSERT_NE(nullptr, row) << i;
        EXPECT_EQ(CCPoint(0.f, totalY - 80.f - 40.f * i), row->getPosition()) << i;
        EXPECT_FALSE(row->isCascadeColorEnabled());
        auto* name = static_cast<UILabel*>(row->getChildByName("role_name_tx"));
        auto* force = static_cast<UILabel*>(row->getChildByName("role_num_tx"));
        EXPECT_EQ(heroes[i]->GetRoleName(), name->getStringValue());
        EXPECT_EQ(std::to_string(heroes[i]->GetID() * 100), force->getStringValue());
        const ccColor3B colour = heroes[i]->GetRoleNameColor();
        EXPECT_EQ(uiColorImage(colour), name->getTextColor());
        EXPECT_EQ(uiColorImage(colour), force->getTextColor());
    }
    EXPECT_EQ(2, rows);
    // The line-up comes first in the list: its rows are the top two.
    EXPECT_TRUE(heroes[0]->IsAssigned() && heroes[1]->IsAssigned());
}

TEST_F(TipPanelsTest, ResourceTipsCentreOnTheWindowAndTheCityHidesThem) {
    CMainSceneMgr* city = CMainSceneMgr::GetInst();
    city->HideResTipsPanel();   // not shown: nothing
    city->resTipsObject()->ShowUi(0);
    CResTipsPanel* panel = city->resTipsObject()->getPanel();
    ASSERT_NE(nullptr, panel);
    ASSERT_NE(nullptr, panel->infoLabel());
    UIWidget* root = panel->GetRawPanel();
    const CCSize size = root->getContentSize();
    EXPECT_EQ(CCPoint(1136.f / 2 - size.width / 2, 640.f / 2 + size.height / 2), root->getPosition());
    city->HideResTipsPanel();
    EXPECT_EQ(nullptr, city->resTipsObject()->getPanel());
    EXPECT_EQ(nullptr, CUIManager::GetInstance()->shownWidget(CResTipsPanel::kPanelName));
}

// The player tip, then the fight force tip: the rows inside the grown box,
// below the total.
TEST_F(TipPanelsTest, TipPanelsScreenshot) {
    player("{\"status\": {\"level\": 60, \"xp\": 359999}, \"info\": {\"un\": \"Ann\"},"
           " \"role\": {\"1\": {\"id\": 1}, \"2\": {\"id\": 2}, \"4\": {\"id\": 4}},"
           " \"team\": {\"0\": 4, \"1\": 1, \"2\": 2}}");
    stubs::setReturn("getRoleFightForceById", "function(id) return id * 1000 + 234 end");
    CMainSceneMgr::GetInst()->playerTipsObject()->ShowUi(0);
    step(0.2f);
    ASSERT_TRUE(shoot("player_tips.png"));
    CMainSceneMgr::GetInst()->playerTipsObject()->HideUi(0, true);
    CMainSceneMgr::GetInst()->fightForceObject()->ShowUi(0);
    step(0.2f);
    ASSERT_TRUE(shoot("fight_force.png"));
    // The box hangs from its top: its lower edge is below the last row.
    CFightForce* force = CMainSceneMgr::GetInst()->fightForceObject()->getPanel();
    const CCPoint last = rowOf(force->box(), 2)->getContainerNode()->convertToWorldSpace(CCPointZero);
    const float bottom = force->box()->getPosition().y - force->box()->getContentSize().height;
    EXPECT_GT(last.y, bottom);
    EXPECT_FLOAT_EQ(560.f, force->box()->getPosition().y);
}

}  // namespace
}  // namespace newstest
