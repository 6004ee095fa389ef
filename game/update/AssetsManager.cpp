// The updater's data, message pump and check phase. The download phase
// lives in AssetsManagerDownload.cpp.
#include "update/AssetsManager.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCHttpClient.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "core/codec/CCCrypto.h"
#include "core/json/CSJsonDictionary.h"
#include "core/util/Log.h"
#include "update/UpdateFiles.h"

NS_CC_EXT_BEGIN

namespace {

// This is the version reported when the local version file is missing, empty or unusable. The
// server's base version is also compared with it to choose between the normal keys and the test
// keys.
const char kBuiltInVersion[] = "1.0.00";
// Content base used when a version file names no content server.
const char kDevelopmentContentBase[] = "http://127.0.0.1:8000/content";

// The version file, the table's MD5 and the table itself are small texts;
// a table of 100,000 files is about 6 MB. A reply past this is a server
// gone wrong, ended while it arrives.
const size_t kTextSizeLimit = 16u << 20;

// Detailed lines for the first refused entries of one table; the rest are
// counted in one line, so a damaged table cannot flood the log.
const int kRefusedLinesLogged = 10;

// The write target for getText: the reply string, plus a flag set when the size limit ended the
// transfer, so the caller can log why it stopped.
struct TextSink {
    std::string* out;
    bool overflowed = false;
};

size_t appendToString(char* data, size_t size, size_t count, void* userdata) {
    auto* sink = static_cast<TextSink*>(userdata);
    const size_t n = size * count;
    // The test is written as limit minus current size rather than current size plus n, so a huge n
    // cannot wrap around. This holds as long as the string starts empty, which is true for every
    // caller in this file.
    if (n > kTextSizeLimit - sink->out->size()) {
        sink->overflowed = true;
        return 0;   // libcurl ends a transfer whose write takes less than it gave
    }
    sink->out->append(data, n);
    return n;
}

void initCurlOnce() {
    static std::once_flag once;
    // libcurl's global setup is meant to run once before any handle is made; call_once runs it a
    // single time however many managers are constructed.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

}  // namespace

// --- message pump -------------------------------------------------------------------------

AssetsManager::Helper::Helper() {
    // Priority 0 and not paused: update() runs every frame on the main thread, which is where all
    // delegate calls are made.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
    // The flag is remembered so that detach unschedules only once, even if it is called twice.
    m_scheduled = true;
}

AssetsManager::Helper::~Helper() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Messages still queued own their payloads, and no frame will deliver them any more, so they
    // are freed here.
    for (_Message* msg : m_messages) releaseMessage(msg);
    m_messages.clear();
}

void AssetsManager::Helper::detach() {
    // Unscheduling comes first, so no later frame can deliver a message that points at a manager
    // being destroyed; the queued messages are then freed undelivered.
    if (m_scheduled) {
        m_scheduled = false;
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (_Message* msg : m_messages) releaseMessage(msg);
    m_messages.clear();
}

void AssetsManager::Helper::sendMessage(_Message* msg) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.push_back(msg);
}

size_t AssetsManager::Helper::pendingCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages.size();
}

void AssetsManager::Helper::releaseMessage(_Message* msg) {
    // A success message carries the manager itself in obj, not a payload, so only the other kinds
    // own something to delete.
    if (msg->what != kMsgUpdateSucceed) delete static_cast<MessagePayload*>(msg->obj);
    delete msg;
}

void AssetsManager::Helper::update(float) {
    _Message* msg = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only one message is delivered per frame. The lock is held just long enough to pop it, so
        // workers can keep posting while the delegate runs.
        if (m_messages.empty()) return;
        msg = m_messages.front();
        m_messages.pop_front();
    }
    if (msg->what == kMsgUpdateSucceed) {
        handleUpdateSucceed(msg);
        releaseMessage(msg);
        return;
    }
    auto* payload = static_cast<MessagePayload*>(msg->obj);
    AssetsManager* manager = payload->manager;
    // The delegate is read at delivery time, not when the message was posted.
    AssetsManagerDelegateProtocol* delegate = manager->m_delegate;
    switch (msg->what) {
    case kMsgProgress:
        if (delegate) delegate->onProgress(payload->value);
        break;
    case kMsgError:
        // Flags first: the delegate may drop the updater from inside the call.
        manager->m_finished = true;
        if (delegate) delegate->onError(static_cast<ErrorCode>(payload->value));
        break;
    case kMsgCheckFinished:
        // The value is 1 or 0, as posted by the check thread.
        if (delegate) delegate->onCheckUpdateFinished(payload->value != 0);
        break;
    case kMsgVersionChecked:
        if (delegate) delegate->onVersionChecked(payload->text);
        break;
    case kMsgSizeChecked:
        if (delegate) delegate->onSizeChecked(payload->value);
        break;
    default:
        break;
    }
    releaseMessage(msg);
}

