// The city panel with its buildings and name plates, the right-bottom
// frame, the three tip panels, and the layouts the city's script
// plug-ins build (player information, currencies, left-bottom buttons,
// loudspeaker strip) and the scripts' battle result panel.
#include "CityPlan.h"
#include "Generators.h"
#include "LayoutKit.h"

namespace content {
namespace {

const std::string kCity = "uires/ui_3rd/city/";

// Builds one name plate: the plate picture with three children, the title picture on top (z 1), a
// light behind it (z -1) and a new-point mark at (78, 18) above it (z 2). The light and the mark
// start hidden, so they show only once something makes them visible.
Widget plate(Studio& s, const std::string& name, const std::string& titlePicture, float x, float y) {
    Widget p = image(s.out, name, kCity + "plate.png", x, y);
    // z 200 keeps each plate above the building buttons, whose z orders below run from 1 to 5, and
    // above the town button at z 1.
    p.z(200);
    p.add(image(s.out, "light_ico", path::kLight, 0, 0).z(-1).hidden());
    p.add(image(s.out, "new_ico", path::kNewPoint, 78, 18).z(2).hidden());
    p.add(image(s.out, "title_ico", kCity + titlePicture, 0, 0).z(1));
    return p;
}

// The city picture starts centred on the window, the town square in view;
// the panel layer pans it from there.
void cityPanel(Studio& s) {
    Widget r = root("city_panel");
    Widget bg = image(s.out, "city_bg_img", kCity + "city_bg.png", kWinW / 2, kWinH / 2);
    // z -1 keeps the picture, with everything added to it, under the panel layer added at z 10.
    bg.touch().z(-1);
    // One z order per building, read by position in the same order as city::kBuildings. Both hold
    // ten entries, so adding a building means adding a z order here too.
    const int zOrders[] = {5, 4, 1, 1, 5, 5, 5, 5, 1, 3};
    int i = 0;
    for (const city::Building& b : city::kBuildings) {
        Widget btn = button(s.out, b.button, kCity + b.picture, "", float(b.x), float(b.y));
        // Anchor (0, 0) puts the button's lower left corner at the building's x and y as
        // city::kBuildings gives them.
        btn.anchor(0, 0).z(zOrders[i++]);
        bg.add(btn);
    }
    for (const city::Building& b : city::kBuildings) {
        std::string kind = b.picture;
        // Cuts the extension off the picture name: "gold_mine.png" becomes "gold_mine", so the
        // plate's title picture is "title_gold_mine.png".
        kind = kind.substr(0, kind.find('.'));
        // The plate is centred over the building's width and 14 above its lower edge: for the gold
        // mine at (-720, 110) that is (-720 + 130, 110 + 14) = (-590, 124).
        bg.add(plate(s, b.plate, "title_" + kind + ".png", b.x + city::kBuildingW / 2.f, b.y + 14.f));
    }
    bg.add(button(s.out, "town_btn", kCity + "town.png", "", city::kTownSquareX, city::kTownSquareY).z(1));
    // The town's plate comes from the same helper, so it carries the same hidden light and
    // new-point mark.
    bg.add(plate(s, "town_title_bg_ico", "title_town.png", city::kTownX, city::kTownY));
    r.add(bg);
    // The script plug-ins and the right-bottom frame go in here.
    r.add(panel("city_img", 0, 0, kWinW, kWinH).z(10));
    writeLayout(s.out, "city_panel.json", r);

    Widget frame = root("mainscene_right_btn_panel");
    // The fight button sits 96 in from the window's right edge and at y 96.
    Widget fight = button(s.out, "zhandou_btn", kCity + "fight_btn.png", "", kWinW - 96, 96);
    // The arrow child starts at opacity 0, so it is invisible until its opacity is raised.
    fight.add(image(s.out, "arrow_ico", "uires/ui_3rd/common/image/arrow.png", 0, 96).opacity(0));
    frame.add(fight);
    writeLayout(s.out, "mainscene_right_btn_panel.json", frame);
}

void tipPanels(Studio& s) {
    Widget player = panel("player_info_tips_panel", 0, 0, 340, 230);
    player.add(box(s.out, "player_tips_bg_img", 170, 115, 340, 230));
    const char* captions[] = {"Server", "Name", "Level", "Experience", "To next level"};
    const char* fields[] = {"server_name_tx", "player_name_tx", "lv_num_tx", "exp_num_tx", "exp_num_1_tx"};
    // Five rows 38 apart, from y 190 down to 38. Each has a muted caption at x 90, named after its
    // field plus "_caption" (e.g. "server_name_tx_caption"), and an empty value label at x 240
    // under the field's own name.
    for (int i = 0; i < 5; ++i) {
        player.add(label(std::string(fields[i]) + "_caption", captions[i], 20, 90, 190 - i * 38.f, colour::muted).z(1));
        player.add(label(fields[i], "", 22, 240, 190 - i * 38.f, colour::paper).z(1));
    }
    writeLayout(s.out, "player_info_tips_panel.json", player);

    Widget res = panel("mainscene_res_tips_panel", 0, 0, 380, 170);
    // Centred at half the panel's 380 by 170 and the same size, the box fills the panel.
    Widget resBox = box(s.out, "mainscene_res_tips_bg_img", 190, 85, 380, 170);
    resBox.add(image(s.out, "res_ico", "uires/ui_3rd/icon/food.png", -140, 30));
    resBox.add(label("info_tx", "", 22, 40, 40, colour::paper));
    Widget expBg = image(s.out, "exp_bg_ico", path::kBarBg, 0, -35);
    // The bar background is drawn at 0.8 scale. The loading bar and the percent label are its
    // children at its origin, with the label at z 1 over the bar.
    expBg.scale(0.8f);
    expBg.add(loadingBar(s.out, "exp_bar", path::kBarFill, 0, 0));
    expBg.add(label("percent_tx", "0%", 22, 0, 0, colour::paper).z(1));
    resBox.add(expBg);
    res.add(resBox);
    writeLayout(s.out, "mainscene_res_tips_panel.json", res);

    // The box hangs from its top edge: the rows the fight force adds make
    // it grow downwards.
    Widget force = panel("zhan_tips_panel", 0, 0, 300, 120);
    Widget forceBox = box(s.out, "zhan_tips_img", 0, 0, 300, 120);
    forceBox.anchor(0.5f, 1.f);
    // Icon, caption and number share y -30, 30 below the box's top edge.
    forceBox.add(image(s.out, "zhan_tips_icon", path::kFightIcon, -110, -30));
    forceBox.add(label("zhan_tips_caption_tx", "Fight force", 22, -10, -30, colour::muted));
    forceBox.add(label("player_num_tx", "0", 26, 100, -30, colour::gold));
    force.add(forceBox);
    writeLayout(s.out, "zhan_tips_panel.json", force);

    // A row is placed by its origin at the box's centre line: its labels
    // sit either side of it.
    Widget row = panel("zhan_tips_name_panel", 0, 0, 280, 36);
    // y 18 is half the row's 36 height, so both labels sit on the row's middle.
    row.add(label("role_name_tx", "", 22, -60, 18, colour::paper));
    row.add(label("role_num_tx", "", 22, 80, 18, colour::gold));
    writeLayout(s.out, "zhan_tips_name_panel.json", row);
}

// Layouts of the scripts' city plug-ins (names are the scripts' own).
void pluginPanels(Studio& s) {
    // The frame is 110 high at y kWinH - 118, so its top edge stays 8 below the window's top. The
    // box fills it from its centre (190, 55).
    Widget info = panel("player-info-frame", 8, kWinH - 118, 380, 110);
    info.add(box(s.out, "player_info_bg_img", 190, 55, 380, 110));
    Widget head = image(s.out, "head_img", "uires/ui_3rd/icon/hero1_icon.png", 58, 55);
    head.scale(0.85f).z(1).touch();
    info.add(head);
    // The orange frame takes the portrait's point and scale, one z above it, so it rings the
    // portrait.
    info.add(image(s.out, "head_frame_img", "uires/ui_3rd/common/bg/frame_orange.png", 58, 55).scale(0.85f).z(2));
    // The name starts right of the portrait; the scripts cut a longer one
    // to the frame's right edge.
    info.add(label("name_tx", "", 26, 112, 80, colour::paper).anchor(0, 0.5f).z(1));
    info.add(label("lv_tx", "Lv 1", 22, 150, 46, colour::gold).z(1));
    info.add(label("vip_tx", "VIP 0", 22, 250, 46, colour::green).z(1));
    info.add(image(s.out, "fight_ico", path::kFightIcon, 130, 16).scale(0.6f).z(1));
    info.add(label("fight_tx", "0", 22, 210, 16, colour::gold).z(1));
    writeLayout(s.out, "mainscene_player_info_panel.json", info);

    Widget money = panel("currency-frame-x13", kWinW - 560, kWinH - 62, 552, 54);
    const char* icons[] = {"uires/ui_3rd/icon/gold.png", "uires/ui_3rd/icon/cash.png", "uires/ui_3rd/icon/food.png"};
    const char* fields[] = {"gold_tx", "cash_tx", "food_tx"};
    for (int i = 0; i < 3; ++i) {
        // Slots start at x 8, 192 and 376. Each inset box is 176 wide and centred at x + 88, so it
        // spans x to x + 176: 8 lies between slots and the last ends at 552, the panel's width.
        // The icon sits at x + 24 and the value at x + 104.
        const float x = 8 + i * 184.f;
        money.add(insetBox(s.out, std::string(fields[i]) + "_bg", x + 88, 27, 176, 46));
        money.add(image(s.out, std::string(fields[i]) + "_ico", icons[i], x + 24, 27).scale(0.8f).z(1));
        money.add(label(fields[i], "0", 22, x + 104, 27, colour::paper).z(1));
    }
    writeLayout(s.out, "mainscene_currency_panel.json", money);

    Widget left = panel("left-bottom-frame", 8, 8, 420, 120);
    const char* buttons[] = {"gift", "hook", "seven", "task"};
    const char* captions[] = {"Gifts", "Idle", "7 Days", "Tasks"};
    for (int i = 0; i < 4; ++i) {
        const std::string b = buttons[i];
        // Buttons stand at x 50, 150, 250 and 350, their pictures named from the key (e.g.
        // "btn_gift.png"). Each has a hidden new-point mark, and its caption sits under it at y
        // 16.
        Widget btn = button(s.out, b + "_btn", kCity + "btn_" + b + ".png", "", 50 + i * 100.f, 70);
        btn.add(image(s.out, b + "_new_ico", path::kNewPoint, 30, 30).hidden());
        left.add(btn);
        left.add(label(b + "_caption_tx", captions[i], 18, 50 + i * 100.f, 16, colour::paper));
    }
    writeLayout(s.out, "mainscene_left_btn_panel.json", left);

    // x kWinW / 2 - 300 with width 600 centres the strip across the window.
    Widget strip = panel("loudspeaker-strip", kWinW / 2 - 300, kWinH - 110, 600, 40);
    Widget stripBg = image(s.out, "loudspeaker_bg_img", path::kToastBox, 300, 20);
    // The background is nine-sliced to the strip's full 600 by 40.
    stripBg.nineSlice(600, 40, 20, 16, 24, 8);
    strip.add(stripBg);
    strip.add(image(s.out, "loudspeaker_ico", path::kSpeaker, 24, 20).scale(0.8f).z(1));
    strip.add(label("loudspeaker_sender_tx", "", 20, 100, 20, colour::green).z(1));
    strip.add(label("loudspeaker_content_tx", "", 20, 360, 20, colour::paper).z(1));
    // The whole strip, background included, starts hidden.
    strip.hidden();
    writeLayout(s.out, "mainscene_loudspeaker_panel.json", strip);

    Widget result = root("battle-result-panel");
    Widget around = surround(s.out, "battle_result_bg_img", true);
    // Inside the surround, the title stands 95 above the box's centre, the text area 10 above it
    // and the OK button 95 below it.
    Widget b = box(s.out, "battle_result_img", 0, 0, 520, 300);
    b.add(label("result_title_tx", "", 40, 0, 95, colour::gold));
    b.add(textArea("result_info_tx", "", 24, 0, 10, 440, 90, true));
    b.add(labelledButton(s.out, "result_ok_btn", Face::Green, "OK", 0, -95, 200, 64));
    around.add(b);
    result.add(around);
    writeLayout(s.out, "battle_result_panel.json", result);
}

}  // namespace

// Writes the city panel and right-bottom frame, then the tip panels, then the plug-ins' layouts.
// Each call writes its own files through s.out.
void writeCityLayouts(Studio& s) {
    cityPanel(s);
    tipPanels(s);
    pluginPanels(s);
}

}  // namespace content
