/*
 * The base card screen: a table with a parallax cover as its header, a detail view as its footer,
 * and floating back and share buttons, with the navigation bar hidden while it is shown. setUser
 * stores the record and pushes it into the cover and the rows, enabling follow and share only when
 * there is one. The cover's buttons open the follow, fans and hot-question lists by the record's
 * uid, and shareAction builds the share sheet's four values. Subclasses call viewDidLoad first and
 * then use followBtn, shareBtn and the list buttons.
 */
#include "app/people/UserCard/DDUserCardController.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIButton+TouchArea.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Category/UIView+Gesture.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/ZDPictureBrowser.h"
#include "app/people/Fans/DDFansListController.h"
#include "app/people/Share/TLShareView.h"
#include "app/people/UserCard/DDParallaxHeaderView.h"
#include "app/people/UserCard/DDUserCardCoverView.h"
#include "app/people/UserCard/DDUserCardDetailView.h"
#include "app/questions/List/DDMyReplyController.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Format.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/Screen.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"

#include <algorithm>

namespace {

// Null when the named image is missing.
kit::ImagePtr originalImageNamed(const char* name)
{
    auto image = DDImages::imageNamed(name);
    return image ? UIImage::dd_originalImage(*image) : nullptr;
}

} // namespace

void DDUserCardController::viewDidLoad()
{
    // The header, the footer and the top buttons are all built before setUser, which writes into
    // the cover and the rows.
    DDTableViewController::viewDidLoad();
    setUpHeaderView();
    setUpFooterView();
    setUpTopButtons();
    tableView()->setShowsVerticalScrollIndicator(false);
    // Filled at once, with no record too: no label is left with the label factory's first text.
    setUser(user_);
}

void DDUserCardController::viewWillAppear(bool animated)
{
    if (auto* stack = navigationController()) {
        // Kept so that viewWillDisappear can show the bar again on this same stack.
        barOwner_ = std::static_pointer_cast<kit::NavigationController>(stack->shared_from_this());
        stack->setNavigationBarHidden(true, animated);
    }
    DDTableViewController::viewWillAppear(animated);
}

void DDUserCardController::viewWillDisappear(bool animated)
{
    // A popped card has already left its stack by now.
    if (auto stack = barOwner_.lock())
        stack->setNavigationBarHidden(false, animated);
    DDTableViewController::viewWillDisappear(animated);
}

void DDUserCardController::setUpTopButtons()
{
    auto& root = *view();
    auto back = DDButton::buttonWithType(kit::ButtonType::System);
    // A missing image leaves the button without one.
    back->setImage(originalImageNamed("backward"), kit::ControlState::Normal);
    back->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    back->setAccessibilityIdentifier("card_back");
    UIButton::dd_addTarget(*back, kit::bindWeak(this, [](DDUserCardController& self, auto&&...) { self.doBack(); }));
    root.addSubview(back);
    kit::makeConstraints(*back, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(root);
        make.top().equalTo(root).offset(33);
    });

    auto share = DDButton::buttonWithType(kit::ButtonType::System);
    share->setImage(originalImageNamed("mine_share"), kit::ControlState::Normal);
    share->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
    // Widens the share button's touch area by 10 on each side and 4 above.
    UIButton::setHitTestEdgeInsets(*share, {-4, -10, 0, -10});
    UIButton::dd_addTarget(*share, kit::weakCallback(this, &DDUserCardController::shareAction));
    root.addSubview(share);
    kit::makeConstraints(*share, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(root).offset(-10);
        // Centred 5 points above the back button's centre.
        make.centerY().equalTo(back->centerYAnchor()).offset(-5);
    });
    shareBtn_ = share;
}

// The cover -------------------------------------------------------------------------------------

void DDUserCardController::setUpHeaderView()
{
    auto picture = DDImages::imageNamed("mine_bgCover");
    const double width = kit::Screen::main().bounds().width();
    // Never shorter than the picture itself: scaled down to a narrow phone, the cover would leave
    // too little room above its rows for the avatar, which would slide under the status bar and
    // bring the follow tab up onto the share button.
    const double height =
        picture ? std::max(width * picture->size().height / picture->size().width, picture->size().height) : width;
    auto header = DDParallaxHeaderView::parallaxHeaderViewWithImage(picture, {width, height});
    tableView()->setTableHeaderView(header);
    headerView_ = header;

    auto cover = DDUserCardCoverView::initWithWidth(width);
    header->addSubview(cover);
    // The cover fills the header, so the pictures stretch and slide behind it.
    kit::makeConstraints(*cover, [&](kit::ConstraintMaker& make) { make.edges().equalTo(header); });
    UIView::dd_addTapgestureWithTarget(
        *cover->avatarView(), kit::bindWeak(this, [](DDUserCardController& self, auto&&...) { self.imageTaped(); }));
    UIButton::dd_addTarget(*cover->followNumBtn(), kit::weakCallback(this, &DDUserCardController::followListAction));
    UIButton::dd_addTarget(*cover->fansNumBtn(), kit::weakCallback(this, &DDUserCardController::fansListAction));
    UIButton::dd_addTarget(
        *cover->hotQuestionListBtn(), kit::weakCallback(this, &DDUserCardController::hotQuestionAction));
    coverView_ = cover;
}

