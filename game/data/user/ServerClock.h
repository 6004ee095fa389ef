#pragma once
// The client's copy of the game server's time: whole seconds since 1970
// (UTC) and the fraction of a second accumulated since the last whole one.
// Advanced by the frame time, at most one second per frame, so a long
// stall catches up one second per following frame instead of jumping.
// Main thread only.

class ServerClock {
public:
    // fraction += dt; once it reaches 1, one second passes. A negative or
    // non-finite dt adds nothing.
    void incTick(float dt);
    // Restarts the fraction.
    void reTick() { m_fFraction = 0.0f; }
    // Sets the whole seconds; the fraction is left as it is.
    void setSeconds(int seconds) { m_nSeconds = seconds; }
    void clear() {
        m_nSeconds = 0;
        m_fFraction = 0.0f;
    }

    int seconds() const { return m_nSeconds; }
    float fraction() const { return m_fFraction; }

private:
    int m_nSeconds = 0;
    float m_fFraction = 0.0f;
};
