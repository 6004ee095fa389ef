// The device's clock: the one source of the device time for the game
// (request times, day boundaries, log stamps, random seeds, and later the
// widgets' timing). The game server's clock is another thing
// (data/user/ServerClock.h) and does not come from here.
//
// The client reads the wall clock; tests install a ManualDeviceClock and
// move it. Install and remove clocks on the main thread while no other
// thread reads the time; reading is safe from any thread. Installed clocks
// are not owned and must outlive their installation.
#pragma once

#include <sys/time.h>

#include <ctime>

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    // Microseconds since 1970-01-01 UTC as the wall clock shows them (it
    // jumps when the user sets the device's clock).
    virtual long long wallMicroseconds();
    // Seconds from an arbitrary start that never go back, for spans.
    virtual double monotonicSeconds();
};

// A clock that moves only when told.
class ManualDeviceClock : public DeviceClock {
public:
    explicit ManualDeviceClock(time_t seconds = 0, long microseconds = 0);
    // Sets the wall reading; the monotonic one stays.
    void set(time_t seconds, long microseconds = 0);
    // Moves both readings forward by seconds (negative values are ignored).
    void advance(double seconds);
    long long wallMicroseconds() override { return m_wallMicroseconds; }
    double monotonicSeconds() override { return m_monotonicSeconds; }

private:
    long long m_wallMicroseconds = 0;
    double m_monotonicSeconds = 0.0;
};

// The installed clock; the wall clock unless another is installed.
DeviceClock* GetDeviceClock();
// Installs a clock (not owned); null restores the wall clock.
void SetDeviceClock(DeviceClock* clock);

// Whole seconds since 1970 on the installed clock.
time_t DeviceTimeNow();
// Seconds and microseconds since 1970 on the installed clock.
struct timeval DeviceTimeOfDay();
// Monotonic seconds of the installed clock.
double DeviceMonotonicSeconds();
