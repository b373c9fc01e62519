#include "app/questions/Home/TLHomeController.h"

#include "app/questions/Detail/DDQbController.h"
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// One page: two questions with an activity between them, as the feed mixes them.
const char* const latestPage = R"({"errNo": 0, "has_crops": 1, "list": [
    {"item_type": 1, "id": "30032", "content": "早稻叶片上出现褐色梭形病斑", "createtime": "1700000000", "replycount": "2"},
    {"item_type": 2, "id": "7001", "title": "春耕备耕专家直播", "url": "/h5/activity?id=7001"},
    {"item_type": 1, "id": "30031", "content": "大棚黄瓜叶片背面有白霉", "createtime": "1699990000", "replycount": "1"}]})";

class TLHomeControllerTest : public ::testing::Test {
protected:
    TLHomeControllerTest()
    {
        setenv("TILLORA_BASE_URL", service.baseURL().c_str(), 1);
        kit::testing::advance(0);
    }

    void open()
    {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
    }

    bool waitFor(const std::function<bool()>& done)
    {
        return kit::RunLoop::main().runUntil(done, tillora::test::kExchangeGuardSeconds);
    }

    tillora::test::FakeService service;
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<TLHomeController> home = std::make_shared<TLHomeController>();
    std::shared_ptr<kit::NavigationController> navigation = kit::NavigationController::initWithRootViewController(home);
};

TEST_F(TLHomeControllerTest, ListsTheNewestQuestionsAndOpensTheTappedOne)
{
    service.answerJSON("/question/latest2", latestPage);
    open();
    ASSERT_TRUE(waitFor([&] { return home->questions().size() == 2; }));
    kit::testing::runUntilIdle();
    auto request = service.lastRequest("/question/latest2");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->field("category"), "0");
    EXPECT_EQ(request->field("rn"), "20");
    EXPECT_EQ(kit::testing::findViewByText(*window, "春耕备耕专家直播"), nullptr);

    auto row = kit::testing::findViewByText(*window, "大棚黄瓜叶片背面有白霉");
    ASSERT_NE(row, nullptr);
    kit::testing::tap(*row);
    kit::testing::runUntilIdle();
    auto* detail = dynamic_cast<DDQbController*>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->qid(), kit::Value("30031"));
}

TEST_F(TLHomeControllerTest, AFailedLoadShowsTheServiceErrorAndAnEmptyList)
{
    service.answerJSON("/question/latest2", R"({"errNo": 2, "errmsg": "服务繁忙"})");
    open();
    auto& overlay = kit::StatusOverlay::shared();
    ASSERT_TRUE(waitFor([&] { return overlay.isVisible(); }));
    EXPECT_EQ(overlay.mark(), kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(overlay.text(), "服务繁忙");
    EXPECT_TRUE(home->questions().empty());
    EXPECT_FALSE(home->showLoading());
}

} // namespace
