/*
 * Groups address-book contacts into collation sections for the friends list. Each contact becomes
 * an Entry holding its cleaned last number, its display name, pinyin (only when the name contains
 * Chinese), the collation's sort key and its section. The entries are stable-sorted by section,
 * then sort key, then number, and walked once, opening a new set of parallel rows whenever the
 * section changes. joinedNumbers flattens numberArr in that same display order.
 */
#include "app/people/Friends/TLContactGroups.h"

#include "app/people/Friends/ChineseString.h"
#include "kit/foundation/IndexedCollation.h"
#include "kit/foundation/Pinyin.h"

#include <algorithm>

namespace {

// One contact's values kept together so the sort moves them as a unit; section indexes the
// collation's sectionTitles.
struct Entry {
    std::string name;
    std::string number;
    std::string pinyin;
    std::string sortKey;
    int section = 0;
};

std::string nameOf(const kit::Contact& person, const std::string& number)
{
    if (!person.compositeName.empty())
        return person.compositeName;
    if (!person.lastName.empty())
        return person.firstName + " " + person.lastName;
    if (!person.firstName.empty())
        return person.firstName;
    return number;
}

} // namespace

TLContactGroups TLContactGroups::groupPeople(const std::vector<kit::Contact>& people)
{
    auto& collation = kit::IndexedCollation::current();
    std::vector<Entry> entries;
    entries.reserve(people.size());
    for (auto& person : people) {
        Entry entry;
        // A contact with no phones gets an empty number, which nameOf can then also fall back to.
        entry.number =
            person.phones.empty() ? std::string() : ChineseString::RemoveSpecialCharacter(person.phones.back());
        entry.name = nameOf(person, entry.number);
        if (ChineseString::isIncludeChineseInString(entry.name))
            entry.pinyin = kit::pinyinOf(entry.name);
        entry.sortKey = collation.sortKey(entry.name);
        entry.section = collation.sectionForString(entry.name);
        entries.push_back(std::move(entry));
    }
    // Stable, so entries equal in section, sort key and number keep their address-book order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.section != b.section)
            return a.section < b.section;
        if (a.sortKey != b.sortKey)
            return a.sortKey < b.sortKey;
        return a.number < b.number;
    });

    TLContactGroups groups;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // After the sort, each section forms one contiguous run, so only sections that have
        // contacts open rows: sections 0, 0, 3 give sectionArr {0, 3} and two title entries.
        if (i == 0 || entries[i].section != entries[i - 1].section) {
            groups.indexArray.push_back(collation.sectionTitles().at(entries[i].section));
            groups.sectionArr.push_back(entries[i].section);
            groups.nameArr.emplace_back();
            groups.numberArr.emplace_back();
            groups.pinyinArr.emplace_back();
        }
        groups.nameArr.back().push_back(std::move(entries[i].name));
        groups.numberArr.back().push_back(std::move(entries[i].number));
        groups.pinyinArr.back().push_back(std::move(entries[i].pinyin));
    }
    return groups;
}

std::string TLContactGroups::joinedNumbers() const
{
    std::string joined;
    bool first = true;
    // The flag puts commas only between numbers: {{"1","2"},{"3"}} gives "1,2,3", and an empty
    // number between two others gives "1,,3".
    for (auto& section : numberArr)
        for (auto& number : section) {
            if (!first)
                joined += ',';
            joined += number;
            first = false;
        }
    return joined;
}
