/*
 * Derives the game's device-time readings from the engine's DeviceClock: the wall reading, in
 * seconds, is rounded to microseconds and split into a timeval, and the monotonic reading is
 * passed through.
 */
#include "core/util/DeviceTime.h"

#include <cmath>

#include "DeviceClock.h"

time_t DeviceTimeNow() { return DeviceTimeOfDay().tv_sec; }

struct timeval DeviceTimeOfDay() {
    // Rounds to the nearest microsecond, so 1.9999996 s gives 2000000 us where truncation would
    // give 1999999.
    const long long us = std::llround(cocos2d::DeviceClock::wallNow() * 1e6);
    // Floor division, so a time before 1970 still has microseconds in 0..999999.
    long long seconds = us / 1000000LL;
    long long rest = us % 1000000LL;
    if (rest < 0) {
        rest += 1000000LL;
        --seconds;
    }
    struct timeval tv {};
    tv.tv_sec = static_cast<time_t>(seconds);
    tv.tv_usec = static_cast<suseconds_t>(rest);
    return tv;
}

double DeviceMonotonicSeconds() { return cocos2d::DeviceClock::now(); }
