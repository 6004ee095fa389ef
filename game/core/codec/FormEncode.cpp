/*
 * Encodes a value byte by byte; the reserve covers the worst case, where every byte becomes three
 * characters.
 */
#include "core/codec/FormEncode.h"

std::string formEncode(const std::string& value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
                    c == '-' || c == '.' || c == '_';
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            // For example, '/' (0x2F) becomes "%2F" and the byte 0xE4 becomes "%E4".
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}
