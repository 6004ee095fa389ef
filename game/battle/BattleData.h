#pragma once
// The award list of the last battle, kept for the scripts: they fill it
// from the battle's award text and clear it; the replay and the gold-mine
// robbery empty it before their battles. Nothing in the program reads it.
//
// Made on first use and kept for the process. Main thread only.

#include <vector>

#include "data/player/PlayerData.h"

class CBattleData {
public:
    static CBattleData* getInst();

    // Replaces the list with the awards of a JSON array text. Each element
    // that is an award ([kind, sub, count], or an object) becomes one entry
    // in array order; other elements are skipped. Text that is not a JSON
    // array leaves the list empty.
    void updateAwardView(const char* awardsJson);
    void clearAwardView() { m_awards.clear(); }
    const std::vector<ST_Award>& getAwards() const { return m_awards; }

private:
    CBattleData() = default;

    std::vector<ST_Award> m_awards;
};
