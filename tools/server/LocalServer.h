#pragma once
// The local game and content server: HTTPS on 127.0.0.1 with a
// certificate from its own authority (ServerCert.h), serving
//
//   GET  /verify?uid&token&platform     token check -> server list, bulletin,
//                                       gift-code and feedback addresses, version data
//   GET  /serverlist?name               the same list for an account name
//   GET  /login?...&act=login&name...   login query -> auth key, auth time,
//                                       game server, uid
//   POST /game                          signed game requests (form body)
//   GET  /cdkey?cdkey&uid               gift-code exchange
//   GET  /feedback?sid&openid&content   player feedback
//   GET  /content/version.json          updater version file
//   GET  /content[/resfolder/N]/versionhash.txt, /hashv/<version>.txt, /res/<name>
//
// Every reply is JSON except the content files; game replies larger than
// the packing threshold (or all, or none: Options::pack) are sent as
// {"resp": Base64 of zlib}. Every refusal is JSON with a reason that names
// the method and the path. One log line per request, written before the
// reply is sent.
//
// Connections go through the server's own listener (Listener.h): TLS and
// HTTP/1.1 of its own, a bounded pool of workers, limits per client
// address and time limits on every phase of a request.
//
// Threads: start() and stop() on one thread; requests are served on the
// listener's workers; the log sink is called from them.

#include <functional>
#include <memory>
#include <string>

#include <json/value.h>

#include "Listener.h"
#include "ServerCert.h"

namespace localserver {

class ContentStore;
class GameWorld;
class PlayerStore;
class SampleTables;

struct ServerOptions {
    enum class Pack { Auto, Always, Never };

    std::string host = "127.0.0.1";
    int port = 0;             // 0: a free port
    std::string dataDir;      // database and TLS files; created when missing
    std::string resourceDir;  // the client's resources (tables under data/)
    std::string contentDir;   // content versions
    Pack pack = Pack::Auto;
    size_t packThreshold = 1024;  // Auto packs replies longer than this
    std::function<long long()> clock;              // seconds; time() when empty
    std::function<void(const std::string&)> log;   // one line per request; stderr when empty
    ListenerLimits limits = ListenerLimits::forMachine();   // connections, workers and time limits
};

// The built-in folders of this build (the source tree's resources and
// content), for defaults.
std::string builtInResourceDir();
std::string builtInContentDir();

class LocalServer {
public:
    explicit LocalServer(ServerOptions options);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Loads tables and content, opens the database, makes the TLS files,
    // binds and starts serving on a thread. False with a reason naming the
    // file or port that failed.
    bool start(std::string& error);
    // Stops serving and joins; the database is closed. Safe twice.
    void stop();

    int port() const { return m_port; }
    // "https://127.0.0.1:<port>"
    std::string url() const;
    const CertPaths& certs() const { return m_certs; }
    GameWorld& world() { return *m_world; }
    Listener& listener() { return *m_listener; }
    PlayerStore& store() { return *m_store; }
    const ContentStore& content() const { return *m_content; }

private:
    // The listener's service (HttpConnection.h), on its workers.
    void serve(const HttpRequest& req, HttpResponse& res);
    void refuse(const HttpRequest& req, const HttpRefusal& refusal, HttpResponse& res);
    void log(const HttpRequest& req, const HttpResponse& res);

    void game(const HttpRequest& req, HttpResponse& res);
    void content(const HttpRequest& req, HttpResponse& res);
    void logText(const std::string& line);
    void sendJson(HttpResponse& res, const Json::Value& reply, bool packable);

    ServerOptions m_options;
    CertPaths m_certs;
    std::unique_ptr<SampleTables> m_tables;
    std::unique_ptr<ContentStore> m_content;
    std::unique_ptr<PlayerStore> m_store;
    std::unique_ptr<GameWorld> m_world;
    std::unique_ptr<Listener> m_listener;
    int m_port = 0;
};

}  // namespace localserver
