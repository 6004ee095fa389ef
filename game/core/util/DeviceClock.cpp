/*
 * Holds the process-wide device clock: a wall-clock default read from std::chrono, which any
 * DeviceClock, such as ManualDeviceClock, can replace. Every free reader goes through
 * GetDeviceClock, so an installed clock changes all of them at once. DeviceTimeOfDay splits the
 * microsecond count into a timeval, and DeviceTimeNow keeps only its seconds.
 */
#include "core/util/DeviceClock.h"

#include <atomic>
#include <chrono>

namespace {

DeviceClock s_wallClock;
// The pointer is atomic, so a reader on another thread sees either the old clock or the new one,
// never a torn pointer.
std::atomic<DeviceClock*> s_clock{&s_wallClock};

}  // namespace

long long DeviceClock::wallMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

double DeviceClock::monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

ManualDeviceClock::ManualDeviceClock(time_t seconds, long microseconds) { set(seconds, microseconds); }

void ManualDeviceClock::set(time_t seconds, long microseconds) {
    // For example, set(10, 500) stores 10000500; microseconds outside 0..999999 are simply added
    // on.
    m_wallMicroseconds = static_cast<long long>(seconds) * 1000000LL + microseconds;
}

void ManualDeviceClock::advance(double seconds) {
    // The test is written negated so that NaN is refused as well as zero and negative spans.
    if (!(seconds > 0.0)) return;
    // The wall reading is truncated to whole microseconds: advance(0.0000015) adds 1 to it, while
    // the monotonic reading gets the full span.
    m_wallMicroseconds += static_cast<long long>(seconds * 1e6);
    m_monotonicSeconds += seconds;
}

DeviceClock* GetDeviceClock() { return s_clock.load(); }

void SetDeviceClock(DeviceClock* clock) { s_clock.store(clock ? clock : &s_wallClock); }

time_t DeviceTimeNow() { return DeviceTimeOfDay().tv_sec; }

struct timeval DeviceTimeOfDay() {
    const long long us = GetDeviceClock()->wallMicroseconds();
    // Floor division, so a time before 1970 still has microseconds in 0..999999.
    long long seconds = us / 1000000LL;
    long long rest = us % 1000000LL;
    // For example, -1500000 us divides to -1 s with a rest of -500000, which is corrected to -2 s
    // and 500000 us.
    if (rest < 0) {
        rest += 1000000LL;
        --seconds;
    }
    struct timeval tv {};
    tv.tv_sec = static_cast<time_t>(seconds);
    tv.tv_usec = static_cast<suseconds_t>(rest);
    return tv;
}

double DeviceMonotonicSeconds() { return GetDeviceClock()->monotonicSeconds(); }
