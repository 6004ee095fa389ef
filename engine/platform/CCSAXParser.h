// An event reader of XML documents (UTF-8). It accepts exactly the
// documents tinyxml2 accepts (with tinyxml2's character classes and
// character references) but builds no tree.
//
// The whole document is checked before anything is delivered: a document
// with an XML error delivers nothing, logs one line and parse() answers
// false. A well-formed one is delivered in document order: a start and an
// end for every element (both for an empty one), and its text exactly as
// written, with the XML line-end rule (CR LF and lone CR read as LF) and
// with entity and character references replaced. Whitespace is never
// dropped or trimmed, also between two elements; comments, processing
// instructions and the declaration are not delivered, nor text outside
// every element; an end tag outside every element, or a zero byte, ends
// the document (as tinyxml2 reads it); a CDATA section is a text of its
// own.
//
// Ownership: the delegator is not owned. The name, attribute and text
// pointers handed to it live only during the call; copy what you keep.
// Main thread only (one parser per thread otherwise).
#pragma once

#include "ccMacros.h"

NS_CC_BEGIN

class CCSAXDelegator {
public:
    virtual ~CCSAXDelegator() = default;
    // atts: name, value, name, value, ..., then null (never null itself).
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    // s holds len bytes and a terminating zero after them; a reference to
    // character 0 is one of the len bytes.
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

class CCSAXParser {
public:
    CCSAXParser() = default;
    ~CCSAXParser() = default;

    // Only "UTF-8" is read (any case, with or without the dash); any other
    // encoding is refused with a log line.
    bool init(const char* encoding);
    // ctx of every callback is this parser.
    void setDelegator(CCSAXDelegator* delegator) { m_pDelegator = delegator; }
    // False, with nothing delivered, for a document with an XML error, for
    // no data or without init.
    bool parse(const char* xmlData, unsigned int dataLength);
    // A file found through the search paths.
    bool parse(const char* file);

private:
    CCSAXDelegator* m_pDelegator = nullptr;
    bool m_bInitialised = false;
};

NS_CC_END
