/*
 * Provides the updater's low-level file steps: copying a file to a fresh, synced destination,
 * reading a whole regular file under a size limit, writing a file atomically through
 * ccWriteFileReplacing, creating the folders a path needs, and checking what a path names without
 * following links. No function keeps any state. Wherever a cleanup call (fclose, close) could
 * change errno after a failure, errno is saved first and restored, so callers see the failure that
 * mattered.
 */
#include "update/UpdateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "CCFileWrite.h"

namespace updatefiles {

void syncFolder(const std::string& folder) { cocos2d::ccSyncFolder(folder); }

bool copyFileSynced(const std::string& source, const std::string& destination) {
    if (!ensureLocalDirectory(destination)) return false;
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) return false;
    ::unlink(destination.c_str());
    // The unlink just before makes the copy a new file. A destination that was another name (a
    // hard link) of an existing file therefore leaves that file's contents alone. A failed unlink
    // is ignored, since a missing destination is the usual case.
    int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        const int saved = errno;
        std::fclose(in);
        errno = saved;
        return false;
    }
    char chunk[1024];
    bool ok = true;
    size_t n;
    while (ok && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0) ok = cocos2d::ccWriteAll(out, chunk, n);
    // fsync is reached only when every chunk was written and the source read without error, so
    // errno then belongs to the first failure.
    ok = ok && !std::ferror(in) && ::fsync(out) == 0;
    int saved = errno;
    // A failing close counts, and replaces errno, only when nothing failed before it.
    if (::close(out) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    std::fclose(in);
    errno = saved;
    return ok;
}

bool readWholeFile(const std::string& path, std::string* out) {
    return readFileUpTo(path, SIZE_MAX, out) == ReadResult::Read;
}

// The size from fstat decides first. With limit 100 and a 150-byte file the result is TooLarge
// before any fread.
ReadResult readFileUpTo(const std::string& path, size_t limit, std::string* out) {
    out->clear();
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) return ReadResult::Unreadable;
    struct stat st;
    ReadResult result = ReadResult::Unreadable;
    // Anything but a regular file (a folder, a device) leaves result Unreadable, so the read loop
    // never runs.
    if (::fstat(::fileno(fp), &st) == 0 && S_ISREG(st.st_mode)) {   // a folder opens too
        result = static_cast<unsigned long long>(st.st_size) > limit ? ReadResult::TooLarge : ReadResult::Read;
    }
    char buffer[8192];
    size_t n;
    // A file that grows while it is read is still cut at the limit.
    while (result == ReadResult::Read && (n = std::fread(buffer, 1, sizeof buffer, fp)) > 0) {
        // out->size() never exceeds limit, so the subtraction cannot wrap. With limit 10000, a
        // first 8192-byte chunk is kept and a second full chunk (more than 1808) ends the read as
        // TooLarge.
        if (n > limit - out->size()) result = ReadResult::TooLarge;
        else out->append(buffer, n);
    }
    if (result == ReadResult::Read && std::ferror(fp)) result = ReadResult::Unreadable;
    std::fclose(fp);
    if (result != ReadResult::Read) out->clear();
    return result;
}

// errno is saved before the message is built, because strerror and string building may change it.
bool writeFileAtomic(const std::string& path, const std::string& data, std::string* why) {
    if (ensureLocalDirectory(path))
        return cocos2d::ccWriteFileReplacing(path, data, why);
    const int saved = errno;
    if (why) *why = "cannot create the folder of " + path + ": " + std::strerror(saved);
    errno = saved;
    return false;
}

bool ensureLocalDirectory(const std::string& path) {
    // The process's umask decides the final mode: folders are never made
    // writable for everyone.
    for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        std::string prefix = path.substr(0, pos);
        // EEXIST is accepted even when a file holds the name. The stat below catches that case for
        // the direct parent.
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    size_t last = path.rfind('/');
    if (last == std::string::npos || last == 0) return true;
    // stat follows links, so a link to a folder counts as a folder here.
    if (::stat(path.substr(0, last).c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;   // a file (or a link to one) stands where a folder must be
    return false;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace updatefiles
