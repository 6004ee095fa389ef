// The native chat drawer and its message line, the news panel with its
// card, and the native loudspeaker strip.
#include "Generators.h"
#include "LayoutKit.h"

namespace content {
namespace {

// The button's normal and pressed faces are kTab and kTabOn, and its disabled face is also kTabOn;
// the label is a child at (0, 2).
Widget tab(const Output& out, const std::string& name, const std::string& text, float x, float y) {
    Widget t = button(out, name, path::kTab, path::kTabOn, x, y);
    t.set("disabledData", imageData(path::kTabOn));
    t.add(label(name + "_label", text, 20, 0, 2, colour::paper));
    return t;
}

void chat(Studio& s) {
    Widget r = root("chat_bg_panel");
    Widget drawer = box(s.out, "chat_bg_img", 0, 0, 520, kWinH);
    drawer.anchor(0, 0).touch();
    drawer.add(tab(s.out, "world_btn", "World", 80, 600));
    drawer.add(tab(s.out, "legion_btn", "Legion", 190, 600));
    drawer.add(tab(s.out, "say_btn", "Herald", 300, 600));
    drawer.add(image(s.out, "xiaolaba_ico", path::kSpeaker, 380, 600));
    drawer.add(label("name_tx", "", 18, 440, 612, colour::muted));
    drawer.add(label("number_tx", "0/1", 20, 440, 588, colour::gold));
    // The scroll view's content is the same 480 x 470 as its view.
    drawer.add(scrollView("chat_info_sv", 20, 90, 480, 470, 480, 470, 1));
    Widget field = image(s.out, "chat_info_bg_ico", path::kEditField, 190, 45);
    // Stretches the edit-field picture to 340 x 56 around its position (190, 45).
    field.nineSlice(340, 56, 16, 16, 32, 16);
    drawer.add(field);
    drawer.add(labelledButton(s.out, "send_btn", Face::Green, "SEND", 430, 45, 120, 56, 22));
    // The handle sits at x 548, past the drawer's 520-pixel width, so it stands out beyond the
    // drawer's edge; it gets no text and carries its "<>" mark as a child label.
    Widget handle = labelledButton(s.out, "close_btn", Face::Blue, "", 548, 320, 56, 120);
    handle.add(label("close_btn_arrow", "<>", 22, 0, 0, colour::paper));
    drawer.add(handle);
    r.add(drawer);
    writeLayout(s.out, "chat_bg_panel.json", r);

    Widget line = panel("chat_info_panel", 0, 0, 470, 84);
    line.add(label("player_name_tx", "", 20, 80, 66, colour::green));
    line.add(label("time_tx", "", 18, 400, 66, colour::muted));
    line.add(textArea("chat_info_tx", "", 20, 200, 28, 380, 48, false));
    line.add(labelledButton(s.out, "get_award_btn", Face::Orange, "OPEN", 420, 28, 90, 44, 18).hidden());
    writeLayout(s.out, "chat_info_panel.json", line);
}

void news(Studio& s) {
    Widget r = root("news_panel");
    Widget around = surround(s.out, "message_bg_img", true);
    Widget b = box(s.out, "message_img", 0, 0, 940, 560);
    b.touch();
    b.add(label("news_title_tx", "Battle news", 32, 0, 245, colour::gold));
    // The tabs carry tags 100, 101, 102 and 104. They and the other children sit at signed offsets
    // running from -430 to 440 across the 940-wide box.
    b.add(tab(s.out, "all_btn", "All", -330, 185).tag(100));
    b.add(tab(s.out, "goldmine_btn", "Mines", -220, 185).tag(101));
    b.add(tab(s.out, "arena_btn", "Arena", -110, 185).tag(102));
    b.add(tab(s.out, "plunder_btn", "Plunder", 0, 185).tag(104));
    b.add(closeButton(s.out, "close_btn", 440, 250));
    b.add(scrollView("news_sv", -430, -260, 860, 410, 860, 410, 1));
    around.add(b);
    r.add(around);
    writeLayout(s.out, "news_panel.json", r);

    Widget c = panel("news_card_panel_1", 0, 0, 840, 92);
    // Centred on the 840 x 92 panel at (420, 46) and 4 pixels shorter; every widget added after it
    // gets z 1 so it draws above it.
    c.add(insetBox(s.out, "news_card_bg_img", 420, 46, 840, 88));
    c.add(textArea("news_info_tx", "", 20, 300, 56, 560, 56, false).z(1));
    c.add(label("time_tx", "", 18, 120, 16, colour::muted).z(1));
    // Added but hidden.
    c.add(labelledButton(s.out, "rob_btn", Face::Red, "ROB", 660, 46, 110, 52, 20).z(1).hidden());
    c.add(labelledButton(s.out, "replay_btn", Face::Blue, "REPLAY", 770, 46, 110, 52, 20).z(1));
    writeLayout(s.out, "news_card_panel_1.json", c);
}

// The sender's name left, the clipping window right of it; the line
// starts at the window's right edge and scrolls left through it.
void loudspeaker(Studio& s) {
    Widget strip = panel("loudspeaker_strip_panel", 0, 0, 640, 44);
    // Centred at (320, 22) and stretched to the strip's full 640 x 44.
    Widget bg = image(s.out, "strip_bg_img", path::kToastBox, 320, 22);
    bg.nineSlice(640, 44, 20, 16, 24, 8);
    strip.add(bg);
    strip.add(image(s.out, "strip_speaker_ico", path::kSpeaker, 26, 22).scale(0.8f).z(1));
    strip.add(label("sender_tx", "", 20, 54, 22, colour::green).anchor(0, 0.5f).z(1));
    // The window spans x 160 to 620 and y 4 to 40 of the strip; z 1 lifts it above the background.
    Widget window = panel("content_clip_pl", 160, 4, 460, 36);
    window.z(1);
    window.add(label("content_tx", "", 20, 460, 18, colour::paper).anchor(0, 0.5f));
    strip.add(window);
    writeLayout(s.out, "loudspeaker_strip_panel.json", strip);
}

}  // namespace

// Each helper builds its widgets and writes its own layout files through s.out.
void writeSocialLayouts(Studio& s) {
    chat(s);
    news(s);
    loudspeaker(s);
}

}  // namespace content
