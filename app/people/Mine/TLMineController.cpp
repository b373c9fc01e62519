/*
 * Builds the mine tab's root as a static table. viewDidLoad makes every cell once, from a header
 * plus rows(), then styles the avatar, follows the current user and attaches the promotions dot;
 * the later steps reach the views through weak outlets that the cells fill. The data source
 * methods only read cells_: section 0 is the header, and each later section is the rows() group at
 * its index less one. A row tap looks its scene up in rows() with the same shift and pushes it
 * from the storyboard "Main", while the header and the avatar push the own card.
 */
#include "app/people/Mine/TLMineController.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Gesture.h"
#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/people/UserCard/DDMineCardController.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Log.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/lists/TableViewCell.h"

namespace {

// The header's section; any other section s shows group s - 1 of rows().
constexpr int kHeaderSection = 0;
constexpr double kHeaderHeight = 100;
constexpr double kAvatarSize = 75; // with the corner radius below, a circle
constexpr double kAvatarBorder = 2;
constexpr double kRowHeight = 44;
constexpr double kGroupGap = 10;
// Horizontal gap between the promotions caption and its red dot.
constexpr double kDotGap = 4;
// The promotions row's scene; rowCell compares each row's scene with it to find that row's
// caption.
constexpr const char* kPromotionsScene = "DDPromotionController";

} // namespace

const std::vector<std::vector<TLMineController::Row>>& TLMineController::rows()
{
    // Four groups, shown in sections 1 to 4. An entry sets both the caption shown and the scene
    // opened, so editing one entry changes both.
    static const std::vector<std::vector<Row>> all = {
        {
            {"问答浏览记录", "mine_row_history", "DDMyVisitedController"},
            {"我的收藏", "mine_row_favourite", "DDMyFavQuestionListController"},
        },
        {
            {"我关注的作物", "mine_row_crops", "DDMyGZCropController"},
            {"关注作物的问题", "mine_row_cropquestions", "DDCropQuestionController"},
            {"我的处方", "mine_row_recipes", "DDMyRecipeController"},
        },
        {
            {"优惠活动", "mine_row_promotions", kPromotionsScene},
            {"邀请好友", "mine_row_invite", "DDInviteFriendController"},
        },
        {
            {"意见反馈", "mine_row_feedback", "DDFeedBackController"},
            {"设置", "mine_row_settings", "TLSettingController"},
        },
    };
    return all;
}

std::shared_ptr<TLMineController> TLMineController::mineController()
{
    // Gives an empty pointer when the storyboard returns no screen or a screen of another class.
    return std::dynamic_pointer_cast<TLMineController>(
        kit::Storyboard::named(kStoryboard).instantiateViewControllerWithIdentifier(kSceneName));
}

TLMineController::TLMineController()
{
    // The tab's root: the tab bar stays under it.
    setHidesBottomBarWhenPushed(false);
}

void TLMineController::viewDidLoad()
{
    // The cells come before setUpViews and addActivityRedDot, which reach the avatar frame and the
    // promotions caption through outlets that makeCells fills. They also come before
    // kvoUserChange, whose announcements write into those outlets.
    TLStroyBoardTableViewController::viewDidLoad();
    setTitle("我");
    makeCells();
    setUpViews();
    kvoUserChange();
    addActivityRedDot();
}

// The scene's cells --------------------------------------------------------------------------

void TLMineController::makeCells()
{
    // Starts over with the header alone as section 0, so a second call rebuilds the sections
    // instead of appending to them.
    cells_ = {{headerCell()}};
    for (const auto& group : rows()) {
        std::vector<std::shared_ptr<kit::TableViewCell>> made;
        for (const auto& row : group)
            made.push_back(rowCell(row));
        cells_.push_back(std::move(made));
    }
}

