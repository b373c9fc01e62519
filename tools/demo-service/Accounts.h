#pragma once
// The service's secrets about accounts: passwords kept only as a random salt and the SHA-256 of
// salt and password, and the SMS codes sent to phones. Codes go out through the SMS gateway, the
// one line of the console and log that carries them; nothing else here is ever written out.
// Not locked: the store calls it under its own lock.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace demo {

// Bytes from the OS's random source, through OpenSSL; throws std::runtime_error when it has none.
std::string randomBytes(std::size_t count);

class Accounts {
public:
    // With a fixed code every SMS carries that code (for scripted tours); else each is random.
    explicit Accounts(std::string fixedCode = {}) : fixedCode_(std::move(fixedCode)) {}

    // Replaces the user's password.
    void setPassword(std::int64_t uid, const std::string& password);
    bool checkPassword(std::int64_t uid, const std::string& password) const;

    // A new code for the phone (six random digits unless fixed), replacing an earlier one, handed to the SMS gateway.
    void sendCode(const std::string& phone);
    // True once for the code last sent to the phone; the code is used up then.
    bool takeCode(const std::string& phone, const std::string& code);
    // The code the phone would have received, for journeys that read their SMS.
    std::optional<std::string> lastCode(const std::string& phone) const;

private:
    struct Credential {
        std::string salt;
        std::string hash;
    };
    std::string fixedCode_;
    std::map<std::int64_t, Credential> credentials_;
    std::map<std::string, std::string> codes_; // phone -> code not yet used
    std::map<std::string, std::string> sent_; // phone -> last code sent
};

} // namespace demo
