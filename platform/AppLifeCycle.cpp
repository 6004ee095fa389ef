/*
 * Turns one window signal into the ordered life-cycle steps it implies, moving the single state
 * field as it goes; lifeCycleEventName gives each step's logged text.
 */
#include "AppLifeCycle.h"

std::vector<LifeCycleEvent> AppLifeCycle::onSignal(WindowSignal signal) {
    std::vector<LifeCycleEvent> steps;
    switch (signal) {
    case WindowSignal::FocusLost:
        if (m_state == Active) {
            steps.push_back(LifeCycleEvent::WillResignActive);
            m_state = Inactive;
        }
        break;
    case WindowSignal::Minimised:
        // From Active both steps are emitted in order, so a minimise yields resign then
        // background; from Inactive only background; from Background nothing.
        if (m_state == Active) steps.push_back(LifeCycleEvent::WillResignActive);
        if (m_state != Background) {
            steps.push_back(LifeCycleEvent::DidEnterBackground);
            m_state = Background;
        }
        break;
    case WindowSignal::Restored:
        if (m_state == Background) {
            steps.push_back(LifeCycleEvent::WillEnterForeground);
            m_state = Inactive;
        }
        break;
    case WindowSignal::FocusGained:
        // From Background, focus emits foreground before becoming active, skipping the Inactive
        // stop that a Restored signal would make.
        if (m_state == Background) steps.push_back(LifeCycleEvent::WillEnterForeground);
        if (m_state != Active) {
            steps.push_back(LifeCycleEvent::DidBecomeActive);
            m_state = Active;
        }
        break;
    }
    return steps;
}

const char* lifeCycleEventName(LifeCycleEvent event) {
    switch (event) {
    case LifeCycleEvent::WillResignActive: return "will resign active";
    case LifeCycleEvent::DidEnterBackground: return "did enter background";
    case LifeCycleEvent::WillEnterForeground: return "will enter foreground";
    case LifeCycleEvent::DidBecomeActive: return "did become active";
    case LifeCycleEvent::WillTerminate: return "will terminate";
    case LifeCycleEvent::MemoryWarning: return "memory warning";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "?";
}
