/*
 * Builds the invitations screen once in viewDidLoad as a column of views, each tied to the bottom
 * of the one above: coin, a hidden placeholder label, the count line, the heading, the code, and
 * the SMS and social buttons. A tap on the count line is turned into a character index, and only
 * an index inside countLinkRange_ opens the invited list. The SMS button pushes the address book.
 * The social button builds the share sheet from the current user and the app info's version line
 * at the moment of the tap. Every callback is bound weakly, so it does nothing once the controller
 * is gone.
 */
#include "app/people/Invite/DDInviteFriendController.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Gesture.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLAppInfoModel.h"
#include "app/Library/Model/TLNumbers.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/Widget/DDButton.h"
#include "app/people/Friends/TLAddressBookViewController.h"
#include "app/people/Share/TLShareView.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Format.h"
#include "kit/graphics/Utf16.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"

namespace {

// The floor for the two gaps that are allowed to shrink.
constexpr double kLeastGap = 20;
// Below the pictures' and labels' own resistance to being squeezed: only the gaps give way.
constexpr float kKeepButtonsShown = 710;
// Higher than kSqueezeHeading, so the solver breaks the heading's 80-point gap before the coin's
// 75-point one.
constexpr float kSqueezeTop = 700;
constexpr float kSqueezeHeading = 690;

// Its UTF-16 length is where the blue count starts in the count line.
constexpr const char* kCountPrefix = "向朋友发送您的邀请码,添加成为新的好友（慕名而来：";

// Empty when there is no app info, when verinfo is not an object, or when it has no "ios" key;
// otherwise the text that TLNumbers::jsonText makes of that value.
std::string versionLine()
{
    auto& info = DDUserManager::sharedInstance().appinfo();
    if (!info || !info->verinfo.is_object() || !info->verinfo.contains("ios"))
        return {};
    return TLNumbers::jsonText(info->verinfo["ios"]);
}

} // namespace

void DDInviteFriendController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("新的朋友");
    setUpViews();
}

void DDInviteFriendController::setUpViews()
{
    auto& content = *contentView();
    auto& user = DDUserManager::sharedInstance().user();

    auto coin = std::make_shared<kit::ImageView>(DDImages::imageNamed("mine_coin"));
    content.addSubview(coin);
    // The two wide gaps (above the coin, above the heading) give way on a short phone, the lower one
    // first, so that both buttons show without scrolling.
    kit::makeConstraints(*coin, [&](kit::ConstraintMaker& make) {
        // At priority 700 this yields to the required minimum on the next line, down to 20 points.
        make.top().equalTo(content).offset(75).priority(kSqueezeTop);
        make.top().greaterThanOrEqualTo(content).offset(kLeastGap);
        make.centerX().equalTo(content);
    });

    // Never shown, but it keeps its room between the coin and the count.
    auto chance = UILabel::dd_labelWithFontSize(18, UIColor::dd_textColorA(), 1);
    chance->setText("200金币获取机会");
    chance->setHidden(true);
    content.addSubview(chance);
    kit::makeConstraints(*chance, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(coin->bottomAnchor());
        make.centerX().equalTo(content);
    });

    // Without a user, or with an invalid count, the line shows "0".
    const std::string count = user && NSString::dd_isValid(user->inviteucount) ? user->inviteucount : "0";
    kit::AttributedString countText(kit::format("%@%@ ）", {kCountPrefix, count}));
    // Location is the prefix's UTF-16 length and length is the count's: a count of "12" covers 2
    // units right after the prefix, and the closing " ）" stays outside the link.
    countLinkRange_ = {kit::utf16::length(kCountPrefix), kit::utf16::length(count)};
    countText.addColor(countLinkRange_, UIColor::dd_textBlueColor());
    auto countLine = UILabel::dd_labelWithFontSize(12, UIColor::dd_textColorA(), 0);
    countLine->setTextAlignment(kit::TextAlignment::Center);
    countLine->setAttributedText(countText);
    countLine->setUserInteractionEnabled(true);
    // The tap's location is taken in the label's own coordinates, which is what
    // characterIndexAtPoint in countTapped expects.
    UIView::dd_addTapgestureWithTarget(
        *countLine, kit::bindWeak(this, [](DDInviteFriendController& self, kit::GestureRecognizer& tap) {
            if (auto label = self.countLabel())
                self.countTapped(tap.locationInView(label.get()));
        }));
    content.addSubview(countLine);
    kit::makeConstraints(*countLine, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(chance->bottomAnchor()).offset(10);
        // Wraps within the screen's margins, each line centred.
        make.leading().equalTo(content).offset(15);
        make.trailing().equalTo(content).offset(-15);
    });
    countLabel_ = countLine;

    auto heading = UILabel::dd_labelWithFontSize(16, UIColor::dd_textColorA(), 1);
    heading->setText("发送您的邀请码");
    content.addSubview(heading);
    kit::makeConstraints(*heading, [&](kit::ConstraintMaker& make) {
        // The same scheme as the coin's gap, at the lower priority, so this gap shrinks first.
        make.top().equalTo(countLine->bottomAnchor()).offset(80).priority(kSqueezeHeading);
        make.top().greaterThanOrEqualTo(countLine->bottomAnchor()).offset(kLeastGap);
        make.centerX().equalTo(content);
    });

    auto code = std::make_shared<kit::Label>();
    code->setFont(kit::Font::named("Helvetica-Bold", 18));
    code->setTextColor(UIColor::dd_textColorA());
    // Without a user the code label stays empty.
    code->setText(user ? user->mycode : std::string());
    content.addSubview(code);
    kit::makeConstraints(*code, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(heading->bottomAnchor()).offset(10);
        make.centerX().equalTo(content);
    });

    auto sms = DDButton::greenBtnWithTitle("短信邀请");
    UIButton::dd_addTarget(*sms, kit::weakCallback(this, &DDInviteFriendController::messageInviteFriends));
    content.addSubview(sms);
    kit::makeConstraints(*sms, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(15);
        make.trailing().equalTo(content).offset(-15);
        make.top().equalTo(code->bottomAnchor()).offset(20);
    });

    auto social = DDButton::blackBtnWithTitle("社交媒体邀请");
    UIButton::dd_addTarget(*social,
        kit::bindWeak(this, [](DDInviteFriendController& self, kit::Control&) { self.socialInviteFriends(); }));
    content.addSubview(social);
    kit::makeConstraints(*social, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(15);
        make.trailing().equalTo(content).offset(-15);
        make.top().equalTo(sms->bottomAnchor()).offset(13);
        // Required: the buttons never reach past the content view's bottom edge.
        make.bottom().lessThanOrEqualTo(content).offset(-20);
        // At 710 this outranks both gap priorities, so the gaps shrink before the last button is
        // pushed below the visible view.
        make.bottom().lessThanOrEqualTo(view()).offset(-20).priority(kKeepButtonsShown);
    });
}

