/*
 * Tests the XXTEA helpers that back signed scripts. Encrypting and then decrypting must return
 * every byte, zero bytes included, for a range of lengths and key sizes, and only the first 16 key
 * bytes may affect the result. Decryption must refuse empty, one-word, misaligned and wrong-key
 * input by returning false and leaving its output string untouched.
 */
#include <gtest/gtest.h>

#include "CCXXTEA.h"

USING_NS_CC;

namespace {

// The output is seeded with "untouched" so a test can see when xxteaDecrypt leaves it alone on
// failure.
std::string decrypt(const std::string& cipher, const std::string& key, bool* ok) {
    std::string out = "untouched";
    *ok = xxteaDecrypt(reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size(), key, &out);
    return out;
}

TEST(XXTEA, RoundTripsEveryLengthAndKeySize) {
    const std::string keys[] = {"7qwFen", "", "exactly16bytes!!", "a key longer than sixteen bytes"};
    for (const std::string& key : keys) {
        for (size_t len : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 31u, 1000u}) {
            std::string plain;
            // Bytes follow (i * 37 + len) & 0xff, e.g. len 7 gives 7, 44, 81, ...; over the longer
            // lengths the pattern wraps through zero.
            for (size_t i = 0; i < len; ++i) plain += char((i * 37 + len) & 0xff);  // zero bytes included
            const std::string cipher = xxteaEncrypt(plain, key);
            // Cipher text is always whole 4-byte words, even for 1-byte input.
            EXPECT_EQ(cipher.size() % 4, 0u);
            // The cipher text must not begin with the plain text.
            EXPECT_NE(cipher.substr(0, plain.size()), plain);
            bool ok = false;
            EXPECT_EQ(decrypt(cipher, key, &ok), plain) << "key '" << key << "' length " << len;
            EXPECT_TRUE(ok);
        }
    }
}

TEST(XXTEA, OnlyTheFirstSixteenKeyBytesCount) {
    const std::string cipher = xxteaEncrypt("print('x')", "0123456789abcdefIGNORED");
    bool ok = false;
    EXPECT_EQ(decrypt(cipher, "0123456789abcdef", &ok), "print('x')");
    EXPECT_TRUE(ok);
}

TEST(XXTEA, RefusesInputThatCannotBeCipherText) {
    const std::string cipher = xxteaEncrypt("return 42 -- some module text", "7qwFen");
    struct Case {
        const char* what;
        std::string data;
        std::string key;
    } cases[] = {
        {"empty", "", "7qwFen"},
        {"one word", cipher.substr(0, 4), "7qwFen"},
        {"not whole words", cipher.substr(0, cipher.size() - 1), "7qwFen"},
        {"wrong key", cipher, "other"},
    };
    for (const Case& c : cases) {
        bool ok = true;
        EXPECT_EQ(decrypt(c.data, c.key, &ok), "untouched") << c.what;
        EXPECT_FALSE(ok) << c.what;
    }
    // Empty plain text encrypts to an empty string.
    EXPECT_EQ(xxteaEncrypt("", "7qwFen"), "");
}

}  // namespace
