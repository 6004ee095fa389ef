#pragma once
// One dialogue line of a battle, as the report carries it and the scripts
// add it: a plain value that owns its texts. Main thread only.

#include <string>

struct STalks {
    int direction = 0;  // 1: speaker's image on the left, otherwise right
    std::string role_url;
    std::string role_name;
    std::string content;
    int shown = 0;  // set once displayed, cleared when the battle is replayed
};
