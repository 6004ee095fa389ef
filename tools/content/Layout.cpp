/*
 * Builds the editor's JSON layout files in memory and writes them out. The Widget constructor
 * fills a full set of default options, and each chained modifier overwrites keys in m_options. The
 * free builders pair the constructor with modifiers for one widget kind. writeLayout writes the
 * top object by hand, and writeNode recurses through the tree, turning each node's options into
 * one JSON line. Image-based builders ask the Output for the size it recorded for the picture, so
 * that picture must be written earlier in the same run; otherwise the widget gets a default Size.
 */
#include "Layout.h"

#include <cmath>
#include <memory>
#include <sstream>

namespace content {
namespace {

// Whole numbers are written as integers, the rest with six digits.
Json::Value num(float v) {
    // Values within 1e-4 of a whole number are written as Int, so 568.00003 becomes 568, while
    // 12.5 stays a double.
    if (std::fabs(v - std::round(v)) < 1e-4f) return Json::Value(Json::Int(std::lround(v)));
    return Json::Value(double(v));
}

// With no indentation the whole value comes out on one line, so a node's options take a single
// line of the file.
std::string compact(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    b["precision"] = 6;
    b["enableYAMLCompatibility"] = true;  // ": " and ", " between members
    return Json::writeString(b, v);
}

// Writes classname, a null name, the options and then the children. Each child sits on its own
// line, indented two more spaces, with a comma after every child but the last. A leaf closes with
// "]}" on the same line.
void writeNode(std::ostringstream& s, const Widget& w, const std::string& indent) {
    s << indent << "{\"classname\": " << compact(Json::Value(w.classname())) << ", \"name\": null, \"options\": ";
    // options() has only a non-const form, so the const widget is cast to reach it. The value is
    // copied into a local.
    Json::Value options = const_cast<Widget&>(w).options();
    s << compact(options) << ", \"children\": [";
    if (w.children().empty()) {
        s << "]}";
        return;
    }
    s << "\n";
    for (size_t i = 0; i < w.children().size(); ++i) {
        writeNode(s, w.children()[i], indent + "  ");
        s << (i + 1 < w.children().size() ? ",\n" : "\n");
    }
    s << indent << "]}";
}

}  // namespace

// Every node carries the same full option set, and classname is kept both in m_classname and in
// the options. The anchor defaults to the centre (0.5, 0.5).
Widget::Widget(const std::string& classname, const std::string& name) : m_classname(classname) {
    Json::Value& o = m_options;
    o["classname"] = classname;
    o["name"] = name;
    o["tag"] = 0;
    o["actiontag"] = 0;
    o["touchAble"] = false;
    o["x"] = 0;
    o["y"] = 0;
    o["width"] = 0;
    o["height"] = 0;
    o["scaleX"] = 1;
    o["scaleY"] = 1;
    o["rotation"] = 0;
    o["visible"] = true;
    o["ZOrder"] = 0;
    o["opacity"] = 255;
    o["colorR"] = 255;
    o["colorG"] = 255;
    o["colorB"] = 255;
    o["anchorPointX"] = 0.5;
    o["anchorPointY"] = 0.5;
    o["flipX"] = false;
    o["flipY"] = false;
}

// Passing through num makes a whole-number position print as an integer.
Widget& Widget::at(float x, float y) {
    m_options["x"] = num(x);
    m_options["y"] = num(y);
    return *this;
}

Widget& Widget::size(float w, float h) {
    m_options["width"] = num(w);
    m_options["height"] = num(h);
    return *this;
}

Widget& Widget::anchor(float x, float y) {
    m_options["anchorPointX"] = num(x);
    m_options["anchorPointY"] = num(y);
    return *this;
}

// These one-line modifiers store their value unchanged through set.
Widget& Widget::z(int order) { return set("ZOrder", order); }
Widget& Widget::tag(int t) { return set("tag", t); }
Widget& Widget::actionTag(int t) { return set("actiontag", t); }
Widget& Widget::touch(bool on) { return set("touchAble", on); }
Widget& Widget::hidden() { return set("visible", false); }
Widget& Widget::opacity(int value) { return set("opacity", value); }
Widget& Widget::flipX() { return set("flipX", true); }

Widget& Widget::scale(float s) {
    m_options["scaleX"] = num(s);
    m_options["scaleY"] = num(s);
    return *this;
}

// Colours are stored as integers, with 255 each by default.
Widget& Widget::colour(Colour3 c) {
    m_options["colorR"] = c.r;
    m_options["colorG"] = c.g;
    m_options["colorB"] = c.b;
    return *this;
}

// Sets colorType to 1 together with the background colour keys. A panel starts with colorType 0
// and zeros.
Widget& Widget::background(Colour3 c, int alpha) {
    m_options["colorType"] = 1;
    m_options["bgColorR"] = c.r;
    m_options["bgColorG"] = c.g;
    m_options["bgColorB"] = c.b;
    m_options["bgColorOpacity"] = alpha;
    return *this;
}

// Ends with size(w, h), so the widget's width and height become the stretched size, replacing the
// picture size set by image or button.
Widget& Widget::nineSlice(float w, float h, float capX, float capY, float capW, float capH) {
    m_options["scale9Enable"] = true;
    m_options["scale9Width"] = num(w);
    m_options["scale9Height"] = num(h);
    m_options["capInsetsX"] = num(capX);
    m_options["capInsetsY"] = num(capY);
    m_options["capInsetsWidth"] = num(capW);
    m_options["capInsetsHeight"] = num(capH);
    return size(w, h);
}

// The child is taken by value, so the tree keeps its own copy. Later modifiers on the caller's
// widget do not reach it.
Widget& Widget::add(Widget child) {
    m_children.push_back(std::move(child));
    return *this;
}

// Overwrites any existing key, including the constructor's defaults.
Widget& Widget::set(const std::string& key, const Json::Value& value) {
    m_options[key] = value;
    return *this;
}

Json::Value imageData(const std::string& path) {
    Json::Value v;
    v["path"] = path;
    v["plistFile"] = "";
    v["resourceType"] = 0;
    return v;
}

// The anchor is (0, 0), unlike the constructor's centre default, so (x, y) is the panel's lower
// left corner. All background keys start at zero and the background image is null.
Widget panel(const std::string& name, float x, float y, float w, float h) {
    Widget p("Panel", name);
    p.at(x, y).size(w, h).anchor(0, 0);
    p.set("clipAble", false).set("backGroundScale9Enable", false).set("colorType", 0);
    p.set("bgColorR", 0).set("bgColorG", 0).set("bgColorB", 0).set("bgColorOpacity", 0);
    p.set("bgStartColorR", 0).set("bgStartColorG", 0).set("bgStartColorB", 0);
    p.set("bgEndColorR", 0).set("bgEndColorG", 0).set("bgEndColorB", 0);
    p.set("vectorX", 0).set("vectorY", -0.5);
    p.set("capInsetsX", 0).set("capInsetsY", 0).set("capInsetsWidth", 0).set("capInsetsHeight", 0);
    p.set("backGroundImageData", Json::Value(Json::nullValue));
    return p;
}

// The size is looked up from the Output's record of the picture, so it is a default Size if that
// picture was not written first.
Widget image(const Output& out, const std::string& name, const std::string& path, float x, float y) {
    Widget w("ImageView", name);
    const Size s = out.imageSize(path);
    w.at(x, y).size(float(s.width), float(s.height));
    w.set("fileNameData", imageData(path)).set("scale9Enable", false);
    return w;
}

// Only the normal picture's size is used, and touch is switched on. The disabled picture is always
// given an empty path.
Widget button(const Output& out, const std::string& name, const std::string& normal, const std::string& pressed,
              float x, float y) {
    Widget w("Button", name);
    const Size s = out.imageSize(normal);
    w.at(x, y).size(float(s.width), float(s.height)).touch();
    w.set("normalData", imageData(normal));
    w.set("pressedData", imageData(pressed));
    w.set("disabledData", imageData(""));
    w.set("scale9Enable", false);
    return w;
}

// A label sets no size, so its width and height stay 0.
Widget label(const std::string& name, const std::string& text, int fontSize, float x, float y, Colour3 colour) {
    Widget w("Label", name);
    w.at(x, y).colour(colour);
    w.set("text", text).set("fontSize", fontSize).set("fontName", "font/main.ttf").set("touchSacleEnable", false);
    return w;
}

// centred sets both alignments to 1; otherwise both are 0.
Widget textArea(const std::string& name, const std::string& text, int fontSize, float x, float y, float w, float h,
                bool centred) {
    Widget t("TextArea", name);
    t.at(x, y).size(w, h);
    t.set("text", text).set("fontSize", fontSize).set("fontName", "font/main.ttf");
    t.set("areaWidth", num(w)).set("areaHeight", num(h));
    t.set("hAlignment", centred ? 1 : 0).set("vAlignment", centred ? 1 : 0);
    return t;
}

Widget loadingBar(const Output& out, const std::string& name, const std::string& path, float x, float y,
                  int direction) {
    Widget w("LoadingBar", name);
    const Size s = out.imageSize(path);
    w.at(x, y).size(float(s.width), float(s.height));
    // A percent of 100 shows the bar full.
    w.set("textureData", imageData(path)).set("direction", direction).set("percent", 100);
    return w;
}

// Builds a panel only to borrow its option set, copies that set into a ScrollView widget, and then
// discards the panel.
Widget scrollView(const std::string& name, float x, float y, float w, float h, float innerW, float innerH,
                  int direction) {
    Widget v = panel(name, x, y, w, h);
    Widget s("ScrollView", name);
    s.options() = v.options();
    // The copied options carry classname "Panel", so it is set back to "ScrollView", and clipping
    // is turned on.
    s.set("classname", "ScrollView").set("clipAble", true);
    s.set("innerWidth", num(innerW)).set("innerHeight", num(innerH)).set("direction", direction);
    s.set("bounceEnable", true);
    return s;
}

Widget labelAtlas(const Output& out, const std::string& name, const std::string& charMap, const std::string& text,
                  int itemW, int itemH, float x, float y) {
    (void)out;
    Widget w("LabelAtlas", name);
    // The width is itemW times the byte count of the text: "1234" with itemW 20 gives 80.
    w.at(x, y).size(float(itemW * int(text.size())), float(itemH));
    w.set("charMapFileData", imageData(charMap)).set("stringValue", text);
    w.set("itemWidth", itemW).set("itemHeight", itemH).set("startCharMap", "0");
    return w;
}

// The top-level keys are written by hand in a fixed order, under "panel/" in the output root. The
// return value is out.text's result, so a write failure returns false.
bool writeLayout(Output& out, const std::string& file, const Widget& root, int designWidth, int designHeight) {
    std::ostringstream s;
    s << "{\n";
    s << "\"classname\": null,\n\"name\": null,\n";
    s << "\"animation\": {\"classname\": null, \"name\": \"AnimationManager\", \"actionlist\": []},\n";
    s << "\"dataScale\": 1,\n";
    s << "\"designHeight\": " << designHeight << ",\n";
    s << "\"designWidth\": " << designWidth << ",\n";
    s << "\"textures\": [],\n\"texturesPng\": [],\n";
    s << "\"version\": \"1.2.0.1\",\n";
    s << "\"widgetTree\":\n";
    // The root node starts at no indent, and each level below it adds two spaces.
    writeNode(s, root, "");
    s << "\n}\n";
    return out.text("panel/" + file, s.str());
}

}  // namespace content
