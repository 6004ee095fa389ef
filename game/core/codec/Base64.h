#pragma once
// Standard Base64 (alphabet A-Z a-z 0-9 + /, "=" padding).

#include <string>

// Encodes len bytes; a null data or zero len gives "".
std::string base64_encode(const unsigned char* data, unsigned int len);

// Lenient decoding: stops at the first "=" or at the first character
// outside the alphabet and decodes what was read up to there (a trailing
// group of 2 or 3 characters gives 1 or 2 bytes; a lone character none).
std::string base64_decode(const std::string& text);

// Strict decoding for data that must arrive whole (server replies): every
// character in the alphabet, padding only at the end, no stray group. False
// (and out cleared) for anything else.
bool base64_decode_strict(const std::string& text, std::string& out);
