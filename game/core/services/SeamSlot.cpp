/*
 * Writes the one log line of every default seam implementation through the engine log.
 */
#include "core/services/SeamSlot.h"

#include "CCLog.h"

void LogSeamStandIn(const char* seam, const std::string& what) {
    cocos2d::CCLog("%s: %s (not connected yet)", seam, what.c_str());
}
