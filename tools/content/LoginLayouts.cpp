// The screens before the city and the shared feedback panels: the login
// screen, the server list and its cell, the account-name panel, the update
// prompt and the forced-update notice, the message box and the toast.
#include "Generators.h"
#include "LayoutKit.h"

namespace content {
namespace {

void loginScreen(Studio& s) {
    Widget r = root("create_role_panel");
    r.add(image(s.out, "create_bg_img", path::kLoginBg, kWinW / 2, kWinH / 2));
    // The screen puts the logo's lower left corner at ((W - w) / 2, (H - h) / 2).
    Widget logo = image(s.out, "logo_ico", path::kLoginLogo, 288, 285);
    logo.anchor(0, 0).z(1);
    r.add(logo);
    Widget server = insetBox(s.out, "qu_bg_ico", kWinW / 2, 210, 440, 58);
    server.touch().z(2);
    server.add(label("qu_caption_tx", "Server", 20, -160, 0, colour::muted));
    server.add(label("serve_tx", "", 26, 20, 0, colour::paper));
    server.add(label("qu_change_tx", "change", 18, 175, 0, colour::gold));
    r.add(server);
    r.add(labelledButton(s.out, "enter_game_btn", Face::Green, "ENTER", kWinW / 2, 120, 280, 76, 34).z(2));
    Widget bar = image(s.out, "exp_bg_ico", path::kBarBg, kWinW / 2, 120);
    bar.z(3).hidden();
    bar.add(loadingBar(s.out, "exp_bar", path::kBarFill, 0, 0));
    bar.add(label("exp_tx", "0%", 20, 0, 0, colour::paper).z(1));
    bar.add(label("tips_tx", "", 22, 0, -42, colour::paper));
    r.add(bar);
    writeLayout(s.out, "create_role_panel.json", r);
}

void serverList(Studio& s) {
    Widget r = root("select_qu_panel_1");
    Widget around = surround(s.out, "select_bg_img", true);
    Widget boxImg = box(s.out, "select_img", 0, 0, 600, 540);
    boxImg.touch();  // a tap inside the box must not close the panel
    // A toast rises from the screen's centre through the band above it (a
    // tap on a down server says so): the list's heading and the list stay
    // below the centre, the last server's cell above it.
    boxImg.add(label("last_caption_tx", "Last server", 24, -170, 205, colour::gold));
    boxImg.add(label("all_caption_tx", "All servers", 24, -170, -22, colour::gold));
    boxImg.add(scrollView("qu_sv", -266, -232, 532, 190, 532, 270, 1));
    boxImg.add(label("close_hint_tx", "Tap outside to close", 18, 0, -252, colour::muted));
    around.add(boxImg);
    r.add(around);
    writeLayout(s.out, "select_qu_panel_1.json", r);

    // The name starts at the left edge and keeps clear of the mark; a down
    // server's longer name runs where its hidden mark would be.
    Widget cell = panel("qu_panel_1", 0, 0, 248, 64);
    cell.add(labelledButton(s.out, "qu_btn", Face::Blue, "", 124, 32, 248, 64));
    cell.add(label("qu_num_tx", "Server", 20, 14, 32, colour::paper).anchor(0, 0.5f).z(2));
    cell.add(image(s.out, "hot_ico", path::kOpenTag, 210, 32).z(2));
    writeLayout(s.out, "qu_panel_1.json", cell);
}

void accountName(Studio& s) {
    Widget r = root("input_name_panel");
    Widget around = surround(s.out, "input_name_bg_img", true);
    Widget b = box(s.out, "input_box_img", 0, 0, 560, 300);
    b.add(label("input_title_tx", "Account name", 30, 0, 100, colour::gold));
    Widget field = image(s.out, "name_bg_ico", path::kEditField, 0, 15);
    field.nineSlice(420, 60, 16, 16, 32, 16);
    b.add(field);
    around.add(b);
    around.add(labelledButton(s.out, "start_btn", Face::Green, "START", 0, -90, 220, 68));
    r.add(around);
    writeLayout(s.out, "input_name_panel.json", r);
}

void updatePanels(Studio& s) {
    Widget prompt = panel("update_ver_panel", 0, 0, 540, 300);
    prompt.add(box(s.out, "update_box_img", 270, 150, 540, 300));
    prompt.add(label("update_title_tx", "An update is ready", 30, 270, 250, colour::gold).z(1));
    prompt.add(label("target_version_tx", "", 24, 270, 196, colour::paper).z(1));
    prompt.add(label("target_volume_tx", "0.0 MB", 24, 270, 158, colour::paper).z(1));
    prompt.add(label("update_tx", "0%", 24, 270, 118, colour::green).z(1));
    prompt.add(labelledButton(s.out, "ok_btn", Face::Green, "UPDATE", 270, 52, 220, 64).z(1));
    writeLayout(s.out, "update_ver_panel.json", prompt);

    Widget notice = panel("update_info_panel", 0, 0, 560, 300);
    notice.add(box(s.out, "update_info_box_img", 280, 150, 560, 300));
    notice.add(label("update_info_title_tx", "A new version is required", 28, 280, 250, colour::gold).z(1));
    notice.add(textArea("update_info_tx",
                        "This build is older than the server allows. Install the new version, then start again.", 22,
                        280, 160, 480, 100, true)
                   .z(1));
    notice.add(labelledButton(s.out, "ok_btn", Face::Red, "QUIT", 280, 52, 200, 64).z(1));
    writeLayout(s.out, "update_info_panel.json", notice);
}

void messageBox(Studio& s) {
    Widget r = root("Panel");
    Widget around = surround(s.out, "messagebox_bg_img", false);
    Widget b = box(s.out, "messagebox_img", 0, 0, 560, 330);
    b.touch();
    b.add(textArea("text_1_tx", "", 26, 0, 30, 480, 170, true));
    b.add(label("text_2_tx", "", 20, 0, -50, colour::muted).hidden());
    b.add(labelledButton(s.out, "ok_btn", Face::Green, "OK", 129, -107, 200, 64));
    b.add(labelledButton(s.out, "cancel_btn", Face::Red, "CANCEL", -127, -107, 200, 64));
    around.add(b);
    r.add(around);
    writeLayout(s.out, "messagebox_panel.json", r);
}

void toast(Studio& s) {
    // Wide enough for the longest toast of the sample texts on one line.
    Widget t = panel("prompt", 0, 0, 820, 56);
    Widget back = image(s.out, "prompt_bg_img", path::kToastBox, 410, 28);
    back.nineSlice(820, 56, 20, 20, 24, 8);
    t.add(back);
    t.add(label("prompt_txt_tx", "", 26, 410, 28, colour::paper).z(1));
    writeLayout(s.out, "prompt.json", t);
}

}  // namespace

void writeLoginLayouts(Studio& s) {
    loginScreen(s);
    serverList(s);
    accountName(s);
    updatePanels(s);
    messageBox(s);
    toast(s);
}

}  // namespace content
