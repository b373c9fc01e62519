/*
 * Keeps the demo service's password records and SMS codes. Passwords are stored as libsodium
 * Argon2id strings and checked one at a time under a guard. Codes are limited per phone and per
 * client over a sliding window, kept per phone and purpose with a lifetime and a cap on wrong
 * tries, and used once. A separate per-phone note of the last code sent backs lastCode, and
 * takeCode never clears it.
 */
#include "tools/demo-service/Accounts.h"

#include "tools/demo-service/LogField.h"

#include "kit/foundation/Log.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sodium.h>

#include <stdexcept>

namespace demo {

// Fills a string of count bytes from OpenSSL's RAND_bytes and throws rather than return bytes the
// generator did not supply.
std::string randomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        throw std::runtime_error("no random bytes");
    return bytes;
}

namespace {

// The time limits below are in the same units as the now arguments the methods take.
constexpr std::int64_t kCodeLifetime = 5 * 60;
constexpr int kWrongTries = 5;
constexpr std::int64_t kSendingGap = 60; // the app's own wait before it offers to send again
constexpr std::int64_t kSendingWindow = 60 * 60;
constexpr std::size_t kCodesPerWindow = 5;
constexpr std::size_t kCodesPerClient = 10;

// Reads four random bytes big-endian into a 32-bit number, then maps it into 100000..999999, so
// the code always has six digits; bytes 00 00 01 00 give 256 and the code "100256".
std::string randomCode()
{
    const std::string random = randomBytes(4);
    std::uint32_t number = 0;
    for (unsigned char byte : random)
        number = (number << 8) | byte;
    return std::to_string(100000 + number % 900000);
}

} // namespace

// An empty fixedCode makes sendCode draw random codes; a non-empty one is sent every time. Both
// sliding windows span kSendingWindow.
Accounts::Accounts(std::string fixedCode, bool lightHashing, std::function<void()> whileChecking)
    : fixedCode_(std::move(fixedCode)),
      lightHashing_(lightHashing),
      whileChecking_(std::move(whileChecking)),
      sendings_(kSendingWindow),
      clientSendings_(kSendingWindow)
{
    // crypto_pwhash needs libsodium started, so construction fails outright if it cannot be.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

// Light hashing uses libsodium's minimum Argon2id cost, otherwise 2 passes and 19 MiB. The new
// record replaces any earlier one for the uid.
void Accounts::setPassword(std::int64_t uid, const std::string& password)
{
    char record[crypto_pwhash_STRBYTES];
    const unsigned long long passes = lightHashing_ ? crypto_pwhash_argon2id_OPSLIMIT_MIN : 2;
    const std::size_t memory = lightHashing_ ? crypto_pwhash_argon2id_MEMLIMIT_MIN : 19 * 1024 * 1024;
    if (crypto_pwhash_str_alg(record, password.data(), password.size(), passes, memory, crypto_pwhash_ALG_ARGON2ID13) !=
        0)
        throw std::runtime_error("no memory to hash a password");
    credentials_[uid] = record;
}

// An empty record, which passwordRecord returns for an unknown uid, fails without hashing. The
// hashing_ guard is held around the check, and whileChecking_ runs while it is held.
bool Accounts::verifyPassword(const std::string& record, const std::string& password) const
{
    if (record.empty())
        return false;
    hashing_.acquire();
    if (whileChecking_)
        whileChecking_();
    const bool right = crypto_pwhash_str_verify(record.c_str(), password.data(), password.size()) == 0;
    hashing_.release();
    return right;
}

std::string Accounts::passwordRecord(std::int64_t uid) const
{
    auto found = credentials_.find(uid);
    return found == credentials_.end() ? std::string() : found->second;
}

// Refuses when the phone already has five sends in the window, when its latest send is under
// kSendingGap old (sent at 100, asked at 150: refused), or when the client has ten. Only accepted
// sends are recorded.
bool Accounts::sendCode(const std::string& phone, const std::string& client, CodePurpose purpose, std::int64_t now)
{
    const auto last = sendings_.latest(phone, now);
    if (sendings_.count(phone, now) >= kCodesPerWindow || (last && now - *last < kSendingGap) ||
        clientSendings_.count(client, now) >= kCodesPerClient)
        return false;
    sendings_.add(phone, now);
    clientSendings_.add(client, now);
    // Sent within the limits above, these hold only the last hour's phones.
    std::erase_if(codes_, [&](const auto& entry) { return now - entry.second.sentAt > kCodeLifetime; });
    std::erase_if(sent_, [&](const auto& entry) { return now - entry.second.at > kSendingWindow; });
    // A fresh Code replaces any earlier one for the same phone and purpose.
    std::string code = fixedCode_.empty() ? randomCode() : fixedCode_;
    codes_[{phone, purpose}] = Code{code, now};
    sent_[phone] = Sent{code, now};
    // The SMS gateway: the one place a code is written out.
    kit::log::info("SMS to " + logField(phone) + ": 您的Tillora验证码是" + code);
    return true;
}

// An unknown code, and a code of the wrong length, report Wrong. An expired code is dropped and
// reports Expired. The fifth wrong try drops the code, so later right guesses also get Wrong. A
// match is dropped too, making each code single-use.
CodeCheck Accounts::takeCode(const std::string& phone, CodePurpose purpose, const std::string& code, std::int64_t now)
{
    auto found = codes_.find({phone, purpose});
    if (found == codes_.end())
        return CodeCheck::Wrong;
    Code& live = found->second;
    if (now - live.sentAt > kCodeLifetime) {
        codes_.erase(found);
        return CodeCheck::Expired;
    }
    // CRYPTO_memcmp compares in time independent of where the bytes differ, once the lengths
    // agree.
    if (code.size() != live.digits.size() || CRYPTO_memcmp(code.data(), live.digits.data(), code.size()) != 0) {
        if (++live.wrongTries >= kWrongTries)
            codes_.erase(found);
        return CodeCheck::Wrong;
    }
    codes_.erase(found);
    return CodeCheck::Taken;
}

// Reads sent_, which takeCode leaves alone, so the code stays readable after it is used until a
// later send prunes it.
std::optional<std::string> Accounts::lastCode(const std::string& phone) const
{
    auto found = sent_.find(phone);
    return found == sent_.end() ? std::nullopt : std::optional(found->second.digits);
}

} // namespace demo
