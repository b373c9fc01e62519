/*
 * Drives the sex picker on a headless screen and records each code its callback hands back. open
 * builds the picker with a starting code, makes it the root of a navigation stack and settles.
 * checked reads which of the first three rows show a checkmark. Reports arrive only after the run
 * loop turns, so tests run the loop before reading reported.
 */
#include "app/people/Profile/DDSexSelectController.h"

#include "app/Library/DDNavigationController.h"
#include "kit/ui/lists/TableViewCell.h"
#include "tests/support/ScreenFixture.h"

#include <cstdint>
#include <vector>

namespace sexchoice {

class SexChoiceTest : public ScreenFixture {
protected:
    // Settling before returning lets the table lay out its rows before any test queries them; the
    // callback appends each code to reported.
    std::shared_ptr<DDSexSelectController> open(std::uint64_t sex)
    {
        auto choice = DDSexSelectController::initWithSex(sex, [this](std::uint64_t code) { reported.push_back(code); });
        show(DDNavigationController::initWithRootViewController(choice));
        settle();
        return choice;
    }

    // The rows that carry the checkmark.
    static std::vector<int> checked(DDSexSelectController& choice)
    {
        std::vector<int> rows;
        // Only rows 0 to 2 are read, one for each choice; a row whose cell is not returned counts
        // as unchecked.
        for (int row = 0; row < 3; ++row) {
            auto cell = choice.tableView()->cellForRowAtIndexPath({0, row});
            if (cell && cell->accessoryType() == kit::TableViewCellAccessoryType::Checkmark)
                rows.push_back(row);
        }
        return rows;
    }

    // Codes in the order the picker delivered them; the list keeps growing across open calls
    // within one test.
    std::vector<std::uint64_t> reported;
};

TEST_F(SexChoiceTest, ListsTheThreeChoicesWithTheGivenOneChecked)
{
    // Each starting code with the rows expected to be checked: 0 checks row 0, 2 checks row 2, and
    // 7, outside the three choices, checks none.
    const std::pair<std::uint64_t, std::vector<int>> cases[] = {{0, {0}}, {2, {2}}, {7, {}}};
    for (const auto& [sex, rows] : cases) {
        SCOPED_TRACE(sex);
        auto choice = open(sex);
        EXPECT_NE(findOnScreen("性别"), nullptr);
        for (const char* text : {"保密", "男", "女"})
            EXPECT_NE(findOnScreen(text), nullptr) << text;
        EXPECT_EQ(checked(*choice), rows);
        EXPECT_EQ(choice->tableView()->rectForRowAtIndexPath({0, 1}).height(), 44);
    }
}

TEST_F(SexChoiceTest, EveryTapIsReportedInTapOrderAfterTheTapAndMovesTheCheckmark)
{
    auto choice = open(1);
    kit::testing::tap(*findOnScreen("男"));
    // Tapping the row that is already checked (code 1, row 1) still reports 1.
    EXPECT_EQ(reported, std::vector<std::uint64_t>{1}) << "the checked row reports again";

    // Two taps before the loop turns: both codes, in order.
    auto& table = *choice->tableView();
    choice->didSelectRowAtIndexPath(table, {0, 2});
    choice->didSelectRowAtIndexPath(table, {0, 0});
    // Both direct selections are still pending here, so only the first tap's report is present.
    EXPECT_EQ(reported.size(), 1u) << "reported after the tap's handling";
    kit::testing::runUntilIdle();
    // Once the loop runs, the queued reports arrive in call order, 2 then 0, after the earlier 1;
    // the last selection leaves row 0 checked and sex() at 0.
    EXPECT_EQ(reported, (std::vector<std::uint64_t>{1, 2, 0}));
    EXPECT_EQ(checked(*choice), std::vector<int>{0});
    EXPECT_EQ(choice->sex(), 0u);
}

} // namespace sexchoice
