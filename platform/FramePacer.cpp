#include "FramePacer.h"

double FramePacer::wait(double now) const {
    if (m_next < 0.0 || now >= m_next) return 0.0;
    return m_next - now;
}

void FramePacer::frameStarted(double now, double interval) {
    // The deadline this frame takes; one started early still takes the
    // next deadline, so the one after it comes a whole interval later.
    double deadline = m_next;
    if (deadline < 0.0 || interval != m_interval || now - deadline >= interval) deadline = now;
    m_interval = interval;
    m_next = deadline + interval;
}
