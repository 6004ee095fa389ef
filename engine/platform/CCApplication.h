// The desktop application: the one shared application object (the game's
// delegate derives from it and registers itself by being constructed), the
// device queries and the hand-over to the frame caller. Main thread only.
#pragma once

#include <string>

#include "CCApplicationProtocol.h"

NS_CC_BEGIN

class CCApplication : public CCApplicationProtocol {
public:
    CCApplication();
    ~CCApplication() override;

    // The application constructed last and not yet destroyed, or null.
    static CCApplication* sharedApplication();

    // Routes the director's animation interval to this application, calls
    // applicationDidFinishLaunching and, when it succeeds, starts the frame
    // caller. The desktop controller then drives the refresh loop.
    // Returns 0.
    int run();

    // Forwards to the frame caller (the director's startAnimation calls it).
    void setAnimationInterval(double interval) override;
    ccLanguageType getCurrentLanguage() override;
    TargetPlatform getTargetPlatform() override;

    // The model name for this machine's uname() machine field (logged).
    std::string getDeviceId() override;
    // The distribution's VERSION_ID from /etc/os-release, else the kernel
    // release of uname().
    std::string getOSVersion() override;

    // The model-name table: exact, case-sensitive match; a name in no row
    // comes back unchanged.
    static std::string deviceModelName(const std::string& machine);
    // VERSION_ID of an os-release text ("" when absent); quotes removed.
    static std::string osReleaseVersion(const std::string& osRelease);
    // The language of a locale name such as "zh_CN.UTF-8"; English when
    // unknown.
    static ccLanguageType languageFromLocale(const std::string& locale);

private:
    static CCApplication* sm_pSharedApplication;
};

NS_CC_END
