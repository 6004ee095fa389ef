// The device time as the game reads it (request times, day boundaries, log
// stamps, random seeds). These are readings of the engine's one device
// clock (DeviceClock.h), which the widgets and the director read too: tests
// freeze and move that clock, and every reading here follows. The game
// server's clock is another thing (data/user/ServerClock.h). Reading is safe
// from any thread.
#pragma once

#include <sys/time.h>

#include <ctime>

// Whole seconds since 1970 (floored).
time_t DeviceTimeNow();
// Seconds and microseconds since 1970; microseconds always in 0..999999.
struct timeval DeviceTimeOfDay();
// Monotonic seconds from an arbitrary start, for spans.
double DeviceMonotonicSeconds();
