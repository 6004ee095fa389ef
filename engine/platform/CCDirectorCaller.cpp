/*
 * Paces the director's main loop off screen refreshes. refresh() advances the display link's
 * counter and calls doCaller every frameInterval refreshes. doCaller then uses the shared float
 * unit and count to run the main loop on the right share of those calls, and setAnimationInterval
 * rebuilds all three values from an interval in seconds.
 */
#include "CCDirectorCaller.h"

#include <cmath>

#include "CCDirector.h"
#include "CCLog.h"

NS_CC_BEGIN

float CCDirectorCaller::unit = CCDirectorCaller::kInitialUnit;
float CCDirectorCaller::count = CCDirectorCaller::kInitialUnit;

namespace {
CCDirectorCaller* s_sharedCaller = nullptr;
// Longest interval accepted: one run an hour keeps (int)(60 x) far from
// overflowing.
constexpr double kMaxIntervalSeconds = 3600.0;
constexpr double kRefreshRate = 60.0;
}  // namespace

CCDirectorCaller* CCDirectorCaller::sharedDirectorCaller() {
    if (!s_sharedCaller) s_sharedCaller = new CCDirectorCaller();
    return s_sharedCaller;
}

void CCDirectorCaller::destroy() {
    delete s_sharedCaller;
    s_sharedCaller = nullptr;
}

void CCDirectorCaller::startMainLoop() {
    displayLink.reset(new CCDisplayLink());
    displayLink->frameInterval = interval;
}

void CCDirectorCaller::stopMainLoop() {
    displayLink.reset();
}

void CCDirectorCaller::setAnimationInterval(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > kMaxIntervalSeconds) {
        CCLog("CCDirectorCaller: animation interval %g s refused (it must be above 0 and at most %g s)",
              seconds, kMaxIntervalSeconds);
        return;
    }
    // At 60 Hz, an interval of 1/46 s gives 60/46 ≈ 1.30 refreshes per run, so the link's interval
    // is 1 and doCaller skips the fraction. An interval of 1/120 s gives 0.5, which is raised to
    // 1.
    double refreshes = kRefreshRate * seconds;
    if (refreshes < 1.0) refreshes = 1.0;
    displayLink.reset();
    interval = (int)refreshes;
    unit = (float)refreshes;
    count = (float)refreshes;
    startMainLoop();
}

void CCDirectorCaller::doCaller() {
    if (count >= unit) {
        // The loop drops whole extra units, so one tick never runs the main loop more than once,
        // however far count has grown past unit.
        float rest = count - unit;
        while (rest >= unit) rest -= unit;
        count = rest;
        runMainLoop();
    }
    // Reloaded: the main loop may have restarted the animation, which resets
    // the count.
    count = count + 1.0f;
}

void CCDirectorCaller::refresh() {
    if (!displayLink) return;
    CCDisplayLink* link = displayLink.get();
    int every = link->frameInterval < 1 ? 1 : link->frameInterval;
    // refreshes counts from 0, so a new link fires on its first refresh and then on every
    // frameInterval-th one.
    if (link->refreshes++ % (std::uint64_t)every == 0) doCaller();
}

void CCDirectorCaller::runMainLoop() {
    ++m_mainLoopRuns;
    if (m_mainLoop) {
        m_mainLoop();
        return;
    }
    CCDirector::sharedDirector()->mainLoop();
}

NS_CC_END
