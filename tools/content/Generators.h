// The parts of the sample content, each written by one function. The
// pictures come first: the layouts size their image widgets from them.
#pragma once

#include "Art.h"

namespace content {

void drawCommonArt(Studio& s);   // buttons, boxes, marks, bars, digits, login pictures
void drawIconArt(Studio& s);     // portraits, item icons, currency icons, battle backdrops
void drawCityArt(Studio& s);     // city picture, buildings, plates, birds, UI effects, gold mine
void drawBattleArt(Studio& s);   // soldier sheets, skill effects, flash, numbers, battle panel pictures
void drawFormationArt(Studio& s);
void drawSkeletonEffects(Studio& s);   // the buff activators' skeleton effects named by the effect table
void writeSounds(Studio& s);     // Music/ and Music/Snd/

void writeLoginLayouts(Studio& s);      // login, server list, account name, update prompt and notice,
                                        // message box, toast
void writeCityLayouts(Studio& s);       // city, right-bottom frame, tips, the script plug-ins' layouts
void writeGoldmineLayouts(Studio& s);   // overview, card, help, field, inside panel, pit
void writeSocialLayouts(Studio& s);     // chat, news
void writeBattleLayouts(Studio& s);     // battle panel, unit tip, formation screen, cards, plates

}  // namespace content
