#include "tools/demo-service/Accounts.h"

#include "kit/foundation/Log.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace demo {

std::string randomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random bytes");
    return bytes;
}

namespace {

std::string sha256(const std::string& salt, const std::string& password)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    const bool done = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
        EVP_DigestUpdate(context, salt.data(), salt.size()) == 1 &&
        EVP_DigestUpdate(context, password.data(), password.size()) == 1 &&
        EVP_DigestFinal_ex(context, digest.data(), &length) == 1;
    EVP_MD_CTX_free(context);
    if (!done)
        throw std::runtime_error("SHA-256 failed");
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

std::string randomCode()
{
    const std::string random = randomBytes(4);
    std::uint32_t number = 0;
    for (unsigned char byte : random)
        number = (number << 8) | byte;
    return std::to_string(100000 + number % 900000);
}

} // namespace

void Accounts::setPassword(std::int64_t uid, const std::string& password)
{
    Credential credential{randomBytes(16), {}};
    credential.hash = sha256(credential.salt, password);
    credentials_[uid] = std::move(credential);
}

bool Accounts::checkPassword(std::int64_t uid, const std::string& password) const
{
    auto found = credentials_.find(uid);
    if (found == credentials_.end())
        return false;
    const std::string hash = sha256(found->second.salt, password);
    return hash.size() == found->second.hash.size() &&
        CRYPTO_memcmp(hash.data(), found->second.hash.data(), hash.size()) == 0;
}

void Accounts::sendCode(const std::string& phone)
{
    std::string code = fixedCode_.empty() ? randomCode() : fixedCode_;
    codes_[phone] = code;
    sent_[phone] = code;
    // The SMS gateway: the one place a code is written out.
    kit::log::info("SMS to " + phone + ": 您的Tillora验证码是" + code);
}

bool Accounts::takeCode(const std::string& phone, const std::string& code)
{
    auto found = codes_.find(phone);
    if (found == codes_.end() || code.empty() || found->second != code)
        return false;
    codes_.erase(found);
    return true;
}

std::optional<std::string> Accounts::lastCode(const std::string& phone) const
{
    auto found = sent_.find(phone);
    if (found == sent_.end())
        return std::nullopt;
    return found->second;
}

} // namespace demo
