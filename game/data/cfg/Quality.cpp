/*
 * Maps a table's quality word to its E_ROLE_QUALITY code by exact comparison, and falls back to
 * the error code.
 */
#include "data/cfg/Quality.h"

int QualityOfWord(std::string_view word) {
    if (word == "red") return E_ROLE_QUALITY_RED;
    if (word == "orange") return E_ROLE_QUALITY_ORANGE;
    if (word == "purple") return E_ROLE_QUALITY_PURPLE;
    if (word == "blue") return E_ROLE_QUALITY_BLUE;
    if (word == "green") return E_ROLE_QUALITY_GREEN;
    return E_ROLE_QUALITY_ERROR;
}
