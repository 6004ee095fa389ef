#pragma once
// The debuff display table "data/local/debuffconf.dat": for each debuff
// status bit, the effect shown on the unit or reported to the battle panel.
// Loaded on first use and kept for the process. Main thread only.

#include <map>
#include <string>

struct DebuffElement {
    int id = 0;  // the debuff's status bit value (1 << n, n = 1..31)
    std::string name;
    std::string skin;  // effect animation name
    int type = 0;      // 1: effect on the unit, 2: reported to the battle panel
    float x = 0.0f;    // effect position relative to the unit
    float y = 0.0f;
    std::string extra1;
    std::string extra2;
    std::string extra3;
};

class DebuffConfig {
public:
    static DebuffConfig* sharedDb();
    // Drops the shared table; the next sharedDb() reads the file again.
    static void purge();
    // Drops every row and reads the file again.
    void reload();
    // The row of a debuff id, or null. Valid until the next reload().
    const DebuffElement* getDebuff(int id) const;
    size_t GetRowCount() const { return m_rows.size(); }

private:
    DebuffConfig() = default;

    std::map<int, DebuffElement> m_rows;
};
