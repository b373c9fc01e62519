/*
 * Builds the root tab bar: five controllers in the order of the Slot enumeration, then a dome, the
 * quick-ask button with its title and two red dots placed on the bar. All of these are centred
 * from the screen width at load and kept centred by flexible side margins. As its own delegate it
 * refuses the blank slot, and it holds back messages and mine until sign-in, selecting them
 * afterwards. It loads photos at load and on every photo-library change notification, each time
 * only if the back camera reports ready.
 */
#include "app/Main/DDTabBarController.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Widget/DDAssetView.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Main/DDArcLineView.h"
#include "app/discovery/Search/TLSearchController.h"
#include "app/people/Message/TLMessageController.h"
#include "app/questions/Ask/TLAskController.h"
#include "app/questions/Home/TLHomeController.h"
#include "app/resources/DDImages.h"
#include "kit/device/PhotoLibrary.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/Screen.h"

#include <limits>
#include <numbers>

namespace {

// The dome stands above the bar from y = -13 to 0, 44 wide; on a 375-point screen it starts at x =
// 165.5.
constexpr double kDomeWidth = 44;
constexpr double kDomeHeight = 13;
constexpr double kQuickAskSide = 38;
// The button is 38 square from y = -7, so it spans the dome and the bar's top; (375 − 38) / 2 =
// 168.5 centres it.
constexpr double kQuickAskTop = -7;
constexpr double kQuickAskTitleCentreY = 40.5;
constexpr double kDotTop = 6;
constexpr double kTurnSeconds = 0.3;
// Above the slots and everything else in the bar.
constexpr double kOnTop = std::numeric_limits<float>::max();

constexpr unsigned kKeepsSides = kit::Autoresizing::FlexibleLeftMargin | kit::Autoresizing::FlexibleRightMargin;

// Null when the image is missing.
kit::ImagePtr originalImageNamed(const char* name)
{
    auto image = DDImages::imageNamed(name);
    return image ? UIImage::dd_originalImage(*image) : nullptr;
}

void setUpItem(kit::ViewController& screen, const char* title, const char* image, const char* selectedImage)
{
    auto& item = screen.tabBarItem();
    item.setTitle(title);
    item.setImage(originalImageNamed(image));
    item.setSelectedImage(originalImageNamed(selectedImage));
    // One attribute set for each state, told apart by the flag; both use the 12-point system font.
    item.setTitleTextAttributes(
        {.foregroundColor = UIColor::dd_textColorB(), .font = kit::Font::systemFont(12)}, false);
    item.setTitleTextAttributes(
        {.foregroundColor = UIColor::dd_lightGreenColor(), .font = kit::Font::systemFont(12)}, true);
    item.setTitlePositionAdjustment({0, -2});
}

} // namespace

void DDTabBarController::viewDidLoad()
{
    kit::TabBarController::viewDidLoad();
    const double width = kit::Screen::main().bounds().width();
    view()->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    // Its own delegate, so shouldSelectViewController below is asked before selections.
    setDelegate(this);
    tabBar().setTranslucent(false);
    // The slots come first; the dome, button and dots are added over the bar afterwards.
    installSlots();

    auto dome =
        std::make_shared<DDArcLineView>(kit::Rect{(width - kDomeWidth) / 2, -kDomeHeight, kDomeWidth, kDomeHeight});
    dome->setZPosition(kOnTop);
    dome->setAutoresizingMask(kKeepsSides);
    tabBar().addSubview(dome);
    addQuickAsk(width);
    addRedDots(width);

    // The observer lives as long as lifetime() keeps it; the call below covers the photos already
    // there at load.
    lifetime() += kit::NotificationCenter::defaultCenter().addObserver(
        kit::PhotoLibrary::changedNotification, kit::weakCallback(this, &DDTabBarController::assetsChanged));
    assetsChanged();
}

void DDTabBarController::assetsChanged()
{
    if (DDAssetView::backCameraIsReady())
        DDAssetView::loadPhotos();
}

