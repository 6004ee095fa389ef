#pragma once
// One news item, as the news manager keeps it and the news panel shows it.
// A plain value; no threads of its own.

#include <cstdint>
#include <string>

struct SNewsItem {
    std::string text;
    std::string kind;      // the panel's filter word and the replay place
    uint32_t time = 0;     // seconds since 1970
    int32_t replayId = 0;
    int32_t value1 = 0;    // kept with the item; nothing reads them
    int32_t value2 = 0;
    int32_t materialId = 0;
    int32_t value3 = 0;
};
