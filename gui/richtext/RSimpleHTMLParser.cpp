/*
 * Builds an element tree from markup by serving as the SAX reader's delegate. parseHTMLString
 * wraps the text in a root element and runs the reader, while startElement, endElement and
 * textHandler grow the tree below m_rCurrentElement and collect top-level elements in m_rElements.
 * In plain mode, or when markup yields no list, parseString instead builds one root holding the
 * raw text. Every parse ends with both pointers cleared and hands its list to the caller.
 */
#include "RSimpleHTMLParser.h"

#include <cstring>

#include "CCFileUtils.h"
#include "CCLog.h"
#include "REleDrawables.h"
#include "REleHTMLBlocks.h"
#include "REleHTMLSpans.h"
#include "REleHTMLTable.h"
#include "ccUTF8.h"

NS_CC_EXT_BEGIN

RSimpleHTMLParser::~RSimpleHTMLParser() { deleteElements(m_rElements); }

void RSimpleHTMLParser::deleteElements(element_list_t* list) {
    if (!list) return;
    for (IRichElement* e : *list) delete e;
    delete list;
}

element_list_t* RSimpleHTMLParser::parseString(const char* utf8_str) {
    if (!utf8_str) {
        CCLog("[CCRich] utf8_str is null!");
        return nullptr;
    }
    // Markup is tried first. A null result covers a reader that failed to start, markup that is
    // not well-formed and markup that produced no element.
    if (!m_bPlainMode) {
        if (element_list_t* list = parseHTMLString(utf8_str)) return list;
    }
    // Plain mode, or markup that gave nothing: the text as it stands.
    m_rElements = new element_list_t();
    // textHandler drops text while no element is current, so the root must be current before the
    // text goes in.
    REleHTMLRoot* root = new REleHTMLRoot();
    m_rElements->push_back(root);
    m_rCurrentElement = root;
    textHandler(nullptr, utf8_str, (int)std::strlen(utf8_str));
    m_rCurrentElement = nullptr;
    element_list_t* list = m_rElements;
    m_rElements = nullptr;
    return list;
}

element_list_t* RSimpleHTMLParser::parseHTMLString(const char* utf8_str) {
    CCSAXParser parser;
    if (!parser.init("UTF-8")) {
        CCLog("[CCRich] CCSAXParser.init failed!");
        return nullptr;
    }
    parser.setDelegator(this);
    deleteElements(m_rElements);
    m_rElements = new element_list_t();
    m_rCurrentElement = nullptr;
    // For example "Hi <u>x</u>" becomes "<root>Hi <u>x</u></root>", so bare text or several
    // top-level tags still form one document.
    m_document.assign("<root>").append(utf8_str).append("</root>");
    const bool ok = parser.parse(m_document.data(), (unsigned int)m_document.size());
    m_rCurrentElement = nullptr;
    element_list_t* list = m_rElements;
    m_rElements = nullptr;
    // A failed parse may have built part of a tree. It is freed with its list, and the null result
    // sends parseString to the plain-text path.
    if (!ok || list->empty()) {
        deleteElements(list);
        return nullptr;
    }
    return list;
}

element_list_t* RSimpleHTMLParser::parseFile(const char* filename) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(filename ? filename : "");
    unsigned long size = 0;
    unsigned char* data = filename ? files->getFileData(path.c_str(), "rb", &size) : nullptr;
    if (!data) {
        CCLog("[CCRich] open file failed! %s", filename ? filename : "(null)");
        return nullptr;
    }
    // The text ends at its first zero byte, as a C string would.
    const std::string text(reinterpret_cast<const char*>(data), size);
    delete[] data;
    return parseString(text.c_str());
}

IRichElement* RSimpleHTMLParser::createElement(const char* name) {
    const auto is = [name](const char* tag) { return std::strcmp(name, tag) == 0; };
    if (is("br")) return new REleHTMLBR();
    if (is("u")) return new REleHTMLU();
    if (is("font")) return new REleHTMLFont();
    if (is("table")) return new REleHTMLTable();
    // A row is made only directly inside a table, and a cell only directly inside a row. Elsewhere
    // the tag becomes an unsupported element.
    if (is("tr")) {
        if (dynamic_cast<REleHTMLTable*>(m_rCurrentElement)) return new REleHTMLRow();
        return new REleHTMLNotSupport();
    }
    if (is("td")) {
        if (dynamic_cast<REleHTMLRow*>(m_rCurrentElement)) return new REleHTMLCell();
        return new REleHTMLNotSupport();
    }
    if (is("a")) return new REleHTMLAnchor();
    if (is("button")) return new REleHTMLButton();
    if (is("img")) return new REleHTMLImg();
    if (is("ccb")) return new REleCCBNode();
    if (is("hr")) return new REleHTMLHR();
    if (is("p")) return new REleHTMLP();
    if (is("node") || is("root") || is("body")) return new REleHTMLRoot();
    // Unknown tags still yield an element, so each start pushes one level and each end pops one,
    // and the tree stays in step with the markup.
    return new REleHTMLNotSupport();
}

void RSimpleHTMLParser::startElement(void*, const char* name, const char** atts) {
    if (!m_rElements) return;
    IRichElement* element = createElement(name ? name : "");
    element->parse(this, atts);
    if (m_rCurrentElement)
        m_rCurrentElement->addChildren(element);
    else
        m_rElements->push_back(element);
    m_rCurrentElement = element;
}

void RSimpleHTMLParser::endElement(void*, const char*) {
    // Climbing past the outermost element leaves no current element, so textHandler ignores any
    // text after it.
    if (m_rCurrentElement) m_rCurrentElement = m_rCurrentElement->getParent();
}

// Every UTF-16 unit of exactly the given bytes is a glyph: blanks and line
// feeds included, and a character beyond the basic plane gives two.
void RSimpleHTMLParser::textHandler(void*, const char* s, int len) {
    if (!s || len <= 0 || !m_rCurrentElement) return;
    m_units.clear();
    for (size_t i = 0; i < (size_t)len;) {
        unsigned int cp;
        i += cc_utf8_decode(s + i, (size_t)len - i, &cp);
        // Code points beyond the basic plane become a surrogate pair. U+1F600 minus 0x10000 is
        // 0xF600, which gives 0xD800 | 0x3D = 0xD83D and 0xDC00 | 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            m_units.push_back((unsigned short)(0xD800 | (cp >> 10)));
            m_units.push_back((unsigned short)(0xDC00 | (cp & 0x3FF)));
        } else {
            m_units.push_back((unsigned short)cp);
        }
    }
    REleGlyph::appendRun(m_rCurrentElement, m_units.data(), m_units.size());
}

NS_CC_EXT_END
