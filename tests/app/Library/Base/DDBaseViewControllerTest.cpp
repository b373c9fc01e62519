/*
 * Checks what DDBaseViewController gives every screen: the back item and its pop or dismiss, the
 * loading overlay, custom bar items, the photo sheet and picker with resizing, the
 * keyboard-following scroll form, the one-shot location with its unavailable alert, page-view
 * analytics and the dealloc log line. Each test shows its screens through ScreenFixture's show,
 * acts by taps or direct calls, and calls settle before checking. Device behaviour comes from
 * device.json, which several tests rewrite for each case in a table. Results are read from the
 * view tree, from JSON-lines records of opened URLs and analytics events, and from captured
 * stderr.
 */
#include "app/Library/Base/DDBaseViewController.h"

#include "app/Library/Base/ZDNoToastLoadingView.h"
#include "app/Library/Widget/DDButton.h"
#include "kit/device/JsonLines.h"
#include "kit/device/URLOpener.h"
#include "kit/services/Analytics.h"
#include "kit/ui/controllers/BarButtonItem.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/StatusBar.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/controls/TextField.h"
#include "tests/support/ScreenFixture.h"

#include <optional>
#include <vector>

namespace {

using Screen = DDBaseViewController;

// Adds nothing to ScreenFixture; it only gives these tests their own suite name.
class BaseScreenTest : public ScreenFixture {};

// The button a bar item wraps, if any.
std::shared_ptr<DDButton> buttonOf(const std::shared_ptr<kit::BarButtonItem>& item)
{
    // Gives null when the bar item's custom view is not a DDButton.
    return std::dynamic_pointer_cast<DDButton>(item->customView());
}

// Expects a −5 fixed spacer followed by a button with the "返回" title and an image. A failed ASSERT
// here returns only from this helper, and the test goes on.
void expectBackItem(kit::ViewController& screen)
{
    const auto& items = screen.navigationItem().leftBarButtonItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0]->isFixedSpace());
    EXPECT_EQ(items[0]->width(), -5);
    auto button = buttonOf(items[1]);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "返回");
    EXPECT_TRUE(button->currentImage());
}

} // namespace

TEST_F(BaseScreenTest, BackItemOnEveryScreenButTheFirstOfItsStack)
{
    auto root = std::make_shared<Screen>();
    auto nav = kit::NavigationController::initWithRootViewController(root);
    show(nav);
    EXPECT_TRUE(root->navigationItem().leftBarButtonItems().empty());

    auto pushed = std::make_shared<Screen>();
    nav->pushViewController(pushed, false);
    settle();
    expectBackItem(*pushed);

    // A screen whose view loads outside any stack gets it all the same.
    auto loose = std::make_shared<Screen>();
    // Calling view() is enough to load it, with no stack and no window.
    loose->view();
    expectBackItem(*loose);
}

TEST_F(BaseScreenTest, BackPopsAPushedScreenAndDismissesTheStackItHeads)
{
    auto base = std::make_shared<Screen>();
    show(base);
    auto first = std::make_shared<Screen>();
    auto nav = kit::NavigationController::initWithRootViewController(first);
    base->presentViewController(nav, false);
    settle();
    auto second = std::make_shared<Screen>();
    nav->pushViewController(second, false);
    settle();

    // Tapping back on the pushed screen pops it, and the stack stays presented.
    auto back = findOnScreen("返回");
    ASSERT_TRUE(back);
    kit::testing::tap(*back);
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(base->presentedViewController(), nav);

    // On the root of a presented stack, doBack dismisses the whole stack.
    first->doBack();
    settle();
    EXPECT_FALSE(base->presentedViewController());
}

