/*
 * Drives the root tab bar controller as built from the Main storyboard on a simulated phone,
 * against a fake service that answers two list requests with empty lists. The fixture registers
 * the storyboards and installs a counting photo library before the screen fixture starts. It then
 * shows the tabs in a fresh key window and offers helpers to tap slots, to sign in through the
 * user manager's login-finished block, and to find the presented sign-in screen and the quick-ask
 * button. The tests cover slot contents and styling, sign-in gating of the message and mine slots,
 * the middle slot that is never selected, the quick-ask form and its turn, layout on a 320-point
 * screen, and photo cache filling with and without access.
 */
#include "app/Main/DDTabBarController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDAssetView.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/Main/DDArcLineView.h"
#include "app/Main/MainStoryboard.h"
#include "app/discovery/Search/TLSearchController.h"
#include "app/people/Login/TLLoginViewController.h"
#include "app/people/Message/TLMessageController.h"
#include "app/people/Mine/TLMineController.h"
#include "app/people/PeopleScreens.h"
#include "app/questions/Ask/TLAskController.h"
#include "app/questions/Home/TLHomeController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>
#include <set>

namespace roottabs {

using Slot = DDTabBarController::Slot;

// The saved photos as the app reads them, counting every reading.
class CountingPhotoLibrary : public kit::LocalPhotoLibrary {
public:
    kit::Cancellable enumerateSavedPhotos(EnumerationCallback done) override
    {
        // Counts every call, whatever the base reading then does, so a count of zero means the app
        // never asked to read.
        ++enumerations;
        return kit::LocalPhotoLibrary::enumerateSavedPhotos(std::move(done));
    }
    int enumerations = 0;
};

class DDTabBarControllerTest : public ServiceScreenFixture {
protected:
    // The two lists get empty, successful answers before any screen exists, so requests made while
    // the tabs appear find an answer.
    void SetUp() override
    {
        service.answerJSON("/question/latest2", R"({"errNo":0,"list":[]})");
        service.answerJSON("/usermsg/list2", R"({"errNo":0,"list":[]})");
        registerMainStoryboard();
        registerPeopleScreens();
        // The counting library is made current and the cache reset before ScreenFixture::SetUp, so
        // any reading at launch goes through this test's library.
        kit::PhotoLibrary::setCurrent(photoLibrary);
        DDAssetView::resetPhotoCache(); // its library handle is this test's
        ScreenFixture::SetUp();
    }
    void TearDown() override
    {
        // The global RootTabBarController is cleared so the tabs go with the test. The cache is
        // reset before the library is unset, so it keeps no handle to this test's library.
        RootTabBarController.reset();
        DDAssetView::resetPhotoCache();
        kit::PhotoLibrary::setCurrent(nullptr);
    }

    // The thumbnails of a fill are made off the main loop.
    static void waitForPhotoCache()
    {
        // Waits for the loading flag to clear, then drains the loop so that results posted back
        // are applied.
        ASSERT_TRUE(kit::testing::runUntil([] { return !DDAssetView::isLoading(); }));
        kit::testing::runUntilIdle();
    }

    // The root screen as launch makes it, on a phone of that kind.
    void showTabs(const char* device = "iphone6")
    {
        // The device is selected before the window is made, so the window is created on that
        // screen.
        ASSERT_TRUE(kit::Screen::main().selectDevice(device));
        window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
        tabs = std::dynamic_pointer_cast<DDTabBarController>(
            kit::Storyboard::named("Main").instantiateInitialViewController());
        ASSERT_NE(tabs, nullptr);
        // Also stored in the global RootTabBarController, which TearDown clears.
        RootTabBarController = tabs;
        show(tabs);
    }

    // Slots are laid out anew after every change of selection.
    void tapSlot(std::size_t slot)
    {
        // Drains pending work first, so slots().at(slot) refers to the views laid out after the
        // last selection change.
        kit::testing::runUntilIdle();
        kit::testing::tap(*tabs->tabBar().slots().at(slot));
        settle();
    }

    // What every sign-in path does once the service has accepted the user.
    static void signIn()
    {
        auto& users = DDUserManager::sharedInstance();
        // Makes a user with id 41 the current one, then runs the login-finished block. That run is
        // what selects a slot whose tap waited for sign-in.
        users.triggerUserKovWithUser(TLModel::modelOfClass<DDUser>({{"id", "41"}, {"name", "李四"}}));
        users.callLoginFinishBLock();
        settle();
    }

