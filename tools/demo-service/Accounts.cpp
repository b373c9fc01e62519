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

constexpr std::int64_t kCodeLifetime = 5 * 60;
constexpr int kWrongTries = 5;
constexpr std::int64_t kSendingGap = 60; // the app's own wait before it offers to send again
constexpr std::int64_t kSendingWindow = 60 * 60;
constexpr std::size_t kCodesPerWindow = 5;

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

bool Accounts::sendCode(const std::string& phone, CodePurpose purpose, std::int64_t now)
{
    auto& times = sendings_[phone];
    std::erase_if(times, [&](std::int64_t sent) { return sent <= now - kSendingWindow; });
    if (times.size() >= kCodesPerWindow || (!times.empty() && now - times.back() < kSendingGap))
        return false;
    times.push_back(now);
    std::string code = fixedCode_.empty() ? randomCode() : fixedCode_;
    codes_[phone] = Code{code, purpose, now};
    sent_[phone] = code;
    // The SMS gateway: the one place a code is written out.
    kit::log::info("SMS to " + phone + ": 您的Tillora验证码是" + code);
    return true;
}

CodeCheck Accounts::takeCode(const std::string& phone, CodePurpose purpose, const std::string& code, std::int64_t now)
{
    auto found = codes_.find(phone);
    if (found == codes_.end())
        return CodeCheck::Wrong;
    Code& live = found->second;
    if (now - live.sentAt > kCodeLifetime) {
        codes_.erase(found);
        return CodeCheck::Expired;
    }
    if (live.purpose != purpose || code.size() != live.digits.size() ||
        CRYPTO_memcmp(code.data(), live.digits.data(), code.size()) != 0) {
        if (++live.wrongTries >= kWrongTries)
            codes_.erase(found);
        return CodeCheck::Wrong;
    }
    codes_.erase(found);
    return CodeCheck::Taken;
}

std::optional<std::string> Accounts::lastCode(const std::string& phone) const
{
    auto found = sent_.find(phone);
    if (found == sent_.end())
        return std::nullopt;
    return found->second;
}

} // namespace demo
