// A disk that refuses writes, for tests of what a failed write does: a
// full disk and a folder that cannot be written.
#pragma once

#include <sys/resource.h>

#include <string>

namespace testsupport {

// The process may write no file larger than `bytes` while it lives, as on
// a nearly full disk: a write past it fails (EFBIG) instead of a signal.
// Every thread of the process is held to it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

// Takes the write bits off a folder and everything in it (links left
// alone) and puts them back on destruction. Root would write there all the
// same, so while the object lives the calling thread also gives up the
// right to bypass permissions (from its effective capabilities only, so it
// can take it back); threads started meanwhile inherit that, such as an
// updater's worker. Make it on the thread that starts them.
class WritesRefused {
public:
    explicit WritesRefused(const std::string& folder);
    ~WritesRefused();
    WritesRefused(const WritesRefused&) = delete;
    WritesRefused& operator=(const WritesRefused&) = delete;
    // False when writes there would still succeed (the test cannot run).
    bool set() const { return m_set; }

private:
    std::string m_folder;
    bool m_droppedCapabilities = false;
    bool m_set = false;
};

}  // namespace testsupport