    std::shared_ptr<TLLoginViewController> presentedLogin() const
    {
        // The sign-in screen is expected as the root of a presented navigation stack; any other
        // presentation gives null.
        auto stack = std::dynamic_pointer_cast<kit::NavigationController>(tabs->presentedViewController());
        if (!stack || stack->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<TLLoginViewController>(stack->viewControllers().front());
    }

    std::shared_ptr<DDButton> quickAskButton() const
    {
        // The button is picked out by its event key among the DDButtons in the bar.
        for (auto& button : kit::testing::findViews<DDButton>(tabs->tabBar()))
            if (button->eventKey() == "event_tab_quickAsk")
                return button;
        return nullptr;
    }

    std::shared_ptr<CountingPhotoLibrary> photoLibrary = std::make_shared<CountingPhotoLibrary>();
    std::shared_ptr<DDTabBarController> tabs;
};

// The root screen of a slot's stack.
template <class Screen> Screen* rootOf(const std::shared_ptr<kit::ViewController>& slot)
{
    // Each slot except the blank one holds a navigation stack. A non-stack, an empty stack or a
    // root of another type gives null.
    auto stack = std::dynamic_pointer_cast<kit::NavigationController>(slot);
    return stack && !stack->viewControllers().empty() ? dynamic_cast<Screen*>(stack->viewControllers().front().get())
                                                      : nullptr;
}

TEST_F(DDTabBarControllerTest, FiveSlotsWithTheirScreensTitlesAndOwnColouredImages)
{
    showTabs();
    const auto& slots = tabs->viewControllers();
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_NE(rootOf<TLHomeController>(slots[Slot::HomeSlot]), nullptr);
    EXPECT_NE(rootOf<TLSearchController>(slots[Slot::SearchSlot]), nullptr);
    // The middle slot is the bare blank controller, not a stack.
    EXPECT_EQ(slots[Slot::BlankSlot], tabs->blankController());
    EXPECT_EQ(
        rootOf<TLMessageController>(slots[Slot::MessageSlot]), TLMessageController::sharedMessageController().get());
    EXPECT_NE(rootOf<TLMineController>(slots[Slot::MineSlot]), nullptr);
    EXPECT_FALSE(tabs->tabBar().isTranslucent());

    // Expected titles by slot index; the blank slot's title is empty and it has no image.
    const char* titles[] = {"问答", "搜索", "", "消息", "我的"};
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        SCOPED_TRACE(slot);
        const auto& item = slots[slot]->tabBarItem();
        EXPECT_EQ(item.title(), titles[slot]);
        if (slot == Slot::BlankSlot) {
            EXPECT_EQ(item.image(), nullptr);
            continue;
        }
        // Both the normal and the selected image must be drawn in their own colours rather than
        // tinted.
        for (const auto& image : {item.image(), item.selectedImage()}) {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->renderingMode(), kit::ImageRenderingMode::AlwaysOriginal);
        }
        EXPECT_EQ(item.titleTextAttributes(false).foregroundColor, UIColor::dd_textColorB());
        EXPECT_EQ(item.titleTextAttributes(true).foregroundColor, UIColor::dd_lightGreenColor());
        EXPECT_EQ(item.titleTextAttributes(true).font->pointSize, 12);
        EXPECT_EQ(item.titlePositionAdjustment().y, -2);
    }
}

