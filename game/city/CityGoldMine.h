#pragma once
// Seam: what the city asks of the gold-mine controller: whether the player
// holds a pit (the city then polls the pit's harvest state) and the pit's
// harvest time from that poll (GoldMan2::setHarvestTime: -1 when the pit
// is ready to harvest, else the time the holding began). The default
// logs and holds no pit; the gold mine installs the real one at start-up.
//
// Ownership: SetCityGoldMine does not take the implementation; it must
// outlive its installation. Main thread only.

class CityGoldMine {
public:
    virtual ~CityGoldMine() = default;
    virtual bool isNowOccupying();
    virtual void setHarvestTime(int time);
};

// The gold mine in use; never null.
CityGoldMine* GetCityGoldMine();
// Installs a gold mine (not owned); null restores the logging default.
void SetCityGoldMine(CityGoldMine* mine);
