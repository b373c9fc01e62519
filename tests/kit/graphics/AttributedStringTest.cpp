#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Utf16.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const kit::Color green{149 / 255.0, 207 / 255.0, 88 / 255.0, 1};
const kit::Color grey{0.2, 0.2, 0.2, 1};

// 抗病毒 (3 units, 9 bytes), a seedling emoji (a surrogate pair: 2 units, 4 bytes), 剂 (1 unit, 3 bytes).
const std::string mixed = "抗病毒🌱剂";

std::vector<kit::Range> greenRanges(const kit::AttributedString& s)
{
    std::vector<kit::Range> ranges;
    for (const auto& run : s.runs())
        if (run.attributes.foregroundColor == green)
            ranges.push_back(run.range);
    return ranges;
}

} // namespace

TEST(Utf16, CountsAndConvertsOffsetsAroundSurrogatePairs)
{
    EXPECT_EQ(kit::utf16::length(mixed), 6u);
    EXPECT_EQ(kit::utf16::length(""), 0u);
    EXPECT_EQ(kit::utf16::length("a\xFF"
                                 "b"),
        3u)
        << "a malformed byte counts as one unit";
    EXPECT_EQ(kit::utf16::length("\xE4\xB8"), 2u) << "a cut-off character: each byte alone";

    struct Case {
        std::size_t utf16;
        std::size_t utf8;
    };
    // 4 lies inside the pair and maps to its start; 99 is past the end.
    for (Case c : {Case{0, 0}, {1, 3}, {3, 9}, {4, 9}, {5, 13}, {6, 16}, {99, 16}})
        EXPECT_EQ(kit::utf16::toUtf8Offset(mixed, c.utf16), c.utf8) << c.utf16;
    // Byte 11 lies inside the emoji, byte 4 inside 病.
    for (Case c : {Case{0, 0}, {1, 4}, {3, 9}, {3, 11}, {5, 13}, {6, 16}, {6, 99}})
        EXPECT_EQ(kit::utf16::fromUtf8Offset(mixed, c.utf8), c.utf16) << c.utf8;
}

TEST(AttributedString, ColoursRangesInUtf16Units)
{
    kit::AttributedString s(mixed, {grey, kit::Font::systemFont(13), kit::LineBreakMode::TruncateTail});
    EXPECT_EQ(s.length(), 6u);
    s.addColor({1, 4}, green); // 病毒 and the emoji

    EXPECT_EQ(s.colorAt(0), grey);
    EXPECT_EQ(s.colorAt(1), green);
    EXPECT_EQ(s.colorAt(4), green) << "second half of the pair";
    EXPECT_EQ(s.colorAt(5), grey);
    EXPECT_EQ(s.colorAt(6), std::nullopt) << "past the end";
    EXPECT_EQ(s.fontAt(3), kit::Font::systemFont(13)) << "adding a colour keeps the other attributes";
    EXPECT_EQ(s.attributesAt(3).lineBreakMode, kit::LineBreakMode::TruncateTail);
    ASSERT_EQ(s.runs().size(), 3u);

    s.addColor({0, 6}, grey);
    EXPECT_EQ(s.runs().size(), 1u) << "equal neighbours join again";

    s.setAttributes({4, 100}, {green});
    EXPECT_EQ(greenRanges(s), (std::vector<kit::Range>{{4, 2}})) << "a range past the end is cut";
    EXPECT_EQ(s.fontAt(5), std::nullopt) << "setAttributes replaces all attributes";
}

TEST(AttributedString, ReplacingKeepsOtherRunsInPlace)
{
    struct Case {
        const char* name;
        std::string text;
        kit::Range greenRange;
        kit::Range replace;
        std::string with;
        std::string expected;
        std::vector<kit::Range> expectedGreen;
    };
    const Case cases[] = {
        {"before the run shifts it", "抗病毒剂", {1, 2}, {0, 1}, "🌱🌱", "🌱🌱病毒剂", {{4, 2}}},
        {"deleting inside shrinks it", "抗病毒剂", {1, 2}, {1, 1}, "", "抗毒剂", {{1, 1}}},
        {"over its end cuts it", "抗病毒剂", {1, 2}, {2, 2}, "", "抗病", {{1, 1}}},
        {"replacement takes the first replaced character's look", "抗病毒剂", {1, 2}, {1, 2}, "🌱", "抗🌱剂", {{1, 2}}},
        {"insertion takes the look before it", "抗病毒剂", {1, 2}, {3, 0}, "X", "抗病毒X剂", {{1, 3}}},
        {"insertion at the start takes the look after it", "抗病毒剂", {0, 2}, {0, 0}, "X", "X抗病毒剂", {{0, 3}}},
        {"after the run leaves it", "抗病毒剂", {1, 2}, {3, 1}, "🌱", "抗病毒🌱", {{1, 2}}},
        {"a range edge inside a pair takes the whole character", "a🌱b", {3, 1}, {2, 1}, "", "ab", {{1, 1}}},
        {"a range past the end appends", "ab", {0, 1}, {10, 5}, "!", "ab!", {{0, 1}}},
        {"deleting everything leaves no runs", "抗病", {0, 2}, {0, 2}, "", "", {}},
    };
    for (const auto& c : cases) {
        kit::AttributedString s(c.text, {grey});
        s.addColor(c.greenRange, green);
        s.replaceCharacters(c.replace, c.with);
        EXPECT_EQ(s.string(), c.expected) << c.name;
        EXPECT_EQ(s.length(), kit::utf16::length(c.expected)) << c.name;
        EXPECT_EQ(greenRanges(s), c.expectedGreen) << c.name;
        std::size_t covered = 0;
        for (const auto& run : s.runs()) {
            EXPECT_EQ(run.range.location, covered) << c.name;
            covered = run.range.end();
        }
        EXPECT_EQ(covered, s.length()) << c.name << ": runs cover the whole text";
    }
}