// Main thread, once the download thread reported a complete update.
void AssetsManager::Helper::handleUpdateSucceed(_Message* msg) {
    AssetsManager* manager = static_cast<AssetsManager*>(msg->obj);
    if (manager->m_packType != PackType::kResourcePack) manager->markBasePackDone();
    // Resolved paths cached before the update would still point at the old copies.
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    // Both flags are set before onSuccess, so the delegate already sees a finished, successful
    // updater inside the call.
    manager->m_finished = true;
    manager->m_succeeded = true;
    if (manager->m_delegate) manager->m_delegate->onSuccess();
}

// --- construction -------------------------------------------------------------------------

AssetsManager::AssetsManager(const char* versionFileUrl) : m_versionFileUrl(versionFileUrl ? versionFileUrl : "") {
    // The global libcurl setup happens before any worker of this manager can create a handle.
    initCurlOnce();
    CCFileUtils::sharedFileUtils();   // made here, on the main thread, before any worker reads it
    m_helper = new Helper();
}

AssetsManager::~AssetsManager() {
    m_aborting = true;   // a running transfer ends at its next progress call
    // Both workers are joined before the helper is detached, so neither can post after the queue
    // has been emptied.
    if (m_checkThread.joinable()) m_checkThread.join();
    if (m_downloadThread.joinable()) m_downloadThread.join();
    m_helper->detach();
    m_helper->release();
    // The check thread creates this handle lazily and reuses it across checks, so it exists only
    // if a check ran.
    if (m_checkHandle) curl_easy_cleanup(m_checkHandle);
}

void AssetsManager::setLowSpeedLimit(long bytesPerSecond, long seconds) {
    // Values of 0 or below become 1. For example, setLowSpeedLimit(0, 30) still ends transfers
    // slower than 1 byte per second for 30 seconds.
    m_lowSpeedBytes = bytesPerSecond > 0 ? bytesPerSecond : 1;
    m_lowSpeedSeconds = seconds > 0 ? seconds : 1;
}

std::string AssetsManager::getBaseVersion() {
    // Locked because the check thread writes m_baseVersion while the main thread may read it.
    std::lock_guard<std::mutex> lock(m_dataMutex);
    return m_baseVersion;
}

std::string AssetsManager::rootPath(const char* relative) { return joinPath(m_root, relative); }

// --- static helpers -------------------------------------------------------------------------

