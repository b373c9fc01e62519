/*
 * Drives DDInviteFriendController inside a navigation stack on a simulated phone screen. Each
 * fixture test sets the signed-in user from a key-value record, pushes a new controller and lets
 * the run loop settle. It then inspects the count line and its link range, the buttons, the share
 * sheet or the layout. The web base address is set in the environment before the base SetUp, and
 * the main storyboard is registered before the stack is shown. shareTitle is static, so its test
 * is a plain TEST with no screen.
 */
#include "app/people/Invite/DDInviteFriendController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLAppInfoModel.h"
#include "app/Main/MainStoryboard.h"
#include "app/people/Fans/DDFansListController.h"
#include "app/people/Friends/TLAddressBookViewController.h"
#include "app/people/Share/TLShareView.h"
#include "kit/graphics/Utf16.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Screen.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>
#include <optional>

namespace invitefriends {

class InviteFriendsTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        // The last argument 1 overwrites any existing value, so the invitation address checked in
        // the share-sheet test is always built on this base.
        setenv("TILLORA_WEB_BASE_URL", "http://web.example", 1);
        ScreenFixture::SetUp();
        registerMainStoryboard();
        show(stack);
    }

    void open(kit::Value user)
    {
        // The user manager is process-wide state. The user is set before the controller is made
        // and pushed, so the screen sees this id, invite count and code.
        DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>(user));
        screen = std::make_shared<DDInviteFriendController>();
        stack->pushViewController(screen, false);
        // Lets the push and layout finish before the test reads frames or text.
        settle();
    }

    // A point of the count line over the character at the index, in the window's coordinates.
    std::optional<kit::Point> pointOver(std::size_t index)
    {
        auto label = screen->countLabel();
        // Scans the label in 2-point steps, row by row, and returns the first sample whose
        // character index matches. nullopt means no sample landed on that character, and callers
        // then fail through ASSERT_TRUE.
        for (double y = 0; y < label->bounds().height(); y += 2)
            for (double x = 0; x < label->bounds().width(); x += 2)
                if (label->characterIndexAtPoint({x, y}) == index)
                    return label->convertPoint({x, y}, nullptr);
        return std::nullopt;
    }

    // A plain base controller is the root, so the invite screen is second in the stack and popping
    // it leaves a known top.
    std::shared_ptr<DDNavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<DDBaseViewController>());
    std::shared_ptr<DDInviteFriendController> screen;
};

TEST_F(InviteFriendsTest, TheCountIsALinkToTheInvitedPeople)
{
    open({{"id", "1001"}, {"inviteucount", "12"}, {"mycode", "DS1001"}});
    auto label = screen->countLabel();
    const std::string prefix = "向朋友发送您的邀请码,添加成为新的好友（慕名而来：";
    EXPECT_EQ(label->text(), prefix + "12 ）");
    // The range is counted in UTF-16 units. Its start is the prefix's UTF-16 length, and its
    // length 2 covers the two digits of 12.
    EXPECT_EQ(screen->countLinkRange(), (kit::Range{kit::utf16::length(prefix), 2}));
    EXPECT_NE(findOnScreen("DS1001"), nullptr);

    // Index 3 is inside the prefix and outside the link, so the tap must leave the invite screen
    // on top.
    auto overPrefix = pointOver(3);
    ASSERT_TRUE(overPrefix);
    kit::testing::tap(*window, *overPrefix);
    settle();
    EXPECT_EQ(stack->topViewController(), screen.get());

    // One past the prefix length is the second digit of 12, inside the link, so this tap pushes
    // the invited-user list.
    auto overCount = pointOver(kit::utf16::length(prefix) + 1);
    ASSERT_TRUE(overCount);
    kit::testing::tap(*window, *overCount);
    settle();
    EXPECT_NE(dynamic_cast<DDInvitedUserListController*>(stack->topViewController()), nullptr);
}

TEST_F(InviteFriendsTest, AMissingCountReadsZero)
{
    open({{"id", "1001"}});
    // A record without inviteucount shows 0, and the link range shrinks to that single digit.
    EXPECT_EQ(screen->countLabel()->text(), "向朋友发送您的邀请码,添加成为新的好友（慕名而来：0 ）");
    EXPECT_EQ(screen->countLinkRange().length, 1u);
    // A link name other than the count's is ignored, and nothing is pushed.
    screen->linkTapped("elsewhere");
    EXPECT_EQ(stack->topViewController(), screen.get());
}

