#pragma once
// One address-book contact as the friends screen knows it: the name from the phone, the cleaned
// number, and what the service answered about that number (user id, name there, avatar, relation).
// The list and the search results share the records, so a follow shows in both.
#include "kit/foundation/Format.h"

#include <charconv>
#include <cstdint>
#include <string>

// How the signed-in user and the contact stand.
enum TLContactRelation : std::int64_t {
    TLContactNotAUser = 0,
    TLContactStrangers = 1, // a user; neither follows the other
    TLContactFollowed = 2, // the signed-in user follows this user
    TLContactFollowsMe = 3, // this user follows the signed-in user
    TLContactMutual = 4,
};

struct TLContactInfo {
    std::string name;
    std::string tel; // cleaned of punctuation
    std::string pinyin; // of a name with Chinese in it, for the search; empty for any other
    std::string subTitle; // the name in the service; empty for a contact who is not a user
    std::string avatorUrl;
    std::int64_t uid = 0; // 0 for a contact who is not a user
    std::int64_t rel = TLContactNotAUser;
    std::string email; // the address book's; nothing fills it yet
    int sectionNumber = 0; // the collation section the grouping put the contact in

    // The number's leading digits as an integer; 0 when there are none.
    std::int64_t telNumber() const
    {
        std::int64_t value = 0;
        std::from_chars(tel.data(), tel.data() + tel.size(), value);
        return value;
    }

    std::string description() const
    {
        return kit::format("name : %@\nsubTitle : %@\ntel : %@\n", {name, subTitle, tel});
    }
};
