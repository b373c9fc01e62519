// A farmer finds friends in the address book on the demo service: from the invitation screen to the
// address-book friends, sees which contacts use the service and invites another one by SMS.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDButton.h"
#include "app/people/Friends/TLAddressBookViewController.h"
#include "app/people/Friends/TLContactInfo.h"
#include "app/people/Invite/DDInviteFriendController.h"
#include "kit/device/AddressBook.h"
#include "kit/device/JsonLines.h"
#include "kit/device/MessageComposer.h"
#include "kit/media/MessageComposeViewController.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Find.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"

#include <fstream>

namespace {

// Three contacts with their numbers written in different forms (dashes, a country code with
// spaces, bare digits); the checks below need the first two recognised as service users and the
// third not.
constexpr const char* kSampleBook = "BEGIN:VCARD\nVERSION:3.0\nFN:李建国\nTEL:139-0000-2001\nEND:VCARD\n"
                                    "BEGIN:VCARD\nVERSION:3.0\nFN:孙桂花\nTEL:+86 138 0000 1002\nEND:VCARD\n"
                                    "BEGIN:VCARD\nVERSION:3.0\nFN:邻居老周\nTEL:13512345678\nEND:VCARD\n";

class FriendsJourneyTest : public JourneyTest {
protected:
    FriendsJourneyTest()
    {
        // The clock starts at a fixed time and moves only when the test advances it.
        kit::RunLoop::main().useManualClock(1'700'000'000);
        // Written before any screen reads the address book. Binary mode writes the `\n` line ends
        // unchanged.
        std::ofstream(kit::LocalAddressBook::file(), std::ios::binary) << kSampleBook;
        // The invitation screen sits at the root, and `runUntilIdle` lays it out so its buttons
        // can be found by their text.
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
    }

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    // Members are built before the constructor body runs, so the window and stack are ready there.
    std::shared_ptr<DDNavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<DDInviteFriendController>());
};

TEST_F(FriendsJourneyTest, FindTheUsersAmongTheContactsAndInviteAnotherBySMS)
{
    // Signs in straight through the service; the answer's `userinfo` becomes the app's user
    // without the sign-in screen.
    auto user = TLModel::modelOfClass<DDUser>(
        payload("/user/submit/login", {{"phone", "13800001001"}, {"pwd", "tillora1001"}})["userinfo"]);
    ASSERT_TRUE(user);
    DDUserManager::sharedInstance().triggerUserKovWithUser(user);

    // Opens the address-book friends screen; `advance(1)` lets the push animation end before the
    // top controller is read.
    kit::testing::tap(*kit::testing::findViewByText(*window, "短信邀请"));
    kit::testing::advance(1);
    auto friends = std::dynamic_pointer_cast<TLAddressBookViewController>(stack->viewControllers().back());
    ASSERT_TRUE(friends);
    // The grouped lists fill only once the service has answered which contacts are users.
    ASSERT_TRUE(waitFor([&] { return !friends->friendModelArr().empty(); }));
    kit::testing::advance(1);

    // 李建国 (L), 孙桂花 (S), 邻居老周 (L): the two users of the service are marked as the viewer's follows say, the
    // neighbour is not.
    EXPECT_EQ(friends->indexArray(), (std::vector<std::string>{"L", "S"}));
    // Indexed by section, then row: `[0]` is the "L" section, `[1]` the "S" one.
    auto& lists = friends->friendModelArr();
    EXPECT_EQ(lists[0][0]->name, "李建国");
    EXPECT_EQ(lists[0][0]->uid, 2001);
    EXPECT_EQ(lists[0][0]->rel, TLContactFollowed) << "the sample user follows who answered their questions";
    // Both "L" contacts share section 0; the neighbour sorts second and is not a user.
    EXPECT_EQ(lists[0][1]->name, "邻居老周");
    EXPECT_EQ(lists[0][1]->rel, TLContactNotAUser);
    EXPECT_EQ(lists[1][0]->uid, 1002);
    EXPECT_NE(kit::testing::findViewByText(*window, "Tillora：李建国"), nullptr);

    // Row {0, 1} is section "L", second row: the neighbour's cell.
    auto& table = *friends->contactTableView()->tableView();
    auto neighbour = std::dynamic_pointer_cast<TLAddressFriendCell>(table.cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(neighbour);
    // A contact who is not a user gets an invite button rather than a follow state.
    EXPECT_EQ(neighbour->followBtn()->currentTitle(), "邀请");
    kit::testing::tap(*neighbour->followBtn());
    kit::testing::advance(1);
    // Sends from the composer the invite opened; `advance(1)` lets it close.
    kit::testing::tap(*kit::testing::findViewByText(*window, kit::MessageComposeViewController::sendTitle));
    kit::testing::advance(1);
    // One JSON line per message sent, so exactly one means one SMS went out.
    auto outbox = kit::readJsonLines(kit::LocalMessageComposer::outboxFile);
    ASSERT_EQ(outbox.size(), 1u);
    // The recipient is the number exactly as written in the address book.
    EXPECT_EQ(outbox[0]["recipients"], kit::Value::array({"13512345678"}));
    EXPECT_NE(outbox[0]["body"].get<std::string>().find("我的邀请码是DS1001."), std::string::npos);
}

} // namespace
