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

constexpr double kAvatarSide = 70;
constexpr double kCircleSide = 48;
constexpr double kRowHeight = 48;
constexpr double kRowInset = 18;
constexpr const char* kNotSet = "还未设置";

kit::ImagePtr originalImageNamed(const char* name)
{
    auto image = DDImages::imageNamed(name);
    return image ? UIImage::dd_originalImage(*image) : nullptr;
}

// A white row spanning the container, its title 18 from the leading edge.
std::shared_ptr<kit::View> detailRow(kit::View& container, const std::string& title, bool centredTitle)
{
    auto row = std::make_shared<kit::View>();
    row->setBackgroundColor(kit::Color::white(1));
    container.addSubview(row);
    auto titleLabel = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 1);
    titleLabel->setText(title);
    row->addSubview(titleLabel);
    kit::makeConstraints(*titleLabel, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(row).offset(kRowInset);
        if (centredTitle)
            make.centerY().equalTo(row);
        else
            make.top().equalTo(row).offset(17);
    });
    if (!centredTitle)
        UIView::dd_contentStronger(*titleLabel);
    return row;
}

} // namespace

void DDUserCardController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setUpHeaderView();
    setUpFooterView();
    setUpTopButtons();
    tableView()->setShowsVerticalScrollIndicator(false);
    if (user_)
        setUser(user_);
}

void DDUserCardController::viewWillAppear(bool animated)
{
    if (auto* stack = navigationController()) {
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
    UIButton::setHitTestEdgeInsets(*share, {-4, -10, 0, -10});
    UIButton::dd_addTarget(*share, kit::weakCallback(this, &DDUserCardController::shareAction));
    root.addSubview(share);
    kit::makeConstraints(*share, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(root).offset(-10);
        make.centerY().equalTo(back->centerYAnchor()).offset(-5);
    });
    shareBtn_ = share;
}

// The cover -------------------------------------------------------------------------------------

