/*
 * Logs script text with a "[Lua] " prefix; a null text is logged as an empty one.
 */
#include "core/script/MsgPrinter.h"

#include "CCLog.h"

void MsgPrinter::show(const char* text) { cocos2d::CCLog("[Lua] %s", text ? text : ""); }