// The detail rows ---------------------------------------------------------------------------------

void DDUserCardController::setUpFooterView()
{
    auto rows = DDUserCardDetailView::initWithWidth(kit::Screen::main().bounds().width());
    tableView()->setTableFooterView(rows);
    // Sized to its content, and sized again on each setUser.
    UITableView::dd_sizeFooterToFit(*tableView());
    detailView_ = rows;
}

std::shared_ptr<DDButton> DDUserCardController::followBtn() const
{
    auto cover = coverView();
    // Null until viewDidLoad has built the cover; the two getters below are likewise null before
    // the rows exist.
    return cover ? cover->followBtn() : nullptr;
}

std::shared_ptr<DDButton> DDUserCardController::goAnswerListBtn() const
{
    auto rows = detailView();
    return rows ? rows->goAnswerListBtn() : nullptr;
}

std::shared_ptr<DDButton> DDUserCardController::goAskListBtn() const
{
    auto rows = detailView();
    return rows ? rows->goAskListBtn() : nullptr;
}

// Filling -----------------------------------------------------------------------------------------

void DDUserCardController::setUser(std::shared_ptr<DDUser> user)
{
    // Stored even before the view loads; viewDidLoad then applies it.
    user_ = std::move(user);
    if (!isViewLoaded())
        return;
    if (auto cover = coverView())
        cover->setUser(user_);
    if (auto rows = detailView())
        rows->setUser(user_);
    // Nobody to follow or share until a record is there (none after a failed load, or without an id).
    if (auto follow = followBtn())
        follow->setEnabled(user_ != nullptr);
    if (auto share = shareBtn())
        share->setEnabled(user_ != nullptr);
    // A long introduction makes its row taller.
    UITableView::dd_sizeFooterToFit(*tableView());
}

// Not stored: called before the view loads, when there is no cover yet, the value is lost.
void DDUserCardController::setSex(std::uint64_t sex)
{
    if (auto cover = coverView())
        cover->setSex(sex);
}

// Actions -----------------------------------------------------------------------------------------

void DDUserCardController::imageTaped()
{
    auto avatar = coverView() ? coverView()->avatarView() : nullptr;
    // The portrait field decides whether there is a picture, but the browser opens portraitUrl; an
    // address that cannot be parsed leaves only the avatar's image.
    if (!user_ || !avatar || !NSString::dd_isValid(user_->portrait))
        return;
    auto address = NSString::converToURL(user_->portraitUrl);
    ZDPictureBrowser::initWithStartView(
        avatar, avatar->image(), address ? std::optional<std::string>(address->string()) : std::nullopt)
        ->show();
}

void DDUserCardController::push(const std::shared_ptr<kit::ViewController>& screen)
{
    // Nothing happens outside a navigation stack.
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

void DDUserCardController::followListAction()
{
    // The list actions do nothing until a record is there.
    if (user_)
        push(DDFollowListController::initWithUid(user_->uid()));
}

void DDUserCardController::fansListAction()
{
    if (user_)
        push(DDFansListController::initWithUid(user_->uid()));
}

void DDUserCardController::hotQuestionAction()
{
    if (user_)
        push(DDUserHotQuestionController::initWithUid(user_->uid()));
}

void DDUserCardController::shareAction()
{
    if (!user_)
        return;
    const std::string express = user_->express();
    // Worked example: name "A" with express "B" gives "我是A, B"; without a valid express it gives
    // "我是A".
    const std::string title = NSString::dd_isValid(express) ? kit::format("我是%@, %@", {user_->name, express})
                                                            : kit::format("我是%@", {user_->name});
    // The link is the web base followed by "/expertpc?uid=" and the record's uid.
    const std::string url = kit::format("%@/expertpc?uid=%@", {DDSettings::webBaseURL(), user_->uid()});
    // A valid thumbnail address is shared as an address; otherwise the app icon picture is used,
    // which is none when that image is missing.
    TLShareView::ShareImage image = NSString::dd_isValid(user_->portraitThumb)
        ? TLShareView::ShareImage(user_->portraitThumb)
        : TLShareView::ShareImage(DDImages::imageNamed("appIcon"));
    // The express is passed as the content even when empty; the sheet is shown inside this card's
    // view.
    TLShareView::initWithShareContent(express, title, url, std::move(image))->showInView(*view());
}

void DDUserCardController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    // Only the card's own table drives the header; other scroll views that report here are
    // ignored.
    if (&scrollView != tableView().get())
        return;
    if (auto header = headerView_.lock())
        header->layoutHeaderViewForScrollViewOffset(scrollView.contentOffset());
}
