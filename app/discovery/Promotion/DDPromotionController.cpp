/*
 * Runs the promotions screen: a note, a code field, an apply button and a section for the current
 * activity, which stays hidden until the app info has an event. The apply button trims the text,
 * asks for confirmation in an alert, and then submits with the user's token. The button stays
 * disabled while a request is under way. Tapping the activity card opens the activity pop-up over
 * this screen; the pop-up's link opens the web page for that pop-up's event and closes the pop-up.
 * The right bar item opens the shop.
 */
#include "app/discovery/Promotion/DDPromotionController.h"

#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Gesture.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/TLAppInfoModel.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDAlertView.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/discovery/DDActivityWebViewController.h"
#include "app/discovery/DDShopController.h"
#include "app/discovery/Promotion/DDActivityCardAlertView.h"
#include "app/discovery/Promotion/DDActivityHeaderView.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Value.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Control.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

// The alert's callback compares the pressed button's title with this text, so it must match the
// title passed to the alert.
constexpr const char* kConfirmTitle = "确定";

// Null when there is no app info yet or when the info has no event.
std::shared_ptr<TLHomeActivityModel> currentEvent()
{
    const auto& info = DDUserManager::sharedInstance().appinfo();
    return info ? info->event : nullptr;
}

} // namespace

void DDPromotionController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("优惠活动");
    auto& content = contentView();

    // Empty for now: room above the field for a line about the codes.
    auto note = UILabel::dd_labelWithFontSize(14, UIColor::dd_textColorB(), 2);
    note->setText("");
    content->addSubview(note);
    kit::makeConstraints(*note, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(17);
        make.trailing().equalTo(content).offset(-35);
        make.top().equalTo(content).offset(15);
    });
    noteLabel_ = note;

    auto field = std::make_shared<DDTextField>();
    field->setPlaceholder("输入优惠码");
    content->addSubview(field);
    kit::makeConstraints(*field, [&](kit::ConstraintMaker& make) {
        // Full width, 48 points high, directly under the note.
        make.leading().trailing().equalTo(content);
        make.top().equalTo(note->bottomAnchor());
        make.height().equalTo(48);
    });
    promoCodeField_ = field;

    auto apply = DDButton::greenBtnWithTitle("应用");
    apply->addTarget(kit::weakCallback(this, &DDPromotionController::useAction), kit::ControlEvents::TouchUpInside);
    content->addSubview(apply);
    kit::makeConstraints(*apply, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(17);
        make.trailing().equalTo(content).offset(-17);
        make.top().equalTo(field->bottomAnchor()).offset(17);
    });
    useBtn_ = apply;

    // Must run after useBtn_ is set, because the section is placed relative to the apply button.
    setupActivityView();
    addRightItemWithTitle("商城", kit::weakCallback(this, &DDPromotionController::goShop));

    // Closes the keyboard; the tapped control still gets its touch.
    auto tap = UIView::dd_addTapgestureWithTarget(*view(), kit::weakCallback(this, &DDPromotionController::viewTaped));
    tap->setCancelsTouchesInView(false);
}

void DDPromotionController::setupActivityView()
{
    auto& content = contentView();
    // Hidden until showEventOf() reports an event.
    auto section = std::make_shared<kit::View>();
    section->setHidden(true);
    content->addSubview(section);
    kit::makeConstraints(*section, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(content);
        make.top().equalTo(useBtn()->bottomAnchor()).offset(53);
        // Gives the form its height, so it scrolls above the keyboard.
        make.bottom().equalTo(content).offset(-15);
    });
    activityView_ = section;

    auto heading = UILabel::dd_labelWithFontSize(13, UIColor::dd_textColorA(), 1);
    heading->setText("当前活动");
    section->addSubview(heading);
    kit::makeConstraints(*heading, [&](kit::ConstraintMaker& make) { make.centerX().top().equalTo(section); });

    auto card = DDActivityHeaderView::make();
    // Only the card's inner control takes the tap; the 5-point rim around it does not open the
    // pop-up.
    card->control()->addTarget(
        kit::weakCallback(this, &DDPromotionController::showActivityCard), kit::ControlEvents::TouchUpInside);
    section->addSubview(card);
    kit::makeConstraints(*card, [&](kit::ConstraintMaker& make) {
        make.height().equalTo(80);
        make.top().equalTo(heading->bottomAnchor()).offset(20);
        make.leading().equalTo(section).offset(10);
        make.trailing().equalTo(section).offset(-10);
        make.bottom().equalTo(section);
    });
    activityCard_ = card;

    // Every app info the manager reports reaches showEventOf(), which shows or hides the section.
    lifetime() +=
        DDUserManager::sharedInstance().observeAppinfo(kit::weakCallback(this, &DDPromotionController::showEventOf));
}

