#pragma once
// The layout file reader: a layout file's text straight to its compiled,
// decoded node tree, with no JSON dictionary in between (what the layout
// cache uses for every file it reads for a node tree).
//
// It takes JSON as the GUI editor writes it: a byte order mark, comments,
// trailing commas; with duplicate names the last member counts, as in the
// JSON facade. Texts it does not take -- not JSON, or the lenient forms only
// the facade reads (text after the value, numbers such as "01", "1." or
// "+1", raw control characters inside texts, surrogate escapes out of
// pairs, nesting deeper than 500) -- are left to the caller, which reads
// them through the facade, so both read every file alike.
//
// The compiler's log lines (CCSReaderEx.h) are written as the tree is
// decoded. Main thread only.

#include <string>
#include <vector>

class XNode;

struct LayoutFileNodes {
    bool rootIsNull = false;             // the text is JSON null
    std::vector<std::string> textures;   // the strings of "textures", in order
    XNode* tree = nullptr;               // "widgetTree" decoded; null when it is no object. The caller owns it.
};

// Reads text (NUL-terminated; overwritten, as it is parsed in place) of the
// layout file at path. True with *out filled, or false, with *out
// untouched, when the text is one to read through the facade.
bool readLayoutNodes(char* text, const std::string& path, LayoutFileNodes* out);
