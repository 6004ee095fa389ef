#include "CCSAXParser.h"

#include <cstring>
#include <memory>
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
// on documents tinyxml2 accepted, cuts the events out of a copy of the
// source: names, values and texts are decoded where they lie (decoding
// never lengthens them) and closed by a zero written over the byte after
// them, so the delegator reads that copy and a parse allocates nothing per
// event.

struct Event {
    enum Kind : unsigned char { Start, End, Text } kind;
    const char* s;   // element name, or the text
    size_t n;        // Text: its length; Start: where its attributes begin in Scratch::atts
};

// What a parse works in besides the source, kept for the next parse so
// that, once grown, it allocates nothing.
struct Scratch {
    tinyxml2::XMLDocument document{true, tinyxml2::PRESERVE_WHITESPACE};
    std::vector<char> text;          // the copy of the source the events point into
    std::vector<Event> events;
    std::vector<const char*> atts;   // name, value, ..., null: one list per start
    std::vector<char*> cuts;         // where a zero closes a name, a value or a text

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
                const char* next = tinyxml2::XMLUtil::GetCharacterRef(r, value, &length);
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
    using tinyxml2::XMLUtil;
    if (p < end && XMLUtil::IsNameStartChar((unsigned char)*p)) {
        ++p;
        while (p < end && XMLUtil::IsNameChar((unsigned char)*p)) ++p;
    }
    return p;
}

char* skipBlanks(char* p, const char* end) {
    while (p < end && tinyxml2::XMLUtil::IsWhiteSpace(*p)) ++p;
    return p;
}

// Cuts the events out of a well-formed document (read(): false when the
// source does not read as expected; then nothing is delivered).
class EventCutter {
public:
    explicit EventCutter(Scratch& scratch) : m_s(scratch) {}

    bool read(char* p, char* end) {
        if (startsWith(p, end, "\xEF\xBB\xBF")) p += 3;
        while (p < end) {
            if (*p != '<') {
                char* q = static_cast<char*>(memchr(p, '<', (size_t)(end - p)));
                if (!q) q = end;
                // Text outside every element (tinyxml2 lets it pass) is dropped.
                if (m_depth > 0) text(p, q, true);
                p = q;
            } else if (startsWith(p, end, "<?")) {
                p = skipPast(p + 2, end, "?>");
            } else if (startsWith(p, end, "<!--")) {
                p = skipPast(p + 4, end, "-->");
            } else if (startsWith(p, end, "<![CDATA[")) {
                char* body = p + 9;
                p = skipPast(body, end, "]]>");
                if (p && p - 3 > body && m_depth > 0) text(body, p - 3, false);
            } else if (startsWith(p, end, "<!")) {
                p = skipPast(p + 2, end, ">");
            } else {
                ++p;
                bool stop = false;
                if (!tag(p, end, stop)) return false;
                // An end tag outside every element ends tinyxml2's reading
                // (nothing after it is checked), so it ends this one too.
                if (stop) break;
            }
            if (!p) return false;
        }
        for (char* c : m_s.cuts) *c = '\0';
        return true;
    }

private:
    void text(char* p, char* end, bool references) {
        char* last = decode(p, end, references);
        m_s.cuts.push_back(last);
        m_s.events.push_back({Event::Text, p, (size_t)(last - p)});
    }

    // A tag from just after its '<', read the way tinyxml2 reads one:
    // blanks may follow the '<'; "</name ...>" ends an element (attributes
    // read and dropped); "<name .../>" and also "</name .../>" are an empty
    // element. False when it does not read.
    bool tag(char*& p, char* end, bool& stop) {
        p = skipBlanks(p, end);
        const bool closing = p < end && *p == '/';
        if (closing) ++p;
        char* name = p;
        p = readName(p, end);
        if (p == name) return false;
        const size_t attsAt = m_s.atts.size(), cutsAt = m_s.cuts.size();
        m_s.cuts.push_back(p);
        for (;;) {
            p = skipBlanks(p, end);
            if (p >= end) return false;
            if (*p == '>') {
                ++p;
                if (closing) {
                    m_s.atts.resize(attsAt);
                    m_s.cuts.resize(cutsAt + 1);
                    if (m_depth == 0) {
                        stop = true;
                        return true;
                    }
                    m_s.events.push_back({Event::End, name, 0});
                    --m_depth;
                } else {
                    start(name, attsAt);
                    ++m_depth;
                }
                return true;
            }
            if (startsWith(p, end, "/>")) {
                p += 2;
                start(name, attsAt);
                m_s.events.push_back({Event::End, name, 0});
                return true;
            }
            char* attName = p;
            p = readName(p, end);
            if (p == attName) return false;
            char* attNameEnd = p;
            p = skipBlanks(p, end);
            if (p >= end || *p != '=') return false;
            p = skipBlanks(p + 1, end);
            if (p >= end || (*p != '"' && *p != '\'')) return false;
            char* value = p + 1;
            p = static_cast<char*>(memchr(value, *p, (size_t)(end - value)));
            if (!p) return false;
            m_s.cuts.push_back(attNameEnd);
            m_s.cuts.push_back(decode(value, p, true));
            m_s.atts.push_back(attName);
            m_s.atts.push_back(value);
            ++p;
        }
    }

    void start(const char* name, size_t attsAt) {
        m_s.atts.push_back(nullptr);
        m_s.events.push_back({Event::Start, name, attsAt});
    }

    Scratch& m_s;
    int m_depth = 0;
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
    if (s.document.Parse(xmlData, dataLength) != tinyxml2::XML_SUCCESS) {
        CCLog("CCSAXParser: not well-formed XML (%s, line %d); nothing delivered", s.document.ErrorName(),
              s.document.ErrorLineNum());
        return false;
    }
    // Only the verdict is used: the tree goes now, not at the next parse.
    s.document.Clear();
    s.text.assign(xmlData, xmlData + dataLength);
    s.text.push_back('\0');
    s.events.clear();
    s.atts.clear();
    s.cuts.clear();
    if (!EventCutter(s).read(s.text.data(), s.text.data() + dataLength)) {
        CCLog("CCSAXParser: the document could not be read; nothing delivered");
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
