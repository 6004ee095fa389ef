#pragma once
// Quality codes of heroes, cards and items, and the words the tables write
// them with. Stateless.
#include <string_view>

enum E_ROLE_QUALITY {
    E_ROLE_QUALITY_ERROR = -1,
    E_ROLE_QUALITY_GREEN = 0,
    E_ROLE_QUALITY_BLUE = 1,
    E_ROLE_QUALITY_PURPLE = 2,
    E_ROLE_QUALITY_ORANGE = 3,
    E_ROLE_QUALITY_RED = 4,
    E_ROLE_QUALITY_COUNT = 5,
};

// "red" 4, "orange" 3, "purple" 2, "blue" 1, "green" 0, anything else -1
// (exact, case-sensitive).
int QualityOfWord(std::string_view word);
