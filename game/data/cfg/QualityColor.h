#pragma once
// The colours of the game's texts and the one colour-by-quality rule, for
// the item and hero objects as for the panels. Stateless.
#include "ccTypes.h"
#include "data/cfg/Quality.h"

static const cocos2d::ccColor3B GK_WHITE = {255, 255, 255};
static const cocos2d::ccColor3B GK_GREEN = {16, 209, 19};
static const cocos2d::ccColor3B GK_BLUE = {27, 166, 218};
static const cocos2d::ccColor3B GK_PURPLE = {227, 25, 221};
static const cocos2d::ccColor3B GK_ORANGE = {225, 165, 0};
static const cocos2d::ccColor3B GK_RED = {230, 45, 40};

// The colour of a quality code (E_ROLE_QUALITY), or `otherwise` for any
// other value: hero and material names fall back to black, gem names to
// white.
cocos2d::ccColor3B QualityColor(int quality, cocos2d::ccColor3B otherwise);
