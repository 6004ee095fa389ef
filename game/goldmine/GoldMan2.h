#pragma once
// The gold-mine controller: the only code that talks to the game server
// about the gold mine (mod "mine": acts "get", "occupy", "occupy_rand",
// "leave"). It fetches pages into the page store (CGoldmineData), applies
// every reply to the player's state (gold, cash, the gold-mine record),
// hands robbery battles to the battle entry, keeps the per-page refresh
// throttle and opens and closes the gold-mine panels (GoldMinePanels).
//
// Page fetch, throttle and deferral:
//   | situation                                   | what happens                       |
//   |---------------------------------------------|------------------------------------|
//   | page outside 1..10                          | nothing                            |
//   | a page request is out (busy)                | deferred: refetch flag, 5 s timer  |
//   | the page's data are less than 2 s old       | the callback runs now, then the    |
//   | (stamped by a reply that stored its pits)   | open panels are drawn from the     |
//   |                                             | store; deferred as above for a     |
//   |                                             | refresh                            |
//   | otherwise                                   | "get" sent, busy until the reply   |
// Every page request gets exactly one reply from the request layer (a
// dropped or failed one gets a local failure reply), so busy never sticks.
// The timer, every 5 s, refetches the first flagged page whose data are
// more than 5 s old, one page per tick, and stops when none qualifies.
//
// Free tries: every reply that carries data tells the tries left today
// ("free_left"); that count is the server's and wins over the one the VIP
// profile and the record would give (getOccFreeLeftTime). A reply without
// it leaves the local count in use.
//
// A reply applies only when it succeeded (net/Reply.h: a "code" of 0, a
// number or a text that is wholly one); any other, a missing code
// included, is a failure: the page reply then forgets its callback, an act
// shows its failure box.
// Reply dictionaries belong to the request layer and are only borrowed.
// Times: the page data times are device-clock readings (DeviceTimeOfDay);
// the harvest check reads the server clock (GK_TOOLS::GetCurrentTime).
//
// A singleton that lives for the process. Main thread only.

#include <sys/time.h>

#include <string>

#include "CCObject.h"
#include "goldmine/GoldMineTypes.h"

namespace cs {
class CSJsonDictionary;
}

// The free-pit counts of the mine types 1 to 5 (index 0 for type 1; type
// 5 counts pages 5 to 10 together).
struct ST_GoldMineTypeInfo {
    int lefts[5] = {0, 0, 0, 0, 0};
    int operator[](int typeIndex) const { return typeIndex >= 0 && typeIndex < 5 ? lefts[typeIndex] : 0; }
};

class GoldMan2 : public cocos2d::CCObject {
public:
    static GoldMan2* GetInst();
    // Ends the singleton (tests): the next GetInst makes a fresh one.
    static void purgeInstance();

    // --- requests ---
    // Fetches one page; target's callback (may be null) runs once on the
    // page reply that carries data (Algorithms in the header comment).
    void retrieveGoldUserInfo(int page, cocos2d::CCObject* target, cocos2d::SEL_CallFunc callback);
    // Occupies (occupy 1) an empty pit or robs (occupy 0) a held one; cash
    // 1 spends a bought occupation.
    void takeGoldMine(int page, int pos, int cash, int occupy);
    // Occupies some free pit of a mine type the server picks.
    void randomTakeGoldMine(int quality, int cash);
    // Leaves the pit held.
    void retreatGoldMine();

    // --- panels ---
    // With a gold-mine record: fetches the held mine's page (page 1 when
    // none is held), then shows the overview. Nothing without a record.
    void OpenSvPanel();
    void ShowSvPanel();      // overview, kind 7
    void CloseSvPanel();     // overview, kind 4
    void CloseHelpPanel();   // help, kind 4
    // page >= 1, else the current page, else page 1: fetched, then the
    // inside-mine panel shows it (kind 7).
    void ShowGoldMasterPanel(int page);
    void CloseGoldMasterPanel();  // kind 4

