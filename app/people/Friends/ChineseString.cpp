/*
 * Sorts and groups display names by a key of capital letters. A name that starts with a Latin
 * letter keys on its capitalised self; any other name gets one letter per UTF-16 unit from the
 * first-letter table, or '#' for a unit outside it. Each public sorter trims the names, builds the
 * keys and stable-sorts them afresh through ReturnSortChineseArrar. IndexArray and LetterSortArray
 * then walk that order, cutting wherever the key's first character changes. '#' sorts before 'A',
 * so names without a letter come first.
 */
#include "app/people/Friends/ChineseString.h"

#include "kit/foundation/Trim.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

// One letter per character from U+4E00 to U+9FA5 (tools/first-letters).
extern const char kChineseFirstLetters[];

namespace {

constexpr char16_t kFirstTableCharacter = 0x4E00;
constexpr char16_t kLastTableCharacter = 0x9FA5;

// The punctuation a telephone number may be written with, as the address book has always cleaned it.
constexpr std::u32string_view kCleaningSet =
    U",.？-、 ~￥#&<>《》()[]{}【】^@/￡¤|§¨「」『』￠￢￣~@#&*（）——+|《》$_€";

bool startsWithLatinLetter(const std::string& text)
{
    return !text.empty() && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

// Every word capitalised by ICU's word boundaries: first letter upper case, the rest lower.
std::string capitalised(const std::string& text)
{
    auto unicode = icu::UnicodeString::fromUTF8(text);
    unicode.toTitle(nullptr, icu::Locale::getRoot());
    std::string out;
    return unicode.toUTF8String(out);
}

std::string sortKey(const std::string& text)
{
    // "bob lee" becomes "Bob Lee". Only the first character decides, so "a张" is capitalised, not
    // looked up.
    if (text.empty() || startsWithLatinLetter(text))
        return text.empty() ? text : capitalised(text);
    std::string key;
    auto unicode = icu::UnicodeString::fromUTF8(text);
    for (int i = 0; i < unicode.length(); ++i) {
        // This indexes UTF-16 units, so each half of a surrogate pair is a unit outside the table
        // and adds '#'. A table letter 'z' becomes 'Z'.
        char letter = ChineseFirstLetter(unicode[i]);
        key += letter == '#' ? '#' : static_cast<char>(letter - 'a' + 'A');
    }
    return key;
}

// A record whose key is empty groups with the other records without a letter.
char initialOf(const ChineseString& record)
{
    return record.pinYin.empty() ? '#' : record.pinYin[0];
}

} // namespace

char ChineseFirstLetter(char16_t unit)
{
    // 0x4E00 reads entry 0 and 0x9FA5 reads entry 20901.
    if (unit < kFirstTableCharacter || unit > kLastTableCharacter)
        return '#';
    return kChineseFirstLetters[unit - kFirstTableCharacter];
}

std::string ChineseString::description() const
{
    return "name : " + string + "\nsubTitle : " + pinYin + "\n";
}

std::string ChineseString::RemoveSpecialCharacter(std::string_view text)
{
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    icu::UnicodeString kept;
    // The loop steps by code point, so a character outside the BMP is kept or dropped whole.
    // "138-0000 1111" gives "13800001111".
    for (int32_t i = 0; i < unicode.length(); i = unicode.moveIndex32(i, 1)) {
        UChar32 character = unicode.char32At(i);
        if (kCleaningSet.find(static_cast<char32_t>(character)) == std::u32string_view::npos)
            kept.append(character);
    }
    std::string out;
    return kept.toUTF8String(out);
}

bool ChineseString::isIncludeChineseInString(std::string_view text)
{
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    for (int32_t i = 0; i < unicode.length(); ++i)
        if (unicode[i] >= 0x4E00 && unicode[i] <= 0x9FFE)
            return true;
    return false;
}

std::vector<ChineseString> ChineseString::ReturnSortChineseArrar(const std::vector<std::string>& texts)
{
    std::vector<ChineseString> records;
    records.reserve(texts.size());
    for (auto& text : texts) {
        ChineseString record;
        record.string = kit::trimmingBlanksAndBreaks(text);
        record.pinYin = sortKey(record.string);
        records.push_back(std::move(record));
    }
    // The sort is stable, so names with the same key keep their input order. An empty name's key
    // "" sorts first.
    std::stable_sort(records.begin(), records.end(), [](auto& a, auto& b) { return a.pinYin < b.pinYin; });
    return records;
}

std::vector<std::string> ChineseString::SortArray(const std::vector<std::string>& texts)
{
    std::vector<std::string> sorted;
    for (auto& record : ReturnSortChineseArrar(texts))
        sorted.push_back(record.string);
    return sorted;
}

std::vector<std::string> ChineseString::IndexArray(const std::vector<std::string>& texts)
{
    std::vector<std::string> initials;
    for (auto& record : ReturnSortChineseArrar(texts)) {
        std::string initial(1, initialOf(record));
        // The keys arrive sorted, so comparing with the last initial is enough to keep each
        // initial once.
        if (initials.empty() || initials.back() != initial)
            initials.push_back(initial);
    }
    return initials;
}

std::vector<std::vector<std::string>> ChineseString::LetterSortArray(const std::vector<std::string>& texts)
{
    std::vector<std::vector<std::string>> groups;
    char previous = 0;
    for (auto& record : ReturnSortChineseArrar(texts)) {
        // previous starts at 0, but the empty check opens the first group. An empty input gives no
        // groups.
        if (groups.empty() || initialOf(record) != previous)
            groups.emplace_back();
        groups.back().push_back(record.string);
        previous = initialOf(record);
    }
    return groups;
}
