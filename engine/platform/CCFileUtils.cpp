/*
 * Resolves resource names to file paths by trying each search path with each resolution folder in
 * order, and caches each hit by name. It also reads files into heap buffers. The single shared
 * instance is built on first use, rooted at CLIENT_RESOURCE_ROOT or "./". Any change to the root
 * or to the search paths clears the cache, so stale hits are not returned. An optional observer
 * hears each file that getFileData opens. The caches directory comes from an override, the
 * environment or HOME, and the writable folder under it is created on demand.
 */
#include "CCFileUtils.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "CCLog.h"

NS_CC_BEGIN

namespace {
CCFileUtils* g_fileUtils = nullptr;
std::string g_cachesOverride;
// Stored and loaded atomically so the pointer is read whole.
std::atomic<CCFileUtils::OpenObserver> g_openObserver{nullptr};

bool pathExists(const std::string& path) {
    struct stat st;
    // True for any existing entry, directories included.
    return ::stat(path.c_str(), &st) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// mkdir -p; the umask decides the final mode.
void makeDirs(const std::string& path) {
    // Builds each prefix up to the next slash: "a/b/c" tries "a", "a/b", then "a/b/c". The search
    // starts past index 0, so a leading "/" alone is never made. mkdir failures are ignored.
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (!partial.empty() && !pathExists(partial)) ::mkdir(partial.c_str(), 0777);
    }
}
}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils() {
    // Built lazily; after purgeFileUtils the next call builds a fresh one.
    if (!g_fileUtils) g_fileUtils = new CCFileUtils();
    return g_fileUtils;
}

void CCFileUtils::purgeFileUtils() {
    delete g_fileUtils;
    g_fileUtils = nullptr;
}

CCFileUtils::CCFileUtils() {
    const char* root = std::getenv("CLIENT_RESOURCE_ROOT");
    // The root always ends with a slash, so names can be appended to it directly.
    m_defaultResRootPath = withSlash(root && *root ? root : "./");
    m_searchPaths.push_back(m_defaultResRootPath);
    // An empty entry means the search path itself, with no resolution folder.
    m_resolutionsOrder.push_back("");
}

std::string CCFileUtils::pathWithRoot(const std::string& path) const {
    return withSlash(isAbsolutePath(path) ? path : m_defaultResRootPath + path);
}

void CCFileUtils::setDefaultResourceRootPath(const std::string& root) {
    std::string old = m_defaultResRootPath;
    m_defaultResRootPath = withSlash(root);
    // Search paths built on the old root move with it.
    for (std::string& p : m_searchPaths) {
        // Plain prefix match: with old root "./", the entry "./fonts/" becomes "/data/fonts/" when
        // the root is set to "/data".
        if (p.compare(0, old.size(), old) == 0) p = m_defaultResRootPath + p.substr(old.size());
    }
    purgeCachedEntries();
}

void CCFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    m_searchPaths.clear();
    bool hasRoot = false;
    for (const std::string& p : searchPaths) {
        std::string full = pathWithRoot(p);
        // pathWithRoot("") is the root itself, so an empty entry also counts as the root.
        if (full == m_defaultResRootPath) hasRoot = true;
        m_searchPaths.push_back(full);
    }
    // The resource root always stays searchable, last.
    if (!hasRoot) m_searchPaths.push_back(m_defaultResRootPath);
    purgeCachedEntries();
}

void CCFileUtils::addSearchPath(const char* path) {
    if (!path) return;
    m_searchPaths.push_back(pathWithRoot(path));
    purgeCachedEntries();
}

void CCFileUtils::removeSearchPath(const char* path) {
    if (!path) return;
    std::string full = pathWithRoot(path);
    for (auto it = m_searchPaths.begin(); it != m_searchPaths.end(); ++it) {
        if (*it == full) {
            // Only the first matching entry is removed.
            m_searchPaths.erase(it);
            break;
        }
    }
    purgeCachedEntries();
}

void CCFileUtils::purgeCachedEntries() { m_fullPathCache.clear(); }

bool CCFileUtils::findFullPath(const std::string& name, std::string* out) {
    // The cache is keyed by the name alone, which is why every path change purges it.
    auto cached = m_fullPathCache.find(name);
    if (cached != m_fullPathCache.end()) {
        *out = cached->second;
        return true;
    }
    for (const std::string& searchPath : m_searchPaths) {
        for (const std::string& resolution : m_resolutionsOrder) {
            // For example "./" + "hd/" + "a.png". The first existing path wins, even a directory.
            std::string candidate = searchPath + (resolution.empty() ? "" : withSlash(resolution)) + name;
            if (pathExists(candidate)) {
                m_fullPathCache[name] = candidate;
                *out = candidate;
                return true;
            }
        }
    }
    return false;
}

