/*
 * Checks the digest helpers against fixed outputs: MD5 as hex and as raw bytes, HMAC-SHA1 shown
 * through a local hex helper, and base64 padding for each leftover length.
 */
#include "kit/net/Digest.h"

#include <gtest/gtest.h>

namespace {

// Writes each byte as two lowercase hex digits, high nibble first; for example 0xAB becomes "ab".
// Reading through unsigned char keeps bytes above 0x7F from going negative.
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

} // namespace

TEST(Digest, MatchesPublishedVectors)
{
    EXPECT_EQ(kit::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(kit::md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // The raw digest is 16 bytes, half the length of the 32-digit hex form.
    EXPECT_EQ(kit::md5("abc").size(), 16u);
    // RFC 2202, test cases 1 and 2.
    EXPECT_EQ(hex(kit::hmacSha1(std::string(20, '\x0b'), "Hi There")), "b617318655057264e28bc0b6fb378c8ef146be00");
    EXPECT_EQ(hex(kit::hmacSha1("Jefe", "what do ya want for nothing?")), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
}

TEST(Digest, Base64PadsAsRfc4648)
{
    // Inputs with one or two bytes left over after whole groups of three end in "==" or "="
    // respectively; whole groups need no padding.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(kit::base64Encode(text), encoded) << text;
    // Built with an explicit length so the NUL byte stays in the input; 0xFF also checks that high
    // bytes encode correctly.
    EXPECT_EQ(kit::base64Encode(std::string("\xff\x00\x10", 3)), "/wAQ");
}
