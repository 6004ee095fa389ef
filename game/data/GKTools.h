#pragma once
// Static data helpers of the game: quality words and colours, table text
// cells. Main thread only.
#include <string>

#include "ccTypes.h"

// Quality codes.
enum E_ROLE_QUALITY {
    E_ROLE_QUALITY_ERROR = -1,
    E_ROLE_QUALITY_GREEN = 0,
    E_ROLE_QUALITY_BLUE = 1,
    E_ROLE_QUALITY_PURPLE = 2,
    E_ROLE_QUALITY_ORANGE = 3,
    E_ROLE_QUALITY_RED = 4,
};

// Colours of the game's texts.
static const cocos2d::ccColor3B GK_WHITE = {255, 255, 255};
static const cocos2d::ccColor3B GK_GREEN = {16, 209, 19};
static const cocos2d::ccColor3B GK_BLUE = {27, 166, 218};
static const cocos2d::ccColor3B GK_PURPLE = {227, 25, 221};
static const cocos2d::ccColor3B GK_ORANGE = {225, 165, 0};
static const cocos2d::ccColor3B GK_RED = {230, 45, 40};

class GK_TOOLS {
public:
    // "red" 4, "orange" 3, "purple" 2, "blue" 1, "green" 0, anything else
    // -1 (exact, case-sensitive).
    static int TransferQuality(const std::string& word);
    // Display text of a table text cell: the cell itself. Makes sure the
    // table registry exists; during its own loading that is the registry
    // under construction, so no second load starts.
    static std::string GetTextForCfg(const std::string& cell);
    // Colour of a quality code; black for any other value.
    static cocos2d::ccColor3B GetColorRGB(int quality);
};