std::string AssetsManager::joinPath(const std::string& a, const std::string& b) {
    std::string out = a;
    // Examples: a = "root/" with b = "x" gives "root/x"; a = "root" also gives "root/x"; an empty
    // a gives "/x".
    if (!a.empty() && a.back() == '/') {
        out += b;
    } else {
        out += "/";
        out += b;
    }
    // A backslash anywhere in either part becomes '/', so both spellings of a folder separator
    // give the same path.
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

std::string AssetsManager::hashBuffer(const void* data, size_t len) { return CCCrypto::MD5Hex(data, len); }

bool AssetsManager::isSafeName(const std::string& name) {
    // The file layer's check for names that would leave their folder; then
    // every part must be a real name: "" and "." would never match the
    // walked path in the clean-up.
    if (!CCFileUtils::isNameInsideFolder(name)) return false;
    // The name is split on '/' and each part is checked. "a/b" passes, while "a//b", "a/./b", "/a"
    // and "a/" each have an empty or "." part and fail.
    size_t start = 0;
    while (true) {
        size_t end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == ".") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

bool AssetsManager::isSafeHash(const std::string& hash) {
    // The explicit length 3 puts the NUL byte into the search set, which a plain literal would end
    // before. Any '/', '\\' or NUL refuses the hash.
    return !hash.empty() && hash != "." && hash != ".." && hash.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

namespace {

// NotAnEntry lines are skipped silently, BadSize lines are counted and logged, and only Entry
// lines reach the table.
enum class LineKind { NotAnEntry, BadSize, Entry };

// One table line into item; BadSize leaves the text of the size in *size.
LineKind readLine(const std::string& line, AssetItem& item, std::string* size) {
    // A line needs at least two tabs, separating name, hash and size. Lines without them, such as
    // blank lines, are not entries.
    size_t first = line.find('\t');
    if (first == std::string::npos) return LineKind::NotAnEntry;
    size_t second = line.find('\t', first + 1);
    if (second == std::string::npos) return LineKind::NotAnEntry;
    item.name = line.substr(0, first);
    item.hash = line.substr(first + 1, second - first - 1);
    // Read like atoi (leading blanks, sign, digits; the rest ignored). A
    // size no file can have (below 0, past the int range) refuses the row:
    // no download could ever match it.
    std::string rest = line.substr(second + 1, 32);
    // errno is cleared first because strtoll only sets it, never resets it. Text like "abc" reads
    // as 0 and is accepted, as atoi would accept it, while "-5" and "3000000000" are refused.
    errno = 0;
    long long value = std::strtoll(rest.c_str(), nullptr, 10);
    if (errno == ERANGE || value < 0 || value > INT_MAX) {
        *size = rest.substr(0, rest.find_first_of("\t\r"));
        return LineKind::BadSize;
    }
    item.size = static_cast<int>(value);
    return LineKind::Entry;
}

void logBadSize(const AssetItem& item, const std::string& size) {
    CCLog("hash table: entry \"%s\" refused: its size %s is not 0 to %d bytes", textForLog(item.name).c_str(),
          textForLog(size).c_str(), INT_MAX);
}

}  // namespace

bool AssetsManager::parseOneLine(const std::string& line, AssetItem& item) {
    std::string size;
    const LineKind kind = readLine(line, item, &size);
    // Unlike the table loader, a single line logs its bad size with no cap.
    if (kind == LineKind::BadSize) logBadSize(item, size);
    return kind == LineKind::Entry;
}

void AssetsManager::loadAVMFromString(const std::string& text, AssetMap& out) {
    // Every rejected line is counted, logged or not. For example, 14 refusals print 10 detailed
    // lines and then "4 more entries refused".
    int refused = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        AssetItem item;
        std::string size;
        const LineKind kind = readLine(text.substr(start, end - start), item, &size);
        // start is advanced before the checks, so every continue moves on to the next line. A last
        // line with no '\n' sets start to text.size() + 1, which ends the loop.
        start = end + 1;
        if (kind == LineKind::NotAnEntry) continue;
        if (kind == LineKind::BadSize) {
            if (refused++ < kRefusedLinesLogged) logBadSize(item, size);
            continue;
        }
        // One spelling for folder separators, the one the clean-up walks.
        for (char& c : item.name) {
            if (c == '\\') c = '/';
        }
        // A name or hash that fails the checks refuses only its own line; the rest of the table
        // still loads.
        if (!isSafeName(item.name) || !isSafeHash(item.hash)) {
            if (refused++ < kRefusedLinesLogged)
                CCLog("hash table: entry \"%s\" -> \"%s\" refused: it would leave the update folder",
                      textForLog(item.name).c_str(), textForLog(item.hash).c_str());
        } else if (out.find(item.name) == out.end()) {
            // This is reached only for a name not yet present, so the first line for a name wins
            // and later duplicates are dropped without a log.
            out[item.name] = item;
        }
    }
    if (refused > kRefusedLinesLogged)
        CCLog("hash table: %d more entries refused", refused - kRefusedLinesLogged);
}

bool AssetsManager::checkFileExistLocal(const std::string& name) {
    return existsUnderVersion(CCFileUtils::sharedFileUtils()->getWritablePath(), name);
}

bool AssetsManager::existsUnderVersion(const std::string& base, const std::string& name) {
    std::string path = joinPath(joinPath(base, "version"), name);
    // An unsafe name is never opened and counts as missing.
    FILE* fp = isSafeName(name) ? std::fopen(path.c_str(), "rb") : nullptr;
    bool found = false;
    if (fp) {
        struct stat st;
        // The fstat check means a folder with the file's name is not taken for the file.
        found = ::fstat(::fileno(fp), &st) == 0 && S_ISREG(st.st_mode);
        std::fclose(fp);
    }
    if (!found) CCLog("no exist file %s", textForLog(path).c_str());
    return found;
}

std::string AssetsManager::getVersion() { return loadVersionFromLocal(); }

bool AssetsManager::isVersionText(const std::string& text) {
    // The text must start with a digit and fit kVersionTextMax. "1.0.00" and "2.3b" pass; "v1",
    // "1..2" and "1." fail.
    if (text.empty() || text.size() > kVersionTextMax || text[0] < '0' || text[0] > '9') return false;
    bool partStart = true;
    for (char c : text) {
        if (c == '.') {
            if (partStart) return false;
            partStart = true;
        } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            partStart = false;
        } else {
            return false;
        }
    }
    return !partStart;
}

std::string AssetsManager::checkedVersion(const char* text, const char* origin) {
    // A null pointer means the key was absent; it gives an empty result without a log. Only a
    // present but malformed value is logged.
    if (!text) return std::string();
    if (isVersionText(text)) return text;
    CCLog("%s \"%s\" is no version; taken as none", origin, textForLog(text).c_str());
    return std::string();
}

std::string AssetsManager::loadVersionFromLocal() {
    const std::string path = joinPath(CCFileUtils::sharedFileUtils()->getWritablePath(), "hash/version.dat");
    std::string text;
    std::string complaint;
    switch (updatefiles::readFileUpTo(path, kVersionTextMax, &text)) {
    // An unreadable file gives the built-in version and is not logged.
    case updatefiles::ReadResult::Unreadable: return kBuiltInVersion;
    case updatefiles::ReadResult::TooLarge: {
        struct stat st;
        // The size is looked up only for the message, and -1 is printed when stat fails.
        const long long size = ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
        complaint = textForLog(path) + " holds " + std::to_string(size) + " bytes, more than a version; taken as none";
        break;
    }
    case updatefiles::ReadResult::Read:
        // An empty file is treated like a missing one: the built-in version, with no complaint.
        if (text.empty()) return kBuiltInVersion;
        if (isVersionText(text)) return text;
        complaint = textForLog(path) + " holds \"" + textForLog(text) + "\", no version; taken as none";
        break;
    }
    // The label asks again on every refresh; the same bad file is told once.
    {
        std::lock_guard<std::mutex> lock(m_dataMutex);
        // m_badVersionNote keeps the last complaint, so the same problem returns silently, while a
        // changed file logs again.
        if (complaint == m_badVersionNote) return kBuiltInVersion;
        m_badVersionNote = complaint;
    }
    CCLogText(complaint);
    return kBuiltInVersion;
}

// --- messages ---------------------------------------------------------------------------------

void AssetsManager::postMessage(int kind, int value, const std::string& text) {
    // From here the message owns the payload; Helper::releaseMessage frees both after delivery or
    // when the queue is dropped.
    auto* payload = new MessagePayload;
    payload->manager = this;
    payload->value = value;
    payload->text = text;
    auto* msg = new _Message;
    msg->what = kind;
    msg->obj = payload;
    m_helper->sendMessage(msg);
}

// The error code travels in the payload's value and is cast back to ErrorCode on delivery.
void AssetsManager::sendErrorMessage(ErrorCode code) { postMessage(kMsgError, code); }

// --- version data --------------------------------------------------------------------------

bool AssetsManager::setupVersionData(const char* json) {
    if (isThreadActive()) {
        // The running phase reads these fields on its thread.
        CCLog("version data ignored: an update check or download is running");
        return false;
    }
    // Clearing m_version and m_versionPreset first means any early return below leaves no preset,
    // so the next check fetches the version file.
    std::lock_guard<std::mutex> lock(m_dataMutex);
    m_version.clear();
    m_versionPreset = false;
    cs::CSJsonDictionary dict;
    dict.initWithDescription(json);
    CCLogText(textForLog(dict.getCompactDescription()));
    // The base version is kept even when the rest of the data is refused.
    m_baseVersion = checkedVersion(dict.getItemStringValue("basever"), "version data: base version");
    const char* given = dict.getItemStringValue("version");
    const std::string version = checkedVersion(given, "version data: version");
    if (version.empty()) {
        if (!given) CCLog("pVersion is null");
        return false;
    }
    m_version = version;
    const char* cdn = dict.getItemStringValue("cdn");
    if (!cdn) {
        CCLog("pCdn is null");
        return false;
    }
    m_contentBase = cdn;
    // A missing key reads as 0, and 0 is refused like any value below it.
    int dateVersion = dict.getItemIntValue("date_version", 0);
    if (dateVersion <= 0) {
        CCLog("pDateVersion is null");
        return false;
    }
    // With cdn "C" and a positive number N, the content base becomes "C/resfolder/N". The check
    // fetches versionhash.txt and hashv files under it.
    m_contentBase += "/resfolder";
    m_contentBase += "/" + std::to_string(dateVersion);
    // This is set last, so only fully valid data lets the check skip the version file.
    m_versionPreset = true;
    CCLog("succ get version from serverListRequest !!!");
    return true;
}

// --- check phase ---------------------------------------------------------------------------

bool AssetsManager::checkUpdateAsync() {
    // A worker that already reported its end is joined here so its std::thread can be reassigned;
    // assigning to a joinable std::thread terminates the program.
    joinFinishedThreads();
    if (isThreadActive()) return false;
    // The flag is set before the thread starts, so isThreadActive is true at once and a second
    // call is refused.
    m_checkActive = true;
    m_checkThread = std::thread([this] {
        bool result = checkUpdate();
        // Ended before the result goes out: the listener may start the
        // download from onCheckUpdateFinished.
        workerEnded(m_checkActive);
        postMessage(kMsgCheckFinished, result ? 1 : 0);
    });
    return true;
}

// Worker thread, once its work is done; only its last message follows.
void AssetsManager::workerEnded(std::atomic<bool>& activeFlag) {
    // The flag changes under the same mutex the waiter holds, so waitUntilIdle cannot miss the
    // change between its test and its sleep.
    std::lock_guard<std::mutex> lock(m_idleMutex);
    activeFlag = false;
    m_idle.notify_all();
}

bool AssetsManager::waitUntilIdle(std::chrono::milliseconds bound) {
    {
        std::unique_lock<std::mutex> lock(m_idleMutex);
        // The predicate guards against spurious wakeups. A false result after the bound means a
        // worker is still running, and nothing is joined.
        if (!m_idle.wait_for(lock, bound, [this] { return !isThreadActive(); })) return false;
    }
    joinFinishedThreads();
    return true;
}

// Main thread: a worker that said it is done is joined before a new one starts.
void AssetsManager::joinFinishedThreads() {
    // A thread whose flag is down has at most its last message left to post, so the join waits
    // only for that. A running worker is never waited for here.
    if (!m_checkActive && m_checkThread.joinable()) m_checkThread.join();
    if (!m_downloadActive && m_downloadThread.joinable()) m_downloadThread.join();
}

int AssetsManager::abortTransfer(void* self, long long, long long, long long, long long) {
    // A nonzero return makes libcurl end the transfer with an aborted-by-callback error.
    // m_aborting is read on the worker thread.
    return static_cast<AssetsManager*>(self)->m_aborting ? 1 : 0;
}

void AssetsManager::applyTransferSettings(CURL* handle) {
    // TLS and the allowed schemes as for every other transfer of the client.
    CCHttpClient::applyTransferSetup(handle, CCHttpClient::caFile());
    // An error page is a failed transfer, not content.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    // Together these fail a transfer that stays under m_lowSpeedBytes per second for
    // m_lowSpeedSeconds seconds.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, m_lowSpeedBytes);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, m_lowSpeedSeconds);
    // With a zero setting, libcurl's own connect timeout applies after the reset.
    if (m_connectionTimeout) curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_connectionTimeout));
    // Progress calls must be enabled, or the abort callback is never called.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, abortTransfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
}