TEST_F(BaseScreenTest, LoadingHidesWhatShowsAndEndingShowsOnlyThat)
{
    auto screen = std::make_shared<Screen>();
    show(screen);
    // The base screen's edgesForExtendedLayout must be RectEdge::None.
    EXPECT_EQ(screen->edgesForExtendedLayout(), unsigned(kit::RectEdge::None));
    auto shown = std::make_shared<kit::View>(kit::Rect{0, 0, 50, 50});
    auto hiddenBefore = std::make_shared<kit::View>(kit::Rect{0, 60, 50, 50});
    hiddenBefore->setHidden(true);
    screen->view()->addSubview(shown);
    screen->view()->addSubview(hiddenBefore);

    // Starting to load hides each subview that was showing and brings up a centred indicator with
    // the "加载中..." text.
    screen->showLoading(true);
    kit::testing::runUntilIdle();
    EXPECT_TRUE(screen->showLoading());
    EXPECT_TRUE(shown->isHidden());
    auto loading = screen->activityIndicator();
    EXPECT_FALSE(loading->isHidden());
    EXPECT_NEAR(loading->center().x, screen->view()->bounds().center().x, 0.01);
    EXPECT_NEAR(loading->center().y, screen->view()->bounds().center().y, 0.01);
    EXPECT_TRUE(kit::testing::findViewByText(*screen->view(), "加载中..."));

    // A second start changes nothing: a view added meanwhile keeps showing.
    auto addedWhileLoading = std::make_shared<kit::View>();
    screen->view()->addSubview(addedWhileLoading);
    screen->showLoading(true);
    // While loading is on, a second start does not hide anything new.
    EXPECT_FALSE(addedWhileLoading->isHidden());

    // Ending unhides only what the start hid. A view hidden before stays hidden, and one added
    // meanwhile is left alone.
    screen->showLoading(false);
    EXPECT_FALSE(shown->isHidden());
    EXPECT_TRUE(hiddenBefore->isHidden());
    EXPECT_FALSE(addedWhileLoading->isHidden());
    EXPECT_TRUE(loading->isHidden());

    // Ending while not loading changes nothing either.
    shown->setHidden(true);
    // With loading already off, ending does not unhide anything.
    screen->showLoading(false);
    EXPECT_TRUE(shown->isHidden());
}

TEST_F(BaseScreenTest, BarItemsReplaceTheirSideAndCallTheScreen)
{
    auto root = std::make_shared<Screen>();
    auto nav = kit::NavigationController::initWithRootViewController(root);
    show(nav);
    auto screen = std::make_shared<Screen>();
    nav->pushViewController(screen, false);
    settle();

    std::vector<std::string> pressed;
    // The first right item is replaced by the second, so only "提交" is on the right.
    screen->addRightItemWithTitle("旧的", [&] { pressed.push_back("旧的"); });
    auto right = screen->addRightItemWithTitle("提交", [&] { pressed.push_back("提交"); });
    auto left = screen->addLeftItemWithTitle("取消", [&] { pressed.push_back("取消"); });
    settle();

    struct Side {
        const kit::NavigationItem::Items& items;
        std::shared_ptr<DDButton> button;
        kit::ContentHorizontalAlignment alignment;
    };
    // Each side must hold a −6 spacer and then a 60×40 button aligned to its outer edge. The left
    // item also replaces the back item.
    for (const auto& side :
        {Side{screen->navigationItem().rightBarButtonItems(), right, kit::ContentHorizontalAlignment::Right},
            Side{screen->navigationItem().leftBarButtonItems(), left, kit::ContentHorizontalAlignment::Left}}) {
        ASSERT_EQ(side.items.size(), 2u);
        EXPECT_EQ(side.items[0]->width(), -6);
        EXPECT_EQ(buttonOf(side.items[1]), side.button);
        EXPECT_EQ(side.button->frame().size, (kit::Size{60, 40}));
        EXPECT_EQ(side.button->contentHorizontalAlignment(), side.alignment);
    }
    EXPECT_FALSE(findOnScreen("返回"));
    EXPECT_FALSE(findOnScreen("旧的"));

    kit::testing::tap(*right);
    kit::testing::tap(*left);
    EXPECT_EQ(pressed, (std::vector<std::string>{"提交", "取消"}));

    auto image = std::make_shared<const kit::Image>(10, 10);
    // The image item sets the given image for the normal state.
    auto imageButton = screen->addRightImageItemWithImage(image, {});
    EXPECT_EQ(imageButton->imageForState(kit::ControlState::Normal), image);
}

