/*
 * Runs HTTP transfers with libcurl off the main thread and hands the results back to it. send
 * copies a request into a Job and queues it. The worker thread pops jobs one at a time, performs
 * each, and queues a Result. dispatchResponses runs each frame on the director's scheduler; it
 * turns results into CCHttpResponse objects and calls each request's target and script handler.
 * m_mutex guards both queues, the unanswered count and the quit flag, while s_abortTransfers lets
 * stopWorker cut a transfer short. sendBlocking runs the same perform on the calling thread with
 * no queue.
 */
#include "CCHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "CCDirector.h"
#include "CCLog.h"
#include "CCLuaEngine.h"
#include "CCScheduler.h"

NS_CC_EXT_BEGIN

// What the worker needs for one transfer, copied on the main thread.
struct CCHttpClient::Job {
    CCHttpRequest* request;   // retained by the client; never touched by the worker
    CCHttpRequest::HttpRequestType type;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeoutMs;   // 0: libcurl's own
    long totalTimeoutMs;
    std::string caFile;
    // Ends early when the client is destroyed (worker transfers only).
    bool abortable;
    size_t sizeLimit;   // of the body
};

// What the worker hands back; turned into a CCHttpResponse on the main thread.
struct CCHttpClient::Result {
    CCHttpRequest* request;
    bool succeed = false;
    long code = 0;
    std::vector<char> data;
    std::vector<char> header;
    std::string error;
};

namespace {

CCHttpClient* s_pHttpClient = nullptr;
// Read by the worker's progress callback so a transfer in flight stops
// promptly when the client is destroyed.
std::atomic<bool> s_abortTransfers{false};

// Header lines beyond this are a server gone wrong, like an endless body.
const size_t kHeaderSizeLimit = 262144;

// Collects a body or the headers, never past the limit: the bytes that
// would pass it end the transfer instead (libcurl fails a write that
// takes less than it was given).
struct CappedSink {
    std::vector<char>* out;
    size_t limit;
    // Tells perform which limit ended the transfer, so its error names that limit rather than
    // libcurl's write error.
    bool overflowed = false;
};

size_t appendCapped(char* ptr, size_t size, size_t nmemb, void* userdata) {
    auto* sink = static_cast<CappedSink*>(userdata);
    std::vector<char>& out = *sink->out;
    const size_t n = size * nmemb;
    // The check compares n with the room left, so out.size() + n cannot wrap, and out never
    // exceeds limit. E.g. limit 2097152 with 2097000 held and 200 arriving: 200 > 152, so nothing
    // is kept and returning 0 ends the transfer.
    if (n > sink->limit - out.size()) {
        sink->overflowed = true;
        return 0;
    }
    // Grown by doubling as usual, but never beyond the limit.
    if (out.size() + n > out.capacity())
        out.reserve(std::min(sink->limit, std::max(out.capacity() * 2, out.size() + n)));
    out.insert(out.end(), ptr, ptr + n);
    return n;
}

// A request sent by the scripts hears of its response as text.
void callScriptHandler(int handler, CCHttpResponse* response) {
    // Only the Lua engine takes network callbacks; under any other script engine, or none, the
    // handler is skipped.
    auto* engine = dynamic_cast<cocos2d::CCLuaEngine*>(
        cocos2d::CCScriptEngineManager::sharedManager()->getScriptEngine());
    if (!engine) return;
    const std::vector<char>* data = response->getResponseData();
    engine->executeNetworkCallback(handler, std::string(data->begin(), data->end()));
}

// Installed only for abortable jobs. A nonzero answer makes libcurl abort the transfer, and
// perform reports that like any other libcurl failure.
int abortIfQuitting(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return s_abortTransfers.load() ? 1 : 0;
}

void copyBody(CCHttpRequest* request, std::vector<char>& body) {
    if (request->getRequestDataSize() <= 0) return;
    const char* data = request->getRequestData();
    body.assign(data, data + request->getRequestDataSize());
}

void initCurlOnce() {
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// The one source of trusted roots; read by every thread that sets up a transfer.
struct CaSource {
    std::mutex mutex;
    CCHttpClient::CaFileSource source;   // guarded by mutex
};

CaSource& caSource() {
    static CaSource shared;
    return shared;
}

}  // namespace

void CCHttpClient::setCaFileSource(CaFileSource source) {
    CaSource& shared = caSource();
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.source = std::move(source);
}

std::string CCHttpClient::caFile() {
    CaFileSource source;
    {
        CaSource& shared = caSource();
        std::lock_guard<std::mutex> lock(shared.mutex);
        // The function is copied out and called only after the lock is released, so a slow source,
        // or one that calls setCaFileSource, neither blocks other threads nor deadlocks.
        source = shared.source;
    }
    return source ? source() : std::string();
}

void CCHttpClient::applyTransferSetup(CURL* handle, const std::string& caFile) {
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
    // Addresses come from servers and tables: no scheme but the web's.
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects get the same limit, so a followed redirect cannot switch to another scheme.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
}

CCHttpClient* CCHttpClient::getInstance() {
    if (!s_pHttpClient) s_pHttpClient = new CCHttpClient();
    return s_pHttpClient;
}

void CCHttpClient::destroyInstance() {
    if (!s_pHttpClient) return;
    CCHttpClient* client = s_pHttpClient;
    s_pHttpClient = nullptr;
    // The worker is joined before the scheduler entry and the last reference go, because until
    // then it still uses this client's queues.
    client->stopWorker();
    if (client->m_pScheduler) {
        cocos2d::CCScheduler* scheduler = client->m_pScheduler;
        client->m_pScheduler = nullptr;
        scheduler->unscheduleSelector(schedule_selector(CCHttpClient::dispatchResponseCallbacks), client);
        scheduler->release();
    }
    // The destructor then releases the requests of jobs never performed and of results never
    // dispatched, without calling them back.
    client->release();
}

CCHttpClient::CCHttpClient() {
    initCurlOnce();
    s_abortTransfers = false;
    m_worker = std::thread(&CCHttpClient::workerLoop, this);
}

CCHttpClient::~CCHttpClient() {
    stopWorker();
    for (Job* job : m_jobs) {
        job->request->release();
        delete job;
    }
    for (Result* result : m_results) {
        result->request->release();
        delete result;
    }
}

void CCHttpClient::stopWorker() {
    if (!m_worker.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so the worker cannot check its predicate, miss the flag and then
        // sleep forever.
        m_bQuit = true;
    }
    // Makes an in-flight abortable transfer stop at its next progress callback, so join does not
    // wait out a long download.
    s_abortTransfers = true;
    m_jobReady.notify_all();
    m_worker.join();
    s_abortTransfers = false;
}

void CCHttpClient::send(CCHttpRequest* request) {
    if (!request) return;
    request->retain();
    // Seconds become milliseconds, e.g. a read timeout of 60 gives a 60000 ms total limit. The
    // timeouts and the CA file are read now, so later setter calls affect only later sends.
    auto* job = new Job{request, request->getRequestType(), request->getUrl(), {}, request->getHeaders(),
                        m_nTimeoutForConnect * 1000L, m_nTimeoutForRead * 1000L, caFile(), true,
                        request->getResponseSizeLimit()};
    copyBody(request, job->body);
    scheduleDispatch();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(job);
        // Counted in the same locked step as the push, so waitUntilAnswered never sees a queued
        // job that is not counted.
        ++m_nUnanswered;
    }
    m_jobReady.notify_one();
}

