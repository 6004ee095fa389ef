#pragma once
// What the battle screen shows of the report around the field: the heads
// and names of both sides, the background chosen by the battle's origin and
// the round label with its stars. Each finds its widgets by name in the
// layout (a missing one is logged and left out). Main thread only.

#include "data/battle/BattleReport.h"

namespace cocos2d {
namespace extension {
class UIImageView;
class UIWidget;
}  // namespace extension
}  // namespace cocos2d

// The left head (the report's head picture, else the player's battle
// icon), the right head (a right-facing picture when the content has one,
// else the picture mirrored) and both names.
void showBattleHeads(cocos2d::extension::UIWidget* root, const char* layout, const CBattleReport& report);
// The background of the battle's stage by origin (a guide battle of the
// default origin has its own); left as it is when there is none.
void showBattleBackground(cocos2d::extension::UIImageView* background, int origin, bool guide,
                          const CBattleReport& report);
// "<shown>/<total>" with the stars left, after a 0-based round (0 shown at
// the start); stars only for a stage of a known battle with star limits.
void showBattleRound(cocos2d::extension::UIWidget* roundPanel, const char* layout, int origin,
                     const CBattleReport& report, int round, bool atStart);