TEST_F(BaseScreenTest, PhotoSheetOffersOnlyTheSourcesTheDeviceHas)
{
    struct Case {
        bool camera;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {true, {"拍照", "相册", "取消"}},
        {false, {"相册", "取消"}},
    };
    auto screen = std::make_shared<Screen>();
    show(screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        // Camera availability is rewritten for each case. The sheet opens in a window of its own,
        // taken here as the last one.
        writeDeviceJson({{"camera", {{"available", c.camera}}}});
        screen->showImagePickerWithAllowEdit(false, {});
        kit::testing::runUntilIdle();
        auto* sheetWindow = kit::Window::windows().back();
        std::vector<std::string> shown;
        // The titles are searched in a fixed order, so the comparison checks the order as well as
        // which titles are offered.
        for (const char* title : {"拍照", "相册", "取消"})
            if (kit::testing::findViewByText(*sheetWindow, title))
                shown.push_back(title);
        EXPECT_EQ(shown, c.offered);
        auto cancel = kit::testing::findViewByText(*sheetWindow, "取消");
        ASSERT_TRUE(cancel);
        kit::testing::tap(*cancel);
        settle();
        EXPECT_FALSE(screen->presentedViewController());
    }
}

TEST_F(BaseScreenTest, PickedPhotoReachesOnlyTheLatestRequestAtMost960Points)
{
    struct Case {
        kit::Size photo;
        kit::Size handed;
    };
    const Case cases[] = {
        {{2000, 1000}, {960, 480}},
        {{600, 1200}, {480, 960}},
        {{300, 200}, {300, 200}},
    };
    auto screen = std::make_shared<Screen>();
    show(screen);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo.width);
        // Clearing the library makes the saved photo the only one, shown as tile "photo.0".
        std::filesystem::remove_all(kit::LocalPhotoLibrary::folder());
        savePhoto("photo.png", int(c.photo.width), int(c.photo.height));

        int firstCalls = 0;
        kit::ImagePtr received;
        // An ASSERT inside this lambda returns only from the lambda.
        auto pickFromLibrary = [&](DDPhotoPicking::ImageBlock block) {
            screen->showImagePickerWithAllowEdit(false, std::move(block));
            kit::testing::runUntilIdle();
            auto library = findOnScreen("相册");
            ASSERT_TRUE(library);
            kit::testing::tap(*library);
            settle();
            ASSERT_TRUE(screen->presentedViewController());
        };
        pickFromLibrary([&](const kit::ImagePtr&) { ++firstCalls; });
        // Cancelling the picker leaves the request pending, and the next request replaces it.
        kit::testing::tap(*findOnScreen("取消"));
        settle();
        pickFromLibrary([&](const kit::ImagePtr& image) { received = image; });
        auto tile = kit::testing::findViewByName(*screen->presentedViewController()->view(), "photo.0");
        ASSERT_TRUE(tile);
        kit::testing::tap(*tile);
        settle();

        // The first block never runs, even after the photo is picked.
        EXPECT_EQ(firstCalls, 0);
        ASSERT_TRUE(received);
        EXPECT_EQ(received->size(), c.handed);
        EXPECT_FALSE(screen->presentedViewController());
    }
}