std::shared_ptr<kit::TableViewCell> TLMineController::headerCell()
{
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->setBackgroundColor(kit::Color::white(1));
    cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    auto* content = cell->contentView();

    // The avatar is two views: a frame of kAvatarSize that takes the tap and gets the border in
    // setUpViews, and a picture inset by the border on each side. The picture is 75 - 2 * 2 = 71
    // points with a corner radius of 75 / 2 - 2 = 35.5, so it stays round inside the frame's 37.5.
    auto frame = std::make_shared<DDImageView>();
    frame->setUserInteractionEnabled(true);
    // Bound weakly to the controller, a tap on the avatar opens the own card, as a tap on the row
    // does.
    UIView::dd_addTapgestureWithTarget(
        *frame, kit::bindWeak(this, [](TLMineController& self, kit::GestureRecognizer&) { self.avatarTaped(); }));
    content->addSubview(frame);
    kit::makeConstraints(*frame, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(kit::TableViewCell::margin);
        make.centerY().equalTo(content);
        make.width().height().equalTo(kAvatarSize);
    });

    auto picture = std::make_shared<DDImageView>();
    picture->setCornerRadius(kAvatarSize / 2 - kAvatarBorder);
    frame->addSubview(picture);
    kit::makeConstraints(*picture, [&](kit::ConstraintMaker& make) {
        make.center().equalTo(frame);
        make.width().height().equalTo(kAvatarSize - 2 * kAvatarBorder);
    });

    auto name = UILabel::dd_labelWithFontSize(17, UIColor::dd_textColorA(), 1);
    // Empty until showUser writes the name.
    name->setText("");
    content->addSubview(name);
    kit::makeConstraints(*name, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(frame->trailingAnchor()).offset(15);
        // A long name stops at the right margin instead of running under the accessory.
        make.trailing().lessThanOrEqualTo(content).offset(-kit::TableViewCell::margin);
        make.centerY().equalTo(content);
    });

    // Only weak outlets are kept; the views live as long as the cell that cells_ holds.
    avatarView_ = frame;
    avatarImageView_ = picture;
    nameLabel_ = name;
    return cell;
}

std::shared_ptr<kit::TableViewCell> TLMineController::rowCell(const Row& row)
{
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->setBackgroundColor(kit::Color::white(1));
    cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    auto* content = cell->contentView();

    auto icon = std::make_shared<kit::ImageView>(DDImages::imageNamed(row.icon));
    content->addSubview(icon);
    kit::makeConstraints(*icon, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(kit::TableViewCell::margin);
        make.centerY().equalTo(content);
    });

    auto caption = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 1);
    caption->setText(row.caption);
    content->addSubview(caption);
    kit::makeConstraints(*caption, [&](kit::ConstraintMaker& make) {
        // The caption starts after the margin, 24 points for the icon and a 12-point gap. It sits
        // at the same place in every row, whatever the icon's own width.
        make.leading().equalTo(content).offset(kit::TableViewCell::margin + 24 + 12);
        make.centerY().equalTo(content);
    });
    // Only the promotions caption is kept, so addActivityRedDot can anchor the dot to it.
    if (row.scene == kPromotionsScene)
        youhuihuodongLabel_ = caption;
    return cell;
}

void TLMineController::setUpViews()
{
    tableView()->setBackgroundColor(UIColor::dd_commonBackGroundColor());
    tableView()->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    // The frame is round at half its size and has a border in the background colour. Its
    // placeholder colour shows until a picture loads.
    if (auto frame = avatarView()) {
        frame->setCornerRadius(kAvatarSize / 2);
        frame->setBorderWidth(kAvatarBorder);
        frame->setBorderColor(UIColor::dd_commonBackGroundColor());
        frame->setBackgroundColor(UIColor::dd_placeHolderColor());
    }
}

