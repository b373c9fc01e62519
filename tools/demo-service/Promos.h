#pragma once
// Promo codes on the demo service: a few fixed codes, each taken once per user, compared exactly as
// sent (the app sends the code the user confirmed).
#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace demo::promos {

// The codes the demo service knows.
inline constexpr const char* kCodes[] = {"CHUNGENG2026", "QINGHE88"};

enum class Outcome { Accepted, Unknown, AlreadyTaken };

class Redemptions {
public:
    Outcome redeem(std::int64_t user, const std::string& code);

private:
    std::set<std::pair<std::int64_t, std::string>> taken_;
};

} // namespace demo::promos
