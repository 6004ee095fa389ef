/*
 * Writes a file by replacing it through a rename. ccWriteFileReplacing creates "<path>.tmp", fills
 * it with ccWriteAll, syncs and closes it, renames it over path, then syncs the containing folder
 * with ccSyncFolder. Each failing step goes through fail, which records the step, the path and the
 * system's reason and answers false, so it can sit on the right of "||" in the chain of steps.
 */
#include "CCFileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

NS_CC_BEGIN

namespace {

// Always answers false, so "ok = step() || fail(...)" both clears ok and records why in one
// expression; strerror reads errno as the failed call left it.
bool fail(std::string* why, const char* step, const std::string& path) {
    if (why) *why = std::string(step) + " " + path + ": " + std::strerror(errno);
    return false;
}

// The folder part of path: "a/b/c" gives "a/b", "/c" gives "/", and a bare "c" gives ".", so
// ccSyncFolder gets a name it can open.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool ccWriteAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {   // no progress and no reason: treat as a full device
            errno = ENOSPC;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void ccSyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool ccWriteFileReplacing(const std::string& path, const std::string& data, std::string* why) {
    const std::string aside = path + ".tmp";
    ::unlink(aside.c_str());   // a leftover of an earlier failure, or a link planted there
    // O_EXCL makes the open fail rather than follow or reuse anything found at aside, such as a
    // link recreated between the unlink and this open.
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(why, "cannot create", aside);
    bool ok = ccWriteAll(fd, data.data(), data.size()) || fail(why, "cannot write", aside);
    ok = ok && (::fsync(fd) == 0 || fail(why, "cannot sync", aside));
    // A close can report a write the sync did not (some network file systems).
    const bool closed = ::close(fd) == 0;
    if (ok && !closed) ok = fail(why, "cannot close", aside);
    ok = ok && (::rename(aside.c_str(), path.c_str()) == 0 || fail(why, "cannot rename over", path));
    if (!ok) {
        // unlink may change errno; restoring it leaves the failed step's reason for the caller.
        const int saved = errno;
        ::unlink(aside.c_str());
        errno = saved;
        return false;
    }
    ccSyncFolder(folderOf(path));
    return true;
}

NS_CC_END
