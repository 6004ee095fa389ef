#include "data/GKTools.h"

#include "data/GameDataMgr.h"

int GK_TOOLS::TransferQuality(const std::string& word) {
    if (word == "red") return E_ROLE_QUALITY_RED;
    if (word == "orange") return E_ROLE_QUALITY_ORANGE;
    if (word == "purple") return E_ROLE_QUALITY_PURPLE;
    if (word == "blue") return E_ROLE_QUALITY_BLUE;
    if (word == "green") return E_ROLE_QUALITY_GREEN;
    return E_ROLE_QUALITY_ERROR;
}

std::string GK_TOOLS::GetTextForCfg(const std::string& cell) {
    CGameDataMgr::GetInst();
    return cell;
}

cocos2d::ccColor3B GK_TOOLS::GetColorRGB(int quality) {
    switch (quality) {
    case E_ROLE_QUALITY_GREEN: return GK_GREEN;
    case E_ROLE_QUALITY_BLUE: return GK_BLUE;
    case E_ROLE_QUALITY_PURPLE: return GK_PURPLE;
    case E_ROLE_QUALITY_ORANGE: return GK_ORANGE;
    case E_ROLE_QUALITY_RED: return GK_RED;
    default: return cocos2d::ccColor3B{0, 0, 0};
    }
}
