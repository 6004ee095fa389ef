#include "update/UpdateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "update/AssetsManager.h"

namespace updatefiles {

namespace {

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable.
void syncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    syncFolder(slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash)));
}

}  // namespace

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool copyFileSynced(const std::string& source, const std::string& destination) {
    if (!cocos2d::extension::AssetsManager::ensureLocalDirectory(destination)) return false;
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) return false;
    ::unlink(destination.c_str());
    int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        std::fclose(in);
        return false;
    }
    char chunk[1024];
    bool ok = true;
    size_t n;
    while (ok && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0) ok = writeAll(out, chunk, n);
    ok = ok && !std::ferror(in) && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    std::fclose(in);
    return ok;
}

bool readWholeFile(const std::string& path, std::string* out) {
    out->clear();
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) return false;
    struct stat st;
    if (::fstat(::fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) {   // a folder opens too
        std::fclose(fp);
        return false;
    }
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, fp)) > 0) out->append(buffer, n);
    bool ok = !std::ferror(fp);
    std::fclose(fp);
    return ok;
}

bool writeFileAtomic(const std::string& path, const std::string& data) {
    if (!cocos2d::extension::AssetsManager::ensureLocalDirectory(path)) return false;
    const std::string aside = path + ".tmp";
    ::unlink(aside.c_str());
    int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(aside.c_str(), path.c_str()) == 0) {
        syncFolderOf(path);
        return true;
    }
    ::unlink(aside.c_str());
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
