#include "core/codec/CCCrypto.h"

#include <openssl/evp.h>

#include <climits>

// Computes MD5 with OpenSSL's one-shot EVP_Digest and formats the 16 digest bytes as hex, high
// nibble first.
void CCCrypto::MD5(void* data, int len, unsigned char out[MD5_BUFFER_LENGTH]) {
    if (!data || len < 0) len = 0;
    unsigned int size = MD5_BUFFER_LENGTH;
    // An empty input passes "" rather than a possibly null pointer.
    EVP_Digest(len ? data : "", static_cast<size_t>(len), out, &size, EVP_md5(), nullptr);
}

std::string CCCrypto::MD5Hex(const void* data, size_t len) {
    std::string hex;
    // Longer inputs would not fit the int length that MD5 takes, so they give "".
    if (len > static_cast<size_t>(INT_MAX)) return hex;
    unsigned char digest[MD5_BUFFER_LENGTH];
    MD5(const_cast<void*>(data), static_cast<int>(len), digest);
    static const char kDigits[] = "0123456789abcdef";
    for (unsigned char b : digest) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}
