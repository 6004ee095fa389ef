/*
 * Two scopes that make disk writes fail and undo it on destruction. FileSizeLimit lowers the soft
 * RLIMIT_FSIZE and ignores SIGXFSZ. WritesRefused removes write bits from a tree and, under euid
 * 0, clears the permission-bypass capabilities from the thread's effective set. It then probes
 * whether a file can still be made. set() reports whether each scope took effect.
 */
#include "disk_faults.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

namespace testsupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    // Ignored first, so a write past the limit returns EFBIG instead of ending the process. The
    // old handler is kept for the destructor.
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limited = m_old;
    // Only the soft limit changes. The hard limit stays as it was, so the destructor can raise the
    // soft one back.
    limited.rlim_cur = bytes;
    m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
}

namespace {

// All three capability numbers are below 32, so they sit in data[0] only.
const unsigned kBypassCapabilities = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// The calling thread's effective capabilities with or without the bypass
// ones (the permitted set is never touched). False when it cannot.
bool setBypass(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    // Turning on adds back only those bypass bits still present in the permitted set. Turning off
    // clears them from the effective set alone.
    data[0].effective = on ? data[0].effective | (data[0].permitted & kBypassCapabilities)
                           : data[0].effective & ~kBypassCapabilities;
    return syscall(SYS_capset, &header, data) == 0;
}

void setWriteBits(const std::string& folder, bool on) {
    std::error_code ec;
    const fs::perms bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const fs::perm_options how = on ? fs::perm_options::add : fs::perm_options::remove;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Removal clears owner, group and others write. Adding puts back owner write only. Errors
        // land in ec and are ignored.
        if (!it->is_symlink(ec)) fs::permissions(it->path(), on ? fs::perms::owner_write : bits, how, ec);
    }
    // The top folder is changed after its contents, with the same bits.
    fs::permissions(folder, on ? fs::perms::owner_write : bits, how, ec);
}

// Whether a file can be made in folder now.
bool canWrite(const std::string& folder) {
    const std::string probe = folder + "/.write-probe";
    // O_EXCL makes an existing file of that name fail the open too, which then counts as not
    // writable.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

WritesRefused::WritesRefused(const std::string& folder) : m_folder(folder) {
    setWriteBits(folder, false);
    // Records whether the destructor must take the capabilities back.
    if (::geteuid() == 0) m_droppedCapabilities = setBypass(false);
    // Probed after both steps, so set() is true only when this thread is really refused.
    m_set = !canWrite(folder);
}

WritesRefused::~WritesRefused() {
    // Capabilities come back before the bits, the reverse of construction.
    if (m_droppedCapabilities) setBypass(true);
    setWriteBits(m_folder, true);
}

}  // namespace testsupport
