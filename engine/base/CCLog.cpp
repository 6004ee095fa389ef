#include "CCLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

NS_CC_BEGIN

namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
CCLogSink& logSink() {
    static CCLogSink sink;
    return sink;
}
bool g_quiet = false;
}  // namespace

void CCLogText(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (!g_quiet) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (logSink()) logSink()(line);
}

void CCLog(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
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
