/*
 * Keeps the debug log's entries and the stopwatch's start times. Print formats into a fixed
 * buffer, stamps the entry with the local time of the device clock, stores it and may echo it.
 * Write rebuilds the whole file from every stored entry through FormatLine, which the echo also
 * uses with a smaller limit. textForLog escapes text from outside one character at a time.
 */
#include "core/util/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ccUTF8.h"
#include "core/util/DeviceTime.h"

namespace {

const size_t kTextMax = 511;        // longest entry text
const size_t kEchoLineMax = 511;    // longest echoed line
const size_t kFileLineMax = 1023;   // longest line written to the file

}  // namespace

std::string textForLog(const std::string& text, size_t maxBytes) {
    static const char kHex[] = "0123456789ABCDEF";
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        unsigned int cp = 0;
        const size_t step = cocos2d::cc_utf8_decode(text.data() + at, text.size() - at, &cp);
        // Stops before a character that would cross maxBytes, so a multi-byte character is never
        // split.
        if (at + step > maxBytes) break;
        // A decoded replacement code point marks invalid bytes, unless those bytes spell the
        // replacement character itself, which then passes through.
        const bool bad = cp == cocos2d::kCCUnicodeReplacement && text.compare(at, step, kReplacement) != 0;
        if (bad || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            for (size_t i = at; i < at + step; ++i) {
                const unsigned char byte = static_cast<unsigned char>(text[i]);
                out += "\\x";
                // Every byte of the character is escaped; an escape byte 0x1B, for example,
                // becomes \x1B.
                out += kHex[byte >> 4];
                out += kHex[byte & 15];
            }
        } else if (cp == '\\') {
            out += "\\\\";
        } else {
            out.append(text, at, step);
        }
        at += step;
    }
    // For example, a 300-byte text with maxBytes 256 ends with "... (300 bytes)" after the last
    // whole character kept.
    if (at < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

CLog* CLog::GetInstance() {
    static CLog* instance = new CLog();  // kept for the process
    return instance;
}

CLog::CLog() {
    snprintf(m_levelNames[info], sizeof m_levelNames[info], "%s", "info");
    snprintf(m_levelNames[error], sizeof m_levelNames[error], "%s", "error");
    snprintf(m_levelNames[waring], sizeof m_levelNames[waring], "%s", "waring");
}

void CLog::Print(Type level, const char* format, ...) {
    char text[kTextMax + 1] = "";
    // A null format leaves the entry text empty.
    if (format != nullptr) {
        va_list ap;
        va_start(ap, format);
        vsnprintf(text, sizeof text, format, ap);
        va_end(ap);
    }
    if (level < info || level > waring) {
        level = error;  // an unknown level must not index past the names
    }
    Data entry{};
    time_t now = DeviceTimeNow();
    // localtime_r fills the entry's own tm, so no shared static result is touched.
    localtime_r(&now, &entry.time);
    entry.level = level;
    entry.text = text;
    m_entries.push_back(entry);
    if (m_echo) {
        // An echoed line is capped at 511 bytes, line end included; the stored text stays whole.
        fputs(FormatLine(m_entries.back(), kEchoLineMax).c_str(), stdout);
        fflush(stdout);
    }
}

std::string CLog::FormatLine(const Data& entry, size_t maxLen) const {
    std::string line = m_levelNames[entry.level];
    char stamp[64];
    snprintf(stamp, sizeof stamp, ": [%04d-%02d-%02d %02d:%02d:%02d] ", entry.time.tm_year + 1900,
             entry.time.tm_mon + 1, entry.time.tm_mday, entry.time.tm_hour, entry.time.tm_min,
             entry.time.tm_sec);
    line += stamp;
    line += entry.text;
    if (line.size() + 1 > maxLen) {
        // For example, maxLen 10 with a 15-byte line keeps 9 bytes, and the line end makes 10.
        line.resize(maxLen - 1);  // the cut keeps the line end, so entries never run together
    }
    line += '\n';
    return line;
}

void CLog::Write() {
    if (!m_write) {
        return;
    }
    // "w" truncates the file, so each call rewrites the whole history rather than appending to it.
    FILE* file = fopen(m_path, "w");
    if (file == nullptr) {
        return;
    }
    std::string all;
    for (const Data& entry : m_entries) {
        all += FormatLine(entry, kFileLineMax);
    }
    fwrite(all.data(), 1, all.size(), file);
    fclose(file);
}

StopWatch::StopWatch(const char* name) { start(name); }

void StopWatch::start(const char* name) {
    // start and end both read DeviceTimeOfDay, so an installed test clock controls both.
    m_start = DeviceTimeOfDay();
    m_name = name ? name : "";
}

void StopWatch::end() { m_start = DeviceTimeOfDay(); }
