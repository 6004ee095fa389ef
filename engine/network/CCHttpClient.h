// Asynchronous HTTP on libcurl: one worker thread performs queued requests
// one at a time; finished responses wait in a second queue until the main
// thread dispatches them (the director's scheduler runs the dispatch every
// frame once something was sent; tests call dispatchResponses directly).
//
// Threads:
// - main thread: getInstance, destroyInstance, send, the setters, the
//   dispatch, and every callback;
// - worker thread: the transfers only. It sees plain copies of what send
//   prepared and hands back plain results, so no engine object is ever
//   retained, released or created off the main thread. The two queues
//   are guarded by one mutex.
//
// One transfer setup for every HTTPS transfer of the process (the queue,
// sendBlocking, and the updater's own libcurl handles through
// applyTransferSetup): TLS peer and host verification always on, against
// the trusted roots that one source names (setCaFileSource; the system
// store when none is installed). Every reply body is limited while it
// arrives (the request's setResponseSizeLimit, 2 MB unless set), and so
// are its headers.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CCHttpRequest.h"
#include "CCHttpResponse.h"

NS_CC_BEGIN
class CCScheduler;
NS_CC_END

typedef void CURL;   // libcurl's easy handle, as <curl/curl.h> declares it

NS_CC_EXT_BEGIN

class CCHttpClient : public cocos2d::CCObject {
public:
    // The shared client; the worker starts with it.
    static CCHttpClient* getInstance();
    // Stops the worker (aborting a transfer in progress), joins it and
    // drops undispatched responses without calling them back. The next
    // getInstance starts afresh.
    static void destroyInstance();

    // Where every HTTPS transfer finds its trusted roots: the source names a
    // PEM file, or answers empty for the system store. It is asked once per
    // transfer (by send on the main thread, by sendBlocking and by the
    // updater on their own threads), so a changed configuration reaches the
    // next transfer. An empty source restores the system store. The game's
    // start-up installs its deployment configuration here. Any thread.
    using CaFileSource = std::function<std::string()>;
    static void setCaFileSource(CaFileSource source);
    // What the source answers now (empty: the system store). Any thread.
    static std::string caFile();
    // The setup every transfer shares, for code that drives a libcurl handle
    // of its own (the updater): no signals, http and https only, peer and
    // host verified against caFile (empty: the system store). Any thread.
    static void applyTransferSetup(CURL* handle, const std::string& caFile);

    // Queues the request (the client holds a reference until dispatch).
    // Connect and read limits and the CA file are taken as they are now.
    void send(CCHttpRequest* request);

    // Performs the request at once on the calling thread, with the worker's
    // transfer setup and results, the whole transfer limited to
    // totalLimitMs. Answers the response, which the caller releases; the
    // request's target and script handler are not called. Needs no
    // instance: no queue, worker or dispatch is involved. It blocks its
    // caller (the main thread stops drawing meanwhile), so it is kept for
    // the few calls whose caller must have the answer before it goes on.
    static CCHttpResponse* sendBlocking(CCHttpRequest* request, long totalLimitMs);

    // Seconds to establish the connection; applies to every later request.
    void setTimeoutForConnect(int seconds) { m_nTimeoutForConnect = seconds; }
    int getTimeoutForConnect() const { return m_nTimeoutForConnect; }
    // Seconds for the whole transfer (default 60).
    void setTimeoutForRead(int seconds) { m_nTimeoutForRead = seconds; }
    int getTimeoutForRead() const { return m_nTimeoutForRead; }

    // Scheduler entry: dispatches what has arrived.
    void dispatchResponseCallbacks(float dt);
    // Calls back every response that has arrived so far, in arrival order.
    // Returns how many were dispatched.
    int dispatchResponses();
    // Blocks until at least count responses wait for dispatch, or the bound
    // passes; true when they are there. For tests and tools.
    bool waitForResponses(size_t count, double boundSeconds);
    // Blocks until every request sent so far has its response waiting for
    // dispatch (or dispatched), or the bound passes; true when the worker
    // holds none. For tests and tools.
    bool waitUntilAnswered(double boundSeconds);

    ~CCHttpClient() override;

private:
    struct Job;
    struct Result;

    CCHttpClient();
    void workerLoop();
    static void perform(const Job& job, Result& result);
    static CCHttpResponse* responseOf(Result& result);
    void scheduleDispatch();
    void stopWorker();

    int m_nTimeoutForConnect = 30;
    int m_nTimeoutForRead = 60;
    cocos2d::CCScheduler* m_pScheduler = nullptr;   // retained while our dispatch is scheduled on it

    std::mutex m_mutex;                   // guards the two queues, m_nUnanswered and m_bQuit
    std::condition_variable m_jobReady;   // worker waits for jobs
    std::condition_variable m_resultReady;
    std::deque<Job*> m_jobs;
    std::deque<Result*> m_results;
    size_t m_nUnanswered = 0;   // sent, no result yet
    bool m_bQuit = false;
    std::thread m_worker;
};

NS_CC_EXT_END
