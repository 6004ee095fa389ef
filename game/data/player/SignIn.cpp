/*
 * Reads the self object's sign-in and login records to tell whether today can still be signed and
 * whether a day of the cycle was skipped; PlayerCore's check forwards to the same answer.
 */
#include "data/player/SignIn.h"

#include "data/object/GKSelfObject.h"
#include "data/player/PlayerCore.h"

namespace {

// Days outside 0 to 31 count as unsigned, which also keeps the shift within the width of the
// records.
bool daySigned(int records, int day) { return day >= 0 && day < 32 && ((static_cast<unsigned>(records) >> day) & 1u); }

}  // namespace

int checkSignMode(int& loginCount) {
    SLoginInfo* login = PlayerCore::getLoginData();
    loginCount = login ? login->count : 0;
    SSignInfo* sign = PlayerCore::getSignData();
    if (!sign) return 0;
    const int current = sign->current;
    const bool today = daySigned(sign->records, current);
    int mode = 0;
    if (sign->count == 0 || !today) mode |= 1;
    // Example: current 3, records 0b1010 (days 1 and 3 signed): today is signed and day 2 is not,
    // so the answer is 2. Day 0 is never checked.
    if (today && current >= 2) {
        for (int day = 1; day < current; ++day) {
            if (!daySigned(sign->records, day)) {
                mode |= 2;
                break;
            }
        }
    }
    return mode;
}

bool IsSignInAvailableToday() {
    int loginCount = 0;
    return (checkSignMode(loginCount) & 1) != 0;
}

namespace PlayerCore {

bool IsSignInOKToday() { return IsSignInAvailableToday(); }

}  // namespace PlayerCore
