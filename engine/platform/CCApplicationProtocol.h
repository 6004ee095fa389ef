// The application interface the director and the game's delegate share:
// the life-cycle calls, the frame interval, the device queries and the
// application-event listeners (keyboard hide). Main thread only.
#pragma once

#include <string>

#include "ccMacros.h"

NS_CC_BEGIN

enum ccLanguageType {
    kLanguageEnglish = 0,
    kLanguageChinese,
    kLanguageFrench,
    kLanguageItalian,
    kLanguageGerman,
    kLanguageSpanish,
    kLanguageRussian,
    kLanguageKorean,
    kLanguageJapanese,
    kLanguageHungarian,
    kLanguagePortuguese,
    kLanguageArabic
};

enum TargetPlatform {
    kTargetWindows,
    kTargetLinux,
    kTargetMacOS,
    kTargetAndroid,
    kTargetIphone,
    kTargetIpad,
    kTargetBlackBerry,
    kTargetNaCl,
    kTargetEmscripten,
    kTargetTizen
};

// A listener of application events; panels that show a text input register
// while shown and unregister when hidden.
class AppChangeEventDelegate {
public:
    virtual ~AppChangeEventDelegate() = default;
    virtual void onKeyboardWillHide() {}
};

class CCApplicationProtocol {
public:
    virtual ~CCApplicationProtocol() = default;

    // Sets the director up and runs the first scene; false stops the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Seconds between two runs of the director's main loop.
    virtual void setAnimationInterval(double interval) = 0;
    virtual ccLanguageType getCurrentLanguage() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;

    // Listener hooks: nothing here; the game's delegate keeps the listeners.
    virtual void registerAppNotify(AppChangeEventDelegate* delegate) { CC_UNUSED_PARAM(delegate); }
    virtual void unregisterAppNotify(AppChangeEventDelegate* delegate) { CC_UNUSED_PARAM(delegate); }
    virtual void keyboardWillHide() {}
    virtual void dispatchOneKey(int key) { CC_UNUSED_PARAM(key); }

    // The device model name, the system version and the channel tag; they
    // travel in the game login's arguments.
    virtual std::string getDeviceId() { return std::string(); }
    virtual std::string getOSVersion() { return std::string(); }
    virtual std::string getSDKPlatform() { return "dev"; }
};

NS_CC_END
