// A cpp-httplib server on 127.0.0.1 with an ephemeral port, run on its own
// thread inside the test program. Register handlers on server() first,
// then start().
#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

class LoopbackServer {
public:
    LoopbackServer() : m_server(new httplib::Server()) {}
    // A TLS server with the given PEM certificate and key files.
    LoopbackServer(const std::string& certFile, const std::string& keyFile)
        : m_server(new httplib::SSLServer(certFile.c_str(), keyFile.c_str())), m_tls(true) {}
    ~LoopbackServer() { stop(); }

    httplib::Server& server() { return *m_server; }

    // Binds (connections queue from here on) and serves on a thread.
    void start() {
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
    }
    void stop() {
        if (!m_thread.joinable()) return;
        // stop() is ignored until the accept loop runs, so wait for it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        m_server->stop();
        m_thread.join();
    }
    int port() const { return m_port; }
    std::string url(const std::string& path) const {
        return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    std::unique_ptr<httplib::Server> m_server;
    bool m_tls = false;
    int m_port = 0;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens: bound once, then closed.
inline int closedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}