void TLMineController::addActivityRedDot()
{
    // Nothing is added unless the promotions caption still exists and sits in a view. The dot goes
    // into that same view so its constraints can refer to the caption.
    auto label = youhuihuodongLabel_.lock();
    if (!label || !label->superview())
        return;
    // The manager's dot keeps the size of its current frame: that size is read before the dot
    // moves and is pinned as its width and height.
    const auto& dot = DDRedDotManager::sharedManager().activityRedDot();
    const kit::Size size = dot->frame().size;
    label->superview()->addSubview(dot);
    kit::makeConstraints(*dot, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(label->topAnchor());
        make.leading().equalTo(label->trailingAnchor()).offset(kDotGap);
        make.width().equalTo(size.width);
        make.height().equalTo(size.height);
    });
}

// The current user ---------------------------------------------------------------------------

void TLMineController::kvoUserChange()
{
    // The observation lasts while userToken_ holds its token, and the handler reaches the
    // controller only weakly.
    userToken_ = DDUserManager::sharedInstance().observeUser(
        kit::bindWeak(this, [](TLMineController& self, const std::shared_ptr<DDUser>& user) { self.showUser(user); }));
}

void TLMineController::showUser(const std::shared_ptr<DDUser>& user)
{
    kit::log::console(DDUserManager::sharedInstance().description());
    // An empty user switches the root tab bar, when it still exists, to index 0 and stops there.
    if (!user) {
        // The header keeps the last user until the next one signs in.
        if (auto root = RootTabBarController.lock())
            root->setSelectedIndex(0);
        return;
    }
    if (auto picture = avatarImageView_.lock()) {
        // An image already on the record wins over the portrait address. Any load still running
        // into the picture is cancelled first, so it cannot replace the image afterwards.
        if (user->avatarImg) {
            kit::cancelCurrentImageLoad(*picture);
            picture->setImage(user->avatarImg);
        } else {
            // A portrait that gives no address is loaded from an empty one, with the placeholder
            // image shown meanwhile.
            auto address = NSString::converToURL(user->portraitThumb);
            kit::setImageWithURL(*picture, address ? address->string() : std::string(), UIImage::dd_placeHolderImg(),
                kit::ImageLoadOptions::Tile);
        }
    }
    if (auto name = nameLabel_.lock())
        name->setText(user->name);
}

// Rows and navigation ------------------------------------------------------------------------

int TLMineController::numberOfSections(kit::TableView&)
{
    return int(cells_.size());
}

int TLMineController::numberOfRowsInSection(kit::TableView&, int section)
{
    // at() throws for a section outside cells_ instead of reading past it.
    return int(cells_.at(std::size_t(section)).size());
}

std::shared_ptr<kit::TableViewCell> TLMineController::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath)
{
    return cells_.at(std::size_t(indexPath.section)).at(std::size_t(indexPath.row));
}

double TLMineController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return indexPath.section == kHeaderSection ? kHeaderHeight : kRowHeight;
}

double TLMineController::heightForHeaderInSection(kit::TableView&, int section)
{
    // No gap above the header, and 10 points above each group.
    return section == kHeaderSection ? 0 : kGroupGap;
}

void TLMineController::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // The base class handles the tap first. Then section 0 opens the own card, and section s opens
    // row r of group s - 1: section 2, row 2 is "我的处方", which opens DDMyRecipeController.
    TLStroyBoardTableViewController::didSelectRowAtIndexPath(tableView, indexPath);
    if (indexPath.section == kHeaderSection)
        return pushOwnCard();
    const auto& group = rows().at(std::size_t(indexPath.section - 1));
    openScene(group.at(std::size_t(indexPath.row)).scene);
}

void TLMineController::avatarTaped()
{
    pushOwnCard();
}

void TLMineController::pushOwnCard()
{
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<DDMineCardController>(), true);
}

void TLMineController::openScene(const std::string& identifier)
{
    auto stack = navigationController();
    // Nothing is pushed when this controller has no navigation stack, even if the storyboard made
    // the screen.
    auto screen = kit::Storyboard::named(kStoryboard).instantiateViewControllerWithIdentifier(identifier);
    if (!stack || !screen)
        return;
    // Whatever the screen's own choice, the tab bar hides under everything this tab opens.
    screen->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(screen, true);
}
