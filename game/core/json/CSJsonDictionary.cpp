#include "core/json/CSJsonDictionary.h"

#include <json/reader.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "CCLog.h"

namespace cs {

namespace {

using CSJson::Value;
using CSJson::ArrayIndex;

bool isNumeric(const Value& v) {
    switch (v.type()) {
    case CSJson::intValue:
    case CSJson::uintValue:
    case CSJson::realValue:
    case CSJson::booleanValue:
        return true;
    default:
        return false;
    }
}

// Array, object or null: what may become a sub-dictionary.
bool isContainerOrNull(const Value& v) {
    return v.type() == CSJson::arrayValue || v.type() == CSJson::objectValue ||
           v.type() == CSJson::nullValue;
}

// The numeric value converted to T when it fits, reals truncated toward zero.
// Works on the raw representation so no jsoncpp conversion (which throws)
// is ever reached.
template <class T>
bool toNumber(const Value& v, T* out) {
    const long double lo = static_cast<long double>(std::numeric_limits<T>::min());
    const long double hi = static_cast<long double>(std::numeric_limits<T>::max());
    switch (v.type()) {
    case CSJson::booleanValue:
        *out = v.asBool() ? 1 : 0;
        return true;
    case CSJson::intValue: {
        long long i = v.asLargestInt();
        if (static_cast<long double>(i) < lo || static_cast<long double>(i) > hi) return false;
        *out = static_cast<T>(i);
        return true;
    }
    case CSJson::uintValue: {
        unsigned long long u = v.asLargestUInt();
        if (static_cast<long double>(u) > hi) return false;
        *out = static_cast<T>(u);
        return true;
    }
    case CSJson::realValue: {
        long double r = std::trunc(static_cast<long double>(v.asDouble()));
        if (std::isnan(r) || r < lo || r > hi) return false;
        *out = static_cast<T>(r);
        return true;
    }
    default:
        return false;
    }
}

template <>
bool toNumber<double>(const Value& v, double* out) {
    switch (v.type()) {
    case CSJson::booleanValue:
        *out = v.asBool() ? 1.0 : 0.0;
        return true;
    case CSJson::intValue:
        *out = static_cast<double>(v.asLargestInt());
        return true;
    case CSJson::uintValue:
        *out = static_cast<double>(v.asLargestUInt());
        return true;
    case CSJson::realValue:
        *out = v.asDouble();
        return true;
    default:
        return false;
    }
}

// atoi of a text as the C library computes it (the long narrowed to int),
// spelt out so a number past the int range is defined: it wraps like the
// table readers' atoi, so an unsigned 32-bit id sent as text keeps its bits.
int atoiWrapped(const char* text) {
    const unsigned long bits = static_cast<unsigned long>(strtol(text, nullptr, 10));
    return static_cast<int>(static_cast<unsigned int>(bits));
}

const char* stringOf(const Value& v) {
    return v.type() == CSJson::stringValue ? v.asCString() : nullptr;
}

// The styled text of a value: members in ascending byte order of their
// names, three-space indentation, "name" : value, arrays of scalars on one
// line while they fit a right margin of 74, a final newline. Texts are
// written as the raw bytes they hold (UTF-8 stays readable; only quotes,
// backslashes and control characters are escaped) and reals with 16
// significant digits, so 0.1 reads "0.1".
class StyledText {
public:
    std::string write(const Value& root) {
        m_out.clear();
        m_indent.clear();
        writeValue(root, m_out);
        m_out += '\n';
        return m_out;
    }

    // The same texts with no space or line break between them.
    static void compact(const Value& v, std::string& out) {
        if (!isNonEmptyContainer(v)) {
            scalar(v, out);
            return;
        }
        const bool object = v.type() == CSJson::objectValue;
        out += object ? '{' : '[';
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it != v.begin()) out += ',';
            if (object) {
                const char* end = nullptr;
                const char* name = it.memberName(&end);
                quote(name, end, out);
                out += ':';
            }
            compact(*it, out);
        }
        out += object ? '}' : ']';
    }

private:
    static const size_t kRightMargin = 74;

