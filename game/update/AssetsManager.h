#pragma once
// The resource updater: compares the local hash table of the deployed
// content with the content server's, downloads what differs into
// "<writable root>/cache", verifies every file's MD5 and deploys the copies
// into "<writable root>/version", which stands first in the search paths.
//
// Threads: the check and the download-and-deploy each run on a worker
// thread of the updater (never both at once). Everything they report goes
// through the message pump (Helper), which the main thread drains one
// message per frame; delegate calls happen only there. The main thread
// does not touch the tables while a phase runs. The flags are atomics; the
// version texts are guarded by m_dataMutex; the message list by the
// pump's own mutex. The destructor stops a running transfer and joins.
//
// Every transfer is limited in size while it arrives: the version file,
// the table's MD5 and the table to 16 MB each, a file to the size its
// table line gives. Past the limit the transfer ends and fails as a
// dropped connection does (error 1).
//
// Files under the writable root:
//   hash/ver.hash     hash table of the deployed content, as downloaded
//                     (read up to the same 16 MB as the server's table)
//   hash/version.dat  the content version, plain text (see isVersionText;
//                     anything else counts as no version)
//   cache/<hash>      downloaded files
//   version/<name>    deployed files
//   deploy/           side files of a deployment in progress (Deployment.h);
//                     the start-up's Deployment::recover finishes or undoes it

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CCObject.h"

typedef void CURL;

NS_CC_EXT_BEGIN

// One line of a hash table: the file's path below "version", its download
// name (MD5 hex, optionally ".ext") and its byte count.
struct AssetItem {
    std::string name;
    std::string hash;
    int size = 0;
};

struct PackType {
    enum Type {
        kFullPack = 0,
        kBasePack = 1,
        kResourcePack = 2,   // what the front end passes: no base marker
    };
};

class AssetsManagerDelegateProtocol;
class Deployment;

class AssetsManager {
public:
    enum ErrorCode {
        CREATE_FILE = 0,      // a local file cannot be created or deployed
        NETWORK = 1,          // a transfer failed or a text or file failed its MD5
        NO_NEW_VERSION = 2,   // the check ended without an update
        UNCOMPRESS = 3,       // never sent
    };

    typedef std::map<std::string, AssetItem> AssetMap;

    struct _Message {
        int what = 0;
        void* obj = nullptr;
    };

    // Payload of every message kind but 0 (whose payload is the updater).
    struct MessagePayload {
        AssetsManager* manager = nullptr;
        int value = 0;            // percent, error code, result, total bytes
        std::string text;         // version (kind 5)
    };

    enum MessageKind {
        kMsgUpdateSucceed = 0,
        kMsgProgress = 2,
        kMsgError = 3,
        kMsgCheckFinished = 4,
        kMsgVersionChecked = 5,
        kMsgSizeChecked = 6,
    };

    // The main-thread message pump. update() delivers at most one message
    // per frame, in the order sent; sendMessage() may be called from any
    // thread. It is scheduled on the director's scheduler at creation;
    // tests may also call update() by hand.
    class Helper : public cocos2d::CCObject {
    public:
        Helper();
        ~Helper() override;
        void update(float dt) override;
        // Takes ownership of msg (and its payload).
        void sendMessage(_Message* msg);
        // Unschedules the pump and drops queued messages (the owner goes away).
        void detach();
        size_t pendingCount();

    private:
        void handleUpdateSucceed(_Message* msg);
        static void releaseMessage(_Message* msg);

        std::mutex m_mutex;                // guards m_messages (any thread)
        std::list<_Message*> m_messages;
        bool m_scheduled = false;          // main thread only
    };

    // versionFileUrl: where the version file (JSON) is fetched when no
    // version data was preset from the server list.
    explicit AssetsManager(const char* versionFileUrl);
    virtual ~AssetsManager();

