#pragma once
// The player data that belongs to no player-state object, and the server
// clock.
//
// First slice: only the team list, the server clock and the server
// opening time, which the player-state objects read. The login-reply walk,
// the server list, the back team and the kept texts are added by the
// user-data work. Main thread only.
#include <vector>

class CUserdata {
public:
    // Created on first use, kept for the process.
    static CUserdata* GetInst();

    // Clears, before a new login reply: user id, farm timer, server opening
    // time, the team list and the server clock.
    void ReLoadClearData();

    // The server clock in whole seconds since 1970 (UTC).
    int getServerTime() const { return m_nServerTime; }
    // Sets the whole seconds and restarts the fraction.
    void setServerTime(int seconds);
    // "server_open_time"."time".
    int getServerOpenTime() const { return m_nServerOpenTime; }
    void setServerOpenTime(int time) { m_nServerOpenTime = time; }

    // Hero ids of the formation in slot order (0 = empty slot).
    std::vector<unsigned int>& GetTeamList() { return m_vecTeam; }
    // Whether a hero id is in the team list (never true for ids below 1).
    bool isInTeam(int heroId) const;

private:
    CUserdata() = default;
    ~CUserdata() = delete;
    CUserdata(const CUserdata&) = delete;
    CUserdata& operator=(const CUserdata&) = delete;

    int m_nUserId = 0;
    int m_nFarmTime = 0;
    std::vector<unsigned int> m_vecTeam;
    int m_nServerTime = 0;
    float m_fServerTimeFraction = 0.0f;
    int m_nServerOpenTime = 0;
};