int AssetsManager::getText(const std::string& url, std::string* out) {
    TextSink sink{out};
    // The handle is reused, so reset drops the previous request's options before they are set
    // again.
    curl_easy_reset(m_checkHandle);
    applyTransferSettings(m_checkHandle);
    curl_easy_setopt(m_checkHandle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(m_checkHandle, CURLOPT_WRITEFUNCTION, appendToString);
    curl_easy_setopt(m_checkHandle, CURLOPT_WRITEDATA, &sink);
    int code = curl_easy_perform(m_checkHandle);
    // The overflow already shows in the return code as a write error; this only adds the reason to
    // the log.
    if (sink.overflowed)
        CCLog("%s: reply larger than %zu bytes; transfer ended", textForLog(url).c_str(), kTextSizeLimit);
    return code;
}

bool AssetsManager::checkUpdate() {
    // Both flags are cleared first, so a failed check never leaves the previous check's result
    // looking ready.
    m_updateAttempted = false;
    m_checkReady = false;
    m_root = CCFileUtils::sharedFileUtils()->getWritablePath();
    if (!m_checkHandle) {
        CCLog("initializing curl ...\n");
        m_checkHandle = curl_easy_init();
        if (!m_checkHandle) {
            CCLog("cannot init curl\n");
            // Each failure below posts at least one error before the thread posts its finished
            // message, and the queue keeps that order, so onError arrives before
            // onCheckUpdateFinished(false).
            sendErrorMessage(NO_NEW_VERSION);
            return false;
        }
    }
    if (!retrieveVersion()) {
        sendErrorMessage(NO_NEW_VERSION);
        CCLog("cannot get version");
        return false;
    }
    if (!retrieveVerHash("/versionhash.txt")) {
        sendErrorMessage(NO_NEW_VERSION);
        CCLog("Cannot get hash file s hash");
        return false;
    }
    // A false result means the local table's MD5 matches the server's and every listed file
    // exists. There is nothing to update, so the version is recorded and NO_NEW_VERSION is
    // reported.
    if (!loadLocalVersionMap()) {
        saveVersionToLocal();
        sendErrorMessage(NO_NEW_VERSION);
        return false;
    }
    char address[2048];
    // With base "C" and version "1.2", this gives "C/hashv/1.2.txt". snprintf cuts a longer result
    // at 2047 characters instead of writing past the buffer.
    std::snprintf(address, sizeof address, "%s/hashv/%s.txt", m_contentBase.c_str(), m_version.c_str());
    if (!retrieveHashTable(address)) {
        sendErrorMessage(NETWORK);
        return false;
    }
    updateDownloadList();
    // This is set only on full success, after the download list is built.
    m_checkReady = true;
    return true;
}

bool AssetsManager::retrieveVersion() {
    std::string version;
    {
        std::lock_guard<std::mutex> lock(m_dataMutex);
        version = m_version;
    }
    // A preset version from setupVersionData skips the version file; that call already set the
    // content base.
    if (!m_versionPreset) {
        std::string body;
        int code = getText(m_versionFileUrl, &body);
        // The lock is held until the parse ends, so the main thread never reads a half-updated
        // version or base version.
        std::lock_guard<std::mutex> lock(m_dataMutex);
        // m_version is cleared before any check, so a failed fetch leaves no old version behind.
        m_version.clear();
        if (code != CURLE_OK) {
            sendErrorMessage(NETWORK);
            CCLog("can not get version file content, error code is %d", code);
            return false;
        }
        cs::CSJsonDictionary dict;
        dict.initWithDescription(body.c_str());
        CCLogText(textForLog(dict.getCompactDescription()));
        m_baseVersion = checkedVersion(dict.getItemStringValue("basever"), "version file: base version");
        // A build newer than the built-in base reads the test channel's keys.
        const bool builtIn = m_baseVersion == kBuiltInVersion;
        const char* key = builtIn ? "version" : "test_version";
        const char* given = dict.getItemStringValue(key);
        const std::string found = checkedVersion(given, "version file: version");
        if (found.empty()) {
            sendErrorMessage(NETWORK);
            if (!given) CCLog("pVersion is null");
            return false;
        }
        m_version = found;
        const char* cdn = dict.getItemStringValue(builtIn ? "cdn" : "test_cdn");
        m_contentBase = cdn ? cdn : kDevelopmentContentBase;
        version = m_version;
    }
    // This is posted outside the lock. In the preset case, version is the copy taken at the top.
    postMessage(kMsgVersionChecked, 0, version);
    return true;
}

bool AssetsManager::retrieveVerHash(const char* path) {
    // Cleared because getText appends, and its size limit assumes an empty start.
    m_serverTableHash.clear();
    int code = getText(m_contentBase + path, &m_serverTableHash);
    if (code != CURLE_OK) {
        sendErrorMessage(NETWORK);
        CCLog("can not get version file content, error code is %d", code);
        return false;
    }
    return true;
}

bool AssetsManager::loadLocalVersionMap() {
    m_localTable.clear();
    const std::string path = rootPath("hash/ver.hash");
    std::string bytes;
    // No table the server sends is larger: a bigger local one is damaged.
    const updatefiles::ReadResult read = updatefiles::readFileUpTo(path, kTextSizeLimit, &bytes);
    const bool readable = read == updatefiles::ReadResult::Read;
    if (readable) {
        loadAVMFromString(bytes, m_localTable);
    } else if (read == updatefiles::ReadResult::TooLarge) {
        CCLog("cannot read %s: larger than %zu bytes\n", textForLog(path).c_str(), kTextSizeLimit);
    } else {
        CCLog("cannot read %s\n", textForLog(path).c_str());
    }
    // A missing, oversized or unreadable local table counts as different. Otherwise the MD5 of the
    // local bytes is compared with the fetched hash text.
    bool result = readable ? hashBuffer(bytes.data(), bytes.size()) != m_serverTableHash : true;
    // Even a matching table needs an update if any listed file is missing under the version
    // folder.
    for (const auto& entry : m_localTable) {
        if (!existsUnderVersion(m_root, entry.first)) return true;
    }
    return result;
}

bool AssetsManager::retrieveHashTable(const char* address) {
    m_serverTableText.clear();
    int code = getText(address, &m_serverTableText);
    if (code != CURLE_OK) {
        sendErrorMessage(NETWORK);
        CCLog("cannot get hash table for %d", code);
        return false;
    }
    // The table must hash to the value fetched just before; a mismatch is reported as a network
    // error.
    if (hashBuffer(m_serverTableText.data(), m_serverTableText.size()) != m_serverTableHash) {
        sendErrorMessage(NETWORK);
        CCLog("not equal of md5 for hash table");
        CCLog("md5 not equal site 2000\n");
        return false;
    }
    AssetMap table;
    loadAVMFromString(m_serverTableText, table);
    // The table is parsed into a local map and swapped in only after the hash check, so
    // m_serverTable is never left half filled.
    m_serverTable.swap(table);
    return true;
}

void AssetsManager::updateDownloadList() {
    m_downloadList.clear();
    long long total = 0;
    for (const auto& entry : m_serverTable) {
        auto local = m_localTable.find(entry.first);
        // A file is queued when it is new, when its hash changed, or when its local copy is gone.
        if (local == m_localTable.end() || local->second.hash != entry.second.hash ||
            !existsUnderVersion(m_root, entry.first)) {
            m_downloadList.push_back(entry.second);
            total += entry.second.size;
        }
    }
    // Summed wide so that a table of huge sizes cannot overflow; the total
    // is never below 1, as it divides the progress.
    if (total > INT_MAX) total = INT_MAX;
    // Example: an empty download list gives a total of 0, so m_totalBytes becomes 1.
    m_totalBytes = total < 1 ? 1 : static_cast<int>(total);
    postMessage(kMsgSizeChecked, m_totalBytes);
}

bool AssetsManager::saveVersionToLocal() {
    std::string version;
    {
        std::lock_guard<std::mutex> lock(m_dataMutex);
        version = m_version;
    }
    std::string why;
    // checkUpdate ignores this result, so a failed write shows only in the log.
    if (updatefiles::writeFileAtomic(rootPath("hash/version.dat"), version, &why)) return true;
    CCLog("version %s not recorded: %s", textForLog(version).c_str(), textForLog(why).c_str());
    return false;
}

NS_CC_EXT_END