void DDUserCardController::setUpHeaderView()
{
    auto cover = DDImages::imageNamed("mine_bgCover");
    const double width = kit::Screen::main().bounds().width();
    // Never shorter than the picture itself: scaled down to a narrow phone, the cover would leave
    // too little room above its rows for the avatar, which would slide under the status bar and
    // bring the follow tab up onto the share button.
    const double height = cover ? std::max(width * cover->size().height / cover->size().width, cover->size().height) : width;
    auto header = DDParallaxHeaderView::parallaxHeaderViewWithImage(cover, {width, height});
    tableView()->setTableHeaderView(header);
    headerView_ = header;

    auto avatar = std::make_shared<DDImageView>();
    avatar->setContentMode(kit::ContentMode::ScaleAspectFill);
    avatar->setCornerRadius(kAvatarSide / 2);
    avatar->setBackgroundColor(UIColor::dd_placeHolderColor());
    UIView::dd_addTapgestureWithTarget(
        *avatar, kit::bindWeak(this, [](DDUserCardController& self, auto&&...) { self.imageTaped(); }));
    // The white ring under the avatar gives it its shadow.
    auto ring = std::make_shared<kit::View>();
    ring->setBackgroundColor(kit::Color::white(1));
    ring->setCornerRadius(kAvatarSide / 2);
    ring->setShadowOffset({0, 2});
    ring->setShadowOpacity(0.5);
    header->addSubview(ring);
    header->addSubview(avatar);
    kit::makeConstraints(*avatar, [&](kit::ConstraintMaker& make) {
        make.size().equalTo(kit::Size{kAvatarSide, kAvatarSide});
        make.centerX().equalTo(header);
        make.bottom().equalTo(header).offset(-220);
    });
    kit::makeConstraints(*ring, [&](kit::ConstraintMaker& make) { make.edges().equalTo(avatar); });
    avatarView_ = avatar;

    auto follow = DDButton::buttonWithType(kit::ButtonType::Custom);
    follow->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
    follow->setImage(DDImages::imageNamed("mine_follow"), kit::ControlState::Normal);
    header->addSubview(follow);
    kit::makeConstraints(*follow, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(header);
        make.centerY().equalTo(avatar);
    });
    followBtn_ = follow;

    auto name = UILabel::dd_labelWithFontSize(15, kit::Color::white(1), 1);
    header->addSubview(name);
    kit::makeConstraints(*name, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(header);
        make.top().equalTo(avatar->bottomAnchor()).offset(18);
    });
    nameLabel_ = name;

    auto sex = std::make_shared<DDImageView>();
    header->addSubview(sex);
    kit::makeConstraints(*sex, [&](kit::ConstraintMaker& make) {
        make.centerY().equalTo(name);
        make.leading().equalTo(name->trailingAnchor()).offset(3);
    });
    sexIcon_ = sex;

    auto sign = UILabel::ddCopy(*name);
    sign->setNumberOfLines(0);
    sign->setPreferredMaxLayoutWidth(width - 40);
    sign->setTextAlignment(kit::TextAlignment::Center);
    header->addSubview(sign);
    kit::makeConstraints(*sign, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(name->bottomAnchor()).offset(20);
        make.centerX().equalTo(header);
        make.leading().greaterThanOrEqualTo(header).offset(20);
        make.trailing().lessThanOrEqualTo(header).offset(-20);
        make.height().greaterThanOrEqualTo(30);
    });
    signLabel_ = sign;

    // Three circles on one line: follows at a third of the centre plus 18, fans in the centre, hot
    // answers at five thirds of the centre minus 18.
    const double centre = width / 2;
    struct Circle {
        double centreOffset;
        const char* caption;
        void (DDUserCardController::*action)();
        std::weak_ptr<kit::Button>* button;
    };
    const Circle circles[] = {
        {centre / 3 + 18 - centre, "关注", &DDUserCardController::followListAction, &followNumBtn_},
        {0, "粉丝", &DDUserCardController::fansListAction, &fansNumBtn_},
        {centre * 5 / 3 - 18 - centre, "热门回答", &DDUserCardController::hotQuestionAction, &hotQuestionListBtn_},
    };
    for (const Circle& c : circles) {
        auto circle = std::make_shared<kit::View>();
        circle->setBorderWidth(2);
        circle->setBorderColor(kit::Color{1, 1, 1, 0.2});
        circle->setCornerRadius(kCircleSide / 2);
        header->addSubview(circle);
        kit::makeConstraints(*circle, [&](kit::ConstraintMaker& make) {
            make.size().equalTo(kit::Size{kCircleSide, kCircleSide});
            make.bottom().equalTo(header).offset(-55);
            make.centerX().equalTo(header).offset(c.centreOffset);
        });
        auto count = kit::Button::buttonWithType(kit::ButtonType::System);
        count->setTitleColor(kit::Color::white(1), kit::ControlState::Normal);
        count->titleLabel()->setFont(UIFont::customFontOfSize(12));
        UIButton::dd_addTarget(*count, kit::weakCallback(this, c.action));
        circle->addSubview(count);
        kit::makeConstraints(*count, [&](kit::ConstraintMaker& make) { make.edges().equalTo(circle); });
        *c.button = count;

        auto caption = UILabel::ddCopy(*sign);
        caption->setNumberOfLines(1);
        caption->setText(c.caption);
        header->addSubview(caption);
        kit::makeConstraints(*caption, [&](kit::ConstraintMaker& make) {
            make.centerX().equalTo(circle);
            make.top().equalTo(circle->bottomAnchor()).offset(10);
        });
    }
}

// The detail rows ---------------------------------------------------------------------------------

