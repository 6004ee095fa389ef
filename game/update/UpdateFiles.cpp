#include "update/UpdateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "CCFileWrite.h"
#include "update/AssetsManager.h"

namespace updatefiles {

void syncFolder(const std::string& folder) { cocos2d::ccSyncFolder(folder); }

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
    while (ok && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0) ok = cocos2d::ccWriteAll(out, chunk, n);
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
    return cocos2d::extension::AssetsManager::ensureLocalDirectory(path) && cocos2d::ccWriteFileReplacing(path, data);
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
