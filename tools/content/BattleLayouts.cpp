// The battle panel and its unit tip; the formation screen, its hero card
// and the name plate hung on a placed unit.
#include <cstdio>

#include "Generators.h"
#include "LayoutKit.h"

namespace content {
namespace {

const std::string kBattle = path::kBattleDir;
const std::string kEmbattle = "uires/ui_3rd/common/function/embattle/";
// A label atlas draws its digits a quarter of their height above its
// position: placed this much lower, they centre on the line of the texts
// beside them.
constexpr float kDigitLift = path::kDigitH / 4.f;

// Square of a side's slot: slots 0-2 the front column (nearest the
// middle), 3-5 the middle, 6-8 the back; top to bottom in each column.
void squares(Studio& s, Widget& grid, const char* side, bool left) {
    for (int slot = 0; slot < 9; ++slot) {
        const int column = slot / 3, row = slot % 3;
        const float x = left ? 470 - 150.f * column - 14 * row : 666 + 150.f * column + 14 * row;
        const float y = 360 - 120.f * row;
        char name[32];
        snprintf(name, sizeof name, "squares_%s_%d_ico", side, slot);
        grid.add(image(s.out, name, kBattle + "square.png", x, y));
    }
}

void battlePanel(Studio& s) {
    Widget r = root("battle_scene_panel");
    r.add(image(s.out, "batlle_bg_img", kBattle + "battle_bg_2.jpg", 0, 0).anchor(0, 0));
    Widget grid = panel("grid_pl", 0, 0, kWinW, 480);
    grid.z(2);
    squares(s, grid, "left", true);
    squares(s, grid, "right", false);
    r.add(grid);

    Widget top = panel("user_name_pl", 0, kWinH - 120, kWinW, 120);
    top.z(5);
    top.add(image(s.out, "head_left_bg", kBattle + "head_bg.png", 64, 60));
    top.add(image(s.out, "head_left_img", "uires/ui_3rd/icon/hero1_icon.png", 64, 60).z(1));
    top.add(label("name_left_tx", "", 26, 250, 90, colour::paper));
    top.add(image(s.out, "left_bar_bg_img", path::kBarBg, 336, 50));
    top.add(loadingBar(s.out, "haemal_strand_left_bar", path::kBarRed, 336, 50, 0).z(1));
    top.add(image(s.out, "head_right_bg", kBattle + "head_bg.png", kWinW - 64, 60));
    top.add(image(s.out, "head_right_img", "uires/ui_3rd/icon/monster1001_icon.png", kWinW - 64, 60).z(1));
    top.add(label("name_right_tx", "", 26, kWinW - 250, 90, colour::paper));
    top.add(image(s.out, "right_bar_bg_img", path::kBarBg, kWinW - 336, 50));
    top.add(loadingBar(s.out, "haemal_strand_right_bar", path::kBarBlue, kWinW - 336, 50, 1).z(1));
    r.add(top);

    Widget rounds = panel("rounds_pl", kWinW / 2 - 90, kWinH - 100, 180, 90);
    rounds.z(6);
    rounds.add(image(s.out, "round_bg_img", kBattle + "round_bg.png", 90, 45));
    rounds.add(label("round_tx", "0/15", 28, 90, 58, colour::paper).z(1));
    for (int i = 1; i <= 3; ++i)
        rounds.add(image(s.out, "star_" + std::to_string(i) + "_ico", path::kStarOn, 50 + (i - 1) * 40.f, 22)
                       .scale(0.6f)
                       .z(1));
    r.add(rounds);

    // A row under the right grid, clear of its squares (the lowest reach
    // down to 85) and of the units and plates standing on them.
    Widget buttons = insetBox(s.out, "btn_img", kWinW - 180, 40, 340, 70);
    buttons.z(6).hidden();
    buttons.add(button(s.out, "play_btn", kBattle + "quick_play.png", "", -108, 0));
    buttons.add(button(s.out, "display_btn", kBattle + "hide_effect.png", "", 0, 0));
    buttons.add(button(s.out, "jump_btn", kBattle + "skip.png", "", 108, 0));
    r.add(buttons);

    Widget white = image(s.out, "white_img", path::kWhite, 0, 0);
    white.nineSlice(kWinW, kWinH, 4, 4, 8, 8).anchor(0, 0).opacity(0).z(50);
    r.add(white);

    Widget black = image(s.out, "black_img", path::kBlack, 0, kWinH / 2);
    black.nineSlice(kWinW, 220, 4, 4, 8, 8).anchor(0, 0.5f).opacity(200).z(40).hidden();
    Widget ribbon = image(s.out, "skill_name_bg_img", kBattle + "skill_name_bg.png", kWinW / 2, -80);
    black.add(ribbon.scale(4).opacity(0));
    // A column of the skill's name beside the hero (the panel makes it 60
    // wide and 300 high).
    black.add(textArea("skill_name_label", "", 22, kWinW / 2 + 150, 0, 60, 300, true).z(5));
    black.add(image(s.out, "role_1_img", "uires/ui_3rd/icon/hero1_big.png", -240, 0).opacity(200));
    black.add(image(s.out, "role_2_img", "uires/ui_3rd/icon/hero1_big.png", -280, 0).opacity(100));
    black.add(image(s.out, "role_3_img", "uires/ui_3rd/icon/hero1_big.png", -320, 0).opacity(0));
    r.add(black);

    Widget dialog = image(s.out, "dialog_screen_img", path::kDim, 0, 0);
    dialog.nineSlice(kWinW, kWinH, 4, 4, 8, 8).anchor(0, 0).z(60).touch().hidden();
    Widget dialogBg = image(s.out, "dialog_bg_img", path::kDim, kWinW / 2, kWinH / 2);
    dialog.add(dialogBg.nineSlice(kWinW, kWinH, 4, 4, 8, 8).opacity(60));
    Widget content = image(s.out, "content_bg_img", path::kPanelBox, 0, 0);
    dialog.add(content.nineSlice(kWinW, 154, 20, 20, 24, 24).anchor(0, 0).z(1));
    dialog.add(image(s.out, "role_img", "uires/ui_3rd/icon/hero1_big.png", 224, 174).z(2));
    Widget nameBg = image(s.out, "name_bg_img", kBattle + "talk_name_bg.png", kWinW / 2, 152);
    nameBg.z(3).add(label("talk_name_label", "", 24, 0, 0, colour::gold));
    dialog.add(nameBg);
    dialog.add(textArea("dialog_label", "", 24, 420, 110, 520, 100, false).anchor(0, 1).z(3));
    dialog.add(image(s.out, "down_arrow_img", path::kArrowDown, kWinW - 42, 62).z(3));
    r.add(dialog);
    writeLayout(s.out, "battle_scene_panel.json", r);
}

void unitTip(Studio& s) {
    // The card is drawn half its height below the panel's origin: placed
    // half its height above a square, it stands on the square's centre.
    Widget t = panel("battle_tips_panel", 0, 0, 330, 230);
    Widget card = panel("tip_card_pl", 0, -115, 330, 230);
    card.add(box(s.out, "tips_bg_img", 165, 115, 330, 230));
    card.add(image(s.out, "role_ico", "uires/ui_3rd/icon/hero1_icon.png", 66, 160).scale(0.9f).z(1));
    card.add(image(s.out, "role_photo_ico", "uires/ui_3rd/common/bg/frame_green.png", 17, 111).anchor(0, 0).scale(0.9f).z(2));
    card.add(label("role_name_tx", "", 24, 200, 196, colour::paper).z(1));
    card.add(label("lv_tx", "1", 22, 170, 160, colour::gold).z(1));
    card.add(label("lv_caption_tx", "Lv", 20, 140, 160, colour::muted).z(1));
    card.add(image(s.out, "soldiers_type_ico", "uires/ui_3rd/common/image/dao.png", 290, 160).z(1));
    card.add(label("skill_name_tx", "", 20, 230, 124, colour::green).z(1));
    Widget health = loadingBar(s.out, "shibing_exp_bar", path::kBarRed, 165, 74);
    card.add(health.scale(0.72f).z(1));
    card.add(label("shibing_pt_tx", "0/0", 20, 165, 74, colour::paper).z(2));
    Widget power = loadingBar(s.out, "shiqi_exp_bar", path::kBarBlue, 165, 34);
    card.add(power.scale(0.72f).z(1));
    card.add(label("shiqi_pt_tx", "0/400", 20, 165, 34, colour::paper).z(2));
    t.add(card);
    writeLayout(s.out, "battle_tips_panel.json", t);
}

void formation(Studio& s) {
    Widget r = root("teamseting_bg_panel_1");
    r.add(image(s.out, "teamseting_bg_img", kEmbattle + "field.png", 0, 0).anchor(0, 0));
    Widget list = panel("role_pl", 0, 20, 262, 600);
    list.background(Colour3{20, 24, 34}, 150).z(2);
    list.add(scrollView("role_sv", 6, 10, 250, 580, 250, 580, 1));
    r.add(list);
    Widget lines = panel("name_pl", kWinW - 250, 65, 250, 420);
    lines.background(Colour3{20, 24, 34}, 150).z(2);
    lines.add(label("order_title_tx", "Fight force", 24, 125, 398, colour::gold));
    lines.add(image(s.out, "zhan_total_ico", path::kFightIcon, 40, 360).scale(0.8f));
    lines.add(labelAtlas(s.out, "zhan_num_tx", path::kDigits, "0", path::kDigitW, path::kDigitH, 140, 360 - kDigitLift));
    for (int i = 1; i <= 7; ++i) {
        Widget force = label("zhan_num_" + std::to_string(i) + "_tx", "", 20, 200, 316 - (i - 1) * 44.f, colour::gold);
        force.add(label("role_name_tx", "", 20, -110, 0, colour::paper));
        lines.add(force);
    }
    r.add(lines);
    Widget counter = insetBox(s.out, "people_bg_line", kWinW / 2, kWinH - 20, 440, 40);
    counter.z(2);
    counter.add(image(s.out, "people_bg_img", "uires/ui_3rd/common/font/embattle_people_num.png", -210, 18).anchor(0, 1));
    // Digits and texts share the counter's centre line.
    counter.add(labelAtlas(s.out, "people_la", path::kDigits, "0", path::kDigitW, path::kDigitH, 20, -kDigitLift));
    counter.add(label("people_slash_tx", "/", 24, 44, 0, colour::gold));
    counter.add(labelAtlas(s.out, "maxnum_la", path::kDigits, "4", path::kDigitW, path::kDigitH, 68, -kDigitLift));
    Widget limit = labelAtlas(s.out, "lv_limit_la", path::kDigits, "20", path::kDigitW, path::kDigitH, 190, -kDigitLift);
    // A child of the digits, placed from their position, not their lift.
    limit.add(label("lv_limit_caption_tx", "more at Lv", 16, -70, kDigitLift, colour::muted));
    counter.add(limit);
    r.add(counter);
    r.add(closeButton(s.out, "close_btn", kWinW, kWinH).anchor(1, 1).z(3));
    r.add(labelledButton(s.out, "go_tavern_btn", Face::Orange, "TAVERN", 140, 34, 180, 64).z(3));
    r.add(labelledButton(s.out, "teamseting_btn", Face::Green, "AUTO", kWinW - 140, 34, 180, 64).z(3));
    writeLayout(s.out, "teamseting_bg_panel_1.json", r);

    Widget card = panel("teamseting_role_1_panel_1", 0, 0, 237, 128);
    card.add(insetBox(s.out, "teamseting_role_bg_img", 118, 64, 237, 122).touch());
    card.add(image(s.out, "role_ico", "uires/ui_3rd/icon/hero1_icon.png", 58, 64).scale(0.82f).z(1));
    card.add(image(s.out, "role_bg_img", "uires/ui_3rd/common/bg/frame_green.png", 58, 64).scale(0.82f).z(2));
    card.add(image(s.out, "dao_ico", "uires/ui_3rd/common/image/dao.png", 94, 100).scale(0.8f).z(100));
    card.add(label("role_name_tx", "", 22, 168, 92, colour::paper).z(1));
    card.add(image(s.out, "zhan_ico", path::kFightIcon, 128, 44).scale(0.7f).z(1));
    card.add(label("zhan_num_tx", "0", 22, 182, 44, colour::gold).z(1));
    card.add(labelledButton(s.out, "get_role_btn", Face::Orange, "GET HEROES", 118, 64, 200, 60, 20).z(3).hidden());
    writeLayout(s.out, "teamseting_role_1_panel_1.json", card);

    Widget plate = panel("teamseting_role_3_panel_1", 0, 0, 120, 56);
    plate.anchor(0, 1).background(Colour3{20, 24, 34}, 170);
    plate.add(label("name_tx", "", 20, 60, 38, colour::paper));
    plate.add(label("num_tx", "", 18, 60, 14, colour::gold));
    writeLayout(s.out, "teamseting_role_3_panel_1.json", plate);
}

}  // namespace

void drawFormationArt(Studio& s) {
    using namespace palette;
    // The field with the nine slots where the grid stands: design points of
    // the 960 x 640 frame moved by half the difference to 1136 x 640, each
    // square under the feet of the troop that stands on the point (a unit's
    // figures stand about 10 points left of and 40 above its position).
    const float slots[9][2] = {{686.4f, 418.08f}, {675.34f, 292.96f}, {651.64f, 155.6f},
                               {544.2f, 418.08f}, {517.34f, 292.96f}, {493.64f, 155.6f},
                               {402, 418.08f},    {359.34f, 292.96f}, {335.64f, 155.6f}};
    Canvas c(1136, 640);
    c.verticalGradient(0, 0, 1136, 640, Rgba(74, 96, 70), Rgba(52, 70, 52));
    for (const auto& p : slots) {
        const float x = p[0] + 88 - 10, y = 640 - p[1] - 40;
        c.polygon({{x - 70, y}, {x, y - 40}, {x + 70, y}, {x, y + 40}}, paper.withAlpha(40));
        c.ring(x, y, 4, 2, paper.withAlpha(60));
    }
    s.out.png(kEmbattle + "field.png", c);
    s.out.png("uires/ui_3rd/common/font/embattle_people_num.png", labelPicture(s, "Heroes", 22, paper, 2));
    s.out.png("uires/ui_3rd/common/font/embattle_people_max.png", labelPicture(s, "Heroes (all seats)", 22, gold, 2));
}

void writeBattleLayouts(Studio& s) {
    battlePanel(s);
    unitTip(s);
    formation(s);
}

}  // namespace content
