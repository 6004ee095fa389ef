// Markup through the SAX reader: any bytes give balanced, well-named
// events or none at all, never a crash. The reader checks documents
// itself instead of building a tinyxml2 tree, so tinyxml2 is the oracle
// here: both accept the same documents and read the same elements,
// attributes and texts from them. tinyxml2 garbles a text where an
// unknown '&' follows a replaced reference ("&amp;&" reads "&a"), so
// where a document holds an '&' only its elements and attribute names
// are compared.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "CCLog.h"
#include "CCSAXParser.h"

namespace {

// A text tinyxml2 keeps: one with something but blanks. tinyxml2 drops
// the others (the reader does not), so both sides leave them out.
bool kept(const std::string& text) {
    for (char c : text)
        if (!tinyxml2::XMLUtil::IsWhiteSpace(c)) return true;
    return false;
}

class Checker : public cocos2d::CCSAXDelegator {
public:
    std::vector<std::string> open;
    std::vector<std::string> read;   // what tinyxml2 would read, in order
    bool values = true;              // attribute values and texts are compared
    size_t events = 0;
    void startElement(void*, const char* name, const char** atts) override {
        size_t n = 0;
        while (atts[n]) ++n;
        if (n % 2 != 0) __builtin_trap();
        open.push_back(name);
        ++events;
        std::string s = std::string("<") + name;
        for (const char** a = atts; *a; a += 2) s += std::string(" ") + a[0] + "=" + (values ? a[1] : "");
        read.push_back(s);
    }
    void endElement(void*, const char* name) override {
        if (open.empty() || open.back() != name) __builtin_trap();
        open.pop_back();
        ++events;
        read.push_back(std::string("</") + name);
    }
    void textHandler(void*, const char* s, int len) override {
        if (len < 0 || s[len] != '\0' || open.empty()) __builtin_trap();
        ++events;
        const std::string text(s, (size_t)len);
        if (values && kept(text)) read.push_back("[" + text);
    }
};

// tinyxml2's tree in the Checker's terms; text outside every element is
// not delivered by the reader.
void walk(const tinyxml2::XMLNode* node, int depth, bool values, std::vector<std::string>& out) {
    for (const tinyxml2::XMLNode* n = node->FirstChild(); n; n = n->NextSibling()) {
        if (const tinyxml2::XMLElement* e = n->ToElement()) {
            std::string s = std::string("<") + e->Name();
            for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
                s += std::string(" ") + a->Name() + "=" + (values ? a->Value() : "");
            out.push_back(s);
            walk(e, depth + 1, values, out);
            out.push_back(std::string("</") + e->Name());
        } else if (const tinyxml2::XMLText* t = n->ToText()) {
            if (values && depth > 0 && kept(t->Value())) out.push_back(std::string("[") + t->Value());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        cocos2d::CCLogSetSink([](const std::string&) {});
        cocos2d::CCLogSetQuiet(true);
        return true;
    }();
    (void)quiet;
    Checker checker;
    const char* xml = reinterpret_cast<const char*>(data);
    const size_t length = strnlen(xml, size);
    checker.values = memchr(xml, '&', length) == nullptr;
    cocos2d::CCSAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&checker);
    bool ok = parser.parse(xml, (unsigned int)size);
    if (!ok && checker.events != 0) __builtin_trap();
    if (ok && !checker.open.empty()) __builtin_trap();

    // The reader stops at a zero byte, as tinyxml2 does. tinyxml2 also
    // reads LF CR as one line end where XML (and the reader) sees two, so
    // it is handed the line ends already read.
    std::string lines;
    for (size_t i = 0; i < length; ++i) {
        if (xml[i] != '\r') {
            lines += xml[i];
        } else {
            lines += '\n';
            if (i + 1 < length && xml[i + 1] == '\n') ++i;
        }
    }
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const bool accepted = !lines.empty() && document.Parse(lines.data(), lines.size()) == tinyxml2::XML_SUCCESS;
    if (ok != accepted) __builtin_trap();
    if (ok) {
        std::vector<std::string> expected;
        walk(&document, 0, checker.values, expected);
        if (expected != checker.read) __builtin_trap();
    }
    return 0;
}
