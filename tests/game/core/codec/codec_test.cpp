// Digest, Base64 and form encoding helpers.
#include <gtest/gtest.h>

#include <string>

#include "core/codec/Base64.h"
#include "core/codec/CCCrypto.h"
#include "core/codec/FormEncode.h"

namespace {

// Hashes the text's bytes into a 16-byte digest and writes each byte as two lowercase hex digits;
// hex has room for 32 digits plus the terminator, because every snprintf of size 3 writes two
// digits and a NUL that the next call overwrites.
std::string md5Hex(const std::string& text) {
    unsigned char digest[CCCrypto::MD5_BUFFER_LENGTH];
    // The const_cast is there only because MD5 takes a non-const char pointer; the size is
    // narrowed to int for the same reason.
    CCCrypto::MD5(const_cast<char*>(text.data()), static_cast<int>(text.size()), digest);
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

TEST(Md5, MatchesKnownDigests) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
}

// The rows cover every padding case: a length that leaves 1 byte over 3 ends in "==", 2 bytes over
// ends in "=", an exact multiple has none, and both decoders must invert each one.
TEST(Base64, KnownVectorsRoundTrip) {
    const char* rows[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
                             {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (auto& row : rows) {
        std::string plain = row[0];
        EXPECT_EQ(base64_encode(reinterpret_cast<const unsigned char*>(plain.data()), plain.size()), row[1]);
        EXPECT_EQ(base64_decode(row[1]), plain);
        std::string strict;
        EXPECT_TRUE(base64_decode_strict(row[1], strict));
        EXPECT_EQ(strict, plain);
    }
    std::string all;
    // All 256 byte values, NUL and the high bytes included, must survive a round trip.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    std::string encoded = base64_encode(reinterpret_cast<const unsigned char*>(all.data()), all.size());
    EXPECT_EQ(base64_decode(encoded), all);
    // A null buffer with a nonzero length encodes to an empty string.
    EXPECT_EQ(base64_encode(nullptr, 4), "");
}

TEST(Base64, LenientDecodingStopsAtPaddingOrAStrayCharacter) {
    EXPECT_EQ(base64_decode("Zm9v!Zm9v"), "foo");
    EXPECT_EQ(base64_decode("Zm9vYg==Zm9v"), "foob");
    // "Zm9vY" has five characters: the first four give "foo" and the lone "Y" holds 6 bits, fewer
    // than one byte.
    EXPECT_EQ(base64_decode("Zm9vY"), "foo");   // a lone trailing character gives nothing
    // The last group "YmE" carries 18 bits, which gives two whole bytes, "ba".
    EXPECT_EQ(base64_decode("Zm9vYmE"), "fooba");
}

TEST(Base64, StrictDecodingRefusesAnythingBroken) {
    std::string out = "stale";
    // On every refusal the output is emptied, even though it held "stale" beforehand.
    for (const char* bad : {"Zm9v!", "Zm9vY", "Zg=", "Zm9v=Zm9", "Zm9v\nYg==", "Zg===", "=Zg="}) {
        EXPECT_FALSE(base64_decode_strict(bad, out)) << bad;
        EXPECT_TRUE(out.empty());
    }
    // "Yg" carries 12 bits, so an unpadded final group still gives one byte.
    EXPECT_TRUE(base64_decode_strict("Zm9vYg", out));   // unpadded final group
    EXPECT_EQ(out, "foob");
}

// Letters, digits and "*-._" pass unchanged and a space becomes "+"; every other byte, "~", "/",
// each byte of a multibyte character and an embedded NUL included, becomes "%" and two uppercase
// hex digits.
TEST(FormEncode, EscapesEverythingButTheUnreservedSet) {
    EXPECT_EQ(formEncode("azAZ09*-._"), "azAZ09*-._");
    EXPECT_EQ(formEncode("a b"), "a+b");
    EXPECT_EQ(formEncode("{\"id\": 3,\n\"x\":\"&=+%\"}"), "%7B%22id%22%3A+3%2C%0A%22x%22%3A%22%26%3D%2B%25%22%7D");
    EXPECT_EQ(formEncode("~/\xE6\x9C\x8D"), "%7E%2F%E6%9C%8D");
    EXPECT_EQ(formEncode(std::string("\0", 1)), "%00");
}

}  // namespace
