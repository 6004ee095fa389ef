#include "loopback_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

LoopbackServer::LoopbackServer() : m_server(new httplib::Server()) {}

LoopbackServer::LoopbackServer(const std::string& certFile, const std::string& keyFile)
    : m_server(new httplib::SSLServer(certFile.c_str(), keyFile.c_str())), m_tls(true) {}

LoopbackServer::~LoopbackServer() { stop(); }

bool LoopbackServer::start() {
    if (m_thread.joinable()) return waitUntilRunning();
    if (!m_server->is_valid()) {
        ADD_FAILURE() << "loopback server: unusable TLS certificate or key";
        return false;
    }
    // Replies go out as headers and body in separate writes; without this
    // each would wait on the peer's delayed acknowledgement.
    m_server->set_tcp_nodelay(true);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        ADD_FAILURE() << "loopback server: no port on 127.0.0.1";
        return false;
    }
    m_ended = false;
    m_thread = std::thread([this] {
        m_server->listen_after_bind();
        m_ended = true;
    });
    if (waitUntilRunning()) return true;
    ADD_FAILURE() << "loopback server: the accept loop did not start";
    return false;
}

// True once the accept loop runs; false when it ended or the bound passed.
bool LoopbackServer::waitUntilRunning() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!m_server->is_running()) {
        if (m_ended || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void LoopbackServer::stop() {
    if (!m_thread.joinable()) return;
    // stop() before the accept loop runs would be ignored and the join would
    // never return; start() already waited, this covers a failed start().
    if (waitUntilRunning()) m_server->stop();
    m_thread.join();
}

bool LoopbackServer::useCertificate(const std::string& certFile, const std::string& keyFile) {
    auto* tls = dynamic_cast<httplib::SSLServer*>(m_server.get());
    SSL_CTX* context = tls ? tls->ssl_context() : nullptr;
    return context && SSL_CTX_use_certificate_chain_file(context, certFile.c_str()) == 1 &&
           SSL_CTX_use_PrivateKey_file(context, keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
           SSL_CTX_check_private_key(context) == 1;
}

std::string LoopbackServer::url(const std::string& path) const {
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
}

RefusingPort::RefusingPort() {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    EXPECT_EQ(0, ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)));
    EXPECT_EQ(0, ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len));
    m_port = ntohs(addr.sin_port);
}

RefusingPort::~RefusingPort() {
    if (m_fd >= 0) ::close(m_fd);
}

std::string RefusingPort::url(const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(m_port);
}

}  // namespace testsupport
