#pragma once
// Time texts. Clock fields of server times are shown at the fixed offset of
// 8 hours from UTC, whatever the device's time zone; calendar dates and day
// boundaries of the device clock use the device's local time zone.
// Main thread only (reads display texts through core/util/TextLookup.h).

#include <ctime>
#include <string>

class CTimeFormatUtil {
public:
    // "%02d:%02d:%02d" of t at UTC+8. When t lies on the UTC+8 day before
    // now: "E_STR_YESTERDAY" text + clock text. When t is a day or more
    // before now: the "E_STR_DAYS_AGO" text formatted with days, hours,
    // minutes, seconds. A t later than now gives the clock text alone.
    static std::string TimeFormat(unsigned int now, unsigned int t);

    // The local calendar date of t as the integer YYYYMMDD.
    static int LocalDateDigital(time_t t);
    // Local midnight of the day that holds t (DST-safe, via mktime).
    static time_t LocalBeginningOfDay(time_t t);
};
