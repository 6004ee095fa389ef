// The frame caller. The desktop shell refreshes at 60 Hz (the display
// link); on every refresh the link fires (every `interval` refreshes) and
// doCaller() runs the director's main loop on a fraction of the ticks: with
// the interval 1/46 s, on 46 of every 60, the first tick included, never
// twice in one tick. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ccMacros.h"

NS_CC_BEGIN

// Stand-in of a display link: fires on every frameInterval-th refresh
// after it was created.
struct CCDisplayLink {
    int frameInterval = 1;
    std::uint64_t refreshes = 0;
};

class CCDirectorCaller {
public:
    // The frame-skip state, process-wide: `unit` refreshes per main-loop
    // run, and the running `count`. Both start at 1.5; only
    // setAnimationInterval changes them.
    static float unit;
    static float count;
    static constexpr float kInitialUnit = 1.5f;

    static CCDirectorCaller* sharedDirectorCaller();
    // Drops the shared caller and its link (unit and count stay).
    static void destroy();

    // Replaces the display link with a new one at `interval`; unit and count
    // are kept.
    void startMainLoop();
    // Drops the display link: refreshes no longer run the main loop.
    void stopMainLoop();
    // interval = (int)(60 x); unit = count = 60 x; then a new link. A
    // non-positive, non-finite or absurdly long interval is refused with a
    // log line (a unit of 0 or less would never leave the frame-skip step);
    // one shorter than a refresh counts as one refresh, since the link
    // cannot fire more often than the screen refreshes.
    void setAnimationInterval(double seconds);
    // The frame-skip step.
    void doCaller();

    // One screen refresh of the shell: fires the link when it is due.
    void refresh();

    bool isRunning() const { return displayLink != nullptr; }
    int getInterval() const { return interval; }
    std::uint64_t getMainLoopRuns() const { return m_mainLoopRuns; }

    // What doCaller runs; empty means the director's main loop. Tests count
    // runs with it.
    void setMainLoop(std::function<void()> mainLoop) { m_mainLoop = std::move(mainLoop); }

    std::unique_ptr<CCDisplayLink> displayLink;
    int interval = 1;

private:
    CCDirectorCaller() = default;
    void runMainLoop();

    std::function<void()> m_mainLoop;
    std::uint64_t m_mainLoopRuns = 0;
};

NS_CC_END
