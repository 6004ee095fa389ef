#pragma once
// The daily sign-in check, from the self object's sign-in and login
// records. Main thread only.

// loginCount receives the login record's count (0 without one). Bit 0 of
// the answer: signing in is available today (nothing signed yet in the
// cycle, or today's day not signed). Bit 1: today is signed and an earlier
// day of the cycle was missed. 0 without a sign-in record.
int checkSignMode(int& loginCount);
// Bit 0 of checkSignMode.
bool IsSignInAvailableToday();
