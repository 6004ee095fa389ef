/*
 * Calls the city's script plug-in installers. Each call first requires the setup script, so the
 * installer functions exist whatever ran before. It then passes the host widget, the plug-in name
 * and, where taken, the flag as 1 or 0.
 */
#include "city/CityPlugins.h"

#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"

const char* const kPlayerInfoPlugin = "_mainCityPlayerInfo";
const char* const kCurrencyPlugin = "_mainCityPlugin1";
const char* const kLeftBottomPlugin = "_mainCityLeftBottom";

namespace {

void requireSetup() { executeScriptChunk("require 'ceremony/mcplugin/setup'"); }

}  // namespace

void _callPlayerInfoInstall(cocos2d::extension::UIWidget* host, const char* name, bool b) {
    requireSetup();
    // installPlayerInfo also receives a fixed fourth argument of 1.
    executeVoidFunc("installPlayerInfo", "xsbi", host, name, b ? 1 : 0, 1);
}

void _callPlugInInstall(cocos2d::extension::UIWidget* host, const char* name, bool b) {
    requireSetup();
    executeVoidFunc("installPlugIns", "xsb", host, name, b ? 1 : 0);
}

void _callLeftBottomInstall(cocos2d::extension::UIWidget* host, const char* name) {
    requireSetup();
    executeVoidFunc("installLeftBottom", "xs", host, name);
}
