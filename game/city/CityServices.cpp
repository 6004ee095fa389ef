/*
 * Adapts the city manager to two seams: one static object opens the main city scene, and another
 * forwards badge and refresh calls to the CMainSceneMgr singleton. Both objects live at file
 * scope, so the pointers installed stay valid for the process. Uninstalling passes null to both
 * setters.
 */
#include "city/CityServices.h"

#include "city/MainSceneMgr.h"
#include "core/services/CityBadges.h"
#include "core/services/MainCityScene.h"

namespace {

class CityOpener : public MainCityScene {
public:
    void loadScene() override { CMainSceneMgr::GetInst()->LoadScene(); }
};

class CityBadgeSetters : public CityBadges {
public:
    void setGiftBadge(bool on) override { CMainSceneMgr::GetInst()->SetLeftBottomGiftBtnNew(on); }
    void setHookBadge(bool on) override { CMainSceneMgr::GetInst()->SetLeftBottomHookBtnNew(on); }
    void setSevenDaysBadge(bool on) override { CMainSceneMgr::GetInst()->SetSevenDaysBtnNew(on); }
    void setDailyTaskBadge(bool on) override { CMainSceneMgr::GetInst()->SetDailyTaskBtnNew(on); }
    // All four flags are passed through unchanged; CMainSceneMgr::UpDateStatus decides which of
    // them it uses.
    void updateStatus(bool a, bool b, bool c, bool d) override { CMainSceneMgr::GetInst()->UpDateStatus(a, b, c, d); }
    void updatePlayerInfo() override { CMainSceneMgr::GetInst()->UpdatePlayerInfo(); }
    void updateFunctionsOpened() override { CMainSceneMgr::GetInst()->updateFunctionsOpened(); }
};

CityOpener s_opener;
CityBadgeSetters s_badges;

}  // namespace

void InstallCityServices() {
    SetMainCityScene(&s_opener);
    SetCityBadges(&s_badges);
}

void UninstallCityServices() {
    SetMainCityScene(nullptr);
    SetCityBadges(nullptr);
}
