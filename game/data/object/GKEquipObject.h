#pragma once
// One equipment item, in the bag (owner 0) or worn by a hero. Keeps the
// server's record, its equips.dat row, its own equipment fight force (for
// the bag order and the best-item pick) and the gems in its sockets. Its
// combat stats come from the scripts (getEquipAttrById).
// Main thread only.
#include <string>
#include <vector>

#include "data/object/GKObject.h"

namespace cs {
class CSJsonDictionary;
}
struct SequipsCfg;

class CGKEquipObject : public CGKObject {
public:
    explicit CGKEquipObject(int instanceId);
    // An item in the bag tells the bag and the equipment picker it is gone;
    // a worn item goes silently.
    ~CGKEquipObject() override;

    int GetType() override { return OBJECT_TYPE_EQUIP; }
    // The instance id given at construction.
    int GetID() override { return m_nInstanceId; }

    // Reads the server's item record (borrowed) when instanceId is this
    // item's; binds the row, fills the sockets, computes the fight force
    // and announces the item. An unknown table id leaves it unbound and
    // silent.
    void InitWithEquip(cs::CSJsonDictionary* item, int instanceId);
    void _CalcEquipPower();
    int GetEquipFightForce() { return m_nFightForce; }

    int GetTableID() { return m_nTableId; }
    // Also rebinds the row when equips.dat has the id.
    void SetTableID(int id);
    SequipsCfg* GetTableDefine() { return m_pRow; }
    // Row getters; 0 or "" without a row.
    int GetLevel();
    std::string GetEquipSlot();
    std::string GetResource(E_RESOURCE_TYPE kind);

    int GetStrengthLevel() { return m_nStrength; }
    void SetStrengthLevel(int level);
    int GetOwnerID() { return m_nOwnerId; }
    // Moves the item to a hero (n > 0) or back to the bag (0).
    void SetOwnerID(int owner);
    int GetAttrID() { return m_nAttrId; }
    void SetAttrID(int id);
    int GetGodID() { return m_nGodId; }
    void SetGodID(int id);
    int GetGodStar() { return m_nGodStar; }
    void SetGodStar(int star);
    int GetCurGodExp() { return m_nCurGodExp; }
    void SetCurGodExp(int exp) { m_nCurGodExp = exp; }
    int GetUpGodExp() { return m_nUpGodExp; }
    void SetUpGodExp(int exp) { m_nUpGodExp = exp; }

    // Sockets count from 1; positions outside 1..count read 0 and are not
    // written.
    int getGemIdByPos(int pos);
    void setGemIdByPos(int pos, int gemId);
    int GetGemCount() { return static_cast<int>(m_vecGems.size()); }
    // JSON object text: socket position -> gem id (0 for an empty socket).
    std::string GetGemsIDJson();

    // The scripts' getEquipAttrById(instance id, stat), truncated; 0 when
    // the call fails.
    int GetAttack();
    int GetDefence();
    int GetMDefence();
    int GetHealth();
    int GetCritDamage();
    int GetHit();
    int GetMiss();
    int GetBlock();
    int GetUnblock();
    int GetFortitude();
    int GetPower();

private:
    bool inBag() const { return m_nOwnerId == 0; }
    int scriptStat(const char* stat);

    int m_nInstanceId = 0;
    int m_nFightForce = 0;
    int m_nTableId = 0;
    int m_nAttrId = 0;
    int m_nStrength = 0;
    std::vector<int> m_vecGems;
    int m_nOwnerId = 0;
    int m_nGodId = 0;
    int m_nCurGodExp = 0;
    int m_nUpGodExp = 0;
    int m_nGodStar = 0;
    SequipsCfg* m_pRow = nullptr;
};
