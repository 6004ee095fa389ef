// The updater's download phase: fetch into the cache, verify, deploy into
// "version", clean up, record the new table and version. Runs on the
// download thread; only the success message is handled on the main thread.
//
// Deployment is all or nothing as far as the records go:
//   1. stage   every file is copied beside its destination and verified;
//              a failure removes the staged copies and changes nothing else
//   2. pending "hash/ver.hash" is rewritten to list only the entries that
//              stay as they are, so a crash from here on never records a
//              changed file as deployed
//   3. commit  each staged copy is renamed over its destination (the old
//              copy kept as a hard link); a failure moves every old copy
//              back and restores "hash/ver.hash"
//   4. record  "hash/version.dat", then "hash/ver.hash", each written
//              aside and renamed; a failure restores the old version text
#include <curl/curl.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "CCLog.h"
#include "update/AssetsManager.h"
#include "update/UpdateFiles.h"

NS_CC_EXT_BEGIN

namespace {


// A file may carry no more bytes than its table line says; more ends the
// transfer while it arrives.
struct FileSink {
    FILE* fp;
    size_t limit;
    size_t written = 0;
    bool overflowed = false;
};

size_t writeToFile(char* data, size_t size, size_t count, void* userdata) {
    auto* sink = static_cast<FileSink*>(userdata);
    const size_t n = size * count;
    if (n > sink->limit - sink->written) {
        sink->overflowed = true;
        return 0;
    }
    const size_t done = std::fwrite(data, 1, n, sink->fp);
    sink->written += done;
    return done;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool AssetsManager::processUpdate(PackType::Type type) {
    joinFinishedThreads();
    if (isThreadActive()) {
        CCLog("processUpdate refused: an update check or download is still running");
        return false;
    }
    if (!m_checkReady) {
        // Without a fresh server table the clean-up would remove every deployed file.
        CCLog("processUpdate refused: no finished check has listed what to download");
        return false;
    }
    // The list stays ready until the phase succeeds: after a failure the
    // player may start the same update again without a new check.
    m_updateAttempted = true;
    m_packType = type;
    m_running = true;
    m_finished = false;
    m_succeeded = false;
    m_downloadActive = true;
    m_downloadThread = std::thread(assetsManagerDownloadAndUncompress, this);
    return true;
}

void AssetsManager::assetsManagerDownloadAndUncompress(AssetsManager* self) {
    const int error = self->runDownloadPhase();
    // The thread counts as ended before its last message goes out, so a
    // listener that starts the next phase from that message is not refused.
    // Until the message is handled, finished stays false.
    self->m_running = false;
    self->workerEnded(self->m_downloadActive);
    if (error == kPhaseSucceeded) {
        auto* msg = new _Message;
        msg->what = kMsgUpdateSucceed;
        msg->obj = self;
        self->m_helper->sendMessage(msg);
    } else {
        self->sendErrorMessage(static_cast<ErrorCode>(error));
    }
}

namespace {
std::atomic<AssetsManager::StepHook> g_stepHook{nullptr};
}

void AssetsManager::setStepHookForTesting(StepHook hook) { g_stepHook = hook; }

void AssetsManager::step(const char* name) {
    if (StepHook hook = g_stepHook.load()) hook(name);
}

int AssetsManager::runDownloadPhase() {
    CCLog("down-load new version >> site 1000");
    m_hadOldTable = updatefiles::readWholeFile(rootPath("hash/ver.hash"), &m_oldTableBytes);
    m_hadOldVersion = updatefiles::readWholeFile(rootPath("hash/version.dat"), &m_oldVersionText);
    if (!download()) {
        CCLog("Failed to down-load all.");
        return NETWORK;
    }
    if (!deploy()) {
        CCLog("Failed to deploy the new version; the old one stays");
        return CREATE_FILE;
    }
    cleanup();
    cleanupCacheFolder();
    step("cleaned");
    bool recorded = saveVersionToLocal();
    if (recorded) step("version");
    if (!recorded || !updateLocalVersionMap()) {
        // The files are new now: the table stays the cut-down one written
        // before the commit, and the version text goes back to the old one.
        restoreVersionText();
        CCLog("Failed to record the new version; the next check downloads again");
        return CREATE_FILE;
    }
    step("table");
    m_checkReady = false;
    CCLog("Success update to new version");
    return kPhaseSucceeded;
}

bool AssetsManager::download() {
    CCLog("downloading version %s", m_version.c_str());
    CURL* handle = curl_easy_init();
    if (!handle) {
        CCLog("cannot init curl\n");
        return false;
    }
    size_t done = 0;
    long long bytesDone = 0;
    for (const AssetItem& item : m_downloadList) {
        char address[1024];
        std::snprintf(address, sizeof address, "%s/res/%s", m_contentBase.c_str(), item.hash.c_str());
        if (!downloadOne(handle, address, item)) {
            CCLog("%s failed to down-load", address);
            break;
        }
        ++done;
        bytesDone += item.size;
        float percent = static_cast<float>(bytesDone) / static_cast<float>(m_totalBytes) * 100;
        // Sizes come from the server: a table whose sizes do not add up
        // never shows the player a share outside 0..100.
        postMessage(kMsgProgress, percent < 0 ? 0 : (percent > 100 ? 100 : static_cast<int>(percent)));
    }
    curl_easy_cleanup(handle);
    CCLog("downloading summary %d/%d\n", static_cast<int>(done), static_cast<int>(m_downloadList.size()));
    return done == m_downloadList.size();
}

bool AssetsManager::downloadOne(CURL* handle, const std::string& address, const AssetItem& item) {
    const std::string path = joinPath(rootPath("cache"), item.hash);
    ensureLocalDirectory(path);
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) {
        sendErrorMessage(CREATE_FILE);
        CCLog("can not create file %s", path.c_str());
        return false;
    }
    curl_easy_reset(handle);
    applyTransferSettings(handle);
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    FileSink sink{fp, item.size > 0 ? static_cast<size_t>(item.size) : 0};
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    CURLcode code = curl_easy_perform(handle);
    if (sink.overflowed) {
        CCLog("%s is larger than its table size of %d bytes; transfer ended", item.name.c_str(), item.size);
    }
    // A file that cannot be flushed is as broken as a failed transfer.
    bool closed = std::fclose(fp) == 0;
    if (code != CURLE_OK || !closed) {
        CCLog("error when down-load package");
        ::unlink(path.c_str());
        sendErrorMessage(NETWORK);
        return false;
    }
    if (!checkFileIfIsThere(path, item.hash)) {
        CCLog("Failed to down-load %s, with origin name %s", path.c_str(), item.name.c_str());
        ::unlink(path.c_str());
        sendErrorMessage(NETWORK);
        return false;
    }
    return true;
}

bool AssetsManager::checkFileIfIsThere(const std::string& path, const std::string& hash) {
    size_t dot = hash.rfind('.');
    const std::string expected = dot == std::string::npos ? hash : hash.substr(0, dot);
    std::string bytes;
    if (!updatefiles::readWholeFile(path, &bytes)) return false;
    return hashBuffer(bytes.data(), bytes.size()) == expected;
}

bool AssetsManager::copyFile(const std::string& source, const std::string& destination) {
    if (!ensureLocalDirectory(destination)) return false;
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
    while (ok && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        for (size_t written = 0; written < n;) {
            ssize_t w = ::write(out, chunk + written, n - written);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            written += static_cast<size_t>(w);
        }
    }
    ok = ok && !std::ferror(in) && ::fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    std::fclose(in);
    return ok;
}

bool AssetsManager::deploy() {
    const std::string cacheRoot = rootPath("cache");
    const std::string versionRoot = rootPath("version");
    std::vector<std::string> staged;
    for (const AssetItem& item : m_downloadList) {
        const std::string destination = joinPath(versionRoot, item.name);
        const std::string aside = destination + kStagedSuffix;
        if (!copyFile(joinPath(cacheRoot, item.hash), aside) || !checkFileIfIsThere(aside, item.hash)) {
            CCLog("can not deploy file %s", destination.c_str());
            ::unlink(aside.c_str());
            for (const std::string& s : staged) ::unlink(s.c_str());
            return false;
        }
        staged.push_back(aside);
    }
    step("staged");
    if (!writePendingLocalTable()) {
        CCLog("can not write %s", rootPath("hash/ver.hash").c_str());
        for (const std::string& s : staged) ::unlink(s.c_str());
        return false;
    }

    step("pending");
    // Commit: rename each staged copy over its destination. hadOld[i] tells
    // whether destination i had a copy before (kept as <name>.updold).
    std::vector<bool> hadOld;
    size_t committed = 0;
    bool ok = true;
    for (; committed < m_downloadList.size(); ++committed) {
        const std::string destination = joinPath(versionRoot, m_downloadList[committed].name);
        const std::string backup = destination + kBackupSuffix;
        struct stat st;
        bool old = ::lstat(destination.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
        ::unlink(backup.c_str());
        if (old && ::link(destination.c_str(), backup.c_str()) != 0) {
            CCLog("can not keep the old copy of %s", destination.c_str());
            ok = false;
            break;
        }
        if (::rename(staged[committed].c_str(), destination.c_str()) != 0) {
            CCLog("can not deploy file %s", destination.c_str());
            if (old) ::unlink(backup.c_str());
            ok = false;
            break;
        }
        hadOld.push_back(old);
        step("committed");
    }
    if (!ok) {
        for (size_t i = committed; i-- > 0;) {
            const std::string destination = joinPath(versionRoot, m_downloadList[i].name);
            if (hadOld[i]) {
                ::rename((destination + kBackupSuffix).c_str(), destination.c_str());
            } else {
                ::unlink(destination.c_str());
            }
        }
        for (size_t i = committed; i < staged.size(); ++i) ::unlink(staged[i].c_str());
        restoreTable();
        return false;
    }
    for (size_t i = 0; i < m_downloadList.size(); ++i) {
        if (hadOld[i]) ::unlink((joinPath(versionRoot, m_downloadList[i].name) + kBackupSuffix).c_str());
    }
    CCLog("deploy done...");
    return true;
}

// The old table cut down to the entries the update leaves as they are.
bool AssetsManager::writePendingLocalTable() {
    if (!m_hadOldTable) return true;   // nothing recorded, nothing to take back
    std::string text;
    for (const auto& entry : m_localTable) {
        auto server = m_serverTable.find(entry.first);
        if (server == m_serverTable.end() || server->second.hash != entry.second.hash) continue;
        bool changing = false;
        for (const AssetItem& item : m_downloadList) changing = changing || item.name == entry.first;
        if (changing) continue;
        text += entry.second.name + "\t" + entry.second.hash + "\t" + std::to_string(entry.second.size) + "\n";
    }
    return updatefiles::writeFileAtomic(rootPath("hash/ver.hash"), text);
}

// Puts "hash/ver.hash" back as it was before the phase.
void AssetsManager::restoreTable() {
    const std::string table = rootPath("hash/ver.hash");
    if (m_hadOldTable) {
        updatefiles::writeFileAtomic(table, m_oldTableBytes);
    } else {
        ::unlink(table.c_str());
    }
}

// Puts "hash/version.dat" back as it was before the phase.
void AssetsManager::restoreVersionText() {
    const std::string version = rootPath("hash/version.dat");
    if (m_hadOldVersion) {
        updatefiles::writeFileAtomic(version, m_oldVersionText);
    } else {
        ::unlink(version.c_str());
    }
}

void AssetsManager::cleanup() {
    walkAndCheck(rootPath("version"));
    CCLog("cleanup done ....");
}

bool AssetsManager::walkAndCheck(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    std::vector<std::string> folders;
    std::vector<std::string> doomed;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        // Links are judged by themselves: linked content is never walked or removed.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            folders.push_back(path);
        } else if (S_ISREG(st.st_mode) && !isCurrentlyValid(path)) {
            doomed.push_back(path);
        }
    }
    ::closedir(dir);
    for (const std::string& path : doomed) ::unlink(path.c_str());
    for (const std::string& sub : folders) walkAndCheck(sub);
    for (const std::string& sub : folders) ::rmdir(sub.c_str());   // fails, harmlessly, while it holds anything
    return true;
}

