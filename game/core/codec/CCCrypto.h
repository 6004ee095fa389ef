#pragma once
// Digests used to sign requests (OpenSSL libcrypto underneath).

class CCCrypto {
public:
    static const int MD5_BUFFER_LENGTH = 16;
    // The MD5 digest of len bytes of data into out; a null data or a
    // negative len digests nothing.
    static void MD5(void* data, int len, unsigned char out[MD5_BUFFER_LENGTH]);
};
