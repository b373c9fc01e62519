#pragma once
// The service's secrets about accounts: passwords kept only as Argon2id hashes (OWASP's cost: 19 MiB,
// two passes, one lane), and the SMS codes sent to phones. Codes go out through the SMS gateway, the
// one line of the console and log that carries them; nothing else here is ever written out.
// A code serves one purpose for one phone, for five minutes and five wrong tries; a phone gets a
// code at most once a minute and five times an hour, and a client asks for ten an hour. Times are Unix seconds from the
// caller. Not locked: the store calls it under its own lock, all but verifyPassword.
#include "tools/demo-service/RecentEvents.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <semaphore>
#include <string>

namespace demo {

// Bytes from the OS's random source, through OpenSSL; throws std::runtime_error when it has none.
std::string randomBytes(std::size_t count);

enum class CodePurpose { Register, ResetPassword, BindPhone };
enum class CodeCheck { Taken, Wrong, Expired };

class Accounts {
public:
    // With a fixed code every SMS carries that code (for scripted tours); else each is random.
    // Light hashing, Argon2id at its least cost, and the hook inside each check are for tests only.
    explicit Accounts(std::string fixedCode = {}, bool lightHashing = false, std::function<void()> whileChecking = {});

    // Replaces the user's password.
    void setPassword(std::int64_t uid, const std::string& password);
    // Whether the password is the one kept as the record (none matches an empty record). Safe on any
    // thread without the store's lock: it is most of a sign-in's time. Two hash at a time; the
    // others wait their turn.
    bool verifyPassword(const std::string& record, const std::string& password) const;
    // The user's password as kept: an Argon2id string with its cost and salt; empty for none.
    std::string passwordRecord(std::int64_t uid) const;

    // A new code for the phone and purpose (six random digits unless fixed), replacing an earlier one
    // of that purpose only, handed to the SMS gateway; false, sending nothing, when the phone or the
    // asking client (its address) had its codes for now.
    bool sendCode(const std::string& phone, const std::string& client, CodePurpose purpose, std::int64_t now);
    // Taken once for the live code last sent to the phone for the purpose; the code is used up then.
    CodeCheck takeCode(const std::string& phone, CodePurpose purpose, const std::string& code, std::int64_t now);
    // The code the phone last received within the hour, for journeys that read their SMS.
    std::optional<std::string> lastCode(const std::string& phone) const;

private:
    std::string fixedCode_;
    bool lightHashing_;
    std::function<void()> whileChecking_;
    mutable std::counting_semaphore<2> hashing_{2};
    std::map<std::int64_t, std::string> credentials_; // uid -> Argon2id string
    struct Code {
        std::string digits;
        std::int64_t sentAt;
        int wrongTries = 0;
    };
    std::map<std::pair<std::string, CodePurpose>, Code> codes_; // (phone, purpose) -> code not yet used
    struct Sent {
        std::string digits;
        std::int64_t at;
    };
    std::map<std::string, Sent> sent_; // phone -> the last code sent
    RecentEvents sendings_; // by phone
    RecentEvents clientSendings_; // by the asking client's address
};

} // namespace demo