    // Main thread.
    void setDelegate(AssetsManagerDelegateProtocol* delegate) { m_delegate = delegate; }
    AssetsManagerDelegateProtocol* getDelegate() const { return m_delegate; }
    void setConnectionTimeout(unsigned int seconds) { m_connectionTimeout = seconds; }
    unsigned int getConnectionTimeout() const { return m_connectionTimeout; }
    // A transfer slower than bytesPerSecond for `seconds` seconds is ended
    // as failed, so a stalled server cannot freeze the update.
    void setLowSpeedLimit(long bytesPerSecond, long seconds);

    // Presets the version data from the server list's "version" member.
    bool setupVersionData(const char* json);
    // Starts the check thread; false while a check or a download runs.
    bool checkUpdateAsync();
    // The check itself (normally on the check thread).
    bool checkUpdate();
    // Starts the download-and-deploy thread. Refused (false, one log line)
    // while a thread runs or when the last check produced no download list;
    // a failed phase leaves the list ready, so the update can be retried.
    bool processUpdate(PackType::Type type);

    bool isProceeding() const { return m_running || !m_finished; }
    bool isUpdateSuccess() const { return m_succeeded && m_updateAttempted; }
    // A check or download thread has not finished its work yet.
    bool isThreadActive() const { return m_checkActive || m_downloadActive; }
    // Main thread: blocks until no worker runs (at most `bound`), then
    // joins the finished threads. False when the bound passed first.
    bool waitUntilIdle(std::chrono::milliseconds bound);

    // Text of "hash/version.dat", or "1.0.00" when it is missing, empty or
    // no version (one log line for each bad file found).
    std::string getVersion();
    std::string getBaseVersion();
    // Whether "version/<name>" is a readable file; logs "no exist file %s".
    bool checkFileExistLocal(const std::string& name);

    // The download list and its byte total from the last check.
    const std::vector<AssetItem>& getDownloadList() const { return m_downloadList; }
    int getTotalBytes() const { return m_totalBytes; }

    // Hash-table text to map (first line of a name wins). Lines with fewer
    // than two TABs, lines whose size is not 0 to INT_MAX, and lines whose
    // name or hash would leave the update folder, are skipped (the latter
    // two with one log line each).
    static void loadAVMFromString(const std::string& text, AssetMap& out);
    static bool parseOneLine(const std::string& line, AssetItem& item);
    // Names the server may use: relative, no "", "." or ".." part, no NUL.
    static bool isSafeName(const std::string& name);
    // A download name: one path part, not "." or "..".
    static bool isSafeHash(const std::string& hash);

    // A version as the server names it and "hash/version.dat" keeps it: at
    // most kVersionTextMax characters, ASCII letters and digits in parts
    // separated by single dots, starting with a digit ("1.0.02", "7").
    static bool isVersionText(const std::string& text);
    static constexpr size_t kVersionTextMax = 32;

    // Why the last download phase failed, when the local disk refused a
    // file: the errno of the first call that failed (ENOSPC, EACCES ...);
    // 0 when the phase succeeded or failed for another reason. Any thread.
    int getDiskError() const { return m_diskError; }
    // False only when a failed deployment could not be undone, so the
    // installed files are neither the old version nor the new one until
    // the next start repairs them. Any thread.
    bool isInstalledContentWhole() const { return m_installedWhole; }

    // Joins with one "/" and turns every "\" into "/".
    static std::string joinPath(const std::string& a, const std::string& b);
    // MD5 of the bytes as 32 lower-case hex digits.
    static std::string hashBuffer(const void* data, size_t len);

    Helper* getHelper() const { return m_helper; }

private:
    // Check phase (check thread).
    bool retrieveVersion();
    bool retrieveVerHash(const char* path);
    bool loadLocalVersionMap();
    bool retrieveHashTable(const char* address);
    void updateDownloadList();
    bool saveVersionToLocal();
    std::string loadVersionFromLocal();
    void sendErrorMessage(ErrorCode code);
    // A version text of outside origin, or "" with one log line naming where
    // it came from when it is no version.
    static std::string checkedVersion(const char* text, const char* origin);
    // Keeps err as the phase's disk error unless an earlier call failed
    // first; diskFailure also logs "<what> <path>: <reason>" and answers false.
    void noteDiskError(int err);
    bool diskFailure(int err, const char* what, const std::string& path);
    void postMessage(int kind, int value, const std::string& text = std::string());
    // GET into text with the check settings, at most 16 MB; the libcurl code.
    int getText(const std::string& url, std::string* out);
    void applyTransferSettings(CURL* handle);

