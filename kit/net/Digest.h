#pragma once
// Digests and encodings the object store's signing and the picture keys need.
#include <string>
#include <string_view>

namespace kit {

// Raw 16-byte MD5 digest.
std::string md5(std::string_view data);
// 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view data);
// Raw 20-byte HMAC-SHA1.
std::string hmacSha1(std::string_view key, std::string_view data);
// Standard alphabet with "=" padding.
std::string base64Encode(std::string_view data);

} // namespace kit
