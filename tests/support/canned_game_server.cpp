/*
 * Adds a POST handler for /game to the owned loopback server and starts the server in the
 * constructor. The handler runs on the server's thread. The test thread calls reply, requests,
 * count and answered at the same time, so every one of them and the handler lock m_mutex. Each
 * request is logged before its reply is chosen. answered rises only after set_content, so it can
 * trail requests().
 */
#include "canned_game_server.h"

#include <chrono>
#include <thread>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCScheduler.h"

namespace testsupport {

CannedGameServer::CannedGameServer() {
    m_server.server().Post("/game", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string act = req.get_param_value("act");
        const std::string mod = req.get_param_value("mod");
        std::string body;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back({act, mod, req.get_param_value("args")});
            // Uses the same key form as reply(): act and mod joined by one space. For example, act
            // "city" with mod "info" looks up "city info".
            auto it = m_replies.find(act + " " + mod);
            body = it != m_replies.end() ? it->second : "{\"code\":0}";
        }
        // Every reply names its act and mod, as the game server's do.
        if (body.find("\"act\"") == std::string::npos && body.size() > 1 && body.front() == '{') {
            // Splices the names in right after the opening brace. A comma is added only when the
            // object already had content: "{}" (size 2) gets no comma, while a body with fields
            // gets one before its first field.
            body.insert(1, "\"act\":\"" + act + "\",\"mod\":\"" + mod + "\"" + (body.size() > 2 ? "," : ""));
        }
        // Replaces every occurrence. A request without stime puts an empty string in its place,
        // since get_param_value returns "" for a missing parameter.
        for (size_t at = body.find("$TIME"); at != std::string::npos; at = body.find("$TIME"))
            body.replace(at, 5, req.get_param_value("stime"));
        res.set_content(body, "application/json");
        // Locked again only after the body is handed to the response, so the count includes just
        // the replies that were actually built.
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_answered;
    });
    m_server.start();
}

void CannedGameServer::reply(const std::string& act, const std::string& mod, const std::string& json) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[act + " " + mod] = json;
}

std::vector<CannedGameServer::Request> CannedGameServer::requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

size_t CannedGameServer::count(const std::string& act) {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const Request& r : m_requests) n += r.act == act;
    return n;
}

size_t CannedGameServer::answered() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_answered;
}

// done is checked before each pass, so a condition that already holds returns true without
// ticking. Each pass updates the scheduler with dt 0 and pops the autorelease pool, so objects
// autoreleased in callbacks are freed. The 1 ms sleep gives the server thread time to answer.
bool CannedGameServer::pumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        cocos2d::CCDirector::sharedDirector()->getScheduler()->update(0.f);
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