void DDUserCardController::setUpFooterView()
{
    auto container = std::make_shared<kit::View>(kit::Rect{0, 0, kit::Screen::main().bounds().width(), 0});
    container->setBackgroundColor(UIColor::dd_commonBackGroundColor());

    auto valueLabel = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorB(), 1);
    auto rightValue = [](kit::View& row, const std::shared_ptr<kit::Label>& value) {
        row.addSubview(value);
        kit::makeConstraints(*value, [&](kit::ConstraintMaker& make) {
            make.centerY().equalTo(row);
            make.trailing().equalTo(row).offset(-kRowInset);
        });
    };
    auto placeRow = [&](kit::View& row, kit::LayoutAnchor top, double gap) {
        kit::makeConstraints(row, [&](kit::ConstraintMaker& make) {
            make.leading().trailing().equalTo(container);
            make.top().equalTo(top).offset(gap);
            make.height().equalTo(kRowHeight);
        });
    };

    auto activity = detailRow(*container, "活跃度", true);
    placeRow(*activity, container->topAnchor(), 8);
    UIView::dd_addTopBorder(*activity);
    UIView::dd_addBottomBorder(*activity);
    rightValue(*activity, valueLabel);
    activityNumLabel_ = valueLabel;

    auto career = detailRow(*container, "身份", true);
    placeRow(*career, activity->bottomAnchor(), 8);
    UIView::dd_addTopBorder(*career);
    UIView::dd_addBottomBorder(*career);
    auto careerValue = UILabel::ddCopy(*valueLabel);
    rightValue(*career, careerValue);
    careerLabel_ = careerValue;

    auto location = detailRow(*container, "常出没地点", true);
    placeRow(*location, career->bottomAnchor(), 0);
    UIView::dd_addBottomBorder(*location);
    auto locationValue = UILabel::ddCopy(*valueLabel);
    rightValue(*location, locationValue);
    locationLabel_ = locationValue;

    auto intro = detailRow(*container, "简介", false);
    kit::makeConstraints(*intro, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(container);
        make.top().equalTo(location->bottomAnchor());
        make.height().greaterThanOrEqualTo(kRowHeight);
    });
    UIView::dd_addBottomBorder(*intro);
    auto introValue = UILabel::ddCopy(*valueLabel);
    introValue->setNumberOfLines(0);
    introValue->setTextAlignment(kit::TextAlignment::Right);
    UIView::dd_contentWeaker(*introValue);
    intro->addSubview(introValue);
    // The title is the row's first subview.
    auto introTitle = intro->subviews().front();
    kit::makeConstraints(*introValue, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(intro).offset(17);
        make.trailing().equalTo(intro).offset(-10);
        make.bottom().equalTo(intro).offset(-18);
        make.leading().equalTo(introTitle->trailingAnchor()).offset(10);
    });
    introLabel_ = introValue;

    // The two rows into the user's lists: a count, an arrow and a see-through button over the row.
    auto listRow = [&](const std::string& title, kit::LayoutAnchor top, double gap, std::weak_ptr<kit::Label>& count,
                       std::weak_ptr<DDButton>& button) {
        auto row = detailRow(*container, title, true);
        placeRow(*row, top, gap);
        auto arrow = std::make_shared<kit::ImageView>(DDImages::imageNamed("home_icon_arrow"));
        row->addSubview(arrow);
        kit::makeConstraints(*arrow, [&](kit::ConstraintMaker& make) {
            make.centerY().equalTo(row);
            make.trailing().equalTo(row).offset(-13);
        });
        auto number = UILabel::ddCopy(*valueLabel);
        row->addSubview(number);
        kit::makeConstraints(*number, [&](kit::ConstraintMaker& make) {
            make.centerY().equalTo(row);
            make.trailing().equalTo(arrow->leadingAnchor()).offset(-13);
        });
        auto go = DDButton::buttonWithType(kit::ButtonType::Custom);
        go->setBackgroundImage(UIImage::dd_imageWithColor(UIColor::dd_highLightColor()), kit::ControlState::Highlighted);
        row->addSubview(go);
        kit::makeConstraints(*go, [&](kit::ConstraintMaker& make) { make.edges().equalTo(row); });
        count = number;
        button = go;
        return row;
    };
    auto answers = listRow("他的回答", intro->bottomAnchor(), 8, answerNumLabel_, goAnswerListBtn_);
    UIView::dd_addTopBorder(*answers);
    UIView::dd_addBottomBorder(*answers);
    auto questions = listRow("他的提问", answers->bottomAnchor(), 0, askNumLabel_, goAskListBtn_);
    UIView::dd_addBottomBorder(*questions);
    kit::makeConstraints(*questions, [&](kit::ConstraintMaker& make) { make.bottom().equalTo(container).offset(-100); });

    tableView()->setTableFooterView(container);
    UITableView::dd_sizeFooterToFit(*tableView());
}

// Filling -----------------------------------------------------------------------------------------