    static void quote(const char* begin, const char* end, std::string& out) {
        static const char kHex[] = "0123456789abcdef";
        out += '"';
        for (const char* c = begin; c != end; ++c) {
            const unsigned char byte = static_cast<unsigned char>(*c);
            switch (byte) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 15];
                } else {
                    out += static_cast<char>(byte);
                }
            }
        }
        out += '"';
    }

    static void real(double value, std::string& out) {
        if (std::isnan(value)) {
            out += "null";
            return;
        }
        if (std::isinf(value)) {
            out += value < 0 ? "-1e+9999" : "1e+9999";
            return;
        }
        char buffer[40];
        snprintf(buffer, sizeof buffer, "%.16g", value);
        std::string text = buffer;
        for (char& c : text)
            if (c == ',') c = '.';   // a locale's decimal comma
        if (text.find_first_of(".e") == std::string::npos) text += ".0";   // still reads as a real
        out += text;
    }

    // Scalars and empty containers: their whole text.
    static void scalar(const Value& v, std::string& out) {
        switch (v.type()) {
        case CSJson::nullValue: out += "null"; break;
        case CSJson::intValue: out += std::to_string(v.asLargestInt()); break;
        case CSJson::uintValue: out += std::to_string(v.asLargestUInt()); break;
        case CSJson::realValue: real(v.asDouble(), out); break;
        case CSJson::booleanValue: out += v.asBool() ? "true" : "false"; break;
        case CSJson::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            v.getString(&begin, &end);
            quote(begin, end, out);
            break;
        }
        case CSJson::arrayValue: out += "[]"; break;
        case CSJson::objectValue: out += "{}"; break;
        }
    }

    static bool isNonEmptyContainer(const Value& v) {
        return (v.type() == CSJson::arrayValue || v.type() == CSJson::objectValue) && v.size() > 0;
    }

    // A new line at the current indentation, unless the text just written
    // ends in a space (after "name" : the value stays on the same line).
    void newLine(std::string& out) {
        if (!out.empty()) {
            if (out.back() == ' ') return;
            if (out.back() != '\n') out += '\n';
        }
        out += m_indent;
    }

    void writeValue(const Value& v, std::string& out) {
        if (!isNonEmptyContainer(v)) {
            scalar(v, out);
        } else if (v.type() == CSJson::objectValue) {
            newLine(out);
            out += '{';
            m_indent += "   ";
            for (auto it = v.begin(); it != v.end();) {
                newLine(out);
                const char* end = nullptr;
                const char* name = it.memberName(&end);
                quote(name, end, out);
                out += " : ";
                writeValue(*it, out);
                if (++it != v.end()) out += ',';
            }
            m_indent.resize(m_indent.size() - 3);
            newLine(out);
            out += '}';
        } else {
            writeArray(v, out);
        }
    }

    void writeArray(const Value& v, std::string& out) {
        // One line when every element is a scalar or an empty container and
        // "[ a, b ]" stays inside the margin.
        const ArrayIndex size = v.size();
        bool multiLine = size * 3 >= kRightMargin;
        for (ArrayIndex i = 0; i < size && !multiLine; ++i) multiLine = isNonEmptyContainer(v[i]);
        std::vector<std::string> items;
        if (!multiLine) {
            size_t length = 4 + (size - 1) * 2;
            items.resize(size);
            for (ArrayIndex i = 0; i < size; ++i) {
                scalar(v[i], items[i]);
                length += items[i].size();
            }
            multiLine = length >= kRightMargin;
        }
        if (!multiLine) {
            out += "[ ";
            for (ArrayIndex i = 0; i < size; ++i) {
                if (i) out += ", ";
                out += items[i];
            }
            out += " ]";
            return;
        }
        newLine(out);
        out += '[';
        m_indent += "   ";
        for (ArrayIndex i = 0; i < size; ++i) {
            newLine(out);
            if (items.empty()) {
                writeValue(v[i], out);
            } else {
                out += items[i];
            }
            if (i + 1 < size) out += ',';
        }
        m_indent.resize(m_indent.size() - 3);
        newLine(out);
        out += ']';
    }

    std::string m_out;
    std::string m_indent;
};

}  // namespace

namespace {

const Value& nullValue() {
    static const Value kNull;
    return kNull;
}

}  // namespace

CSJsonDictionary::CSJsonDictionary() : m_pValue(&nullValue()) {}

CSJsonDictionary::CSJsonDictionary(std::shared_ptr<CSJson::Value> tree, const CSJson::Value* value)
    : m_tree(std::move(tree)), m_pValue(value) {}

// Value::clear() throws on scalars; the tree frees itself with its last holder.
CSJsonDictionary::~CSJsonDictionary() = default;

CSJsonDictionary::CSJsonDictionary(CSJsonDictionary&& other) noexcept
    : m_tree(std::move(other.m_tree)), m_pValue(other.m_pValue) {
    other.m_pValue = &nullValue();
}

