// A game server on a loopback port that answers each act and mod with a
// canned reply and records what it was asked, for the features that send
// game requests (city, chat). Requests are read as the client's form
// bodies; a reply without a canned text is {"code":0} with the request's
// act and mod (so background requests find their callback).
//
// pumpUntil steps the director's scheduler with a zero frame time (the
// HTTP client's dispatch runs, no feature timer advances) until a
// condition holds; false after 20 s of wall time, so a lost reply fails
// instead of hanging.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "loopback_server.h"

namespace testsupport {

class CannedGameServer {
public:
    struct Request {
        std::string act, mod, args;
    };

    CannedGameServer();

    // The reply to every later request of act and mod; "$TIME" in it
    // becomes the request's "stime".
    void reply(const std::string& act, const std::string& mod, const std::string& json);
    std::vector<Request> requests();
    size_t count(const std::string& act);
    // Replies sent so far.
    size_t answered();
    // The game-server address (http, no TLS).
    std::string url() const { return m_server.url("/game"); }

    static bool pumpUntil(const std::function<bool()>& done);

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_replies;   // "act mod" -> reply
    std::vector<Request> m_requests;
    size_t m_answered = 0;
    LoopbackServer m_server;
};

}  // namespace testsupport
