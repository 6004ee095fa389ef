#include "LocalServer.h"

#include <httplib.h>
#include <json/writer.h>

#include <cstdio>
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
// Response headers that carry to the request log what the handler learnt:
// the reply code, and for a game request its size and "mod/act uid=N".
const char* const kCodeHeader = "X-Reply-Code";
const char* const kBodyBytesHeader = "X-Request-Bytes";
const char* const kCallHeader = "X-Request-Call";

std::string compact(const Json::Value& v) {
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    w["emitUTF8"] = true;
    return Json::writeString(w, v);
}

std::map<std::string, std::string> queryOf(const httplib::Request& req) {
    std::map<std::string, std::string> q;
    for (const auto& p : req.params) q.emplace(p.first, p.second);  // the first of a repeated name counts
    return q;
}

// The whole body of a request read through its content reader (so the HTTP
// library's own 8 KB limit on form posts does not apply; the game's saves
// and chat lines are larger), never more than kMaxBodyBytes - 1 bytes.
// False when it is larger or could not be read.
bool readBody(const httplib::ContentReader& reader, std::string& body, bool& tooLarge) {
    tooLarge = false;
    return reader([&](const char* data, size_t length) {
        if (length > kMaxBodyBytes - 1 - body.size()) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
}

std::string megabytes(size_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

// What a refusal says: what was refused and why.
Json::Value tooLargeReply(const httplib::Request& req) {
    const std::string length = req.get_header_value("Content-Length");
    return errorReply(kCodeTooLarge, "request body " + (length.empty() ? std::string() : "of " + length + " bytes ") +
                                         "refused: " + req.method + " " + req.path + " takes less than " +
                                         megabytes(kMaxBodyBytes));
}

Json::Value unknownAddressReply(const httplib::Request& req) {
    return errorReply(kCodeBadRequest, "no such address: " + req.method + " " + req.path);
}

Json::Value refusedReply(const httplib::Request& req, int status) {
    return errorReply(kCodeBadRequest, req.method + " " + req.path + " refused with HTTP status " +
                                           std::to_string(status));
}

Json::Value unreadableBodyReply(const httplib::Request& req) {
    return errorReply(kCodeBadRequest, "request body of " + req.method + " " + req.path + " could not be read");
}

// "mod/act uid=N" of a game request whose form could be read; empty otherwise.
std::string callOf(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::string ignored;
    if (!parseForm(body, fields, ignored)) return "";
    return fields["mod"] + "/" + fields["act"] + " uid=" + fields["uid"];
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
    if (!m_tables->load(m_options.resourceDir + "/data", error) || !m_content->load(m_options.contentDir, error) ||
        !m_store->open(m_options.dataDir + "/state.sqlite", error) ||
        !ensureCertificates(m_options.dataDir, m_certs, error))
        return false;
    m_world.reset(new GameWorld(*m_tables, *m_store, DeployConfig::requestSecret()));
    if (m_options.clock) m_world->setClock(m_options.clock);
    if (!m_world->seed(error)) return false;

    auto logLine = [this](const std::string& line) { logText(line); };
    m_listener.reset(new Listener(m_certs.serverCert, m_certs.serverKey, m_options.limits, logLine));
    m_server = &m_listener->server();
    if (!m_server->is_valid()) {
        error = "the TLS files under " + m_options.dataDir + "/tls are not usable";
        return false;
    }
    m_server->set_payload_max_length(kMaxBodyBytes - 1);
    routes();
    m_port = m_listener->bind(m_options.host, m_options.port, error);
    if (m_port <= 0) return false;
    m_world->setAddresses(GameWorld::Addresses{url()});
    m_world->setVersionData(m_content->versionData(url() + "/content"));
    m_listener->start();
    return true;
}

void LocalServer::stop() {
    if (m_listener) m_listener->stop();
    m_listener.reset();
    m_server = nullptr;
    if (m_store) m_store->close();
}

void LocalServer::sendJson(httplib::Response& res, const std::string& json, bool packable) {
    const bool pack = packable && (m_options.pack == ServerOptions::Pack::Always ||
                                   (m_options.pack == ServerOptions::Pack::Auto && json.size() > m_options.packThreshold));
    if (!pack) {
        res.set_content(json, kJsonType);
        return;
    }
    Json::Value outer;
    outer["resp"] = base64Encode(zlibCompress(json));
    res.set_content(compact(outer), kJsonType);
}

void LocalServer::log(const httplib::Request& req, const httplib::Response& res) {
    char stamp[32];
    time_t t = time(nullptr);
    struct tm tm;
    gmtime_r(&t, &tm);
    strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    // The path without its query (a token may ride in it), the game call
    // when there is one, never a body.
    std::string what = req.path;
    if (res.has_header(kCallHeader)) what += " " + res.get_header_value(kCallHeader);
    const std::string requestBytes =
        res.has_header(kBodyBytesHeader) ? res.get_header_value(kBodyBytesHeader) : std::to_string(req.body.size());
    std::string line = std::string(stamp) + " " + req.method + " " + what + " -> " + std::to_string(res.status) +
                       " code=" + (res.has_header(kCodeHeader) ? res.get_header_value(kCodeHeader) : "-") +
                       " bytes=" + requestBytes + "/" + std::to_string(res.body.size());
    logText(line);
}

void LocalServer::logText(const std::string& line) {
    if (m_options.log) {
        m_options.log(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void LocalServer::routes() {
    httplib::SSLServer& s = *m_server;
    auto json = [this](httplib::Response& res, const Json::Value& reply, bool packable) {
        res.set_header(kCodeHeader, std::to_string(reply["code"].asInt()));
        sendJson(res, compact(reply), packable);
    };
    auto getter = [this, json](Json::Value (GameWorld::*fn)(const std::map<std::string, std::string>&)) {
        return [this, json, fn](const httplib::Request& req, httplib::Response& res) {
            json(res, (m_world.get()->*fn)(queryOf(req)), false);
        };
    };
    s.Get("/verify", getter(&GameWorld::verify));
    s.Get("/serverlist", getter(&GameWorld::serverList));
    s.Get("/login", getter(&GameWorld::loginQuery));
    s.Get("/cdkey", getter(&GameWorld::giftCode));
    s.Get("/feedback", getter(&GameWorld::feedback));
    s.Post("/game", [this, json](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
        std::string body;
        bool tooLarge = false;
        if (!readBody(reader, body, tooLarge)) {
            res.status = tooLarge || res.status == 413 ? 413 : 400;
            if (res.status == 413) res.set_header("Connection", "close");   // the rest of the body is not read
            json(res, res.status == 413 ? tooLargeReply(req) : unreadableBodyReply(req), false);
            return;
        }
        res.set_header(kBodyBytesHeader, std::to_string(body.size()));
        const std::string call = callOf(body);
        if (!call.empty()) res.set_header(kCallHeader, call);
        SignedRequest request;
        std::string error;
        if (!parseSignedRequest(body, request, error)) {
            json(res, errorReply(kCodeBadRequest, "malformed request: " + error), false);
            return;
        }
        json(res, m_world->handle(request), true);
    });

    s.Get("/content/version.json", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(m_content->versionFile(url() + "/content"), kJsonType);
    });
    s.Get(R"(/content(/resfolder/(\d+))?/(versionhash\.txt|hashv/([^/]+)\.txt|res/([^/]+)))",
          [this](const httplib::Request& req, httplib::Response& res) {
              const std::smatch& m = req.matches;
              std::string body;
              bool found;
              if (m[2].matched && m[2].str() != std::to_string(m_content->dateVersion())) {
                  found = false;  // content of another date is not kept
              } else if (m[3].str() == "versionhash.txt") {
                  found = true, body = m_content->tableHash();
              } else if (m[4].matched) {
                  found = m_content->table(m[4].str(), body);
              } else {
                  found = m_content->file(m[5].str(), body);
              }
              if (!found) {
                  res.status = 404;
                  return;
              }
              res.set_content(body, "application/octet-stream");
          });

    httplib::Server::HandlerWithResponse onError = [](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        Json::Value reply = res.status == 413   ? tooLargeReply(req)
                            : res.status == 404 ? unknownAddressReply(req)
                                                : refusedReply(req, res.status);
        res.set_header(kCodeHeader, std::to_string(reply["code"].asInt()));
        res.set_content(compact(reply), kJsonType);
        return httplib::Server::HandlerResponse::Handled;
    };
    s.set_error_handler(onError);
    // The listener times each request from its headers to its reply.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        m_listener->headersRead(req);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        m_listener->replied(req);
        log(req, res);
    });
}

}  // namespace localserver
