// The gold mine: the overview with its strip of five cards, the card, the
// help panel, one page (field) of thirteen pits, the inside panel with the
// slate of the selected pit, and the pit.
#include "Generators.h"
#include "LayoutKit.h"

namespace content {
namespace {

const std::string kMine = "uires/ui_3rd/common/function/goldmine/";

void overview(Studio& s) {
    Widget r = root("goldmine_bg_panel");
    Widget around = surround(s.out, "goldmine_bg_img", true);
    Widget b = box(s.out, "goldmine_img", 0, 0, 1100, 580);
    b.touch();
    b.add(label("goldmine_title_tx", "Gold Mine", 34, 0, 250, colour::gold));
    b.add(label("lv_tx", "", 24, -400, 250, colour::paper));
    b.add(label("goldmine_time_tx", "Free tries", 24, 290, 250, colour::muted));
    b.add(label("goldmine_time_num_tx", "0", 26, 390, 250, colour::gold));
    b.add(closeButton(s.out, "close_btn", 512, 252));
    b.add(scrollView("goldmine_sv", -530, -262, 1060, 470, 1800, 470, 2));
    around.add(b);
    r.add(around);
    writeLayout(s.out, "goldmine_bg_panel.json", r);
}

void card(Studio& s) {
    Widget c = panel("goldmine_card_panel", 0, 0, 340, 460);
    c.add(insetBox(s.out, "goldmain_bg_img", 170, 230, 330, 452).touch());
    c.add(image(s.out, "goldmine_title", "uires/ui_3rd/common/font/goldmine1_name.png", 170, 420).z(1));
    c.add(image(s.out, "goldmine_ico", kMine + "goldmine1.png", 190, 250).anchor(0.7f, 0.1f).z(1));
    c.add(image(s.out, "zhan_ico", kMine + "zhan.png", 290, 370).z(2).hidden());
    c.add(button(s.out, "look_btn", path::kBtnBlue, path::kBtnBluePress, 60, 370)
              .nineSlice(80, 44, 20, 18, 56, 20)
              .add(label("look_btn_label", "VIEW", 18, 0, 2, colour::paper))
              .z(2));
    c.add(label("goldmine_info_1_tx", "Gold / hour", 20, 100, 196, colour::muted).z(1));
    c.add(label("goldmine_num_1_tx", "0", 24, 250, 196, colour::gold).z(1));
    c.add(label("goldmine_info_2_tx", "Free pits", 20, 100, 156, colour::muted).z(1));
    c.add(label("goldmine_num_2_tx", "0", 24, 250, 156, colour::gold).z(1));
    c.add(label("goldmine_info_3_tx", "", 20, 170, 116, colour::paper).z(1).hidden());
    c.add(labelledButton(s.out, "capture_btn", Face::Green, "CAPTURE", 90, 52, 140, 56, 22).z(1));
    c.add(labelledButton(s.out, "despoil_btn", Face::Red, "ROB", 250, 52, 140, 56, 22).z(1));
    c.add(labelledButton(s.out, "retreat_btn", Face::Orange, "RETREAT", 170, 52, 180, 56, 22).z(1).hidden());
    writeLayout(s.out, "goldmine_card_panel.json", c);
}

void help(Studio& s) {
    Widget r = root("goldmine_help_panel");
    Widget around = surround(s.out, "goldmine_help_bg_img", true);
    Widget b = box(s.out, "goldmine_img", 0, 0, 660, 440);
    b.touch();
    b.add(label("help_title_tx", "How the gold mine works", 30, 0, 180, colour::gold));
    b.add(textArea("help_text_tx",
                   "Occupy one free pit at a time; it yields gold every hour until the holding ends. "
                   "Rob a pit another player holds: the server fights the battle and you watch it. "
                   "A pit under truce cannot be robbed.",
                   22, 0, 40, 560, 200, false));
    b.add(label("number_caption_tx", "Free occupations a day", 22, -60, -110, colour::muted));
    b.add(label("number_tx", "0", 26, 140, -110, colour::gold));
    b.add(closeButton(s.out, "close_btn", 305, 195));
    b.add(labelledButton(s.out, "know_btn", Face::Green, "GOT IT", 0, -175, 200, 60));
    around.add(b);
    r.add(around);
    writeLayout(s.out, "goldmine_help_panel.json", r);
}

void field(Studio& s) {
    Widget f = panel("goldmine_inside_bg_panel", 0, 0, kWinW + 2, kWinH);
    Widget bg = image(s.out, "goldmine_bg_img", kMine + "field.png", (kWinW + 2) / 2, kWinH / 2);
    Widget leftTop = panel("lefttop_panel", -564, 226, 320, 70).background(Colour3{20, 24, 34}, 170);
    leftTop.add(label("district_label", "", 24, 160, 48, colour::gold));
    leftTop.add(label("lv_tx", "", 20, 160, 20, colour::paper));
    bg.add(leftTop);
    Widget rightTop = panel("rigthtop_panel", 290, 226, 274, 70).background(Colour3{20, 24, 34}, 170);
    rightTop.add(label("number_caption_tx", "Free tries", 20, 137, 48, colour::muted));
    rightTop.add(label("number_tx", "0", 26, 137, 20, colour::gold));
    bg.add(rightTop);
    f.add(bg);
    writeLayout(s.out, "goldmine_inside_bg_panel.json", f);

    // One pit. A container stands at its lower-left corner, so the
    // goldminePos.dat points are the pits' corners (the picture's centre is
    // 95, 80 above and right of them). A pit reaches from its countdown
    // (-1 to 29) to its "full" mark (120 to 152): the rows of
    // goldminePos.dat stand 153 apart, the lowest above the inside panel's
    // slate and the highest below the page's top corners.
    Widget pit = panel("mine_panel", 0, 0, 190, 150);
    pit.touch();
    pit.add(image(s.out, "quan_ico", kMine + "quan.png", 95, 34).hidden());
    pit.add(image(s.out, "mine_ico", kMine + "goldmine1.png", 95, 80).scale(0.8f).z(1));
    pit.add(image(s.out, "zhan_ico", kMine + "zhan.png", 164, 122).z(2).hidden());
    pit.add(image(s.out, "mianzhan_ico", kMine + "mianzhan.png", 26, 122).z(2).hidden());
    pit.add(image(s.out, "full_ico", kMine + "full.png", 95, 136).z(2).hidden());
    pit.add(image(s.out, "occupy_btn", kMine + "occupy.png", 95, 118).scale(0.7f).z(2).hidden());
    pit.add(image(s.out, "retreat_btn", kMine + "retreat.png", 95, 118).scale(0.7f).z(2).hidden());
    pit.add(image(s.out, "time_bg_ico", kMine + "time_bg.png", 95, 14).z(2).hidden());
    writeLayout(s.out, "mine_panel.json", pit);
}

void inside(Studio& s) {
    Widget r = root("goldmine_inside_button_panel");
    // The page view goes under these (the panel adds it to the root). The
    // slate stands 4 up from the bottom edge and is 98 high: the lowest row
    // of pits (goldminePos.dat) starts above it, so no pit's countdown is
    // hidden under it. Children: x from its middle, y from its bottom edge;
    // from the left the holder's picture, the mine's title over the
    // holder's name, the figures, the action.
    Widget slate = box(s.out, "goldmine_di_img", kWinW / 2, 4, 820, 98);
    slate.anchor(0.5f, 0).z(20);
    slate.add(image(s.out, "role_ico", kMine + "wuren.png", -350, 49).scale(0.8f));
    slate.add(image(s.out, "role_photo_ico", path::kFrameOrange, -350, 49).scale(0.8f).z(1));
    slate.add(image(s.out, "goldmine_name_ico", "uires/ui_3rd/common/font/goldmine1_name.png", -190, 70).scale(0.75f));
    slate.add(label("role_name_tx", "", 24, -190, 28, colour::paper));
    slate.add(label("times_caption_tx", "Gold / hour", 20, 0, 76, colour::muted));
    slate.add(label("times_gold_tx", "0", 22, 120, 76, colour::gold));
    slate.add(label("addup_label", "", 20, 0, 48, colour::muted));
    slate.add(label("addup_gold_tx", "0", 22, 120, 48, colour::gold));
    slate.add(label("time_label", "Ends in", 20, 0, 20, colour::muted));
    Widget act = labelledButton(s.out, "rob_btn", Face::Orange, "", 295, 49, 200, 76);
    act.add(image(s.out, "rob_img", kMine + "occupy.png", 0, 2).z(1));
    slate.add(act);
    r.add(slate);
    // Bottom right, clear of the slate and of the page's top-right corner
    // (the panel moves it 10 up).
    Widget back = labelledButton(s.out, "go_back_btn", Face::Blue, "BACK", kWinW - 75, 40, 130, 56);
    r.add(back.z(20));
    r.add(button(s.out, "leftArrow_btn", path::kArrowLeft, "", 0, kWinH / 2).anchor(0, 0.5f).z(20));
    r.add(button(s.out, "rightArrow_btn", path::kArrowRight, "", kWinW, kWinH / 2).anchor(1, 0.5f).z(20));
    writeLayout(s.out, "goldmine_inside_button_panel.json", r);
}

}  // namespace

void writeGoldmineLayouts(Studio& s) {
    overview(s);
    card(s);
    help(s);
    field(s);
    inside(s);
}

}  // namespace content
