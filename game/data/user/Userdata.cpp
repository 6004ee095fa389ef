#include "data/user/Userdata.h"

CUserdata* CUserdata::GetInst() {
    static CUserdata* s_inst = new CUserdata();
    return s_inst;
}

void CUserdata::ReLoadClearData() {
    m_nUserId = 0;
    m_nFarmTime = 0;
    m_nServerOpenTime = 0;
    m_vecTeam.clear();
    m_nServerTime = 0;
    m_fServerTimeFraction = 0.0f;
}

void CUserdata::setServerTime(int seconds) {
    m_nServerTime = seconds;
    m_fServerTimeFraction = 0.0f;
}

bool CUserdata::isInTeam(int heroId) const {
    if (heroId < 1) return false;
    for (unsigned int id : m_vecTeam) {
        if (static_cast<long long>(id) == heroId) return true;
    }
    return false;
}
