// The device clock: the one place that reads the time of day for gestures,
// glides and timestamps. Two readings: monotonic seconds (for measuring
// intervals; never jumps back) and wall seconds since 1970 (for dates).
// By default both come from the system. Tests freeze it with set() and
// move it with advance(), so nothing has to sleep to wait for time.
// Reads are safe from any thread; set/advance/useSystemClock are for the
// main thread (tests), while no worker reads it.
#pragma once

#include "ccMacros.h"

NS_CC_BEGIN

class DeviceClock {
public:
    // Monotonic seconds from an arbitrary start.
    static double now();
    // Seconds since 1970-01-01 UTC, with a fraction.
    static double wallNow();

    // Freezes the clock at these readings until advance() or useSystemClock().
    static void set(double monotonicSeconds, double wallSeconds = 0.0);
    // Moves a frozen clock forward (both readings); ignored while it follows
    // the system, and for a span that is not positive.
    static void advance(double seconds);
    static void useSystemClock();
    static bool isFrozen();
};

NS_CC_END
