// localserver: the local game and content server for the desktop client.
//
//   localserver [--port N] [--data DIR] [--resources DIR] [--content DIR]
//               [--pack auto|always|never]
//
// Prints one line once it serves, e.g.
//   url=https://127.0.0.1:47811 ca=/home/me/.local/share/localserver/tls/ca.pem
// then one log line per request on stderr. SIGINT or SIGTERM stops it
// (status 0).
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LocalServer.h"

namespace {

int usage(const char* problem) {
    std::fprintf(stderr,
                 "localserver: %s\n"
                 "usage: localserver [--port N (0 = a free port, default 47811)] [--data DIR] [--resources DIR]\n"
                 "                   [--content DIR] [--pack auto|always|never]\n",
                 problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    localserver::ServerOptions options;
    options.port = 47811;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return usage("the local game and content server");
        if (i + 1 >= argc) return usage(("option " + arg + " needs a value").c_str());
        std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (*end || port < 0 || port > 65535) return usage("--port takes 0 to 65535");
            options.port = static_cast<int>(port);
        } else if (arg == "--data") {
            options.dataDir = value;
        } else if (arg == "--resources") {
            options.resourceDir = value;
        } else if (arg == "--content") {
            options.contentDir = value;
        } else if (arg == "--pack") {
            if (value == "auto") options.pack = localserver::ServerOptions::Pack::Auto;
            else if (value == "always") options.pack = localserver::ServerOptions::Pack::Always;
            else if (value == "never") options.pack = localserver::ServerOptions::Pack::Never;
            else return usage("--pack takes auto, always or never");
        } else {
            return usage(("unknown option " + arg).c_str());
        }
    }
    // SIGINT and SIGTERM are taken by this thread alone (sigwait), so the
    // server's threads never run a handler and the stop is an ordinary call.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    localserver::LocalServer server(options);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "localserver: %s\n", error.c_str());
        return 1;
    }
    std::printf("url=%s ca=%s\n", server.url().c_str(), server.certs().caCert.c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "localserver: stopping on signal %d\n", signal);
    server.stop();
    return 0;
}
