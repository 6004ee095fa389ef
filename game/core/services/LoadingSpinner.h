// Seam: the loading spinner with its touch lock
// (CLoadingAction::playAction(true) / stopAction()): start takes one count
// of the touch lock at once and shows the spinner after 1 s; stop gives
// the count back and hides it. The default logs; the UI helpers install
// the real spinner at start-up.
//
// Ownership: SetLoadingSpinner does not take the implementation; it must
// outlive its installation. Main thread only.
#pragma once

class LoadingSpinner {
public:
    virtual ~LoadingSpinner() = default;
    virtual void start();
    virtual void stop();
};

// The spinner in use; never null.
LoadingSpinner* GetLoadingSpinner();
// Installs a spinner (not owned); null restores the logging default.
void SetLoadingSpinner(LoadingSpinner* spinner);
