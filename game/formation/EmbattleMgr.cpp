/*
 * Shows the formation panel with a back handler that saves first, posts a formation only when it
 * differs from the stored team, and applies the reply. m_lineUp carries the line-up from
 * DoRequestSave to OnSaveRespone, so a second save before the reply overwrites it. The panel is
 * hidden after the reply whatever its result, and the city is then told to refresh its fight
 * force.
 */
#include "formation/EmbattleMgr.h"

#include "city/MainSceneMgr.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/Toast.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/player/PlayerData.h"
#include "data/user/Userdata.h"
#include "formation/EmbattlePanel.h"
#include "net/MessageMgr.h"
#include "net/Reply.h"
#include "panels/CUIManager.h"
#include "widgets/UIButton.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// {"team": {"0": id, ..., "8": id}}
std::string teamArgs(const int* ids) {
    // With ids {7, 0, 0, 0, 0, 0, 0, 0, 3} the text is {"team": {"0": 7, "1": 0, ..., "8": 3}}.
    std::string text = "{\"team\": {";
    for (int slot = 0; slot < 9; ++slot) {
        // 32 bytes hold ", ", the quoted one-digit slot, ": " and any int.
        char member[32];
        snprintf(member, sizeof member, "%s\"%d\": %d", slot ? ", " : "", slot, ids[slot]);
        text += member;
    }
    return text + "}}";
}

}  // namespace

CEmbattleMgr* CEmbattleMgr::GetInst() {
    static CEmbattleMgr* instance = new CEmbattleMgr();
    return instance;
}

CEmbattleMgr::~CEmbattleMgr() = default;

void CEmbattleMgr::ShowPanel() {
    // The way back saves first; a formation without a hero stays open.
    m_scene.GetOrCreatePanel()->setBackHandler([this] {
        // Returning false keeps the panel open while the grid holds no hero.
        if (!DoRequestSave()) return false;
        HidePanel();
        return true;
    });
    ShowUiObject(&m_scene, kPanelAnimAuto);
}

void CEmbattleMgr::HidePanel() { HideUiObject(&m_scene, kPanelAnimStackWipe); }

bool CEmbattleMgr::IsUiInAction() {
    CEmbattlePanelBG* panel = m_scene.getPanel();
    return panel && panel->isInAction();
}

bool CEmbattleMgr::DoRequestSave() {
    int ids[9] = {};
    CEmbattlePanelBG* panel = m_scene.getPanel();
    // A panel returning 0 from getRoleMap sends nothing and leaves m_lineUp unchanged.
    if (!panel || panel->getRoleMap(ids) == 0) return false;
    for (int slot = 0; slot < 9; ++slot) m_lineUp[slot] = ids[slot];
    const std::vector<unsigned int>& team = CUserdata::GetInst()->GetTeamList();
    // With no stored team the line-up is noted and true is returned without any request, so the
    // panel closes unsaved.
    if (team.empty()) return true;
    // A stored team shorter than the grid reads 0 for the slots it lacks, so
    // a hero moved onto one of them is still saved.
    int changed = 0;
    for (int slot = 0; slot < 9; ++slot) {
        // A stored team {4, 9} against a line-up {4, 0, 6, 0...} counts slots 1 and 2, giving
        // changed = 2.
        const long long stored = slot < (int)team.size() ? (long long)team[slot] : 0;
        changed += stored != m_lineUp[slot];
    }
    if (changed > 0)
        CMessageMgr::GetInst()->RequestPost(CGlobalData::GetInst()->getGameServerUrl().c_str(), "save_team", "battle",
                                            teamArgs(m_lineUp), this, msgcallback_selector(CEmbattleMgr::OnSaveRespone));
    return true;
}

void CEmbattleMgr::OnSaveRespone(cs::CSJsonDictionary* reply) {
    std::vector<unsigned int>& team = CUserdata::GetInst()->GetTeamList();
    if (replyOk(reply) && !team.empty()) {
        // Padding with 0 lets all nine slots be written.
        if (team.size() < 9) team.resize(9, 0);
        int changed = 0;
        for (int slot = 0; slot < 9; ++slot) {
            // Ids at or below 0 are stored as 0, the empty slot.
            const unsigned int id = m_lineUp[slot] > 0 ? (unsigned int)m_lineUp[slot] : 0;
            if (team[slot] == id) continue;
            team[slot] = id;
            ++changed;
        }
        if (changed > 0) {
            // The success toast and city refresh follow only an actual change to the stored team.
            GetToast()->show(getLocalStringValue("E_STR_EMBATTLE_SUCCESS"), GK_GREEN);
            UpdateMainCityPlayerInfo();
        }
    }
    // The panel is hidden even after a failed reply.
    HideUiObject(&m_scene, kPanelAnimStackWipe);
    CMainSceneMgr::GetInst()->ShowFightForceChanged();
}

int CEmbattleMgr::getActiveCount() {
    CEmbattlePanelBG* panel = m_scene.getPanel();
    return panel ? panel->getActiveCount() : 0;
}

UIWidget* CEmbattleMgr::GetWidget(std::string name) {
    CEmbattlePanelBG* panel = m_scene.getPanel();
    if (!panel) return nullptr;
    if (name == "teamseting_btn") return panel->GetTeamSettingBtn();
    if (name == "close_btn") return panel->GetCloseBtn();
    return nullptr;
}

void CEmbattleMgr::ClickQuickEmbattle() {
    if (CEmbattlePanelBG* panel = m_scene.getPanel()) panel->OnClickQuickEmbattle(nullptr);
}

void CEmbattleMgr::ClickClose() {
    if (CEmbattlePanelBG* panel = m_scene.getPanel()) panel->OnClickBack(nullptr);
}

void CEmbattleMgr::resetForTests() {
    // Kind 0 hides without animation so tests start from no panel.
    if (m_scene.getPanel()) m_scene.HideUi(kPanelAnimNone, false);
    for (int& id : m_lineUp) id = 0;
}

bool IsEmbattleUiInAction() { return CEmbattleMgr::GetInst()->IsUiInAction(); }

void OpenEmbattleUi() { CEmbattleMgr::GetInst()->ShowPanel(); }
