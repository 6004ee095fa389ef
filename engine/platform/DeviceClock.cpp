/*
 * Serves monotonic and wall-clock seconds from std::chrono until set() freezes both at stored
 * readings, which only advance() then moves. useSystemClock() goes back to the live clocks but
 * keeps the stored values.
 */
#include "DeviceClock.h"

#include <atomic>
#include <chrono>

NS_CC_BEGIN

namespace {
std::atomic<bool> g_frozen{false};
std::atomic<double> g_monotonic{0.0};
std::atomic<double> g_wall{0.0};
}  // namespace

double DeviceClock::now() {
    // A frozen clock returns the stored reading unchanged, so two reads with no advance() between
    // them measure a span of exactly zero.
    if (g_frozen.load()) return g_monotonic.load();
    using namespace std::chrono;
    return duration_cast<duration<double>>(steady_clock::now().time_since_epoch()).count();
}

double DeviceClock::wallNow() {
    if (g_frozen.load()) return g_wall.load();
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

void DeviceClock::set(double monotonicSeconds, double wallSeconds) {
    g_monotonic.store(monotonicSeconds);
    g_wall.store(wallSeconds);
    g_frozen.store(true);
}

void DeviceClock::advance(double seconds) {
    // Time never runs backwards, so spans measured on it stay non-negative.
    if (!g_frozen.load() || !(seconds > 0.0)) return;
    g_monotonic.store(g_monotonic.load() + seconds);
    g_wall.store(g_wall.load() + seconds);
}

void DeviceClock::useSystemClock() { g_frozen.store(false); }

bool DeviceClock::isFrozen() { return g_frozen.load(); }

NS_CC_END
