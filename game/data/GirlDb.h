#pragma once
// Companion table "data/girl.dat", loaded on first use apart from the table
// registry and discarded after a resource update. Main thread only.
#include <map>
#include <set>
#include <string>
#include <vector>

// An attribute code made from its name: "attack" 1, "defence" 2,
// "mdefence" 3, "health" 4, "miss" 5, "block" 6, "unblock" 7, "hit" 8,
// "critdamage" 9, "fortitude" 10, any other text 0.
class GirlAttribute {
public:
    explicit GirlAttribute(const std::string& name);
    int code() const { return m_code; }
    explicit operator bool() const { return m_code != 0; }

private:
    int m_code = 0;
};

struct GirlAttrLevelItem {
    GirlAttrLevelItem(int lv = 0, int val = 0) : level(lv), value(val) {}
    int level;
    int value;
};

struct GirlElement {
    // Appends the attribute's code to attrs; ignored once attrs is full.
    void addAttr(const GirlAttribute& attr);

    int id = 0;
    int attrs[6] = {0, 0, 0, 0, 0, 0};
    // Texts of cells 1-3 as written, recognised or not.
    std::vector<std::string> attrNames;
    int attrCount = 0;
    // Cells 4-9.
    std::string texts[6];
    // Cells 10 and 11.
    float values[2] = {0.0f, 0.0f};
    // Three groups of six (level, value) pairs from cells 12-47.
    GirlAttrLevelItem levels[18];
};

class GirlDb {
public:
    // The table, loading "data/girl.dat" on the first call and on the first
    // call after a purge.
    static GirlDb* sharedDb();
    // Frees the table; rows taken from it must not be used afterwards.
    static void purge();
    // Empties the rows and reads the file again.
    void init();
    // Empties the rows and reads them from a table text.
    void loadText(const std::string& text);

    // The rows by id. Valid until the next purge or init.
    const std::map<int, GirlElement>& elements() const { return m_elements; }
    bool isAnyPresent() const { return !m_present.empty(); }

private:
    GirlDb() = default;
    std::map<int, GirlElement> m_elements;
    // Companions the player has; nothing in the client adds to it.
    std::set<int> m_present;
};

// Loads the table when needed; true when any companion is present (never,
// in this client).
bool IsAnyGirlPresent();
