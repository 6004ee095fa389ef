// Turns a markup string into a tree of elements. The text is read as the
// content of an implicit <root> element by the engine's SAX reader; text
// that is not well-formed markup (or any text in plain mode) becomes plain
// text: one root holding one glyph element per UTF-16 unit, tags and all.
//
// The parser keeps no state between parses but its plain-mode flag. The
// container is not owned. Main thread only.
#pragma once

#include "CCSAXParser.h"
#include "RichTypes.h"

NS_CC_EXT_BEGIN

class RSimpleHTMLParser : public IRichParser, public CCSAXDelegator {
public:
    explicit RSimpleHTMLParser(IRichNode* container) : m_rContainer(container) {}
    ~RSimpleHTMLParser() override;

    // Null (with a log line) for a null text.
    element_list_t* parseString(const char* utf8_str) override;
    // Null (with a log line naming the path) for an unreadable file.
    element_list_t* parseFile(const char* filename) override;
    IRichNode* getContainer() override { return m_rContainer; }
    bool isPlainMode() override { return m_bPlainMode; }
    void setPlainMode(bool on) override { m_bPlainMode = on; }

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

    // Deletes a list and its elements.
    static void deleteElements(element_list_t* list);

private:
    element_list_t* parseHTMLString(const char* utf8_str);
    IRichElement* createElement(const char* name);

    IRichNode* m_rContainer;
    bool m_bPlainMode = false;
    element_list_t* m_rElements = nullptr;
    IRichElement* m_rCurrentElement = nullptr;
    std::vector<unsigned short> m_units;   // the text being read (its room kept for the next)
    std::string m_document;                // the markup inside its root element (its room kept too)
};

NS_CC_EXT_END
