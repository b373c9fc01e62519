#pragma once
// The service's secrets about accounts: passwords kept only as Argon2id hashes (OWASP's cost: 19 MiB,
// two passes, one lane), and the SMS codes sent to phones. Codes go out through the SMS gateway, the
// one line of the console and log that carries them; nothing else here is ever written out.
// A code serves one purpose for one phone, for five minutes and five wrong tries; a phone gets a
// code at most once a minute and five times an hour. Times are Unix seconds from the caller.
// Not locked: the store calls it under its own lock.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace demo {

// Bytes from the OS's random source, through OpenSSL; throws std::runtime_error when it has none.
std::string randomBytes(std::size_t count);

enum class CodePurpose { Register, ResetPassword, BindPhone };
enum class CodeCheck { Taken, Wrong, Expired };

class Accounts {
public:
    // With a fixed code every SMS carries that code (for scripted tours); else each is random.
    // Light hashing, Argon2id at its least cost, is for tests only.
    explicit Accounts(std::string fixedCode = {}, bool lightHashing = false);

    // Replaces the user's password.
    void setPassword(std::int64_t uid, const std::string& password);
    bool checkPassword(std::int64_t uid, const std::string& password) const;
    // The user's password as kept: an Argon2id string with its cost and salt; empty for none.
    std::string passwordRecord(std::int64_t uid) const;

    // A new code for the phone and purpose (six random digits unless fixed), replacing an earlier
    // one, handed to the SMS gateway; false, sending nothing, when the phone had its codes for now.
    bool sendCode(const std::string& phone, CodePurpose purpose, std::int64_t now);
    // Taken once for the live code last sent to the phone for the purpose; the code is used up then.
    CodeCheck takeCode(const std::string& phone, CodePurpose purpose, const std::string& code, std::int64_t now);
    // The code the phone would have received, for journeys that read their SMS.
    std::optional<std::string> lastCode(const std::string& phone) const;

private:
    std::string fixedCode_;
    bool lightHashing_;
    std::map<std::int64_t, std::string> credentials_; // uid -> Argon2id string
    struct Code {
        std::string digits;
        CodePurpose purpose;
        std::int64_t sentAt;
        int wrongTries = 0;
    };
    std::map<std::string, Code> codes_; // phone -> code not yet used
    std::map<std::string, std::vector<std::int64_t>> sendings_; // phone -> times of its codes in the last hour
    std::map<std::string, std::string> sent_; // phone -> last code sent
};

} // namespace demo