void DDTabBarController::installSlots()
{
    // The order must match the Slot enumeration, by which shouldSelectViewController and gateSlot
    // index.
    auto home = DDNavigationController::initWithRootViewController(std::make_shared<TLHomeController>());
    setUpItem(*home, "问答", "tab_ask", "tab_askH");
    auto search = DDNavigationController::initWithRootViewController(std::make_shared<TLSearchController>());
    setUpItem(*search, "搜索", "tab_search", "tab_searchH");
    auto blank = std::make_shared<kit::ViewController>();
    // Held weakly, because the slot list keeps the blank controller.
    blankController_ = blank;
    auto messages = DDNavigationController::initWithRootViewController(TLMessageController::sharedMessageController());
    setUpItem(*messages, "消息", "tab_msg", "tab_msgH");
    // Made through the storyboard's "mineNav" factory, so registerMainStoryboard must have run.
    auto mine = kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier("mineNav");
    setUpItem(*mine, "我的", "tab_mine", "tab_mineH");
    setViewControllers({home, search, blank, messages, mine});
}

void DDTabBarController::addQuickAsk(double width)
{
    auto button = DDButton::buttonWithType(kit::ButtonType::System);
    button->setEventKey("event_tab_quickAsk");
    button->setImage(originalImageNamed("tab_quickask_btn"), kit::ControlState::Normal);
    button->setFrame({(width - kQuickAskSide) / 2, kQuickAskTop, kQuickAskSide, kQuickAskSide});
    button->setZPosition(kOnTop);
    button->setAutoresizingMask(kKeepsSides);
    UIButton::dd_addTarget(*button, kit::weakCallback(this, &DDTabBarController::goAsk));
    tabBar().addSubview(button);

    auto title = UILabel::dd_labelWithFontSize(10, UIColor::dd_themeBlackColor(), 1);
    title->setText("快速提问");
    title->sizeToFit();
    title->setCenter({width / 2, kQuickAskTitleCentreY});
    title->setAutoresizingMask(kKeepsSides);
    tabBar().addSubview(title);
}

void DDTabBarController::addRedDots(double width)
{
    // 5 points right of the centres of the message and mine slots.
    auto& dots = DDRedDotManager::sharedManager();
    // These are the centres of slots 4 and 5 of five equal slots: on 375 points the dots start at
    // 267.5 and 342.5, 6 down, and each keeps the size it already has.
    const std::pair<const std::shared_ptr<kit::View>*, double> placed[] = {
        {&dots.msgTabRedDot(), 3.5}, {&dots.mineTabRedDot(), 4.5}};
    for (const auto& [dot, slotCentre] : placed) {
        const kit::Size size = (*dot)->frame().size;
        (*dot)->setFrame({width / 5 * slotCentre + 5, kDotTop, size.width, size.height});
        tabBar().addSubview(*dot);
    }
}

bool DDTabBarController::shouldSelectViewController(kit::TabBarController&, kit::ViewController& controller)
{
    // The index of the controller in the slot list; one not found ends at size() and falls to the
    // default, which allows it.
    const auto& slots = viewControllers();
    std::size_t slot = 0;
    while (slot < slots.size() && slots[slot].get() != &controller)
        ++slot;
    switch (slot) {
    case MessageSlot:
        // The message dot hides on every try, even one that waits for sign-in.
        DDRedDotManager::sharedManager().msgTabRedDot()->setHidden(true);
        return gateSlot(slot);
    case MineSlot:
        return gateSlot(slot);
    case BlankSlot:
        // The middle slot is never selected; the quick-ask button over it acts instead.
        return false;
    default:
        return true;
    }
}

bool DDTabBarController::gateSlot(std::size_t slot)
{
    auto& users = DDUserManager::sharedInstance();
    if (users.hasLogin())
        return true;
    // Declines now and selects the slot once sign-in completes.
    users.operationAfterLogin(kit::bindWeak(this, [slot](DDTabBarController& self) { self.setSelectedIndex(slot); }));
    return false;
}

void DDTabBarController::goAsk(kit::Control& sender)
{
    // The form opens at once; the turn runs alongside the presentation.
    presentViewController(
        DDNavigationController::initWithRootViewController(std::make_shared<TLAskController>()), true);
    kit::View::animate(
        kTurnSeconds, [&sender] { sender.setTransform(kit::Transform::rotation(std::numbers::pi / 2)); },
        kit::bindWeak(&sender, [](kit::Control& turned, bool) { turned.setTransform(kit::Transform::identity()); }));
}
