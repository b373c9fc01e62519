/*
 * Pushes a report form with animation, once with the question id as a number and once as a string.
 * Each time it checks that the form becomes the top screen, shows its title and returns the id in
 * the same form it was given.
 */
#include "app/people/Feedback/DDReportController.h"

#include "app/Library/DDNavigationController.h"
#include "tests/app/Library/Base/ScreenFixture.h"

namespace {

class ReportFormTest : public ScreenFixture {};

TEST_F(ReportFormTest, PushedTitledWithTheQuestionIdAsGiven)
{
    auto stack = DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    show(stack);
    for (const kit::Value& qid : {kit::Value(42), kit::Value("42")}) {
        SCOPED_TRACE(qid.dump());
        auto report = std::make_shared<DDReportController>();
        report->setQid(qid);
        stack->pushViewController(report, true);
        settle();
        EXPECT_EQ(stack->topViewController(), report.get());
        EXPECT_NE(findOnScreen("举报"), nullptr);
        EXPECT_EQ(report->qid(), qid);
        stack->popViewController(false);
        kit::testing::runUntilIdle();
    }
}

} // namespace
