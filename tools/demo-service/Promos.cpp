/*
 * Unknown codes are refused first. Then inserting (user, code) into the set tells a first
 * redemption from a repeat.
 */
#include "tools/demo-service/Promos.h"

#include <algorithm>
#include <iterator>

namespace demo::promos {

Outcome Redemptions::redeem(std::int64_t user, const std::string& code)
{
    if (std::find(std::begin(kCodes), std::end(kCodes), code) == std::end(kCodes))
        return Outcome::Unknown;
    return taken_.emplace(user, code).second ? Outcome::Accepted : Outcome::AlreadyTaken;
}

} // namespace demo::promos
