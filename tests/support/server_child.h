// The local server's executable as a child process on a free port of
// 127.0.0.1, for tests that need it out of process (a kill, or the client
// program talking to it).
#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

class ServerChild {
public:
    // Starts `exe --port 0 --data dataDir` and reads the line it prints once
    // it listens; its request log (stderr) is appended to logFile when one is
    // named.
    // port stays 0 when the server did not come up.
    ServerChild(const std::string& exe, const std::string& dataDir, const std::string& logFile = "");
    // Kills it with SIGKILL, as kill9() does.
    ~ServerChild();
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;

    // SIGKILL and wait: no shutdown of its own. Safe twice.
    void kill9();

    int port = 0;
    std::string caFile;
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port); }

private:
    pid_t m_pid = 0;
};

}  // namespace testsupport