CSJsonDictionary& CSJsonDictionary::operator=(CSJsonDictionary&& other) noexcept {
    if (this != &other) {
        m_tree = std::move(other.m_tree);
        m_pValue = other.m_pValue;
        other.m_pValue = &nullValue();
    }
    return *this;
}

CSJsonDictionary* CSJsonDictionary::share(const CSJson::Value* value) const {
    return new CSJsonDictionary(m_tree, value);
}

CSJson::Value& CSJsonDictionary::own() {
    const bool alone = m_tree && m_tree.use_count() == 1;
    if (alone && m_pValue == m_tree.get()) return *m_tree;
    auto tree = std::make_shared<Value>();
    if (alone) {
        tree->swap(const_cast<Value&>(*m_pValue));  // nobody else sees this subtree: take it
    } else {
        *tree = *m_pValue;
    }
    m_tree = std::move(tree);
    m_pValue = m_tree.get();
    return *m_tree;
}

bool CSJsonDictionary::initWithDescription(const char* text) {
    m_tree.reset();
    m_pValue = &nullValue();
    if (text == nullptr || *text == '\0') {
        return false;
    }
    CSJson::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<CSJson::CharReader> reader(builder.newCharReader());
    Value parsed;
    std::string errors;
    bool ok = false;
    try {
        ok = reader->parse(text, text + strlen(text), &parsed, &errors);
    } catch (const std::exception& e) {  // the reader throws past its depth limit
        errors = e.what();
    }
    if (!ok) {
        std::string first = errors.substr(0, errors.find('\n'));
        cocos2d::CCLog("JSON text not parsed (%s); read as empty", first.c_str());
        return false;
    }
    m_tree = std::make_shared<Value>();
    m_tree->swap(parsed);
    m_pValue = m_tree.get();
    return true;
}

bool CSJsonDictionary::writable(const char* key) {
    if (key == nullptr) {
        cocos2d::CCLog("JSON insert with a null key ignored");
        return false;
    }
    if (m_pValue->type() != CSJson::nullValue && m_pValue->type() != CSJson::objectValue) {
        cocos2d::CCLog("JSON insert of \"%s\" ignored: the dictionary is not an object", key);
        return false;
    }
    return true;
}

void CSJsonDictionary::insertItem(const char* key, int value) {
    if (writable(key)) own()[key] = Value(value);
}

void CSJsonDictionary::insertItem(const char* key, double value) {
    if (writable(key)) own()[key] = Value(value);
}

void CSJsonDictionary::insertItem(const char* key, const char* value) {
    if (writable(key)) own()[key] = value ? Value(value) : Value();
}

void CSJsonDictionary::insertItem(const char* key, bool value) {
    if (writable(key)) own()[key] = Value(value);
}

void CSJsonDictionary::insertItem(const char* key, CSJsonDictionary* sub) {
    if (sub == nullptr || !writable(key)) return;
    Value copy(*sub->m_pValue);  // sub may be this dictionary or share its tree
    own()[key].swap(copy);
}

const CSJson::Value* CSJsonDictionary::member(const char* key) const {
    if (key == nullptr || m_pValue->type() != CSJson::objectValue) {
        return nullptr;
    }
    return m_pValue->find(key, key + strlen(key));
}

bool CSJsonDictionary::isKeyValidate(const char* key) const { return member(key) != nullptr; }

int CSJsonDictionary::getItemIntValue(const char* key, int def) const {
    const Value* v = member(key);
    int out = def;
    return v && toNumber(*v, &out) ? out : def;
}

long long CSJsonDictionary::getItemInt64Value(const char* key, long long def) const {
    const Value* v = member(key);
    long long out = def;
    return v && toNumber(*v, &out) ? out : def;
}

unsigned long long CSJsonDictionary::getItemUInt64Value(const char* key, unsigned long long def) const {
    const Value* v = member(key);
    unsigned long long out = def;
    return v && toNumber(*v, &out) ? out : def;
}

double CSJsonDictionary::getItemFloatValue(const char* key, double def) const {
    const Value* v = member(key);
    double out = def;
    return v && toNumber(*v, &out) ? out : def;
}

int CSJsonDictionary::getItemIntVar(const char* key, int def) const {
    const Value* v = member(key);
    if (v == nullptr) return def;
    if (v->type() == CSJson::stringValue) return atoiWrapped(v->asCString());
    int out = def;
    return toNumber(*v, &out) ? out : def;
}