void CCHttpClient::scheduleDispatch() {
    cocos2d::CCScheduler* scheduler = cocos2d::CCDirector::sharedDirector()->getScheduler();
    if (!scheduler) return;
    // Nothing to do when the dispatch is already scheduled here. After the director's scheduler
    // changes, the dispatch is scheduled on the new one, which then replaces m_pScheduler.
    if (scheduler == m_pScheduler &&
        scheduler->isScheduled(schedule_selector(CCHttpClient::dispatchResponseCallbacks), this))
        return;
    scheduler->scheduleSelector(schedule_selector(CCHttpClient::dispatchResponseCallbacks), this, 0, false);
    // Retained before the old one is released, so scheduling again on the same scheduler cannot
    // free it.
    scheduler->retain();
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
}

// Worker thread.
void CCHttpClient::workerLoop() {
    for (;;) {
        Job* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_jobReady.wait(lock, [this] { return m_bQuit || !m_jobs.empty(); });
            // Quit wins over queued jobs: any left are released by the destructor and never
            // performed.
            if (m_bQuit) return;
            job = m_jobs.front();
            m_jobs.pop_front();
        }
        auto* result = new Result;
        result->request = job->request;
        // Performed outside the lock, so send and dispatch never wait for a transfer.
        perform(*job, *result);
        delete job;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_results.push_back(result);
            --m_nUnanswered;
        }
        m_resultReady.notify_all();
    }
}