void DDPromotionController::showEventOf(const std::shared_ptr<TLAppInfoModel>& info)
{
    auto section = activityView();
    // Both a null info and an info without an event hide the section; while hidden, the card keeps
    // whatever it showed before.
    const bool hasEvent = info && info->event;
    section->setHidden(!hasEvent);
    if (hasEvent)
        activityCard()->setEvent(*info->event);
}

void DDPromotionController::useAction()
{
    // The keyboard closes before the early returns, so it goes away even when nothing is
    // submitted.
    view()->endEditing(true);
    // A second alert is not opened while the first is still waiting for an answer.
    if (confirming_)
        return;
    const std::string typed = promoCodeField()->text();
    const std::string code = NSString::trim(typed);
    // Text made only of spaces trims to empty and gets the tip instead of an alert.
    if (code.empty()) {
        kit::StatusOverlay::shared().showInfo("请输入正确的优惠码");
        return;
    }
    confirming_ = true;
    DDAlertView::initWithTitle("提示", kit::format("确定要提交邀请\"%@\"吗?", {code}),
        kit::bindWeak(this,
            [typed](DDPromotionController& self, int, const std::string& title) {
                // Cleared for any button, so cancelling allows a new attempt.
                self.confirming_ = false;
                // Only the confirm button submits; "取消" just closes the alert.
                if (title == kConfirmTitle)
                    self.submitCode(typed);
            }),
        "取消", {kConfirmTitle})
        ->show();
}

void DDPromotionController::submitCode(const std::string& code)
{
    const auto& info = DDUserManager::sharedInstance().appinfo();
    // Without app info or a token, only a tip is shown and no request is sent.
    if (!info || info->token.empty()) {
        kit::StatusOverlay::shared().showInfo("暂时无法提交优惠码, 请稍后再试");
        return;
    }
    // Each answer's tip is about the code just tried, so "应用" stays off until it comes.
    auto ended = kit::bindWeak(this, [](DDPromotionController& self) { self.useBtn()->setEnabled(true); });
    // The button is turned off only when the request is under way; both the success and the
    // failure answer turn it back on.
    if (vcodeRequest_.send(
            kVcodePath, kit::Value{{"code", code}, {"token", info->token}},
            [ended](const kit::Value&) {
                kit::StatusOverlay::shared().showSuccess("提交成功");
                ended();
            },
            [ended](const kit::Error& error) {
                kit::StatusOverlay::shared().showInfo(NSError::dd_hudTip(error));
                ended();
            }))
        useBtn()->setEnabled(false);
}

void DDPromotionController::showActivityCard()
{
    // Nothing opens when there is no current event, for example after an app info without one.
    auto event = currentEvent();
    if (!event)
        return;
    auto alert = DDActivityCardAlertView::initWithDisplayView(*view(), event);
    alert->show();
    // The target is added after show(), which only queues the drop, so the link is wired before
    // the user can reach it.
    alert->goDetailBtn()->addTarget(
        kit::weakCallback(this, &DDPromotionController::goDetail), kit::ControlEvents::TouchUpInside);
    // Kept so goDetail() can find the pop-up again; it checks for null before using it.
    activityAlert_ = alert;
}

void DDPromotionController::goDetail()
{
    auto alert = activityAlert();
    if (!alert)
        return;
    // The activity the user was shown, even if a newer start-up answer came in meanwhile.
    if (auto* stack = navigationController())
        stack->pushViewController(DDActivityWebViewController::initWithActivityModel(alert->event()), true);
    // The pop-up is dismissed even when there is no navigation controller to push onto.
    alert->dismiss();
}

void DDPromotionController::goShop()
{
    if (auto* stack = navigationController())
        stack->pushViewController(
            DDShopController::initWithUrl(kit::format("%@%@", {DDSettings::webBaseURL(), kShopPath}), "商城"), true);
}

void DDPromotionController::viewTaped()
{
    view()->endEditing(true);
}
