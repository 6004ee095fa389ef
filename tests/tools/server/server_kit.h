// The local server started in process on a free port with a temporary
// data folder and a clock the test sets, an HTTPS client that trusts the
// server's own authority, and the client's request layer to sign bodies
// and decode replies. Below it, the road fixture: the whole client against
// that server, from a fresh state every time.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "LocalServer.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "net/MessageMgr.h"
#include "sound_recorder.h"
#include "panels/CSoundMgr.h"
#include "script_stubs.h"
#include "server_child.h"
#include "test_support.h"
#include "touch_fingers.h"

namespace cocos2d {
class CCScene;
namespace extension {
class UIWidget;
}
}  // namespace cocos2d
class CLoginPanel;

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
    // The client's request layer signs as the session's player, on this
    // server's game address (what the game login leaves behind).
    void actAsSession();
    // A signed game request as the client builds it; the reply as the
    // client decodes it (never null).
    cs::DictPtr request(const std::string& act, const std::string& mod, const std::string& args);
    std::string body(const std::string& act, const std::string& mod, const std::string& args);
    // Robs a pit that a guard holds, an hour later on the server clock:
    // the stored battle's id and whether the session's player won it.
    void robAPit(int& id, bool& won);
    cs::DictPtr decode(const std::string& text);

    // The stored state of the session's player (compact JSON text).
    std::string storedState();
    int rows(const std::string& table);

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port); }

    int port = 0;
    std::string caFile;

    testsupport::TempDir data;
    std::atomic<long long> clock{1800000000};
    localserver::ListenerLimits limits = localserver::ListenerLimits::forMachine();   // for the next start()
    std::string resourceDir;   // tables for the next start(); "" for the sample resources
    std::unique_ptr<localserver::LocalServer> server;
    SessionServices session;
    std::mutex logMutex;
    std::vector<std::string> logLines;
    // Called with each log line on the server's thread, after it is kept.
    std::function<void(const std::string&)> logHook;

private:
    CMessageMgr* m_codec;
};

// Reads a JSON text into a new dictionary (the caller owns it).
cs::DictPtr parse(const std::string& json);

// While alive, SIGPIPE is blocked on the calling thread, so a write to a
// connection the server has closed fails instead of ending the program;
// one that came meanwhile is taken away at the end. (The TLS and HTTP
// clients of the tests write with plain writes.)
class QuietPipe {
public:
    QuietPipe();
    ~QuietPipe();
    QuietPipe(const QuietPipe&) = delete;
    QuietPipe& operator=(const QuietPipe&) = delete;

private:
    sigset_t m_old;
};

// One TLS connection to 127.0.0.1 (trusting any certificate) that writes
// whatever bytes a test gives, for requests no HTTP client sends. Reads
// give up after a safety cap of 30 s.
class RawClient {
public:
    // Connects from the given loopback address and shakes hands.
    explicit RawClient(int port, const char* from = "127.0.0.1");
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return m_ssl != nullptr; }
    bool send(const std::string& bytes);
    struct Reply {
        int status = -1;   // -1: the connection ended (or the cap passed) first
        std::string head;  // status line and fields
        std::string body;  // by Content-Length
        std::string header(const std::string& name) const;
    };
    // The next reply on the connection (an interim 100 is a reply too);
    // the reply to a HEAD request has no body.
    Reply read(bool toHead = false);
    // True when the server ends the connection (no more bytes) within the cap.
    bool closedByServer();
    // Bytes of a reply are readable now (checked without waiting).
    bool replyWaiting();

private:
    int m_fd = -1;
    SSL_CTX* m_ctx = nullptr;
    SSL* m_ssl = nullptr;
    std::string m_in;
};

// The server executable as a child process on a free port, killed with
// SIGKILL when the test is done with it (or fails half-way). Its log goes
// to stderr.log in its data folder.
class ServerChild : public testsupport::ServerChild {
public:
    explicit ServerChild(const std::string& dataDir)
        : testsupport::ServerChild(LOCALSERVER_EXE, dataDir, dataDir + "/stderr.log") {}
};

// A road of the client against the local server, in process. Set-up puts
// the client back to its first state with the services of `services`
// installed (the client scope; a road adds what else it needs, the city's
// services say, before calling this set-up), makes fresh caches and
// settings, puts the sample resources behind the stub scripts, catches the
// program's exits and starts a fresh server (kit) on its own data folder.
// Tear-down resets the client again and stops the server.
//
// A road then points the deployment at the server (pointAt) and starts the
// root layer (startRoot). The test steps the director frame by frame; before each
// frame it waits for the HTTP client's transfers and the updater's threads
// (bounded in wall time), so every run covers the same game time.
class ClientRoad : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The deployment points at url (server, CA file, account) and the HTTP
    // client trusts its authority.
    void pointAt(const std::string& url, const std::string& account = "erin");
    // The start-up: the login services with the deployment's values, the
    // channel bridge, the root layer's first creation on a scene on stage.
    void startRoot();
    // From startRoot to the city: sign-in, the first-start update, a tap on
    // enter, the game login and the preload. Fails the test when a step
    // does not come.
    void enterCity();

    // One frame of the main loop (1/46 s).
    static void frame();
    // Frames until done holds, at most a minute of game time; false (with
    // a failure) when a worker did not end.
    static bool until(const std::function<bool()>& done);
    // Waits for the HTTP client's transfers and the updater's threads.
    static bool settle();
    // A tap at the widget's centre.
    void tap(cocos2d::extension::UIWidget* widget);

    // The last 40 log lines, for a failure's message.
    std::string tail() const;
    static CLoginPanel* login();
    static bool touchOn();
    // The message box's text; "" while none is shown.
    static std::string shownMessage();

    testsupport::ClientScope::Services services{"panel services"};
    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir caches;
    testsupport::LogCapture log;
    std::unique_ptr<testsupport::ScriptStubScope> scripts;   // made after the reset
    testsupport::Fingers fingers;
    ServerKit kit;
    testsupport::SoundRecorder sound;   // what reached the audio
    std::vector<int> exits;   // the statuses the program's exit path was given
    cocos2d::CCScene* scene = nullptr;
};

}  // namespace servertest
