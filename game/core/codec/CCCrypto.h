#pragma once
// Digests used to sign requests (OpenSSL libcrypto underneath).

#include <cstddef>
#include <string>

class CCCrypto {
public:
    static const int MD5_BUFFER_LENGTH = 16;
    // The MD5 digest of len bytes of data into out; a null data or a
    // negative len digests nothing.
    static void MD5(void* data, int len, unsigned char out[MD5_BUFFER_LENGTH]);
    // The MD5 digest of len bytes as 32 lower-case hex digits; "" for more
    // bytes than an int counts.
    static std::string MD5Hex(const void* data, size_t len);
    static std::string MD5Hex(const std::string& text) { return MD5Hex(text.data(), text.size()); }
};
