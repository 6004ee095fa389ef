#pragma once
// The one way to format a text that comes from a table, a script or the
// server. Such texts are translations ("%d days ago") that may carry more,
// fewer or other conversions than the code expects, so they are never
// handed to printf as they stand.
//
//   SafeFormat(getLocalStringValue("E_STR_TEN_THOUSAND"), n / 10000)
//
// Rules:
// - each conversion of the format takes the next argument; it must fit it:
//   d i o u x X c take an integer; f F e E g G a A take an integer or a
//   real; s takes a text. Length modifiers (hh h l ll j z t L) are allowed
//   and the argument is converted to the type they name. Flags, width and
//   precision are kept; a '*' width or precision takes an integer argument.
// - arguments left over are ignored (a translation may show fewer values);
// - anything else (too few arguments, a wrong kind, %n, %p, positional
//   "%1$d", an unknown or unfinished conversion) gives the format text
//   itself, unchanged, and one log line.
// A null format gives "".

#include <cstddef>
#include <initializer_list>
#include <string>

class FormatArg {
public:
    enum Kind { Integer, Real, Text };
    FormatArg(int v) : m_kind(Integer), m_int(v) {}
    FormatArg(unsigned v) : m_kind(Integer), m_int(v) {}
    FormatArg(long v) : m_kind(Integer), m_int(v) {}
    FormatArg(unsigned long v) : m_kind(Integer), m_int(static_cast<long long>(v)) {}
    FormatArg(long long v) : m_kind(Integer), m_int(v) {}
    FormatArg(unsigned long long v) : m_kind(Integer), m_int(static_cast<long long>(v)) {}
    FormatArg(double v) : m_kind(Real), m_real(v) {}
    FormatArg(const char* v) : m_kind(Text), m_text(v ? v : "") {}
    FormatArg(const std::string& v) : m_kind(Text), m_text(v.c_str()) {}

    Kind kind() const { return m_kind; }
    long long integer() const { return m_int; }
    double real() const { return m_kind == Real ? m_real : static_cast<double>(m_int); }
    const char* text() const { return m_text; }

private:
    Kind m_kind;
    long long m_int = 0;
    double m_real = 0.0;
    const char* m_text = "";
};

std::string SafeFormatList(const char* format, const FormatArg* args, size_t count);

inline std::string SafeFormat(const char* format, std::initializer_list<FormatArg> args) {
    return SafeFormatList(format, args.begin(), args.size());
}

template <class... Args>
std::string SafeFormat(const char* format, const Args&... args) {
    return SafeFormat(format, {FormatArg(args)...});
}
