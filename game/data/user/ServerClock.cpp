/*
 * Advances the server clock by frame time, one whole second at most per call.
 */
#include "data/user/ServerClock.h"

#include <cmath>

void ServerClock::incTick(float dt) {
    if (std::isfinite(dt) && dt > 0.0f) m_fFraction += dt;
    if (m_fFraction >= 1.0f) {
        m_fFraction -= 1.0f;
        ++m_nSeconds;
    }
}
