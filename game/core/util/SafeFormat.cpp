#include "core/util/SafeFormat.h"

#include <sys/types.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "CCLog.h"

namespace {

// One conversion of a format: "%[flags][width][.precision][length]conv".
struct Conversion {
    std::string text;      // the whole conversion, as written
    std::string length;    // "", "hh", "h", "l", "ll", "j", "z", "t", "L"
    char conv = 0;
    int stars = 0;         // '*' width / precision, each taking an int
};

// A width or precision wider than this is refused: a table text must not
// make us build a huge string.
const long kMaxWidth = 1024;

bool skipNumber(const char*& s) {
    long n = 0;
    while (*s >= '0' && *s <= '9') {
        n = n * 10 + (*s - '0');
        if (n > kMaxWidth) return false;
        ++s;
    }
    return true;
}

// Reads one conversion starting just after '%'; false when it is not one
// we accept (positional, %n, %p, unknown, unfinished).
bool parseConversion(const char* p, Conversion& cv, size_t& used) {
    const char* s = p;
    while (*s && strchr("-+ #0'", *s)) ++s;
    if (*s == '*') { ++cv.stars; ++s; }
    else if (!skipNumber(s)) return false;
    if (*s == '$') return false;  // positional arguments
    if (*s == '.') {
        ++s;
        if (*s == '*') { ++cv.stars; ++s; }
        else if (!skipNumber(s)) return false;
    }
    if (*s == '$') return false;
    const char* lengthStart = s;
    if ((s[0] == 'h' && s[1] == 'h') || (s[0] == 'l' && s[1] == 'l')) s += 2;
    else if (*s && strchr("hljztL", *s)) ++s;
    cv.length.assign(lengthStart, s);
    if (*s == '\0' || !strchr("diouxXcfFeEgGaAs", *s)) return false;
    cv.conv = *s;
    if (cv.conv == 's' && !cv.length.empty()) return false;  // wide texts
    if (cv.conv == 'c' && !cv.length.empty()) return false;
    ++s;
    cv.text.assign("%");
    cv.text.append(p, s);
    used = static_cast<size_t>(s - p);
    return true;
}

std::string formatOne(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string formatOne(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    int n = vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        vsnprintf(&out[0], out.size(), fmt, ap2);
        out.resize(static_cast<size_t>(n));
    }
    va_end(ap2);
    return out;
}

// The conversion texts below are rebuilt from a checked conversion, never
// taken from the caller as a whole, and each gets an argument of the type it
// names, so these printf calls are safe.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#define FORMAT_WITH(value)                                                                 \
    (nstars == 0   ? formatOne(f.c_str(), value)                                           \
     : nstars == 1 ? formatOne(f.c_str(), stars[0], value)                                 \
                   : formatOne(f.c_str(), stars[0], stars[1], value))

// Formats an integer argument with the type its length modifier names.
std::string formatInteger(const std::string& f, const std::string& length, bool isSigned,
                          long long v, const int* stars, int nstars) {
    if (length == "hh") return isSigned ? FORMAT_WITH(static_cast<signed char>(v)) : FORMAT_WITH(static_cast<unsigned char>(v));
    if (length == "h") return isSigned ? FORMAT_WITH(static_cast<short>(v)) : FORMAT_WITH(static_cast<unsigned short>(v));
    if (length == "l") return isSigned ? FORMAT_WITH(static_cast<long>(v)) : FORMAT_WITH(static_cast<unsigned long>(v));
    if (length == "ll") return isSigned ? FORMAT_WITH(v) : FORMAT_WITH(static_cast<unsigned long long>(v));
    if (length == "j") return isSigned ? FORMAT_WITH(static_cast<intmax_t>(v)) : FORMAT_WITH(static_cast<uintmax_t>(v));
    if (length == "z") return isSigned ? FORMAT_WITH(static_cast<ssize_t>(v)) : FORMAT_WITH(static_cast<size_t>(v));
    if (length == "t") return isSigned ? FORMAT_WITH(static_cast<ptrdiff_t>(v)) : FORMAT_WITH(static_cast<size_t>(v));
    return isSigned ? FORMAT_WITH(static_cast<int>(v)) : FORMAT_WITH(static_cast<unsigned>(v));
}

std::string formatReal(const std::string& f, const std::string& length, double v, const int* stars,
                       int nstars) {
    if (length == "L") {
        return FORMAT_WITH(static_cast<long double>(v));
    }
    return FORMAT_WITH(v);
}

std::string formatText(const std::string& f, const char* v, const int* stars, int nstars) {
    return FORMAT_WITH(v);
}
#undef FORMAT_WITH
#pragma GCC diagnostic pop

// Formats one conversion with the next arguments; false when they do not fit.
bool applyConversion(const Conversion& cv, const FormatArg* args, size_t count, size_t& next, std::string& out) {
    int stars[2] = {0, 0};
    for (int i = 0; i < cv.stars; ++i) {
        if (next >= count || args[next].kind() != FormatArg::Integer) return false;
        long long v = args[next++].integer();
        if (v > kMaxWidth || v < -kMaxWidth) return false;
        stars[i] = static_cast<int>(v);
    }
    if (next >= count) return false;
    const FormatArg& a = args[next++];
    switch (cv.conv) {
    case 'd': case 'i': case 'c':
        if (a.kind() != FormatArg::Integer) return false;
        if (cv.conv == 'c') {
            out += formatInteger(cv.text, "", true, a.integer(), stars, cv.stars);
        } else {
            if (cv.length == "L") return false;
            out += formatInteger(cv.text, cv.length, true, a.integer(), stars, cv.stars);
        }
        return true;
    case 'o': case 'u': case 'x': case 'X':
        if (a.kind() != FormatArg::Integer || cv.length == "L") return false;
        out += formatInteger(cv.text, cv.length, false, a.integer(), stars, cv.stars);
        return true;
    case 's':
        if (a.kind() != FormatArg::Text) return false;
        out += formatText(cv.text, a.text(), stars, cv.stars);
        return true;
    default:  // reals
        if (a.kind() == FormatArg::Text) return false;
        if (!cv.length.empty() && cv.length != "L" && cv.length != "l") return false;
        out += formatReal(cv.text, cv.length, a.real(), stars, cv.stars);
        return true;
    }
}

}  // namespace

std::string SafeFormatList(const char* format, const FormatArg* args, size_t count) {
    if (format == nullptr) {
        return std::string();
    }
    std::string out;
    size_t next = 0;
    for (const char* p = format; *p;) {
        if (*p != '%') {
            const char* q = strchr(p, '%');
            size_t n = q ? static_cast<size_t>(q - p) : strlen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        Conversion cv;
        size_t used = 0;
        if (!parseConversion(p + 1, cv, used) || !applyConversion(cv, args, count, next, out)) {
            cocos2d::CCLog("format text does not fit its arguments, shown as is: %s", format);
            return format;
        }
        p += 1 + used;
    }
    return out;
}
