// Where the city's buildings stand: shared by the city picture (which
// draws the roads and plots under them) and the city layout (which places
// the building buttons and their name plates). Coordinates are the
// layout's: relative to the centre of the city picture, y upwards; a
// building is given by its lower left corner (its button's anchor is
// (0, 0), so the effects the city adds to a button land on the picture).
#pragma once

namespace content {
namespace city {

constexpr int kWidth = 2000;
constexpr int kHeight = 1200;
constexpr int kBuildingW = 260;
constexpr int kBuildingH = 280;

struct Building {
    const char* button;     // widget name of the button
    const char* plate;      // widget name of its name plate
    const char* title;      // the name shown on the plate
    const char* picture;    // file name under uires/ui_3rd/city/
    int x, y;               // lower left corner
};

constexpr Building kBuildings[] = {
    {"sogo_icon_btn", "mine_title_bg_ico", "Gold Mine", "gold_mine.png", -720, 110},
    {"ring_icon_btn", "rank_title_bg_ico", "Arena", "arena.png", -360, 130},
    {"activity_icon_btn", "equip_title_bg_ico", "Festival", "festival.png", 20, 130},
    {"pavilion_icon_btn", "tavern_title_bg_ico", "Tavern", "tavern.png", 400, 110},
    {"heavy_icon_btn", "tower_title_bg_ico", "Tower", "tower.png", -880, -240},
    {"training_icon_btn", "training_title_bg_ico", "Training", "training.png", -520, -230},
    {"smelt_btn", "smelt_title_bg_ico", "Forge", "forge.png", 220, -230},
    {"shop_btn", "shop_title_bg_ico", "Shop", "shop.png", 600, -240},
    {"mill_icon_btn", "farm_title_bg_ico", "Farm", "farm.png", -150, -590},
    {"legion_btn", "legion_title_bg_ico", "Legion", "legion.png", 220, -590},
};

// The town square (its own button, "town_btn") where the roads meet, and
// its plate in front of the fountain.
constexpr int kTownSquareX = 0;
constexpr int kTownSquareY = -40;
constexpr int kTownRadius = 110;
constexpr int kTownX = 0;
constexpr int kTownY = -110;

}  // namespace city
}  // namespace content
