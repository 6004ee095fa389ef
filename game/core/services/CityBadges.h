// Seam: the main city's badges and status refreshes (CMainSceneMgr). The
// request layer sets the four badges from every foreground reply; the
// data model asks for the status, player-info and opened-functions
// refreshes. The default logs; the city installs the real one at start-up.
//
// Ownership: SetCityBadges does not take the implementation; it must
// outlive its installation. Main thread only.
#pragma once

class CityBadges {
public:
    virtual ~CityBadges() = default;
    // SetLeftBottomGiftBtnNew and its kin.
    virtual void setGiftBadge(bool on);
    virtual void setHookBadge(bool on);
    virtual void setSevenDaysBadge(bool on);
    virtual void setDailyTaskBadge(bool on);
    // UpDateStatus(a, b, c, d).
    virtual void updateStatus(bool a, bool b, bool c, bool d);
    // UpdatePlayerInfo().
    virtual void updatePlayerInfo();
    // updateFunctionsOpened().
    virtual void updateFunctionsOpened();
};

// The badges in use; never null.
CityBadges* GetCityBadges();
// Installs badges (not owned); null restores the logging default.
void SetCityBadges(CityBadges* badges);
