#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "DeviceClock.h"
#include "core/util/Log.h"
#include "test_support.h"

namespace {

// Entry and start times come from the device clock; the tests set it.
void setClock(time_t seconds, long microseconds = 0) {
    cocos2d::DeviceClock::set(0.0, static_cast<double>(seconds) + microseconds / 1e6);
}

// Runs the log with a fixed clock in UTC, inside a temporary working folder.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz) m_tz = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
        char cwd[PATH_MAX];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
        m_cwd = cwd;
        ASSERT_EQ(0, chdir(m_dir.path().c_str()));
        setClock(0);
        m_first = CLog::GetInstance()->GetEntries().size();
    }
    void TearDown() override {
        cocos2d::DeviceClock::useSystemClock();
        CLog::GetInstance()->SetWriteFlag(false);
        EXPECT_EQ(0, chdir(m_cwd.c_str()));
        if (m_hadTz) setenv("TZ", m_tz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::string line(size_t i) const {
        const CLog* log = CLog::GetInstance();
        return log->FormatLine(log->GetEntries().at(m_first + i), 1023);
    }

    testsupport::TempDir m_dir;
    std::string m_cwd;
    bool m_hadTz = false;
    std::string m_tz;
    size_t m_first = 0;
};

const time_t kMorning = 1709370303;  // 2024-03-02 09:05:03 UTC

}  // namespace

TEST_F(LogTest, EntriesKeepLevelTimeAndText) {
    CLog* log = CLog::GetInstance();
    setClock(kMorning);
    log->Print(CLog::error, "a=%d", 5);
    setClock(kMorning + 1);
    log->Print(CLog::info, "%s", "second");
    log->Print(CLog::waring, "third");
    EXPECT_EQ("error: [2024-03-02 09:05:03] a=5\n", line(0));
    EXPECT_EQ("info: [2024-03-02 09:05:04] second\n", line(1));
    EXPECT_EQ("waring: [2024-03-02 09:05:04] third\n", line(2));
    EXPECT_EQ(std::string("Log.txt"), log->GetPath());
}

TEST_F(LogTest, LongTextsAreCut) {
    CLog* log = CLog::GetInstance();
    log->Print(CLog::info, "%s", std::string(2000, 'x').c_str());
    EXPECT_EQ(511u, log->GetEntries().back().text.size());
    // A cut line keeps its line end, so the next entry starts a line of its own.
    std::string echoed = log->FormatLine(log->GetEntries().back(), 511);
    EXPECT_EQ(511u, echoed.size());
    EXPECT_EQ('\n', echoed.back());
}

TEST_F(LogTest, WriteNeedsTheFlagAndRewritesEverything) {
    CLog* log = CLog::GetInstance();
    setClock(kMorning);
    log->Print(CLog::error, "first");
    log->SetWriteFlag(false);
    log->Write();
    EXPECT_NE(0, access("Log.txt", F_OK));

    log->SetWriteFlag(true);
    log->Write();
    setClock(kMorning + 1);
    log->Print(CLog::info, "later");
    log->Write();
    std::string written = testsupport::readFile("Log.txt");
    std::string expected;
    for (const CLog::Data& entry : log->GetEntries()) expected += log->FormatLine(entry, 1023);
    EXPECT_EQ(expected, written);
    EXPECT_NE(std::string::npos, written.find("error: [2024-03-02 09:05:03] first\ninfo: [2024-03-02 09:05:04] later\n"));
}

TEST_F(LogTest, StopWatchKeepsNameAndStartTime) {
    setClock(100, 5);
    StopWatch watch("layout");
    EXPECT_EQ("layout", watch.name());
    EXPECT_EQ(100, watch.startTime().tv_sec);
    setClock(101, 7);
    watch.end();
    EXPECT_EQ(101, watch.startTime().tv_sec);
    EXPECT_EQ(7, watch.startTime().tv_usec);
    watch.start(nullptr);
    EXPECT_EQ("", watch.name());
}

TEST_F(LogTest, EchoPrintsEachNewLine) {
    CLog* log = CLog::GetInstance();
    setClock(kMorning);
    log->SetEchoFlag(true);
    ::testing::internal::CaptureStdout();
    log->Print(CLog::waring, "echo %s", "me");
    std::string out = ::testing::internal::GetCapturedStdout();
    log->SetEchoFlag(false);
    EXPECT_EQ("waring: [2024-03-02 09:05:03] echo me\n", out);
}

// Text from files and replies in one log line: nothing a terminal would
// act on, nothing that is not UTF-8, and no more than the bound.
TEST(TextForLog, EscapesWhatATerminalWouldActOnAndCutsLongTexts) {
    const std::pair<std::string, std::string> cases[] = {
        {"a.lua", "a.lua"},
        {"caf\xC3\xA9 \xE2\x9C\x93", "caf\xC3\xA9 \xE2\x9C\x93"},        // UTF-8 stays
        {"\x1B[2Jx\x07", "\\x1B[2Jx\\x07"},                               // ESC, BEL
        {std::string("a\0b\n\r\t\x7F", 7), "a\\x00b\\x0A\\x0D\\x09\\x7F"},
        {"\xC2\x9B" "31m", "\\xC2\\x9B31m"},                              // a C1 control in UTF-8
        {"\xFF\xC3(", "\\xFF\\xC3("},                                     // no UTF-8
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},                                 // a replacement char written out
        {"a\\x41", "a\\\\x41"},                                           // no escape can be forged
    };
    for (const auto& c : cases) EXPECT_EQ(textForLog(c.first), c.second) << c.second;
    EXPECT_EQ(textForLog("abcdef", 4), "abcd... (6 bytes)");
    // The cut never splits a character.
    EXPECT_EQ(textForLog("ab\xC3\xA9", 3), "ab... (4 bytes)");
    EXPECT_EQ(textForLog(std::string(1 << 20, 'x')).size(), kLogTextMax + std::string("... (1048576 bytes)").size());
}
