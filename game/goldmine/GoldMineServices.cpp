/*
 * Connects the gold mine to the city and its panels to the controller at start-up, and undoes both
 * for tests.
 */
#include "goldmine/GoldMineServices.h"

#include "city/CityGoldMine.h"
#include "goldmine/GoldMan2.h"
#include "goldmine/GoldMinePanelSet.h"
#include "goldmine/GoldmineApi.h"

namespace {

// The city's view of the controller.
class CityGoldMan : public CityGoldMine {
public:
    bool isNowOccupying() override { return ::isNowOccupying(); }
    void setHarvestTime(int time) override { GoldMan2::GetInst()->setHarvestTime(time); }
};

// A static object, so the city's pointer to it stays valid for the whole process.
CityGoldMan s_city;

}  // namespace

void InstallGoldMine() {
    SetCityGoldMine(&s_city);
    SetGoldMinePanels(GoldMinePanelSet::GetInst());
}

void UninstallGoldMine() {
    // The panels are closed while the panel set is still installed, before both seams go back to
    // their defaults.
    GoldMinePanelSet::GetInst()->closeAll();
    SetCityGoldMine(nullptr);
    SetGoldMinePanels(nullptr);
}
