/*
 * Picks the fixed text colour for each of the five quality codes; the error code and any value out
 * of range take the caller's fallback.
 */
#include "data/cfg/QualityColor.h"

cocos2d::ccColor3B QualityColor(int quality, cocos2d::ccColor3B otherwise) {
    switch (quality) {
    case E_ROLE_QUALITY_GREEN: return GK_GREEN;
    case E_ROLE_QUALITY_BLUE: return GK_BLUE;
    case E_ROLE_QUALITY_PURPLE: return GK_PURPLE;
    case E_ROLE_QUALITY_ORANGE: return GK_ORANGE;
    case E_ROLE_QUALITY_RED: return GK_RED;
    default: return otherwise;
    }
}
