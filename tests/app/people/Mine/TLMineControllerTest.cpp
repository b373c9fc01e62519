/*
 * Tests the mine tab, placed in the last slot of a two-slot root tab bar and driven by
 * announcements from the shared user manager. The header follows each announced user, and a
 * sign-out moves the bar to slot 0. Taps on the header, the avatar or the rows push screens onto
 * the tab's navigation stack with the tab bar hidden, and going back shows it again. Row screens
 * come from storyboard factories that the row test registers to return probe controllers. The
 * destructor announces a sign-out so no user carries over, and the last test reads the console
 * lines the manager writes.
 */
#include "app/people/Mine/TLMineController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/people/UserCard/DDMineCardController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controls/Label.h"
#include "tests/support/AppService.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>

namespace minescreen {

std::shared_ptr<DDUser> mineUser(const char* id, const char* name)
{
    // Both the id and the name are given as strings, as the start-up answer in the last test also
    // gives them.
    return TLModel::modelOfClass<DDUser>({{"id", id}, {"name", name}});
}

// The mine tab in the last slot of a root tab bar whose first slot is an empty screen.
class TLMineControllerTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        tabs->setViewControllers(
            {DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>()), stack});
        RootTabBarController = tabs;
    }
    // Runs after each test's body and TearDown, so the shared manager leaves every test signed
    // out.
    ~TLMineControllerTest() override { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }

    void showMine()
    {
        show(tabs);
        tabs->setSelectedIndex(1);
        settle();
    }

    static void tapText(const std::string& text)
    {
        auto view = findOnScreen(text);
        ASSERT_NE(view, nullptr) << text;
        kit::testing::tap(*view);
        settle();
    }

    // A row below the fold is scrolled up first.
    void tapRow(const std::string& caption)
    {
        auto& table = *mine->tableView();
        // When the caption is not on screen, the table scrolls to its bottom; e.g. content 900
        // tall in bounds 667 tall gives an offset of 233.
        if (!findOnScreen(caption)) {
            table.setContentOffset({0, table.contentSize().height - table.bounds().height()});
            kit::testing::runUntilIdle();
        }
        tapText(caption);
    }

    // Back to the mine tab by the pushed screen's way back.
    void goBack()
    {
        // The pop is animated, and settle waits for it to finish.
        stack->popViewController(true);
        settle();
    }

    std::shared_ptr<TLMineController> mine = std::make_shared<TLMineController>();
    // Members are built in declaration order, so mine exists before the stack takes it as its
    // root.
    std::shared_ptr<DDNavigationController> stack = DDNavigationController::initWithRootViewController(mine);
    std::shared_ptr<kit::TabBarController> tabs = std::make_shared<kit::TabBarController>();
};

TEST_F(TLMineControllerTest, HeaderFollowsEveryAnnouncedUserAndAPickedAvatarShowsWithoutDownload)
{
    auto& users = DDUserManager::sharedInstance();
    // The user is announced before the tab is shown, so the header is filled at its first layout.
    users.triggerUserKovWithUser(mineUser("41", "李四"));
    showMine();
    EXPECT_EQ(mine->title(), "我");
    EXPECT_EQ(mine->nameLabel()->text(), "李四");
    EXPECT_FALSE(mine->hidesBottomBarWhenPushed());
    EXPECT_FALSE(tabs->tabBar().isHidden());

    // Another account signs in while the tab exists.
    users.triggerUserKovWithUser(mineUser("42", "王五"));
    kit::testing::runUntilIdle();
    EXPECT_EQ(mine->nameLabel()->text(), "王五");
    EXPECT_EQ(findOnScreen("李四"), nullptr);

    // The profile editor's just-picked picture, announced after the local edit.
    auto picked = std::make_shared<kit::Image>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picked->setPixel(x, y, {40, 160, 60, 255});
    // The picked image is set on the user locally and then announced; the view must show that same
    // object, not a downloaded one.
    users.user()->avatarImg = picked;
    users.triggerUserChangeKvo();
    kit::testing::runUntilIdle();
    EXPECT_EQ(mine->avatarImageView()->image(), picked);
}

TEST_F(TLMineControllerTest, ActivityDotSitsHiddenBesideThePromotionsLabel)
{
    DDUserManager::sharedInstance().triggerUserKovWithUser(mineUser("41", "李四"));
    showMine();
    auto* label = mine->youhuihuodongLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "优惠活动");
    const auto& dot = DDRedDotManager::sharedManager().activityRedDot();
    ASSERT_EQ(dot->superview(), label->superview());
    // The dot sits 4 to the right of the label's end, top-aligned with it, and 8 by 8.
    EXPECT_EQ(dot->frame(), (kit::Rect{label->frame().maxX() + 4, label->frame().minY(), 8, 8}));
    EXPECT_TRUE(dot->isHidden());
}

