#include "CCSAXParser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

#include <tinyxml2.h>

#include "CCFileUtils.h"
#include "CCLog.h"

NS_CC_BEGIN

namespace {

using tinyxml2::XMLUtil;

// The reader accepts exactly the documents tinyxml2 accepts and delivers
// what tinyxml2 would read (but for two of tinyxml2's slips it does not
// copy: LF CR is two line ends here, as XML has it, and an unknown '&'
// after a replaced reference stays as written instead of garbling the
// text), but it builds no tree: tinyxml2 drops a text
// made only of blanks when markup follows it, which would lose the blanks
// and line feeds between two elements. So one pass over a copy of the
// source both checks the document and cuts the events out of it: names,
// values and texts are decoded where they lie (decoding never lengthens
// them) and closed by a zero written over the byte after them, so the
// delegator reads that copy and a parse allocates nothing per event. The
// events are delivered only once the whole document has been checked.

struct Event {
    enum Kind : unsigned char { Start, End, Text } kind;
    const char* s;   // element name, or the text
    size_t n;        // Text: its length; Start: where its attributes begin in Scratch::atts
};

struct Span {
    const char* s;
    size_t n;
    bool operator==(const Span& o) const { return n == o.n && memcmp(s, o.s, n) == 0; }
};

// What a parse works in besides the source, kept for the next parse so
// that, once grown, it allocates nothing.
struct Scratch {
    std::vector<char> text;          // the copy of the source the events point into
    std::vector<Event> events;
    std::vector<const char*> atts;   // name, value, ..., null: one list per start
    std::vector<char*> cuts;         // where a zero closes a name, a value or a text
    std::vector<Span> open;          // the names of the open elements
    std::vector<Span> tagAtts;       // the attribute names of the tag being read

