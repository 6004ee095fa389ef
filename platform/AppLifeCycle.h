// Window and system events mapped to the application's life cycle, the way
// a phone reports it: resign active, enter background, enter foreground,
// become active. A window that loses focus only resigns; a minimised one
// also goes to the background; coming back reverses the order.
//
// | event                      | Active              | Inactive          | Background                |
// |----------------------------|---------------------|-------------------|---------------------------|
// | focus lost                 | resign -> Inactive  | -                 | -                         |
// | minimised / hidden         | resign, background  | background        | -                         |
// |                            |   -> Background     |   -> Background   |                           |
// | restored / shown           | -                   | -                 | foreground -> Inactive    |
// | focus gained               | -                   | become active     | foreground, become active |
// |                            |                     |   -> Active       |   -> Active               |
//
// The machine only decides; AppController carries the steps out.
#pragma once

#include <vector>

enum class LifeCycleEvent {
    WillResignActive,
    DidEnterBackground,
    WillEnterForeground,
    DidBecomeActive,
    WillTerminate,
    MemoryWarning,
};

enum class WindowSignal { FocusLost, FocusGained, Minimised, Restored };

class AppLifeCycle {
public:
    enum State { Active, Inactive, Background };

    // The life-cycle steps one window signal leads to, in order.
    std::vector<LifeCycleEvent> onSignal(WindowSignal signal);
    State state() const { return m_state; }

private:
    State m_state = Active;
};

const char* lifeCycleEventName(LifeCycleEvent event);
