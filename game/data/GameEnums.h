#pragma once
// Codes the tables, the player-state objects and the scripts share, beside
// the object and image kinds (data/object/GKObject.h) and the quality codes
// (data/cfg/Quality.h). The scripts see each member as a global number of
// the same name, so names and values are part of the script interface:
// misspellings stay. Stateless.

// Equipment colour levels; orange is the largest 32-bit signed integer.
enum E_EQUIP_COLOR_LEVEL {
    E_EQUIP_COLOR_LEVEL_WHITE = 10,
    E_EQUIP_COLOR_LEVEL_GREEN = 20,
    E_EQUIP_COLOR_LEVEL_BLUE = 40,
    E_EQUIP_COLOR_LEVEL_PURPLE = 60,
    E_EQUIP_COLOR_LEVEL_ORANGE = 2147483647,
};

enum E_EQUIP_SITE {
    E_EQUIP_SITE_ERROR = -1,
    E_EQUIP_SITE_WEAPON = 0,
    E_EQUIP_SITE_ARMOR = 1,
    E_EQUIP_SITE_ACCESSORY = 2,
    E_EQUIP_SITE_COUNT = 3,
};

enum E_EQUIP_TYPE {
    E_EQUIP_TYPE_ERROR = -1,
    E_EQUIP_TYPE_PHYSICAL = 0,
    E_EQUIP_TYPE_MAGIC = 1,
    E_EQUIP_TYPE_ARMOR = 2,
    E_EQUIP_TYPE_ACCESSORY = 3,
    E_EQUIP_TYPE_COUNT = 4,
};

enum E_EQUIP_ATTR {
    E_EQUIP_ATTR_ERROR = -1,
    E_EQUIP_ATTR_ATTACK = 0,
    E_EQUIP_ATTR_DEFENCE = 1,
    E_EQUIP_ATTR_RESIST = 2,
    E_EQUIP_ATTR_HEALTH = 3,
    E_EQUIP_ATTR_COUNT = 4,
};

enum E_SOLDIER_TYPE {
    E_SOLDIER_TYPE_ERROR = -1,
    E_SOLDIER_TYPE_DAO = 0,
    E_SOLDIER_TYPE_QIANG = 1,
    E_SOLDIER_TYPE_QI = 2,
    E_SOLDIER_TYPE_MOUSHI = 3,
    E_SOLDIER_TYPE_HONGYAN = 4,
    E_SOLDIER_TYPE_COUNT = 5,
};

enum E_SOLDIER_ATTS_TYPE {
    E_SOLDIER_ATTS_TYPE_ERROR = -1,
    E_SOLDIER_ATTS_TYPE_NORMAL = 0,
    E_SOLDIER_ATTS_TYPE_SPECIAL = 1,
    E_SOLDIER_ATTS_TYPE_COUNT = 2,
};

// Pages of a paged list, relative to the current one.
enum E_PAGE {
    E_PAGE_PREV = 0,
    E_PAGE_CURR = 1,
    E_PAGE_NEXT = 2,
};

// The error member is 0 here, not -1.
enum E_SKILL_TYPE {
    E_SKILL_TYPE_ERROR = 0,
    E_SKILL_TYPE_ACTIVE = 1,
    E_SKILL_TYPE_PASSIVE = 2,
    E_SKILL_TYPE_COUNT = 3,
};

// How a hero came to the player.
enum E_ROLE_RECEIVE_MODE {
    E_ROLE_RECEIVE_MODE_ERROR = -1,
    E_ROLE_RECEIVE_MODE_TAVERN = 0,
    E_ROLE_RECEIVE_MODE_INSTANCE = 1,
    E_ROLE_RECEIVE_MODE_ACTIVITY = 2,
    E_ROLE_RECEIVE_MODE_EXCHANGE = 3,
    E_ROLE_RECEIVE_MODE_COUNT = 4,
};

// ALL comes after COUNT.
enum E_BUY_TYPE {
    E_BUY_TYPE_ERROR = -1,
    E_BUY_TYPE_HONOR = 0,
    E_BUY_TYPE_CASH = 1,
    E_BUY_TYPE_COUNT = 2,
    E_BUY_TYPE_ALL = 3,
};

enum E_TASK_TYPE {
    E_TASK_TYPE_ERROR = -1,
    E_TASK_TYPE_MAIN = 0,
    E_TASK_TYPE_BRANCH = 1,
    E_TASK_TYPE_COUNT = 2,
};

enum E_GEM_TYPE {
    E_GEM_TYPE_ERROR = -1,
    E_GEM_TYPE_ATTACK = 0,
    E_GEM_TYPE_MAGIC = 1,
    E_GEM_TYPE_DEFENCE = 2,
    E_GEM_TYPE_RESIST = 3,
    E_GEM_TYPE_HEALTH = 4,
    E_GEM_TYPE_CRIT = 5,
    E_GEM_TYPE_FORTITUDE = 6,
    E_GEM_TYPE_BLOCK = 7,
    E_GEM_TYPE_MORALE = 8,
    E_GEM_TYPE_COUNT = 9,
};

enum E_FIGHT_ATTR {
    E_FIGHT_ATTR_ERROR = -1,
    E_FIGHT_ATTR_ATTACK = 0,
    E_FIGHT_ATTR_DEFENCE = 1,
    E_FIGHT_ATTR_RESIST = 2,
    E_FIGHT_ATTR_HEALTH = 3,
    E_FIGHT_ATTR_FORTITUDE = 4,
    E_FIGHT_ATTR_HIT = 5,
    E_FIGHT_ATTR_UNBLOCK = 6,
    E_FIGHT_ATTR_BLOCK = 7,
    E_FIGHT_ATTR_CRITDAMAGE = 8,
    E_FIGHT_ATTR_MISS = 9,
    E_FIGHT_ATTR_COUNT = 10,
};
