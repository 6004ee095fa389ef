// The local server started in process on a free port with a temporary
// data folder and a clock the test sets, an HTTPS client that trusts the
// server's own authority, and the client's request layer to sign bodies
// and decode replies.
#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "core/json/CSJsonDictionary.h"
#include "net/MessageMgr.h"
#include "test_support.h"

namespace servertest {

// The login values the client's request layer signs with; copied into the
// session's login data before each body is built.
struct SessionServices {
    int uidValue = 0;
    std::string openIdValue;
    std::string authKeyValue;
    unsigned long long authTimeValue = 0;
    long long now = 1800000000;
};

typedef std::unique_ptr<cs::CSJsonDictionary> Dict;

class ServerKit {
public:
    ServerKit();
    ~ServerKit();

    // Talks to a server that runs elsewhere (the executable).
    void attach(int port, const std::string& caFile);
    // Starts (or restarts) the server on the kit's data folder, on the
    // given port (0: a free one).
    void start(localserver::ServerOptions::Pack pack = localserver::ServerOptions::Pack::Auto, int port = 0);
    void stop();

    // Raw HTTPS exchanges with TLS verification on; status -1 when the
    // transfer failed.
    struct Answer {
        int status = -1;
        std::string body;
    };
    Answer get(const std::string& pathAndQuery);
    Answer post(const std::string& path, const std::string& body);

    // Server list and login query for an account; fills the session.
    void login(const std::string& name);
    // A signed game request as the client builds it; the reply as the
    // client decodes it (never null).
    Dict request(const std::string& act, const std::string& mod, const std::string& args);
    std::string body(const std::string& act, const std::string& mod, const std::string& args);
    // Robs a pit that a guard holds, an hour later on the server clock:
    // the stored battle's id and whether the session's player won it.
    void robAPit(int& id, bool& won);
    Dict decode(const std::string& text);

    // The stored state of the session's player (compact JSON text).
    std::string storedState();
    int rows(const std::string& table);

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port); }

    int port = 0;
    std::string caFile;

    testsupport::TempDir data;
    std::atomic<long long> clock{1800000000};
    localserver::ListenerLimits limits = localserver::ListenerLimits::forMachine();   // for the next start()
    std::unique_ptr<localserver::LocalServer> server;
    SessionServices session;
    std::mutex logMutex;
    std::vector<std::string> logLines;

private:
    CMessageMgr* m_codec;
};

// Reads a JSON text into a new dictionary (the caller owns it).
Dict parse(const std::string& json);

}  // namespace servertest
