/*
 * Checks how TLContactGroups::groupPeople turns address-book contacts into letter sections. The
 * result holds parallel arrays of index letters, collation section numbers, names, numbers and
 * pinyin, with one inner list per section. joinedNumbers() flattens the numbers in section order
 * into the comma list that is uploaded. A death test checks the process still exits with code 0
 * when it quits while grouping runs on another queue.
 */
#include "app/people/Friends/TLContactGroups.h"
#include "kit/foundation/DispatchQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace contactgroups {

// The parameters come in the order composite, phones, first, last, but the contact is built as
// composite, last, first, phones.
kit::Contact person(
    std::string composite, std::vector<std::string> phones, std::string first = {}, std::string last = {})
{
    return {std::move(composite), std::move(last), std::move(first), std::move(phones)};
}

TEST(TLContactGroups, SectionsByLetterInCollationOrderWithoutEmptyOnes)
{
    // A mix of Chinese names, Latin names and a name that begins with digits, each with
    // differently punctuated numbers.
    auto groups = TLContactGroups::groupPeople({
        person("张三", {"138 0013 8000"}),
        person("Bob", {"+1 (555) 010-9999"}),
        person("阿姨", {"13900000000"}),
        person("李四", {"13700000000"}),
        person("Lily", {"13600000000"}),
        person("110报警", {"110"}),
        person("张丰", {"13500000000"}),
    });
    // Letters with no contacts get no section, and the name that begins with digits goes under "#"
    // at the end.
    EXPECT_EQ(groups.indexArray, (std::vector<std::string>{"A", "B", "L", "Z", "#"}));
    EXPECT_EQ(groups.sectionArr, (std::vector<int>{0, 1, 11, 25, 26})) << "the collation's own numbers";
    EXPECT_EQ(groups.nameArr,
        (std::vector<std::vector<std::string>>{{"阿姨"}, {"Bob"}, {"李四", "Lily"}, {"张丰", "张三"}, {"110报警"}}));
    // Spaces, brackets, dashes and "+" are dropped, so "+1 (555) 010-9999" is sent as 15550109999.
    EXPECT_EQ(groups.numberArr,
        (std::vector<std::vector<std::string>>{{"13900000000"}, {"15550109999"}, {"13700000000", "13600000000"},
            {"13500000000", "13800138000"}, {"110"}}));
    // The Latin name has an empty pinyin entry beside 李四's.
    EXPECT_EQ(groups.pinyinArr[2], (std::vector<std::string>{"lisi", ""}));
    EXPECT_EQ(groups.joinedNumbers(), "13900000000,15550109999,13700000000,13600000000,13500000000,13800138000,110");
}

TEST(TLContactGroups, NamesAndNumbersOfEachKindOfCard)
{
    struct Case {
        kit::Contact card;
        const char* name;
        const char* number;
    } cases[] = {
        {person("王五", {"13800000001", "+86 139-0000-0002"}), "王五", "8613900000002"}, // the last number
        {person("", {"(010) 8888-6666"}, "Ann", "Lee"), "Ann Lee", "01088886666"},
        {person("", {"13800000003"}, "Ann"), "Ann", "13800000003"},
        {person("", {"13800000004"}, "", "Lee"), " Lee", "13800000004"},
        {person("", {"13800000005"}), "13800000005", "13800000005"}, // nothing else to call it
        {person("没有号码", {}), "没有号码", ""},
    };
    for (auto& c : cases) {
        auto groups = TLContactGroups::groupPeople({c.card});
        ASSERT_EQ(groups.nameArr.size(), 1u) << c.name;
        EXPECT_EQ(groups.nameArr[0], std::vector<std::string>{c.name});
        EXPECT_EQ(groups.numberArr[0], std::vector<std::string>{c.number}) << c.name;
    }
}

TEST(TLContactGroups, AContactWithoutNumberKeepsItsEmptyPlace)
{
    auto groups = TLContactGroups::groupPeople({
        person("阿明", {"13800000001"}),
        person("阿红", {}),
        person("阿杰", {"13800000003"}),
    });
    EXPECT_EQ(groups.numberArr.at(0), (std::vector<std::string>{"", "13800000003", "13800000001"}));
    // The empty number still takes its place, so the joined string begins with a comma.
    EXPECT_EQ(groups.joinedNumbers(), ",13800000003,13800000001");
}

TEST(TLContactGroups, AnEmptyBookHasNoSectionsAndSendsNothing)
{
    auto groups = TLContactGroups::groupPeople({});
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(groups.joinedNumbers(), "");
}

} // namespace contactgroups

namespace contactgroups {

// The app may quit while a screen's queue is still grouping the book: what the grouping uses (the
// collation, the pinyin) must outlive the exit's clean-up of the main thread.
TEST(TLContactGroupsDeathTest, QuittingWhileTheBookIsGroupedEndsCleanly)
{
    // The threadsafe style runs the child from a fresh start of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<kit::Contact> book;
    // 2000 contacts, half Chinese and half Latin, so each round of grouping takes a while.
    for (int i = 0; i < 2000; ++i)
        book.push_back(person(i % 2 ? "张" + std::to_string(i) : "Lily " + std::to_string(i), {std::to_string(i)}));
    EXPECT_EXIT(
        {
            std::atomic<bool> grouping{false};
            auto queue = kit::DispatchQueue::serial("test.grouping");
            queue->async([&] {
                for (;;) {
                    const auto groups = TLContactGroups::groupPeople(book);
                    // Set only after a round ends; the loop has then started its next round, so
                    // the exit below lands in the middle of it.
                    grouping = !groups.indexArray.empty(); // from the second round on, exit comes mid-way
                }
            });
            while (!grouping)
                std::this_thread::yield();
            std::exit(0); // the queue is still grouping, and is never ended
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace contactgroups
