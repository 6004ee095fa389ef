#include "core/codec/CCCrypto.h"

#include <openssl/evp.h>

void CCCrypto::MD5(void* data, int len, unsigned char out[MD5_BUFFER_LENGTH]) {
    if (!data || len < 0) len = 0;
    unsigned int size = MD5_BUFFER_LENGTH;
    EVP_Digest(len ? data : "", static_cast<size_t>(len), out, &size, EVP_md5(), nullptr);
}