    // Download phase (download thread).
    static void assetsManagerDownloadAndUncompress(AssetsManager* self);
    // The error code that ends the phase, or kPhaseSucceeded.
    int runDownloadPhase();
    static constexpr int kPhaseSucceeded = -1;
    bool download();
    bool downloadOne(CURL* handle, const std::string& address, const AssetItem& item);
    bool checkFileIfIsThere(const std::string& path, const std::string& hash);
    // Stages, journals and applies the download list and the removals.
    bool deploy(Deployment& deployment);
    void cleanup(Deployment& deployment);
    void cleanupCacheFolder();
    // Adds every regular file below folder that the server table does not list.
    void walkAndCheck(const std::string& folder, std::vector<std::string>& doomed);
    void walkCache(const std::string& folder);
    bool isCurrentlyValid(const std::string& path);
    bool isWorkingCache(const std::string& path);
    void markBasePackDone();
    void workerEnded(std::atomic<bool>& activeFlag);

    static bool existsUnderVersion(const std::string& root, const std::string& name);
    std::string rootPath(const char* relative);
    void joinFinishedThreads();
    static int abortTransfer(void* self, long long, long long, long long, long long);

    // Fields in the order the design keeps them.
    std::string m_version;            // guarded by m_dataMutex
    std::string m_serverTableHash;
    std::string m_serverTableText;
    std::string m_baseVersion;        // guarded by m_dataMutex
    std::string m_contentBase;
    std::string m_versionFileUrl;
    AssetMap m_localTable;
    AssetMap m_serverTable;
    std::vector<AssetItem> m_downloadList;
    CURL* m_checkHandle = nullptr;    // check thread; reused by its GETs
    Helper* m_helper = nullptr;
    std::thread m_downloadThread;     // main thread starts and joins
    std::thread m_checkThread;
    unsigned int m_connectionTimeout = 0;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_finished{true};
    std::atomic<bool> m_succeeded{true};
    std::atomic<bool> m_updateAttempted{false};
    bool m_versionPreset = false;
    int m_totalBytes = 1;
    PackType::Type m_packType = PackType::kResourcePack;
    AssetsManagerDelegateProtocol* m_delegate = nullptr;

    std::mutex m_dataMutex;
    std::mutex m_idleMutex;                      // with m_idle: a worker ended
    std::condition_variable m_idle;
    std::atomic<bool> m_checkActive{false};     // the check thread works
    std::atomic<bool> m_downloadActive{false};  // the download thread works
    std::atomic<bool> m_checkReady{false};      // the last check built a download list
    std::atomic<bool> m_aborting{false};        // destructor: end transfers now
    std::atomic<int> m_diskError{0};            // download thread writes, main reads
    std::atomic<bool> m_installedWhole{true};
    std::string m_badVersionNote;                // guarded by m_dataMutex: the last bad version file logged
    std::string m_root;                          // writable root of the phase
    long m_lowSpeedBytes = 1;
    long m_lowSpeedSeconds = 30;

    friend class Helper;
};

class AssetsManagerDelegateProtocol {
public:
    virtual void onError(AssetsManager::ErrorCode errorCode) { (void)errorCode; }
    virtual void onProgress(int percent) { (void)percent; }
    virtual void onSuccess() {}
    virtual void onVersionChecked(const std::string& version) { (void)version; }
    virtual void onSizeChecked(int totalBytes) { (void)totalBytes; }
    virtual void onCheckUpdateFinished(bool hasUpdate) { (void)hasUpdate; }
};

NS_CC_EXT_END
