// A reader's way through the home feed on the demo service: the feed stored last time shows at
// once, the refresh replaces it with the newest questions and activities, a scroll to the end
// brings the next page, and a tap opens a question.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/DDNavigationController.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Home/TLHomeController.h"
#include "app/questions/Model/DDHomeModel.h"
#include "app/questions/Model/TLQBModel.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"

#include <set>
#include <string>

namespace {

class HomeFeedJourneyTest : public JourneyTest {
protected:
    HomeFeedJourneyTest() { kit::RunLoop::main().useManualClock(1'700'000'000); }

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
};

TEST_F(HomeFeedJourneyTest, StoredFeedThenTheNewestThenTheNextPageThenAQuestion)
{
    auto last = TLModel::modelOfClass<DDHomeModel>(
        {{"list", {{{"item_type", 1}, {"id", "1"}, {"content", "上次看过的问题"}, {"createtime", "1600000000"}}}}});
    ASSERT_NE(last, nullptr);
    kit::UserDefaults::standard().set("homeListModle", last->archive());

    auto home = std::make_shared<TLHomeController>();
    // What shows until the service answers (the screen test holds the answer to look at it; this
    // service answers too fast for that).
    ASSERT_EQ(home->model()->list.size(), 1u);
    auto stack = DDNavigationController::initWithRootViewController(home);
    window->setRootViewController(stack);
    window->makeKeyAndVisible();

    // Twenty questions and the activities among them.
    ASSERT_TRUE(waitFor([&] { return home->model()->list.size() > 20; }));
    const auto firstPage = home->model()->list.size();
    EXPECT_EQ(kit::testing::findViewByText(*window, "上次看过的问题"), nullptr);
    EXPECT_NE(kit::testing::findViewByText(*window, "春耕备耕专家直播"), nullptr);

    auto& table = *home->tableView();
    table.setContentOffset({0, table.contentSize().height - table.bounds().height() + 100});
    ASSERT_TRUE(waitFor([&] { return home->model()->list.size() > firstPage; }));
    // The next page goes on where the first ended, with no question twice.
    std::set<std::string> seen;
    for (const auto& item : home->model()->list) {
        if (auto question = std::dynamic_pointer_cast<TLQuestionModel>(item)) {
            EXPECT_TRUE(seen.insert(question->id).second) << question->id;
        }
    }
    EXPECT_EQ(seen.size(), 32u);

    table.setContentOffset({0, 0});
    kit::testing::runUntilIdle();
    auto first = std::dynamic_pointer_cast<TLQuestionModel>(home->model()->list.front());
    ASSERT_NE(first, nullptr);
    auto row = kit::testing::findViewByText(*window, first->content);
    ASSERT_NE(row, nullptr);
    kit::testing::tap(*row);
    kit::testing::advance(1);
    auto* detail = dynamic_cast<DDQbController*>(stack->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->qid(), kit::Value(first->id));
    ASSERT_TRUE(waitFor([&] { return detail->model() != nullptr; }));
    EXPECT_EQ(detail->model()->question->content, first->content);
}

} // namespace