TEST_F(BaseScreenTest, EditedPhotoIsTheSquareThePickerCut)
{
    savePhoto("photo.png", 1600, 1000);
    auto screen = std::make_shared<Screen>();
    show(screen);
    kit::ImagePtr received;
    screen->showImagePickerWithAllowEdit(true, [&](const kit::ImagePtr& image) { received = image; });
    kit::testing::runUntilIdle();
    EXPECT_TRUE(screen->photoAllowEditing());
    kit::testing::tap(*findOnScreen("相册"));
    settle();
    kit::testing::tap(*kit::testing::findViewByName(*screen->presentedViewController()->view(), "photo.0"));
    settle();
    ASSERT_TRUE(received);
    // With editing on, a 1600×1000 photo arrives as a 960×960 square.
    EXPECT_EQ(received->size(), (kit::Size{960, 960}));
}

TEST_F(BaseScreenTest, StatusBarStaysLightWhileThePickerShows)
{
    writeDeviceJson({{"camera", {{"available", true}}}});
    auto screen = std::make_shared<Screen>();
    show(screen);
    for (const char* source : {"相册", "拍照"}) {
        SCOPED_TRACE(source);
        screen->showImagePickerWithAllowEdit(false, {});
        kit::testing::runUntilIdle();
        kit::testing::tap(*findOnScreen(source));
        settle();
        ASSERT_TRUE(screen->presentedViewController());
        // The status bar style must be LightContent while the picker for either source is
        // presented.
        EXPECT_EQ(kit::statusBarStyleShown(*screen), kit::StatusBarStyle::LightContent);
        kit::testing::tap(*findOnScreen("取消"));
        settle();
        ASSERT_FALSE(screen->presentedViewController());
    }
}

namespace {

// A form screen: a text field in the scrolling form's content.
class FormScreen : public DDBaseViewController {
public:
    // Only the makesForm case adds the field through contentView(). The test expects a scroll view
    // and a second keyboard registration only in that case.
    explicit FormScreen(bool makesForm) : makesForm_(makesForm) {}
    void viewDidLoad() override
    {
        DDBaseViewController::viewDidLoad();
        field = std::make_shared<kit::TextField>(kit::Rect{20, 20, 300, 30});
        (makesForm_ ? contentView() : view())->addSubview(field);
    }
    std::shared_ptr<kit::TextField> field;

private:
    bool makesForm_;
};

} // namespace

TEST_F(BaseScreenTest, FormEndsAtTheKeyboardOnlyWhenFollowingIsOn)
{
    struct Case {
        bool makesForm;
        bool follow;
        bool moves;
    };
    const Case cases[] = {
        {true, true, true},
        {true, false, false},
        {false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.makesForm << c.follow);
        auto screen = std::make_shared<FormScreen>(c.makesForm);
        show(screen);
        // Following is switched per case before the keyboard blocks are registered.
        screen->setEnableContentScroll(c.follow);
        std::vector<kit::Rect> shownAt;
        int hides = 0;
        screen->enableKeybordNotificationWithShowBlock(
            [&](const kit::Rect& frame, double) { shownAt.push_back(frame); }, [&](double) { ++hides; });
        const double fullHeight = screen->view()->bounds().height();
        // The keyboard's top is converted into the screen view's coordinates so it compares with
        // frames inside that view.
        const double keyboardTop = screen->view()->convertPointFrom({0, kit::Keyboard::shownFrame().minY()}, nullptr).y;

        ASSERT_TRUE(screen->field->becomeFirstResponder());
        EXPECT_TRUE(screen->showingKeyBoard());
        settle();
        ASSERT_EQ(shownAt.size(), c.makesForm ? 2u : 1u); // the form registers a second time
        EXPECT_EQ(shownAt[0].minY(), keyboardTop);
        if (c.makesForm) {
            auto scroll = screen->contentScrollView();
            ASSERT_TRUE(scroll);
            EXPECT_EQ(screen->view()->subviews().front(), scroll);
            // The scroll view ends at the keyboard's top only when following is on; otherwise it
            // keeps the full height.
            EXPECT_EQ(scroll->frame().maxY(), c.moves ? keyboardTop : fullHeight);
        }

        screen->field->resignFirstResponder();
        settle();
        EXPECT_FALSE(screen->showingKeyBoard());
        // The form's second registration means each hide is also counted twice.
        EXPECT_EQ(hides, c.makesForm ? 2 : 1);
        if (c.makesForm) {
            EXPECT_EQ(screen->contentScrollView()->frame().maxY(), fullHeight);
        }
    }
}

