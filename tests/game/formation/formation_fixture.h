// Shared by the formation tests: the battle fixture with the panel manager
// (playback_support.h), a canned game server for the formation save, a
// recording message box, fingers on the director's touch dispatcher, a
// level table of their own (3 seats up to level 19, 4 from level 20, 7 at
// level 30) and sample heroes (ids 1-10 of the sample role table: Rowan,
// Tamsin, Corvin, Elda, Bram, Isolde, Fenn, Wren, Oriel, Sable) whose fight
// forces the test chooses.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "playback_support.h"
#include "CCTouchDispatcher.h"
#include "NetworkDetector.h"
#include "canned_game_server.h"
#include "core/services/MessageBox.h"
#include "data/GKTools.h"
#include "data/object/GKRoleObject.h"
#include "data/global/GlobalData.h"
#include "data/user/Userdata.h"
#include "formation/ChooseRolePanel.h"
#include "formation/EmbattleMgr.h"
#include "formation/EmbattlePanel.h"
#include "formation/LegionGeometry.h"
#include "formation/LegionLayer.h"
#include "net/MessageMgr.h"
#include "touch_fingers.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILabelAtlas.h"
#include "widgets/UIScrollView.h"

namespace formationtest {

using namespace battletest;
using namespace cocos2d::extension;
namespace stubs = testsupport::scriptstubs;

class RecordingBox : public MessageBox {
public:
    void open(int mode, const char* text, cocos2d::CCObject*, SEL_MessageBoxOk, void*) override {
        log.push_back(std::to_string(mode) + " " + (text ? text : ""));
    }
    Log log;
};

class FormationTest : public PlaybackTest {
protected:
    void SetUp() override {
        PlaybackTest::SetUp();
        std::string levels = "level\texp\tmax_fighters\tfood_cap\tfood_per_hour\tc5\tc6\tgold_factor\trole_seats\n"
                             "-\t-\t-\t-\t-\t-\t-\t-\t-\n";
        for (int level = 1; level <= 30; ++level) {
            const int seats = level >= 30 ? 7 : level >= 20 ? 4 : 3;
            levels += std::to_string(level) + "\t100\t" + std::to_string(seats) + "\t500\t50\t0\t0\t1\t" +
                      std::to_string(seats) + "\n";
        }
        dir.write("data/level.dat", levels);
        SetMessageBox(&box);
        NetworkDetector::forceType(NetworkDetector::kWifi);
        CGlobalData::GetInst()->m_strGameServer = server.url();
        playerLevel(5);
    }
    void TearDown() override {
        fingers.releaseFingers();
        PlaybackTest::TearDown();
    }
    // Heroes of the sample table with their fight forces; team lists the
    // hero id of each stored slot.
    void heroes(const std::map<int, int>& forces, const std::vector<unsigned int>& team = {}) {
        std::string table = "({";
        for (const auto& entry : forces) {
            GK_TOOLS::createRoleByJson("{\"id\": " + std::to_string(entry.first) + ", \"level\": 5, \"soldier_level\": 1}");
            table += "[" + std::to_string(entry.first) + "] = " + std::to_string(entry.second) + ", ";
        }
        stubs::setReturn("getRoleFightForceById", "function(id) return " + table + "})[id] or 0 end");
        CUserdata::GetInst()->GetTeamList() = team;
    }
    CEmbattlePanelBG* open() {
        CEmbattleMgr::GetInst()->ShowPanel();
        CEmbattlePanelBG* panel = CEmbattleMgr::GetInst()->getPanel();
        EXPECT_NE(nullptr, panel);
        step(0.25f);
        return panel;
    }
    LegionLayer* grid() { return CEmbattleMgr::GetInst()->getPanel()->getLegionLayer(); }
    CChooseRolePanel* card(int heroId) {
        for (CChooseRolePanel* c : CEmbattleMgr::GetInst()->getPanel()->getCards())
            if (c->getHero() && c->getHero()->GetID() == heroId) return c;
        return nullptr;
    }
    CLegion* unitOf(int heroId) { return card(heroId) ? card(heroId)->getLegion() : nullptr; }
    // The hero id on each slot.
    std::vector<int> slots() {
        int ids[9] = {};
        CEmbattleMgr::GetInst()->getPanel()->getRoleMap(ids);
        return std::vector<int>(ids, ids + 9);
    }
    // A point on the unit's body (its touch rectangle, above its feet).
    static CCPoint bodyOf(CLegion* unit) { return unit->getPosition() + CCPoint(0, 60); }
    // Drags a placed unit by its body to a point and lets go; then the
    // moves and a leave movement run out.
    void dragUnit(CLegion* unit, const CCPoint& to) {
        const CCPoint from = bodyOf(unit);
        fingers.down({{0, from.x, from.y}});
        fingers.moveTo({{0, to.x, to.y + 60}});
        fingers.up({{0, to.x, to.y + 60}});
        step(0.5f);
    }
    // Drags a card out of the list onto a point of the field and lets go.
    void dragCard(CChooseRolePanel* c, const CCPoint& to) {
        UIWidget* image = c->getTouchImage();
        const CCPoint p = image->getContainerNode()->convertToWorldSpace(CCPoint(0, 0));
        const CCPoint start = p + CCPoint(30, 20);
        const float half = unitHalf(c);
        fingers.down({{0, start.x, start.y}});
        fingers.moveTo({{0, start.x + 300, start.y}});
        fingers.moveTo({{0, to.x, to.y + half}});
        fingers.up({{0, to.x, to.y + half}});
        step(0.5f);
    }
    static float unitHalf(CChooseRolePanel* c) { return c->getLegion()->getBgRect().size.height * 0.5f; }
    bool touchesOn() { return CCDirector::sharedDirector()->getTouchDispatcher()->isDispatchEvents(); }
    std::string text(int keyLine) {
        UILabel* l = CEmbattleMgr::GetInst()->getPanel()->getLineName(keyLine);
        return l ? l->getStringValue() : "?";
    }
    std::string force(int line) {
        UILabel* l = CEmbattleMgr::GetInst()->getPanel()->getLineForce(line);
        return l ? l->getStringValue() : "?";
    }
    std::string atlas(const char* name) {
        auto* w = dynamic_cast<UILabelAtlas*>(CEmbattleMgr::GetInst()->getPanel()->GetChilderByName(name));
        return w ? w->getStringValue() : "?";
    }

    testsupport::CannedGameServer server;
    testsupport::Fingers fingers;
    RecordingBox box;
};

}  // namespace formationtest
