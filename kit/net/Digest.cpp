/*
 * Wraps OpenSSL's one-shot calls for MD5, HMAC-SHA1 and base64, each answering its result as a
 * std::string; md5Hex builds on md5's raw bytes.
 */
#include "kit/net/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace kit {

std::string md5(std::string_view data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // One-shot digest with the default engine; length comes back as the digest's size.
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string md5Hex(std::string_view data)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Each byte gives its high nibble, then its low one: 0xA7 becomes "a7".
    for (unsigned char byte : md5(data)) {
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

std::string hmacSha1(std::string_view key, std::string_view data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
        data.size(), digest, &length);
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string base64Encode(std::string_view data)
{
    // Room for every padded group: 5 input bytes give 4 * ((5 + 2) / 3) = 8 characters.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    // Keeps only the characters EVP_EncodeBlock reports written.
    out.resize(static_cast<size_t>(written));
    return out;
}

} // namespace kit
