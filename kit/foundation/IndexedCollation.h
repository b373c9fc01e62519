#pragma once
// The phone's indexed collation for lists with a letter index, from ICU for the locale zh_CN: the
// section titles A to Z and "#" last, the section a text falls in (Chinese by the pinyin of its
// first character, digits, symbols and other scripts under "#") and the order of texts within a
// section (pinyin collation). Safe from any thread.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class IndexedCollation {
public:
    static const IndexedCollation& current();
    ~IndexedCollation();

    const std::vector<std::string>& sectionTitles() const { return titles_; }
    int sectionForString(std::string_view text) const;
    // Bytes that compare (as plain strings) in the collation's order.
    std::string sortKey(std::string_view text) const;

private:
    IndexedCollation();

    struct Icu;
    std::unique_ptr<Icu> icu_;
    std::vector<std::string> titles_;
    // Per bucket of the alphabet, its section.
    std::vector<int> sectionOfBucket_;
};

} // namespace kit