void DDUserCardController::setUser(std::shared_ptr<DDUser> user)
{
    user_ = std::move(user);
    if (!isViewLoaded())
        return;
    const DDUser empty;
    const DDUser& shown = user_ ? *user_ : empty;

    if (auto avatar = avatarView_.lock()) {
        if (shown.avatarImg) {
            kit::cancelCurrentImageLoad(*avatar);
            avatar->setImage(shown.avatarImg);
        } else {
            auto address = NSString::converToURL(shown.portraitThumb);
            kit::setImageWithURL(*avatar, address ? address->string() : std::string(), UIImage::dd_defaultAvatar());
        }
    }
    if (auto name = nameLabel_.lock())
        name->setText(shown.name);
    setSex(shown.sex());
    auto orNotSet = [](const std::string& text) { return NSString::dd_isValid(text) ? text : std::string(kNotSet); };
    if (auto location = locationLabel_.lock())
        location->setText(orNotSet(shown.haunt));
    if (auto sign = signLabel_.lock()) {
        // Without a record there is no fallback signature of the record's own.
        const std::string express = user_ ? shown.express() : std::string();
        sign->setText(NSString::dd_isValid(express) ? express : "暂无签名");
    }
    if (auto career = careerLabel_.lock())
        career->setText(orNotSet(shown.character));
    if (auto intro = introLabel_.lock()) {
        const std::string text = user_ ? shown.intro() : std::string();
        intro->setText(NSString::dd_isValid(NSString::trim(text)) ? text : kNotSet);
    }
    if (auto follows = followNumBtn_.lock())
        follows->setTitle(shown.followcount, kit::ControlState::Normal);
    if (auto fans = fansNumBtn_.lock())
        fans->setTitle(shown.fanscount, kit::ControlState::Normal);
    if (auto hot = hotQuestionListBtn_.lock())
        hot->setTitle(shown.hotrcount, kit::ControlState::Normal);
    if (auto activity = activityNumLabel_.lock())
        activity->setText(kit::format("已连续登录%@天", {shown.loginDays}));
    if (auto answers = answerNumLabel_.lock())
        answers->setText(shown.rcount);
    if (auto questions = askNumLabel_.lock())
        questions->setText(shown.qcount);
    if (auto follow = followBtn_.lock()) {
        const bool each = shown.isFans && shown.followed;
        const char* image = each ? "mine_follow_each" : shown.followed ? "mine_followed" : "mine_follow";
        follow->setImage(DDImages::imageNamed(image), kit::ControlState::Normal);
        // The state is drawn into the picture; the label says it to whoever cannot see it.
        follow->setAccessibilityLabel(each ? "互相关注" : shown.followed ? "已关注" : "+ 关注");
    }
    // A long introduction makes its row taller.
    UITableView::dd_sizeFooterToFit(*tableView());
}

void DDUserCardController::setSex(std::uint64_t sex)
{
    auto icon = sexIcon_.lock();
    if (!icon)
        return;
    if (sex == 1)
        icon->setImage(DDImages::imageNamed("mine_sex_male"));
    else if (sex == 2)
        icon->setImage(DDImages::imageNamed("mine_sex_female"));
    else if (sex == 0)
        icon->setImage(nullptr);
}

// Actions -----------------------------------------------------------------------------------------

void DDUserCardController::imageTaped()
{
    auto avatar = avatarView_.lock();
    if (!user_ || !avatar || !NSString::dd_isValid(user_->portrait))
        return;
    auto address = NSString::converToURL(user_->portraitUrl);
    ZDPictureBrowser::initWithStartView(avatar, avatar->image(),
        address ? std::optional<std::string>(address->string()) : std::nullopt)
        ->show();
}

void DDUserCardController::push(const std::shared_ptr<kit::ViewController>& screen)
{
    if (auto stack = navigationController())
        stack->pushViewController(screen, true);
}

void DDUserCardController::followListAction()
{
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
    const std::string title = NSString::dd_isValid(express) ? kit::format("我是%@, %@", {user_->name, express})
                                                            : kit::format("我是%@", {user_->name});
    const std::string url = kit::format("%@/expertpc?uid=%@", {DDSettings::webBaseURL(), user_->uid()});
    TLShareView::ShareImage image = NSString::dd_isValid(user_->portraitThumb)
        ? TLShareView::ShareImage(user_->portraitThumb)
        : TLShareView::ShareImage(DDImages::imageNamed("appIcon"));
    TLShareView::initWithShareContent(express, title, url, std::move(image))->showInView(*view());
}

void DDUserCardController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    if (&scrollView != tableView().get())
        return;
    if (auto header = headerView_.lock())
        header->layoutHeaderViewForScrollViewOffset(scrollView.contentOffset());
}
