// Helpers shared by the test programs.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system temp folder, removed with everything in
// it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return m_path; }
    // Writes a file under the folder, creating its parent folders.
    std::string write(const std::string& relative, const std::string& content) const;

private:
    std::string m_path;
};

// Collects the engine log while alive (and keeps it off stderr). Worker
// threads (HTTP client, updater) log into it while the test thread reads
// it: every member takes the lock, and lines() hands out a copy.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines() const;
    bool contains(const std::string& fragment) const;
    size_t count(const std::string& fragment) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;   // guarded by m_mutex
};

// The engine log's debug level on (or off) while alive, the level before
// restored: for tests that read lines logged only at that level.
class DebugLevel {
public:
    explicit DebugLevel(bool on = true);
    ~DebugLevel();
    DebugLevel(const DebugLevel&) = delete;
    DebugLevel& operator=(const DebugLevel&) = delete;

private:
    bool m_wasOn;
};

// A GL test that gets no GL context fails with the reason, unless the
// environment sets CLIENT_ALLOW_NO_GL=1 (a machine known to have no GL), in
// which case it is skipped. Use in a test body or SetUp:
//     CLIENT_REQUIRE_GL(view->isOpenGLReady(), view->getFailureReason());
bool noGLAllowed();
#define CLIENT_REQUIRE_GL(available, why)                                                                  \
    do {                                                                                                   \
        if (!(available)) {                                                                                \
            if (testsupport::noGLAllowed()) GTEST_SKIP() << "no GL context (" << (why) << ")";             \
            FAIL() << "no GL context (" << (why) << "); set CLIENT_ALLOW_NO_GL=1 to skip the GL tests on " \
                   << "a machine without GL";                                                              \
        }                                                                                                  \
    } while (0)

// Path of a file in tests/fixtures.
std::string fixture(const std::string& relative);
std::string readFile(const std::string& path);

}  // namespace testsupport
