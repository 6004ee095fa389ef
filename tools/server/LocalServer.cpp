/*
 * Serves the local game and content endpoints over HTTPS. The constructor fills empty folder
 * options with defaults. start() loads the sample tables and content, opens the player database,
 * makes the TLS files and builds the GameWorld; only after binding does it give the world its
 * address and version data, since url() needs the bound port. The Listener calls serve, refuse and
 * log on its workers. serve sends POST /game to game(), known GET or HEAD paths to GameWorld query
 * methods or content(), and anything else to a 404 JSON reply that sendJson writes, recording its
 * code for the log line.
 */
#include "LocalServer.h"

#include <json/writer.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

#include "ContentStore.h"
#include "DataDir.h"
#include "FormCodec.h"
#include "GameWorld.h"
#include "PlayerStore.h"
#include "SampleTables.h"
#include "core/config/DeployConfig.h"

namespace localserver {

namespace {

const char* const kJsonType = "application/json; charset=utf-8";
const char* const kFormType = "application/x-www-form-urlencoded";

std::string compact(const Json::Value& v) {
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    w["emitUTF8"] = true;
    return Json::writeString(w, v);
}

std::map<std::string, std::string> queryOf(const HttpRequest& req) {
    std::map<std::string, std::string> q;
    for (const auto& p : req.params) q.emplace(p.first, p.second);  // the first of a repeated name counts
    return q;
}

// A form body, or none said: the media type before any parameter.
bool isForm(const std::string& contentType) {
    // Cuts at the first ';' (with none, find gives npos and substr keeps the whole text), then
    // trims trailing blanks. So "application/x-www-form-urlencoded ; charset=UTF-8" leaves the
    // bare media type, which is compared without regard to case.
    std::string media = contentType.substr(0, contentType.find(';'));
    while (!media.empty() && (media.back() == ' ' || media.back() == '\t')) media.pop_back();
    return media.empty() || strcasecmp(media.c_str(), kFormType) == 0;
}

// "mod/act uid=N" of a game request whose form could be read (each part
// escaped, as it goes to the log); empty otherwise.
std::string callOf(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::string ignored;
    if (!parseForm(body, fields, ignored)) return "";
    // A field the form lacks reads as empty through operator[], so a body with mod but no act logs
    // as "<mod>/ uid=...".
    return printable(fields["mod"], 40) + "/" + printable(fields["act"], 40) + " uid=" + printable(fields["uid"], 12);
}

}  // namespace

std::string builtInResourceDir() { return LOCALSERVER_RESOURCE_DIR; }
std::string builtInContentDir() { return LOCALSERVER_CONTENT_DIR; }

LocalServer::LocalServer(ServerOptions options) : m_options(std::move(options)) {
    if (m_options.dataDir.empty()) m_options.dataDir = defaultDataDir();
    if (m_options.resourceDir.empty()) m_options.resourceDir = builtInResourceDir();
    if (m_options.contentDir.empty()) m_options.contentDir = builtInContentDir();
}

LocalServer::~LocalServer() { stop(); }

std::string LocalServer::url() const { return "https://" + m_options.host + ":" + std::to_string(m_port); }

bool LocalServer::start(std::string& error) {
    if (m_listener) return true;
    if (!makeFolders(m_options.dataDir)) {
        error = "cannot create the data folder " + m_options.dataDir;
        return false;
    }
    m_tables.reset(new SampleTables());
    m_content.reset(new ContentStore());
    m_store.reset(new PlayerStore());
    // The loaders run in order and stop at the first failure, which leaves its own message in
    // error; the database file and the TLS files live under the data folder made just before.
    if (!m_tables->load(m_options.resourceDir + "/data", error) || !m_content->load(m_options.contentDir, error) ||
        !m_store->open(m_options.dataDir + "/state.sqlite", error) ||
        !ensureCertificates(m_options.dataDir, m_certs, error))
        return false;
    m_world.reset(new GameWorld(*m_tables, *m_store, DeployConfig::requestSecret()));
    if (m_options.clock) m_world->setClock(m_options.clock);
    if (!m_world->seed(error)) return false;

    HttpService service;
    service.handle = [this](const HttpRequest& req, HttpResponse& res) { serve(req, res); };
    service.refuse = [this](const HttpRequest& req, const HttpRefusal& r, HttpResponse& res) { refuse(req, r, res); };
    service.log = [this](const HttpRequest& req, const HttpResponse& res) { log(req, res); };
    ListenerLimits limits = m_options.limits;
    // The body limit from the options is always replaced by kMaxBodyBytes; the other limits pass
    // through as given.
    limits.maxBody = kMaxBodyBytes;
    m_listener.reset(new Listener(limits, service, [this](const std::string& line) { logText(line); }));
    std::string tlsError;
    // TLS is loaded before bind, so unusable certificate files fail start without a port ever
    // being opened.
    if (!m_listener->loadTls(m_certs.serverCert, m_certs.serverKey, tlsError)) {
        error = "the TLS files under " + m_options.dataDir + "/tls are not usable: " + tlsError;
        return false;
    }
    // With port 0 in the options the bound port is a free one, so m_port, not the option, is what
    // url() reports; zero or below means bind failed and filled error.
    m_port = m_listener->bind(m_options.host, m_options.port, error);
    if (m_port <= 0) return false;
    // Set only now because url() contains m_port, which is 0 until bind succeeds.
    m_world->setAddresses(GameWorld::Addresses{url()});
    m_world->setVersionData(m_content->versionData(url() + "/content"));
    m_listener->start();
    return true;
}

void LocalServer::stop() {
    // The listener is stopped before the store is closed, so no worker reaches a closed database;
    // the null checks let stop run again, as the destructor does.
    if (m_listener) m_listener->stop();
    m_listener.reset();
    if (m_store) m_store->close();
}

void LocalServer::sendJson(HttpResponse& res, const Json::Value& reply, bool packable) {
    // A reply without a code field logs as code 0, since a null value's asInt is 0.
    res.logCode = std::to_string(reply["code"].asInt());
    const std::string json = compact(reply);
    // Only game replies are packable. With Auto and the default threshold of 1024, a 1500-byte
    // reply goes out as {"resp": Base64 of zlib of the JSON} and a 900-byte one as is; Always
    // packs every packable reply and Never packs none.
    const bool pack = packable && (m_options.pack == ServerOptions::Pack::Always ||
                                   (m_options.pack == ServerOptions::Pack::Auto && json.size() > m_options.packThreshold));
    if (!pack) {
        res.setContent(json, kJsonType);
        return;
    }
    Json::Value outer;
    outer["resp"] = base64Encode(zlibCompress(json));
    res.setContent(compact(outer), kJsonType);
}

void LocalServer::serve(const HttpRequest& req, HttpResponse& res) {
    typedef Json::Value (GameWorld::*Getter)(const std::map<std::string, std::string>&);
    static const std::map<std::string, Getter> kGetters = {
        {"/verify", &GameWorld::verify},     {"/serverlist", &GameWorld::serverList}, {"/login", &GameWorld::loginQuery},
        {"/cdkey", &GameWorld::giftCode},    {"/feedback", &GameWorld::feedback},
    };
    const bool get = req.method == "GET" || req.method == "HEAD";
    if (req.method == "POST" && req.path == "/game") return game(req, res);
    if (get) {
        auto getter = kGetters.find(req.path);
        if (getter != kGetters.end()) return sendJson(res, (m_world.get()->*getter->second)(queryOf(req)), false);
        // Checked before the /content/ prefix, since content() would answer this path with 404.
        if (req.path == "/content/version.json")
            return res.setContent(m_content->versionFile(url() + "/content"), kJsonType);
        if (req.path.compare(0, 9, "/content/") == 0) return content(req, res);
    }
    res.status = 404;
    sendJson(res, errorReply(kCodeBadRequest, "no such address: " + req.what()), false);
}

void LocalServer::game(const HttpRequest& req, HttpResponse& res) {
    const std::string type = req.header("Content-Type");
    if (!isForm(type)) {
        res.status = 415;
        sendJson(res,
                 errorReply(kCodeBadRequest, req.what() + " refused: it takes a form body (" + kFormType + "), not " +
                                                 printable(type, 80)),
                 false);
        return;
    }
    // Set before parsing, so even a malformed request logs its size and whatever call callOf could
    // read.
    res.logRequestBytes = static_cast<long long>(req.body.size());
    res.logCall = callOf(req.body);
    SignedRequest request;
    std::string error;
    if (!parseSignedRequest(req.body, request, error)) {
        sendJson(res, errorReply(kCodeBadRequest, "malformed request: " + error), false);
        return;
    }
    sendJson(res, m_world->handle(request), true);
}

// /content[/resfolder/<date>]/versionhash.txt, .../hashv/<version>.txt and
// .../res/<name>; content of another date than the current is not kept.
void LocalServer::content(const HttpRequest& req, HttpResponse& res) {
    auto startsWith = [](const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; };
    std::string rest = req.path.substr(std::strlen("/content"));
    bool found = true;
    if (startsWith(rest, "/resfolder/")) {
        // Eleven is the length of "/resfolder/". With dateVersion 7, "/resfolder/7/res/a.png" has
        // its next slash at 12, the date "7" matches, and rest becomes "/res/a.png". Any other
        // date, or no slash after it, clears rest and found, so the request ends in 404.
        const size_t slash = rest.find('/', 11);
        found = slash != std::string::npos && rest.substr(11, slash - 11) == std::to_string(m_content->dateVersion());
        rest = found ? rest.substr(slash) : std::string();
    }
    std::string body;
    // ext is where a four-character extension would start, and ext > 7 requires a non-empty
    // version: "/hashv/3.txt" has size 12 and ext 8, and asks for the table "3".
    const size_t ext = rest.size() >= 4 ? rest.size() - 4 : 0;
    if (found && rest == "/versionhash.txt") {
        body = m_content->tableHash();
    } else if (found && startsWith(rest, "/hashv/") && ext > 7 && rest.compare(ext, 4, ".txt") == 0 &&
               rest.find('/', 7) == std::string::npos) {
        // Names under /hashv/ and /res/ may hold no further slash, so a request names one entry
        // directly under them; the store's table and file lookups decide whether it exists.
        found = m_content->table(rest.substr(7, ext - 7), body);
    } else if (found && startsWith(rest, "/res/") && rest.size() > 5 && rest.find('/', 5) == std::string::npos) {
        found = m_content->file(rest.substr(5), body);
    } else {
        found = false;
    }
    if (!found) {
        res.status = 404;
        sendJson(res, errorReply(kCodeBadRequest, "no such address: " + req.what()), false);
        return;
    }
    res.setContent(std::move(body), "application/octet-stream");
}

// A 413 maps to kCodeTooLarge, 500 and 503 map to kCodeServerError, and any other status, such as
// 400 or 408, maps to kCodeBadRequest.
void LocalServer::refuse(const HttpRequest&, const HttpRefusal& refusal, HttpResponse& res) {
    // A request the server could not take as sent is the client's to fix;
    // a failure or a full server is the server's.
    const int code = refusal.status == 413                             ? kCodeTooLarge
                     : refusal.status == 500 || refusal.status == 503 ? kCodeServerError
                                                                      : kCodeBadRequest;
    sendJson(res, errorReply(code, refusal.reason), false);
}

void LocalServer::log(const HttpRequest& req, const HttpResponse& res) {
    char stamp[32];
    time_t t = time(nullptr);
    struct tm tm;
    // gmtime_r is used rather than gmtime because log runs on several workers at once; the UTC
    // stamp takes 20 of the 32 bytes.
    gmtime_r(&t, &tm);
    strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    // The path without its query (a token may ride in it), the game call
    // when there is one, never a body.
    std::string what = req.what();
    if (!res.logCall.empty()) what += " " + res.logCall;
    // game() sets logRequestBytes for game requests; a negative value falls back to the body size.
    // A line ends like "-> 200 code=0 bytes=120/45", with "-" as the code when no JSON reply was
    // sent.
    const long long requestBytes =
        res.logRequestBytes >= 0 ? res.logRequestBytes : static_cast<long long>(req.body.size());
    logText(std::string(stamp) + " " + what + " -> " + std::to_string(res.status) +
            " code=" + (res.logCode.empty() ? std::string("-") : res.logCode) + " bytes=" +
            std::to_string(requestBytes) + "/" + std::to_string(res.body.size()));
}

void LocalServer::logText(const std::string& line) {
    // The sink is called from listener workers and for the listener's own messages, so a custom
    // log must cope with calls from several threads.
    if (m_options.log) {
        m_options.log(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace localserver
