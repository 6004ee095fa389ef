// What a rich-text label lays out, line by line: for tests of texts whose
// line breaks matter (a battle name plate stands one character a line).
// Header only; for test programs that link the widget library.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ccUTF8.h"
#include "richtext/CCHTMLLabel.h"
#include "richtext/REleDrawables.h"

namespace testsupport {

// The characters the label lays out, as UTF-8, one string a line from the
// top: the glyphs at one height are one line (a character beyond the basic
// plane, two UTF-16 glyph units, stays one character). Read from the
// layout, so no drawing is needed.
inline std::vector<std::string> richTextLines(cocos2d::extension::CCHTMLLabel* label) {
    using namespace cocos2d::extension;
    std::map<int, std::vector<unsigned short>, std::greater<int>> byLine;
    std::function<void(const element_list_t*, int)> walk = [&](const element_list_t* elements, int top) {
        if (!elements) return;
        for (IRichElement* e : *elements) {
            const int y = top + e->getLocalPosition().y;
            if (auto* glyph = dynamic_cast<REleGlyph*>(e)) byLine[y].push_back(glyph->getCharCode());
            walk(e->getChildren(), y);
        }
    };
    if (label) walk(&label->getRichNode()->getElements(), 0);
    std::vector<std::string> lines;
    for (const auto& line : byLine) {
        char* utf8 = cocos2d::cc_utf16_to_utf8(line.second.data(), (long)line.second.size(), nullptr, nullptr);
        lines.push_back(utf8 ? utf8 : "");
        delete[] utf8;
    }
    return lines;
}

// The lines joined by "|".
inline std::string richTextLinesJoined(cocos2d::extension::CCHTMLLabel* label) {
    std::string joined;
    for (const std::string& line : richTextLines(label)) joined += (joined.empty() ? "" : "|") + line;
    return joined;
}

}  // namespace testsupport
