/*
 * Builds the composite widgets the layouts repeat from the Layout builders and the path constants.
 * Each function picks the picture paths, calls image or button so the widget is first sized from
 * the recorded picture, then nineSlice stretches it to the requested size. Those pictures must
 * already be written to the same Output.
 */
#include "LayoutKit.h"

namespace content {

Widget labelledButton(const Output& out, const std::string& name, Face face, const std::string& text, float x,
                      float y, float w, float h, int fontSize) {
    // Any face other than Blue, Green or Red uses the orange pictures.
    const char* normal = face == Face::Blue    ? path::kBtnBlue
                         : face == Face::Green ? path::kBtnGreen
                         : face == Face::Red   ? path::kBtnRed
                                               : path::kBtnOrange;
    const char* pressed = face == Face::Blue    ? path::kBtnBluePress
                          : face == Face::Green ? path::kBtnGreenPress
                          : face == Face::Red   ? path::kBtnRedPress
                                                : path::kBtnOrangePress;
    Widget b = button(out, name, normal, pressed, x, y);
    // All four faces use the same cap insets: 20, 18, 56, 20.
    b.nineSlice(w, h, 20, 18, 56, 20);
    // The label sits at (0, 2) from the button's centre anchor. An empty text adds no child at
    // all.
    if (!text.empty()) b.add(label(name + "_label", text, fontSize, 0, 2, colour::paper));
    return b;
}

Widget closeButton(const Output& out, const std::string& name, float x, float y) {
    return button(out, name, path::kBtnClose, path::kBtnClosePress, x, y);
}

Widget box(const Output& out, const std::string& name, float x, float y, float w, float h) {
    Widget b = image(out, name, path::kPanelBox, x, y);
    b.nineSlice(w, h, 20, 20, 24, 24);
    return b;
}

Widget insetBox(const Output& out, const std::string& name, float x, float y, float w, float h) {
    Widget b = image(out, name, path::kInsetBox, x, y);
    b.nineSlice(w, h, 16, 16, 16, 16);
    return b;
}

Widget surround(const Output& out, const std::string& name, bool touchable) {
    // The surround is centred at (568, 320) and stretched over the whole 1136 by 640 window.
    Widget b = image(out, name, path::kDim, kWinW / 2, kWinH / 2);
    b.nineSlice(kWinW, kWinH, 4, 4, 8, 8);
    b.touch(touchable);
    return b;
}

Widget root(const std::string& name) { return panel(name, 0, 0, kWinW, kWinH); }

}  // namespace content