bool AssetsManager::isCurrentlyValid(const std::string& path) {
    const std::string prefix = rootPath("version");
    if (!startsWith(path, prefix)) {
        CCLog("This should not happen");
        return true;
    }
    std::string rest = path.substr(prefix.size());
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    return m_serverTable.find(rest) != m_serverTable.end();
}

void AssetsManager::cleanupCacheFolder() {
    walkCache(rootPath("cache"));
    CCLog("cleanupcachefolder done ....");
}

void AssetsManager::walkCache(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> doomed;
    while (dirent* entry = ::readdir(dir)) {
        const std::string path = folder + "/" + entry->d_name;
        if (updatefiles::isRegularFile(path) && !isWorkingCache(path)) doomed.push_back(path);
    }
    ::closedir(dir);
    for (const std::string& path : doomed) ::unlink(path.c_str());
}

bool AssetsManager::isWorkingCache(const std::string& path) {
    const std::string prefix = rootPath("cache");
    if (!startsWith(path, prefix)) {
        CCLog("This should not happen\n");
        return true;
    }
    std::string rest = path.substr(prefix.size());
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    for (const auto& entry : m_serverTable) {
        if (entry.second.hash == rest) return true;
    }
    return false;
}

bool AssetsManager::updateLocalVersionMap() {
    if (updatefiles::writeFileAtomic(rootPath("hash/ver.hash"), m_serverTableText)) return true;
    CCLog("can not write %s", rootPath("hash/ver.hash").c_str());
    return false;
}

// Main thread (success handling).
void AssetsManager::markBasePackDone() { updatefiles::writeFileAtomic(rootPath("hash/base.dat"), "1"); }

NS_CC_EXT_END