TEST_F(BaseScreenTest, FormScrollsOverItsWholeContent)
{
    auto screen = std::make_shared<FormScreen>(true);
    show(screen);
    auto& content = screen->contentView();
    auto tall = std::make_shared<kit::View>();
    content->addSubview(tall);
    // Pinning a 1500-point view to every edge of the content makes the content size 1500 tall and
    // as wide as the screen.
    kit::makeConstraints(*tall, [&](kit::ConstraintMaker& make) {
        make.edges().equalTo(content);
        make.height().equalTo(1500);
    });
    kit::testing::runUntilIdle();
    EXPECT_EQ(screen->contentScrollView()->contentSize().height, 1500);
    EXPECT_EQ(screen->contentScrollView()->contentSize().width, screen->view()->bounds().width());
}

namespace {

using Fix = std::pair<std::optional<kit::Coordinate>, std::optional<kit::Error>>;

} // namespace

TEST_F(BaseScreenTest, OneShotLocationAnswersOnceOrShowsTheUnavailableAlert)
{
    const kit::Coordinate zhengzhou{34.75, 113.62};
    struct Case {
        const char* name;
        kit::Value location;
        bool alert;
        std::optional<kit::Coordinate> position;
    };
    const Case cases[] = {
        {"services off", {{"enabled", false}, {"lat", 34.75}, {"lon", 113.62}}, true, {}},
        {"denied", {{"authorization", "denied"}, {"lat", 34.75}, {"lon", 113.62}}, true, {}},
        {"restricted", {{"authorization", "restricted"}, {"lat", 34.75}, {"lon", 113.62}}, true, {}},
        {"granted", {{"lat", 34.75}, {"lon", 113.62}}, false, zhengzhou},
        {"asked and granted", {{"authorization", "notDetermined"}, {"lat", 34.75}, {"lon", 113.62}}, false, zhengzhou},
        {"asked and refused",
            {{"authorization", "notDetermined"}, {"answer", "denied"}, {"lat", 34.75}, {"lon", 113.62}}, false, {}},
        {"no fix", {{"lat", 34.75}, {"lon", 113.62}, {"fail", true}}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeDeviceJson({{"location", c.location}});
        kit::Location::setCurrent(nullptr); // a fresh phone: the person has not been asked yet
        auto screen = std::make_shared<Screen>();
        show(screen);
        std::vector<Fix> answers;
        screen->updateLocationOnceWithBlock([&](std::optional<kit::Coordinate> at, std::optional<kit::Error> error) {
            answers.emplace_back(at, error);
        });
        settle();

        auto title = findOnScreen("定位不可用");
        EXPECT_EQ(bool(title), c.alert);
        if (c.alert) {
            EXPECT_TRUE(answers.empty());
            EXPECT_TRUE(findOnScreen("请在 \"设置\" 里开启相应权限"));
            kit::testing::tap(*findOnScreen("取消"));
            settle();
            continue;
        }
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, c.position);
        if (c.position) {
            EXPECT_FALSE(answers[0].second);
        } else {
            // With no position, the error carries domain "dd.error", code −1 and the "定位失败" text.
            ASSERT_TRUE(answers[0].second);
            EXPECT_EQ(answers[0].second->domain, "dd.error");
            EXPECT_EQ(answers[0].second->code, -1);
            EXPECT_EQ(answers[0].second->description, "定位失败");
        }
    }
}

