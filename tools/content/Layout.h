// Layout files in the shape the GUI editor's 1.x exporter writes: a top
// object with "version", "designWidth", "designHeight", "textures" and the
// root node under "widgetTree"; every node with "classname", "options"
// and "children". Widgets are built with the small functions below and
// chained modifiers; image widgets take their size from the picture the
// generator wrote. Positions are the editor's: y upwards, children of a
// panel relative to its lower left corner, children of any other widget
// relative to its anchor point. One thread.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "Output.h"

namespace content {

struct Colour3 {
    int r = 255, g = 255, b = 255;
};

class Widget {
public:
    Widget(const std::string& classname, const std::string& name);

    Widget& at(float x, float y);
    Widget& size(float w, float h);
    Widget& anchor(float x, float y);
    Widget& z(int order);
    Widget& tag(int tag);
    Widget& actionTag(int tag);
    Widget& touch(bool on = true);
    Widget& hidden();
    Widget& opacity(int value);
    Widget& colour(Colour3 c);
    Widget& scale(float s);
    Widget& flipX();
    // A plain colour behind a panel, scroll view or page view.
    Widget& background(Colour3 c, int alpha = 255);
    // Nine-slice drawing for buttons and image views (cap insets in pixels
    // of the picture), at the given size.
    Widget& nineSlice(float w, float h, float capX, float capY, float capW, float capH);
    Widget& add(Widget child);
    Widget& set(const std::string& key, const Json::Value& value);

    const std::string& classname() const { return m_classname; }
    Json::Value& options() { return m_options; }
    const std::vector<Widget>& children() const { return m_children; }
    std::string name() const { return m_options["name"].asString(); }
    float width() const { return m_options["width"].asFloat(); }
    float height() const { return m_options["height"].asFloat(); }

private:
    std::string m_classname;
    Json::Value m_options;
    std::vector<Widget> m_children;
};

// The image object of the editor: {"path", "plistFile", "resourceType"}.
Json::Value imageData(const std::string& path);

// Builders. Sizes of pictures come from the output's record of them.
Widget panel(const std::string& name, float x, float y, float w, float h);
Widget image(const Output& out, const std::string& name, const std::string& path, float x, float y);
// A button of three pictures (pressed and disabled may be empty).
Widget button(const Output& out, const std::string& name, const std::string& normal, const std::string& pressed,
              float x, float y);
Widget label(const std::string& name, const std::string& text, int fontSize, float x, float y,
             Colour3 colour = Colour3{});
Widget textArea(const std::string& name, const std::string& text, int fontSize, float x, float y, float w, float h,
                bool centred);
Widget loadingBar(const Output& out, const std::string& name, const std::string& path, float x, float y,
                  int direction = 0);
Widget scrollView(const std::string& name, float x, float y, float w, float h, float innerW, float innerH,
                  int direction);
Widget labelAtlas(const Output& out, const std::string& name, const std::string& charMap, const std::string& text,
                  int itemW, int itemH, float x, float y);

// Writes "panel/<file>" with the root node and the design size.
bool writeLayout(Output& out, const std::string& file, const Widget& root, int designWidth = 1136,
                 int designHeight = 640);

}  // namespace content