CCHttpResponse* CCHttpClient::sendBlocking(CCHttpRequest* request, long totalLimitMs) {
    if (!request) return nullptr;
    initCurlOnce();
    // A connect limit of 0 leaves libcurl's own in force. The job is not abortable, so destroying
    // the client does not cut this transfer short. The request is not retained; the caller's
    // reference covers the call.
    Job job{request, request->getRequestType(), request->getUrl(), {}, request->getHeaders(),
            0, totalLimitMs, caFile(), false, request->getResponseSizeLimit()};
    copyBody(request, job.body);
    Result result;
    result.request = request;
    perform(job, result);
    return responseOf(result);
}

// The worker thread, or the caller of sendBlocking.
void CCHttpClient::perform(const Job& job, Result& result) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot create a transfer";
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const std::string& line : job.headers) headers = curl_slist_append(headers, line.c_str());

    applyTransferSetup(curl, job.caFile);
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs);
    CappedSink body{&result.data, job.sizeLimit};
    CappedSink header{&result.header, kHeaderSizeLimit};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendCapped);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendCapped);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &header);
    if (job.abortable) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortIfQuitting);
    }
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    // PUT sends its body as POST does and then renames the method; DELETE sends none. GET and
    // kHttpUnkown set no method, so libcurl performs a GET.
    const bool hasBody = job.type == CCHttpRequest::kHttpPost || job.type == CCHttpRequest::kHttpPut;
    if (hasBody) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // An explicit size lets binary bodies containing zero bytes through; without one, libcurl
        // would measure the body with strlen.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.empty() ? "" : job.body.data());
    }
    if (job.type == CCHttpRequest::kHttpPut) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
    if (job.type == CCHttpRequest::kHttpDelete) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");

    CURLcode code = curl_easy_perform(curl);
    // Read even after a failure, so a reply cut off by a limit keeps the status that came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.code);
    // Checked before code because an overflow comes back from libcurl as a write error, and the
    // limit's message says more. The body's message wins if both overflowed.
    if (body.overflowed || header.overflowed) {
        result.error = body.overflowed ? "reply larger than " + std::to_string(job.sizeLimit) + " bytes; transfer ended"
                                       : "reply headers larger than " + std::to_string(kHeaderSizeLimit) +
                                             " bytes; transfer ended";
    } else if (code != CURLE_OK) {
        // The kind of failure first, then libcurl's detail when it has one.
        result.error = curl_easy_strerror(code);
        if (errorBuffer[0]) result.error += std::string(": ") + errorBuffer;
    } else if (result.code < 200 || result.code >= 300) {
        result.error = "HTTP status " + std::to_string(result.code);
    } else {
        result.succeed = true;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

CCHttpResponse* CCHttpClient::responseOf(Result& result) {
    auto* response = new CCHttpResponse(result.request);
    response->setSucceed(result.succeed);
    response->setResponseCode(static_cast<int>(result.code));
    response->setResponseData(result.data);
    response->setResponseHeader(result.header);
    response->setErrorBuffer(result.error.c_str());
    return response;
}

void CCHttpClient::dispatchResponseCallbacks(float) { dispatchResponses(); }

int CCHttpClient::dispatchResponses() {
    std::deque<Result*> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The swap empties the queue in one locked step. Callbacks then run unlocked, so they may
        // send again without deadlock, and results arriving meanwhile wait for the next dispatch.
        ready.swap(m_results);
    }
    // Keep the client alive even if a callback destroys the shared instance.
    retain();
    int count = 0;
    for (Result* result : ready) {
        CCHttpRequest* request = result->request;
        CCHttpResponse* response = responseOf(*result);
        if (!result->succeed) {
            // The query may carry a token or a login key: the address alone is logged.
            const std::string url = request->getUrl();
            // Everything from the first '?' on is cut from the logged address.
            CCLog("HTTP %s failed: %s", url.substr(0, url.find('?')).c_str(), response->getErrorBuffer());
        }
        delete result;
        cocos2d::CCObject* target = request->getTarget();
        SEL_HttpResponse selector = request->getSelector();
        if (target && selector) (target->*selector)(this, response);
        if (request->getScriptHandler()) callScriptHandler(request->getScriptHandler(), response);
        response->release();
        // Gives back send's reference. The response released above held the other, so the request
        // may be freed here.
        request->release();
        ++count;
    }
    // May delete the client if a callback destroyed the instance, so nothing after this touches
    // members.
    release();
    return count;
}

bool CCHttpClient::waitForResponses(size_t count, double boundSeconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_resultReady.wait_for(lock, std::chrono::duration<double>(boundSeconds),
                                  [&] { return m_results.size() >= count; });
}

bool CCHttpClient::waitUntilAnswered(double boundSeconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_resultReady.wait_for(lock, std::chrono::duration<double>(boundSeconds),
                                  [&] { return m_nUnanswered == 0; });
}

NS_CC_EXT_END
