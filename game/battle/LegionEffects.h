#pragma once
// The node tags of a battle unit's effects. The effects themselves (attack,
// hit, foot and debuff effects, the skeleton buff effect and the flying
// numbers) are the unit's own members (battle/Legion.h), drawn in
// LegionEffects.cpp; the battle panel switches the optional ones by tag.

// Node tags of effects: an optional effect (shown while the effect switch
// is on), one that always shows, and the first debuff tag (+ bit number).
const int kOptionalEffectTag = 7300;
const int kAlwaysEffectTag = 7301;
const int kDebuffEffectTagBase = 7000;
