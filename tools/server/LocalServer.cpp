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
// Response header that carries the reply code to the request log.
const char* const kCodeHeader = "X-Reply-Code";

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
    std::string what = req.path;
    if (req.path == "/game") {
        // The act and mod as sent, when the form could be read.
        std::map<std::string, std::string> fields;
        std::string ignored;
        if (parseForm(req.body, fields, ignored)) what += " " + fields["mod"] + "/" + fields["act"] + " uid=" + fields["uid"];
    }
    std::string line = std::string(stamp) + " " + req.method + " " + what + " -> " + std::to_string(res.status) +
                       " code=" + (res.has_header(kCodeHeader) ? res.get_header_value(kCodeHeader) : "-") +
                       " bytes=" + std::to_string(req.body.size()) + "/" + std::to_string(res.body.size());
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
    s.Post("/game", [this, json](const httplib::Request& req, httplib::Response& res) {
        SignedRequest request;
        std::string error;
        if (!parseSignedRequest(req.body, request, error)) {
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
        Json::Value reply =
            res.status == 413 ? errorReply(kCodeTooLarge, "request body of 2 MB or more refused")
                              : errorReply(kCodeBadRequest, "no such address: " + req.method + " " + req.path);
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
