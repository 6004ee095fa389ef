/*
 * Formats printf-style messages into a string and hands each line to stderr, unless quiet mode is
 * set, and to an optional sink. One mutex guards both outputs and the sink and quiet settings.
 * Debug output is gated by an atomic with three states, which reads CLIENT_LOG on first use unless
 * CCLogSetDebug has already set it.
 */
#include "CCLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

NS_CC_BEGIN

namespace {
std::mutex& logMutex() {
    // Function-local statics are built on first use, so logging from other static initialisers
    // finds them ready.
    static std::mutex m;
    return m;
}
CCLogSink& logSink() {
    static CCLogSink sink;
    return sink;
}
bool g_quiet = false;

// -1 until the environment has been read; then 0 (info) or 1 (debug).
std::atomic<int> g_debug{-1};

std::string formatLine(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The first call, with a null buffer, only measures; it uses a copy because a va_list cannot
    // be walked twice.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    // A zero or negative count (empty output or a format error) leaves the line empty, and an
    // empty line is still emitted.
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    return line;
}
}  // namespace

void CCLogText(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (!g_quiet) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    // The sink runs while the mutex is held, so a sink that logs would deadlock on the
    // non-recursive mutex.
    if (logSink()) logSink()(line);
}

void CCLog(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    CCLogText(line);
}

bool CCLogDebugEnabled() {
    int state = g_debug.load();
    if (state >= 0) return state == 1;
    const char* level = std::getenv("CLIENT_LOG");
    const bool debug = level && std::strcmp(level, "debug") == 0;
    int expected = -1;
    // Only the first reader reports a level it does not know.
    if (g_debug.compare_exchange_strong(expected, debug ? 1 : 0) && level && *level && !debug &&
        std::strcmp(level, "info") != 0) {
        CCLog("CLIENT_LOG=%s is not a log level (info or debug); info is used", level);
    }
    return g_debug.load() == 1;
}

// This fixes the state, so the environment variable is never read afterwards.
void CCLogSetDebug(bool on) { g_debug.store(on ? 1 : 0); }

void CCLogDebug(const char* format, ...) {
    if (!format || !CCLogDebugEnabled()) return;
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);
    CCLogText(line);
}

void CCLogSetSink(CCLogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}

void CCLogSetQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(logMutex());
    g_quiet = quiet;
}

NS_CC_END