TEST_F(InviteFriendsTest, SMSInvitationsGoThroughTheAddressBookFriends)
{
    open({{"id", "1001"}, {"mycode", "DS1001"}});
    kit::testing::tap(*findOnScreen("短信邀请"));
    settle();
    EXPECT_NE(dynamic_cast<TLAddressBookViewController*>(stack->topViewController()), nullptr);
}

TEST_F(InviteFriendsTest, TheShareSheetCarriesTheCodeTheVersionAndTheInvitationAddress)
{
    open({{"id", "1001"}, {"mycode", "DS1001"}});
    auto sheet = screen->socialInviteFriends();
    EXPECT_EQ(sheet->content(), "加入Tillora, 与数以百万的朋友一同参与线上讨论感受最为精彩的农业互联网生活体验");
    EXPECT_EQ(sheet->title(), "使用我的邀请码 DS1001 获取高达200金币的奖励"); // no start-up answer yet
    // The address joins the environment's base with the invite path and the user's id from the
    // record.
    EXPECT_EQ(sheet->url(), "http://web.example/h5/invite?uid=1001");
    // image() is a variant. Here it holds a loaded image, not one of its other alternatives.
    EXPECT_TRUE(std::holds_alternative<kit::ImagePtr>(sheet->image()));
}

TEST(DDInviteFriendController, ShareTitlesLeaveMissingValuesOut)
{
    struct Case {
        const char* code;
        const char* version;
        const char* title;
    } cases[] = {
        {"DS1001", "App Store", "使用我的邀请码 DS1001 获取高达200金币的奖励 在App Store"},
        {"DS1001", "", "使用我的邀请码 DS1001 获取高达200金币的奖励"},
        {"", "App Store", "使用我的邀请码 获取高达200金币的奖励 在App Store"},
        {"", "", "使用我的邀请码 获取高达200金币的奖励"},
    };
    // An empty code drops the code together with its space. An empty version drops the whole
    // trailing clause. Both empty leave only the fixed wording.
    for (auto& c : cases)
        EXPECT_EQ(DDInviteFriendController::shareTitle(c.code, c.version), c.title);
}

// Both invitation buttons show whole without scrolling on every phone; where there is room the
// screen keeps its wide gaps above the coin and above the heading.
TEST_F(InviteFriendsTest, BothButtonsShowOnEveryPhone)
{
    // The selected device is global screen state, so it is saved here and restored after the loop.
    const std::string device = kit::Screen::main().deviceName();
    for (const char* phone : {"iphone4", "iphone6plus"}) {
        SCOPED_TRACE(phone);
        ASSERT_TRUE(kit::Screen::main().selectDevice(phone));
        // The window takes the selected phone's bounds so the screen lays out at that size.
        window->setFrame(kit::Screen::main().bounds());
        open({{"id", "1001"}, {"mycode", "DS1001"}});
        for (const char* title : {"短信邀请", "社交媒体邀请"}) {
            auto button = kit::testing::findViewByText(*screen->contentView(), title);
            ASSERT_NE(button, nullptr) << title;
            // Each button's bottom, in window coordinates, must sit at least 20 points above the
            // window's bottom edge.
            EXPECT_LE(button->convertRect(button->bounds(), nullptr).maxY(), window->bounds().height() - 20) << title;
        }
        // The first subview of the content view is taken to be the coin image.
        auto coin = std::static_pointer_cast<kit::ImageView>(screen->contentView()->subviews().front());
        EXPECT_EQ(coin->frame().size, coin->image()->size()) << "the coin keeps its shape";
        // Only the larger phone has room for the wide gaps: the coin's top at 75 points, and 80
        // points from the count line's bottom to the heading's top.
        if (std::string(phone) == "iphone6plus") {
            EXPECT_EQ(coin->frame().minY(), 75);
            EXPECT_NEAR(
                findOnScreen("发送您的邀请码")->frame().minY() - screen->countLabel()->frame().maxY(), 80, 0.01);
        }
        // Pops and settles so the next phone's open pushes a fresh screen onto the same stack.
        stack->popViewController(false);
        settle();
    }
    kit::Screen::main().selectDevice(device);
}

} // namespace invitefriends
