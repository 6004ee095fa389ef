#pragma once
// What the city panel asks of its owner (the city manager): the status
// polls, hiding the resource tips, and the farm harvest request. The
// harvest's reply, whatever it is, ends the panel's pending harvest
// (CMainScenePanel::SetHarvestFlag(false)). Main thread only.

class CityPanelDelegate {
public:
    virtual ~CityPanelDelegate() = default;
    // The first poll once the city is built (the ranking's own request too).
    virtual void requestFirstStatus() = 0;
    // The timer's poll.
    virtual void requestTimedStatus() = 0;
    virtual void hideResTips() = 0;
    virtual void requestHarvest() = 0;
};
