// Device queries, the shared application and run().
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "CCApplication.h"
#include "CCDirectorCaller.h"
#include "CCFileUtils.h"
#include "test_support.h"

USING_NS_CC;

namespace {

// Rows map machine strings to model names. The second block, with no matching row, must come back
// unchanged.
TEST(DeviceModelName, TableIsExactAndCaseSensitive) {
    const struct {
        const char* machine;
        const char* model;
    } rows[] = {
        {"x86_64", "Simulator"},    {"i386", "Simulator"},      {"iPhone1,1", "iPhone_1"},
        {"iPhone1,2", "iPhone_3"},  {"iPhone2,1", "iPhone_3S"}, {"iPhone3,2", "iPhone_4"},
        {"iPhone4,1", "iPhone_4S"}, {"iPhone5,2", "iPhone_5"},  {"iPhone5,4", "iPhone_5C"},
        {"iPhone6,1", "iPhone_5S"}, {"iPod1,1", "iPod_Touch_1"}, {"iPod5,1", "iPod_Touch_5"},
        {"iPad1,1", "iPad_1"},      {"iPad2,4", "iPad_2"},      {"iPad2,5", "iPad_Mini"},
        {"iPad3,3", "iPad_3"},      {"iPad3,6", "iPad_4"},      {"ipad4,1", "iPad_Air"},
        {"ipad4,6", "iPad_Mini_2"},
        // No row: unchanged.
        {"iPad4,1", "iPad4,1"},     {"IPHONE1,1", "IPHONE1,1"}, {"X86_64", "X86_64"},
        {"x86_64 ", "x86_64 "},     {"iPhone1", "iPhone1"},     {"aarch64", "aarch64"},
        {"", ""},
    };
    for (const auto& row : rows) {
        // Matching is exact, so "ipad4,1" maps to iPad_Air while "iPad4,1", any other case, a
        // trailing space or the empty string comes back as given.
        EXPECT_EQ(row.model, CCApplication::deviceModelName(row.machine)) << row.machine;
    }
}

TEST(OsReleaseVersion, ReadsVersionIdQuotedOrNot) {
    // VERSION_ID is found on any line of a multi-line text, and its quotes are stripped.
    EXPECT_EQ("12", CCApplication::osReleaseVersion("NAME=\"Debian\"\nVERSION_ID=\"12\"\nID=debian\n"));
    EXPECT_EQ("22.04", CCApplication::osReleaseVersion("VERSION_ID=22.04"));
    // Only VERSION_ID counts: a VERSION line alone gives an empty result, as does empty input.
    EXPECT_EQ("", CCApplication::osReleaseVersion("VERSION=\"12 (bookworm)\"\n"));
    EXPECT_EQ("", CCApplication::osReleaseVersion(""));
}

TEST(LanguageFromLocale, FirstTwoLettersDecide) {
    EXPECT_EQ(kLanguageChinese, CCApplication::languageFromLocale("zh_CN.UTF-8"));
    EXPECT_EQ(kLanguageJapanese, CCApplication::languageFromLocale("ja_JP"));
    // A locale whose first two letters match no language, such as "C" or empty, falls back to
    // English.
    EXPECT_EQ(kLanguageEnglish, CCApplication::languageFromLocale("C.UTF-8"));
    EXPECT_EQ(kLanguageEnglish, CCApplication::languageFromLocale(""));
}

// Counts launches and returns launchResult from the launch hook, so run() can be checked on both
// outcomes.
class RecordingApp : public CCApplication {
public:
    bool launchResult = true;
    int launches = 0;
    bool applicationDidFinishLaunching() override { ++launches; return launchResult; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(Application, SharedWhileAliveAndBaseHooksAreQuiet) {
    EXPECT_EQ(nullptr, CCApplication::sharedApplication());
    {
        RecordingApp app;
        EXPECT_EQ(&app, CCApplication::sharedApplication());
        EXPECT_EQ("dev", app.getSDKPlatform());
        EXPECT_EQ(kTargetLinux, app.getTargetPlatform());
        EXPECT_FALSE(app.getDeviceId().empty());
        EXPECT_FALSE(app.getOSVersion().empty());
        // The base hooks are called with a listener registered; the test expects only that each
        // returns.
        AppChangeEventDelegate listener;
        app.registerAppNotify(&listener);
        app.keyboardWillHide();
        app.dispatchOneKey(4);
        app.unregisterAppNotify(&listener);
    }
    EXPECT_EQ(nullptr, CCApplication::sharedApplication());
}

TEST(Application, RunStartsTheFrameCallerOnlyAfterASuccessfulLaunch) {
    for (bool ok : {false, true}) {
        RecordingApp app;
        app.launchResult = ok;
        // run() returns 0 whether or not the launch succeeded, and it calls the launch hook
        // exactly once.
        EXPECT_EQ(0, app.run());
        EXPECT_EQ(1, app.launches);
        // The frame caller runs only when the launch hook returned true.
        EXPECT_EQ(ok, CCDirectorCaller::sharedDirectorCaller()->isRunning());
        // Destroying the caller lets the second pass start from one that is not running.
        CCDirectorCaller::destroy();
    }
}

TEST(Application, SetAnimationIntervalReachesTheFrameCaller) {
    RecordingApp app;
    app.setAnimationInterval(1.0 / 46);
    // At 60 refreshes a second, an interval of 1/46 s is 60/46 ≈ 1.304 refreshes per frame.
    EXPECT_FLOAT_EQ(60.0f / 46.0f, CCDirectorCaller::unit);
    EXPECT_TRUE(CCDirectorCaller::sharedDirectorCaller()->isRunning());
    CCDirectorCaller::destroy();
    // unit and count are static and outlive destroy(), so reset them for later tests.
    CCDirectorCaller::unit = CCDirectorCaller::count = CCDirectorCaller::kInitialUnit;
}

TEST(WritablePath, CreatedWithParentsWhenMissingAndLeftAloneWhenPresent) {
    testsupport::TempDir caches;
    // Neither "deep" nor "er" exists yet, so the writable path needs its parents created.
    CCFileUtils::setCachesDirectory(caches.path() + "/deep/er");
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    const std::string expected = caches.path() + "/deep/er/tmpupdate";
    EXPECT_EQ(expected, fu->getWritablePath());
    struct stat st;
    ASSERT_EQ(0, ::stat(expected.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    caches.write("deep/er/tmpupdate/version/kept.txt", "x");
    EXPECT_EQ(expected, fu->getWritablePath());
    // A second call must not clear or recreate a folder that is already there.
    EXPECT_EQ("x", testsupport::readFile(expected + "/version/kept.txt"));
    CCFileUtils::setCachesDirectory("");
}

}  // namespace
