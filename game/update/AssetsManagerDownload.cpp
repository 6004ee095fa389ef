// The updater's download phase: fetch into the cache, verify, deploy into
// "version" with the files the new table no longer lists removed, record
// the new table and version, clean the cache. Runs on the download thread;
// only the success message is handled on the main thread. The deployment
// is one transaction (update/Deployment.h): until the table is recorded a
// failure, or a kill and the next start, leaves every file as it was.
#include <curl/curl.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CCLog.h"
#include "core/util/Log.h"
#include "update/AssetsManager.h"
#include "update/Deployment.h"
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
    int writeError = 0;   // errno of the write that failed (a full disk)
};

size_t writeToFile(char* data, size_t size, size_t count, void* userdata) {
    auto* sink = static_cast<FileSink*>(userdata);
    const size_t n = size * count;
    if (n > sink->limit - sink->written) {
        sink->overflowed = true;
        return 0;
    }
    const size_t done = std::fwrite(data, 1, n, sink->fp);
    if (done < n && !sink->writeError) sink->writeError = errno ? errno : EIO;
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
    m_diskError = 0;
    m_installedWhole = true;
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

int AssetsManager::runDownloadPhase() {
    CCLog("down-load new version >> site 1000");
    if (!download()) {
        CCLog("Failed to down-load all.");
        return m_diskError ? CREATE_FILE : NETWORK;
    }
    Deployment deployment(m_root);
    if (!deploy(deployment)) {
        CCLog("Failed to deploy the new version; the old one stays");
        m_installedWhole = deployment.isInstalledWhole();
        return CREATE_FILE;
    }
    cleanup(deployment);
    if (!deployment.record()) {
        noteDiskError(deployment.error());
        CCLog("Failed to record the new version; the next check downloads again");
        m_installedWhole = deployment.isInstalledWhole();
        return CREATE_FILE;
    }
    deployment.finish();
    cleanupCacheFolder();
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
            CCLog("%s failed to down-load", textForLog(address).c_str());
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

void AssetsManager::noteDiskError(int err) {
    int none = 0;
    m_diskError.compare_exchange_strong(none, err ? err : EIO);
}

bool AssetsManager::diskFailure(int err, const char* what, const std::string& path) {
    noteDiskError(err);
    CCLog("%s %s: %s", what, textForLog(path).c_str(), std::strerror(err ? err : EIO));
    return false;
}

bool AssetsManager::downloadOne(CURL* handle, const std::string& address, const AssetItem& item) {
    const std::string path = joinPath(rootPath("cache"), item.hash);
    // The first call that fails tells why: a folder that cannot be made
    // leaves the file's own failure a mere "no such file".
    FILE* fp = updatefiles::ensureLocalDirectory(path) ? std::fopen(path.c_str(), "wb") : nullptr;
    if (!fp) {
        diskFailure(errno, "can not create file", path);
        sendErrorMessage(CREATE_FILE);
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
        CCLog("%s is larger than its table size of %d bytes; transfer ended", textForLog(item.name).c_str(),
              item.size);
    }
    // A file that cannot be written or flushed fails on the disk, not on
    // the network.
    int writeError = sink.writeError;
    if (std::fclose(fp) != 0 && !writeError) writeError = errno ? errno : EIO;
    if (writeError) {
        diskFailure(writeError, "can not write file", path);
        ::unlink(path.c_str());
        sendErrorMessage(CREATE_FILE);
        return false;
    }
    if (code != CURLE_OK) {
        CCLog("error when down-load package");
        ::unlink(path.c_str());
        sendErrorMessage(NETWORK);
        return false;
    }
    if (!checkFileIfIsThere(path, item.hash)) {
        CCLog("Failed to down-load %s, with origin name %s", textForLog(path).c_str(), textForLog(item.name).c_str());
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

bool AssetsManager::deploy(Deployment& deployment) {
    const std::string cacheRoot = rootPath("cache");
    const std::string versionRoot = rootPath("version");
    if (!deployment.begin()) return diskFailure(errno, "can not prepare", Deployment::sideFolder(m_root));
    // What the new table no longer lists leaves in the same transaction,
    // so a file can give way to a folder of its name.
    std::vector<std::string> doomed;
    walkAndCheck(versionRoot, doomed);
    for (const std::string& path : doomed) deployment.addRemoval(path.substr(versionRoot.size() + 1));
    for (const AssetItem& item : m_downloadList) {
        const std::string staged = deployment.stageFile(item.name, joinPath(cacheRoot, item.hash));
        if (staged.empty()) {
            diskFailure(errno, "can not deploy file", joinPath(versionRoot, item.name));
            deployment.abandon();
            return false;
        }
        if (!checkFileIfIsThere(staged, item.hash)) {
            CCLog("can not deploy file %s: its copy differs", textForLog(joinPath(versionRoot, item.name)).c_str());
            deployment.abandon();
            return false;
        }
    }
    std::string version;
    {
        std::lock_guard<std::mutex> lock(m_dataMutex);
        version = m_version;
    }
    if (!deployment.writeJournal(version, m_serverTableText)) {
        noteDiskError(deployment.error());
        deployment.abandon();
        return false;
    }
    if (!deployment.apply()) {
        noteDiskError(deployment.error());
        return false;
    }
    CCLog("deploy done...");
    return true;
}

void AssetsManager::cleanup(Deployment& deployment) {
    deployment.removeEmptiedFolders();
    CCLog("cleanup done ....");
}

void AssetsManager::walkAndCheck(const std::string& folder, std::vector<std::string>& doomed) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> folders;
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
    for (const std::string& sub : folders) walkAndCheck(sub, doomed);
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

// Main thread (success handling).
void AssetsManager::markBasePackDone() { updatefiles::writeFileAtomic(rootPath("hash/base.dat"), "1"); }

NS_CC_EXT_END
