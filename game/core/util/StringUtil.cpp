/*
 * Byte-level string helpers built on find. splitViews does the splitting and split copies its
 * views into strings. trim and replace walk the text from a moving start index. numToStr picks a
 * display text by magnitude and formats it through SafeFormat with a text from LookupText.
 */
#include "core/util/StringUtil.h"

#include "ccUTF8.h"
#include "core/util/SafeFormat.h"
#include "core/util/TextLookup.h"

std::vector<std::string> CStringUtil::split(const std::string& text, const std::string& separator) {
    std::vector<std::string_view> views;
    splitViews(text, separator, views);
    return std::vector<std::string>(views.begin(), views.end());
}

void CStringUtil::splitViews(std::string_view text, std::string_view separator, std::vector<std::string_view>& out) {
    out.clear();
    if (separator.empty()) {
        out.push_back(text);
        return;
    }
    size_t start = 0;
    for (;;) {
        // A one-byte separator uses the char overload of find; both overloads find the same
        // positions.
        size_t at = separator.size() == 1 ? text.find(separator[0], start) : text.find(separator, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, at - start));
        // Resume after the separator: "a,b" with "," pushes "a" found at 1, then the search from 2
        // finds nothing and pushes "b".
        start = at + separator.size();
    }
}

std::string CStringUtil::trim(const std::string& text, const std::string& sub) {
    if (sub.empty()) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sub, start);
        if (at == std::string::npos) {
            out.append(text, start, std::string::npos);
            return out;
        }
        out.append(text, start, at - start);
        // With "a--b--" and "--", "a" and "b" are kept, and the last search from 6 appends
        // nothing, giving "ab".
        start = at + sub.size();
    }
}

std::string CStringUtil::replace(std::string& text, const char* from, const char* to) {
    if (from == nullptr || *from == '\0') {
        return text;
    }
    const std::string needle(from);
    const std::string with(to ? to : "");
    size_t at = text.find(needle);
    while (at != std::string::npos) {
        text.replace(at, needle.size(), with);
        // Searching on from the end of the inserted text keeps a replacement that contains the
        // needle from being matched again without end.
        at = text.find(needle, at + with.size());
    }
    return text;
}

std::string CStringUtil::numToStr(int n) {
    std::string out;
    if (n >= 100000000) {
        out = SafeFormat(LookupText("E_STR_ONE_HUNDRED_MILLION"), n / 100000000);
    } else if (n >= 100000) {
        out = SafeFormat(LookupText("E_STR_TEN_THOUSAND"), n / 10000);
    } else {
        out = std::to_string(n);
    }
    // The result is shortened to the length cc_utf8_cut_bytes gives for a 63-byte limit.
    out.resize(cocos2d::cc_utf8_cut_bytes(out.data(), out.size(), 63));
    return out;
}

void CStringUtil::stripSpace(std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return;  // empty or spaces only: left as it is
    }
    size_t last = text.find_last_not_of(' ');
    // "  ab " gives first 2 and last 3, so the substring of length 2, "ab".
    text = text.substr(first, last - first + 1);
}

std::string CStringUtil::escapeMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}
