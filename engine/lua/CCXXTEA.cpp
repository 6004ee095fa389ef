/*
 * Implements both directions of the cipher over a vector of 32-bit words. xxteaEncrypt packs the
 * bytes with toWords, adding a length word, mixes them in place with encryptWords and unpacks
 * every word. xxteaDecrypt packs the cipher bytes without a length word, undoes the rounds with
 * decryptWords, then reads the plain length from the last word before unpacking. Both take their
 * four key words from keyWords and their per-word step from mix, so the two loops must keep the
 * same round count and sum schedule.
 */
#include "CCXXTEA.h"

#include <cstdint>
#include <vector>

NS_CC_BEGIN

namespace {

constexpr uint32_t kDelta = 0x9e3779b9u;

using Words = std::vector<uint32_t>;

Words toWords(const unsigned char* bytes, size_t length, bool appendLength) {
    // Rounds up so a partial last word is zero-filled: 5 bytes give n = 2.
    size_t n = (length + 3) / 4;
    Words words(n + (appendLength ? 1 : 0), 0);
    // Byte i goes into word i/4 at bit 8*(i%4), so byte 5 fills bits 8 to 15 of word 1.
    for (size_t i = 0; i < length; ++i) words[i / 4] |= uint32_t(bytes[i]) << ((i % 4) * 8);
    if (appendLength) words[n] = uint32_t(length);
    return words;
}

std::string toBytes(const Words& words, size_t length) {
    std::string out(length, '\0');
    for (size_t i = 0; i < length; ++i) out[i] = char((words[i / 4] >> ((i % 4) * 8)) & 0xff);
    return out;
}

Words keyWords(const std::string& key) {
    unsigned char k[16] = {};
    for (size_t i = 0; i < key.size() && i < 16; ++i) k[i] = static_cast<unsigned char>(key[i]);
    return toWords(k, 16, false);
}

uint32_t mix(uint32_t y, uint32_t z, uint32_t sum, uint32_t p, uint32_t e, const Words& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// Both directions need at least two words.
void encryptWords(Words& v, const Words& k) {
    const uint32_t n = uint32_t(v.size());
    // Shorter inputs get more rounds: 3 words run 23 rounds, 2 words run 32.
    uint32_t rounds = 6 + 52 / n;
    uint32_t sum = 0, z = v[n - 1], y;
    while (rounds-- > 0) {
        sum += kDelta;
        uint32_t e = (sum >> 2) & 3;
        uint32_t p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mix(y, z, sum, p, e, k);
        }
        y = v[0];
        z = v[n - 1] += mix(y, z, sum, p, e, k);
    }
}

void decryptWords(Words& v, const Words& k) {
    const uint32_t n = uint32_t(v.size());
    uint32_t rounds = 6 + 52 / n;
    // Starts from the sum that encryption ended with and subtracts kDelta after each round, so the
    // rounds replay in reverse order.
    uint32_t sum = rounds * kDelta, y = v[0], z;
    while (rounds-- > 0) {
        uint32_t e = (sum >> 2) & 3;
        uint32_t p = n - 1;
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mix(y, z, sum, p, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mix(y, z, sum, p, e, k);
        sum -= kDelta;
    }
}

}  // namespace

std::string xxteaEncrypt(const std::string& data, const std::string& key) {
    if (data.empty()) return std::string();
    Words v = toWords(reinterpret_cast<const unsigned char*>(data.data()), data.size(), true);
    encryptWords(v, keyWords(key));
    return toBytes(v, v.size() * 4);
}

bool xxteaDecrypt(const unsigned char* data, size_t length, const std::string& key, std::string* out) {
    if (!data || length < 8 || length % 4 != 0) return false;
    Words v = toWords(data, length, false);
    decryptWords(v, keyWords(key));
    // The length word itself carries no plain bytes: 12 cipher bytes give a room of 8, so only
    // lengths 5 to 8 pass the check below.
    const size_t room = (v.size() - 1) * 4;
    const size_t plain = v.back();
    if (plain > room || plain + 4 <= room) return false;
    *out = toBytes(v, plain);
    return true;
}

NS_CC_END
