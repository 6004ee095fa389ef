// The quality and text hooks that the table loaders call.
#include <gtest/gtest.h>

#include "data/GKTools.h"

// Matching is exact: a capitalised word, an empty word and a word ending in a CR all map to -1,
// and GetColorRGB with no fallback argument turns -1 into black.
TEST(GKTools, QualityWordsAndColours) {
    struct Case {
        const char* word;
        int code;
        cocos2d::ccColor3B colour;
    } cases[] = {
        {"green", 0, {16, 209, 19}},   {"blue", 1, {27, 166, 218}}, {"purple", 2, {227, 25, 221}},
        {"orange", 3, {225, 165, 0}},  {"red", 4, {230, 45, 40}},   {"Red", -1, {0, 0, 0}},
        {"", -1, {0, 0, 0}},           {"red\r", -1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GK_TOOLS::TransferQuality(c.word), c.code) << c.word;
        cocos2d::ccColor3B got = GK_TOOLS::GetColorRGB(c.code);
        EXPECT_TRUE(cocos2d::ccc3BEqual(got, c.colour)) << c.word;
    }
    // Code 5 lies one past red's code 4, so it falls back to black just as -1 does.
    EXPECT_TRUE(cocos2d::ccc3BEqual(GK_TOOLS::GetColorRGB(5), cocos2d::ccc3(0, 0, 0)));
    EXPECT_TRUE(cocos2d::ccc3BEqual(GK_WHITE, cocos2d::ccc3(255, 255, 255)));
}

// The fallback colour is the caller's: gem names fall back to white.
TEST(GKTools, ColourFallbackIsTheCallers) {
    const cocos2d::ccColor3B kWhite = {255, 255, 255};
    // A passed fallback only replaces the colour for codes outside the five qualities; red still
    // answers GK_RED.
    EXPECT_TRUE(cocos2d::ccc3BEqual(GK_TOOLS::GetColorRGB(E_ROLE_QUALITY_RED, kWhite), GK_RED));
    EXPECT_TRUE(cocos2d::ccc3BEqual(GK_TOOLS::GetColorRGB(E_ROLE_QUALITY_ERROR, kWhite), kWhite));
    EXPECT_TRUE(cocos2d::ccc3BEqual(GK_TOOLS::GetColorRGB(E_ROLE_QUALITY_COUNT, kWhite), kWhite));
}
