// Helpers shared by the test programs.
#pragma once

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

// Collects the engine log while alive (and keeps it off stderr). Lines may
// arrive from any thread (the updater's and the HTTP client's workers log
// too); every member takes the capture's lock, and lines() answers a copy.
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
    mutable std::mutex m_mutex;   // guards m_lines
    std::vector<std::string> m_lines;
};

// Path of a file in tests/fixtures.
std::string fixture(const std::string& relative);
std::string readFile(const std::string& path);

}  // namespace testsupport