TEST_F(BaseScreenTest, UnavailableAlertOpensTheSettingsPage)
{
    writeDeviceJson({{"location", {{"enabled", false}}}});
    auto screen = std::make_shared<Screen>();
    show(screen);
    screen->updateLocationOnceWithBlock({});
    settle();
    // The static check reads the same device state as the per-screen request.
    EXPECT_FALSE(Screen::locationServiceAvailable());
    auto confirm = findOnScreen("确定");
    ASSERT_TRUE(confirm);
    kit::testing::tap(*confirm);
    settle();
    // Confirming the alert opens "app-settings:" exactly once, as recorded by the local URL
    // opener.
    auto opened = kit::readJsonLines(kit::LocalURLOpener::recordFile);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["url"], "app-settings:");
}

TEST_F(BaseScreenTest, OlderSystemsOnlyConfirmTheUnavailableAlert)
{
    // On system 7.1 the alert offers only confirm, and confirming opens no URL.
    writeDeviceJson({{"location", {{"enabled", false}}}, {"system", {{"version", "7.1"}}}});
    auto screen = std::make_shared<Screen>();
    show(screen);
    screen->updateLocationOnceWithBlock({});
    settle();
    EXPECT_FALSE(findOnScreen("取消"));
    auto confirm = findOnScreen("确定");
    ASSERT_TRUE(confirm);
    kit::testing::tap(*confirm);
    settle();
    EXPECT_FALSE(findOnScreen("定位不可用"));
    EXPECT_TRUE(kit::readJsonLines(kit::LocalURLOpener::recordFile).empty());
}

TEST_F(BaseScreenTest, OnlyTheLatestLocationRequestOfALiveScreenIsAnswered)
{
    writeDeviceJson({{"location", {{"lat", 34.75}, {"lon", 113.62}}}});
    EXPECT_TRUE(Screen::locationServiceAvailable());
    auto screen = std::make_shared<Screen>();
    show(screen);
    std::vector<std::string> answered;
    screen->updateLocationOnceWithBlock([&](auto, auto) { answered.push_back("first"); });
    // The second request replaces the first, so only "second" is answered.
    screen->updateLocationOnceWithBlock([&](auto, auto) { answered.push_back("second"); });
    settle();
    EXPECT_EQ(answered, std::vector<std::string>{"second"});

    auto released = std::make_shared<Screen>();
    // This screen is never shown and is released before the run loop turns, and its block is never
    // called.
    released->updateLocationOnceWithBlock([&](auto, auto) { answered.push_back("released"); });
    released.reset();
    settle();
    EXPECT_EQ(answered, std::vector<std::string>{"second"});
}

TEST_F(BaseScreenTest, PageViewsAreReportedOnlyForScreensWithAKey)
{
    // Analytics must be started first, or no events are written.
    kit::Analytics::current()->start({"key", 0, "test", "1.0", false});
    auto root = std::make_shared<Screen>();
    auto nav = kit::NavigationController::initWithRootViewController(root);
    show(nav);
    auto keyed = std::make_shared<Screen>();
    keyed->setPageLogKey("shop");
    nav->pushViewController(keyed, false);
    settle();
    nav->popViewController(false);
    settle();

    std::vector<std::pair<std::string, std::string>> pages;
    // Only event lines that carry a page are kept. The root has no key and logs none; the keyed
    // screen logs a begin and an end.
    for (const auto& line : kit::readJsonLines(kit::LocalAnalytics::eventsFile))
        if (line.contains("page"))
            pages.emplace_back(line["event"], line["page"]);
    EXPECT_EQ(pages, (std::vector<std::pair<std::string, std::string>>{{"pageBegin", "shop"}, {"pageEnd", "shop"}}));
}

namespace {

// An empty subclass, so the dealloc line names it instead of the base class.
class TLSampleController : public DDBaseViewController {};

} // namespace

TEST_F(BaseScreenTest, ReleaseWritesTheClassNameToTheConsole)
{
    testing::internal::CaptureStderr();
    {
        auto screen = std::make_shared<TLSampleController>();
        screen->view();
    }
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("TLSampleController dealloc"), std::string::npos) << console;
}
