/*
 * Tests CTimeFormatUtil. TimeFormat renders a Unix time as a clock text at a fixed UTC+8 offset
 * and may add a day prefix. The same rows run under three process time zones to show that the
 * device zone plays no part. The local-date helpers, by contrast, follow the TZ variable, which
 * ScopedTimeZone sets for each case and restores afterwards.
 */
#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "core/util/TimeFormatUtil.h"

namespace {

// Sets the process time zone for one scope, restoring the old one after.
class ScopedTimeZone {
public:
    // Saves whether TZ was set and its text, then sets the new zone; tzset makes the C library
    // re-read TZ.
    explicit ScopedTimeZone(const char* tz) {
        const char* old = getenv("TZ");
        m_had = old != nullptr;
        if (m_had) m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // Restores the saved TZ, or removes it if it was unset, and calls tzset again so that later
    // tests see the earlier zone.
    ~ScopedTimeZone() {
        if (m_had) setenv("TZ", m_old.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Tells an unset TZ apart from a set one, which m_old alone cannot do.
    bool m_had = false;
    std::string m_old;
};

const unsigned kLateEvening = 1709307000;  // 2024-03-01 23:30:00 at UTC+8 (15:30 UTC)
// 16:30 UTC on the previous UTC day.
const unsigned kEarlyMorning = kLateEvening - 23 * 3600;  // 00:30:00 the same UTC+8 day

}  // namespace

TEST(TimeFormatUtil, ClockAtUtcPlus8WithDayOffsets) {
    struct Row { unsigned now; unsigned t; const char* out; };
    // The rows fit one rule. A time on the same UTC+8 day as now shows the clock only. A time on
    // an earlier day but less than 86400 seconds back shows "yesterday". Anything older shows the
    // whole days elapsed, so +86400 gives "1 days ago" and 0xFFFFFFFF seconds gives 49710 days. A
    // time later than now gets no prefix. The row for time 0 shows the +8 hour offset (08:00:00).
    const Row rows[] = {
        {kLateEvening, kLateEvening, "23:30:00"},
        {kLateEvening + 1799, kLateEvening, "23:30:00"},               // 23:59:59 the same day
        {kLateEvening + 1800, kLateEvening, "yesterday 23:30:00"},     // midnight at UTC+8
        {kLateEvening + 3600, kLateEvening, "yesterday 23:30:00"},
        {kLateEvening + 86399, kLateEvening, "yesterday 23:30:00"},
        {kLateEvening + 86400, kLateEvening, "1 days ago 23:30:00"},
        {kLateEvening + 90000, kLateEvening, "1 days ago 23:30:00"},
        {kLateEvening + 30 * 86400 + 5, kLateEvening, "30 days ago 23:30:00"},
        {kLateEvening, kEarlyMorning, "00:30:00"},                     // 23 hours, same day
        {kEarlyMorning + 86399, kEarlyMorning, "yesterday 00:30:00"},
        {0, 0, "08:00:00"},
        {kLateEvening, kLateEvening + 10, "23:30:10"},                 // later than now: no day count
        {kLateEvening, 0xFFFFFFFFu, "14:28:15"},
        {0xFFFFFFFFu, 0, "49710 days ago 08:00:00"},
    };
    // One of the three zones has summer-time rules; each zone must produce the identical UTC+8
    // text.
    const char* zones[] = {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0"};
    for (const char* zone : zones) {
        ScopedTimeZone tz(zone);  // the device's zone plays no part
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(zone) + " now=" + std::to_string(row.now) + " t=" + std::to_string(row.t));
            EXPECT_EQ(row.out, CTimeFormatUtil::TimeFormat(row.now, row.t));
        }
    }
}

TEST(TimeFormatUtil, DeviceDatesFollowTheLocalZone) {
    struct Row { const char* zone; time_t t; int digits; time_t midnight; };
    // LocalDateDigital gives the date as year*10000+month*100+day, and LocalBeginningOfDay gives
    // the Unix time of local midnight. Under JST-9, kLateEvening already falls on the next date,
    // whose midnight is 15:00 UTC (1709305200). In the summer-time row, midnight still uses the
    // standard offset, landing at 05:00 UTC.
    const Row rows[] = {
        {"UTC0", kLateEvening, 20240301, 1709251200},
        {"UTC0", 1709337599, 20240301, 1709251200},                // 23:59:59 stays on its day
        {"UTC0", 1709337600, 20240302, 1709337600},
        {"JST-9", kLateEvening, 20240302, 1709305200},
        {"EST5EDT,M3.2.0,M11.1.0", kLateEvening, 20240301, 1709269200},
        {"EST5EDT,M3.2.0,M11.1.0", 1710086400, 20240310, 1710046800},  // summer time starts that day
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + std::to_string(row.t));
        ScopedTimeZone tz(row.zone);
        EXPECT_EQ(row.digits, CTimeFormatUtil::LocalDateDigital(row.t));
        EXPECT_EQ(row.midnight, CTimeFormatUtil::LocalBeginningOfDay(row.t));
    }
}
