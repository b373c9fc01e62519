#pragma once
// The address book as the friends list shows it: every contact's name and cleaned number, grouped
// in the sections of the phone's indexed collation (empty ones left out) and ordered within each by
// the collation of the name, then the number. Built off the main thread; a plain value.
#include "kit/device/VCard.h"

#include <string>
#include <vector>

struct TLContactGroups {
    std::vector<std::string> indexArray; // titles of the sections that have contacts
    std::vector<int> sectionArr; // the collation's number of each of those sections
    std::vector<std::vector<std::string>> nameArr; // per section, the names in order
    std::vector<std::vector<std::string>> numberArr; // per section, the numbers, parallel to nameArr
    std::vector<std::vector<std::string>> pinyinArr; // per section, the pinyin of names with Chinese in them

    // The name is the composite name, else the first and last names, else the number; the number is
    // the contact's last one, cleaned of punctuation, or empty.
    static TLContactGroups groupPeople(const std::vector<kit::Contact>& people);

    bool empty() const { return indexArray.empty(); }
    // Every number in display order, separated by single commas (an empty number leaves its place).
    std::string joinedNumbers() const;
};
