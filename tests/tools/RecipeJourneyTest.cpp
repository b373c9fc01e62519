// A farmer's recipes on the demo service: one added from the list's bar button, edited from its row
// and deleted with a swipe; the list shows the service's state after each step.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/Main/MainStoryboard.h"
#include "app/discovery/Recipe/DDMyRecipeController.h"
#include "app/discovery/Recipe/DDMyRecipeModel.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Window.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/controls/Label.h"
#include "tests/support/FakeService.h"
#include "tests/support/SwipeToDelete.h"

namespace {

class RecipeJourneyTest : public JourneyTest {
protected:
    RecipeJourneyTest()
    {
        registerMainStoryboard();
        kit::testing::advance(0); // the manual clock: transitions end when the test moves it
        kit::Keyboard::shared();
        window->makeKeyAndVisible();
    }

    std::vector<std::string> rowTexts() const
    {
        std::vector<std::string> texts;
        auto& table = *list->tableView();
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row)
            texts.push_back(table.cellForRowAtIndexPath({0, row})->textLabel()->text());
        return texts;
    }

    // Until the list is in front again showing these rows.
    void expectRows(const std::vector<std::string>& expected) const
    {
        EXPECT_TRUE(waitFor([&] {
            return list->navigationController()->topViewController() == list.get() &&
                !list->presentedViewController() && rowTexts() == expected;
        })) << "rows "
            << ::testing::PrintToString(rowTexts());
        settle();
    }

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<DDMyRecipeController> list;
};

TEST_F(RecipeJourneyTest, ARecipeIsAddedEditedAndDeleted)
{
    signIn("13800001001", "tillora1001");
    list = std::dynamic_pointer_cast<DDMyRecipeController>(
        kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier("DDMyRecipeController"));
    ASSERT_NE(list, nullptr);
    window->setRootViewController(DDNavigationController::initWithRootViewController(list));
    expectRows({});

    // Added from the bar button: the form takes the typing at once.
    kit::testing::tap(*list->navigationItem().rightBarButtonItems().back()->customView());
    settle();
    kit::testing::typeText("多菌灵 800 倍");
    tapText("添加");
    expectRows({"多菌灵 800 倍"});

    // Edited from its row.
    tapText("多菌灵 800 倍");
    kit::testing::typeText(",隔七天再喷");
    tapText("保存");
    expectRows({"多菌灵 800 倍,隔七天再喷"});

    // Deleted with a swipe: gone on the service too.
    tillora::test::swipeToDelete(*list->tableView()->cellForRowAtIndexPath({0, 0}));
    expectRows({});
    // The delete goes on a connection of its own: ask until the service has had it.
    bool deleted = false;
    for (int asked = 0; asked < 20 && !deleted; ++asked)
        deleted = payload("/snippet/list")["list"].empty();
    EXPECT_TRUE(deleted);
}

} // namespace
