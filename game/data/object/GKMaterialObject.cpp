/*
 * Implements the material stack's getters over the row that GetMaterialData returns for the id.
 * Without a row every getter falls back to "", 0, -1, false or white. Two flags differ: tellsBag,
 * which the base stack asks before telling the bag about a count change, needs showInBag to equal
 * exactly 1, while showInBag() accepts any nonzero value.
 */
#include "data/object/GKMaterialObject.h"

#include "data/GameDataMgr.h"
#include "data/cfg/QualityColor.h"

namespace {
const char* const kIconFolder = "uires/ui_3rd/icon/";
}

int CGKMaterialObject::GetID() { return m_pRow ? m_pRow->id : -1; }

void CGKMaterialObject::InitWithIdCount(int id, int count) {
    if (id < 1) return;
    m_pRow = CGameDataMgr::GetInst()->GetMaterialData(id);
    // The announce flag comes from tellsBag, so materials hidden from the bag are bound and
    // counted but never announced.
    bindCount(id, count, tellsBag());
}

// Only materials listed in the bag reach the bag's item pool.
bool CGKMaterialObject::tellsBag() { return m_pRow && m_pRow->showInBag == 1; }

std::string CGKMaterialObject::GetMaterialName() { return m_pRow ? m_pRow->name : std::string(); }

cocos2d::ccColor3B CGKMaterialObject::GetMaterialNameColor() {
    if (!m_pRow) return GK_WHITE;
    // An unrecognised quality word falls back to black here, while a missing row gives white.
    return QualityColor(QualityOfWord(m_pRow->qualityWord), cocos2d::ccBLACK);
}

std::string CGKMaterialObject::GetResource() { return m_pRow ? kIconFolder + m_pRow->image : std::string(); }

std::string CGKMaterialObject::GetDesc() { return m_pRow ? m_pRow->desc : std::string(); }

std::string CGKMaterialObject::GetCategory() { return m_pRow ? m_pRow->cell2 : std::string(); }

int CGKMaterialObject::GetSellPrice() { return m_pRow ? m_pRow->sellPrice : 0; }

bool CGKMaterialObject::showInBag() { return m_pRow && m_pRow->showInBag != 0; }

bool CGKMaterialObject::showUse() { return m_pRow && m_pRow->canUse != 0; }

bool CGKMaterialObject::showSell() { return m_pRow && m_pRow->canSell != 0; }

// The kind is compared as exact strings; any other kind, including a difference in case, is not a
// combine item.
bool CGKMaterialObject::IsCombine() { return m_pRow && (m_pRow->kind == "pill" || m_pRow->kind == "merge"); }

int CGKMaterialObject::GetUseEffect() {
    if (!m_pRow) return 0;
    float v = m_pRow->useEffect;
    // Out-of-range values saturate instead of overflowing the conversion.
    if (v >= 2147483520.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(v);
}

int CGKMaterialObject::GetMergeNum() { return m_pRow ? m_pRow->mergeNum : 0; }