    // A scratch grown by an unusually large document is not kept.
    static constexpr size_t kKeptBytes = 1 << 20;
};

// One scratch per thread waits between parses. A parse started from a
// callback of another (which holds that one) works in a scratch of its own.
thread_local std::unique_ptr<Scratch> t_spare;

class BorrowedScratch {
public:
    BorrowedScratch() : m_scratch(std::move(t_spare)) {
        if (!m_scratch) m_scratch.reset(new Scratch());
    }
    ~BorrowedScratch() {
        if (!t_spare && m_scratch->text.capacity() <= Scratch::kKeptBytes) t_spare = std::move(m_scratch);
    }
    BorrowedScratch(const BorrowedScratch&) = delete;
    BorrowedScratch& operator=(const BorrowedScratch&) = delete;
    Scratch& operator*() { return *m_scratch; }

private:
    std::unique_ptr<Scratch> m_scratch;
};

// tinyxml2's character classes, looked up in a table made from them.
class CharClasses {
public:
    CharClasses() {
        for (int c = 0; c < 256; ++c) {
            m_of[c] = (unsigned char)((XMLUtil::IsWhiteSpace((char)c) ? kBlank : 0) |
                                      (XMLUtil::IsNameStartChar((unsigned char)c) ? kNameStart : 0) |
                                      (XMLUtil::IsNameChar((unsigned char)c) ? kName : 0));
        }
    }
    bool blank(char c) const { return (m_of[(unsigned char)c] & kBlank) != 0; }
    bool nameStart(char c) const { return (m_of[(unsigned char)c] & kNameStart) != 0; }
    bool name(char c) const { return (m_of[(unsigned char)c] & kName) != 0; }

private:
    enum : unsigned char { kBlank = 1, kNameStart = 2, kName = 4 };
    unsigned char m_of[256];
};

const CharClasses kChars;

// Maximum nesting of open elements tinyxml2 reads.
const size_t kMaxOpenElements = (size_t)TINYXML2_MAX_ELEMENT_DEPTH - 2;

bool startsWith(const char* p, const char* end, const char* prefix) {
    size_t n = strlen(prefix);
    return (size_t)(end - p) >= n && memcmp(p, prefix, n) == 0;
}

// Just past the next `terminator`, or null when there is none.
char* skipPast(char* p, const char* end, const char* terminator) {
    size_t n = strlen(terminator);
    for (; (size_t)(end - p) >= n; ++p) {
        if (memcmp(p, terminator, n) == 0) return p + n;
    }
    return nullptr;
}

// The first byte of p .. end that decoding may change, or end.
char* firstToDecode(char* p, char* end, bool references) {
    char* cr = static_cast<char*>(memchr(p, '\r', (size_t)(end - p)));
    if (cr) end = cr;
    if (!references) return end;
    char* amp = static_cast<char*>(memchr(p, '&', (size_t)(end - p)));
    return amp ? amp : end;
}

// Decodes p .. end in place and answers the new end: line ends read as LF,
// entity and character references replaced, as tinyxml2 reads text and
// attribute values; an unknown or malformed reference stays as written.
char* decode(char* p, char* end, bool references) {
    static const struct {
        const char* name;
        char ch;
    } kEntities[] = {{"&quot;", '"'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    char* w = firstToDecode(p, end, references);
    if (w == end) return end;
    // A character reference is read up to its ';' or a zero: the byte at
    // end (markup, never part of the text) stands in for the zero meanwhile.
    const char delimiter = *end;
    *end = '\0';
    const char* r = w;
    while (r < end) {
        if (*r == '\r') {
            *w++ = '\n';
            r += (r + 1 < end && r[1] == '\n') ? 2 : 1;
            continue;
        }
        if (references && *r == '&') {
            if (r + 1 < end && r[1] == '#') {
                char value[8] = {0};
                int length = 0;
                const char* next = XMLUtil::GetCharacterRef(r, value, &length);
                if (next && next <= end) {
                    // Never longer than the reference it replaces.
                    memcpy(w, value, (size_t)length);
                    w += length;
                    r = next;
                    continue;
                }
            } else {
                bool replaced = false;
                for (const auto& e : kEntities) {
                    if (startsWith(r, end, e.name)) {
                        *w++ = e.ch;
                        r += strlen(e.name);
                        replaced = true;
                        break;
                    }
                }
                if (replaced) continue;
            }
        }
        *w++ = *r++;
    }
    *end = delimiter;
    return w;
}

char* readName(char* p, const char* end) {
    if (p < end && kChars.nameStart(*p)) {
        ++p;
        while (p < end && kChars.name(*p)) ++p;
    }
    return p;
}

char* skipBlanks(char* p, const char* end) {
    while (p < end && kChars.blank(*p)) ++p;
    return p;
}

// Checks a document the way tinyxml2 reads one and cuts its events out of
// it; read() answers false for a document tinyxml2 refuses (then nothing
// is delivered).
//
// tinyxml2's reading, node by node (blanks before a node are skipped):
// - an empty document (nothing after blanks and a byte order mark) is an
//   error; a document without any element is not;
// - "<?...?>" (a declaration) may come only at the top, before any other
//   node; "<!--...-->", "<![CDATA[...]]>" and "<!...>" must be closed;
// - a text must be followed by markup, also at the top;
// - a tag: "<" (blanks may follow), "/" for an end tag, a name, then
//   attributes name="value" or name='value' (each name once; blanks around
//   "=" allowed, none needed between two attributes), then ">" or "/>";
//   "</name .../>" is an empty element;
// - an end tag closes the innermost open element and must name it; at the
//   top it ends the reading (nothing after it is checked);
// - every element is closed at the end, and no more than
//   kMaxOpenElements are open at once.
class DocumentReader {
public:
    explicit DocumentReader(Scratch& scratch) : m_s(scratch) {}

    // Where the node being read when reading stopped begins (null before).
    const char* node() const { return m_node; }

    bool read(char* p, char* end) {
        p = skipBlanks(p, end);
        if (startsWith(p, end, "\xEF\xBB\xBF")) p += 3;
        if (p == end) return false;
        while (p < end) {
            m_node = p;
            const bool top = m_s.open.empty();
            if (*p != '<') {
                char* q = static_cast<char*>(memchr(p, '<', (size_t)(end - p)));
                if (!q) q = end;
                if (!top) {
                    if (q == end) return false;
                    text(p, q, true);
                } else if (skipBlanks(p, q) != q) {
                    // A text outside every element: checked, not delivered.
                    if (q == end) return false;
                    m_onlyDeclarations = false;
                }
                p = q;
            } else if (startsWith(p, end, "<?")) {
                if (!top || !m_onlyDeclarations) return false;
                p = skipPast(p + 2, end, "?>");
            } else if (startsWith(p, end, "<!--")) {
                p = skipPast(p + 4, end, "-->");
                m_onlyDeclarations = false;
            } else if (startsWith(p, end, "<![CDATA[")) {
                char* body = p + 9;
                p = skipPast(body, end, "]]>");
                if (p && p - 3 > body && !top) text(body, p - 3, false);
                m_onlyDeclarations = false;
            } else if (startsWith(p, end, "<!")) {
                p = skipPast(p + 2, end, ">");
                m_onlyDeclarations = false;
            } else {
                ++p;
                bool stop = false;
                if (!tag(p, end, stop)) return false;
                if (stop) break;
            }
            if (!p) return false;
        }
        if (!m_s.open.empty()) return false;
        for (char* c : m_s.cuts) *c = '\0';
        return true;
    }

private:
    void text(char* p, char* end, bool references) {
        char* last = decode(p, end, references);
        m_s.cuts.push_back(last);
        m_s.events.push_back({Event::Text, p, (size_t)(last - p)});
    }

    // A tag from just after its '<'.
    bool tag(char*& p, char* end, bool& stop) {
        p = skipBlanks(p, end);
        const bool closing = p < end && *p == '/';
        if (closing) ++p;
        char* name = p;
        p = readName(p, end);
        if (p == name) return false;
        const Span tagName{name, (size_t)(p - name)};
        const size_t attsAt = m_s.atts.size(), cutsAt = m_s.cuts.size();
        m_s.cuts.push_back(p);
        m_s.tagAtts.clear();
        for (;;) {
            p = skipBlanks(p, end);
            if (p >= end) return false;
            if (*p == '>') {
                ++p;
                break;
            }
            if (startsWith(p, end, "/>")) {
                p += 2;
                if (m_s.open.empty()) m_onlyDeclarations = false;
                start(name, attsAt);
                m_s.events.push_back({Event::End, name, 0});
                return true;
            }
            if (!attribute(p, end)) return false;
        }
        if (!closing) {
            if (m_s.open.empty()) m_onlyDeclarations = false;
            if (m_s.open.size() >= kMaxOpenElements) return false;
            m_s.open.push_back(tagName);
            start(name, attsAt);
            return true;
        }
        // The attributes of an end tag are checked and dropped.
        m_s.atts.resize(attsAt);
        m_s.cuts.resize(cutsAt + 1);
        if (m_s.open.empty()) {
            stop = true;
            return true;
        }
        if (!(m_s.open.back() == tagName)) return false;
        m_s.open.pop_back();
        m_s.events.push_back({Event::End, name, 0});
        return true;
    }

    bool attribute(char*& p, char* end) {
        char* name = p;
        p = readName(p, end);
        if (p == name || p >= end) return false;
        const Span attName{name, (size_t)(p - name)};
        for (const Span& other : m_s.tagAtts)
            if (other == attName) return false;
        m_s.tagAtts.push_back(attName);
        char* nameEnd = p;
        p = skipBlanks(p, end);
        if (p >= end || *p != '=') return false;
        p = skipBlanks(p + 1, end);
        if (p >= end || (*p != '"' && *p != '\'')) return false;
        char* value = p + 1;
        p = static_cast<char*>(memchr(value, *p, (size_t)(end - value)));
        if (!p) return false;
        m_s.cuts.push_back(nameEnd);
        m_s.cuts.push_back(decode(value, p, true));
        m_s.atts.push_back(name);
        m_s.atts.push_back(value);
        ++p;
        return true;
    }

    void start(const char* name, size_t attsAt) {
        m_s.atts.push_back(nullptr);
        m_s.events.push_back({Event::Start, name, attsAt});
    }

    Scratch& m_s;
    const char* m_node = nullptr;
    bool m_onlyDeclarations = true;   // no node but declarations so far at the top
};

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
    BorrowedScratch borrowed;
    Scratch& s = *borrowed;
    s.text.assign(xmlData, xmlData + dataLength);
    s.text.push_back('\0');
    s.events.clear();
    s.atts.clear();
    s.cuts.clear();
    s.open.clear();
    DocumentReader reader(s);
    if (!reader.read(s.text.data(), s.text.data() + dataLength)) {
        const char* at = reader.node() ? reader.node() : s.text.data();
        const size_t line = 1 + (size_t)std::count(xmlData, xmlData + (at - s.text.data()), '\n');
        CCLog("CCSAXParser: not well-formed XML (at line %zu); nothing delivered", line);
        return false;
    }
    if (!m_pDelegator) return true;
    for (const Event& e : s.events) {
        if (e.kind == Event::Text) {
            m_pDelegator->textHandler(this, e.s, (int)e.n);
        } else if (e.kind == Event::End) {
            m_pDelegator->endElement(this, e.s);
        } else {
            m_pDelegator->startElement(this, e.s, s.atts.data() + e.n);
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
