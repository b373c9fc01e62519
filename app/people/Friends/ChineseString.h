#pragma once
// Text helpers of the address book: cleaning a telephone number of punctuation, telling whether a
// text holds a Chinese character, and ordering names by their pinyin initials (ChineseFirstLetter
// reads them from a table made from ICU when the app is built).
#include <string>
#include <string_view>
#include <vector>

// One record of the ordering: the trimmed text and its sort key.
class ChineseString {
public:
    std::string string;
    std::string pinYin;

    std::string description() const;

    // The text without any character of the cleaning set (spaces, "-", "+", brackets and the like),
    // every other character kept in order.
    static std::string RemoveSpecialCharacter(std::string_view text);
    // At least one UTF-16 code unit from U+4E00 to U+9FFE.
    static bool isIncludeChineseInString(std::string_view text);

    // One record per text, trimmed at both ends, sorted by key: a text beginning with a Latin letter
    // is its own key with every word capitalised; any other is the upper-case initials of its code
    // units ("#" for each that is not Chinese); an empty text has an empty key.
    static std::vector<ChineseString> ReturnSortChineseArrar(const std::vector<std::string>& texts);
    // The trimmed texts in sorted order.
    static std::vector<std::string> SortArray(const std::vector<std::string>& texts);
    // The distinct initials of the sorted keys, in order; an empty key counts as "#".
    static std::vector<std::string> IndexArray(const std::vector<std::string>& texts);
    // The trimmed texts grouped by the initial of their key, in sorted order.
    static std::vector<std::vector<std::string>> LetterSortArray(const std::vector<std::string>& texts);
};

// The lower-case pinyin initial of a character from U+4E00 to U+9FA5; '#' for any other code unit.
char ChineseFirstLetter(char16_t unit);