// A missing label or a point off any character gives no index; the range is half-open, from
// location up to but not including end().
void DDInviteFriendController::countTapped(kit::Point point)
{
    auto label = countLabel();
    auto index = label ? label->characterIndexAtPoint(point) : std::nullopt;
    if (index && *index >= countLinkRange_.location && *index < countLinkRange_.end())
        linkTapped(kInvitedLink);
}

// Does nothing without a navigation controller, or for any address other than kInvitedLink.
void DDInviteFriendController::linkTapped(const std::string& address)
{
    if (address != kInvitedLink || !navigationController())
        return;
    // The people lists register it; until they have, there is nothing to open.
    if (auto list = kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier(kInvitedListIdentifier))
        navigationController()->pushViewController(list, true);
}

// Without a navigation controller the tap does nothing.
void DDInviteFriendController::messageInviteFriends()
{
    if (navigationController())
        navigationController()->pushViewController(std::make_shared<TLAddressBookViewController>(), true);
}

// With code "X" and no version this gives "使用我的邀请码 X 获取高达200金币的奖励"; with an empty code the space
// and code are dropped, and a version adds " 在" and the version at the end.
std::string DDInviteFriendController::shareTitle(const std::string& mycode, const std::string& version)
{
    std::string title = mycode.empty() ? "使用我的邀请码" : kit::format("使用我的邀请码 %@", {mycode});
    title += " 获取高达200金币的奖励";
    if (!version.empty())
        title += kit::format(" 在%@", {version});
    return title;
}

// Without a user, both the code and the uid are empty, so the link ends in "uid=" with nothing
// after it.
std::shared_ptr<TLShareView> DDInviteFriendController::socialInviteFriends()
{
    auto& user = DDUserManager::sharedInstance().user();
    const std::string code = user ? user->mycode : std::string();
    const std::string uid = user ? std::to_string(user->uid()) : std::string();
    auto sheet = TLShareView::initWithShareContent(
        "加入Tillora, 与数以百万的朋友一同参与线上讨论感受最为精彩的农业互联网生活体验",
        shareTitle(code, versionLine()), kit::format("%@/h5/invite?uid=%@", {DDSettings::webBaseURL(), uid}),
        DDImages::imageNamed("appIcon"));
    sheet->showInView(*view());
    return sheet;
}