// Signed out, messages and mine show the sign-in screen and keep the slot shown; once signed in
// the tapped slot is selected. The message dot hides at the tap, sign-in or not.
TEST_F(DDTabBarControllerTest, GatedSlotsWaitForSignInAndKeepTheSelection)
{
    showTabs();
    const auto& messageDot = DDRedDotManager::sharedManager().msgTabRedDot();
    // The message slot hides its dot on the tap even when sign-in is needed; the mine slot leaves
    // the message dot as it is.
    struct Case {
        Slot slot;
        bool hidesMessageDot;
    } cases[] = {{Slot::MessageSlot, true}, {Slot::MineSlot, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Each case starts signed out, with search selected and the dot shown, because the case
        // before it signed in.
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        tabs->setSelectedIndex(Slot::SearchSlot);
        messageDot->setHidden(false);

        tapSlot(c.slot);
        EXPECT_NE(presentedLogin(), nullptr);
        EXPECT_EQ(tabs->selectedIndex(), Slot::SearchSlot);
        EXPECT_EQ(messageDot->isHidden(), c.hidesMessageDot);

        signIn();
        // Signing in dismisses the sign-in screen and selects the slot that was tapped before it.
        EXPECT_EQ(tabs->presentedViewController(), nullptr);
        EXPECT_EQ(tabs->selectedIndex(), c.slot);
    }
}

TEST_F(DDTabBarControllerTest, SignedInEverySlotButTheMiddleOneOpensAtOnce)
{
    showTabs();
    signIn();
    for (std::size_t slot : {Slot::MessageSlot, Slot::SearchSlot, Slot::MineSlot, Slot::HomeSlot}) {
        tapSlot(slot);
        EXPECT_EQ(tabs->selectedIndex(), slot);
        EXPECT_EQ(tabs->presentedViewController(), nullptr);
    }
}

// The quick-ask button stands over the slot's middle: the finger lands beside it, low in the slot.
TEST_F(DDTabBarControllerTest, TheMiddleSlotIsNeverSelected)
{
    showTabs();
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        if (signedIn)
            signIn();
        tabs->setSelectedIndex(Slot::SearchSlot);
        kit::testing::runUntilIdle();
        const auto& blank = *tabs->tabBar().slots().at(Slot::BlankSlot);
        // A point 4 points in from the slot's left and bottom edges, in window coordinates. The
        // assert checks that this point reaches the blank slot itself and not the quick-ask button
        // above the middle.
        const kit::Point beside = blank.convertPoint({4, blank.bounds().height() - 4}, nullptr);
        ASSERT_EQ(window->hitTest(beside).get(), &blank);
        kit::testing::tap(*window, beside);
        settle();
        EXPECT_EQ(tabs->selectedIndex(), Slot::SearchSlot);
        EXPECT_EQ(tabs->presentedViewController(), nullptr);
    }
}

TEST_F(DDTabBarControllerTest, ALaterGatedTapReplacesTheEarlierOne)
{
    showTabs();
    tapSlot(Slot::MessageSlot);
    ASSERT_NE(presentedLogin(), nullptr);
    // The first sign-in is closed without signing in, so the message tap never completes.
    presentedLogin()->closeAction();
    settle();
    ASSERT_EQ(tabs->presentedViewController(), nullptr);

    tapSlot(Slot::MineSlot);
    ASSERT_NE(presentedLogin(), nullptr);
    signIn();
    EXPECT_EQ(tabs->selectedIndex(), Slot::MineSlot);
    // A second run of the block checks that the first run used up the pending mine tap and that
    // the earlier message tap does not come back.
    DDUserManager::sharedInstance().callLoginFinishBLock(); // nothing is left pending
    settle();
    EXPECT_EQ(tabs->selectedIndex(), Slot::MineSlot);
}

// No sign-in is needed to open the form; the button turns a quarter and is set back when the turn ends.
TEST_F(DDTabBarControllerTest, QuickAskOpensTheQuestionFormAndTurnsBack)
{
    showTabs();
    auto button = quickAskButton();
    ASSERT_NE(button, nullptr);
    // Tapped while signed out; the form is presented at once as the only screen of a
    // DDNavigationController.
    kit::testing::tap(*button);
    auto stack = std::dynamic_pointer_cast<DDNavigationController>(tabs->presentedViewController());
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_NE(dynamic_cast<TLAskController*>(stack->viewControllers().front().get()), nullptr);

    // Compares the b entry, which is sin(angle) for a rotation: 1 at a quarter turn.
    const kit::Transform quarter = kit::Transform::rotation(std::numbers::pi / 2);
    EXPECT_NEAR(button->transform().b, quarter.b, 1e-9);
    // At 0.29 s the button is still turned and by 0.31 s it is back at identity, so the reset
    // falls between the two.
    kit::testing::advance(0.29);
    EXPECT_NEAR(button->transform().b, quarter.b, 1e-9);
    kit::testing::advance(0.02);
    EXPECT_EQ(button->transform(), kit::Transform::identity());
}

