/*
 * Runs the server executable as a forked child whose stdout is a pipe, reads the first line it
 * prints to learn its port and CA file, and SIGKILLs and reaps it in kill9() or the destructor.
 */
#include "server_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace testsupport {

ServerChild::ServerChild(const std::string& exe, const std::string& dataDir, const std::string& logFile) {
    int out[2];
    if (pipe(out) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        if (!logFile.empty()) {
            const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
            if (log >= 0) dup2(log, 2);
        }
        execl(exe.c_str(), exe.c_str(), "--port", "0", "--data", dataDir.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[1024] = {0};
    char ca[900] = {0};
    if (m_pid > 0 && fgets(line, sizeof line, f) && sscanf(line, "url=https://127.0.0.1:%d ca=%899s", &port, ca) == 2)
        caFile = ca;
    fclose(f);
}

ServerChild::~ServerChild() { kill9(); }

void ServerChild::kill9() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = 0;
}

}  // namespace testsupport
