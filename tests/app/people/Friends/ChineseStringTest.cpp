/*
 * Pins down the text helpers behind sorting and grouping names by first letter. They cover
 * removing a set of punctuation, detecting Chinese text by code-unit range, the per-character
 * first-letter table, sort keys, and the ordering, index letters and groups built from those keys.
 * Each test lists inputs beside expected outputs, so a change to any helper shows which input
 * moved.
 */
#include "app/people/Friends/ChineseString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chinesetext {

TEST(ChineseString, RemoveSpecialCharacterTakesOutTheCleaningSetOnly)
{
    struct Case {
        const char* text;
        const char* cleaned;
    } cases[] = {
        {"(0) 1-2", "012"},
        {"+86 138-0013-8000", "8613800138000"},
        {"(010)8888-6666", "01088886666"},
        {"ab + cd", "abcd"},
        {"13800138000", "13800138000"},
        {"张三", "张三"},
        {"what?", "what?"}, // the basic-Latin question mark stays
        {"what？", "what"}, // the full-width one goes
        {"《书》【注】「引」『号』", "书注引号"},
        {"￥5，€6。", "5，6。"}, // full-width comma and ideographic full stop are not in the set
        {"a\u00A0b:c;d!e'f\"g=h%i\\j", "a\u00A0b:c;d!e'f\"g=h%i\\j"},
        {"a—b_c$d¤e§f¨g", "abcdefg"},
        {"", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(ChineseString::RemoveSpecialCharacter(c.text), c.cleaned) << c.text;
}

// U+9FFE counts as Chinese and U+9FFF does not, so the range is inclusive at both ends.
TEST(ChineseString, ChineseIsTheRangeFromU4E00ToU9FFE)
{
    struct Case {
        const char* text;
        bool chinese;
    } cases[] = {
        {"一", true}, // U+4E00 counts as Chinese like every other ideograph
        {"一一", true},
        {"丁", true}, // U+4E01
        {"abc丁", true},
        {"\u9FFE", true},
        {"\u9FFF", false},
        {"\u4DFF", false},
        {"\U00020000", false}, // outside the basic plane its code units are surrogates
        {"zhang san 123", false},
        {"", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(ChineseString::isIncludeChineseInString(c.text), c.chinese) << c.text;
}

// The table covers U+4E00 to U+9FA5. Units beyond it, Latin letters, digits and a lone surrogate
// all give '#'.
TEST(ChineseString, FirstLetterComesFromTheTable)
{
    struct Case {
        char16_t unit;
        char letter;
    } cases[] = {
        {u'\u4E00', 'y'},
        {u'\u4E01', 'd'},
        {u'\u4E03', 'q'},
        {u'\u4E07', 'w'},
        {u'\u4E09', 's'},
        {u'\u4E0D', 'b'},
        {u'\u4E1C', 'd'},
        {u'\u9FA4', 'x'},
        {u'\u9FA5', 'y'},
        {u'张', 'z'},
        {u'王', 'w'},
        {u'李', 'l'},
        {u'绿', 'l'},
        {u'阿', 'a'},
        {u'欧', 'o'},
        {u'兙', 's'},
        {u'瓱', 'm'}, // read by their Chinese names where ICU has no reading
        {u'\u9FA6', '#'},
        {u'\u4DFF', '#'},
        {u'a', '#'},
        {u'Z', '#'},
        {u'7', '#'},
        {char16_t(0xD840), '#'},
    };
    for (auto& c : cases)
        EXPECT_EQ(ChineseFirstLetter(c.unit), c.letter) << std::hex << int(c.unit);
}

// Walks the whole table: every entry is a lowercase letter and never i, u or v.
TEST(ChineseString, EveryCharacterOfTheTableHasALetterButIUAndV)
{
    for (char16_t unit = 0x4E00; unit <= 0x9FA5; ++unit) {
        char letter = ChineseFirstLetter(unit);
        ASSERT_TRUE(letter >= 'a' && letter <= 'z' && letter != 'i' && letter != 'u' && letter != 'v')
            << std::hex << int(unit) << " gives " << letter;
    }
}

// Latin text is trimmed, and each word is capitalised with the rest lowercased. Other text gets
// one key letter per UTF-16 unit: the upper-case initial of a Chinese character, or '#' for
// anything else. A character outside the basic plane therefore gives "##". Text of only spaces
// gives an empty string and an empty key.
TEST(ChineseString, KeysCapitaliseLatinTextsAndSpellInitialsOfTheOthers)
{
    struct Case {
        const char* text;
        const char* string;
        const char* key;
    } cases[] = {
        {"  hello world \n", "hello world", "Hello World"},
        {"mcDONALD", "mcDONALD", "Mcdonald"},
        {"张三丰", "张三丰", "ZSF"},
        {"王五123", "王五123", "WW###"},
        {"1号", "1号", "#H"},
        {"\U00020000", "\U00020000", "##"},
        {"   ", "", ""},
    };
    for (auto& c : cases) {
        auto records = ChineseString::ReturnSortChineseArrar({c.text});
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].string, c.string) << c.text;
        EXPECT_EQ(records[0].pinYin, c.key) << c.text;
    }
}

TEST(ChineseString, OrderingIndexesAndGroupsByInitial)
{
    // Keys compare case-sensitively: "LS" comes before "Lily" because 'S' sorts before 'i', and
    // "ZS" before "Zoe". The empty key comes first and "#H" before any letter.
    const std::vector<std::string> names{"王五", "zoe", "李四", "", "张三", "Lily", "8号", "王二"};
    // Keys: WW, Zoe, LS, (empty), ZS, Lily, #H, WE.
    EXPECT_EQ(ChineseString::SortArray(names),
        (std::vector<std::string>{"", "8号", "李四", "Lily", "王二", "王五", "张三", "zoe"}));
    // There is one index letter per distinct initial, and the empty key and '#' share "#".
    EXPECT_EQ(ChineseString::IndexArray(names), (std::vector<std::string>{"#", "L", "W", "Z"}));
    EXPECT_EQ(ChineseString::LetterSortArray(names),
        (std::vector<std::vector<std::string>>{{"", "8号"}, {"李四", "Lily"}, {"王二", "王五"}, {"张三", "zoe"}}));
}

TEST(ChineseString, AnOnlyEmptyKeyIsIndexedAsHash)
{
    // Both "" and " " give empty keys, which are still indexed as "#". No names give no index.
    EXPECT_EQ(ChineseString::IndexArray({"", " "}), (std::vector<std::string>{"#"}));
    EXPECT_EQ(ChineseString::LetterSortArray({""}), (std::vector<std::vector<std::string>>{{""}}));
    EXPECT_TRUE(ChineseString::IndexArray({}).empty());
}

} // namespace chinesetext
