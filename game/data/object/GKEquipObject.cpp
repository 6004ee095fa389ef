/*
 * Models one equipment instance. InitWithEquip reads its record from a JSON dictionary, finds its
 * table row through CGameDataMgr, fills the gem sockets, computes the fight force and then
 * announces the item to the script pools. The setters change one field each and notify the bag,
 * select or role pools by API name. The combat stats are not stored here but asked from script.
 * m_pRow links the object to its table row: while it is null, the getters return empty values and
 * the force is 0.
 */
#include "data/object/GKEquipObject.h"

#include <cmath>
#include <memory>

#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "data/GameDataMgr.h"
#include "data/cfg/CfgRow.h"
#include "data/object/GKScriptNotify.h"

namespace {

const char* const kIconFolder = "uires/ui_3rd/icon/";

// Floors the value and clamps it to the int range: NaN gives 0, and 3e9 gives 2147483647.
int floorToInt(double v) {
    double f = std::floor(v);
    if (!(f == f)) return 0;
    if (f >= 2147483647.0) return 2147483647;
    if (f <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(f);
}

}  // namespace

CGKEquipObject::CGKEquipObject(int instanceId) : m_nInstanceId(instanceId) {}

CGKEquipObject::~CGKEquipObject() {
    if (!inBag()) return;
    gkscript::callId(gkscript::kBagPool, "deleteEquipItemAPI", m_nInstanceId);
    gkscript::callId(gkscript::kSelectPool, "deleteSelectEquipItemAPI", m_nInstanceId);
}

void CGKEquipObject::InitWithEquip(cs::CSJsonDictionary* item, int instanceId) {
    // A missing record, or a record for another instance id, leaves the object unchanged.
    if (!item || instanceId != m_nInstanceId) return;
    m_nTableId = item->getItemIntVar("id", 0);
    m_nAttrId = item->getItemIntVar("attr_id", 0);
    m_nStrength = item->getItemIntVar("strength", 0);
    m_nOwnerId = item->getItemIntVar("role", 0);
    if (cs::DictPtr god = cs::objectMember(item, "god")) {
        m_nGodId = god->getItemIntVar("attr_id", 0);
        m_nGodStar = god->getItemIntVar("star", 0);
        m_nCurGodExp = god->getItemIntVar("now_exp", 0);
        m_nUpGodExp = god->getItemIntVar("up_exp", 0);
    } else {
        m_nGodId = m_nGodStar = m_nCurGodExp = m_nUpGodExp = 0;
    }

    SequipsCfg* row = CGameDataMgr::GetInst()->GetEquipsData(m_nTableId);
    if (!row) {
        // Unknown table id: unbound, no sockets, no force, nothing announced.
        m_pRow = nullptr;
        m_vecGems.clear();
        m_nFightForce = 0;
        return;
    }
    // The record holds the whole item, so sockets it leaves out are empty.
    m_vecGems.assign(row->gemSlots > 0 ? row->gemSlots : 0, 0);
    cs::DictPtr gems(item->getSubDictionary("gems"));
    if (gems) {
        for (const std::string& name : gems->getAllMemberNames()) {
            // Member names are 1-based socket numbers. With 3 sockets, member "2" fills
            // m_vecGems[1]; names outside 1 to GetGemCount() are dropped.
            int pos = cfgAtoi(name);
            if (pos >= 1 && pos <= GetGemCount()) m_vecGems[pos - 1] = gems->getItemIntValue(name.c_str(), 0);
        }
    }
    // m_pRow is set after the sockets are filled and just before _CalcEquipPower, which reads it.
    m_pRow = row;
    _CalcEquipPower();

    // The pools are told only after the force is computed; the select pool is told whether or not
    // the item is in the bag.
    if (inBag()) gkscript::callId(gkscript::kBagPool, "createEquipItemAPI", m_nInstanceId);
    gkscript::callId(gkscript::kSelectPool, "createSelectEquipItemAPI", m_nInstanceId);
}

void CGKEquipObject::_CalcEquipPower() {
    if (!m_pRow) {
        m_nFightForce = 0;
        return;
    }
    float base = 0.0f;
    // base is the sum of every stat value in the row.
    for (const auto& stat : m_pRow->stats) base += static_cast<float>(stat.second);

    double extra = 0.0;
    SequipextrastatCfg* ex = CGameDataMgr::GetInst()->GetEquipExtraStatData(m_nAttrId);
    if (ex) {
        const float f = m_pRow->extraFactor;
        // Each extra stat is scaled by extraFactor and rounded up, and the sum is then rounded to
        // float and tripled. For factor 1.5 and extras 3, 4 and 0, this gives 5 + 6 + 0 = 11, so
        // extra is 33.
        double sum = static_cast<double>(std::ceil(f * static_cast<float>(ex->extra1))) +
                     static_cast<double>(std::ceil(f * static_cast<float>(ex->extra2))) +
                     static_cast<double>(std::ceil(f * static_cast<float>(ex->extra3)));
        extra = static_cast<double>(static_cast<float>(sum)) * 3.0;
    }

    // Example: a weapon whose stats sum to 100, with extra 33, gets floor(100 * 4 + 33) = 433.
    const std::string& slot = m_pRow->slot;
    float factor = 0.0f;
    if (slot == "weapon") factor = 4.0f;
    else if (slot == "armor") factor = 3.0f;
    else if (slot == "hat" || slot == "belt" || slot == "shoes") factor = 5.0f;

    if (factor > 0.0f) {
        m_nFightForce = floorToInt(std::floor(base * factor + static_cast<float>(extra)));
    } else if (slot == "hufu") {
        // This is worked in double: base 100 with extra 33 gives floor(150 + 33) = 183. Any other
        // slot has force 0.
        m_nFightForce = floorToInt(static_cast<double>(base) * 1.5 + extra);
    } else {
        m_nFightForce = 0;
    }
}

void CGKEquipObject::SetTableID(int id) {
    m_nTableId = id;
    SequipsCfg* row = CGameDataMgr::GetInst()->GetEquipsData(id);
    // An unknown id still changes m_nTableId but keeps the previous row, and the force is not
    // recomputed.
    if (row) m_pRow = row;
}

int CGKEquipObject::GetLevel() { return m_pRow ? m_pRow->level : 0; }

std::string CGKEquipObject::GetEquipSlot() { return m_pRow ? m_pRow->slot : std::string(); }

// The icon path is the folder plus the row's image name; the resource type argument is not used.
std::string CGKEquipObject::GetResource(E_RESOURCE_TYPE) { return m_pRow ? kIconFolder + m_pRow->image : std::string(); }

void CGKEquipObject::SetStrengthLevel(int level) {
    m_nStrength = level;
    if (inBag()) gkscript::callKeyId(gkscript::kBagPool, "updateEquipItemAPI", "wStrength", m_nInstanceId);
}

void CGKEquipObject::SetOwnerID(int owner) {
    // The old owner and the slot are read before the change, so the previous hero can still be
    // refreshed.
    const int old = m_nOwnerId;
    const std::string slot = GetEquipSlot();
    m_nOwnerId = owner;
    requireScriptModule(gkscript::kBagPool);
    // Equipping takes the item out of the bag pool and refreshes the old owner, if any, and the
    // new one. Unequipping puts it back in the bag and refreshes the old owner.
    if (owner != 0) {
        gkscript::callIdOnly("deleteEquipItemAPI", m_nInstanceId);
        requireScriptModule(gkscript::kRolePool);
        if (old > 0) gkscript::callKeyIdOnly("updateRoleItemAPI", slot.c_str(), old);
        gkscript::callKeyIdOnly("updateRoleItemAPI", slot.c_str(), owner);
    } else {
        gkscript::callIdOnly("createEquipItemAPI", m_nInstanceId);
        if (old > 0) gkscript::callKeyId(gkscript::kRolePool, "updateRoleItemAPI", slot.c_str(), old);
    }
    if (owner != old) gkscript::callKeyId(gkscript::kSelectPool, "updateSelectEquipItemAPI", "wRole", m_nInstanceId);
    // The bag and hero status checks run on every call, even when the owner is unchanged.
    executeScriptChunk("require ('ceremony/checkStatus')\t\tcheckBag()\t\tcheckHero()");
}

void CGKEquipObject::SetAttrID(int id) {
    const int old = m_nAttrId;
    m_nAttrId = id;
    // The force depends on the extra-stat row of the attribute id, so it is recomputed on every
    // call; the select pool is told only when the id really changes.
    _CalcEquipPower();
    if (id != old) gkscript::callKeyId(gkscript::kSelectPool, "updateSelectEquipItemAPI", "wAttrID", m_nInstanceId);
}

void CGKEquipObject::SetGodID(int id) {
    // Setting the same id does nothing and sends no notification.
    if (id == m_nGodId) return;
    m_nGodId = id;
    if (inBag()) gkscript::callKeyId(gkscript::kBagPool, "updateEquipItemAPI", "wGodID", m_nInstanceId);
    gkscript::callKeyId(gkscript::kSelectPool, "updateSelectEquipItemAPI", "wGodID", m_nInstanceId);
}

void CGKEquipObject::SetGodStar(int star) {
    if (star == m_nGodStar) return;
    m_nGodStar = star;
    gkscript::callKeyId(gkscript::kSelectPool, "updateSelectEquipItemAPI", "wStar", m_nInstanceId);
}

int CGKEquipObject::getGemIdByPos(int pos) {
    // Positions are 1-based: a read out of range gives 0, and a write out of range is dropped.
    if (pos < 1 || pos > GetGemCount()) return 0;
    return m_vecGems[pos - 1];
}

void CGKEquipObject::setGemIdByPos(int pos, int gemId) {
    if (pos < 1 || pos > GetGemCount()) return;
    m_vecGems[pos - 1] = gemId;
}

std::string CGKEquipObject::GetGemsIDJson() {
    cs::CSJsonDictionary dict;
    // There is one member per socket, named "1", "2" and so on; empty sockets are written as 0.
    for (int pos = 1; pos <= GetGemCount(); ++pos) {
        dict.insertItem(std::to_string(pos).c_str(), m_vecGems[pos - 1]);
    }
    return dict.getDescription();
}

int CGKEquipObject::scriptStat(const char* stat) {
    // Every stat getter below goes through here, so each call runs script; no value is cached on
    // the object.
    return gkscript::truncatedNumber(executeNumberFunc("getEquipAttrById", "ds", m_nInstanceId, stat));
}

int CGKEquipObject::GetAttack() { return scriptStat("attack"); }
int CGKEquipObject::GetDefence() { return scriptStat("defence"); }
int CGKEquipObject::GetMDefence() { return scriptStat("mdefence"); }
int CGKEquipObject::GetHealth() { return scriptStat("health"); }
int CGKEquipObject::GetCritDamage() { return scriptStat("critdamage"); }
int CGKEquipObject::GetHit() { return scriptStat("hit"); }
int CGKEquipObject::GetMiss() { return scriptStat("miss"); }
int CGKEquipObject::GetBlock() { return scriptStat("block"); }
int CGKEquipObject::GetUnblock() { return scriptStat("unblock"); }
int CGKEquipObject::GetFortitude() { return scriptStat("fortitude"); }
int CGKEquipObject::GetPower() { return scriptStat("power"); }