// One unsent question per phone, whoever is signed in.
TEST_F(DDTabBarControllerTest, SignOutKeepsTheUnsentQuestion)
{
    showTabs();
    signIn();
    // Taps the quick-ask button and returns the form at the root of the presented stack, or null.
    auto openForm = [this] {
        kit::testing::tap(*quickAskButton());
        settle();
        auto stack = std::dynamic_pointer_cast<kit::NavigationController>(tabs->presentedViewController());
        return stack ? std::dynamic_pointer_cast<TLAskController>(stack->viewControllers().front()) : nullptr;
    };
    auto form = openForm();
    ASSERT_NE(form, nullptr);
    kit::testing::tap(*form->titleField());
    kit::testing::typeText("玉米叶子发黄");
    // Cancelling with a typed title stores the draft under storeKey in the standard user defaults.
    form->cancel();
    form.reset();
    settle();
    ASSERT_TRUE(kit::UserDefaults::standard().get(TLAskController::storeKey)) << "kept as unsent";

    // Logging out must keep the stored draft, and the form reopened while signed out must restore
    // its title.
    DDUserManager::sharedInstance().logout();
    settle();
    EXPECT_TRUE(kit::UserDefaults::standard().get(TLAskController::storeKey));
    form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->titleField()->text(), "玉米叶子发黄");
    form->cancel();
    form.reset();
    settle();
    // Removed so the draft does not carry into later tests through the shared defaults.
    kit::UserDefaults::standard().remove(TLAskController::storeKey);
}

TEST_F(DDTabBarControllerTest, On320PointsTheDotsDomeAndButtonSitOverTheirSlots)
{
    // This device is 320 points wide; layout is forced so that frames can be read at once.
    showTabs("iphone5");
    window->layoutIfNeeded();
    auto& dots = DDRedDotManager::sharedManager();
    // The dots are 8 x 8 points, 6 points below the bar's top, at x 229 and x 293 in the bar's
    // coordinates.
    EXPECT_EQ(dots.msgTabRedDot()->frame(), (kit::Rect{229, 6, 8, 8}));
    EXPECT_EQ(dots.mineTabRedDot()->frame(), (kit::Rect{293, 6, 8, 8}));
    EXPECT_EQ(dots.msgTabRedDot()->superview(), &tabs->tabBar());
    EXPECT_FALSE(dots.msgTabRedDot()->isHidden());
    EXPECT_TRUE(dots.mineTabRedDot()->isHidden());

    auto domes = kit::testing::findViews<DDArcLineView>(tabs->tabBar());
    ASSERT_EQ(domes.size(), 1u);
    // The 44-point dome is centred on x 160 (138 + 22) and sits entirely above the bar.
    EXPECT_EQ(domes[0]->frame(), (kit::Rect{138, -13, 44, 13})) << "rises 13 points above the bar";
    // The 38-point button is also centred (141 + 19 = 160) and starts 7 points above the bar.
    EXPECT_EQ(quickAskButton()->frame(), (kit::Rect{141, -7, 38, 38}));
    auto title = kit::testing::findViewByText(tabs->tabBar(), "快速提问");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->center(), (kit::Point{160, 40.5}));
    // The last two entries of the drawing order are the topmost; a set lets either of them be
    // last.
    const auto order = tabs->tabBar().subviewsInDrawingOrder();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ((std::set<kit::View*>{order.end()[-2], order.end()[-1]}),
        (std::set<kit::View*>{domes[0].get(), quickAskButton().get()}))
        << "the dome and the button are drawn above everything else in the bar";
}

// The photo cache is filled at launch and after every change of the saved photos, only with access.
TEST_F(DDTabBarControllerTest, WithPhotoAccessThePhotoCacheFillsAtLaunchAndAfterEveryChange)
{
    // A photo saved before launch is found by the single reading that launch makes.
    savePhoto("a.png", 40, 40);
    showTabs();
    waitForPhotoCache();
    EXPECT_EQ(photoLibrary->enumerations, 1);
    EXPECT_EQ(DDAssetView::allAssets().size(), 1u);

    savePhoto("b.png", 40, 40);
    // A change check prompts a second reading, which picks up both photos.
    photoLibrary->checkForChanges();
    kit::testing::runUntilIdle();
    waitForPhotoCache();
    EXPECT_EQ(photoLibrary->enumerations, 2);
    EXPECT_EQ(DDAssetView::allAssets().size(), 2u);
}

TEST_F(DDTabBarControllerTest, WithoutPhotoAccessNoPhotoIsRead)
{
    // Photo access is denied before launch and a change notification is posted by hand; neither
    // may start a reading.
    writeDeviceJson({{"photos", {{"authorization", "denied"}}}});
    savePhoto("a.png", 40, 40);
    showTabs();
    kit::NotificationCenter::defaultCenter().post(kit::PhotoLibrary::changedNotification);
    kit::testing::runUntilIdle();
    EXPECT_EQ(photoLibrary->enumerations, 0);
    EXPECT_TRUE(DDAssetView::allAssets().empty());
}

} // namespace roottabs
