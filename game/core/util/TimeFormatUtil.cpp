#include "core/util/TimeFormatUtil.h"

#include <cstdio>

#include "core/util/SafeFormat.h"
#include "core/util/TextLookup.h"

namespace {

const unsigned int kServerOffsetHours = 8;  // server clock texts are shown at UTC+8

unsigned int serverDay(unsigned int t) { return (t / 3600 + kServerOffsetHours) / 24; }

}  // namespace

std::string CTimeFormatUtil::TimeFormat(unsigned int now, unsigned int t) {
    const int hours = static_cast<int>((t / 3600 + kServerOffsetHours) % 24);
    const int minutes = static_cast<int>(t / 60 % 60);
    const int seconds = static_cast<int>(t % 60);
    char clock[16];
    snprintf(clock, sizeof clock, "%02d:%02d:%02d", hours, minutes, seconds);
    if (t > now) {
        return clock;  // a time in the future has no day offset to show
    }
    const unsigned int ago = now - t;
    if (ago >= 86400) {
        return SafeFormat(LookupText("E_STR_DAYS_AGO"), static_cast<int>(ago / 86400), hours,
                          minutes, seconds);
    }
    if (serverDay(now) == serverDay(t) + 1) {
        return std::string(LookupText("E_STR_YESTERDAY")) + clock;
    }
    return clock;
}

int CTimeFormatUtil::LocalDateDigital(time_t t) {
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

time_t CTimeFormatUtil::LocalBeginningOfDay(time_t t) {
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr) {
        return t;
    }
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;  // let the C library decide whether midnight is in summer time
    return mktime(&local);
}