std::string CCFileUtils::fullPathForFilename(const char* fileName) {
    // A null name gives "" and an empty name is returned as is.
    if (!fileName || !*fileName) return fileName ? fileName : "";
    std::string name(fileName);
    if (isAbsolutePath(name)) return name;
    std::string full;
    // An unresolved name comes back unchanged, so callers get a path that may not exist.
    return findFullPath(name, &full) ? full : name;
}

std::string CCFileUtils::fullPathFromRelativeFile(const char* fileName, const char* relativeFile) {
    std::string rel = relativeFile ? relativeFile : "";
    size_t slash = rel.rfind('/');
    // The folder of relativeFile, with its slash, plus fileName. "ui/main.plist" with "a.png"
    // gives "ui/a.png"; with no slash, only fileName.
    return (slash == std::string::npos ? std::string() : rel.substr(0, slash + 1)) + (fileName ? fileName : "");
}

bool CCFileUtils::isFileExist(const std::string& filePath) {
    if (filePath.empty()) return false;
    if (isAbsolutePath(filePath)) return pathExists(filePath);
    std::string full;
    return findFullPath(filePath, &full);
}

unsigned char* CCFileUtils::getFileData(const char* fileName, const char* mode, unsigned long* size) {
    if (size) *size = 0;
    if (!fileName || !*fileName) {
        CCLog("Get data from file failed: no file name");
        return nullptr;
    }
    // Names read from text lists may carry their line ends; a name made of
    // nothing else is left as it is.
    std::string name(fileName);
    // "a.png\r\n" becomes "a.png"; "\r\n" has no other character, so find gives npos and the name
    // stays unchanged.
    size_t end = name.find_last_not_of("\r\n");
    if (end != std::string::npos) name.erase(end + 1);
    std::string full = fullPathForFilename(name.c_str());
    // Only regular files are opened, so a directory the search matched fails here. The mode
    // defaults to "rb".
    FILE* fp = isRegularFile(full) ? std::fopen(full.c_str(), mode && *mode ? mode : "rb") : nullptr;
    if (!fp) {
        CCLog("Get data from file(%s) failed: not found in search paths (resolved to %s)", fileName, full.c_str());
        return nullptr;
    }
    // Called only after a successful open, with the resolved path.
    if (OpenObserver observer = g_openObserver.load()) observer(full);
    std::fseek(fp, 0, SEEK_END);
    long length = std::ftell(fp);
    std::fseek(fp, 0, SEEK_SET);
    // ftell returns -1 on error.
    if (length < 0) {
        std::fclose(fp);
        CCLog("Get data from file(%s) failed: cannot tell its size", full.c_str());
        return nullptr;
    }
    // One extra byte for a terminating zero, so text callers can treat the buffer as a C string.
    // The reported size excludes it.
    unsigned char* buffer = new (std::nothrow) unsigned char[static_cast<size_t>(length) + 1];
    if (!buffer) {
        std::fclose(fp);
        CCLog("Get data from file(%s) failed: out of memory for its %ld bytes", full.c_str(), length);
        return nullptr;
    }
    size_t read = std::fread(buffer, 1, static_cast<size_t>(length), fp);
    std::fclose(fp);
    // fread may return fewer bytes than the length, so the terminator and the size follow what was
    // actually read.
    buffer[read] = 0;
    if (size) *size = static_cast<unsigned long>(read);
    return buffer;
}

std::string CCFileUtils::getFileString(const std::string& fileName) {
    unsigned long size = 0;
    unsigned char* data = getFileData(fileName.c_str(), "rb", &size);
    if (!data) return std::string();
    std::string text(reinterpret_cast<char*>(data), size);
    // getFileData's buffer is owned by the caller and freed with delete[].
    delete[] data;
    return text;
}

bool CCFileUtils::isNameInsideFolder(const std::string& name) {
    // Rejects rooted names, names with an embedded NUL, and any ".." component between "/" or "\".
    // "a/../b" is false, but "a/..b" and "a//b" are true.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (true) {
        const size_t end = name.find_first_of("/\\", start);
        // A npos length compares the rest of the name, so a trailing "x/.." is caught.
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

void CCFileUtils::setOpenObserver(OpenObserver observer) { g_openObserver.store(observer); }

void CCFileUtils::setCachesDirectory(const std::string& dir) { g_cachesOverride = dir; }

std::string CCFileUtils::cachesDirectory() {
    // Precedence: the override, then CLIENT_CACHE_DIR, then XDG_CACHE_HOME/client, then HOME (or
    // /tmp)/.cache/client.
    if (!g_cachesOverride.empty()) return g_cachesOverride;
    const char* env = std::getenv("CLIENT_CACHE_DIR");
    if (env && *env) return env;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/client";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.cache/client";
}

std::string CCFileUtils::getWritablePath() {
    std::string root = cachesDirectory() + "/tmpupdate";
    // Created only when missing; an existing file of that name is left in place.
    if (!pathExists(root)) makeDirs(root);   // a failure is left to the first write
    return root;
}

NS_CC_END
