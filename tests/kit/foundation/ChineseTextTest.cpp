/*
 * Checks pinyinOf, which writes Han characters as toneless lowercase syllables and leaves other
 * text alone. Also checks IndexedCollation::current(), which puts strings into 27 titled sections
 * and gives sort keys that order Chinese ahead of Latin text. Each table pairs an input with its
 * expected result, and every failure message names the input.
 */
#include "kit/foundation/IndexedCollation.h"
#include "kit/foundation/Pinyin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace chinesetextkit {

TEST(Pinyin, HanCharactersBecomeTonelessSyllablesAndTheRestStays)
{
    struct Case {
        const char* text;
        const char* pinyin;
    } cases[] = {
        {"张三", "zhangsan"},
        {"绿色", "lvse"}, // ü is written v
        {"女儿", "nver"},
        {"重庆", "zhongqing"}, // each character by its first reading, not the word's
        {"王五123", "wangwu123"},
        {"Lü 李", "Lü li"}, // only Han characters change
        {"ABC", "ABC"},
        {"", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(kit::pinyinOf(c.text), c.pinyin) << c.text;
}

TEST(IndexedCollation, TitlesAreTheLettersThenHash)
{
    // The titles are A through Z at indexes 0 to 25, then '#' at 26 for everything else.
    auto& titles = kit::IndexedCollation::current().sectionTitles();
    ASSERT_EQ(titles.size(), 27u);
    EXPECT_EQ(titles.front(), "A");
    EXPECT_EQ(titles[25], "Z");
    EXPECT_EQ(titles.back(), "#");
}

TEST(IndexedCollation, SectionsFollowTheFirstCharacter)
{
    auto& collation = kit::IndexedCollation::current();
    struct Case {
        const char* text;
        const char* title;
    } cases[] = {
        {"阿姨", "A"},
        {"张三", "Z"},
        {"李四", "L"},
        {"吕布", "L"},
        {"Bob", "B"},
        {"bob", "B"},
        {"Émile", "E"},
        {"ｚ", "Z"},
        {"123", "#"},
        {"", "#"},
        {"Ω", "#"},
        {"😀x", "#"},
    };
    // sectionForString answers an index into sectionTitles. Full-width and accented letters go to
    // their plain Latin letter, while digits, the empty string, other scripts and emoji go to '#'.
    for (auto& c : cases)
        EXPECT_EQ(collation.sectionTitles().at(collation.sectionForString(c.text)), c.title) << c.text;
}

TEST(IndexedCollation, SortKeysOrderChineseByPinyinAndLatinWithoutCase)
{
    auto& collation = kit::IndexedCollation::current();
    std::vector<std::string> names{"张三", "Carl", "爸爸", "bob", "阿姨", "李四", "Lily"};
    // The comparison uses only sortKey, so the result shows the keys' own order: Chinese comes
    // first by pinyin, and Latin compares without case, so bob sorts before Carl.
    std::sort(
        names.begin(), names.end(), [&](auto& a, auto& b) { return collation.sortKey(a) < collation.sortKey(b); });
    // Chinese before Latin letters, as the phone sorts: the section comes first in any list.
    EXPECT_EQ(names, (std::vector<std::string>{"阿姨", "爸爸", "李四", "张三", "bob", "Carl", "Lily"}));
}

} // namespace chinesetextkit