TEST_F(TLMineControllerTest, HeaderRowAndAvatarOpenTheOwnCardWithTheTabBarHidden)
{
    DDUserManager::sharedInstance().triggerUserKovWithUser(mineUser("41", "李四"));
    showMine();
    auto* avatar = mine->avatarView();
    ASSERT_NE(avatar, nullptr);
    // A radius of half the 75-wide avatar makes it round.
    EXPECT_EQ(avatar->cornerRadius(), 37.5);
    EXPECT_EQ(avatar->frame().size, (kit::Size{75, 75}));

    // Both the name text and the avatar must open the same own card.
    const std::function<void()> opens[] = {
        [&] { tapText("李四"); },
        [&] {
            kit::testing::tap(*mine->avatarView());
            settle();
        },
    };
    for (const auto& open : opens) {
        open();
        ASSERT_EQ(stack->viewControllers().size(), 2u);
        EXPECT_NE(dynamic_cast<DDMineCardController*>(stack->topViewController()), nullptr);
        EXPECT_TRUE(tabs->tabBar().isHidden());
        goBack();
        EXPECT_EQ(stack->topViewController(), mine.get());
        EXPECT_FALSE(tabs->tabBar().isHidden());
    }
}

// Each row opens its scene of the storyboard "Main", with the tab bar hidden even when the screen
// itself would keep it.
TEST_F(TLMineControllerTest, EachRowOpensItsSceneWithTheTabBarHidden)
{
    const struct {
        const char* caption;
        const char* scene;
    } cases[] = {
        {"问答浏览记录", "DDMyVisitedController"},
        {"我的收藏", "DDMyFavQuestionListController"},
        {"我关注的作物", "DDMyGZCropController"},
        {"关注作物的问题", "DDCropQuestionController"},
        {"我的处方", "DDMyRecipeController"},
        {"优惠活动", "DDPromotionController"},
        {"邀请好友", "DDInviteFriendController"},
        {"意见反馈", "DDFeedBackController"},
        {"设置", "TLSettingController"},
    };
    DDUserManager::sharedInstance().triggerUserKovWithUser(mineUser("41", "李四"));
    // Registrations outlive the test: the factories hold what they share with it.
    auto made = std::make_shared<std::weak_ptr<kit::ViewController>>();
    for (const auto& c : cases)
        kit::Storyboard::registerFactory("Main", c.scene, [made, scene = std::string(c.scene)] {
            auto probe = std::make_shared<kit::ViewController>();
            probe->setTitle(scene);
            // The probe asks to keep the bar, and the test expects the bar hidden anyway.
            probe->setHidesBottomBarWhenPushed(false);
            *made = probe;
            return probe;
        });
    showMine();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        tapRow(c.caption);
        ASSERT_EQ(stack->viewControllers().size(), 2u);
        EXPECT_EQ(stack->topViewController(), made->lock().get());
        EXPECT_EQ(stack->topViewController()->title(), c.scene);
        EXPECT_TRUE(tabs->tabBar().isHidden());
        goBack();
        EXPECT_FALSE(tabs->tabBar().isHidden());
    }
}

TEST_F(TLMineControllerTest, ARowWhoseSceneNobodyRegisteredOpensNothing)
{
    DDUserManager::sharedInstance().triggerUserKovWithUser(mineUser("41", "李四"));
    showMine();
    tapRow("我的处方");
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_FALSE(tabs->tabBar().isHidden());
}

TEST_F(TLMineControllerTest, SignOutSelectsTheFirstSlotAndKeepsTheLastUserInTheHeader)
{
    auto& users = DDUserManager::sharedInstance();
    users.triggerUserKovWithUser(mineUser("41", "李四"));
    showMine();
    ASSERT_EQ(tabs->selectedIndex(), 1u);

    // Sign-out moves the bar to slot 0 but leaves the last name in the header.
    users.triggerUserKovWithUser(nullptr);
    kit::testing::runUntilIdle();
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(mine->nameLabel()->text(), "李四");
}

// The console line written at every announcement tells what the manager holds, never the start-up
// token or anything about the person.
TEST_F(TLMineControllerTest, AnnouncementsLogTheManagerWithoutTokenOrPersonalData)
{
    tillora::test::AppService service;
    // The entrance answer carries a token and personal fields, none of which may reach the
    // console.
    service.answerJSON("/entrance", R"({"errNo":0,"errmsg":"","token":"tok-5f3a9c","userinfo":{"id":"730541",
        "name":"赵六","phone":"13912345678","mycode":"INV8842","portraitThumb":"http://pic.example/p/730541.jpg"}})");
    showMine();

    auto& users = DDUserManager::sharedInstance();
    // Captures stderr across the start-up load and one re-announcement.
    testing::internal::CaptureStderr();
    users.loadAppInfo();
    // Waits at most the exchange guard for the start-up answer to arrive.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return users.appinfo() != nullptr; }, tillora::test::kExchangeGuardSeconds));
    ASSERT_EQ(mine->nameLabel()->text(), "赵六");
    users.triggerUserChangeKvo();
    kit::testing::runUntilIdle();
    const std::string console = testing::internal::GetCapturedStderr();

    std::size_t lines = 0;
    // Counts each occurrence of the manager's description tag; one line per announcement gives
    // two.
    for (auto at = console.find("<DDUserManager"); at != std::string::npos; at = console.find("<DDUserManager", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << console; // the start-up answer's user, then the edit
    EXPECT_NE(console.find("signed in YES, start-up answer YES"), std::string::npos) << console;
    // None of the answer's token, id, name, phone, invite code or picture host may appear in the
    // console.
    for (const char* secret : {"tok-5f3a9c", "730541", "赵六", "13912345678", "INV8842", "pic.example"})
        EXPECT_EQ(console.find(secret), std::string::npos) << secret << " in " << console;
}

} // namespace minescreen
