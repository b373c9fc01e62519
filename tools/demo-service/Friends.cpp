/*
 * Matches an address book's comma-separated numbers against the users' numbers and answers one
 * entry per number, in the order sent. The users are indexed by phone once per call, leaving out
 * the viewer and anyone without a number, so the viewer's own number answers as nobody.
 */
#include "tools/demo-service/Friends.h"

#include <map>
#include <vector>

namespace demo::friends {

namespace {

// The texts between commas; none for an empty text.
std::vector<std::string> splitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    for (std::size_t start = 0;;) {
        std::size_t comma = text.find(',', start);
        // An empty part between two commas is kept: "1,,2" gives three parts, and the middle one
        // answers as nobody.
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// A mobile number written with the country's prefix 86 is the same number without it.
std::string withoutCountryPrefix(const std::string& phone)
{
    // Only a 13-character text starting with 86 loses those two characters; a shorter number
    // starting with 86 stays whole.
    return phone.size() == 13 && phone.starts_with("86") ? phone.substr(2) : phone;
}

} // namespace

kit::Value matchContacts(const Viewpoint& view, const std::string& phones, const Relation& relation)
{
    std::map<std::string, const User*> byPhone;
    // emplace keeps the first user met when two users share a number.
    for (const auto& user : view.data.users)
        if (!user.phone.empty() && user.id != view.viewer)
            byPhone.emplace(user.phone, &user);

    kit::Value data = kit::Value::array();
    for (const auto& phone : splitAtCommas(phones)) {
        auto found = byPhone.find(withoutCountryPrefix(phone));
        if (found == byPhone.end()) {
            // The entry echoes the number as it was sent, prefix included, so the caller can pair
            // answers with its list.
            data.push_back({{"phone", phone}, {"id", 0}, {"name", ""}, {"portraitThumb", ""}, {"rel", 0}});
            continue;
        }
        const User& user = *found->second;
        data.push_back({{"phone", phone}, {"id", user.id}, {"name", user.name},
            {"portraitThumb", view.baseURL + user.portrait.thumb}, {"rel", relation(user)}});
    }
    return {{"data", std::move(data)}};
}

} // namespace demo::friends
