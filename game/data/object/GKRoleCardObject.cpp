/*
 * Binds a stack of one hero's cards to that hero's role.dat row, then derives its name, name
 * colour, icon path, quality and frame from that row. Every getter has a fallback for a card whose
 * Initial found no row: an empty string, quality 0 or -1, or the green frame.
 */
#include "data/object/GKRoleCardObject.h"

#include "data/GameDataMgr.h"
#include "data/cfg/QualityColor.h"

namespace {
const char* const kIconFolder = "uires/ui_3rd/icon/";
}

int CGKRoleCardObject::GetID() { return m_pRow ? m_pRow->id : -1; }

void CGKRoleCardObject::Initial(int id, int count) {
    // A negative id leaves the row and the count untouched; bindCount is never called.
    if (id < 0) return;
    m_pRow = CGameDataMgr::GetInst()->GetRoleData(id);
    bindCount(id, count, m_pRow != nullptr);
}

std::string CGKRoleCardObject::GetRoleName() { return m_pRow ? m_pRow->name : std::string(); }

cocos2d::ccColor3B CGKRoleCardObject::GetRoleNameColor() { return QualityColor(m_pRow ? m_pRow->quality : -1, cocos2d::ccBLACK); }

std::string CGKRoleCardObject::GetRoleIcon(E_RESOURCE_TYPE kind) {
    if (!m_pRow) return std::string();
    std::string path = kIconFolder + m_pRow->image;
    switch (kind) {
    case E_RESOURCE_TYPE_BIG:
    case E_RESOURCE_TYPE_NORMAL: return path;
    case E_RESOURCE_TYPE_ICON: {
        // Only the first "_big" is swapped, so an image "a_big.png" gives
        // "uires/ui_3rd/icon/a_icon.png".
        size_t at = path.find("_big");
        if (at != std::string::npos) path.replace(at, 4, "_icon");
        return path;
    }
    default: return std::string();
    }
}

int CGKRoleCardObject::GetRoleQuality() { return m_pRow ? m_pRow->quality : 0; }

std::string CGKRoleCardObject::GetIconFrame() {
    static const char* const kFrames[] = {
        "uires/ui_3rd/common/bg/frame_green.png", "uires/ui_3rd/common/bg/frame_green.png",
        "uires/ui_3rd/common/bg/frame_blue.png",  "uires/ui_3rd/common/bg/frame_purple.png",
        "uires/ui_3rd/common/bg/frame_red.png",
    };
    int q = m_pRow ? m_pRow->quality : -1;
    // Qualities 0 and 1 both give green, and any quality outside 0-4 (including -1 without a row)
    // falls back to kFrames[0].
    return (q >= 0 && q < 5) ? kFrames[q] : kFrames[0];
}

std::string CGKRoleCardObject::GetRoleIcoBgImg() { return GetIconFrame(); }
