#pragma once
// When the local notifications the scripts schedule are due (food full,
// training done, free recruit). Every time is in seconds since 1970; 0
// means nothing to announce. Static operations only, no state. Main
// thread only.

class NotificationPolicy {
public:
    static int getNextGoldReachedMaxTime() { return 0; }
    static int getBusinessMaxTime() { return 0; }
    // The farm timer plus the hours the player's level needs to fill the
    // granary (level record: food cap / food per hour). 0 below level 1,
    // without a level record or with a food rate of 0.
    static int getNextFoodReachedMaxTime();
    // The latest timer of the hero-training slots in use (level not
    // negative); 0 without a self object or slots.
    static int getLongestTrainingCooldownTime();
    // The tavern's free recruit time while it lies ahead of the server
    // clock; 0 otherwise or without a self object.
    static int getFreeSolicitTime();
};
