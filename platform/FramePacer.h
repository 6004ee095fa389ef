// The main loop's frame schedule: one frame per deadline, deadlines one
// director interval apart, so frames arrive evenly instead of on the
// refreshes of a 60 Hz screen that happen to be due.
//
// | the frame starts ...            | its deadline was | the next deadline    |
// |---------------------------------|------------------|----------------------|
// | first, or after reset           | -                | now + interval       |
// | on time (waited for)            | d                | d + interval         |
// | late by less than an interval   | d                | d + interval (sooner)|
// | late by an interval or more     | dropped          | now + interval       |
// | with another interval           | -                | now + interval       |
//
// A long frame is caught up by one shorter wait, never by a burst: the
// deadlines it missed are dropped, and no deadline holds two frames.
// Time is given by the caller, in seconds of any monotonic clock, so the
// arithmetic is tested without sleeping. Main thread only.
#pragma once

class FramePacer {
public:
    // Seconds until the next frame is due (0: due now).
    double wait(double now) const;
    // A frame starts at `now`; `interval` is the director's frame interval.
    void frameStarted(double now, double interval);
    // The next frame is due at once and starts a new schedule.
    void reset() { m_next = -1.0; }
    // The deadline of the next frame (below 0 before the first frame).
    double nextDeadline() const { return m_next; }
    // The interval the schedule runs at (0 before the first frame).
    double interval() const { return m_interval; }

private:
    double m_next = -1.0;
    double m_interval = 0.0;
};