const char* CSJsonDictionary::getItemStringValue(const char* key) const {
    const Value* v = member(key);
    return v ? stringOf(*v) : nullptr;
}

bool CSJsonDictionary::getItemBoolvalue(const char* key, bool def) const {
    const Value* v = member(key);
    return v && v->type() == CSJson::booleanValue ? v->asBool() : def;
}

CSJsonDictionary* CSJsonDictionary::getSubDictionary(const char* key) const {
    const Value* v = member(key);
    if (v == nullptr || !isContainerOrNull(*v)) return nullptr;
    return share(v);
}

std::string CSJsonDictionary::getDescription() const {
    if (m_pValue->type() == CSJson::nullValue) {
        return "{}\n";
    }
    return StyledText().write(*m_pValue);
}

std::string CSJsonDictionary::getCompactDescription() const {
    std::string out;
    if (m_pValue->type() == CSJson::nullValue) return "{}";
    StyledText::compact(*m_pValue, out);
    return out;
}

int CSJsonDictionary::getItemCount() const {
    if (m_pValue->type() == CSJson::arrayValue || m_pValue->type() == CSJson::objectValue) {
        return static_cast<int>(m_pValue->size());
    }
    return 0;
}

const CSJson::Value* CSJsonDictionary::ownElement(int index) const {
    if (m_pValue->type() != CSJson::arrayValue || index < 0 ||
        static_cast<unsigned>(index) >= m_pValue->size()) {
        return nullptr;
    }
    return &(*m_pValue)[static_cast<CSJson::ArrayIndex>(index)];
}

int CSJsonDictionary::getItemType(int index) const {
    const Value* v = ownElement(index);
    return v ? static_cast<int>(v->type()) : 0;
}

int CSJsonDictionary::getItemType(const char* key) const {
    const Value* v = member(key);
    return v ? static_cast<int>(v->type()) : 0;
}

std::vector<std::string> CSJsonDictionary::getAllMemberNames() const {
    if (m_pValue->type() != CSJson::objectValue) return {};
    return m_pValue->getMemberNames();
}

int CSJsonDictionary::getArrayItemCount(const char* key) const {
    const Value* v = member(key);
    if (v == nullptr || !isContainerOrNull(*v)) return 0;
    return static_cast<int>(v->size());
}

const CSJson::Value* CSJsonDictionary::element(const char* key, int index) const {
    const Value* v = member(key);
    if (v == nullptr || v->type() != CSJson::arrayValue || index < 0 ||
        static_cast<unsigned>(index) >= v->size()) {
        return nullptr;
    }
    return &(*v)[static_cast<CSJson::ArrayIndex>(index)];
}

int CSJsonDictionary::getIntValueFromArray(const char* key, int index, int def) const {
    const Value* v = element(key, index);
    int out = def;
    return v && isNumeric(*v) && toNumber(*v, &out) ? out : def;
}

const char* CSJsonDictionary::getStringValueFromArray(const char* key, int index) const {
    const Value* v = element(key, index);
    return v ? stringOf(*v) : nullptr;
}

CSJsonDictionary* CSJsonDictionary::getSubItemFromArray(const char* key, int index) const {
    const Value* v = element(key, index);
    if (v == nullptr || !isContainerOrNull(*v)) return nullptr;
    return share(v);
}

bool CSJsonDictionary::getDataFromArrayByIndex(int index, std::string& out) const {
    const Value* v = ownElement(index);
    if (v == nullptr || v->type() != CSJson::stringValue) return false;
    const char* begin = nullptr;
    const char* end = nullptr;
    v->getString(&begin, &end);
    out.assign(begin, end);
    return true;
}

bool CSJsonDictionary::getDataFromArrayByIndex(int index, int& out) const {
    const Value* v = ownElement(index);
    if (v != nullptr && v->type() == CSJson::realValue &&
        !(v->asDouble() >= INT_MIN && v->asDouble() <= INT_MAX)) {
        return false;  // the real itself must lie in the int range, before truncation
    }
    int n = 0;
    if (v == nullptr || !toNumber(*v, &n)) return false;
    out = n;
    return true;
}

bool CSJsonDictionary::getDataFromArrayByIndex(int index, CSJsonDictionary** out) const {
    const Value* v = ownElement(index);
    if (v == nullptr || out == nullptr) return false;
    *out = share(v);
    return true;
}

}  // namespace cs
