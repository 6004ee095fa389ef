// A cpp-httplib server on 127.0.0.1 with an ephemeral port, served on its own
// thread inside the test program. Register handlers on server() first, then
// start().
#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
public:
    LoopbackServer();
    // A TLS server with the given PEM certificate and key files.
    LoopbackServer(const std::string& certFile, const std::string& keyFile);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return *m_server; }

    // Binds a port and serves on a thread; returns once the accept loop runs
    // (bounded wait), so a later stop() is never lost. False, with a test
    // failure, when the server could not come up.
    bool start();
    // Stops serving and joins the thread, after any handler in progress
    // returns. Safe before start(), after a failed start() and twice.
    void stop();

    // A TLS server presents this certificate and key from its next
    // connection on (a server whose certificate changes between two
    // transfers). Call it while no connection is being made. False when the
    // files cannot be used or the server is not a TLS one.
    bool useCertificate(const std::string& certFile, const std::string& keyFile);

    int port() const { return m_port; }
    std::string url(const std::string& path) const;

private:
    bool waitUntilRunning();

    std::unique_ptr<httplib::Server> m_server;
    bool m_tls = false;
    int m_port = 0;
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

// A port on 127.0.0.1 that the test owns and where nothing listens: the
// socket stays bound, never listening, while the object lives, so no other
// program can take the port and every connection to it is refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return m_port; }
    std::string url(const std::string& scheme = "http") const;

private:
    int m_fd = -1;
    int m_port = 0;
};

}  // namespace testsupport
