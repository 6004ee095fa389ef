#include "CCSAXParser.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include <tinyxml2.h>

#include "CCFileUtils.h"
#include "CCLog.h"

NS_CC_BEGIN

namespace {

// tinyxml2 drops a text made only of blanks when markup follows it, which
// would lose the blanks and line feeds between two elements. So tinyxml2
// decides whether the document is well-formed, and this reader, run only
// on documents tinyxml2 accepted, cuts the events out of the source.
struct Event {
    enum Kind { Start, End, Text } kind;
    std::string name;                 // element name, or the text
    std::vector<std::string> atts;    // name, value, ...
};

bool startsWith(const char* p, const char* end, const char* prefix) {
    size_t n = strlen(prefix);
    return (size_t)(end - p) >= n && memcmp(p, prefix, n) == 0;
}

// Just past the next `terminator`, or null when there is none.
const char* skipPast(const char* p, const char* end, const char* terminator) {
    size_t n = strlen(terminator);
    for (; (size_t)(end - p) >= n; ++p) {
        if (memcmp(p, terminator, n) == 0) return p + n;
    }
    return nullptr;
}

// Line ends read as LF, entity and character references replaced, as
// tinyxml2 reads text and attribute values; an unknown or malformed
// reference stays as written.
std::string decode(const std::string& raw, bool references) {
    static const struct {
        const char* name;
        char ch;
    } kEntities[] = {{"&quot;", '"'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    out.reserve(raw.size());
    const char* p = raw.c_str();
    const char* end = p + raw.size();
    while (p < end) {
        if (*p == '\r') {
            out += '\n';
            p += (p + 1 < end && p[1] == '\n') ? 2 : 1;
            continue;
        }
        if (references && *p == '&') {
            if (p + 1 < end && p[1] == '#') {
                char value[8] = {0};
                int length = 0;
                // Reads up to its ';' within raw, which ends with a zero.
                const char* next = tinyxml2::XMLUtil::GetCharacterRef(p, value, &length);
                if (next && next <= end) {
                    out.append(value, (size_t)length);
                    p = next;
                    continue;
                }
            } else {
                bool replaced = false;
                for (const auto& e : kEntities) {
                    if (startsWith(p, end, e.name)) {
                        out += e.ch;
                        p += strlen(e.name);
                        replaced = true;
                        break;
                    }
                }
                if (replaced) continue;
            }
        }
        out += *p++;
    }
    return out;
}

const char* readName(const char* p, const char* end) {
    using tinyxml2::XMLUtil;
    if (p < end && XMLUtil::IsNameStartChar((unsigned char)*p)) {
        ++p;
        while (p < end && XMLUtil::IsNameChar((unsigned char)*p)) ++p;
    }
    return p;
}

const char* skipBlanks(const char* p, const char* end) {
    while (p < end && tinyxml2::XMLUtil::IsWhiteSpace(*p)) ++p;
    return p;
}

enum TagKind { kOpenTag, kCloseTag, kEmptyTag };

// A tag from just after its '<', read the way tinyxml2 reads one: blanks
// may follow the '<'; "</name ...>" ends an element (attributes read and
// dropped); "<name .../>" and also "</name .../>" are an empty element.
// False when it does not read.
bool readTag(const char*& p, const char* end, Event& tag, TagKind& kind) {
    p = skipBlanks(p, end);
    const bool closing = p < end && *p == '/';
    if (closing) ++p;
    const char* name = p;
    p = readName(p, end);
    if (p == name) return false;
    tag.name.assign(name, p);
    for (;;) {
        p = skipBlanks(p, end);
        if (p >= end) return false;
        if (*p == '>') {
            ++p;
            kind = closing ? kCloseTag : kOpenTag;
            return true;
        }
        if (startsWith(p, end, "/>")) {
            p += 2;
            kind = kEmptyTag;
            return true;
        }
        const char* attName = p;
        p = readName(p, end);
        if (p == attName) return false;
        std::string attribute(attName, p);
        p = skipBlanks(p, end);
        if (p >= end || *p != '=') return false;
        p = skipBlanks(p + 1, end);
        if (p >= end || (*p != '"' && *p != '\'')) return false;
        const char quote = *p++;
        const char* value = p;
        while (p < end && *p != quote) ++p;
        if (p >= end) return false;
        tag.atts.push_back(attribute);
        tag.atts.push_back(decode(std::string(value, p), true));
        ++p;
    }
}

// The events of a well-formed document; false when the source does not
// read as expected (then nothing is delivered).
bool readEvents(const char* p, const char* end, std::vector<Event>& events) {
    if (startsWith(p, end, "\xEF\xBB\xBF")) p += 3;
    int depth = 0;
    while (p < end) {
        if (*p != '<') {
            const char* q = static_cast<const char*>(memchr(p, '<', (size_t)(end - p)));
            if (!q) q = end;
            // Text outside every element (tinyxml2 lets it pass) is dropped.
            if (depth > 0) events.push_back({Event::Text, decode(std::string(p, q), true), {}});
            p = q;
        } else if (startsWith(p, end, "<?")) {
            p = skipPast(p + 2, end, "?>");
        } else if (startsWith(p, end, "<!--")) {
            p = skipPast(p + 4, end, "-->");
        } else if (startsWith(p, end, "<![CDATA[")) {
            const char* body = p + 9;
            p = skipPast(body, end, "]]>");
            if (p && p - 3 > body && depth > 0) {
                events.push_back({Event::Text, decode(std::string(body, p - 3), false), {}});
            }
        } else if (startsWith(p, end, "<!")) {
            p = skipPast(p + 2, end, ">");
        } else {
            ++p;
            Event tag{Event::Start, std::string(), {}};
            TagKind kind;
            if (!readTag(p, end, tag, kind)) return false;
            if (kind == kCloseTag) {
                // An end tag outside every element ends tinyxml2's reading
                // (nothing after it is checked), so it ends this one too.
                if (depth == 0) return true;
                events.push_back({Event::End, tag.name, {}});
                --depth;
            } else {
                std::string name = tag.name;
                events.push_back(std::move(tag));
                if (kind == kEmptyTag) {
                    events.push_back({Event::End, name, {}});
                } else {
                    ++depth;
                }
            }
        }
        if (!p) return false;
    }
    return true;
}

}  // namespace

bool CCSAXParser::init(const char* encoding) {
    m_bInitialised = encoding && (strcasecmp(encoding, "UTF-8") == 0 || strcasecmp(encoding, "UTF8") == 0);
    if (!m_bInitialised) CCLog("CCSAXParser: encoding %s is not read; only UTF-8 is", encoding ? encoding : "(none)");
    return m_bInitialised;
}

bool CCSAXParser::parse(const char* xmlData, unsigned int dataLength) {
    if (!m_bInitialised || !xmlData || dataLength == 0) {
        CCLog("CCSAXParser: nothing to parse (%s)", m_bInitialised ? "no data" : "init(\"UTF-8\") first");
        return false;
    }
    // tinyxml2 reads up to the first zero byte (XML has no room for one).
    dataLength = (unsigned int)strnlen(xmlData, dataLength);
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(xmlData, dataLength) != tinyxml2::XML_SUCCESS) {
        CCLog("CCSAXParser: not well-formed XML (%s, line %d); nothing delivered", document.ErrorName(),
              document.ErrorLineNum());
        return false;
    }
    std::vector<Event> events;
    if (!readEvents(xmlData, xmlData + dataLength, events)) {
        CCLog("CCSAXParser: the document could not be read; nothing delivered");
        return false;
    }
    if (!m_pDelegator) return true;
    for (const Event& e : events) {
        if (e.kind == Event::Text) {
            m_pDelegator->textHandler(this, e.name.c_str(), (int)e.name.size());
        } else if (e.kind == Event::End) {
            m_pDelegator->endElement(this, e.name.c_str());
        } else {
            std::vector<const char*> atts;
            for (const std::string& a : e.atts) atts.push_back(a.c_str());
            atts.push_back(nullptr);
            m_pDelegator->startElement(this, e.name.c_str(), atts.data());
        }
    }
    return true;
}

bool CCSAXParser::parse(const char* file) {
    unsigned long size = 0;
    unsigned char* data = file ? CCFileUtils::sharedFileUtils()->getFileData(file, "rb", &size) : nullptr;
    if (!data) {
        CCLog("CCSAXParser: %s could not be read", file ? file : "(no file name)");
        return false;
    }
    bool ok = parse(reinterpret_cast<const char*>(data), (unsigned int)size);
    delete[] data;
    return ok;
}

NS_CC_END
