/*
 * Encodes bytes three at a time into four alphabet characters, writing '=' for each byte a short
 * last group lacks. Decoding shifts in 6 bits per character and emits a byte whenever 8 are ready.
 * Both decoders first find the run of alphabet characters from the start. The lenient one decodes
 * that run as it is; the strict one first rejects any tail other than up to two '=' and any run
 * that ends in a lone character.
 */
#include "core/codec/Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps an alphabet character to 0..63; '=' and every other character give -1.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes the alphabet characters text[0, end) (all known valid).
std::string decodeRun(const std::string& text, size_t end) {
    std::string out;
    out.reserve(end / 4 * 3 + 2);
    unsigned int bits = 0;
    int count = 0;
    for (size_t i = 0; i < end; ++i) {
        // The unsigned shift drops high bits, and only the low count + 8 bits are ever read.
        bits = (bits << 6) | static_cast<unsigned int>(sextet(static_cast<unsigned char>(text[i])));
        count += 6;
        if (count >= 8) {
            count -= 8;
            // For "TWE" (19, 22, 4): after two characters count is 12, giving byte 0x4D with 4
            // bits left. The third character makes count 10, giving 0x61; the last 2 bits are
            // dropped.
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

}  // namespace

std::string base64_encode(const unsigned char* data, unsigned int len) {
    std::string out;
    if (!data) return out;
    out.reserve((len + 2) / 3 * 4);
    for (unsigned int i = 0; i < len; i += 3) {
        // Up to three bytes are packed into 24 bits; a missing byte reads as 0.
        unsigned int n = static_cast<unsigned int>(data[i]) << 16;
        if (i + 1 < len) n |= static_cast<unsigned int>(data[i + 1]) << 8;
        if (i + 2 < len) n |= data[i + 2];
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        // For the single byte 0x4D, n is 0x4D0000, which encodes as "TQ==".
        out.push_back(i + 1 < len ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back(i + 2 < len ? kAlphabet[n & 63] : '=');
    }
    return out;
}

std::string base64_decode(const std::string& text) {
    size_t end = 0;
    while (end < text.size() && sextet(static_cast<unsigned char>(text[end])) >= 0) ++end;
    return decodeRun(text, end);
}

bool base64_decode_strict(const std::string& text, std::string& out) {
    out.clear();
    size_t end = 0;
    while (end < text.size() && sextet(static_cast<unsigned char>(text[end])) >= 0) ++end;
    // Everything after the run counts here, not only '='; the loop below demands that it all be
    // '='.
    size_t padding = text.size() - end;
    if (padding > 2) return false;
    for (size_t i = end; i < text.size(); ++i)
        if (text[i] != '=') return false;
    // With padding the text is whole groups; without, a final group of 2 or
    // 3 characters is accepted, a lone character never.
    if (padding > 0 && text.size() % 4 != 0) return false;
    // A lone final character carries only 6 bits, too few for a byte.
    if (end % 4 == 1) return false;
    out = decodeRun(text, end);
    return true;
}
