/*
 * Implements the desktop application object. The constructor registers the instance as the shared
 * one, and run() points the director's interval hook at it and starts the frame caller. The query
 * methods answer from the process environment and system files. The language comes from the locale
 * environment variables, the device id from uname's machine field mapped through a model table,
 * and the OS version from /etc/os-release, with uname's release as the fallback. The parsing lives
 * in three static helpers that take plain strings.
 */
#include "CCApplication.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCLog.h"

NS_CC_BEGIN

CCApplication* CCApplication::sm_pSharedApplication = nullptr;

namespace {

// A machine-name row: up to four names, with unused slots left null by aggregate initialization,
// and the model they map to.
struct ModelRow {
    const char* names[4];
    const char* model;
};

// Rows in order; the first row holding the machine name wins. The lower-case
// "ipad4" names are as the devices were recorded and match only themselves.
const ModelRow kModelRows[] = {
    {{"i386", "x86_64"}, "Simulator"},
    {{"iPhone1,1"}, "iPhone_1"},
    {{"iPhone1,2"}, "iPhone_3"},
    {{"iPhone2,1"}, "iPhone_3S"},
    {{"iPhone3,1", "iPhone3,2"}, "iPhone_4"},
    {{"iPhone4,1"}, "iPhone_4S"},
    {{"iPhone5,1", "iPhone5,2"}, "iPhone_5"},
    {{"iPhone5,3", "iPhone5,4"}, "iPhone_5C"},
    {{"iPhone6,1", "iPhone6,2"}, "iPhone_5S"},
    {{"iPod1,1"}, "iPod_Touch_1"},
    {{"iPod2,1"}, "iPod_Touch_2"},
    {{"iPod3,1"}, "iPod_Touch_3"},
    {{"iPod4,1"}, "iPod_Touch_4"},
    {{"iPod5,1"}, "iPod_Touch_5"},
    {{"iPad1,1"}, "iPad_1"},
    {{"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}, "iPad_2"},
    {{"iPad2,5", "iPad2,6", "iPad2,7"}, "iPad_Mini"},
    {{"iPad3,1", "iPad3,2", "iPad3,3"}, "iPad_3"},
    {{"iPad3,4", "iPad3,5", "iPad3,6"}, "iPad_4"},
    {{"ipad4,1", "ipad4,2", "ipad4,3"}, "iPad_Air"},
    {{"ipad4,4", "ipad4,5", "ipad4,6"}, "iPad_Mini_2"},
};

}  // namespace

CCApplication::CCApplication() {
    // The last constructed instance wins; earlier ones can no longer be reached through
    // sharedApplication.
    sm_pSharedApplication = this;
}

CCApplication::~CCApplication() {
    // The pointer is cleared only while it still points here, so destroying an older instance
    // leaves a newer one registered.
    if (sm_pSharedApplication == this) sm_pSharedApplication = nullptr;
}

CCApplication* CCApplication::sharedApplication() {
    return sm_pSharedApplication;
}

int CCApplication::run() {
    // Every start of the director's animation passes its interval here.
    CCDirector::s_applicationIntervalHook = [](double interval) {
        // The hook looks the application up on every call instead of capturing it, so it does
        // nothing once no application is registered.
        if (CCApplication* app = CCApplication::sharedApplication()) app->setAnimationInterval(interval);
    };
    // A false from the game's launch skips the frame caller, and run still returns 0.
    if (applicationDidFinishLaunching()) {
        CCDirectorCaller::sharedDirectorCaller()->startMainLoop();
    }
    return 0;
}

void CCApplication::setAnimationInterval(double interval) {
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(interval);
}

ccLanguageType CCApplication::getCurrentLanguage() {
    // The first of the locale variables that is set decides, as for
    // messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty value counts as unset, so LC_ALL="" falls through to LC_MESSAGES, and with none
        // set the result is English.
        if (value && *value) return languageFromLocale(value);
    }
    return kLanguageEnglish;
}

TargetPlatform CCApplication::getTargetPlatform() {
    return kTargetLinux;
}

std::string CCApplication::getDeviceId() {
    struct utsname info;
    std::string machine;
    // If uname fails, the machine name stays empty; an empty name matches no row, so "" is
    // returned.
    if (uname(&info) == 0) machine = info.machine;
    CCLog("device machine name: %s", machine.c_str());
    return deviceModelName(machine);
}

std::string CCApplication::getOSVersion() {
    // A missing file, or one with no VERSION_ID line, falls back to the kernel release. If uname
    // also fails, the result is an empty string.
    std::ifstream in("/etc/os-release");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        std::string version = osReleaseVersion(text.str());
        if (!version.empty()) return version;
    }
    struct utsname info;
    if (uname(&info) == 0) return info.release;
    return std::string();
}

std::string CCApplication::deviceModelName(const std::string& machine) {
    for (const ModelRow& row : kModelRows) {
        for (const char* name : row.names) {
            // The null check skips the unused slots of rows with fewer than four names.
            if (name && machine == name) return row.model;
        }
    }
    return machine;
}

std::string CCApplication::osReleaseVersion(const std::string& osRelease) {
    std::istringstream lines(osRelease);
    std::string line;
    const std::string key = "VERSION_ID=";
    while (std::getline(lines, line)) {
        // Only lines that start exactly with VERSION_ID= count, and the first such line wins.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        // Quotes are stripped only when both ends match: "\"22.04\"" gives 22.04, while "\"22.04"
        // keeps its quote. A lone quote character is kept, since stripping needs at least two
        // characters.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return std::string();
}

ccLanguageType CCApplication::languageFromLocale(const std::string& locale) {
    struct Code {
        const char* code;
        ccLanguageType language;
    };
    static const Code kCodes[] = {
        {"zh", kLanguageChinese},   {"fr", kLanguageFrench},    {"it", kLanguageItalian},
        {"de", kLanguageGerman},    {"es", kLanguageSpanish},   {"ru", kLanguageRussian},
        {"ko", kLanguageKorean},    {"ja", kLanguageJapanese},  {"hu", kLanguageHungarian},
        {"pt", kLanguagePortuguese}, {"ar", kLanguageArabic},
    };
    // Only the first two characters decide, case-sensitively: "de_DE.UTF-8" gives German, "zh_TW"
    // gives Chinese just as "zh_CN" does, and "C" or "POSIX" give English.
    std::string code = locale.substr(0, 2);
    for (const Code& c : kCodes) {
        if (code == c.code) return c.language;
    }
    return kLanguageEnglish;
}

NS_CC_END
