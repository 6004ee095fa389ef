// XXTEA block cipher for script files. The plain bytes are packed into
// little-endian 32-bit words with the byte length as one extra last word,
// so the decrypted length is exact; the key is its first 16 bytes,
// zero-padded when shorter.
#pragma once

#include <cstddef>
#include <string>

#include "ccMacros.h"

NS_CC_BEGIN

// The cipher text of data (a multiple of 4 bytes); empty for empty data.
std::string xxteaEncrypt(const std::string& data, const std::string& key);

// False (and out untouched) when the input is not a whole number of words,
// too short, or its length word does not fit: a wrong key or damaged file.
bool xxteaDecrypt(const unsigned char* data, size_t length, const std::string& key, std::string* out);

NS_CC_END
