#pragma once
// The script plug-ins the city installs into its plug-in host: the player
// information, the currencies and the left-bottom buttons. Each first
// requires 'ceremony/mcplugin/setup', then calls the plug-in's installer
// with the host widget and the plug-in's name. Main thread only.

namespace cocos2d {
namespace extension {
class UIWidget;
}
}  // namespace cocos2d

// The names the scripts' frames are installed and later addressed under.
extern const char* const kPlayerInfoPlugin;   // "_mainCityPlayerInfo"
extern const char* const kCurrencyPlugin;     // "_mainCityPlugin1"
extern const char* const kLeftBottomPlugin;   // "_mainCityLeftBottom"

// installPlayerInfo(host, name, b, 1).
void _callPlayerInfoInstall(cocos2d::extension::UIWidget* host, const char* name, bool b);
// installPlugIns(host, name, b).
void _callPlugInInstall(cocos2d::extension::UIWidget* host, const char* name, bool b);
// installLeftBottom(host, name).
void _callLeftBottomInstall(cocos2d::extension::UIWidget* host, const char* name);
