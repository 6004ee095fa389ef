#pragma once
// The layout reader's side of the widget library: the class codes of the
// GUI editor's widget kinds, and the compiler that writes them into a
// freshly parsed widget tree once, so later builds compare no names.
// Main thread only.

#include <string>

#include "CCObject.h"
#include "ccMacros.h"

namespace Json {
class Value;
}

// The class code of each kind a layout names; 0 is any other name.
enum LayoutClassCode {
    LAYOUT_CLASS_NONE = 0,
    LAYOUT_CLASS_BUTTON = 1,
    LAYOUT_CLASS_CHECKBOX = 2,
    LAYOUT_CLASS_LABEL = 3,
    LAYOUT_CLASS_LABELATLAS = 4,
    LAYOUT_CLASS_LOADINGBAR = 5,
    LAYOUT_CLASS_SCROLLVIEW = 6,
    LAYOUT_CLASS_TEXTAREA = 7,
    LAYOUT_CLASS_TEXTBUTTON = 8,
    LAYOUT_CLASS_TEXTFIELD = 9,
    LAYOUT_CLASS_IMAGEVIEW = 10,
    LAYOUT_CLASS_PANEL = 11,
    LAYOUT_CLASS_SLIDER = 12,
    LAYOUT_CLASS_LISTVIEW = 13,
    LAYOUT_CLASS_PAGEVIEW = 14,
    LAYOUT_CLASS_LABELBMFONT = 15,
    LAYOUT_CLASS_DRAGPANEL = 16,
    LAYOUT_CLASS_COUNT = 17,
};

// "Button" 1 ... "DragPanel" 16, compared exactly (case counts); any other
// name, and the empty name, 0.
int GetClassTypeCode(const std::string& name);
// The editor's name of a code ("Button"), or "" for 0 and unknown codes.
const char* GetClassTypeName(int code);
// False for 0, "LabelBMFont" and "DragPanel": kinds the factory makes nothing of.
bool layoutClassMakesWidget(int code);

// The compiler's log lines, also written by the layout file reader, which
// compiles as it decodes (LayoutReader.h): a widget left out with its
// subtree, and a child that is not a widget object.
void logLayoutWidgetLeftOut(const std::string& file, const std::string& widgetName, const std::string& className);
void logLayoutChildNotWidget(const std::string& file, const std::string& parentName);

NS_CC_EXT_BEGIN

// The reader singleton: made on first use, kept for the process.
class CCSReader : public CCObject {
public:
    static CCSReader* shareReader();

    // The layout being read, for the compiler's log lines.
    const std::string& getFilePath() const { return m_strFilePath; }
    void setFilePath(const std::string& path) { m_strFilePath = path; }

    // In place, depth first: each node object's "classname" (a string;
    // anything else reads as "") becomes "classtypecode1" with its code, and
    // each object of its "children" array is compiled in order. One log
    // line, naming the file and the widget, for each node whose kind the
    // factory does not make (not again for the nodes under it) and each
    // child that is no object. A node that is no object is left as it is.
    void compileWidgetTree(Json::Value& node);

private:
    CCSReader() = default;
    std::string m_strFilePath;
};

NS_CC_EXT_END
