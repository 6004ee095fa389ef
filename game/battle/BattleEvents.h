#pragma once
// A running account of what battle playback does: rounds and turns, the
// commands each unit runs, effects, numbers, deaths and the result. Tests
// and tools install a listener and compare the account with a stored one;
// without a listener nothing is formatted.
//
// The listener is not owned and must outlive its installation. Main thread
// only.

#include <string>

class BattleEventListener {
public:
    virtual ~BattleEventListener() = default;
    virtual void onBattleEvent(const std::string& text) = 0;
};

// Installs the listener (null removes it).
void SetBattleEventListener(BattleEventListener* listener);
bool HasBattleEventListener();
// Hands the formatted text to the listener, when there is one.
void BattleEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));
