// The loading indicator: a dimmed window with a turning spinner, shown one
// second after a request goes out, and the counted touch lock held for as
// long as the request is open.
//
// | state   | call             | lock count | what happens                          |
// |---------|------------------|------------|---------------------------------------|
// | idle    | playAction(true) | +1         | overlay made in 1 s -> waiting        |
// | idle    | playAction(false)| +1         | overlay made next tick -> waiting     |
// | waiting | 1 s passes       | -          | overlay into the top view -> shown    |
// | waiting | stopAction()     | -1         | creation cancelled -> idle            |
// | shown   | stopAction()     | -1         | overlay removed -> idle               |
// | any     | playAction again | +1         | creation scheduled again              |
//
// Every playAction takes one count of the lock and every stopAction gives
// one back, whatever was shown, so overlapping requests unlock after the
// last one ends. LoadingAct::Start/Halt are the same two calls.
//
// Ownership: a process-wide singleton; the overlay is owned by the top
// view while shown (the default top view logs and the indicator keeps it).
// Main thread only; the creation runs on the director's scheduler.
#pragma once

#include "widgets/UIPanel.h"

NS_CC_EXT_BEGIN

class UIImageView;

class CLoadingAction : public CCObject {
public:
    static constexpr float kDelay = 1.f;
    static const char* const kSpinnerImage;

    static CLoadingAction* getInst();

    void playAction(bool delayed);
    void stopAction();
    void onCreate(float dt);
    void createSpinning();

    // The overlay and its spinner while shown, else null.
    UIPanel* getOverlay() { return m_pOverlay; }
    UIImageView* getSpinner() { return m_pSpinner; }

private:
    CLoadingAction() = default;

    UIPanel* m_pOverlay = nullptr;
    UIImageView* m_pSpinner = nullptr;   // a child of the overlay
};

class LoadingAct {
public:
    static void Start(bool delayed) { CLoadingAction::getInst()->playAction(delayed); }
    static void Halt() { CLoadingAction::getInst()->stopAction(); }
};

NS_CC_EXT_END
