#pragma once
// The battle effect table "data/fightEffect.dat": per soldier type and
// skill, the effect animations, sounds, text effect, buff activators and
// screen flash/shake of an action. A process-wide table, loaded on first
// use, dropped by purge() after a resource update. Main thread only.
//
// Pointers and texts handed out belong to the table: they stay valid until
// Reload() or purge(); copy what must outlive those.

#include <map>
#include <string>

#include "CCGeometry.h"

// One effect entry of a row: where and what to show, and its sound.
struct HitElement {
    std::string sound;     // "NA": no sound
    float fix_x = 0.0f;    // offset from the point the effect is placed at
    float fix_y = 0.0f;
    std::string skin;      // "NA", an animation name, or name*slot:mult;...
    std::string skinName;  // the skin before its first "*"
    int descr = 0;         // non-zero: frames stored as images with a descriptor
    float soundDelay = 0.0f;  // in battle time units

    // Sound delay in seconds at the current unit time.
    float GetSoundDelay() const;
    bool isSkinStarred() const;
    bool isDescr() const { return descr != 0; }
    const char* getSkinName() const { return skinName.c_str(); }
    bool isActionNA() const { return skin == "NA"; }

    // Recomputes the skin name and puts the pair cursor on the first "*".
    void updateSkinName();
    // Puts the pair cursor on the first "*" of the skin and answers it
    // (null when the skin has no "*").
    const char* startPv() const;
    // Reads the next "slot:multiplier" pair closed by ";". False when there
    // is none, when the pair is malformed, or for a last pair without its ";".
    bool nextPv(int* slot, int* multiplier) const;

private:
    // Offset of the pair cursor in skin; npos when none. An offset (not a
    // pointer) so copies of the entry stay sound.
    mutable size_t m_pv = std::string::npos;
};

// One row of the effect table.
struct EffectElement {
    HitElement effectSelf;
    HitElement hit;
    HitElement foot;
    HitElement opFoot;
    std::string text;  // floating text effect; "NA": none
    std::string buffActivator;
    float buffActivatorX = 0.0f;
    float buffActivatorY = 0.0f;
    std::string opBuffActivator;
    float opBuffActivatorX = 0.0f;
    float opBuffActivatorY = 0.0f;
    float buffActivatorDelay = 0.0f;  // time units
    int whiteScreen = 0;
    float whiteScreenDelay = 0.0f;  // time units
    int shakeScreen = 0;
    float shakeScreenDelay = 0.0f;  // time units
};

class EffectDatabase {
public:
    static EffectDatabase* sharedDb();
    // Deletes the table; the next sharedDb() reads the file again.
    static void purge();
    // Drops every row and reads the file again.
    void Reload();

    // Key of a row: soldier type x 256 + skill. False for a skill outside
    // 0..255 (it would alias another soldier type) or a key beyond int.
    static bool MakeKey(int soldierType, int skill, int* key);
    const EffectElement* GetRow(int soldierType, int skill) const;
    size_t GetRowCount() const { return m_rows.size(); }

    // Null when the row is missing or the entry's skin is "NA".
    const HitElement* GetEffectSelf(int soldierType, int skill) const;
    // Null only when the row is missing; an "NA" hit entry is still answered.
    const HitElement* GetHit(int soldierType, int skill) const;
    const HitElement* GetFoot(int soldierType, int skill) const;
    const HitElement* GetOpFoot(int soldierType, int skill) const;
    // Null when the row is missing or the cell is "NA".
    const char* GetText(int soldierType, int skill) const;
    const char* GetBuffActivator(int soldierType, int skill) const;
    const char* GetOpBuffActivator(int soldierType, int skill) const;
    // The zero point when the row is missing.
    cocos2d::CCPoint GetBuffActivatorOffset(int soldierType, int skill) const;
    cocos2d::CCPoint GetOpBuffActivatorOffset(int soldierType, int skill) const;
    // Stored values in time units (not scaled); 0 when the row is missing.
    float GetBuffActivatorDelay(int soldierType, int skill) const;
    float GetWhiteScreenDelay(int soldierType, int skill) const;
    float GetShakeScreenDelay(int soldierType, int skill) const;
    int GetWhiteScreen(int soldierType, int skill) const;
    int GetShakeScreen(int soldierType, int skill) const;

    // The self effect as a JSON object text, or null when GetEffectSelf is
    // null. The text is kept by the table until the next call.
    const char* GetEffectSelfJson(int soldierType, int skill);

private:
    EffectDatabase() = default;
    void load();

    std::map<int, EffectElement> m_rows;
    std::string m_json;
};
