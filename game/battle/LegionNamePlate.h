#pragma once
// A battle unit's name plate: a narrow column beside the unit with the
// name of its hero or monster in its quality colour, one character a line,
// fading in and out with the unit. Main thread only.

class CLegion;

// Widget tags of the name plate (a child of the unit's background) and of
// its text.
const int kLegionNameTag = 1001;
const int kLegionNameTextTag = 1002;

// The unit's name plate: the monster's name (ids above 9999) or the
// player's hero card's, in its quality colour, one character (UTF-8 code
// point) a line, Latin as CJK. The whole name fits inside the plate: a
// long one is drawn smaller, and one still too long at the smallest size
// makes the plate taller. The characters are shown as they stand, never
// read as markup. Nothing without such a monster or card.
void decorateLegionWithName(CLegion* unit, bool home, int id);
// Fade the plate in or out in 0.6 s; nothing without a plate.
void setLegionNameVisibilityOn(CLegion* unit);
void setLegionNameVisibilityOff(CLegion* unit);
