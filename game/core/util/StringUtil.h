#pragma once
// Byte-wise text helpers shared by the table loader, panels and scripts.
// UTF-8 content passes through untouched; every search is byte by byte.
// Stateless; main thread only (numToStr reads display texts through
// core/util/TextLookup.h).

#include <string>
#include <string_view>
#include <vector>

class CStringUtil {
public:
    // The pieces of text between separators, in order. Empty pieces count:
    // "a,,b" gives a, "", b; "a," gives a, ""; "" gives one empty piece.
    // An empty separator gives the whole text as the only piece.
    static std::vector<std::string> split(const std::string& text, const std::string& separator);
    // The same pieces as views into text, written into out (cleared first;
    // its capacity is kept, so a caller that reuses out allocates nothing
    // per piece). The views are valid while text's characters are.
    static void splitViews(std::string_view text, std::string_view separator, std::vector<std::string_view>& out);

    // The text with every occurrence of sub removed (not only at the ends).
    // An empty sub leaves the text as it is.
    static std::string trim(const std::string& text, const std::string& sub);

    // Replaces every occurrence of from by to, in place, left to right; the
    // inserted text is not searched again ("aaa", a -> aa gives "aaaaaa").
    // Null or empty from changes nothing; a null to counts as "". Returns a
    // copy of the changed text.
    static std::string replace(std::string& text, const char* from, const char* to);

    // n as display text: "%d" below 100000; from 100000 the text of
    // "E_STR_TEN_THOUSAND" with n / 10000; from 100000000 the text of
    // "E_STR_ONE_HUNDRED_MILLION" with n / 100000000. At most 63 bytes.
    static std::string numToStr(int n);

    // The text as the rich-text labels show it literally: '&', '<', '>',
    // '"' and '\'' become character entities, so a text from another player
    // or the server is never read as markup.
    static std::string escapeMarkup(const std::string& text);

    // Removes the leading and trailing runs of ' ' (tabs and line ends stay).
    // A text of spaces only is left unchanged.
    static void stripSpace(std::string& text);
};
