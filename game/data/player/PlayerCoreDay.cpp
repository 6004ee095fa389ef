// PlayerCore: the login-day check on the server clock's date.
#include "CCUserDefault.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"

namespace PlayerCore {

namespace {

const char* const kLoginDayKey = "UniqueLoginDateDigitals";

// Set once a login day has been stored while the server clock held a real
// time; the day check means nothing before that (the start-up mark is
// taken while the clock is still 0).
bool s_serverLoginDay = false;

}  // namespace

void markLoginDateDigital() {
    cocos2d::CCUserDefault::sharedUserDefault()->setIntegerForKey(kLoginDayKey, getCurrentDateDigital());
    if (CUserdata::GetInst()->getServerTime() >= 1) s_serverLoginDay = true;
}

bool isLoginOutOfDate() {
    return cocos2d::CCUserDefault::sharedUserDefault()->getIntegerForKey(kLoginDayKey, 0) != getCurrentDateDigital();
}

bool hasServerLoginDay() { return s_serverLoginDay; }

void forgetServerLoginDay() { s_serverLoginDay = false; }

}  // namespace PlayerCore
