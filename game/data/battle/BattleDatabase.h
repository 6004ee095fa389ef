#pragma once
// The battle timing table "data/fightactive.dat": per unit kind and rank,
// four timing entries (plain attack and three skill levels) that say when a
// unit moves, strikes, plays its effects and sounds, and is hit. A
// process-wide table, loaded on first use and dropped by purge() after a
// resource update. Main thread only.
//
// Every lookup takes (god type, role id, rank, soldier type, skill) and
// answers seconds: the stored time units multiplied by the unit time at the
// moment of the call. A missing row, or a skill with no entry (below 0 or
// above 6), answers the fallback of the lookup.

#include <map>
#include <string>

struct BattleTimingEntry {
    bool forOpposite = false;
    float forward = 0.0f;  // move to the target and back; 0 attacks in place
    float attackDelay = 0.0f;
    float attackEffectDelay = 0.0f;
    float attackSoundDelay = 0.0f;
    float hitDelay = 0.0f;
    float postDelay = 0.0f;
    std::string skillPathName;  // action animation folder of the skill
};

struct BattleItem {
    int idOrType = 0;
    int rank = 0;
    BattleTimingEntry entries[4];
};

class BattleDatabase {
public:
    static BattleDatabase* sharedDb();
    // Deletes the table; the next sharedDb() reads the file again.
    static void purge();
    // Drops every row and reads the file again.
    void init();

    // Row key: a god unit (god type non-zero) uses role id + 100000, any
    // other unit soldier type x 256 + rank. False for a rank outside 0..255
    // (it would alias another soldier type) or a key beyond int.
    static bool MakeKey(int godType, int roleId, int rank, int soldierType, int* key);
    // Entry of a skill: 0 for skill 0, (skill + 1) / 2 for 1..6, -1 otherwise.
    static int EntryOfSkill(int skill);
    // The timing entry used by the lookups below, or null (fallbacks).
    const BattleTimingEntry* GetEntry(int godType, int roleId, int rank, int soldierType, int skill) const;
    size_t GetRowCount() const { return m_rows.size(); }

    // True when the row is missing.
    bool IsForOpposite(int godType, int roleId, int rank, int soldierType, int skill) const;
    // Missing: 0 for soldier types 4 and 5; otherwise logs "No move info !"
    // and answers 0.15 s, not scaled.
    float GetForward(int godType, int roleId, int rank, int soldierType, int skill) const;
    // 0 when missing.
    float GetAttackDelay(int godType, int roleId, int rank, int soldierType, int skill) const;
    float GetAttackEffectDelay(int godType, int roleId, int rank, int soldierType, int skill) const;
    float GetAttackPostDelay(int godType, int roleId, int rank, int soldierType, int skill) const;
    // 0.1 s when missing, not scaled.
    float GetAttackSoundDelay(int godType, int roleId, int rank, int soldierType, int skill) const;
    // 0.5 s when missing, not scaled.
    float GetHitDelay(int godType, int roleId, int rank, int soldierType, int skill) const;
    // "attack" when missing. The text belongs to the table (valid until
    // init() or purge()).
    const char* GetSkillPathName(int godType, int roleId, int rank, int soldierType, int skill) const;

private:
    BattleDatabase() = default;

    std::map<int, BattleItem> m_rows;
};
