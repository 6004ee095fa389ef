// Finding and reading the program's files.
// A relative name is looked up in each search path in order; the first path
// where the file exists wins and the answer is cached until
// purgeCachedEntries(). Relative search paths hang off the resource root.
// Main thread only, except getFileData on an absolute path, which the
// updater's threads also use.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ccMacros.h"

NS_CC_BEGIN

class CCFileUtils {
public:
    static CCFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    // The file's bytes in a new[] buffer the caller deletes with delete[],
    // or null (and *size 0) with one log line when it cannot be read. An
    // empty file gives a non-null buffer and *size 0.
    unsigned char* getFileData(const char* fileName, const char* mode, unsigned long* size);
    // Whole file as text; empty when missing.
    std::string getFileString(const std::string& fileName);

    // The full path of a file found in the search paths, or the name itself
    // when no search path has it.
    std::string fullPathForFilename(const char* fileName);
    std::string fullPathFromRelativeFile(const char* fileName, const char* relativeFile);
    void purgeCachedEntries();

    void setSearchPaths(const std::vector<std::string>& searchPaths);
    void addSearchPath(const char* path);
    void removeSearchPath(const char* path);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    void setSearchResolutionsOrder(const std::vector<std::string>& order) { m_resolutionsOrder = order; }
    const std::vector<std::string>& getSearchResolutionsOrder() const { return m_resolutionsOrder; }

    // Where relative search paths start; the client sets its resources
    // folder here. Always ends with "/".
    void setDefaultResourceRootPath(const std::string& root);
    const std::string& getDefaultResourceRootPath() const { return m_defaultResRootPath; }

    // The update root: "<caches>/tmpupdate", no trailing "/", created when
    // missing (every call checks again). <caches> is $CLIENT_CACHE_DIR when
    // set, else $XDG_CACHE_HOME (or ~/.cache) plus "/client".
    std::string getWritablePath();
    // Tests point the caches folder elsewhere; empty restores the default.
    static void setCachesDirectory(const std::string& dir);
    static std::string cachesDirectory();

    bool isFileExist(const std::string& filePath);
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    // Whether a file name read from content (an atlas page, a sheet's
    // texture, a layout picture, an animation) or named by a server stays
    // inside the folder it is resolved in: not empty, not absolute, no NUL
    // and no ".." part. "\" separates parts as "/" does, since names written
    // on other systems use it and the updater turns it into "/".
    static bool isNameInsideFolder(const std::string& name);

    // Tests watch the files the program opens: the observer is called with
    // the full path of every file getFileData opens (from whichever thread
    // reads it). Null removes it.
    typedef void (*OpenObserver)(const std::string& fullPath);
    static void setOpenObserver(OpenObserver observer);
    void setPopupNotify(bool notify) { m_popupNotify = notify; }
    bool isPopupNotify() const { return m_popupNotify; }

private:
    CCFileUtils();
    std::string pathWithRoot(const std::string& path) const;
    bool findFullPath(const std::string& name, std::string* out);

    std::vector<std::string> m_searchPaths;
    std::vector<std::string> m_resolutionsOrder;
    std::map<std::string, std::string> m_fullPathCache;
    std::string m_defaultResRootPath;
    bool m_popupNotify = true;
};

NS_CC_END