    // --- state the panels read ---
    bool isCurrentPageFor(int page) const { return page == m_nCurrentPage; }
    int getCurrentPage() const { return m_nCurrentPage; }
    ST_GoldMineTypeInfo GetGoldMineTypeInfo() const { return m_typeInfo; }
    // cost = amount x the type's robbery rate; *cost gets it truncated
    // (when cost is not null); true when the player's gold covers it.
    bool isThereEnoughGoldToDespoil(int amount, EN_Goldmine_type type, int* cost);
    // amount x the type's rate, truncated toward zero.
    int calcDespoilByType(int amount, EN_Goldmine_type type);
    // The robbery rate of a type (mine.dat third column / 100; 0 with a
    // log line when the row is missing).
    float getCostRate(EN_Goldmine_type type);
    // The free tries left today as the last reply with data told them;
    // false when it told none (or since stopFunction).
    bool getServerFreeTriesLeft(int& left) const;
    // Whether the held pit's harvest is due (the city polls it).
    bool isHarvested();
    void setHarvestTime(int time) { m_nHarvestTime = time; }
    int getHarvestTime() const { return m_nHarvestTime; }
    // Shows the pending robbery result once (the inside-mine panel calls
    // it from OnShow, so it appears when the battle panel has closed).
    void popDespoilDetails();
    bool hasPendingDespoil() const { return m_bDespoilPending; }
    int getPendingDespoilGold() const { return m_nDespoilGold; }
    // Stops the timer and forgets the request state (callback, current
    // page, rates, pending robbery, page times and flags, busy, the
    // server's count of free tries). The
    // free-pit counts, the harvest time and the page store remain.
    void stopFunction();

    // --- reply handlers (the request layer calls them; tests too) ---
    void onGoldUserInfoCb(cs::CSJsonDictionary* reply);
    void onTakeGoldMineCb(cs::CSJsonDictionary* reply);
    void onRandomTakeGoldMineCb(cs::CSJsonDictionary* reply);
    void onLeaveCb(cs::CSJsonDictionary* reply);
    // The refresh timer's tick.
    void onManUpdate(float dt);

    // Test views of the request state.
    bool isBusy() const { return m_bBusy; }
    bool isTimerRunning() const { return m_bTimerRunning; }
    bool isPageFlagged(int page) const;

    // Shows the inside-mine panel at the current page (the callback of
    // ShowGoldMasterPanel's fetch).
    void showGoldMasterHandle();

private:
    GoldMan2();

    void _laziLoadCostRate();
    int costRatePercent(EN_Goldmine_type type);
    void noteFreeTries(cs::CSJsonDictionary* data);
    void scheduleForPageID(int page);
    // The stored callback, once, then forgotten.
    void answerStoredCallback();
    void processTakeCommon(cs::CSJsonDictionary* reply);
    void applyPageMines(int page, cs::CSJsonDictionary* data);
    void showGoldBack(cs::CSJsonDictionary* data, int gold);
    void refreshPanels();
    double pageDataAge(int page) const;
    void stampPage(int page);
    typedef void (GoldMan2::*ReplyHandler)(cs::CSJsonDictionary*);
    void sendMine(const char* act, const std::string& args, ReplyHandler handler);

    ST_GoldMineTypeInfo m_typeInfo;
    cocos2d::CCObject* m_pTarget = nullptr;      // not retained
    cocos2d::SEL_CallFunc m_pCallback = nullptr;
    int m_nCurrentPage = 0;
    bool m_bRateLoaded = false;
    int m_ratePercents[5] = {0, 0, 0, 0, 0};
    bool m_bDespoilPending = false;
    int m_nDespoilGold = 0;
    float m_fTimerSeconds = 0;
    struct timeval m_pageTimes[kGoldMinePageCount] = {};
    bool m_pageRefetch[kGoldMinePageCount] = {};
    bool m_bBusy = false;
    bool m_bTimerRunning = false;
    int m_nHarvestTime = 0;
    bool m_bFreeLeftKnown = false;
    int m_nFreeLeft = 0;
};
